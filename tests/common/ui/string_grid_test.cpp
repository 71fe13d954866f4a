#include "common/ui/string_grid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <ostream>
#include <set>

void PrintTo(const StringGrid::Cell &c, std::ostream *os)
{
    *os << "(" << c.row << ", " << c.col << ")";
}
void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ")";
}
void PrintTo(const QColor &c, std::ostream *os)
{
    *os << "QColor(" << c.red() << ", " << c.green() << ", " << c.blue() << ", " << c.alpha() << ")";
}

namespace {

// Default geometry: rows 24 px + 1 px line, columns 64 px + 1 px line.
constexpr int kRowStep = 25;
constexpr int kColStep = 65;

using Cell = StringGrid::Cell;

// A shown grid whose viewport is exactly `viewport` pixels (no frame, no
// visible scroll bars, which still scroll).
std::unique_ptr<StringGrid> makeGrid(int rows, int cols, int fixedRows, int fixedCols,
                                     QSize viewport = QSize(400, 300))
{
    auto grid = std::make_unique<StringGrid>();
    grid->setFrameShape(QFrame::NoFrame);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setRowCount(rows);
    grid->setColCount(cols);
    grid->setFixedRows(fixedRows);
    grid->setFixedCols(fixedCols);
    grid->resize(viewport);
    grid->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    EXPECT_EQ(grid->viewport()->size(), viewport);
    return grid;
}

QPoint centre(StringGrid &grid, int row, int col)
{
    const QRect r = grid.cellRect(row, col);
    EXPECT_FALSE(r.isEmpty()) << "cell " << row << "," << col << " not visible";
    EXPECT_TRUE(grid.viewport()->rect().contains(r.center())) << "cell " << row << "," << col;
    return r.center();
}

QImage render(StringGrid &grid)
{
    QImage img(grid.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::black);
    grid.render(&img);
    return img;
}

// --- geometry ----------------------------------------------------------

struct RectCase
{
    int top;
    int left;
    int row;
    int col;
    QRect expected; // empty: not visible
};

TEST(StringGrid, CellRectAndCellAtRoundTripWithFixedCellsAndScrolling)
{
    auto grid = makeGrid(100, 20, 2, 1);
    const int fixedH = 2 * kRowStep;
    const int fixedW = 1 * kColStep;
    const RectCase cases[] = {
        // not scrolled
        {2, 1, 0, 0, QRect(0, 0, 64, 24)},
        {2, 1, 1, 3, QRect(3 * kColStep, kRowStep, 64, 24)},
        {2, 1, 2, 1, QRect(fixedW, fixedH, 64, 24)},
        {2, 1, 5, 2, QRect(2 * kColStep, 5 * kRowStep, 64, 24)},
        {2, 1, 11, 0, QRect(0, 11 * kRowStep, 64, 24)}, // partly visible bottom row
        {2, 1, 12, 0, QRect()},                         // starts at y = 300
        {2, 1, 3, 7, QRect()},                          // starts at x = 455
        // scrolled to row 10, column 5
        {10, 5, 10, 5, QRect(fixedW, fixedH, 64, 24)},
        {10, 5, 12, 6, QRect(fixedW + kColStep, fixedH + 2 * kRowStep, 64, 24)},
        {10, 5, 0, 6, QRect(fixedW + kColStep, 0, 64, 24)},  // fixed row, scrolled column
        {10, 5, 11, 0, QRect(0, fixedH + kRowStep, 64, 24)}, // fixed column, scrolled row
        {10, 5, 1, 0, QRect(0, kRowStep, 64, 24)},           // fixed corner
        {10, 5, 5, 5, QRect()},                              // scrolled away above
        {10, 5, 10, 3, QRect()},                             // scrolled away left
        {10, 5, 19, 5, QRect(fixedW, fixedH + 9 * kRowStep, 64, 24)},
        {10, 5, 20, 5, QRect()},
        {10, 5, 99, 19, QRect()},
        // scrolled to the end: top row is clamped to 100 - 10 = 90
        {95, 19, 99, 19, QRect(fixedW + 4 * kColStep, fixedH + 9 * kRowStep, 64, 24)},
        {95, 19, 90, 15, QRect(fixedW, fixedH, 64, 24)},
    };
    for (const RectCase &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "top " << c.top << " left " << c.left << " cell " << c.row << "," << c.col);
        grid->setTopRow(c.top);
        grid->setLeftCol(c.left);
        const QRect r = grid->cellRect(c.row, c.col);
        EXPECT_EQ(r, c.expected);
        if (r.isEmpty())
            continue;
        const Cell cell{c.row, c.col};
        EXPECT_EQ(grid->cellAt(r.center()), cell);
        EXPECT_EQ(grid->cellAt(r.topLeft()), cell);
        // The grid line right of and below a cell belongs to it.
        const QPoint onLines = r.bottomRight() + QPoint(1, 1);
        if (onLines.x() < 400 && onLines.y() < 300) {
            EXPECT_EQ(grid->cellAt(onLines), cell);
        }
    }
    EXPECT_EQ(grid->topRow(), 90);
    EXPECT_EQ(grid->leftCol(), 15);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 90);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 90);
    EXPECT_EQ(grid->visibleRowCount(), 10);
    EXPECT_EQ(grid->visibleColCount(), 5);
    // Outside the viewport there is no cell.
    EXPECT_FALSE(grid->cellAt(QPoint(-1, 10)).isValid());
    EXPECT_FALSE(grid->cellAt(QPoint(10, 300)).isValid());
}

