#include "filter/ui/draw_number_page.h"

#include "attributes/vennor.h"
#include "common/ui/centre.h"
#include "common/ui/msg.h"
#include "filter/number_sets.h"
#include "filter/ui/set_dialogs.h"
#include "filter/ui/set_pages.h"

#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

DrawNumberPage::DrawNumberPage(const VennorResult &vennor, std::function<TF_VennorConvert &()> generator,
                               QWidget *parent)
    : QWidget(parent)
    , m_vennor(vennor)
    , m_generator(std::move(generator))
{
    QVBoxLayout *v = SetPage::pageLayout(this, "TabSheet_Kjhm");
    m_memo = new NumberMemo(QStringLiteral("开奖号码"), "GroupBox_Kjhm", "Kjhm_Memo", "Kj_hm_List", this);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("Kj_hm_Menu"));
    auto entry = [this](const QString &text, const char *name, auto handler) {
        QAction *a = m_menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
    };
    entry(QStringLiteral("另存为"), "Kj_hm_menu_01", [this] { m_memo->save(); });
    entry(QStringLiteral("打印"), "Kj_hm_menu_02", [this] { m_memo->print(); });
    entry(QStringLiteral("结果过滤"), "Kj_hm_menu_03", [this] { m_memo->offerToBetList(); });
    m_menu->addSeparator();
    entry(QStringLiteral("组变单"), "Kj_hm_menu_04", [this] { toStraight(); });
    entry(QStringLiteral("单变组"), "Kj_hm_menu_05", [this] { toGroup(); });

    m_menuButton = SetPage::button(QStringLiteral("结果处理"), "Kj_hm_MenuBtn", this);
    connect(m_menuButton, &QPushButton::clicked, this,
            [this] { m_menu->popup(m_menuButton->mapToGlobal(QPoint(0, m_menuButton->height()))); });
    QPushButton *stageButton = SetPage::button(QStringLiteral("转入暂存区"), "Add_ZanCun", this);
    connect(stageButton, &QPushButton::clicked, this, &DrawNumberPage::stage);
    m_memo->addButton(m_menuButton);
    m_memo->addButton(stageButton);
    connect(m_memo, &NumberMemo::betNumbersOffered, this, &DrawNumberPage::betNumbersOffered);
    connect(m_memo, &NumberMemo::printRequested, this, &DrawNumberPage::printRequested);
    v->addWidget(m_memo);
}

void DrawNumberPage::generateFrom(const QStringList &bets)
{
    TF_VennorConvert &d = m_generator();
    d.setGenerate([this, bets](int category) { return generate(bets, category); });
    execOver(&d, window());
    d.setGenerate(nullptr);
}

bool DrawNumberPage::generate(const QStringList &bets, int category)
{
    const Result<QString> value = categoryOffset(categoryText(category), m_vennor.Vennor_Forecast);
    if (!value) {
        Msg::warning(window(), value.error());
        return false;
    }
    const DrawNumberConversion converted = convertToDrawNumbers(bets, *value);
    // Ten to a line whatever 列数 shows, as the generator always did.
    m_memo->showNumbers(converted.numbers, QStringLiteral("开奖号码"), 10);
    emit showRequested();
    if (converted.skipped > 0)
        Msg::info(window(), QStringLiteral("已跳过 ") + QString::number(converted.skipped) +
                                QStringLiteral(" 个不是三位数字的号码"));
    return true;
}

void DrawNumberPage::showNumbers(const QStringList &numbers)
{
    m_memo->showNumbers(numbers, QStringLiteral("开奖号码"), m_memo->columns());
}

void DrawNumberPage::toStraight()
{
    showNumbers(groupToStraight(m_memo->numbers()));
}

void DrawNumberPage::toGroup()
{
    showNumbers(straightToGroup(m_memo->numbers()));
}

void DrawNumberPage::stage()
{
    if (!m_memo->isEmpty())
        emit stageRequested(m_memo->numbers());
}
