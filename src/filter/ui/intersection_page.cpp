#include "filter/ui/intersection_page.h"

#include "attributes/vennor.h"
#include "common/ui/flag_columns.h"
#include "common/ui/msg.h"
#include "filter/ui/set_dialogs.h"
#include "filter/ui/set_pages.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

IntersectionPage::IntersectionPage(const VennorResult &vennor, TF_Jiaoji_Frm &nameDialog,
                                   const QPixmap *flagOn, const QPixmap *flagOff, QWidget *parent)
    : QWidget(parent)
    , m_vennor(vennor)
    , m_nameDialog(nameDialog)
    , m_flagOn(flagOn)
    , m_flagOff(flagOff)
{
    QVBoxLayout *v = SetPage::pageLayout(this, "TabSheet_JiaoJi");
    v->addLayout(SetPage::linkRow(
        QStringLiteral("[大底列表]"),
        {new LinkLabel(QStringLiteral("打开"), QStringLiteral("Label9"), [this] { openBase(); }),
         new LinkLabel(QStringLiteral("删除"), QStringLiteral("Label10"), [this] { deleteSelectedBase(); }),
         new LinkLabel(QStringLiteral("清空"), QStringLiteral("Label11"), [this] { clearBases(); })}));

    m_baseList = SetPage::setList("Jiao_Ji_ListView",
                                  {QStringLiteral("序号"), QStringLiteral("使用"), QStringLiteral("交集名称"),
                                   QStringLiteral("Vennor参数"), QStringLiteral("注数"),
                                   QStringLiteral("保留"), QStringLiteral("容错")},
                                  {30, 32, 76, 80, 40, 32, 32}, this);
    new FlagColumns(m_baseList, {ColUse, ColKeep, ColTolerant}, m_flagOn, m_flagOff,
                    [this](int row, int column) { toggleFlag(row, column); });
    v->addWidget(m_baseList, 2);
    v->addLayout(buildRun());

    m_result = new NumberMemo(QStringLiteral("交集结果"), "GroupBox_JjResult", "Jiao_Ji_JieGuo",
                              "JiaoJi_List", this);
    QPushButton *import = SetPage::button(QStringLiteral("结果过滤"), "JiaoJi_GuoLV", this);
    import->setToolTip(QStringLiteral("将交集结果导入投注区"));
    QPushButton *save = SetPage::button(QStringLiteral("另存为"), "Jiao_Ji_OutputTxt", this);
    QPushButton *print = SetPage::button(QStringLiteral("打印"), "bsSkinSpeedButton5", this);
    QPushButton *stage = SetPage::button(QStringLiteral("转入暂存区"), "AddJj_ZanCun", this);
    for (QPushButton *b : {import, save, print, stage})
        m_result->addButton(b);
    connect(import, &QPushButton::clicked, m_result, &NumberMemo::offerToBetList);
    connect(save, &QPushButton::clicked, m_result, &NumberMemo::save);
    connect(print, &QPushButton::clicked, m_result, &NumberMemo::print);
    connect(stage, &QPushButton::clicked, this, &IntersectionPage::stageResult);
    connect(m_result, &NumberMemo::betNumbersOffered, this, &IntersectionPage::betNumbersOffered);
    connect(m_result, &NumberMemo::printRequested, this, &IntersectionPage::printRequested);
    v->addWidget(m_result, 3);
}

// 交集 with 总容错 and its range.
QHBoxLayout *IntersectionPage::buildRun()
{
    QWidget *row = this;
    auto *h = new QHBoxLayout;
    h->setSpacing(4);
    QPushButton *intersectButton = SetPage::button(QStringLiteral("交集"), "JiaoJi_Btn", row);
    intersectButton->setFixedWidth(60);
    connect(intersectButton, &QPushButton::clicked, this, &IntersectionPage::intersect);
    m_toleranceCheck = new QCheckBox(QStringLiteral("总容错："), row);
    m_toleranceCheck->setObjectName(QStringLiteral("Jiao_Ji_ErrCuo"));
    connect(m_toleranceCheck, &QCheckBox::toggled, this, &IntersectionPage::toleranceToggled);
    m_toleranceFrom = new QSpinBox(row);
    m_toleranceFrom->setObjectName(QStringLiteral("JJi_ECuo_BegValue"));
    m_toleranceTo = new QSpinBox(row);
    m_toleranceTo->setObjectName(QStringLiteral("JJi_ECuo_EndValue"));
    for (QSpinBox *s : {m_toleranceFrom, m_toleranceTo}) {
        s->setRange(0, 100);
        s->setFixedWidth(48);
        s->setEnabled(false);
    }
    h->addWidget(intersectButton);
    h->addSpacing(6);
    h->addWidget(m_toleranceCheck);
    h->addWidget(m_toleranceFrom);
    h->addWidget(new QLabel(QStringLiteral("至"), row));
    h->addWidget(m_toleranceTo);
    h->addStretch();
    return h;
}