TEST(StringGrid, CellAtOutsideSmallGridIsInvalid)
{
    auto grid = makeGrid(2, 5, 0, 0);
    EXPECT_EQ(grid->cellAt(QPoint(5 * kColStep - 1, 2 * kRowStep - 1)), (Cell{1, 4}));
    EXPECT_EQ(grid->cellAt(QPoint(5 * kColStep, 10)), Cell{});
    EXPECT_EQ(grid->cellAt(QPoint(10, 2 * kRowStep)), Cell{});
    EXPECT_EQ(grid->gridExtent(), QSize(5 * kColStep, 2 * kRowStep));
}

TEST(StringGrid, FixedRowsAndColumnsStayInPlaceWhenScrolled)
{
    auto grid = makeGrid(1000, 40, 1, 2);
    grid->setFixedColor(QColor(255, 0, 0));
    std::map<std::pair<int, int>, QRect> drawn;
    std::map<std::pair<int, int>, StringGrid::CellState> states;
    grid->setDrawCell([&](QPainter &, int row, int col, const QRect &rect, StringGrid::CellState state) {
        drawn[{row, col}] = rect;
        states[{row, col}] = state;
    });
    const QImage before = render(*grid);
    const std::map<std::pair<int, int>, QRect> fixedBefore = {
        {{0, 0}, grid->cellRect(0, 0)}, {{0, 1}, grid->cellRect(0, 1)}, {{5, 0}, grid->cellRect(5, 0)}};

    grid->setTopRow(500);
    grid->setLeftCol(20);
    drawn.clear();
    const QImage after = render(*grid);
    EXPECT_EQ(grid->topRow(), 500);
    EXPECT_EQ(grid->leftCol(), 20);

    // Fixed corner and headers: same places, Fixed state, fixed colour.
    EXPECT_EQ(grid->cellRect(0, 0), fixedBefore.at({0, 0}));
    EXPECT_EQ(grid->cellRect(0, 1), fixedBefore.at({0, 1}));
    EXPECT_EQ(drawn.at({0, 0}), QRect(0, 0, 64, 24));
    EXPECT_EQ(drawn.at({0, 1}), QRect(kColStep, 0, 64, 24));
    EXPECT_EQ(drawn.at({0, 20}), QRect(2 * kColStep, 0, 64, 24)); // header of leftCol
    EXPECT_EQ(drawn.at({500, 0}), QRect(0, kRowStep, 64, 24));    // row caption of topRow
    EXPECT_EQ(drawn.at({500, 20}), QRect(2 * kColStep, kRowStep, 64, 24));
    EXPECT_TRUE(states.at({0, 20}).testFlag(StringGrid::Fixed));
    EXPECT_TRUE(states.at({500, 1}).testFlag(StringGrid::Fixed));
    EXPECT_FALSE(states.at({500, 20}).testFlag(StringGrid::Fixed));
    EXPECT_EQ(drawn.count({5, 0}), 0u); // scrolled away
    EXPECT_EQ(drawn.count({0, 2}), 0u); // scrolled away
    // Rows between the fixed ones and topRow are not drawn under them.
    for (const auto &[cell, rect] : drawn)
        EXPECT_TRUE(cell.first == 0 || cell.first >= 500) << cell.first;

    EXPECT_EQ(after.pixelColor(5, 5), QColor(255, 0, 0));
    EXPECT_EQ(after.pixelColor(kColStep + 5, kRowStep + 5), QColor(255, 0, 0)); // fixed column
    EXPECT_EQ(after.pixelColor(2 * kColStep + 5, 5), QColor(255, 0, 0));        // fixed row
    EXPECT_NE(after.pixelColor(2 * kColStep + 5, kRowStep + 5), QColor(255, 0, 0));
    EXPECT_EQ(before.pixelColor(5, 5), after.pixelColor(5, 5));
}

