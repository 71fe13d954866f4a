#include "filter/ui/set_pages.h"

#include "common/text_file.h"
#include "common/ui/centre.h"
#include "common/ui/flag_columns.h"
#include "common/ui/msg.h"
#include "common/ui/table_list.h"
#include "filter/bet_list.h"
#include "filter/number_file.h"
#include "filter/ui/set_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTextFilter = QStringLiteral("*.txt (*.txt)");

QPushButton *pageButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumHeight(24);
    // Just as wide as the text: the page is narrow and a row holds up to
    // five controls.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 12);
    return b;
}

QTreeWidget *setList(const char *name, const QStringList &headers, QWidget *parent)
{
    QTreeWidget *list = newTableList(name, headers, parent);
    list->header()->setMinimumSectionSize(0);
    return list;
}

void syncRows(QTreeWidget *list, const QList<QStringList> &rows)
{
    while (list->topLevelItemCount() > rows.size())
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
    while (list->topLevelItemCount() < rows.size()) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < list->columnCount(); ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
        list->addTopLevelItem(item);
    }
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows[i].size(); ++c)
            list->topLevelItem(i)->setText(c, rows[i][c]);
}

QString flipped(const QString &flag)
{
    return flag != u"0" ? QStringLiteral("0") : QStringLiteral("1");
}

QString countCaption(const QString &prefix, qsizetype count)
{
    return prefix + QStringLiteral(" (共:") + QString::number(count) + QStringLiteral("注)");
}

} // namespace

LinkLabel::LinkLabel(const QString &text, const QString &name, std::function<void()> onClick, QWidget *parent)
    : QLabel(text, parent)
    , m_onClick(std::move(onClick))
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: rgb(22, 77, 137);"));
}

void LinkLabel::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    setBold(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setBold(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_onClick)
        m_onClick();
    QLabel::mousePressEvent(event);
}

SetPages::SetPages(QWidget *window, QTabWidget *pageTabs, Env env, const QPixmap *flagOn,
                   const QPixmap *flagOff)
    : QObject(window)
    , m_window(window)
    , m_pageTabs(pageTabs)
    , m_env(std::move(env))
    , m_flagOn(flagOn)
    , m_flagOff(flagOff)
{
    m_memoMenu = new QMenu(window);
    m_memoMenu->setObjectName(QStringLiteral("Memo_PopupMenu"));
    QAction *clear = m_memoMenu->addAction(QStringLiteral("清空"));
    clear->setObjectName(QStringLiteral("N1"));
    connect(clear, &QAction::triggered, this, [this] {
        if (m_menuMemo)
            m_menuMemo->clear();
    });
    QAction *copy = m_memoMenu->addAction(QStringLiteral("全部复制"));
    copy->setObjectName(QStringLiteral("N3"));
    connect(copy, &QAction::triggered, this, [this] {
        if (!m_menuMemo)
            return;
        QApplication::clipboard()->setText(m_menuMemo->toPlainText());
        Msg::info(m_window, QStringLiteral("已复制"));
    });
}

void SetPages::addPages()
{
    m_pageTabs->addTab(buildIntersectionPage(), QStringLiteral("直选大底交集"));
    m_pageTabs->addTab(buildStagingPage(), QStringLiteral("奖号暂存区"));
    m_pageTabs->addTab(buildDrawNumberPage(), QStringLiteral("开奖号码"));
}

// --- layout -------------------------------------------------------------

QPlainTextEdit *SetPages::buildMemo(const char *name)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(QLatin1String(name));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f = memo->font();
    f.setPointSize(10);
    memo->setFont(f);
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo, &QWidget::customContextMenuRequested, this,
            [this, memo](const QPoint &pos) { showMemoMenu(memo, memo->viewport()->mapToGlobal(pos)); });
    return memo;
}

QComboBox *SetPages::buildColumnCombo(const char *name, QPlainTextEdit *memo)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    for (int k = 1; k <= 10; ++k)
        combo->addItem(QString::number(k));
    combo->setCurrentIndex(9);
    combo->setFixedWidth(46);
    connect(combo, &QComboBox::activated, this, [this, combo, memo] { columnCountClicked(combo, memo); });
    return combo;
}

