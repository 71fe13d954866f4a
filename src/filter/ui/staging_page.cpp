#include "filter/ui/staging_page.h"

#include "common/ui/flag_columns.h"
#include "filter/ui/set_dialogs.h"
#include "filter/ui/set_pages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

StagingPage::StagingPage(TF_Jiaoji_Frm &nameDialog, const QPixmap *flagOn, const QPixmap *flagOff,
                         QWidget *parent)
    : QWidget(parent)
    , m_nameDialog(nameDialog)
    , m_flagOn(flagOn)
    , m_flagOff(flagOff)
{
    QVBoxLayout *v = SetPage::pageLayout(this, "TabSheet_ZanCun");
    v->addLayout(SetPage::linkRow(
        QStringLiteral("[奖号大底]"),
        {new LinkLabel(QStringLiteral("打开"), QStringLiteral("Label15"), [this] { openSet(); }),
         new LinkLabel(QStringLiteral("删除"), QStringLiteral("Label17"), [this] { deleteSelectedSet(); }),
         new LinkLabel(QStringLiteral("清空"), QStringLiteral("Label18"), [this] { clearSets(); })}));

    m_list = SetPage::setList(
        "Zan_Cun_Listview",
        {QStringLiteral("序号"), QStringLiteral("使用"), QStringLiteral("名称"), QStringLiteral("注数")},
        {30, 32, 180, 60}, this);
    new FlagColumns(m_list, {ColUse}, m_flagOn, m_flagOff, [this](int row, int) { toggleFlag(row); });
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            rowSelected(m_list->indexOfTopLevelItem(item));
    });
    v->addWidget(m_list, 2);

    auto *move = new QHBoxLayout;
    QPushButton *moveButton = SetPage::button(QStringLiteral("转入交集区"), "Jiang_Hao_ZhuanCun", this);
    moveButton->setToolTip(QStringLiteral("把选中使用的奖号大底转入直选大底交集区"));
    connect(moveButton, &QPushButton::clicked, this, &StagingPage::moveToIntersection);
    move->addWidget(moveButton);
    move->addStretch();
    v->addLayout(move);

    m_memo =
        new NumberMemo(QStringLiteral("暂存号码"), "GroupBox_ZcResult", "Zan_C_Memo", "ZanCun_List", this);
    QPushButton *import = SetPage::button(QStringLiteral("结果过滤"), "bsSkinSpeedButton3", this);
    QPushButton *save = SetPage::button(QStringLiteral("另存为"), "ZanCun_OutputTxt", this);
    QPushButton *print = SetPage::button(QStringLiteral("打印"), "bsSkinSpeedButton6", this);
    for (QPushButton *b : {import, save, print})
        m_memo->addButton(b);
    connect(import, &QPushButton::clicked, m_memo, &NumberMemo::offerToBetList);
    connect(save, &QPushButton::clicked, m_memo, &NumberMemo::save);
    connect(print, &QPushButton::clicked, m_memo, &NumberMemo::print);
    connect(m_memo, &NumberMemo::betNumbersOffered, this, &StagingPage::betNumbersOffered);
    connect(m_memo, &NumberMemo::printRequested, this, &StagingPage::printRequested);
    v->addWidget(m_memo, 3);
}

void StagingPage::syncList()
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < m_sets.size(); ++i)
        rows.append({QString::number(i + 1), m_sets[i].use, m_sets[i].name,
                     QString::number(m_sets[i].numbers.size())});
    SetPage::syncRows(m_list, rows);
}

void StagingPage::toggleFlag(int row)
{
    if (row < 0 || row >= m_sets.size())
        return;
    m_sets[row].use = SetPage::flipped(m_sets[row].use);
    syncList();
}

void StagingPage::addSet(const QString &name, const QStringList &numbers)
{
    m_sets.append({name, numbers});
    syncList();
}

QString StagingPage::freeName() const
{
    QStringList names;
    for (const StagedSet &s : m_sets)
        names.append(s.name);
    return numberedFreeName(QStringLiteral("奖号大底"), int(m_sets.size()) + 1, names);
}

void StagingPage::stage(const QStringList &numbers)
{
    m_nameDialog.proposeName(freeName());
    m_nameDialog.setCount(numbers.size());
    m_nameDialog.setCategory(0);
    m_nameDialog.setStaging(true);
    const bool ok = m_nameDialog.ask(window());
    m_nameDialog.setStaging(false);
    if (!ok)
        return;
    addSet(m_nameDialog.name(), numbers);
    emit showRequested();
}

void StagingPage::openSet()
{
    const std::optional<QStringList> numbers = SetPage::openNumberFile(window());
    if (!numbers)
        return;
    // Named as a base would be, with the category fixed to draw numbers.
    m_nameDialog.proposeName(freeName());
    m_nameDialog.setCount(numbers->size());
    m_nameDialog.setCategory(0);
    m_nameDialog.setCategoryEnabled(false);
    const bool ok = m_nameDialog.ask(window());
    m_nameDialog.setCategoryEnabled(true);
    if (ok)
        addSet(m_nameDialog.name(), *numbers);
}

void StagingPage::deleteSelectedSet()
{
    const int row = SetPage::selectedRow(m_list);
    if (row < 0 || row >= m_sets.size())
        return;
    m_sets.removeAt(row);
    syncList();
}

void StagingPage::clearSets()
{
    m_sets.clear();
    syncList();
}

void StagingPage::release()
{
    clearSets();
}

void StagingPage::rowSelected(int row)
{
    if (row < 0 || row >= m_sets.size())
        return;
    m_memo->showNumbers(m_sets[row].numbers, QStringLiteral("暂存号码"), m_memo->columns());
}

void StagingPage::moveToIntersection()
{
    QList<IntersectionBase> bases;
    for (const StagedSet &s : std::as_const(m_sets)) {
        if (s.use != u"1")
            continue;
        IntersectionBase b;
        b.name = s.name;
        b.category = categoryText(0);
        b.numbers = s.numbers;
        bases.append(b);
    }
    if (!bases.isEmpty())
        emit intersectionRequested(bases);
}