TEST(StringGrid, ScrollToLastRowMakesItEntirelyVisible)
{
    auto grid = makeGrid(10000, 36, 1, 1);
    grid->scrollToRow(9999);
    const QRect last = grid->cellRect(9999, 1);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_LE(last.bottom(), grid->viewport()->height() - 1);
    EXPECT_EQ(last.top(), kRowStep + 10 * kRowStep); // (300 - 25) / 25 = 11 rows: 9989..9999
    EXPECT_EQ(grid->topRow(), 9989);
    EXPECT_EQ(grid->verticalScrollBar()->value(), 9989);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 9989);

    // Scrolling to a row above moves the least: it becomes the top row.
    grid->scrollToRow(5000);
    EXPECT_EQ(grid->topRow(), 5000);
    // A row already visible does not scroll.
    grid->scrollToRow(5004);
    EXPECT_EQ(grid->topRow(), 5000);
    // Below the view: it becomes the last fully visible row.
    grid->scrollToRow(6000);
    EXPECT_EQ(grid->topRow(), 5990);

    // With rows of their own height and after a rebuild that adds rows.
    grid->setRowHeight(9999, 60);
    grid->setRowCount(10005);
    grid->setRowHeight(10004, 100);
    grid->scrollToRow(10004);
    const QRect tall = grid->cellRect(10004, 1);
    ASSERT_FALSE(tall.isEmpty());
    EXPECT_EQ(tall.height(), 100);
    EXPECT_LE(tall.bottom(), grid->viewport()->height() - 1);
    EXPECT_EQ(grid->cellAt(tall.center()), (Cell{10004, 1}));
}

TEST(StringGrid, ScrollBarsAsNeededStillShowTheLastRowAndColumn)
{
    // Default frame and scroll bar policies: the bars take room from the
    // viewport, the scroll ranges must follow.
    StringGrid grid;
    grid.setData(GridData(10000, 80));
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.resize(500, 400);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    EXPECT_TRUE(grid.verticalScrollBar()->isVisible());
    EXPECT_TRUE(grid.horizontalScrollBar()->isVisible());
    grid.scrollToCell(9999, 79);
    const QRect r = grid.cellRect(9999, 79);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_TRUE(grid.viewport()->rect().contains(r)) << r.bottom() << " " << grid.viewport()->height();
    EXPECT_EQ(grid.verticalScrollBar()->value(), grid.topRow());
    EXPECT_EQ(grid.verticalScrollBar()->maximum(), grid.topRow());
    EXPECT_EQ(grid.horizontalScrollBar()->maximum(), grid.leftCol());
}

TEST(StringGrid, ScrollBarThumbAndWheelScrollByWholeRows)
{
    auto grid = makeGrid(10000, 10, 1, 1);
    QScrollBar *vb = grid->verticalScrollBar();
    QSignalSpy topLeft(grid.get(), &StringGrid::topLeftChanged);

    // Tracking on: the view follows the thumb while it is dragged.
    vb->setSliderDown(true);
    vb->setSliderPosition(4000);
    EXPECT_EQ(grid->topRow(), 4000);
    vb->setSliderDown(false);
    EXPECT_EQ(topLeft.count(), 1);

    // Tracking off: only when the thumb is released.
    grid->setThumbTracking(false);
    vb->setSliderDown(true);
    vb->setSliderPosition(6000);
    EXPECT_EQ(grid->topRow(), 4000);
    vb->setSliderDown(false);
    EXPECT_EQ(grid->topRow(), 6000);

    // The wheel scrolls by rows (three per notch by default).
    const QPoint at = centre(*grid, 6005, 3);
    QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(grid->viewport(), &wheel);
    EXPECT_EQ(grid->topRow(), 6000 + QApplication::wheelScrollLines());
    EXPECT_EQ(grid->cellRect(grid->topRow(), 1).top(), kRowStep);
}

// --- selection by mouse ----------------------------------------------

TEST(StringGrid, ClickSelectsCellAndCellSelectingCanVeto)
{
    auto grid = makeGrid(50, 10, 1, 1);
    QSignalSpy selected(grid.get(), &StringGrid::cellSelected);
    QSignalSpy clicked(grid.get(), &StringGrid::cellClicked);
    QSignalSpy pressed(grid.get(), &StringGrid::cellPressed);
    std::vector<Cell> asked;
    QObject::connect(grid.get(), &StringGrid::cellSelecting, [&](int row, int col, bool *allow) {
        asked.push_back({row, col});
        if (row == 5)
            *allow = false;
    });
    EXPECT_EQ(grid->currentCell(), (Cell{1, 1}));

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(*grid, 3, 4));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toInt(), 3);
    EXPECT_EQ(selected.at(0).at(1).toInt(), 4);
    EXPECT_EQ(grid->currentCell(), (Cell{3, 4}));
    EXPECT_EQ(grid->selection(), QRect(QPoint(4, 3), QPoint(4, 3)));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(2).value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(asked, (std::vector<Cell>{{3, 4}}));

    // Vetoed: asked, but the old cell stays and nothing is announced.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(*grid, 5, 2));
    EXPECT_EQ(asked.back(), (Cell{5, 2}));
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(grid->currentCell(), (Cell{3, 4}));
    EXPECT_TRUE(grid->isSelected(3, 4));
    EXPECT_FALSE(grid->isSelected(5, 2));

    // Programmatic moves go through the same veto.
    EXPECT_FALSE(grid->setCurrentCell(5, 6));
    EXPECT_TRUE(grid->setCurrentCell(6, 6));
    EXPECT_EQ(selected.count(), 2);
    EXPECT_EQ(grid->currentCell(), (Cell{6, 6}));
}