namespace {

QWidget *newPage(const char *name, QVBoxLayout *&v)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    return page;
}

// "[caption]" on the left, the link labels on the right.
QHBoxLayout *linkRow(const QString &caption, std::initializer_list<LinkLabel *> labels)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addStretch();
    for (LinkLabel *l : labels) {
        row->addWidget(l);
        row->addSpacing(6);
    }
    return row;
}

void setColumnWidths(QTreeWidget *list, std::initializer_list<int> widths)
{
    int c = 0;
    for (int w : widths)
        list->setColumnWidth(c++, w);
}

} // namespace

QGroupBox *SetPages::resultGroup(const QString &title, const char *name, QPlainTextEdit *memo,
                                 QComboBox *combo, std::initializer_list<QPushButton *> buttons)
{
    auto *group = new QGroupBox(title);
    group->setObjectName(QLatin1String(name));
    auto *gv = new QVBoxLayout(group);
    gv->setContentsMargins(4, 4, 4, 4);
    gv->setSpacing(3);
    gv->addWidget(memo, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(3);
    bottom->addWidget(new QLabel(QStringLiteral("列数：")));
    bottom->addWidget(combo);
    bottom->addStretch();
    for (QPushButton *b : buttons)
        bottom->addWidget(b);
    gv->addLayout(bottom);
    return group;
}

QWidget *SetPages::buildIntersectionPage()
{
    QVBoxLayout *v = nullptr;
    QWidget *page = newPage("TabSheet_JiaoJi", v);
    m_openBaseLink = new LinkLabel(QStringLiteral("打开"), QStringLiteral("Label9"), [this] { openBase(); });
    m_deleteBaseLink =
        new LinkLabel(QStringLiteral("删除"), QStringLiteral("Label10"), [this] { deleteSelectedBase(); });
    m_clearBasesLink =
        new LinkLabel(QStringLiteral("清空"), QStringLiteral("Label11"), [this] { clearBases(); });
    v->addLayout(linkRow(QStringLiteral("[大底列表]"), {m_openBaseLink, m_deleteBaseLink, m_clearBasesLink}));

    m_baseList = setList("Jiao_Ji_ListView",
                         {QStringLiteral("序号"), QStringLiteral("使用"), QStringLiteral("交集名称"),
                          QStringLiteral("Vennor参数"), QStringLiteral("注数"), QStringLiteral("保留"),
                          QStringLiteral("容错")},
                         page);
    setColumnWidths(m_baseList, {30, 32, 76, 80, 40, 32, 32});
    new FlagColumns(m_baseList, {BUse, BKeep, BTolerant}, m_flagOn, m_flagOff,
                    [this](int row, int column) { toggleBaseFlag(row, column); });
    v->addWidget(m_baseList, 2);

    auto *run = new QHBoxLayout;
    run->setSpacing(4);
    m_intersectButton = pageButton(QStringLiteral("交集"), "JiaoJi_Btn", page);
    m_intersectButton->setFixedWidth(60);
    connect(m_intersectButton, &QPushButton::clicked, this, &SetPages::runIntersection);
    m_intersectionToleranceCheck = new QCheckBox(QStringLiteral("总容错："), page);
    m_intersectionToleranceCheck->setObjectName(QStringLiteral("Jiao_Ji_ErrCuo"));
    connect(m_intersectionToleranceCheck, &QCheckBox::toggled, this, &SetPages::intersectionToleranceToggled);
    m_intersectionToleranceFrom = new QSpinBox(page);
    m_intersectionToleranceFrom->setObjectName(QStringLiteral("JJi_ECuo_BegValue"));
    m_intersectionToleranceTo = new QSpinBox(page);
    m_intersectionToleranceTo->setObjectName(QStringLiteral("JJi_ECuo_EndValue"));
    for (QSpinBox *s : {m_intersectionToleranceFrom, m_intersectionToleranceTo}) {
        s->setRange(0, 100);
        s->setFixedWidth(48);
        s->setEnabled(false);
    }
    run->addWidget(m_intersectButton);
    run->addSpacing(6);
    run->addWidget(m_intersectionToleranceCheck);
    run->addWidget(m_intersectionToleranceFrom);
    run->addWidget(new QLabel(QStringLiteral("至")));
    run->addWidget(m_intersectionToleranceTo);
    run->addStretch();
    v->addLayout(run);

    m_intersectionMemo = buildMemo("Jiao_Ji_JieGuo");
    m_intersectionColumns = buildColumnCombo("JiaoJi_List", m_intersectionMemo);
    m_intersectionImportButton = pageButton(QStringLiteral("结果过滤"), "JiaoJi_GuoLV", page);
    m_intersectionSaveButton = pageButton(QStringLiteral("另存为"), "Jiao_Ji_OutputTxt", page);
    m_intersectionPrintButton = pageButton(QStringLiteral("打印"), "bsSkinSpeedButton5", page);
    m_intersectionStageButton = pageButton(QStringLiteral("转入暂存区"), "AddJj_ZanCun", page);
    m_intersectionImportButton->setToolTip(QStringLiteral("将交集结果导入投注区"));
    connect(m_intersectionImportButton, &QPushButton::clicked, this, &SetPages::resultImport);
    connect(m_intersectionSaveButton, &QPushButton::clicked, this, [this] { saveMemo(m_intersectionMemo); });
    connect(m_intersectionPrintButton, &QPushButton::clicked, this,
            [this] { printMemo(m_intersectionMemo); });
    connect(m_intersectionStageButton, &QPushButton::clicked, this, &SetPages::stageIntersectionResult);
    m_intersectionResultGroup = resultGroup(QStringLiteral("交集结果"), "GroupBox_JjResult",
                                            m_intersectionMemo, m_intersectionColumns,
                                            {m_intersectionImportButton, m_intersectionSaveButton,
                                             m_intersectionPrintButton, m_intersectionStageButton});
    v->addWidget(m_intersectionResultGroup, 3);
    return page;
}

QWidget *SetPages::buildStagingPage()
{
    QVBoxLayout *v = nullptr;
    QWidget *page = newPage("TabSheet_ZanCun", v);
    m_openStagedLink =
        new LinkLabel(QStringLiteral("打开"), QStringLiteral("Label15"), [this] { openStagedSet(); });
    m_deleteStagedLink = new LinkLabel(QStringLiteral("删除"), QStringLiteral("Label17"),
                                       [this] { deleteSelectedStagedSet(); });
    m_clearStagedLink =
        new LinkLabel(QStringLiteral("清空"), QStringLiteral("Label18"), [this] { clearStagedSets(); });
    v->addLayout(
        linkRow(QStringLiteral("[奖号大底]"), {m_openStagedLink, m_deleteStagedLink, m_clearStagedLink}));

    m_stagedList = setList(
        "Zan_Cun_Listview",
        {QStringLiteral("序号"), QStringLiteral("使用"), QStringLiteral("名称"), QStringLiteral("注数")},
        page);
    setColumnWidths(m_stagedList, {30, 32, 180, 60});
    new FlagColumns(m_stagedList, {SUse}, m_flagOn, m_flagOff,
                    [this](int row, int column) { toggleStagedFlag(row, column); });
    connect(m_stagedList, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            stagedRowSelected(m_stagedList->indexOfTopLevelItem(item));
    });
    v->addWidget(m_stagedList, 2);

    auto *move = new QHBoxLayout;
    m_moveToIntersectionButton = pageButton(QStringLiteral("转入交集区"), "Jiang_Hao_ZhuanCun", page);
    m_moveToIntersectionButton->setToolTip(QStringLiteral("把选中使用的奖号大底转入直选大底交集区"));
    connect(m_moveToIntersectionButton, &QPushButton::clicked, this, &SetPages::moveStagedToIntersection);
    move->addWidget(m_moveToIntersectionButton);
    move->addStretch();
    v->addLayout(move);

    m_stagedMemo = buildMemo("Zan_C_Memo");
    m_stagedColumns = buildColumnCombo("ZanCun_List", m_stagedMemo);
    m_stagedImportButton = pageButton(QStringLiteral("结果过滤"), "bsSkinSpeedButton3", page);
    m_stagedSaveButton = pageButton(QStringLiteral("另存为"), "ZanCun_OutputTxt", page);
    m_stagedPrintButton = pageButton(QStringLiteral("打印"), "bsSkinSpeedButton6", page);
    connect(m_stagedImportButton, &QPushButton::clicked, this, &SetPages::resultImport);
    connect(m_stagedSaveButton, &QPushButton::clicked, this, [this] { saveMemo(m_stagedMemo); });
    connect(m_stagedPrintButton, &QPushButton::clicked, this, [this] { printMemo(m_stagedMemo); });
    m_stagedResultGroup =
        resultGroup(QStringLiteral("暂存号码"), "GroupBox_ZcResult", m_stagedMemo, m_stagedColumns,
                    {m_stagedImportButton, m_stagedSaveButton, m_stagedPrintButton});
    v->addWidget(m_stagedResultGroup, 3);
    return page;
}

