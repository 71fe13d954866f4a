/*
 * Shows the bet list as a two-column table and carries out what its buttons and menu ask for. The
 * rows of the tree widget are the only store: numbers() reads them back as a copy for filtering,
 * saving and printing, and opening, generating or filtering replaces all rows at once.
 * Show_Bet_Count brings the running numbers in line and announces the count, so it has to follow
 * each refill. Adding to the intersection, generating draw numbers and printing are only
 * signalled, and the work is left to the receivers.
 */
#include "filter/ui/bet_list_panel.h"

#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/named_button.h"
#include "filter/number_file.h"
#include "filter/ui/input_box.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The bet list: running number in small grey, the number in bold dark blue.
class BetListDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // Has to run first: it fills the option from the index, and would otherwise overwrite the
        // font and colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        option->font.setPointSize(10);
        if (index.column() == 1) {
            option->font.setBold(true);
            option->palette.setColor(QPalette::Text, QColor(22, 77, 137));
        } else {
            option->palette.setColor(QPalette::Text, QColor(128, 128, 128));
        }
    }
};

} // namespace

BetListPanel::BetListPanel(QWidget *parent)
    : QGroupBox(QStringLiteral("投注结果"), parent)
{
    setObjectName(QStringLiteral("GroupBox_Result"));
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(4);

    m_betList = new QTreeWidget(this);
    m_betList->setObjectName(QStringLiteral("TZ_List"));
    m_betList->setRootIsDecorated(false);
    // Lets the view measure one row for all of them, which holds because the delegate gives each
    // cell the same point size.
    m_betList->setUniformRowHeights(true);
    m_betList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_betList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The user cannot type into cells, so the number column holds only what the methods here put
    // there.
    m_betList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_betList->setAllColumnsShowFocus(true);
    m_betList->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("投注号码")});
    m_betList->header()->setStretchLastSection(false);
    // Without this the style's own minimum section width could keep the first column from being as
    // narrow as set below.
    m_betList->header()->setMinimumSectionSize(0);
    m_betList->setColumnWidth(0, 35);
    m_betList->setColumnWidth(1, 60);
    m_betList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // A view does not take ownership of its delegate; the parent is what gets it deleted.
    m_betList->setItemDelegate(new BetListDelegate(m_betList));
    // Under this policy the widget emits customContextMenuRequested, which opens the menu
    // connected below.
    m_betList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list is as wide as its two columns; the buttons take the rest.
    m_betList->setFixedWidth(35 + 60 + 24);
    h->addWidget(m_betList);

    m_betListMenu = new QMenu(this);
    m_betListMenu->setObjectName(QStringLiteral("TZ_List_PopupMenu"));
    QAction *add = m_betListMenu->addAction(QStringLiteral("新增号码"));
    add->setObjectName(QStringLiteral("N4"));
    connect(add, &QAction::triggered, this, &BetListPanel::addBetNumber);
    QAction *del = m_betListMenu->addAction(QStringLiteral("删除号码"));
    del->setObjectName(QStringLiteral("PDel_Tz_List"));
    connect(del, &QAction::triggered, this, &BetListPanel::deleteSelectedBets);
    // For a scroll area the position is given in viewport coordinates; mapping it from the list
    // itself would shift the menu by the height of the header.
    connect(m_betList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_betListMenu->popup(m_betList->viewport()->mapToGlobal(pos)); });

    // Created without a parent because the panel already has h as its layout; addLayout at the end
    // hands this one over to it.
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    m_saveBetListButton = namedButton(QStringLiteral("另存为"), "Tou_zhu_Cmd_01", this);
    m_openBetListButton = namedButton(QStringLiteral("打开"), "Tou_zhu_Cmd_02", this);
    m_clearBetListButton = namedButton(QStringLiteral("清空"), "Tou_zhu_Cmd_05", this);
    m_addToIntersectionButton = namedButton(QStringLiteral("加入交集区"), "Tou_zhu_Cmd_D0", this);
    m_addToIntersectionButton->setToolTip(QStringLiteral("将当前的投注结果加入交集列表区"));
    m_generateDrawNumbersButton = namedButton(QStringLiteral("生成开奖号码"), "bsSkinSpeedButton1", this);
    m_generateDrawNumbersButton->setToolTip(QStringLiteral("将Vennor条件过滤的结果生成开奖号码"));
    m_printBetListButton = namedButton(QStringLiteral("打印"), "Tou_zhu_Cmd_06", this);
    connect(m_saveBetListButton, &QPushButton::clicked, this, &BetListPanel::saveBetList);
    connect(m_openBetListButton, &QPushButton::clicked, this, &BetListPanel::openBetList);
    connect(m_clearBetListButton, &QPushButton::clicked, this, &BetListPanel::clearBetList);
    connect(m_addToIntersectionButton, &QPushButton::clicked, this,
            &BetListPanel::addToIntersectionRequested);
    connect(m_generateDrawNumbersButton, &QPushButton::clicked, this, &BetListPanel::drawNumbersRequested);
    // The numbers are read at the moment of the click, so the receiver gets the list as it then
    // stands.
    connect(m_printBetListButton, &QPushButton::clicked, this, [this] { emit printRequested(numbers()); });
    for (QPushButton *b : {m_saveBetListButton, m_openBetListButton, m_clearBetListButton}) {
        b->setMinimumHeight(26);
        buttons->addWidget(b);
    }
    buttons->addSpacing(12);
    for (QPushButton *b : {m_addToIntersectionButton, m_generateDrawNumbersButton, m_printBetListButton}) {
        b->setMinimumHeight(26);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    h->addLayout(buttons, 1);
}