TEST(StringGrid, ClickOnFixedCellDoesNotSelect)
{
    auto grid = makeGrid(50, 10, 1, 1);
    QSignalSpy selecting(grid.get(), &StringGrid::cellSelecting);
    QSignalSpy selected(grid.get(), &StringGrid::cellSelected);
    QSignalSpy pressed(grid.get(), &StringGrid::cellPressed);
    QSignalSpy clicked(grid.get(), &StringGrid::cellClicked);
    ASSERT_TRUE(grid->setCurrentCell(4, 4));
    selected.clear();
    selecting.clear();

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(*grid, 0, 3));  // column header
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(*grid, 6, 0));  // row caption
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, centre(*grid, 7, 4)); // right button
    EXPECT_EQ(selecting.count(), 0);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(grid->currentCell(), (Cell{4, 4}));
    // The press and the click are still reported, with the fixed cell.
    ASSERT_EQ(pressed.count(), 3);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 0);
    EXPECT_EQ(pressed.at(0).at(1).toInt(), 3);
    EXPECT_EQ(pressed.at(2).at(2).value<Qt::MouseButton>(), Qt::RightButton);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked.at(1).at(0).toInt(), 6);
    EXPECT_EQ(clicked.at(1).at(1).toInt(), 0);
    // Fixed cells cannot be made current by program either.
    EXPECT_FALSE(grid->setCurrentCell(0, 3));
}

TEST(StringGrid, DoubleClickReportsCell)
{
    auto grid = makeGrid(50, 10, 1, 1);
    QSignalSpy dbl(grid.get(), &StringGrid::cellDoubleClicked);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre(*grid, 2, 3));
    ASSERT_EQ(dbl.count(), 1);
    EXPECT_EQ(dbl.at(0).at(0).toInt(), 2);
    EXPECT_EQ(dbl.at(0).at(1).toInt(), 3);
}

TEST(StringGrid, RangeSelectionByDragAndShiftClick)
{
    auto grid = makeGrid(100, 20, 1, 1);
    grid->setRangeSelect(true);
    QSignalSpy selected(grid.get(), &StringGrid::cellSelected);
    QWidget *vp = grid->viewport();

    QTest::mousePress(vp, Qt::LeftButton, {}, centre(*grid, 3, 2));
    QTest::mouseMove(vp, centre(*grid, 5, 3));
    QTest::mouseMove(vp, centre(*grid, 6, 4));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centre(*grid, 6, 4));
    EXPECT_EQ(grid->selection(), QRect(QPoint(2, 3), QPoint(4, 6)));
    EXPECT_EQ(grid->currentCell(), (Cell{3, 2})); // the corner where the drag began
    EXPECT_EQ(selected.count(), 1);
    EXPECT_TRUE(grid->isSelected(5, 3));
    EXPECT_FALSE(grid->isSelected(7, 3));

    // Dragging up-left of the start gives the same normalised rectangle.
    QTest::mousePress(vp, Qt::LeftButton, {}, centre(*grid, 6, 4));
    QTest::mouseMove(vp, centre(*grid, 3, 2));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centre(*grid, 3, 2));
    EXPECT_EQ(grid->selection(), QRect(QPoint(2, 3), QPoint(4, 6)));
    EXPECT_EQ(grid->currentCell(), (Cell{6, 4}));

    // Dragging below the viewport scrolls one row per move.
    QTest::mousePress(vp, Qt::LeftButton, {}, centre(*grid, 2, 1));
    QTest::mouseMove(vp, QPoint(30, 299));
    QTest::mouseMove(vp, QPoint(30, 310));
    QTest::mouseMove(vp, QPoint(30, 320));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(30, 320));
    EXPECT_EQ(grid->selection(), QRect(QPoint(1, 2), QPoint(1, 13)));
    EXPECT_EQ(grid->topRow(), 3);

    // Shift+click extends from the current cell; Shift+arrows too.
    grid->setTopRow(1);
    QTest::mouseClick(vp, Qt::LeftButton, {}, centre(*grid, 4, 4));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::ShiftModifier, centre(*grid, 2, 5));
    EXPECT_EQ(grid->selection(), QRect(QPoint(4, 2), QPoint(5, 4)));
    QTest::keyClick(grid.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(grid->selection(), QRect(QPoint(4, 3), QPoint(5, 4)));
    EXPECT_EQ(grid->currentCell(), (Cell{4, 4}));
    // A plain arrow collapses the range.
    QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_EQ(grid->selection(), QRect(QPoint(5, 4), QPoint(5, 4)));

    // Row select: whole rows, fixed column excluded.
    grid->setRowSelect(true);
    EXPECT_EQ(grid->selection(), QRect(QPoint(1, 4), QPoint(19, 4)));
}

// --- keyboard ---------------------------------------------------------