QWidget *SetPages::buildDrawNumberPage()
{
    QVBoxLayout *v = nullptr;
    QWidget *page = newPage("TabSheet_Kjhm", v);

    m_drawNumberMenu = new QMenu(m_window);
    m_drawNumberMenu->setObjectName(QStringLiteral("Kj_hm_Menu"));
    auto entry = [this](const QString &text, const char *name, auto handler) {
        QAction *a = m_drawNumberMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
    };
    entry(QStringLiteral("另存为"), "Kj_hm_menu_01", [this] { saveMemo(m_drawNumberMemo); });
    entry(QStringLiteral("打印"), "Kj_hm_menu_02", [this] { printMemo(m_drawNumberMemo); });
    entry(QStringLiteral("结果过滤"), "Kj_hm_menu_03", [this] { resultImport(); });
    m_drawNumberMenu->addSeparator();
    entry(QStringLiteral("组变单"), "Kj_hm_menu_04", [this] { drawNumbersToStraight(); });
    entry(QStringLiteral("单变组"), "Kj_hm_menu_05", [this] { drawNumbersToGroup(); });

    m_drawNumberMemo = buildMemo("Kjhm_Memo");
    m_drawNumberColumns = buildColumnCombo("Kj_hm_List", m_drawNumberMemo);
    m_drawNumberMenuButton = pageButton(QStringLiteral("结果处理"), "Kj_hm_MenuBtn", page);
    connect(m_drawNumberMenuButton, &QPushButton::clicked, this, [this] {
        m_drawNumberMenu->popup(
            m_drawNumberMenuButton->mapToGlobal(QPoint(0, m_drawNumberMenuButton->height())));
    });
    m_drawNumberStageButton = pageButton(QStringLiteral("转入暂存区"), "Add_ZanCun", page);
    connect(m_drawNumberStageButton, &QPushButton::clicked, this, &SetPages::stageDrawNumbers);
    m_drawNumberGroup = resultGroup(QStringLiteral("开奖号码"), "GroupBox_Kjhm", m_drawNumberMemo,
                                    m_drawNumberColumns, {m_drawNumberMenuButton, m_drawNumberStageButton});
    v->addWidget(m_drawNumberGroup);
    return page;
}

