#include "filter/ui/condition_list_panel.h"

#include "common/ui/flag_columns.h"
#include "common/ui/msg.h"
#include "common/ui/named_button.h"
#include "filter/condition_file.h"
#include "filter/working_copy.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

ConditionListPanel::ConditionListPanel(const QString &workingCopy, const QPixmap *flagOn,
                                       const QPixmap *flagOff, RowRenewer renewRows, QWidget *parent)
    : QWidget(parent)
    , m_workingCopy(workingCopy)
    , m_renewRows(std::move(renewRows))
{
    setObjectName(QStringLiteral("TabSheet_Tj"));
    auto *pv = new QVBoxLayout(this);
    pv->setContentsMargins(2, 2, 2, 2);
    auto *group = new QGroupBox(QStringLiteral("条件限定"), this);
    group->setObjectName(QStringLiteral("GroupBox_Tj"));
    pv->addWidget(group);
    auto *v = new QVBoxLayout(group);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    m_kindTabs = buildKindTabs(group);
    auto *hint = new QLabel(QStringLiteral("[过滤条件列表]  鼠标右键有操作菜单"), group);
    hint->setObjectName(QStringLiteral("Label_TjHint"));
    hint->setStyleSheet(QStringLiteral("color: rgb(22, 77, 137);"));
    v->addWidget(hint);
    v->addWidget(m_kindTabs);

    buildConditionList(group, flagOn, flagOff);
    v->addWidget(m_conditionList, 1);
    buildConditionMenu();

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    m_filterButton = namedButton(QStringLiteral("过滤"), "Guo_Lv_Btn", group);
    m_filterButton->setFixedWidth(60);
    connect(m_filterButton, &QPushButton::clicked, this, &ConditionListPanel::filterRequested);
    m_conditionMenuButton = namedButton(QStringLiteral("命令"), "Tj_Menu_Btn", group);
    m_conditionMenuButton->setFixedWidth(60);
    connect(m_conditionMenuButton, &QPushButton::clicked, this, [this] {
        showConditionMenu(m_conditionMenuButton->mapToGlobal(QPoint(0, m_conditionMenuButton->height())));
    });
    m_totalToleranceCheck = new QCheckBox(QStringLiteral("总容错："), group);
    m_totalToleranceCheck->setObjectName(QStringLiteral("Z_RCuo"));
    connect(m_totalToleranceCheck, &QCheckBox::toggled, this, &ConditionListPanel::totalToleranceToggled);
    m_totalToleranceFrom = new QSpinBox(group);
    m_totalToleranceFrom->setObjectName(QStringLiteral("Z_Err_Beg_m"));
    m_totalToleranceTo = new QSpinBox(group);
    m_totalToleranceTo->setObjectName(QStringLiteral("Z_Err_End_m"));
    for (QSpinBox *s : {m_totalToleranceFrom, m_totalToleranceTo}) {
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setFixedWidth(48);
        s->setEnabled(false);
    }
    bottom->addWidget(m_filterButton);
    bottom->addWidget(m_conditionMenuButton);
    bottom->addSpacing(6);
    bottom->addWidget(m_totalToleranceCheck);
    bottom->addWidget(m_totalToleranceFrom);
    bottom->addWidget(new QLabel(QStringLiteral("至"), group));
    bottom->addWidget(m_totalToleranceTo);
    bottom->addStretch();
    v->addLayout(bottom);
}

QTabWidget *ConditionListPanel::buildKindTabs(QWidget *parent)
{
    auto *kindTabs = new QTabWidget(parent);
    kindTabs->setObjectName(QStringLiteral("bsSkinPageControl1"));
    // The tabs in KindButtonPage order; the kind table puts each kind's
    // button on its tab, in the order of the kinds.
    const char16_t *const pageCaptions[kKindButtonPages] = {u"常用参数", u"十细分参数", u"两位参数",
                                                            u"高级参数"};
    constexpr int kPerRow = 4;
    for (int p = 0; p < kKindButtonPages; ++p) {
        // The sheet needs no parent here, because addTab() below hands it to the tab widget, which
        // then owns it together with its buttons.
        auto *sheet = new QWidget;
        auto *grid = new QGridLayout(sheet);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(3);
        int i = 0;
        // The whole kind table is scanned once per page. The counter i advances only for kinds of
        // this page, so the grid has no gaps where other pages' kinds were skipped.
        for (const ConditionKindFacts &k : kConditionKinds) {
            if (int(k.buttonPage) != p)
                continue;
            QPushButton *b = namedButton(kindName(k.kind), k.button, sheet);
            b->setFixedHeight(24);
            // The handler captures its own copy of the kind, so each button keeps asking for the
            // kind it was made for after the loop has moved on.
            const ConditionKind kind = k.kind;
            connect(b, &QPushButton::clicked, this, [this, kind] { openConditionBuilder(kind); });
            // Buttons fill the grid row by row, four to a row: the sixth button of a page has i =
            // 5 and lands in row 5 / 4 = 1, column 5 % 4 = 1.
            grid->addWidget(b, i / kPerRow, i % kPerRow);
            ++i;
        }
        // Keep the buttons at the top and equally wide on every page.
        for (int c = 0; c < kPerRow; ++c)
            grid->setColumnStretch(c, 1);
        grid->setRowStretch(3, 1);
        kindTabs->addTab(sheet, QString::fromUtf16(pageCaptions[p]));
    }
    // The height is meant for three button rows, each 24 for the button plus 3 for the spacing,
    // with 38 added on top. A page with more than 12 buttons needs a larger value here.
    kindTabs->setFixedHeight(3 * 27 + 38);
    return kindTabs;
}