TEST(StringGrid, KeyboardMovesCurrentCellAndScrolls)
{
    auto grid = makeGrid(1000, 30, 1, 1); // 11 rows, 5 columns fully visible
    grid->setFocus();
    ASSERT_EQ(grid->visibleRowCount(), 11);
    ASSERT_EQ(grid->visibleColCount(), 5);
    EXPECT_EQ(grid->currentCell(), (Cell{1, 1}));

    QTest::keyClick(grid.get(), Qt::Key_Up);   // stays: row 0 is fixed
    QTest::keyClick(grid.get(), Qt::Key_Left); // stays: column 0 is fixed
    EXPECT_EQ(grid->currentCell(), (Cell{1, 1}));
    QTest::keyClick(grid.get(), Qt::Key_Down);
    QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_EQ(grid->currentCell(), (Cell{2, 2}));

    QTest::keyClick(grid.get(), Qt::Key_PageDown);
    EXPECT_EQ(grid->currentCell(), (Cell{13, 2}));
    EXPECT_EQ(grid->topRow(), 12);
    QTest::keyClick(grid.get(), Qt::Key_PageUp);
    EXPECT_EQ(grid->currentCell(), (Cell{2, 2}));
    EXPECT_EQ(grid->topRow(), 1);

    QTest::keyClick(grid.get(), Qt::Key_End);
    EXPECT_EQ(grid->currentCell(), (Cell{2, 29}));
    EXPECT_EQ(grid->leftCol(), 25);
    EXPECT_FALSE(grid->cellRect(2, 29).isEmpty());
    QTest::keyClick(grid.get(), Qt::Key_Home);
    EXPECT_EQ(grid->currentCell(), (Cell{2, 1}));
    EXPECT_EQ(grid->leftCol(), 1);

    QTest::keyClick(grid.get(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid->currentCell(), (Cell{999, 29}));
    EXPECT_EQ(grid->topRow(), 989);
    QTest::keyClick(grid.get(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid->currentCell(), (Cell{1, 1}));
    EXPECT_EQ(grid->topRow(), 1);

    // Moving down past the last visible row scrolls by one row.
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->currentCell(), (Cell{12, 1}));
    EXPECT_EQ(grid->topRow(), 2);

    // Row select: Left/Right move rows, Home/End go to the first/last row.
    grid->setRowSelect(true);
    QTest::keyClick(grid.get(), Qt::Key_Right);
    EXPECT_EQ(grid->currentCell(), (Cell{13, 1}));
    QTest::keyClick(grid.get(), Qt::Key_End);
    EXPECT_EQ(grid->row(), 999);

    // A vetoed move keeps the cell.
    QObject::connect(grid.get(), &StringGrid::cellSelecting, [](int, int, bool *allow) { *allow = false; });
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(grid->row(), 999);
}

// --- painting ---------------------------------------------------------

TEST(StringGrid, OwnerDrawIsCalledOnlyForVisibleCells)
{
    auto grid = makeGrid(0, 0, 1, 1, QSize(800, 600));
    GridData data(10000, 80);
    for (int r = 0; r < 10000; ++r)
        for (int c = 0; c < 80; ++c)
            data.setCell(r, c, QString::number(r * 80 + c));
    grid->setData(std::move(data));

    long calls = 0;
    int minRow = INT_MAX, maxRow = -1;
    std::set<int> rows;
    grid->setDrawCell([&](QPainter &, int row, int, const QRect &rect, StringGrid::CellState) {
        ++calls;
        rows.insert(row);
        EXPECT_TRUE(rect.intersects(QRect(0, 0, 800, 600)));
        if (row > 0) {
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    });
    // 600 / 25 = 24 rows and 800 / 65 = 12.3 -> 13 columns touch the viewport.
    const long visibleCells = 24 * 13;

    render(*grid);
    EXPECT_EQ(calls, visibleCells);
    EXPECT_EQ(minRow, 1);
    EXPECT_EQ(maxRow, 23);

    for (int top : {5000, 9999}) {
        grid->setTopRow(top);
        calls = 0;
        minRow = INT_MAX;
        maxRow = -1;
        render(*grid);
        EXPECT_EQ(calls, visibleCells) << "top " << top;
        EXPECT_EQ(minRow, grid->topRow());
        EXPECT_EQ(maxRow, grid->topRow() + 22);
    }
    EXPECT_EQ(grid->topRow(), 10000 - 23);

    // setCell repaints only that cell.
    grid->setTopRow(1);
    QCoreApplication::processEvents();
    calls = 0;
    rows.clear();
    grid->setCell(3, 4, QStringLiteral("x"));
    QCoreApplication::processEvents();
    grid->viewport()->repaint(grid->cellRect(3, 4)); // in case the update was merged away
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 4);
    EXPECT_EQ(rows, std::set<int>{3});
}

// Grid lines stop at merged blocks: none between two cells of one block,
// as usual everywhere else (and around the block).
TEST(StringGrid, NoGridLinesInsideMergedBlocks)
{
    auto grid = makeGrid(6, 6, 1, 1);
    const QColor lines(0, 255, 0);
    grid->setGridLineColor(lines);
    grid->setFixedColor(QColor(0, 0, 255));
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, Qt::white);
    grid->setPalette(pal);
    // Columns 1 … 3 of row 0, and rows 2 … 3 of column 4.
    grid->setMergedBlocks([](int row, int col) {
        if (row == 0 && col >= 1 && col <= 3)
            return QRect(QPoint(1, 0), QPoint(3, 0));
        if (col == 4 && row >= 2 && row <= 3)
            return QRect(QPoint(4, 2), QPoint(4, 3));
        return QRect();
    });
    const QImage img = render(*grid);
    const auto rightEdge = [&](int row, int col) {
        const QRect r = grid->cellRect(row, col);
        return img.pixelColor(r.right() + 1, r.center().y());
    };
    const auto bottomEdge = [&](int row, int col) {
        const QRect r = grid->cellRect(row, col);
        return img.pixelColor(r.center().x(), r.bottom() + 1);
    };
    EXPECT_NE(rightEdge(0, 1), lines);
    EXPECT_NE(rightEdge(0, 2), lines);
    EXPECT_EQ(rightEdge(0, 3), lines) << "the block's own edge";
    EXPECT_EQ(rightEdge(0, 0), lines);
    EXPECT_EQ(rightEdge(1, 1), lines) << "the row below is not merged";
    EXPECT_NE(bottomEdge(2, 4), lines);
    EXPECT_EQ(bottomEdge(3, 4), lines);
    EXPECT_EQ(bottomEdge(2, 3), lines);
}

