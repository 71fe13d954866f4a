#include "filter/ui/filter_window.h"

#include "common/text_file.h"
#include "common/ui/flag_columns.h"
#include "common/ui/grid_drawing.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "common/ui/string_grid.h"
#include "filter/condition_file.h"
#include "filter/filter_run.h"
#include "filter/number_file.h"
#include "filter/ui/input_box.h"
#include "filter/ui/set_pages.h"
#include "filter/working_copy.h"
#include "session/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kWorkingCopy = QStringLiteral("~tmp_tj.ag");

QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// The bet list: running number in small grey, the number in bold dark blue.
class BetListDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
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

TF_ZuHaoSuoShui::TF_ZuHaoSuoShui(Session &session, const Get_Bmp_Inf &valuePictures,
                                 TF_Jiaoji_Frm &baseDialog, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_valuePictures(valuePictures)
    , m_baseDialog(baseDialog)
{
    setObjectName(QStringLiteral("TF_ZuHaoSuoShui"));
    setWindowTitle(QStringLiteral("Vennor缩水"));
    // A window of its own even when owned by the main window; only the
    // close button, as the window is neither minimised nor maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_flagOn = QPixmap(m_session.App_Path() + QStringLiteral("1.bmp"));
    m_flagOff = QPixmap(m_session.App_Path() + QStringLiteral("0.bmp"));

    auto *strip = new QWidget(this);
    strip->setFixedHeight(20);
    selectStepLabel = new QLabel(QStringLiteral("一：（选号）"), strip);
    selectStepLabel->setObjectName(QStringLiteral("Label_Step1"));
    filterStepLabel = new QLabel(QStringLiteral("二：（过滤）"), strip);
    filterStepLabel->setObjectName(QStringLiteral("Label_Step2"));
    resultStepLabel = new QLabel(QStringLiteral("三：（投注结果）"), strip);
    resultStepLabel->setObjectName(QStringLiteral("Label_Step3"));
    betCountLabel = new QLabel(QStringLiteral("共：0注"), strip);
    betCountLabel->setObjectName(QStringLiteral("Label8"));
    for (QLabel *l : {selectStepLabel, filterStepLabel, resultStepLabel, betCountLabel}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    betCountLabel->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));

    QWidget *selection = buildSelectionGroup();
    QWidget *pages = buildPageControl();
    QWidget *result = buildResultGroup();

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(pages);
    m_splitter->addWidget(result);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(4);
    body->addWidget(selection);
    body->addWidget(m_splitter, 1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 2, 4, 4);
    main->setSpacing(2);
    main->addWidget(strip);
    main->addLayout(body, 1);

    selectionGroup->installEventFilter(this);
    m_pagePanel->installEventFilter(this);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { placeStepLabels(); });

    resize(kWidth, kHeight);
    m_splitter->setSizes({kPageControlWidth, kWidth - kPageControlWidth});
    placeStepLabels();

    loadWorkingCopy();
}

void TF_ZuHaoSuoShui::loadWorkingCopy()
{
    const QString working = workingCopyPath();
    Result<WorkingCopy> loaded = ::loadWorkingCopy(working);
    if (!loaded) {
        // The unreadable copy could not be moved aside: it stays where it
        // is and nothing of this run is written over it.
        m_keepUnreadableCopy = true;
        Msg::critical(this, loaded.error());
        return;
    }
    m_rows = std::move(loaded->rows);
    syncConditionList();
    reportSkippedBlocks(loaded->report);
    if (!loaded->setAsidePath.isEmpty()) {
        Msg::warning(this, QStringLiteral("无法读取上次的条件工作文件 %1 (%2)。\n"
                                          "原文件已原样保存为 %3, 条件列表从空白开始。")
                               .arg(QDir::toNativeSeparators(working), loaded->reason,
                                    QDir::toNativeSeparators(loaded->setAsidePath)));
    }
}

TF_ZuHaoSuoShui::~TF_ZuHaoSuoShui() = default;

QString TF_ZuHaoSuoShui::workingCopyPath() const
{
    return m_session.dataFolder() + kWorkingCopy;
}

// --- layout -------------------------------------------------------------

StringGrid *TF_ZuHaoSuoShui::buildDigitGrid(const char *name)
{
    auto *grid = new StringGrid;
    grid->setObjectName(QLatin1String(name));
    grid->setFixedRows(0);
    grid->setFixedCols(0);
    grid->setRowCount(2);
    grid->setColCount(5);
    grid->setDefaultColWidth(22);
    grid->setDefaultRowHeight(20);
    grid->setSelectionVisible(false);
    grid->setDefaultDrawing(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFocusPolicy(Qt::NoFocus);
    // Fill_Digit_Grid: every digit selected.
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 5; ++c)
            grid->data().setCell(r, c, QStringLiteral("Y") + QString::number(c + 5 * r));
    }
    grid->dataChanged();
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(grid->gridExtent() + QSize(frame, frame));
    grid->setDrawCell([this, grid](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState) {
        drawDigitCell(grid, p, row, col, rect);
    });
    connect(grid, &StringGrid::cellClicked, this,
            [this, grid](int row, int col) { flipDigitCell(grid, row, col); });
    return grid;
}