void SetPages::showMemoMenu(QPlainTextEdit *memo, const QPoint &globalPos)
{
    m_menuMemo = memo;
    const bool hasText = !memo->toPlainText().isEmpty();
    for (QAction *a : m_memoMenu->actions())
        a->setEnabled(hasText);
    m_memoMenu->popup(globalPos);
}

// --- lists --------------------------------------------------------------

void SetPages::syncBases()
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < m_bases.size(); ++i) {
        const IntersectionBase &b = m_bases[i];
        rows.append({QString::number(i + 1), b.use, b.name, b.category, QString::number(b.numbers.size()),
                     b.keep, b.tolerant});
    }
    syncRows(m_baseList, rows);
}

void SetPages::syncStaged()
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < m_staged.size(); ++i)
        rows.append({QString::number(i + 1), m_staged[i].use, m_staged[i].name,
                     QString::number(m_staged[i].numbers.size())});
    syncRows(m_stagedList, rows);
}

void SetPages::toggleBaseFlag(int row, int column)
{
    if (row < 0 || row >= m_bases.size())
        return;
    IntersectionBase &b = m_bases[row];
    QString &flag = column == BUse ? b.use : column == BKeep ? b.keep : b.tolerant;
    flag = flipped(flag);
    syncBases();
}

void SetPages::toggleStagedFlag(int row, int)
{
    if (row < 0 || row >= m_staged.size())
        return;
    m_staged[row].use = flipped(m_staged[row].use);
    syncStaged();
}