// A merged block is painted whole at any scale: its cells take the grid
// lines left out between them, so no line of the background shows
// through a caption (as on a high-density screen).
TEST(StringGrid, MergedBlocksPaintWithoutGapsAtAnyScale)
{
    auto grid = makeGrid(4, 6, 1, 0);
    grid->setDefaultDrawing(false);
    grid->setGridLineColor(QColor(0, 255, 0));
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, Qt::white);
    grid->setPalette(pal);
    const QColor caption(200, 0, 0);
    grid->setMergedBlocks([](int row, int col) {
        if (row == 0 && col >= 1 && col <= 4)
            return QRect(QPoint(1, 0), QPoint(4, 0));
        return QRect();
    });
    grid->setDrawCell([&](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState) {
        p.fillRect(rect, row == 0 && col >= 1 && col <= 4 ? caption : QColor(Qt::white));
    });
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0}) {
        QImage img(grid->size() * ratio, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::black);
        grid->render(&img);
        const QRect first = grid->cellRect(0, 1), last = grid->cellRect(0, 4);
        const int y = int(first.center().y() * ratio);
        int wrong = 0;
        for (int x = int(std::ceil(first.left() * ratio)); x < int((last.right() + 1) * ratio); ++x)
            wrong += img.pixelColor(x, y) != caption ? 1 : 0;
        EXPECT_EQ(wrong, 0) << "at scale " << ratio;
    }
}

TEST(StringGrid, DefaultDrawingAndOwnerDraw)
{
    auto grid = makeGrid(20, 10, 1, 1);
    grid->setFixedColor(QColor(0, 0, 255));
    grid->setGridLineColor(QColor(0, 255, 0));
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(255, 0, 0));
    grid->setPalette(pal);
    grid->setCell(2, 2, QStringLiteral("888"));
    ASSERT_TRUE(grid->setCurrentCell(3, 3));

    QImage img = render(*grid);
    EXPECT_EQ(img.pixelColor(centre(*grid, 0, 4)), QColor(0, 0, 255)); // fixed
    EXPECT_EQ(img.pixelColor(centre(*grid, 5, 5)), QColor(Qt::white)); // normal
    EXPECT_EQ(img.pixelColor(centre(*grid, 3, 3)), QColor(255, 0, 0)); // selected
    EXPECT_EQ(img.pixelColor(64, 30), QColor(0, 255, 0));              // vertical line
    EXPECT_EQ(img.pixelColor(30, 24), QColor(0, 255, 0));              // horizontal line
    // Text starts at (left + 2, top + 2): the cell has dark pixels there,
    // none in its first two columns.
    const QRect textCell = grid->cellRect(2, 2);
    bool dark = false;
    for (int y = textCell.top(); y <= textCell.bottom(); ++y) {
        for (int x = textCell.left(); x < textCell.left() + 2; ++x)
            EXPECT_EQ(img.pixelColor(x, y), QColor(Qt::white));
        for (int x = textCell.left() + 2; x < textCell.left() + 30; ++x)
            dark = dark || img.pixelColor(x, y).lightness() < 128;
    }
    EXPECT_TRUE(dark);

    // Default drawing then the callback on top.
    grid->setDrawCell([](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState) {
        if (row == 5 && col == 5)
            p.fillRect(rect.adjusted(0, 0, -rect.width() / 2, 0), QColor(10, 20, 30));
    });
    img = render(*grid);
    const QRect c55 = grid->cellRect(5, 5);
    EXPECT_EQ(img.pixelColor(c55.left() + 1, c55.center().y()), QColor(10, 20, 30));
    EXPECT_EQ(img.pixelColor(c55.right() - 1, c55.center().y()), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(centre(*grid, 0, 4)), QColor(0, 0, 255));

    // Without default drawing the callback alone paints the cell.
    grid->setDefaultDrawing(false);
    grid->setDrawCell([](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState state) {
        p.fillRect(rect, state.testFlag(StringGrid::Selected) ? QColor(1, 2, 3) : QColor(40, 50, 60));
        if (row == 0 && col == 4)
            p.fillRect(rect, QColor(7, 7, 7));
    });
    img = render(*grid);
    EXPECT_EQ(img.pixelColor(centre(*grid, 0, 4)), QColor(7, 7, 7));
    EXPECT_EQ(img.pixelColor(centre(*grid, 3, 3)), QColor(1, 2, 3));
    EXPECT_EQ(img.pixelColor(centre(*grid, 2, 2)), QColor(40, 50, 60)); // no default text
    EXPECT_EQ(img.pixelColor(textCell.left() + 5, textCell.top() + 8), QColor(40, 50, 60));

    // The overlay paints over everything.
    grid->setDrawOverlay([&](QPainter &p) { p.fillRect(grid->cellRect(4, 4), QColor(9, 9, 9)); });
    img = render(*grid);
    EXPECT_EQ(img.pixelColor(centre(*grid, 4, 4)), QColor(9, 9, 9));
}