QWidget *TF_ZuHaoSuoShui::buildSelectionGroup()
{
    selectionGroup = new QGroupBox(QStringLiteral("选号"), this);
    selectionGroup->setObjectName(QStringLiteral("GroupBox9"));
    auto *v = new QVBoxLayout(selectionGroup);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(3);

    hundredsGrid = buildDigitGrid("Grid_B");
    tensGrid = buildDigitGrid("Grid_S");
    unitsGrid = buildDigitGrid("Grid_G");
    hundredsQuickSelection = new QComboBox;
    hundredsQuickSelection->setObjectName(QStringLiteral("Bai_Box_Style"));
    tensQuickSelection = new QComboBox;
    tensQuickSelection->setObjectName(QStringLiteral("Shi_Box_Style"));
    unitsQuickSelection = new QComboBox;
    unitsQuickSelection->setObjectName(QStringLiteral("Ge_Box_Style"));
    const QString captions[3] = {QStringLiteral("百位："), QStringLiteral("十位："),
                                 QStringLiteral("个位：")};
    StringGrid *grids[3] = {hundredsGrid, tensGrid, unitsGrid};
    QComboBox *boxes[3] = {hundredsQuickSelection, tensQuickSelection, unitsQuickSelection};
    for (int pos = 0; pos < 3; ++pos) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(new QLabel(captions[pos]));
        boxes[pos]->addItems(quickSelectionItems());
        boxes[pos]->setMaxVisibleItems(16);
        boxes[pos]->setFixedWidth(66);
        row->addWidget(boxes[pos]);
        row->addStretch();
        v->addLayout(row);
        v->addWidget(grids[pos]);
        if (pos < 2)
            v->addSpacing(4);
        connect(boxes[pos], &QComboBox::activated, this,
                [this, pos](int item) { applyQuickSelection(pos, item); });
    }

    selectAllButton = makeButton(QStringLiteral("全选"), QStringLiteral("B_All"), selectionGroup);
    clearAllButton = makeButton(QStringLiteral("全清"), QStringLiteral("B_nulAll"), selectionGroup);
    connect(selectAllButton, &QPushButton::clicked, this, [this] { setAllDigits(true); });
    connect(clearAllButton, &QPushButton::clicked, this, [this] { setAllDigits(false); });
    auto *allRow = new QHBoxLayout;
    allRow->setSpacing(4);
    allRow->addWidget(selectAllButton);
    allRow->addWidget(clearAllButton);
    v->addSpacing(4);
    v->addLayout(allRow);

    auto *typeGroup = new QGroupBox(QStringLiteral("投注类型"), selectionGroup);
    typeGroup->setObjectName(QStringLiteral("GroupBox_TzType"));
    auto *tv = new QVBoxLayout(typeGroup);
    tv->setContentsMargins(6, 4, 6, 4);
    tv->setSpacing(2);
    group3Radio = new QRadioButton(QStringLiteral("组3直选"), typeGroup);
    group3Radio->setObjectName(QStringLiteral("Tz_L_1"));
    group6Radio = new QRadioButton(QStringLiteral("组6直选"), typeGroup);
    group6Radio->setObjectName(QStringLiteral("Tz_L_2"));
    allCombinationsRadio = new QRadioButton(QStringLiteral("所有组合"), typeGroup);
    allCombinationsRadio->setObjectName(QStringLiteral("Tz_L_3"));
    allCombinationsRadio->setChecked(true);
    for (QRadioButton *r : {group3Radio, group6Radio, allCombinationsRadio}) {
        tv->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] { updateBetTypeFonts(); });
    }
    updateBetTypeFonts();
    v->addWidget(typeGroup);

    betButton = makeButton(QStringLiteral("投注"), QStringLiteral("Tou_Zhu_Btn"), selectionGroup);
    betButton->setMinimumHeight(28);
    connect(betButton, &QPushButton::clicked, this, &TF_ZuHaoSuoShui::generateBets);
    v->addWidget(betButton);
    v->addStretch();

    selectionGroup->setFixedWidth(hundredsGrid->width() + 26);
    return selectionGroup;
}