void ConditionListPanel::buildConditionList(QWidget *parent, const QPixmap *flagOn, const QPixmap *flagOff)
{
    m_conditionList = new QTreeWidget(parent);
    m_conditionList->setObjectName(QStringLiteral("ListView_Tj"));
    m_conditionList->setRootIsDecorated(false);
    m_conditionList->setUniformRowHeights(true);
    m_conditionList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_conditionList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_conditionList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_conditionList->setAllColumnsShowFocus(true);
    m_conditionList->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("使用"),
                                      QStringLiteral("条件名"), QStringLiteral("条件数|容错数|本级容错"),
                                      QStringLiteral("保留"), QStringLiteral("容错"), QStringLiteral("基于"),
                                      QStringLiteral("条件内容")});
    QHeaderView *header = m_conditionList->header();
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    m_conditionList->setColumnWidth(ColNo, 30);
    m_conditionList->setColumnWidth(ColUse, 32);
    m_conditionList->setColumnWidth(ColName, 64);
    m_conditionList->setColumnWidth(ColKeep, 32);
    m_conditionList->setColumnWidth(ColTolerant, 32);
    // Wide enough for a seven-digit issue ("2026224期").
    m_conditionList->setColumnWidth(
        ColBasis, m_conditionList->fontMetrics().horizontalAdvance(QStringLiteral("2026224期")) + 14);
    m_conditionList->hideColumn(ColBasis);
    m_conditionList->setColumnWidth(ColContent, 0);
    m_conditionList->hideColumn(ColContent);
    // The counts column takes what the others leave of the list's width,
    // whether the vertical scroll bar shows or not (from 14 rows on): the
    // header is never wider than the list, so 保留 and 容错 never hide
    // behind the scroll bar and no horizontal one shows.
    header->setSectionResizeMode(ColCounts, QHeaderView::Stretch);
    for (int c = ColNo; c < ColContent; ++c)
        m_conditionList->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    m_conditionFlags = new FlagColumns(m_conditionList, {ColUse, ColKeep, ColTolerant}, flagOn, flagOff,
                                       [this](int row, int column) { toggleConditionFlag(row, column); });
    m_conditionList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_conditionList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showConditionMenu(m_conditionList->viewport()->mapToGlobal(pos)); });
    connect(m_conditionList, &QTreeWidget::itemDoubleClicked, this, [this] { editCurrentCondition(); });
}

