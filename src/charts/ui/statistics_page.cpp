#include "charts/ui/statistics_page.h"

#include "charts/ui/quick_locate.h"
#include "common/ui/fonts.h"
#include "common/ui/full_screen.h"
#include "common/ui/grid_drawing.h"
#include "common/ui/msg.h"
#include "common/ui/string_grid.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using MissingStats::Tj_Inf;

const QColor kBandColor(232, 240, 249);
const QColor kTitleColor(73, 102, 198);
const QColor kHeaderFill(227, 238, 253);
const QColor kSelectedFill(183, 188, 251);
const QColor kDarkText(42, 42, 42);
const QColor kHintFill(191, 219, 255);
const QColor kHintText(22, 77, 137);
constexpr int kBoxColumns = 6;
// One width per column; if kColumnCount grows without a new entry here, the added column gets
// width 0.
constexpr int kColumnWidths[MissingStats::kColumnCount] = {58, 62, 62, 62, 62, 62, 62, 62,
                                                           62, 62, 77, 94, 64, 64, 64};

const char16_t *const kTabCaptions[5] = {u"(一)常用参数", u"(二)十细分参数", u"(三)两位参数分析",
                                         u"(四)高级参数", u"(五)复式参数"};

// The items of each tab in the order of their boxes (also the order of the
// blocks of a query).
const QList<QStringList> &tabItems()
{
    // The texts are keys as well as captions: tickedNames returns them and runQuery hands them to
    // MissingStats::offeredType, so a changed text changes the lookup. The outer list needs one
    // entry for each of kTabCaptions, since the constructor indexes both with the same t.
    static const QList<QStringList> items = {
        {QStringLiteral("百位号"), QStringLiteral("十位号"), QStringLiteral("个位号"),
         QStringLiteral("最小数"), QStringLiteral("中间数"), QStringLiteral("最大数"),
         QStringLiteral("大小直选"), QStringLiteral("大小组选"), QStringLiteral("奇偶直选"),
         QStringLiteral("奇偶组选"), QStringLiteral("质合直选"), QStringLiteral("质合组选"),
         QStringLiteral("和值"), QStringLiteral("百十二码"), QStringLiteral("百个二码"),
         QStringLiteral("十个二码"), QStringLiteral("任意二码")},
        {QStringLiteral("合值"), QStringLiteral("跨度"), QStringLiteral("群号"), QStringLiteral("连号"),
         QStringLiteral("组选012路"), QStringLiteral("单选012路"), QStringLiteral("组选大中小"),
         QStringLiteral("直选大中小")},
        {QStringLiteral("任意位和"), QStringLiteral("(百+十)位和"), QStringLiteral("(百+个)位和"),
         QStringLiteral("(十+个)位和"), QStringLiteral("任意位合"), QStringLiteral("(百+十)位合"),
         QStringLiteral("(百+个)位合"), QStringLiteral("(十+个)位合"), QStringLiteral("任意位差"),
         QStringLiteral("百位减十位"), QStringLiteral("百位减个位"), QStringLiteral("十位减个位"),
         QStringLiteral("任意位差绝对值"), QStringLiteral("(百减十)绝对值"), QStringLiteral("(百减个)绝对值"),
         QStringLiteral("(十减个)绝对值")},
        {QStringLiteral("偏态二细分"), QStringLiteral("偏态三细分"), QStringLiteral("偏态细分")},
        {QStringLiteral("组三5码"), QStringLiteral("组三6码"), QStringLiteral("组三7码"),
         QStringLiteral("组三8码"), QStringLiteral("复式4码"), QStringLiteral("复式5码"),
         QStringLiteral("复式6码"), QStringLiteral("复式7码"), QStringLiteral("组六4码"),
         QStringLiteral("组六5码"), QStringLiteral("组六6码"), QStringLiteral("组六7码"),
         QStringLiteral("组六8码"), QStringLiteral("组三4码"), QStringLiteral("复式8码"),
         QStringLiteral("直选三码")},
    };
    return items;
}