QWidget *TF_ZuHaoSuoShui::buildPageControl()
{
    m_pagePanel = new QWidget(this);
    m_pagePanel->setObjectName(QStringLiteral("PagePanel"));
    m_pagePanel->setMinimumWidth(kPageControlWidth);
    auto *v = new QVBoxLayout(m_pagePanel);
    v->setContentsMargins(0, 0, 0, 0);
    pageTabs = new QTabWidget(m_pagePanel);
    pageTabs->setObjectName(QStringLiteral("bsSkinPageControl2"));
    pageTabs->addTab(buildConditionPage(), QStringLiteral("条件过滤"));
    SetPages::Env sets;
    sets.forecast = [this] { return m_session.vennor().Vennor_Forecast; };
    sets.baseDialog = &m_baseDialog;
    sets.print = [this](const QStringList &numbers) { emit printRequested(numbers, false); };
    sets.betNumbers = [this] { return betNumbers(); };
    sets.setBetNumbers = [this](const QStringList &numbers) { setBetNumbers(numbers); };
    sets.vennorCategory = [this] { return findVennorCategory(-1).category; };
    m_sets = new SetPages(this, pageTabs, std::move(sets), &m_flagOn, &m_flagOff);
    m_sets->addPages();
    connect(pageTabs, &QTabWidget::currentChanged, this, &TF_ZuHaoSuoShui::updatePageCaption);
    v->addWidget(pageTabs);
    return m_pagePanel;
}