// The default drawing keeps its texts shaped and copies them as pictures
// over their cells; every pixel is what drawing each text in place paints
// (the drawing it replaced, here as a callback), on 32-bit pictures with
// and without alpha, at scale 1 and on high-density pictures, and again
// after the grid's font changed.
TEST(StringGrid, DefaultTextsPaintAsDrawingThemInPlace)
{
    GridData data(12, 8);
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 8; ++c)
            data.setCell(r, c, (r + c) % 5 == 0 ? QStringLiteral("出现总次数") : QString::number(r * 37 + c));
    const auto shown = [&](bool plain) {
        auto grid = makeGrid(12, 8, 1, 1, QSize(420, 260));
        grid->setRangeSelect(true);
        grid->setData(data);
        EXPECT_TRUE(grid->setCurrentCell(2, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(*grid, 4, 3));
        grid->clearFocus();
        // A callback that leaves its font on the painter: the default
        // drawing of the cells after it draws in that font.
        const QFont bold(QStringLiteral("宋体"), 11, QFont::Bold);
        const auto leaveFont = [bold](QPainter &p, int col) {
            if (col == 5)
                p.setFont(bold);
        };
        grid->setDrawCell([leaveFont](QPainter &p, int, int col, const QRect &, StringGrid::CellState) {
            leaveFont(p, col);
        });
        if (plain) {
            grid->setDefaultDrawing(false);
            StringGrid *g = grid.get();
            grid->setDrawCell([g, leaveFont](QPainter &p, int row, int col, const QRect &rect,
                                             StringGrid::CellState state) {
                const QPalette &pal = g->palette();
                const bool fixed = state.testFlag(StringGrid::Fixed);
                const bool highlighted = !fixed && state.testFlag(StringGrid::Selected);
                p.fillRect(rect, fixed         ? pal.color(QPalette::Button)
                                 : highlighted ? pal.color(QPalette::Highlight)
                                               : pal.color(QPalette::Base));
                p.setPen(pal.color(highlighted ? QPalette::HighlightedText : QPalette::Text));
                p.drawText(rect.left() + 2, rect.top() + 2 + QFontMetrics(g->font()).ascent(),
                           g->cell(row, col));
                leaveFont(p, col);
            });
        }
        return grid;
    };
    auto cached = shown(false);
    auto plain = shown(true);
    ASSERT_EQ(cached->selection(), plain->selection());
    ASSERT_EQ(cached->selection(), QRect(QPoint(2, 2), QPoint(3, 4)));

    const auto picture = [](StringGrid &grid, qreal ratio, QImage::Format format) {
        QImage img(grid.viewport()->size() * ratio, format);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::black);
        grid.viewport()->render(&img);
        return img;
    };
    QImage before;
    for (const QFont &font : {QApplication::font(), QFont(QStringLiteral("宋体"), 15, QFont::Bold)}) {
        cached->setFont(font);
        plain->setFont(font);
        for (const qreal ratio : {1.0, 2.0})
            for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
                SCOPED_TRACE(font.toString().toStdString() + " ratio " + std::to_string(ratio) + " format " +
                             std::to_string(int(format)));
                const QImage a = picture(*cached, ratio, format);
                const QImage b = picture(*plain, ratio, format);
                ASSERT_EQ(a.size(), b.size());
                int differing = 0;
                for (int y = 0; y < a.height(); ++y)
                    for (int x = 0; x < a.width(); ++x)
                        differing += a.pixel(x, y) != b.pixel(x, y);
                EXPECT_EQ(differing, 0);
                if (ratio == 1.0 && format == QImage::Format_RGB32) {
                    // The new font is what is painted.
                    if (!before.isNull()) {
                        EXPECT_NE(a, before);
                    }
                    before = a;
                }
            }
    }
}

// --- sizes -------------------------------------------------------------