// Draws from x with the top of the text 2 pixels below the top of rect. QPainter takes a baseline
// position here, so the font's ascent is added. Nothing is filled or clipped; callers paint the
// background first.
void drawText(QPainter &painter, const QRect &rect, int x, const QString &text, const QColor &color,
              const QFont &font)
{
    painter.setFont(font);
    painter.setPen(color);
    const QFontMetrics metrics(font);
    painter.drawText(QPoint(x, rect.top() + 2 + metrics.ascent()), text);
}

} // namespace

StatisticsPage::StatisticsPage(MissingStats::Statistics &statistics, QWidget *parent)
    : QWidget(parent)
    , m_statistics(statistics)
    , m_titleText(Fonts::songPt(11, true))
    , m_boldFont(Fonts::song(14, true))
{
    setObjectName(QStringLiteral("P_YiLou"));
    buildItemTabs();
    buildButtons();
    buildTable();
    buildHints();
    layOut();
}

// The five tabs of item tick boxes.
void StatisticsPage::buildItemTabs()
{
    m_itemTabs = new QTabWidget(this);
    m_itemTabs->setObjectName(QStringLiteral("PageCon_Tj_Cmd_1_01"));
    for (int t = 0; t < 5; ++t) {
        auto *sheet = new QWidget(m_itemTabs);
        sheet->setObjectName(QStringLiteral("bsSkinTabSheet%1").arg(t + 1));
        auto *grid = new QGridLayout(sheet);
        grid->setContentsMargins(8, 6, 8, 6);
        grid->setHorizontalSpacing(14);
        QList<QCheckBox *> boxes;
        const QStringList &names = tabItems().at(t);
        for (int i = 0; i < names.size(); ++i) {
            auto *box = new QCheckBox(names.at(i), sheet);
            box->setObjectName(QStringLiteral("Tj_%1_%2").arg(t + 1).arg(i + 1, 2, 10, QLatin1Char('0')));
            grid->addWidget(box, i / kBoxColumns, i % kBoxColumns);
            connect(box, &QCheckBox::toggled, this, [this, t] { onBoxToggled(t); });
            boxes.append(box);
        }
        grid->setRowStretch(grid->rowCount(), 1);
        grid->setColumnStretch(kBoxColumns, 1);
        m_itemBoxes.append(boxes);
        m_tabBaseCaptions.append(QString::fromUtf16(kTabCaptions[t]));
        m_itemTabs->addTab(sheet, m_tabBaseCaptions.last());
    }
}

void StatisticsPage::buildButtons()
{
    const auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_tickAllButton = button("B_All_1", QStringLiteral("全选"));
    m_clearAllButton = button("B_nulAll_1", QStringLiteral("全清"));
    m_queryButton = button("Exec_Tu", QStringLiteral("查询"));
    m_locateButton = button("Btn_Find", QStringLiteral("快速定位"));
    m_locateButton->setToolTip(QStringLiteral("快速定位"));
    m_fullScreenButton = button("Btn_Screen", QStringLiteral("全屏查看"));
    m_fullScreenButton->setToolTip(QStringLiteral("全屏查看遗漏列表"));
    connect(m_tickAllButton, &QPushButton::clicked, this, [this] { tickActiveTab(true); });
    connect(m_clearAllButton, &QPushButton::clicked, this, [this] { tickActiveTab(false); });
    connect(m_queryButton, &QPushButton::clicked, this, [this] { runQuery(); });
    connect(m_locateButton, &QPushButton::clicked, this, [this] {
        if (!m_locate)
            return;
        refreshQuickLocate();
        m_locate->showAtScreenEdge();
    });
    connect(m_fullScreenButton, &QPushButton::clicked, this, &StatisticsPage::showTableFullScreen);
}