QWidget *TF_ZuHaoSuoShui::buildConditionPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_Tj"));
    auto *pv = new QVBoxLayout(page);
    pv->setContentsMargins(2, 2, 2, 2);
    auto *group = new QGroupBox(QStringLiteral("条件限定"), page);
    group->setObjectName(QStringLiteral("GroupBox_Tj"));
    pv->addWidget(group);
    auto *v = new QVBoxLayout(group);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    kindTabs = new QTabWidget(group);
    kindTabs->setObjectName(QStringLiteral("bsSkinPageControl1"));
    // The tabs in KindButtonPage order; the kind table puts each kind's
    // button on its tab, in the order of the kinds.
    const char16_t *const pageCaptions[kKindButtonPages] = {u"常用参数", u"十细分参数", u"两位参数",
                                                            u"高级参数"};
    constexpr int kPerRow = 4;
    for (int p = 0; p < kKindButtonPages; ++p) {
        auto *sheet = new QWidget;
        auto *grid = new QGridLayout(sheet);
        grid->setContentsMargins(4, 4, 4, 4);
        grid->setSpacing(3);
        int i = 0;
        for (const ConditionKindFacts &k : kConditionKinds) {
            if (int(k.buttonPage) != p)
                continue;
            QPushButton *b = makeButton(kindName(k.kind), QLatin1String(k.button), sheet);
            b->setFixedHeight(24);
            const ConditionKind kind = k.kind;
            connect(b, &QPushButton::clicked, this, [this, kind] { openConditionBuilder(kind); });
            grid->addWidget(b, i / kPerRow, i % kPerRow);
            ++i;
        }
        // Keep the buttons at the top and equally wide on every page.
        for (int c = 0; c < kPerRow; ++c)
            grid->setColumnStretch(c, 1);
        grid->setRowStretch(3, 1);
        kindTabs->addTab(sheet, QString::fromUtf16(pageCaptions[p]));
    }
    kindTabs->setFixedHeight(3 * 27 + 38);

    auto *hint = new QLabel(QStringLiteral("[过滤条件列表]  鼠标右键有操作菜单"), group);
    hint->setObjectName(QStringLiteral("Label_TjHint"));
    hint->setStyleSheet(QStringLiteral("color: rgb(22, 77, 137);"));
    v->addWidget(hint);
    v->addWidget(kindTabs);

    conditionList = new QTreeWidget(group);
    conditionList->setObjectName(QStringLiteral("ListView_Tj"));
    conditionList->setRootIsDecorated(false);
    conditionList->setUniformRowHeights(true);
    conditionList->setSelectionMode(QAbstractItemView::SingleSelection);
    conditionList->setSelectionBehavior(QAbstractItemView::SelectRows);
    conditionList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    conditionList->setAllColumnsShowFocus(true);
    conditionList->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("使用"), QStringLiteral("条件名"),
                                    QStringLiteral("条件数|容错数|本级容错"), QStringLiteral("保留"),
                                    QStringLiteral("容错"), QStringLiteral("条件内容")});
    conditionList->header()->setSectionsMovable(false);
    conditionList->header()->setStretchLastSection(false);
    conditionList->header()->setMinimumSectionSize(0);
    // Together narrower than the page, so that no column hides behind a
    // horizontal scroll bar.
    conditionList->setColumnWidth(ColNo, 30);
    conditionList->setColumnWidth(ColUse, 32);
    conditionList->setColumnWidth(ColName, 64);
    conditionList->setColumnWidth(ColCounts, 150);
    conditionList->setColumnWidth(ColKeep, 32);
    conditionList->setColumnWidth(ColTolerant, 32);
    conditionList->setColumnWidth(ColContent, 0);
    conditionList->hideColumn(ColContent);
    for (int c = ColNo; c < ColContent; ++c)
        conditionList->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    m_conditionFlags = new FlagColumns(conditionList, {ColUse, ColKeep, ColTolerant}, &m_flagOn, &m_flagOff,
                                       [this](int row, int column) { toggleConditionFlag(row, column); });
    conditionList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(conditionList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showConditionMenu(conditionList->viewport()->mapToGlobal(pos)); });
    connect(conditionList, &QTreeWidget::itemDoubleClicked, this, [this] { editCurrentCondition(); });
    v->addWidget(conditionList, 1);

    conditionMenu = new QMenu(this);
    conditionMenu->setObjectName(QStringLiteral("ListView_Tj_PopupMenu"));
    auto entry = [this](const QString &text, const char *name, auto handler) {
        QAction *a = conditionMenu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
    };
    entry(QStringLiteral("修改当前条件"), "Edit_Tj_Selct", [this] { editCurrentCondition(); });
    conditionMenu->addSeparator();
    entry(QStringLiteral("删除当前行"), "N16", [this] { deleteCurrentCondition(); });
    entry(QStringLiteral("删除所有行"), "N17", [this] { deleteAllConditions(); });
    conditionMenu->addSeparator();
    entry(QStringLiteral("全部使用"), "N19", [this] { setAllFlags(ColUse, QStringLiteral("1")); });
    entry(QStringLiteral("全部不使用"), "N20", [this] { setAllFlags(ColUse, QStringLiteral("0")); });
    conditionMenu->addSeparator();
    entry(QStringLiteral("全部容错"), "N22", [this] { setAllFlags(ColTolerant, QStringLiteral("1")); });
    entry(QStringLiteral("全部不容错"), "N23", [this] { setAllFlags(ColTolerant, QStringLiteral("0")); });
    conditionMenu->addSeparator();
    entry(QStringLiteral("另存为当前方案"), "N25", [this] { saveSchemeAs(); });
    entry(QStringLiteral("导入已存方案"), "N26", [this] { importScheme(); });
    conditionMenu->addSeparator();
    entry(QStringLiteral("方案回测"), "N28", [this] { emit backtestRequested(); });

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    filterButton = makeButton(QStringLiteral("过滤"), QStringLiteral("Guo_Lv_Btn"), group);
    filterButton->setFixedWidth(60);
    connect(filterButton, &QPushButton::clicked, this, &TF_ZuHaoSuoShui::runFilter);
    conditionMenuButton = makeButton(QStringLiteral("命令"), QStringLiteral("Tj_Menu_Btn"), group);
    conditionMenuButton->setFixedWidth(60);
    connect(conditionMenuButton, &QPushButton::clicked, this, [this] {
        showConditionMenu(conditionMenuButton->mapToGlobal(QPoint(0, conditionMenuButton->height())));
    });
    totalToleranceCheck = new QCheckBox(QStringLiteral("总容错："), group);
    totalToleranceCheck->setObjectName(QStringLiteral("Z_RCuo"));
    connect(totalToleranceCheck, &QCheckBox::toggled, this, &TF_ZuHaoSuoShui::totalToleranceToggled);
    totalToleranceFrom = new QSpinBox(group);
    totalToleranceFrom->setObjectName(QStringLiteral("Z_Err_Beg_m"));
    totalToleranceTo = new QSpinBox(group);
    totalToleranceTo->setObjectName(QStringLiteral("Z_Err_End_m"));
    for (QSpinBox *s : {totalToleranceFrom, totalToleranceTo}) {
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setFixedWidth(48);
        s->setEnabled(false);
    }
    bottom->addWidget(filterButton);
    bottom->addWidget(conditionMenuButton);
    bottom->addSpacing(6);
    bottom->addWidget(totalToleranceCheck);
    bottom->addWidget(totalToleranceFrom);
    bottom->addWidget(new QLabel(QStringLiteral("至"), group));
    bottom->addWidget(totalToleranceTo);
    bottom->addStretch();
    v->addLayout(bottom);
    return page;
}