int SetPages::selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void SetPages::Add_Intersection_Base(const QString &name, const QString &category, const QStringList &numbers)
{
    IntersectionBase b;
    b.name = name;
    b.category = category;
    b.numbers = numbers;
    m_bases.append(b);
    syncBases();
}

QStringList SetPages::baseNames() const
{
    QStringList names;
    for (const IntersectionBase &b : m_bases)
        names.append(b.name);
    return names;
}

QStringList SetPages::stagedNames() const
{
    QStringList names;
    for (const StagedSet &s : m_staged)
        names.append(s.name);
    return names;
}

void SetPages::Remove_Intersection_Base(int index)
{
    if (index < 0 || index >= m_bases.size())
        return;
    m_bases.removeAt(index);
    syncBases();
}

void SetPages::Add_Staged_Set(const QString &name, const QStringList &numbers)
{
    m_staged.append({name, numbers});
    syncStaged();
}

void SetPages::Remove_Staged_Set(int index)
{
    if (index < 0 || index >= m_staged.size())
        return;
    m_staged.removeAt(index);
    syncStaged();
}

void SetPages::release()
{
    m_bases.clear();
    m_staged.clear();
    syncBases();
    syncStaged();
}

// --- memos --------------------------------------------------------------

void SetPages::Layout_Numbers(const QStringList &numbers, QPlainTextEdit *memo, int perLine)
{
    memo->setPlainText(Write_Number_Lines(numbers, perLine).join(QLatin1Char('\n')));
}

QStringList SetPages::memoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

int SetPages::columnCount(const QComboBox *combo)
{
    return combo->currentText().toInt();
}

QPlainTextEdit *SetPages::currentMemo() const
{
    switch (m_pageTabs->currentIndex()) {
    case TabIntersection: return m_intersectionMemo;
    case TabStaging: return m_stagedMemo;
    case TabDrawNumbers: return m_drawNumberMemo;
    default: return nullptr;
    }
}

void SetPages::columnCountClicked(QComboBox *combo, QPlainTextEdit *memo)
{
    const QStringList lines = memoLines(memo);
    if (!lines.isEmpty())
        Layout_Numbers(Numbers_Of_Memo(lines), memo, columnCount(combo));
}

void SetPages::resultImport()
{
    const QPlainTextEdit *memo = currentMemo();
    if (!memo)
        return;
    const QStringList lines = memoLines(memo);
    if (lines.isEmpty())
        return;
    m_env.setBetNumbers(wordsOfMemo(lines));
    Msg::info(m_window, QStringLiteral("已导入投注区"));
}

void SetPages::saveMemo(QPlainTextEdit *memo)
{
    const QString chosen = Dialogs::saveFile(m_window, QStringLiteral("另存为"), QString(),
                                             QStringLiteral("文本文件*.txt (*.txt)"));
    if (chosen.isEmpty())
        return;
    if (const Status written = TextFile::writeLines(betFileName(chosen), memoLines(memo)); !written)
        Msg::critical(m_window, written.error());
}

void SetPages::printMemo(QPlainTextEdit *memo)
{
    if (m_env.print)
        m_env.print(Numbers_Of_Memo(memoLines(memo)));
}