void StatisticsPage::buildTable()
{
    m_table = new StringGrid(this);
    m_table->setObjectName(QStringLiteral("Ms_Grid"));
    m_table->setFont(Fonts::song(14));
    m_table->setColCount(MissingStats::kColumnCount);
    m_table->setRowCount(2);
    m_table->setFixedRows(0);
    m_table->setFixedCols(0);
    // 16 pixels for 14-pixel text, or what the installed Song face needs
    // so that no text is cut.
    m_table->setDefaultRowHeight(std::max(16, QFontMetrics(m_table->font()).height() + 3));
    m_table->setRowSelect(true);
    m_table->setColSizing(true);
    for (int c = 0; c < MissingStats::kColumnCount; ++c)
        m_table->setColWidth(c, kColumnWidths[c]);
    m_table->setDrawCell([this](QPainter &p, int row, int col, const QRect &rect,
                                StringGrid::CellState state) { drawCell(p, row, col, rect, int(state)); });
    m_table->setMergedBlocks([this](int row, int) {
        const int block = blockOfRow(row);
        if (block >= 0 && m_statistics.Stat_Results().at(block).firstRow == row)
            return QRect(0, row, MissingStats::kColumnCount, 1);
        return QRect();
    });
    connect(m_table, &StringGrid::mouseMovedOverCell, this, &StatisticsPage::onMouseOverCell);
    connect(m_table, &StringGrid::cellClicked, this, &StatisticsPage::onCellClicked);
    connect(m_table, &StringGrid::cellPressed, this, [this] { m_focusSink->setFocus(); });
}

// The hint over a sortable header and the line edit that takes the focus from the table.
void StatisticsPage::buildHints()
{
    m_sortHint = new QLabel(QStringLiteral("点击排序当前列"), this);
    m_sortHint->setObjectName(QStringLiteral("Grid_Hint"));
    m_sortHint->setFixedSize(120, 24);
    m_sortHint->setAlignment(Qt::AlignCenter);
    m_sortHint->setFont(Fonts::song(14, true));
    m_sortHint->setAutoFillBackground(true);
    QPalette hintPalette = m_sortHint->palette();
    hintPalette.setColor(QPalette::Window, kHintFill);
    hintPalette.setColor(QPalette::WindowText, kHintText);
    m_sortHint->setPalette(hintPalette);
    m_sortHint->hide();

    m_focusSink = new QLineEdit(this);
    m_focusSink->setObjectName(QStringLiteral("Edit1"));
    m_focusSink->setGeometry(-200, -200, 20, 20);
}

void StatisticsPage::layOut()
{
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_tickAllButton);
    buttons->addWidget(m_clearAllButton);
    buttons->addSpacing(20);
    buttons->addWidget(m_queryButton);
    buttons->addWidget(m_locateButton);
    buttons->addWidget(m_fullScreenButton);
    buttons->addStretch(1);
    // The tick boxes keep their own height; the table takes the rest,
    // however the page comes into view first.
    m_itemTabs->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_itemTabs);
    layout->addLayout(buttons);
    layout->addWidget(m_table, 1);
}

StatisticsPage::~StatisticsPage() = default;

void StatisticsPage::setQuickLocate(TF_LeiXinDWei *locate)
{
    m_locate = locate;
    if (m_locate)
        connect(m_locate, &TF_LeiXinDWei::locateRow, m_table, &StringGrid::setTopRow, Qt::UniqueConnection);
}

void StatisticsPage::rangeLoaded()
{
    m_table->data().clearCells();
    m_table->setRowCount(2);
    m_table->dataChanged();
    if (m_locate && m_locate->isVisible())
        refreshQuickLocate();
}

QStringList StatisticsPage::tickedNames() const
{
    QStringList names;
    for (const QList<QCheckBox *> &boxes : m_itemBoxes)
        for (const QCheckBox *box : boxes)
            if (box->isChecked())
                names.append(box->text());
    return names;
}

void StatisticsPage::setTicked(const QString &name, bool ticked)
{
    for (const QList<QCheckBox *> &boxes : std::as_const(m_itemBoxes))
        for (QCheckBox *box : boxes)
            if (box->text() == name)
                box->setChecked(ticked);
}