void ConditionListPanel::buildConditionMenu()
{
    m_conditionMenu = new QMenu(this);
    m_conditionMenu->setObjectName(QStringLiteral("ListView_Tj_PopupMenu"));
    auto entry = [this](const QString &text, const char *name, auto handler) {
        QAction *a = m_conditionMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    entry(QStringLiteral("修改当前条件"), "Edit_Tj_Selct", [this] { editCurrentCondition(); });
    m_conditionMenu->addSeparator();
    entry(QStringLiteral("删除当前行"), "N16", [this] { deleteCurrentCondition(); });
    entry(QStringLiteral("删除所有行"), "N17", [this] { deleteAllConditions(); });
    m_undoDeleteAllAction = entry(QStringLiteral("撤销删除所有行"), "Undo_N17", [this] { undoDeleteAll(); });
    m_undoDeleteAllAction->setEnabled(false);
    m_conditionMenu->addSeparator();
    entry(QStringLiteral("全部使用"), "N19", [this] { setAllFlags(ColUse, QStringLiteral("1")); });
    entry(QStringLiteral("全部不使用"), "N20", [this] { setAllFlags(ColUse, QStringLiteral("0")); });
    m_conditionMenu->addSeparator();
    entry(QStringLiteral("全部容错"), "N22", [this] { setAllFlags(ColTolerant, QStringLiteral("1")); });
    entry(QStringLiteral("全部不容错"), "N23", [this] { setAllFlags(ColTolerant, QStringLiteral("0")); });
    m_conditionMenu->addSeparator();
    entry(QStringLiteral("另存为当前方案"), "N25", [this] { saveSchemeAs(); });
    entry(QStringLiteral("导入已存方案"), "N26", [this] { importScheme(); });
    entry(QStringLiteral("跟踪此方案"), "Track_Scheme", [this] { trackScheme(); });
    m_conditionMenu->addSeparator();
    entry(QStringLiteral("方案回测"), "N28", [this] { emit backtestRequested(); });
}

void ConditionListPanel::loadWorkingCopy()
{
    Result<WorkingCopy> loaded = ::loadWorkingCopy(m_workingCopy);
    if (!loaded) {
        // The unreadable copy could not be moved aside: it stays where it
        // is and nothing of this run is written over it.
        m_keepUnreadableCopy = true;
        Msg::critical(window(), loaded.error());
        return;
    }
    m_rows = std::move(loaded->rows);
    const bool renewed = renewRows();
    syncConditionList();
    if (renewed)
        saveWorkingCopy();
    reportSkippedBlocks(loaded->report);
    if (!loaded->setAsidePath.isEmpty()) {
        Msg::warning(window(), QStringLiteral("无法读取上次的条件工作文件 %1 (%2)。\n"
                                              "原文件已原样保存为 %3, 条件列表从空白开始。")
                                   .arg(QDir::toNativeSeparators(m_workingCopy), loaded->reason,
                                        QDir::toNativeSeparators(loaded->setAsidePath)));
    }
}

// --- 总容错 -------------------------------------------------------------

void ConditionListPanel::totalToleranceToggled()
{
    // Runs on each change of the check, by the user or by setTotalTolerance(), and makes the boxes
    // and the bold caption follow it.
    const bool on = m_totalToleranceCheck->isChecked();
    m_totalToleranceFrom->setEnabled(on);
    m_totalToleranceTo->setEnabled(on);
    QFont f = m_totalToleranceCheck->font();
    f.setBold(on);
    m_totalToleranceCheck->setFont(f);
}

TotalTolerance ConditionListPanel::totalTolerance() const
{
    // The range is returned even when the check is off; it then holds whatever the disabled boxes
    // show, and the first member says whether it counts.
    return {m_totalToleranceCheck->isChecked(), m_totalToleranceFrom->value(), m_totalToleranceTo->value()};
}

void ConditionListPanel::setTotalTolerance(const TotalTolerance &total)
{
    // When total is off its range is not copied, so the numbers already in the boxes remain for
    // the next time the check is set. The boxes limit values to 0..100: an end of 150 would become
    // 100.
    if (total.enabled) {
        m_totalToleranceFrom->setValue(total.beg);
        m_totalToleranceTo->setValue(total.end);
    }
    m_totalToleranceCheck->setChecked(total.enabled);
}

// --- the rows -----------------------------------------------------------

QString ConditionListPanel::cellText(const ConditionRow &row, int column) const
{
    // ColNo has no field in the row and gives an empty text. The running number comes from the
    // row's position in syncConditionList().
    switch (column) {
    case ColUse: return row.use;
    case ColName: return row.name;
    case ColCounts: return row.counts;
    case ColKeep: return row.keep;
    case ColTolerant: return row.tolerant;
    case ColContent: return row.content;
    default: return QString();
    }
}

void ConditionListPanel::setCellText(ConditionRow &row, int column, const QString &value)
{
    // Only the three flag columns can be written. A call with another column leaves the row as it
    // is.
    switch (column) {
    case ColUse: row.use = value; break;
    case ColKeep: row.keep = value; break;
    case ColTolerant: row.tolerant = value; break;
    default: break;
    }
}

void ConditionListPanel::syncConditionList()
{
    while (m_conditionList->topLevelItemCount() > m_rows.size())
        delete m_conditionList->takeTopLevelItem(m_conditionList->topLevelItemCount() - 1);
    while (m_conditionList->topLevelItemCount() < m_rows.size()) {
        auto *item = new QTreeWidgetItem;
        for (int c = ColNo; c < ColContent; ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
        m_conditionList->addTopLevelItem(item);
    }
    const QString newest = m_drawGrid ? newestIssue(*m_drawGrid) : QString();
    bool marked = false;
    for (int i = 0; i < m_rows.size(); ++i) {
        QTreeWidgetItem *item = m_conditionList->topLevelItem(i);
        item->setText(ColNo, QString::number(i + 1));
        for (int c = ColUse; c < ColCount; ++c)
            item->setText(c, cellText(m_rows[i], c));
        // The mark is shown beside the data, never in its cells.
        const BasisMark mark = basisMark(m_rows[i], m_lottery, newest);
        item->setText(ColBasis, mark.cell);
        for (int c : {int(ColName), int(ColBasis)}) {
            item->setToolTip(c, mark.text.isEmpty() ? QString() : mark.text + u'\n' + mark.tip);
            item->setForeground(c, mark.text.isEmpty() ? QBrush() : QBrush(QColor(192, 0, 0)));
        }
        marked = marked || !mark.text.isEmpty();
    }
    m_conditionList->setColumnHidden(ColBasis, !marked);
}

bool ConditionListPanel::renewRows()
{
    if (!m_drawGrid || m_lottery.isEmpty() || !m_renewRows)
        return false;
    return m_renewRows(m_rows, m_lottery, *m_drawGrid);
}

void ConditionListPanel::setDraws(const QString &lottery, const GridData *drawGrid)
{
    m_lottery = lottery;
    m_drawGrid = drawGrid;
    const bool changed = renewRows();
    syncConditionList();
    // Renewed rows are saved as after any change; the chance to undo
    // 删除所有行 stays (its rows are renewed when they come back).
    if (changed && !m_released)
        saveWorkingCopy();
}

void ConditionListPanel::saveWorkingCopy()
{
    // Changes made in this state live in memory only, and no message appears for them.
    if (m_keepUnreadableCopy)
        return;
    const Status written = writeConditionFile(m_workingCopy, m_rows);
    if (written) {
        // A successful write ends the run of failures, so the next failure is shown again.
        m_workingCopyFailed = false;
        return;
    }
    // One message per run of failures: every click would repeat it.
    if (!m_workingCopyFailed)
        Msg::critical(window(), written.error());
    m_workingCopyFailed = true;
}

void ConditionListPanel::conditionsChanged()
{
    forgetDeletedRows();
    syncConditionList();
    if (!m_released)
        saveWorkingCopy();
}

void ConditionListPanel::setConditions(const ConditionList &rows)
{
    m_rows = rows;
    renewRows();
    conditionsChanged();
}

void ConditionListPanel::appendCondition(const ConditionRow &row)
{
    m_rows.append(row);
    conditionsChanged();
}

void ConditionListPanel::replaceCondition(int row, const ConditionRow &condition)
{
    // An index outside the list, such as the -1 of selectedCondition(), changes nothing and writes
    // nothing.
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = condition;
    conditionsChanged();
}

int ConditionListPanel::selectedCondition() const
{
    // Single selection mode allows one selected row at most, so the first entry is the whole
    // selection.
    const QList<QTreeWidgetItem *> selected = m_conditionList->selectedItems();
    if (selected.isEmpty())
        return -1;
    return m_conditionList->indexOfTopLevelItem(selected.first());
}

// --- condition files ----------------------------------------------------

bool ConditionListPanel::Save_Condition_File(const QString &path)
{
    // Only the working copy's path is refused. Saving the conditions under another path goes ahead
    // as usual.
    if (m_keepUnreadableCopy && path == m_workingCopy)
        return false; // the user was told at start
    const Status written = writeConditionFile(path, m_rows);
    if (written)
        return true;
    Msg::critical(window(), written.error());
    return false;
}

bool ConditionListPanel::Load_Condition_File(const QString &path)
{
    Result<ConditionFileContents> read = readConditionFile(path);
    if (!read) {
        Msg::critical(window(), read.error());
        return false;
    }
    m_rows = std::move(read->rows);
    renewRows();
    conditionsChanged();
    reportSkippedBlocks(read->report);
    return true;
}

void ConditionListPanel::reportSkippedBlocks(const ConditionFileReport &report)
{
    if (report.skippedBlocks.isEmpty())
        return;
    QStringList lines;
    // Each entry is the line where a block starts: entries 4 and 19 are shown as "第 4, 19 行".
    for (int line : report.skippedBlocks)
        lines.append(QString::number(line));
    Msg::warning(window(), QStringLiteral("以下行开始的条件不完整, 未导入: 第 ") +
                               lines.join(QStringLiteral(", ")) + QStringLiteral(" 行"));
}

// --- commands -----------------------------------------------------------

void ConditionListPanel::editCurrentCondition()
{
    const int row = selectedCondition();
    if (row < 0)
        return;
    // The kind is not stored in the row but found from its name. A row whose name matches no kind
    // cannot be edited, and the command ends without a message.
    const std::optional<ConditionKind> kind = Kind_Of_Name(m_rows[row].name);
    if (!kind)
        return;
    emit editConditionRequested(*kind, row);
}

void ConditionListPanel::deleteCurrentCondition()
{
    const int row = selectedCondition();
    if (row < 0)
        return;
    m_rows.removeAt(row);
    conditionsChanged();
}

void ConditionListPanel::deleteAllConditions()
{
    if (m_rows.isEmpty())
        return;
    if (!Msg::question(window(),
                       QStringLiteral("确定要删除所有 %1 行条件吗?\n未另存的方案可用“撤销删除所有行”找回。")
                           .arg(m_rows.size()),
                       QStringLiteral("删除所有行"), Msg::Buttons::YesNo))
        return;
    ConditionList deleted = std::move(m_rows);
    m_rows.clear();
    conditionsChanged();
    m_deletedRows = std::move(deleted);
    m_undoDeleteAllAction->setEnabled(true);
}

void ConditionListPanel::undoDeleteAll()
{
    if (!m_deletedRows)
        return;
    ConditionList restored = std::move(*m_deletedRows);
    m_rows = std::move(restored);
    renewRows();
    conditionsChanged(); // the working copy holds them again
}

void ConditionListPanel::forgetDeletedRows()
{
    m_deletedRows.reset();
    if (m_undoDeleteAllAction)
        m_undoDeleteAllAction->setEnabled(false);
}

void ConditionListPanel::setAllFlags(int column, const QString &value)
{
    // All rows are changed first and conditionsChanged() runs once after them, so the file is
    // written once and not per row.
    for (ConditionRow &row : m_rows)
        setCellText(row, column, value);
    conditionsChanged();
}

void ConditionListPanel::saveSchemeAs()
{
    const QString chosen = Dialogs::saveFile(window(), QStringLiteral("另存为当前方案"), QString(),
                                             QStringLiteral("文本文件*.txt (*.txt)"));
    // An empty name means the dialog was cancelled. Save_Condition_File() shows its own errors, so
    // its result is not needed here.
    if (chosen.isEmpty())
        return;
    Save_Condition_File(conditionFileName(chosen));
}

void ConditionListPanel::importScheme()
{
    const QString chosen =
        Dialogs::openFile(window(), QStringLiteral("导入已存方案"), QString(), QStringLiteral("*.ag (*.ag)"));
    if (chosen.isEmpty())
        return;
    // The scheme takes the place of the current list, and through conditionsChanged() the working
    // copy follows it.
    Load_Condition_File(chosen);
}

void ConditionListPanel::trackScheme()
{
    if (m_rows.isEmpty()) {
        Msg::warning(window(), QStringLiteral("没有可供跟踪的条件"));
        return;
    }
    // The tracking follows a file: the list as it stands is saved first, so
    // that later edits of the list do not change what is tracked.
    const QString chosen = Dialogs::saveFile(window(), QStringLiteral("跟踪此方案：先保存方案"), QString(),
                                             QStringLiteral("*.ag (*.ag)"));
    if (chosen.isEmpty())
        return;
    const QString path = conditionFileName(chosen);
    if (Save_Condition_File(path))
        emit trackRequested(path);
}

void ConditionListPanel::showConditionMenu(const QPoint &globalPos)
{
    // popup() returns at once; the chosen command arrives later through the connections made in
    // buildConditionMenu().
    m_conditionMenu->popup(globalPos);
}

void ConditionListPanel::openConditionBuilder(ConditionKind kind)
{
    emit newConditionRequested(kind);
    // The common-parameter builder leaves the window behind others.
    if (kindFacts(kind).builder == KindBuilder::Common) {
        window()->raise();
        window()->activateWindow();
    }
}

// --- flag cells ---------------------------------------------------------

void ConditionListPanel::toggleConditionFlag(int row, int column)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QString old = cellText(m_rows[row], column);
    // Whatever is not exactly "0" counts as set: "1" and an empty text both become "0", and only
    // "0" becomes "1".
    setCellText(m_rows[row], column, old != u"0" ? QStringLiteral("0") : QStringLiteral("1"));
    conditionsChanged();
}