QWidget *TF_ZuHaoSuoShui::buildResultGroup()
{
    m_resultGroup = new QGroupBox(QStringLiteral("投注结果"), this);
    m_resultGroup->setObjectName(QStringLiteral("GroupBox_Result"));
    auto *h = new QHBoxLayout(m_resultGroup);
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(4);

    betList = new QTreeWidget(m_resultGroup);
    betList->setObjectName(QStringLiteral("TZ_List"));
    betList->setRootIsDecorated(false);
    betList->setUniformRowHeights(true);
    betList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    betList->setSelectionBehavior(QAbstractItemView::SelectRows);
    betList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    betList->setAllColumnsShowFocus(true);
    betList->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("投注号码")});
    betList->header()->setStretchLastSection(false);
    betList->header()->setMinimumSectionSize(0);
    betList->setColumnWidth(0, 35);
    betList->setColumnWidth(1, 60);
    betList->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    betList->setItemDelegate(new BetListDelegate(betList));
    betList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list is as wide as its two columns; the buttons take the rest.
    betList->setFixedWidth(35 + 60 + 24);
    h->addWidget(betList);

    betListMenu = new QMenu(this);
    betListMenu->setObjectName(QStringLiteral("TZ_List_PopupMenu"));
    QAction *add = betListMenu->addAction(QStringLiteral("新增号码"));
    add->setObjectName(QStringLiteral("N4"));
    connect(add, &QAction::triggered, this, &TF_ZuHaoSuoShui::addBetNumber);
    QAction *del = betListMenu->addAction(QStringLiteral("删除号码"));
    del->setObjectName(QStringLiteral("PDel_Tz_List"));
    connect(del, &QAction::triggered, this, &TF_ZuHaoSuoShui::deleteSelectedBets);
    connect(betList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { betListMenu->popup(betList->viewport()->mapToGlobal(pos)); });

    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    saveBetListButton = makeButton(QStringLiteral("另存为"), QStringLiteral("Tou_zhu_Cmd_01"), m_resultGroup);
    openBetListButton = makeButton(QStringLiteral("打开"), QStringLiteral("Tou_zhu_Cmd_02"), m_resultGroup);
    clearBetListButton = makeButton(QStringLiteral("清空"), QStringLiteral("Tou_zhu_Cmd_05"), m_resultGroup);
    addToIntersectionButton =
        makeButton(QStringLiteral("加入交集区"), QStringLiteral("Tou_zhu_Cmd_D0"), m_resultGroup);
    addToIntersectionButton->setToolTip(QStringLiteral("将当前的投注结果加入交集列表区"));
    generateDrawNumbersButton =
        makeButton(QStringLiteral("生成开奖号码"), QStringLiteral("bsSkinSpeedButton1"), m_resultGroup);
    generateDrawNumbersButton->setToolTip(QStringLiteral("将Vennor条件过滤的结果生成开奖号码"));
    printBetListButton = makeButton(QStringLiteral("打印"), QStringLiteral("Tou_zhu_Cmd_06"), m_resultGroup);
    connect(saveBetListButton, &QPushButton::clicked, this, &TF_ZuHaoSuoShui::saveBetList);
    connect(openBetListButton, &QPushButton::clicked, this, &TF_ZuHaoSuoShui::openBetList);
    connect(clearBetListButton, &QPushButton::clicked, this, &TF_ZuHaoSuoShui::clearBetList);
    connect(addToIntersectionButton, &QPushButton::clicked, this,
            [this] { m_sets->addBetListToIntersection(); });
    connect(generateDrawNumbersButton, &QPushButton::clicked, this,
            [this] { m_sets->openDrawNumberGenerator(); });
    connect(printBetListButton, &QPushButton::clicked, this,
            [this] { emit printRequested(betNumbers(), true); });
    for (QPushButton *b : {saveBetListButton, openBetListButton, clearBetListButton}) {
        b->setMinimumHeight(26);
        buttons->addWidget(b);
    }
    buttons->addSpacing(12);
    for (QPushButton *b : {addToIntersectionButton, generateDrawNumbersButton, printBetListButton}) {
        b->setMinimumHeight(26);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    h->addLayout(buttons, 1);
    return m_resultGroup;
}

void TF_ZuHaoSuoShui::placeStepLabels()
{
    const int group = selectionGroup->width();
    const int margin = layout() ? layout()->contentsMargins().left() : 0;
    selectStepLabel->move(margin, 2);
    filterStepLabel->move(group + 20, 2);
    resultStepLabel->move(group + m_pagePanel->width() + 20, 2);
    betCountLabel->move(resultStepLabel->x() + 120, 2);
    for (QLabel *l : {selectStepLabel, filterStepLabel, resultStepLabel, betCountLabel})
        l->adjustSize();
}

void TF_ZuHaoSuoShui::updatePageCaption(int index)
{
    filterStepLabel->setText(index <= 0 ? QStringLiteral("二：（过滤）") : pageTabs->tabText(index));
    filterStepLabel->adjustSize();
}

void TF_ZuHaoSuoShui::updateBetTypeFonts()
{
    for (QRadioButton *r : {group3Radio, group6Radio, allCombinationsRadio}) {
        if (!r)
            continue;
        QFont f = r->font();
        f.setBold(r->isChecked());
        r->setFont(f);
    }
}

bool TF_ZuHaoSuoShui::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == selectionGroup || watched == m_pagePanel) && event->type() == QEvent::Resize) {
        placeStepLabels();
    }
    return QWidget::eventFilter(watched, event);
}