void StatisticsPage::onBoxToggled(int tab)
{
    for (QCheckBox *box : std::as_const(m_itemBoxes[tab])) {
        QFont f = box->font();
        f.setBold(box->isChecked());
        box->setFont(f);
    }
    updateTabCaption(tab);
}

void StatisticsPage::updateTabCaption(int tab)
{
    int ticked = 0;
    for (const QCheckBox *box : std::as_const(m_itemBoxes[tab]))
        ticked += box->isChecked() ? 1 : 0;
    m_itemTabs->setTabText(tab, m_tabBaseCaptions.at(tab) + QStringLiteral(" (%1条)").arg(ticked));
}

void StatisticsPage::tickActiveTab(bool ticked)
{
    const int tab = m_itemTabs->currentIndex();
    if (tab < 0)
        return;
    for (QCheckBox *box : std::as_const(m_itemBoxes[tab]))
        box->setChecked(ticked);
    updateTabCaption(tab);
}

bool StatisticsPage::runQuery()
{
    if (m_running)
        return false;
    const QStringList names = tickedNames();
    if (names.isEmpty()) {
        Msg::info(this, QStringLiteral("请选择统计的条件名称!"));
        return false;
    }
    QList<int> types;
    for (const QString &name : names)
        types.append(MissingStats::offeredType(name));

    m_running = true;
    m_queryButton->setEnabled(false);
    emit queryRunning(true);
    emit queryProgress(0);
    m_statistics.query(types, [this](int percent) {
        emit queryProgress(percent);
        // Long ranges take a moment per item: the window keeps answering.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    emit queryRunning(false);
    m_queryButton->setEnabled(true);
    m_running = false;
    fillTable();
    if (m_locate && m_locate->isVisible())
        refreshQuickLocate();
    return true;
}

void StatisticsPage::fillTable()
{
    const QList<Tj_Inf> &results = m_statistics.Stat_Results();
    GridData &cells = m_table->data();
    cells.clearCells();
    m_table->setRowCount(std::max(2, m_statistics.rowCount()));
    for (const Tj_Inf &item : results) {
        // The title row holds the name; painting shows it as the caption.
        cells.setCell(item.firstRow, 0, item.name);
        const QStringList &headers = MissingStats::headerTexts();
        for (int c = 0; c < headers.size(); ++c)
            cells.setCell(item.firstRow + 1, c, headers.at(c));
        writeValues(item);
    }
    m_table->dataChanged();
    m_table->setTopRow(0);
}

void StatisticsPage::writeValues(const Tj_Inf &item)
{
    GridData &cells = m_table->data();
    const QList<QStringList> rows = MissingStats::Render_Block(item, true);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            cells.setCell(item.firstRow + 2 + r, c, rows.at(r).at(c));
}

// Returns the index of the block containing the row, or -1 for a row before, between or after the
// blocks. The search relies on the results being in ascending order of firstRow.
int StatisticsPage::blockOfRow(int row) const
{
    const QList<Tj_Inf> &results = m_statistics.Stat_Results();
    // Blocks follow one another: a binary search on their first rows.
    const auto it = std::upper_bound(results.begin(), results.end(), row,
                                     [](int r, const Tj_Inf &item) { return r < item.firstRow; });
    if (it == results.begin())
        return -1;
    // upper_bound finds the first block starting after the row, so the candidate is the one before
    // it: with first rows 0 and 15, row 14 finds the second block and yields index 0. lastRow
    // still counts as inside.
    const int block = int(it - results.begin()) - 1;
    return row <= results.at(block).lastRow ? block : -1;
}

void StatisticsPage::sortByHeader(int headerRow, int column)
{
    const int block = blockOfRow(headerRow);
    if (block < 0)
        return;
    Tj_Inf &item = m_statistics.Stat_Results()[block];
    if (item.firstRow + 1 != headerRow || !MissingStats::isSortable(item.type, column))
        return;
    MissingStats::sortBlock(item, column, m_descending);
    m_descending = !m_descending;
    writeValues(item);
    m_table->dataChanged();
}

void StatisticsPage::onMouseOverCell(int row, int col, QPoint pos)
{
    const int block = row >= 0 ? blockOfRow(row) : -1;
    const bool sortable = block >= 0 && m_statistics.Stat_Results().at(block).firstRow + 1 == row &&
                          MissingStats::isSortable(m_statistics.Stat_Results().at(block).type, col);
    if (!sortable) {
        m_hoverRow = m_hoverCol = -1;
        m_table->viewport()->unsetCursor();
        m_sortHint->hide();
        return;
    }
    m_hoverRow = row;
    m_hoverCol = col;
    m_table->viewport()->setCursor(Qt::PointingHandCursor);
    const QPoint at = m_table->viewport()->mapTo(this, pos);
    m_sortHint->move(std::max(0, at.x() - 20), std::min(height() - m_sortHint->height(), at.y() + 40));
    m_sortHint->raise();
    m_sortHint->show();
}

void StatisticsPage::onCellClicked(int row, int col)
{
    // The row test matters because the remembered cell is -1, -1 when nothing sortable is under
    // the mouse.
    if (row >= 0 && row == m_hoverRow && col == m_hoverCol)
        sortByHeader(row, col);
}

void StatisticsPage::drawCell(QPainter &painter, int row, int col, const QRect &rect, int state)
{
    const int block = blockOfRow(row);
    if (block < 0) {
        if (state & StringGrid::Selected) {
            painter.fillRect(rect, kSelectedFill);
            drawText(painter, rect, rect.left() + 2, m_table->cell(row, col), Qt::black, m_table->font());
        }
        return;
    }
    const Tj_Inf &item = m_statistics.Stat_Results().at(block);
    if (row == item.firstRow) {
        Draw_Merged_Cols(painter, *m_table, rect, kTitleColor, m_titleText, kBandColor, 0,
                         MissingStats::kColumnCount - 1, row, col,
                         QLatin1Char('(') + item.name + QStringLiteral(") 遗漏统计"));
        return;
    }
    const QString &text = m_table->cell(row, col);
    if (row == item.firstRow + 1) {
        painter.fillRect(rect, kHeaderFill);
        const int width = QFontMetrics(m_boldFont).horizontalAdvance(text);
        drawText(painter, rect, std::max(rect.left() + (rect.width() - width) / 2, rect.left() - 2), text,
                 kTitleColor, m_boldFont);
        return;
    }
    if (state & StringGrid::Selected) {
        painter.fillRect(rect, kSelectedFill);
        drawText(painter, rect, rect.left() + 2, text, Qt::black, m_table->font());
    }
    QColor bold;
    if (col >= 8 && col <= 11)
        bold = QColor(0, 0, 255);
    else if (col == 4)
        bold = text.startsWith(QLatin1Char('-')) ? QColor(255, 0, 0) : kDarkText;
    else if (col == 1 || col == 7)
        bold = kDarkText;
    if (bold.isValid()) {
        if (!(state & StringGrid::Selected))
            painter.fillRect(rect, m_table->palette().base());
        drawText(painter, rect, rect.left() + 2, text, bold, m_boldFont);
    }
}

void StatisticsPage::refreshQuickLocate()
{
    if (m_locate)
        m_locate->Refresh_Locate_List(m_statistics.Stat_Results());
}

void StatisticsPage::holdRangeBar(QWidget *bar)
{
    // Index 0 puts the bar above the tabs. Inserting it into this layout also makes it a child of
    // this page.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertWidget(0, bar);
}

void StatisticsPage::closeQuickLocate()
{
    if (m_locate && m_locate->isVisible())
        m_locate->close();
}

void StatisticsPage::showTableFullScreen()
{
    closeQuickLocate();
    m_sortHint->hide();
    runFullScreen(m_table, this);
}