// Reads the number column from top to bottom. The first column is only a label and is never read
// back.
QStringList BetListPanel::numbers() const
{
    QStringList numbers;
    numbers.reserve(m_betList->topLevelItemCount());
    for (int i = 0; i < m_betList->topLevelItemCount(); ++i)
        numbers.append(m_betList->topLevelItem(i)->text(1));
    return numbers;
}

// Replaces all rows but leaves the count signal to the caller, which must call Show_Bet_Count
// afterwards.
void BetListPanel::fillBetList(const QStringList &numbers)
{
    m_betList->clear();
    // The items are built without a parent and inserted in one call, so the view handles one
    // insertion instead of one per row; the tree then owns them.
    QList<QTreeWidgetItem *> items;
    items.reserve(numbers.size());
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        auto *item = new QTreeWidgetItem({QString::number(i + 1), numbers[i]});
        item->setTextAlignment(1, Qt::AlignCenter);
        items.append(item);
    }
    m_betList->addTopLevelItems(items);
}

// Painting is held off during the refill so that the emptied list does not flicker; switching it
// on again schedules the repaint. setNumbers does the same refill without the pause.
void BetListPanel::showNumbers(const QStringList &numbers)
{
    m_betList->setUpdatesEnabled(false);
    fillBetList(numbers);
    m_betList->setUpdatesEnabled(true);
    Show_Bet_Count();
}

void BetListPanel::setNumbers(const QStringList &numbers)
{
    fillBetList(numbers);
    Show_Bet_Count();
}

void BetListPanel::Show_Bet_Count()
{
    const int n = m_betList->topLevelItemCount();
    // Rewrites each label from its position, which closes the gaps left by deleted rows: 1, 3, 4
    // becomes 1, 2, 3.
    for (int i = 0; i < n; ++i)
        m_betList->topLevelItem(i)->setText(0, QString::number(i + 1));
    // Emitted last, so receivers that read the list find it renumbered, and emitted even if the
    // count is the same as before.
    emit betCountChanged(n);
}

void BetListPanel::generateBets(const QString &hundreds, const QString &tens, const QString &units,
                                BetType type)
{
    // One place without digits leaves no number to form, so the present list stays instead of
    // being replaced by an empty one.
    if (hundreds.isEmpty() || tens.isEmpty() || units.isEmpty()) {
        Msg::info(window(), QStringLiteral("请正确选择"));
        return;
    }
    showNumbers(betsFromDigits(hundreds, tens, units, type));
}

// The filter works on a copy of the texts, and the widget is touched only after a completed run.
// The refusals return before showNumbers, so the user can correct the conditions and filter the
// same list again.
void BetListPanel::runFilter(const ConditionList &rows, const TotalTolerance &total, const GridData &drawGrid)
{
    const FilterOutcome outcome = filterNumbers(rows, numbers(), total, drawGrid);
    switch (outcome.status) {
    case FilterOutcome::Status::NoConditions:
    case FilterOutcome::Status::NoneEnabled: Msg::info(window(), outcome.message()); return;
    case FilterOutcome::Status::BadConditions: Msg::warning(window(), outcome.message()); return;
    case FilterOutcome::Status::Done: break;
    }
    showNumbers(outcome.kept);
    const QString message = outcome.message();
    // Empty when each removed entry was a proper number, in which case the new count is the only
    // feedback.
    if (!message.isEmpty())
        Msg::info(window(), message);
}

void BetListPanel::saveBetList()
{
    const QString chosen =
        Dialogs::saveFile(window(), QStringLiteral("另存为"), QString(), QStringLiteral("*.txt (*.txt)"));
    // An empty name stands for a cancelled dialog and ends the action without a message.
    if (chosen.isEmpty())
        return;
    if (const Status written = TextFile::writeLines(betFileName(chosen), betFileLines(numbers())); !written)
        Msg::critical(window(), written.error());
}

void BetListPanel::openBetList()
{
    const QString chosen =
        Dialogs::openFile(window(), QStringLiteral("打开"), QString(), QStringLiteral("*.txt (*.txt)"));
    if (!chosen.isEmpty()) {
        // This local hides the method numbers() for the rest of the block.
        const Result<QStringList> numbers = Read_Number_File(chosen);
        if (!numbers) {
            // The bet list stays as it was.
            Msg::critical(window(), numbers.error());
            return;
        }
        m_betList->setUpdatesEnabled(false);
        fillBetList(*numbers);
        m_betList->setUpdatesEnabled(true);
    }
    // Outside the block on purpose of order: a cancelled dialog also gets here and renumbers the
    // rows it left in place, whereas a failed read has already returned.
    Show_Bet_Count();
}

void BetListPanel::clearBetList()
{
    m_betList->clear();
    Show_Bet_Count();
}

void BetListPanel::addBetNumber()
{
    const std::optional<QString> answer =
        InputBox::ask(window(), QStringLiteral("提示"), QStringLiteral("请输入投注号码"));
    // Cancelling and confirming an empty field both end quietly; only text that normalizeBetInput
    // refuses brings up the message.
    if (!answer || answer->isEmpty())
        return;
    const std::optional<QString> number = normalizeBetInput(*answer);
    if (!number) {
        Msg::info(window(), QStringLiteral("投注号码格式不正确!"));
        return;
    }
    // The new row goes to the end, so its label is the present count plus one. A number already
    // listed is added a second time.
    auto *item = new QTreeWidgetItem({QString::number(m_betList->topLevelItemCount() + 1), *number});
    item->setTextAlignment(1, Qt::AlignCenter);
    m_betList->addTopLevelItem(item);
}

void BetListPanel::deleteSelectedBets()
{
    // Destroying an item takes it out of its tree. selectedItems returns a list of its own, so the
    // rows vanishing from the widget do not disturb the loop over it.
    qDeleteAll(m_betList->selectedItems());
}