// --- the bases ----------------------------------------------------------------

void IntersectionPage::syncList()
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < m_bases.size(); ++i) {
        const IntersectionBase &b = m_bases[i];
        rows.append({QString::number(i + 1), b.use, b.name, b.category, QString::number(b.numbers.size()),
                     b.keep, b.tolerant});
    }
    SetPage::syncRows(m_baseList, rows);
}

void IntersectionPage::toggleFlag(int row, int column)
{
    if (row < 0 || row >= m_bases.size())
        return;
    IntersectionBase &b = m_bases[row];
    QString &flag = column == ColUse ? b.use : column == ColKeep ? b.keep : b.tolerant;
    flag = SetPage::flipped(flag);
    syncList();
}

void IntersectionPage::addBase(const QString &name, const QString &category, const QStringList &numbers)
{
    IntersectionBase b;
    b.name = name;
    b.category = category;
    b.numbers = numbers;
    m_bases.append(b);
    syncList();
}

QStringList IntersectionPage::names() const
{
    QStringList out;
    for (const IntersectionBase &b : m_bases)
        out.append(b.name);
    return out;
}

void IntersectionPage::addBets(const QStringList &numbers, int vennorCategory)
{
    // A category the combos do not offer is treated like none.
    const int index = vennorCategory >= 0 && vennorCategory <= kMaxVennorCategory ? vennorCategory : 0;
    m_nameDialog.setCount(numbers.size());
    m_nameDialog.proposeName(freeSetName(TF_Jiaoji_Frm::nameItems().value(index), names()));
    m_nameDialog.setCategory(index);
    if (!m_nameDialog.ask(window()))
        return;
    addBase(m_nameDialog.name(), m_nameDialog.categoryText(), numbers);
    emit showRequested();
}

void IntersectionPage::addStagedBases(const QList<IntersectionBase> &bases)
{
    if (bases.isEmpty())
        return;
    m_bases += bases;
    syncList();
    Msg::info(window(),
              QStringLiteral("共转入 ") + QString::number(bases.size()) + QStringLiteral(" 个奖号大底"));
    emit showRequested();
}

void IntersectionPage::openBase()
{
    const std::optional<QStringList> numbers = SetPage::openNumberFile(window());
    if (!numbers)
        return;
    m_nameDialog.proposeName(numberedFreeName(QStringLiteral("交集"), int(m_bases.size()) + 1, names()));
    m_nameDialog.setCount(numbers->size());
    if (!m_nameDialog.ask(window()))
        return;
    addBase(m_nameDialog.name(), m_nameDialog.categoryText(), *numbers);
}

void IntersectionPage::deleteSelectedBase()
{
    const int row = SetPage::selectedRow(m_baseList);
    if (row < 0 || row >= m_bases.size())
        return;
    m_bases.removeAt(row);
    syncList();
}

void IntersectionPage::clearBases()
{
    m_bases.clear();
    syncList();
}

void IntersectionPage::release()
{
    clearBases();
}

// --- the intersection ---------------------------------------------------------

void IntersectionPage::toleranceToggled()
{
    const bool on = m_toleranceCheck->isChecked();
    m_toleranceFrom->setEnabled(on);
    m_toleranceTo->setEnabled(on);
    QFont f = m_toleranceCheck->font();
    f.setBold(on);
    m_toleranceCheck->setFont(f);
    if (on)
        m_toleranceFrom->setFocus();
}

void IntersectionPage::intersect()
{
    const IntersectionTolerance tolerance{m_toleranceCheck->isChecked(), m_toleranceFrom->value(),
                                          m_toleranceTo->value()};
    const IntersectionOutcome outcome = intersectBases(m_bases, m_vennor.Vennor_Forecast, tolerance);
    switch (outcome.status) {
    case IntersectionOutcome::Status::NoneEnabled: Msg::info(window(), outcome.message); return;
    case IntersectionOutcome::Status::NoOffset: Msg::warning(window(), outcome.message); return;
    case IntersectionOutcome::Status::Done: break;
    }
    m_result->showNumbers(outcome.numbers, QStringLiteral("交集结果为开奖号码"), m_result->columns());
}

void IntersectionPage::stageResult()
{
    if (m_result->isEmpty()) {
        Msg::info(window(), QStringLiteral("没有号码"));
        return;
    }
    emit stageRequested(m_result->numbers());
}