TEST(StringGrid, RowHeightsShiftLaterRows)
{
    auto grid = makeGrid(100, 5, 1, 0);
    const QRect r4 = grid->cellRect(4, 1);
    EXPECT_EQ(r4.top(), 4 * kRowStep);

    grid->setRowHeight(2, 50);
    grid->setRowHeight(0, 30); // fixed rows may have their own height
    EXPECT_EQ(grid->rowHeight(2), 50);
    EXPECT_EQ(grid->rowHeight(3), 24);
    EXPECT_EQ(grid->cellRect(1, 1).top(), 31);
    EXPECT_EQ(grid->cellRect(2, 1), QRect(kColStep, 31 + kRowStep, 64, 50));
    EXPECT_EQ(grid->cellRect(3, 1).top(), 31 + kRowStep + 51);
    EXPECT_EQ(grid->cellRect(4, 1).top(), 31 + kRowStep + 51 + kRowStep);
    EXPECT_EQ(grid->cellAt(QPoint(70, 31 + kRowStep + 49)), (Cell{2, 1}));
    EXPECT_EQ(grid->cellAt(QPoint(70, 31 + kRowStep + 51)), (Cell{3, 1}));

    // Scrolled: the tall row is above the view, later rows are not shifted.
    grid->setTopRow(3);
    EXPECT_EQ(grid->cellRect(3, 1).top(), 31);
    EXPECT_TRUE(grid->cellRect(2, 1).isEmpty());
    EXPECT_EQ(grid->virtualCellRect(2, 1).top(), 31 - 51);

    // Back to the default height everywhere: uniform again.
    grid->setTopRow(1);
    grid->resetRowHeights();
    EXPECT_EQ(grid->cellRect(4, 1).top(), 4 * kRowStep);

    // Column widths and grid line width.
    grid->setColWidth(0, 100);
    grid->setGridLineWidth(0);
    EXPECT_EQ(grid->cellRect(1, 1), QRect(100, 24, 64, 24));
    EXPECT_EQ(grid->cellAt(QPoint(100, 24)), (Cell{1, 1}));
    EXPECT_EQ(grid->cellAt(QPoint(99, 23)), (Cell{0, 0}));
}

TEST(StringGrid, ColumnSizingByMouse)
{
    auto grid = makeGrid(10, 5, 1, 0);
    grid->setColSizing(true);
    QSignalSpy widths(grid.get(), &StringGrid::colWidthChanged);
    QWidget *vp = grid->viewport();
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(64, 10)); // the line right of column 0
    QTest::mouseMove(vp, QPoint(84, 10));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(84, 10));
    EXPECT_EQ(grid->colWidth(0), 84);
    EXPECT_EQ(grid->cellRect(0, 1).left(), 85);
    ASSERT_GE(widths.count(), 1);
    EXPECT_EQ(widths.last().at(1).toInt(), 84);
    // Not in normal rows.
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(84, 40));
    QTest::mouseMove(vp, QPoint(120, 40));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(120, 40));
    EXPECT_EQ(grid->colWidth(0), 84);
}

// --- hover -------------------------------------------------------------

TEST(StringGrid, MouseMoveReportsHoveredCell)
{
    auto grid = makeGrid(3, 4, 1, 1);
    QSignalSpy moved(grid.get(), &StringGrid::mouseMovedOverCell);
    QWidget *vp = grid->viewport();
    const auto last = [&]() {
        const QList<QVariant> args = moved.last();
        return Cell{args.at(0).toInt(), args.at(1).toInt()};
    };

    QTest::mouseMove(vp, centre(*grid, 2, 3));
    ASSERT_GE(moved.count(), 1);
    EXPECT_EQ(last(), (Cell{2, 3}));
    EXPECT_EQ(moved.last().at(2).toPoint(), centre(*grid, 2, 3));

    QTest::mouseMove(vp, centre(*grid, 0, 0)); // fixed cells too
    EXPECT_EQ(last(), (Cell{0, 0}));

    QTest::mouseMove(vp, QPoint(350, 250)); // right of / below the grid
    EXPECT_EQ(last(), Cell{});
}

TEST(StringGrid, DataChangedAfterBulkEdit)
{
    auto grid = makeGrid(10, 3, 1, 0);
    grid->setTopRow(5);
    grid->data().resize(500, 10);
    grid->data().setCell(499, 9, QStringLiteral("last"));
    grid->data().setColWidth(2, 30);
    grid->dataChanged();
    EXPECT_EQ(grid->rowCount(), 500);
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 500 - 11);
    EXPECT_EQ(grid->cellRect(1, 3).left(), 2 * kColStep + 31);
    grid->scrollToCell(499, 9);
    EXPECT_FALSE(grid->cellRect(499, 9).isEmpty());

    // Shrinking clamps the scroll position and the current cell.
    ASSERT_TRUE(grid->setCurrentCell(499, 9));
    grid->setRowCount(5);
    EXPECT_EQ(grid->topRow(), 1);
    EXPECT_EQ(grid->currentCell(), (Cell{4, 9}));
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 1);
}

} // namespace