// --- base dialog --------------------------------------------------------

void SetPages::addBetListToIntersection()
{
    const QStringList numbers = m_env.betNumbers();
    const int found = m_env.vennorCategory();
    // A category the combos do not offer is treated like none.
    const int index = found >= 0 && found <= kMaxVennorCategory ? found : 0;
    TF_Jiaoji_Frm *d = dialog();
    d->setCount(numbers.size());
    d->proposeName(freeSetName(TF_Jiaoji_Frm::nameItems().value(index), baseNames()));
    d->categoryCombo->setCurrentIndex(index);
    if (!d->ask(m_window))
        return;
    Add_Intersection_Base(d->name(), d->categoryText(), numbers);
    m_pageTabs->setCurrentIndex(TabIntersection);
}

void SetPages::openBase()
{
    const std::optional<QStringList> numbers = openNumberFile();
    if (!numbers)
        return;
    TF_Jiaoji_Frm *d = dialog();
    d->proposeName(numberedFreeName(QStringLiteral("交集"), int(m_bases.size()) + 1, baseNames()));
    d->setCount(numbers->size());
    if (!d->ask(m_window))
        return;
    Add_Intersection_Base(d->name(), d->categoryText(), *numbers);
}

void SetPages::deleteSelectedBase()
{
    Remove_Intersection_Base(selectedRow(m_baseList));
}

void SetPages::clearBases()
{
    m_bases.clear();
    syncBases();
}

void SetPages::intersectionToleranceToggled()
{
    const bool on = m_intersectionToleranceCheck->isChecked();
    m_intersectionToleranceFrom->setEnabled(on);
    m_intersectionToleranceTo->setEnabled(on);
    QFont f = m_intersectionToleranceCheck->font();
    f.setBold(on);
    m_intersectionToleranceCheck->setFont(f);
    if (on)
        m_intersectionToleranceFrom->setFocus();
}

void SetPages::runIntersection()
{
    const IntersectionTolerance tolerance{m_intersectionToleranceCheck->isChecked(),
                                          m_intersectionToleranceFrom->value(),
                                          m_intersectionToleranceTo->value()};
    const QStringList forecast = m_env.forecast ? m_env.forecast() : QStringList();
    const IntersectionOutcome outcome = intersectBases(m_bases, forecast, tolerance);
    switch (outcome.status) {
    case IntersectionOutcome::Status::NoneEnabled: Msg::info(m_window, outcome.message); return;
    case IntersectionOutcome::Status::NoOffset: Msg::warning(m_window, outcome.message); return;
    case IntersectionOutcome::Status::Done: break;
    }
    Layout_Numbers(outcome.numbers, m_intersectionMemo, columnCount(m_intersectionColumns));
    m_intersectionResultGroup->setTitle(
        countCaption(QStringLiteral("交集结果为开奖号码"), outcome.numbers.size()));
}

// --- staging --------------------------------------------------------------

void SetPages::stageIntersectionResult()
{
    if (memoLines(m_intersectionMemo).isEmpty()) {
        Msg::info(m_window, QStringLiteral("没有号码"));
        return;
    }
    stageMemo(m_intersectionMemo);
}

void SetPages::stageDrawNumbers()
{
    if (!memoLines(m_drawNumberMemo).isEmpty())
        stageMemo(m_drawNumberMemo);
}

void SetPages::stageMemo(const QPlainTextEdit *memo)
{
    const QStringList numbers = Numbers_Of_Memo(memoLines(memo));
    TF_Jiaoji_Frm *d = dialog();
    d->proposeName(numberedFreeName(QStringLiteral("奖号大底"), int(m_staged.size()) + 1, stagedNames()));
    d->setCount(numbers.size());
    d->categoryCombo->setCurrentIndex(0);
    d->setStaging(true);
    const bool ok = d->ask(m_window);
    d->setStaging(false);
    if (!ok)
        return;
    Add_Staged_Set(d->name(), numbers);
    m_pageTabs->setCurrentIndex(TabStaging);
}