void TF_ZuHaoSuoShui::showEvent(QShowEvent *event)
{
    if (!m_centred) {
        m_centred = true;
        if (QScreen *s = screen()) {
            const QRect area = s->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QWidget::showEvent(event);
}

// --- digit grids --------------------------------------------------------

StringGrid *TF_ZuHaoSuoShui::gridOf(int position) const
{
    switch (position) {
    case 0: return hundredsGrid;
    case 1: return tensGrid;
    case 2: return unitsGrid;
    default: return nullptr;
    }
}

QComboBox *TF_ZuHaoSuoShui::quickSelectionOf(int position) const
{
    QComboBox *const boxes[3] = {hundredsQuickSelection, tensQuickSelection, unitsQuickSelection};
    return position >= 0 && position < 3 ? boxes[position] : nullptr;
}

void TF_ZuHaoSuoShui::drawDigitCell(StringGrid *grid, QPainter &painter, int row, int col, const QRect &rect)
{
    painter.fillRect(rect, grid->palette().base());
    const QString &text = grid->cell(row, col);
    if (text.isEmpty())
        return;
    const QPixmap picture = m_valuePictures.picture(text);
    if (!picture.isNull()) {
        painter.drawPixmap(rect.topLeft() + QPoint(1, 1), picture);
        return;
    }
    // Without the picture the choice must still show.
    const bool chosen = text.startsWith(u'Y');
    painter.setPen(chosen ? QColor(200, 0, 0) : QColor(128, 128, 128));
    painter.drawText(rect, Qt::AlignCenter, text.mid(1));
}

void TF_ZuHaoSuoShui::flipDigitCell(StringGrid *grid, int row, int col)
{
    const QString &text = grid->cell(row, col);
    if (text.isEmpty())
        return;
    grid->setCell(row, col,
                  (text.startsWith(u'Y') ? QStringLiteral("N") : QStringLiteral("Y")) + text.mid(1));
    // The grid no longer shows the quick selection its combo names.
    for (int position = 0; position < 3; ++position)
        if (gridOf(position) == grid)
            quickSelectionOf(position)->setCurrentIndex(0);
}

QString TF_ZuHaoSuoShui::selectedDigits(int position) const
{
    const StringGrid *grid = gridOf(position);
    return grid ? Collect_Y_Cells(*grid, QString()) : QString();
}

void TF_ZuHaoSuoShui::setAllDigits(bool select)
{
    const QString words = select ? digitWords(QStringLiteral("0123456789")) : QString();
    for (StringGrid *g : {hundredsGrid, tensGrid, unitsGrid})
        Mark_Y_Cells(*g, words);
    for (int position = 0; position < 3; ++position)
        quickSelectionOf(position)->setCurrentIndex(0);
}

void TF_ZuHaoSuoShui::applyQuickSelection(int position, int item)
{
    StringGrid *grid = gridOf(position);
    if (!grid || item < 0 || item >= quickSelectionItems().size())
        return;
    const QString digits = quickSelectionDigits(quickSelectionItems().at(item), selectedDigits(position));
    Mark_Y_Cells(*grid, digitWords(digits));
}

BetType TF_ZuHaoSuoShui::betType() const
{
    if (group3Radio->isChecked())
        return BetType::Group3;
    if (group6Radio->isChecked())
        return BetType::Group6;
    return BetType::All;
}

// --- bet list -----------------------------------------------------------

QStringList TF_ZuHaoSuoShui::betNumbers() const
{
    QStringList numbers;
    numbers.reserve(betList->topLevelItemCount());
    for (int i = 0; i < betList->topLevelItemCount(); ++i)
        numbers.append(betList->topLevelItem(i)->text(1));
    return numbers;
}

void TF_ZuHaoSuoShui::fillBetList(const QStringList &numbers)
{
    betList->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(numbers.size());
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        auto *item = new QTreeWidgetItem({QString::number(i + 1), numbers[i]});
        item->setTextAlignment(1, Qt::AlignCenter);
        items.append(item);
    }
    betList->addTopLevelItems(items);
}

void TF_ZuHaoSuoShui::setBetNumbers(const QStringList &numbers)
{
    fillBetList(numbers);
    Show_Bet_Count();
}

void TF_ZuHaoSuoShui::Show_Bet_Count()
{
    const int n = betList->topLevelItemCount();
    betCountLabel->setText(betCountText(n));
    betCountLabel->adjustSize();
    for (int i = 0; i < n; ++i)
        betList->topLevelItem(i)->setText(0, QString::number(i + 1));
}

void TF_ZuHaoSuoShui::generateBets()
{
    const QString b = selectedDigits(0);
    const QString s = selectedDigits(1);
    const QString g = selectedDigits(2);
    if (b.isEmpty() || s.isEmpty() || g.isEmpty()) {
        Msg::info(this, QStringLiteral("请正确选择"));
        return;
    }
    betList->setUpdatesEnabled(false);
    fillBetList(betsFromDigits(b, s, g, betType()));
    betList->setUpdatesEnabled(true);
    Show_Bet_Count();
}

void TF_ZuHaoSuoShui::saveBetList()
{
    const QString chosen =
        Dialogs::saveFile(this, QStringLiteral("另存为"), QString(), QStringLiteral("*.txt (*.txt)"));
    if (chosen.isEmpty())
        return;
    QString error;
    if (!TextFile::writeLines(betFileName(chosen), betFileLines(betNumbers()), &error))
        Msg::critical(this, error);
}

void TF_ZuHaoSuoShui::openBetList()
{
    const QString chosen =
        Dialogs::openFile(this, QStringLiteral("打开"), QString(), QStringLiteral("*.txt (*.txt)"));
    if (!chosen.isEmpty()) {
        const Result<QStringList> numbers = Read_Number_File(chosen);
        if (!numbers) {
            // The bet list stays as it was.
            Msg::critical(this, numbers.error());
            return;
        }
        betList->setUpdatesEnabled(false);
        fillBetList(*numbers);
        betList->setUpdatesEnabled(true);
    }
    Show_Bet_Count();
}

void TF_ZuHaoSuoShui::clearBetList()
{
    betList->clear();
    Show_Bet_Count();
}

void TF_ZuHaoSuoShui::addBetNumber()
{
    const std::optional<QString> answer =
        InputBox::ask(this, QStringLiteral("提示"), QStringLiteral("请输入投注号码"));
    if (!answer || answer->isEmpty())
        return;
    const std::optional<QString> number = normalizeBetInput(*answer);
    if (!number) {
        Msg::info(this, QStringLiteral("投注号码格式不正确!"));
        return;
    }
    auto *item = new QTreeWidgetItem({QString::number(betList->topLevelItemCount() + 1), *number});
    item->setTextAlignment(1, Qt::AlignCenter);
    betList->addTopLevelItem(item);
}

void TF_ZuHaoSuoShui::deleteSelectedBets()
{
    qDeleteAll(betList->selectedItems());
}

// --- filter run ---------------------------------------------------------

void TF_ZuHaoSuoShui::totalToleranceToggled()
{
    const bool on = totalToleranceCheck->isChecked();
    totalToleranceFrom->setEnabled(on);
    totalToleranceTo->setEnabled(on);
    QFont f = totalToleranceCheck->font();
    f.setBold(on);
    totalToleranceCheck->setFont(f);
}

TotalTolerance TF_ZuHaoSuoShui::totalTolerance() const
{
    return {totalToleranceCheck->isChecked(), totalToleranceFrom->value(), totalToleranceTo->value()};
}

void TF_ZuHaoSuoShui::runFilter()
{
    const FilterOutcome outcome = filterNumbers(m_rows, betNumbers(), totalTolerance(), m_session.drawGrid());
    switch (outcome.status) {
    case FilterOutcome::Status::NoConditions:
    case FilterOutcome::Status::NoneEnabled: Msg::info(this, outcome.message()); return;
    case FilterOutcome::Status::BadConditions: Msg::warning(this, outcome.message()); return;
    case FilterOutcome::Status::Done: break;
    }
    betList->setUpdatesEnabled(false);
    fillBetList(outcome.kept);
    betList->setUpdatesEnabled(true);
    Show_Bet_Count();
    const QString message = outcome.message();
    if (!message.isEmpty())
        Msg::info(this, message);
}

// --- condition list -----------------------------------------------------

QString TF_ZuHaoSuoShui::cellText(const ConditionRow &row, int column) const
{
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

void TF_ZuHaoSuoShui::setCellText(ConditionRow &row, int column, const QString &value)
{
    switch (column) {
    case ColUse: row.use = value; break;
    case ColKeep: row.keep = value; break;
    case ColTolerant: row.tolerant = value; break;
    default: break;
    }
}

void TF_ZuHaoSuoShui::syncConditionList()
{
    while (conditionList->topLevelItemCount() > m_rows.size())
        delete conditionList->takeTopLevelItem(conditionList->topLevelItemCount() - 1);
    while (conditionList->topLevelItemCount() < m_rows.size()) {
        auto *item = new QTreeWidgetItem;
        for (int c = ColNo; c < ColContent; ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
        conditionList->addTopLevelItem(item);
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        QTreeWidgetItem *item = conditionList->topLevelItem(i);
        item->setText(ColNo, QString::number(i + 1));
        for (int c = ColUse; c < ColCount; ++c)
            item->setText(c, cellText(m_rows[i], c));
    }
}

void TF_ZuHaoSuoShui::saveWorkingCopy()
{
    if (m_keepUnreadableCopy)
        return;
    QString error;
    if (writeConditionFile(workingCopyPath(), m_rows, &error)) {
        m_workingCopyFailed = false;
        return;
    }
    // One message per run of failures: every click would repeat it.
    if (!m_workingCopyFailed)
        Msg::critical(this, error);
    m_workingCopyFailed = true;
}

void TF_ZuHaoSuoShui::conditionsChanged()
{
    syncConditionList();
    if (!m_released)
        saveWorkingCopy();
}

void TF_ZuHaoSuoShui::setConditions(const ConditionList &rows)
{
    m_rows = rows;
    conditionsChanged();
}

void TF_ZuHaoSuoShui::appendCondition(const ConditionRow &row)
{
    m_rows.append(row);
    conditionsChanged();
}

void TF_ZuHaoSuoShui::replaceCondition(int row, const ConditionRow &condition)
{
    if (row < 0 || row >= m_rows.size())
        return;
    m_rows[row] = condition;
    conditionsChanged();
}

int TF_ZuHaoSuoShui::selectedCondition() const
{
    const QList<QTreeWidgetItem *> selected = conditionList->selectedItems();
    if (selected.isEmpty())
        return -1;
    return conditionList->indexOfTopLevelItem(selected.first());
}

bool TF_ZuHaoSuoShui::Save_Condition_File(const QString &path)
{
    if (m_keepUnreadableCopy && path == workingCopyPath())
        return false; // the user was told at start
    QString error;
    if (writeConditionFile(path, m_rows, &error))
        return true;
    Msg::critical(this, error);
    return false;
}

bool TF_ZuHaoSuoShui::Load_Condition_File(const QString &path)
{
    QString error;
    ConditionFileReport report;
    if (!readConditionFile(path, m_rows, &error, &report)) {
        Msg::critical(this, error);
        return false;
    }
    conditionsChanged();
    reportSkippedBlocks(report);
    return true;
}

void TF_ZuHaoSuoShui::reportSkippedBlocks(const ConditionFileReport &report)
{
    if (report.skippedBlocks.isEmpty())
        return;
    QStringList lines;
    for (int line : report.skippedBlocks)
        lines.append(QString::number(line));
    Msg::warning(this, QStringLiteral("以下行开始的条件不完整, 未导入: 第 ") +
                           lines.join(QStringLiteral(", ")) + QStringLiteral(" 行"));
}

void TF_ZuHaoSuoShui::release()
{
    m_released = true;
    m_flagOn = QPixmap();
    m_flagOff = QPixmap();
    m_sets->release();
}

void TF_ZuHaoSuoShui::editCurrentCondition()
{
    const int row = selectedCondition();
    if (row < 0)
        return;
    const std::optional<ConditionKind> kind = Kind_Of_Name(m_rows[row].name);
    if (!kind)
        return;
    emit editConditionRequested(*kind, row);
}

void TF_ZuHaoSuoShui::deleteCurrentCondition()
{
    const int row = selectedCondition();
    if (row < 0)
        return;
    m_rows.removeAt(row);
    conditionsChanged();
}

void TF_ZuHaoSuoShui::deleteAllConditions()
{
    m_rows.clear();
    conditionsChanged();
}

void TF_ZuHaoSuoShui::setAllFlags(int column, const QString &value)
{
    for (ConditionRow &row : m_rows)
        setCellText(row, column, value);
    conditionsChanged();
}

void TF_ZuHaoSuoShui::saveSchemeAs()
{
    const QString chosen = Dialogs::saveFile(this, QStringLiteral("另存为当前方案"), QString(),
                                             QStringLiteral("文本文件*.txt (*.txt)"));
    if (chosen.isEmpty())
        return;
    Save_Condition_File(conditionFileName(chosen));
}

void TF_ZuHaoSuoShui::importScheme()
{
    const QString chosen =
        Dialogs::openFile(this, QStringLiteral("导入已存方案"), QString(), QStringLiteral("*.ag (*.ag)"));
    if (chosen.isEmpty())
        return;
    Load_Condition_File(chosen);
}

void TF_ZuHaoSuoShui::showConditionMenu(const QPoint &globalPos)
{
    conditionMenu->popup(globalPos);
}

void TF_ZuHaoSuoShui::openConditionBuilder(ConditionKind kind)
{
    emit newConditionRequested(kind);
    // The common-parameter builder leaves this window behind others.
    if (kindFacts(kind).builder == KindBuilder::Common) {
        raise();
        activateWindow();
    }
}

// --- flag cells ---------------------------------------------------------

bool TF_ZuHaoSuoShui::Hover_Flag_Cell(const QPoint &pos)
{
    return m_conditionFlags->hover(pos);
}

bool TF_ZuHaoSuoShui::Toggle_Flag_Cell()
{
    return m_conditionFlags->toggle();
}

void TF_ZuHaoSuoShui::toggleConditionFlag(int row, int column)
{
    if (row < 0 || row >= m_rows.size())
        return;
    const QString old = cellText(m_rows[row], column);
    setCellText(m_rows[row], column, old != u"0" ? QStringLiteral("0") : QStringLiteral("1"));
    conditionsChanged();
}