std::optional<QStringList> SetPages::openNumberFile()
{
    const QString chosen = Dialogs::openFile(m_window, QStringLiteral("打开"), QString(), kTextFilter);
    if (chosen.isEmpty())
        return std::nullopt;
    Result<QStringList> numbers = Read_Number_File(chosen);
    if (!numbers) {
        Msg::critical(m_window, numbers.error());
        return std::nullopt;
    }
    return std::move(*numbers);
}

void SetPages::openStagedSet()
{
    const std::optional<QStringList> numbers = openNumberFile();
    if (!numbers)
        return;
    TF_Jiaoji_Frm *d = dialog();
    d->proposeName(numberedFreeName(QStringLiteral("奖号大底"), int(m_staged.size()) + 1, stagedNames()));
    d->setCount(numbers->size());
    d->categoryCombo->setCurrentIndex(0);
    d->categoryCombo->setEnabled(false);
    const bool ok = d->ask(m_window);
    d->categoryCombo->setEnabled(true);
    if (ok)
        Add_Staged_Set(d->name(), *numbers);
}

void SetPages::deleteSelectedStagedSet()
{
    Remove_Staged_Set(selectedRow(m_stagedList));
}

void SetPages::clearStagedSets()
{
    m_staged.clear();
    syncStaged();
}

void SetPages::stagedRowSelected(int row)
{
    if (row < 0 || row >= m_staged.size())
        return;
    Layout_Numbers(m_staged[row].numbers, m_stagedMemo, columnCount(m_stagedColumns));
    m_stagedResultGroup->setTitle(countCaption(QStringLiteral("暂存号码"), m_staged[row].numbers.size()));
}

void SetPages::moveStagedToIntersection()
{
    int moved = 0;
    for (const StagedSet &s : std::as_const(m_staged)) {
        if (s.use != u"1")
            continue;
        Add_Intersection_Base(s.name, categoryText(0), s.numbers);
        ++moved;
    }
    if (moved == 0)
        return;
    Msg::info(m_window, QStringLiteral("共转入 ") + QString::number(moved) + QStringLiteral(" 个奖号大底"));
    m_pageTabs->setCurrentIndex(TabIntersection);
}

// --- draw numbers ---------------------------------------------------------

void SetPages::setDrawNumberResult(const QStringList &numbers)
{
    Layout_Numbers(numbers, m_drawNumberMemo, columnCount(m_drawNumberColumns));
    m_drawNumberGroup->setTitle(countCaption(QStringLiteral("开奖号码"), numbers.size()));
}

void SetPages::drawNumbersToStraight()
{
    setDrawNumberResult(groupToStraight(Numbers_Of_Memo(memoLines(m_drawNumberMemo))));
}

void SetPages::drawNumbersToGroup()
{
    setDrawNumberResult(straightToGroup(Numbers_Of_Memo(memoLines(m_drawNumberMemo))));
}

void SetPages::openDrawNumberGenerator()
{
    TF_VennorConvert *d = &m_drawNumberDialog();
    d->setGenerate([this](int category) { return generateDrawNumbers(category); });
    execOver(d, m_window);
    d->setGenerate(nullptr);
}

bool SetPages::generateDrawNumbers(int category)
{
    const QStringList forecast = m_env.forecast ? m_env.forecast() : QStringList();
    const Result<QString> value = categoryOffset(categoryText(category), forecast);
    if (!value) {
        Msg::warning(m_window, value.error());
        return false;
    }
    const DrawNumberConversion converted = convertToDrawNumbers(m_env.betNumbers(), *value);
    Layout_Numbers(converted.numbers, m_drawNumberMemo, 10);
    m_pageTabs->setCurrentIndex(TabDrawNumbers);
    m_drawNumberGroup->setTitle(countCaption(QStringLiteral("开奖号码"), converted.numbers.size()));
    if (converted.skipped > 0)
        Msg::info(m_window, QStringLiteral("已跳过 ") + QString::number(converted.skipped) +
                                QStringLiteral(" 个不是三位数字的号码"));
    return true;
}
