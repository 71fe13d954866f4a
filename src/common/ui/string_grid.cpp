#include "common/ui/string_grid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace {

// The pieces of one grid line, from … to (exclusive) along it, joined
// while they touch or overlap.
struct LineRun
{
    int from = 0;
    int to = 0;
    template <typename Fill> void add(int pieceFrom, int pieceTo, const Fill &fill)
    {
        if (to > from && pieceFrom <= to && pieceTo >= from) {
            from = std::min(from, pieceFrom);
            to = std::max(to, pieceTo);
            return;
        }
        flush(fill);
        from = pieceFrom;
        to = pieceTo;
    }
    template <typename Fill> void flush(const Fill &fill)
    {
        if (to > from)
            fill(from, to);
        to = from;
    }
};
constexpr int kTextMargin = 2;   // text at (left + 2, top + 2)
constexpr int kSizingMargin = 3; // pixels either side of a column edge
// Limit for dragging with the mouse only; setColWidth() accepts less.
constexpr int kMinColWidth = 2;
} // namespace

// ---------------------------------------------------------------------
// Axis

int StringGrid::Axis::indexAt(int p) const
{
    // Without a prefix array all items share one step, size plus line. A step of 0 must not be
    // divided by, so it gives index 0.
    if (prefix.empty()) {
        const int step = uniform + line;
        return step > 0 ? std::clamp(p / step, 0, count - 1) : 0;
    }
    // The item is the last one that starts at or before p, so a grid line counts to the item
    // before it. With starts 0, 21, 52 and the end 73, p = 20 gives item 0 and p = 21 gives item
    // 1.
    const auto it = std::upper_bound(prefix.begin(), prefix.end(), p);
    return std::clamp(int(it - prefix.begin()) - 1, 0, count - 1);
}

int StringGrid::Axis::virtualStart(int i) const
{
    if (i < fixed)
        return pos(i);
    return fixedExtent() + pos(i) - pos(first);
}

// Gives kHidden for an index out of range and for items scrolled out between the fixed ones and
// first. An item past the far edge still gets its position, which callers compare with the extent.
int StringGrid::Axis::viewStart(int i) const
{
    if (i < 0 || i >= count || (i >= fixed && i < first))
        return kHidden;
    return virtualStart(i);
}

// Pixels in the fixed part map directly, the others after adding back what is scrolled away. The
// result is -1 outside the viewport and in the empty area after the last item.
int StringGrid::Axis::indexAtView(int v, int extent) const
{
    if (v < 0 || v >= extent)
        return -1;
    const int fe = fixedExtent();
    if (v < fe)
        return indexAt(v);
    const int p = v - fe + pos(first);
    if (p >= total())
        return -1;
    return indexAt(p);
}

int StringGrid::Axis::firstToShow(int i, int extent) const
{
    // Least t in [fixed, i] with pos(i) + size(i) - pos(t) <= room.
    const int room = extent - fixedExtent();
    const int target = pos(i) + size(i) - room;
    int lo = fixed;
    int hi = i;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (pos(mid) >= target)
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

// Scrolling stops where the last item just fits. The result is never below fixed, which keeps the
// std::clamp calls on [fixed, maxFirst] valid.
int StringGrid::Axis::maxFirst(int extent) const
{
    return count <= fixed ? fixed : firstToShow(count - 1, extent);
}

// Last index whose size, without its grid line, ends inside the viewport; first - 1 when none
// does. A step of 21, one fixed item, first = 1 and an extent of 100 give 3: item 3 ends at 83,
// item 4 at 104.
int StringGrid::Axis::lastFullyVisible(int extent) const
{
    const int limit = extent - fixedExtent() + pos(first);
    int lo = first - 1; // "none"
    int hi = count - 1;
    while (lo < hi) {
        // Rounded up: with hi = lo + 1, a mid equal to lo would never advance the loop.
        const int mid = lo + (hi - lo + 1) / 2;
        if (pos(mid) + size(mid) <= limit)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

int StringGrid::Axis::viewEnd(int extent) const
{
    return std::min(extent, fixedExtent() + total() - pos(first));
}

// ---------------------------------------------------------------------
// Construction, data

StringGrid::StringGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a pressed button must arrive too, for the sizing cursor and
    // mouseMovedOverCell().
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    verticalScrollBar()->setTracking(m_thumbTracking);
    horizontalScrollBar()->setTracking(m_thumbTracking);
    m_rowSpans.reserve(128);
    m_colSpans.reserve(128);
    relayout();
}

StringGrid::~StringGrid() = default;

void StringGrid::setData(GridData data)
{
    m_data = std::move(data);
    dataChanged();
}

// Drops the own heights of removed rows, so that rows added later start at the default height.
// Both axes are marked dirty because widths may differ while the counts are unchanged.
void StringGrid::dataChanged()
{
    if (m_rowHeights.size() > size_t(m_data.rowCount()))
        m_rowHeights.resize(size_t(m_data.rowCount()));
    m_rowsDirty = true;
    m_colsDirty = true;
    relayout();
}

// Text does not affect the geometry, so only the cell is repainted, and nothing at all when it is
// out of view.
void StringGrid::setCell(int row, int col, const QString &text)
{
    m_data.setCell(row, col, text);
    const QRect r = cellRect(row, col);
    if (!r.isEmpty())
        viewport()->update(r);
}

void StringGrid::setRowCount(int rows)
{
    m_data.setRowCount(rows);
    dataChanged();
}

void StringGrid::setColCount(int cols)
{
    m_data.setColCount(cols);
    dataChanged();
}

// ---------------------------------------------------------------------
// Sizes

void StringGrid::setDefaultRowHeight(int height)
{
    height = std::max(0, height);
    if (height == m_defaultRowHeight)
        return;
    m_defaultRowHeight = height;
    m_rowsDirty = true;
    relayout();
}

// An entry of -1 or a missing one means the default height. The array may be shorter than the row
// count, or longer after rows were removed through data().
int StringGrid::rowHeight(int row) const
{
    if (row >= 0 && size_t(row) < m_rowHeights.size() && row < rowCount() && m_rowHeights[size_t(row)] >= 0)
        return m_rowHeights[size_t(row)];
    return m_defaultRowHeight;
}

// A negative height takes the row back to the default. The array is created only when a first row
// needs its own height, so uniform grids do without it.
void StringGrid::setRowHeight(int row, int height)
{
    if (row < 0 || row >= rowCount())
        return;
    height = std::max(-1, height);
    if (height < 0 && m_rowHeights.empty())
        return;
    if (m_rowHeights.size() < size_t(rowCount()))
        m_rowHeights.resize(size_t(rowCount()), -1);
    if (m_rowHeights[size_t(row)] == height)
        return;
    m_rowHeights[size_t(row)] = height;
    m_rowsDirty = true;
    relayout();
}

void StringGrid::resetRowHeights()
{
    if (m_rowHeights.empty())
        return;
    m_rowHeights.clear();
    m_rowsDirty = true;
    relayout();
}

void StringGrid::setDefaultColWidth(int width)
{
    m_data.setDefaultColWidth(std::max(0, width));
    m_colsDirty = true;
    relayout();
}

void StringGrid::setColWidth(int col, int width)
{
    if (col < 0 || col >= colCount())
        return;
    m_data.setColWidth(col, width < 0 ? -1 : width);
    m_colsDirty = true;
    relayout();
}

void StringGrid::setGridLineWidth(int width)
{
    width = std::max(0, width);
    if (width == m_gridLineWidth)
        return;
    m_gridLineWidth = width;
    m_rowsDirty = true;
    m_colsDirty = true;
    relayout();
}

void StringGrid::setGridLineColor(const QColor &color)
{
    m_gridLineColor = color;
    viewport()->update();
}

QSize StringGrid::gridExtent() const
{
    ensureGeometry();
    return {m_colAxis.total(), m_rowAxis.total()};
}

// The wanted number is kept even when there are fewer rows; rebuildRows() limits it to the count,
// so it takes full effect once rows are added.
void StringGrid::setFixedRows(int rows)
{
    m_fixedRows = std::max(0, rows);
    m_rowsDirty = true;
    relayout();
}

void StringGrid::setFixedCols(int cols)
{
    m_fixedCols = std::max(0, cols);
    m_colsDirty = true;
    relayout();
}

void StringGrid::setFixedColor(const QColor &color)
{
    m_fixedColor = color;
    viewport()->update();
}

// ---------------------------------------------------------------------
// Geometry bookkeeping

void StringGrid::ensureGeometry() const
{
    // A row or column count changed through data() is noticed even
    // without dataChanged(); changed widths need dataChanged().
    if (m_rowsDirty || m_rowAxis.count != m_data.rowCount())
        rebuildRows();
    if (m_colsDirty || m_colAxis.count != m_data.colCount())
        rebuildCols();
}

void StringGrid::rebuildRows() const
{
    Axis &a = m_rowAxis;
    a.count = m_data.rowCount();
    a.fixed = std::min(m_fixedRows, a.count);
    a.line = m_gridLineWidth;
    a.uniform = m_defaultRowHeight;
    a.prefix.clear();
    const int own = std::min(a.count, int(m_rowHeights.size()));
    const bool custom =
        std::any_of(m_rowHeights.begin(), m_rowHeights.begin() + own, [](int h) { return h >= 0; });
    if (custom) {
        a.prefix.resize(size_t(a.count) + 1);
        int p = 0;
        for (int i = 0; i < a.count; ++i) {
            a.prefix[size_t(i)] = p;
            const int h = i < own && m_rowHeights[size_t(i)] >= 0 ? m_rowHeights[size_t(i)] : a.uniform;
            p += h + a.line;
        }
        a.prefix[size_t(a.count)] = p;
    }
    // Keeps first inside the scrollable rows; the inner std::max keeps the bounds in order when
    // there are none.
    a.first = std::clamp(a.first, a.fixed, std::max(a.fixed, a.count - 1));
    m_rowsDirty = false;
}

void StringGrid::rebuildCols() const
{
    // Always a prefix array: few columns, and widths vary.
    Axis &a = m_colAxis;
    a.count = m_data.colCount();
    a.fixed = std::min(m_fixedCols, a.count);
    a.line = m_gridLineWidth;
    a.uniform = m_data.defaultColWidth();
    a.prefix.resize(size_t(a.count) + 1);
    int p = 0;
    for (int i = 0; i < a.count; ++i) {
        a.prefix[size_t(i)] = p;
        p += std::max(0, m_data.colWidth(i)) + a.line;
    }
    a.prefix[size_t(a.count)] = p;
    a.first = std::clamp(a.first, a.fixed, std::max(a.fixed, a.count - 1));
    m_colsDirty = false;
}

// The order matters: the selection is clamped against the rebuilt axes, and the scroll bars need
// the new totals.
void StringGrid::relayout()
{
    ensureGeometry();
    normalizeSelection();
    updateScrollBars();
    viewport()->update();
}

// Fits first of both axes to the viewport and copies it to the scroll bars, whose values are
// indexes, not pixels. Returns whether the top-left cell changed, leaving repaint and signal to
// the caller.
bool StringGrid::syncScrollBars()
{
    // Setting a bar can call back into scrollContentsBy(), and showing or hiding one into
    // resizeEvent(); the flag stops both from starting another round.
    if (m_syncingBars)
        return false;
    const QScopedValueRollback guard(m_syncingBars, true);
    ensureGeometry();
    const int oldTop = m_rowAxis.first;
    const int oldLeft = m_colAxis.first;
    // Showing or hiding a scroll bar resizes the viewport: repeat until
    // the viewport size is stable.
    for (int pass = 0; pass < 3; ++pass) {
        // At most three passes, so a bar that keeps coming and going cannot loop forever.
        const QSize vs = viewport()->size();
        const int maxTop = m_rowAxis.maxFirst(vs.height());
        const int maxLeft = m_colAxis.maxFirst(vs.width());
        m_rowAxis.first = std::clamp(m_rowAxis.first, m_rowAxis.fixed, maxTop);
        m_colAxis.first = std::clamp(m_colAxis.first, m_colAxis.fixed, maxLeft);

        QScrollBar *vb = verticalScrollBar();
        vb->setRange(m_rowAxis.fixed, maxTop);
        vb->setSingleStep(1);
        vb->setPageStep(std::max(1, m_rowAxis.lastFullyVisible(vs.height()) - m_rowAxis.first + 1));
        vb->setValue(m_rowAxis.first);

        QScrollBar *hb = horizontalScrollBar();
        hb->setRange(m_colAxis.fixed, maxLeft);
        hb->setSingleStep(1);
        hb->setPageStep(std::max(1, m_colAxis.lastFullyVisible(vs.width()) - m_colAxis.first + 1));
        hb->setValue(m_colAxis.first);

        if (viewport()->size() == vs)
            break;
    }
    return m_rowAxis.first != oldTop || m_colAxis.first != oldLeft;
}

void StringGrid::updateScrollBars()
{
    if (syncScrollBars()) {
        viewport()->update();
        emit topLeftChanged();
    }
}

// Common path of setTopRow(), setLeftCol() and the scrollTo functions. syncScrollBars() may limit
// the value once more, so the final one is compared with the old before the signal is sent.
void StringGrid::setFirst(Axis &axis, int first)
{
    ensureGeometry();
    const int extent = &axis == &m_rowAxis ? viewport()->height() : viewport()->width();
    first = std::clamp(first, axis.fixed, axis.maxFirst(extent));
    const int old = axis.first;
    if (first == old)
        return;
    axis.first = first;
    syncScrollBars();
    if (axis.first != old) {
        viewport()->update();
        emit topLeftChanged();
    }
}

void StringGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void StringGrid::scrollContentsBy(int, int)
{
    // The scroll bars moved (thumb, arrows, wheel, page clicks). Never
    // scroll pixels: the viewport is repainted from the new top-left.
    if (m_syncingBars)
        return;
    ensureGeometry();
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    if (top == m_rowAxis.first && left == m_colAxis.first)
        return;
    // syncScrollBars() set the ranges to run from fixed to maxFirst(), so the values are not
    // clamped again.
    m_rowAxis.first = top;
    m_colAxis.first = left;
    viewport()->update();
    emit topLeftChanged();
}

// ---------------------------------------------------------------------
// Scrolling

int StringGrid::topRow() const
{
    ensureGeometry();
    return m_rowAxis.first;
}

int StringGrid::leftCol() const
{
    ensureGeometry();
    return m_colAxis.first;
}

void StringGrid::setTopRow(int row)
{
    setFirst(m_rowAxis, row);
}

void StringGrid::setLeftCol(int col)
{
    setFirst(m_colAxis, col);
}

// Scrolls as little as possible: a row above the view becomes the first one, a row below moves up
// until it just fits, and a fully visible one leaves the view alone. Fixed rows do not scroll and
// are ignored.
void StringGrid::scrollToRow(int row)
{
    ensureGeometry();
    const Axis &a = m_rowAxis;
    if (row < a.fixed || row >= a.count)
        return;
    int first = a.first;
    if (row < first)
        first = row;
    else
        first = std::max(first, a.firstToShow(row, viewport()->height()));
    setFirst(m_rowAxis, first);
}

void StringGrid::scrollToCol(int col)
{
    ensureGeometry();
    const Axis &a = m_colAxis;
    if (col < a.fixed || col >= a.count)
        return;
    int first = a.first;
    if (col < first)
        first = col;
    else
        first = std::max(first, a.firstToShow(col, viewport()->width()));
    setFirst(m_colAxis, first);
}

void StringGrid::scrollToCell(int row, int col)
{
    scrollToRow(row);
    scrollToCol(col);
}

void StringGrid::setThumbTracking(bool on)
{
    m_thumbTracking = on;
    verticalScrollBar()->setTracking(on);
    horizontalScrollBar()->setTracking(on);
}

int StringGrid::visibleRowCount() const
{
    ensureGeometry();
    return std::max(0, m_rowAxis.lastFullyVisible(viewport()->height()) - m_rowAxis.first + 1);
}

int StringGrid::visibleColCount() const
{
    ensureGeometry();
    return std::max(0, m_colAxis.lastFullyVisible(viewport()->width()) - m_colAxis.first + 1);
}

// ---------------------------------------------------------------------
// Geometry queries

QRect StringGrid::cellRect(int row, int col) const
{
    // The result excludes the grid line and is not cut at the viewport's edge. It is empty for
    // cells scrolled out, past the edge or out of range.
    ensureGeometry();
    const int y = m_rowAxis.viewStart(row);
    const int x = m_colAxis.viewStart(col);
    if (y == kHidden || x == kHidden)
        return {};
    if (y >= viewport()->height() || x >= viewport()->width())
        return {};
    return {x, y, m_colAxis.size(col), m_rowAxis.size(row)};
}

// A point on a grid line belongs to the cell before it. Outside the viewport or past the last cell
// the result is invalid.
StringGrid::Cell StringGrid::cellAt(const QPoint &pos) const
{
    ensureGeometry();
    const int r = m_rowAxis.indexAtView(pos.y(), viewport()->height());
    const int c = m_colAxis.indexAtView(pos.x(), viewport()->width());
    if (r < 0 || c < 0)
        return {};
    return {r, c};
}

QRect StringGrid::virtualCellRect(int row, int col) const
{
    ensureGeometry();
    if (row < 0 || col < 0 || row >= m_rowAxis.count || col >= m_colAxis.count)
        return {};
    return {m_colAxis.virtualStart(col), m_rowAxis.virtualStart(row), m_colAxis.size(col),
            m_rowAxis.size(row)};
}

QRect StringGrid::scrollingArea() const
{
    ensureGeometry();
    const QRect all(QPoint(0, 0), viewport()->size());
    return all.intersected(
        QRect(QPoint(m_colAxis.fixedExtent(), m_rowAxis.fixedExtent()), QPoint(all.right(), all.bottom())));
}

QSize StringGrid::viewportSizeHint() const
{
    return gridExtent();
}

// ---------------------------------------------------------------------
// Selection

StringGrid::Cell StringGrid::clampToScrollable(int row, int col) const
{
    // Brings a cell into the non-fixed part: with 1 fixed row of 10, row -1 or 0 becomes 1 and row
    // 12 becomes 9. The axes must be up to date, since nothing is rebuilt here.
    const Axis &ra = m_rowAxis;
    const Axis &ca = m_colAxis;
    if (ra.count <= ra.fixed || ca.count <= ca.fixed)
        return {};
    return {row < 0 ? ra.fixed : std::clamp(row, ra.fixed, ra.count - 1),
            col < 0 ? ca.fixed : std::clamp(col, ca.fixed, ca.count - 1)};
}

// A shrunken grid pulls both ends of the selection back inside, and an unset current cell becomes
// the first non-fixed one. No signal is sent for this.
void StringGrid::normalizeSelection()
{
    m_cur = clampToScrollable(m_cur.row, m_cur.col);
    if (!m_cur.isValid() || !m_rangeSelect)
        m_selEnd = m_cur;
    else
        m_selEnd = clampToScrollable(m_selEnd.row, m_selEnd.col);
}

// The range in cells, x being the column and y the row, corners included. Current cell (row 5,
// column 2) and end (row 3, column 4) give columns 2 to 4 and rows 3 to 5.
QRect StringGrid::selection() const
{
    if (!m_cur.isValid())
        return {};
    const Cell end = m_rangeSelect && m_selEnd.isValid() ? m_selEnd : m_cur;
    int left = std::min(m_cur.col, end.col);
    int right = std::max(m_cur.col, end.col);
    if (m_rowSelect) {
        left = std::min(m_fixedCols, colCount() - 1);
        right = colCount() - 1;
    }
    return QRect(QPoint(left, std::min(m_cur.row, end.row)), QPoint(right, std::max(m_cur.row, end.row)));
}

bool StringGrid::isSelected(int row, int col) const
{
    return selection().contains(col, row);
}

void StringGrid::setRowSelect(bool on)
{
    if (on == m_rowSelect)
        return;
    m_rowSelect = on;
    viewport()->update();
    emit selectionChanged();
}

// Either switch leaves just the current cell selected; the signal is sent only if a larger range
// was given up.
void StringGrid::setRangeSelect(bool on)
{
    if (on == m_rangeSelect)
        return;
    m_rangeSelect = on;
    const bool collapsed = m_selEnd != m_cur;
    m_selEnd = m_cur;
    if (collapsed) {
        viewport()->update();
        emit selectionChanged();
    }
}

void StringGrid::setSelectionVisible(bool on)
{
    m_selectionVisible = on;
    viewport()->update();
}

// Asks the listeners whether the cell may become current. They write through a pointer to a local
// variable, so they must be connected directly, not queued.
bool StringGrid::selectCell(int row, int col)
{
    bool allow = true;
    emit cellSelecting(row, col, &allow);
    return allow;
}

// Refuses fixed and missing cells, where moveCurrent() would take the nearest allowed one. Also
// false when a listener of cellSelecting() objects.
bool StringGrid::setCurrentCell(int row, int col)
{
    ensureGeometry();
    if (row < m_rowAxis.fixed || row >= m_rowAxis.count || col < m_colAxis.fixed || col >= m_colAxis.count)
        return false;
    return moveCurrent(row, col);
}

// Asks, repaints the old and the new range, scrolls, then signals, so listeners of cellSelected()
// find the new state in place. False means a refusal or a grid without non-fixed cells.
bool StringGrid::moveCurrent(int row, int col)
{
    ensureGeometry();
    const Cell target = clampToScrollable(row, col);
    if (!target.isValid())
        return false;
    const auto show = [this](const Cell &c) {
        if (m_rowSelect)
            scrollToRow(c.row);
        else
            scrollToCell(c.row, c.col);
    };
    if (target == m_cur) {
        if (m_selEnd != m_cur) {
            updateCellRange(selection());
            m_selEnd = m_cur;
            emit selectionChanged();
        }
        show(target);
        return true;
    }
    // Asked before anything changes, so that a refusal leaves selection and view as they were.
    if (!selectCell(target.row, target.col))
        return false;
    // selection() follows m_cur and m_selEnd: this call covers the range to be cleared, the one
    // below the new cell.
    updateCellRange(selection());
    m_cur = target;
    m_selEnd = target;
    updateCellRange(selection());
    show(target);
    emit cellSelected(target.row, target.col);
    emit selectionChanged();
    return true;
}

// Moves the far corner while m_cur stays as the anchor. Here selectionChanged() is sent without
// cellSelecting() or cellSelected(); without range selection it becomes an ordinary move.
void StringGrid::moveSelectionEnd(int row, int col)
{
    if (!m_rangeSelect || !m_cur.isValid()) {
        moveCurrent(row, col);
        return;
    }
    const Cell target = clampToScrollable(row, col);
    if (!target.isValid())
        return;
    if (target != m_selEnd) {
        updateCellRange(selection());
        m_selEnd = target;
        updateCellRange(selection());
        emit selectionChanged();
    }
    if (m_rowSelect)
        scrollToRow(target.row);
    else
        scrollToCell(target.row, target.col);
}

void StringGrid::updateCellRange(const QRect &cells)
{
    // Repaint the visible part of a range of non-fixed cells.
    if (!cells.isValid())
        return;
    ensureGeometry();
    // Finds the pixels from v0 up to, but not including, v1 of the items lo to hi. lo is raised to
    // first because earlier items are hidden and have no position in the view.
    const auto span = [](const Axis &a, int lo, int hi, int extent, int &v0, int &v1) {
        lo = std::max({lo, a.first, a.fixed});
        hi = std::min(hi, a.count - 1);
        if (lo > hi)
            return false;
        v0 = a.viewStart(lo);
        if (v0 == kHidden || v0 >= extent)
            return false;
        v1 = std::min(extent, a.viewStart(hi) + a.size(hi) + a.line);
        return true;
    };
    int x0, x1, y0, y1;
    if (span(m_colAxis, cells.left(), cells.right(), viewport()->width(), x0, x1) &&
        span(m_rowAxis, cells.top(), cells.bottom(), viewport()->height(), y0, y1))
        viewport()->update(QRect(x0, y0, x1 - x0, y1 - y0));
}

// ---------------------------------------------------------------------
// Painting

void StringGrid::setDrawCell(DrawCellFn fn)
{
    m_drawCell = std::move(fn);
    viewport()->update();
}

void StringGrid::setMergedBlocks(MergedBlockFn fn)
{
    m_mergedBlock = std::move(fn);
    viewport()->update();
}

void StringGrid::setDefaultDrawing(bool on)
{
    m_defaultDrawing = on;
    viewport()->update();
}

void StringGrid::setDrawOverlay(DrawOverlayFn fn)
{
    m_drawOverlay = std::move(fn);
    viewport()->update();
}

// Starts at first and stops at the first item past the extent or the clip, so the cost depends on
// what is visible, not on the row count.
void StringGrid::collectSpans(const Axis &a, int extent, int lo, int hi, std::vector<Span> &out) const
{
    // The items of one direction that are visible and meet the clip
    // range [lo, hi]: the fixed ones, then from first on.
    out.clear();
    for (int i = 0; i < a.fixed; ++i) {
        const int start = a.pos(i);
        if (start >= extent || start > hi)
            return;
        const int size = a.size(i);
        if (start + size + a.line > lo)
            out.push_back({i, start, size});
    }
    // Shift from grid to viewport pixels. With a step of 21, one fixed item and first = 5 it is 21
    // - 105 = -84, which puts item 5 at 21.
    const int base = a.fixedExtent() - a.pos(a.first);
    for (int i = a.first; i < a.count; ++i) {
        const int start = base + a.pos(i);
        if (start >= extent || start > hi)
            break;
        const int size = a.size(i);
        // The line counts too: when the clip touches only an item's grid line, the item must be
        // listed or the line would not be redrawn.
        if (start + size + a.line > lo)
            out.push_back({i, start, size});
    }
}

void StringGrid::paintEvent(QPaintEvent *event)
{
    ensureGeometry();
    QPainter p(viewport());
    // Pictures drawn at a scale other than their own (a high-density
    // screen) are interpolated, not blown up pixel by pixel.
    if (viewport()->devicePixelRatioF() != 1.0)
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect clip = event->rect();
    const int vw = viewport()->width();
    const int vh = viewport()->height();

    preparePaint(p);
    collectSpans(m_rowAxis, vh, clip.top(), clip.bottom(), m_rowSpans);
    collectSpans(m_colAxis, vw, clip.left(), clip.right(), m_colSpans);
    paintCells(p);

    // Grid lines after the cells (they also cover text running over a
    // cell's edge), then the empty area right of and below the grid.
    const int gridRight = m_colAxis.viewEnd(vw);
    const int gridBottom = m_rowAxis.viewEnd(vh);
    const int line = m_gridLineWidth;
    if (line > 0 && !m_mergedBlock) {
        for (const Span &cs : m_colSpans)
            p.fillRect(QRect(cs.start + cs.size, 0, line, gridBottom), m_paint.lines);
        for (const Span &rs : m_rowSpans)
            p.fillRect(QRect(0, rs.start + rs.size, gridRight, line), m_paint.lines);
    } else if (line > 0) {
        paintMergedGridLines(p);
    }
    if (gridRight < vw)
        p.fillRect(QRect(gridRight, 0, vw - gridRight, vh), m_paint.base);
    if (gridBottom < vh)
        p.fillRect(QRect(0, gridBottom, gridRight, vh - gridBottom), m_paint.base);

    drawOverlay(p);
}

void StringGrid::preparePaint(QPainter &p)
{
    // Colours and pens once per paint; pens are rebuilt only when their
    // colour changed (a QPen owns heap data).
    const QPalette &pal = palette();
    m_paint.base = pal.color(QPalette::Base);
    m_paint.fixed = m_fixedColor.isValid() ? m_fixedColor : pal.color(QPalette::Button);
    m_paint.highlight = pal.color(QPalette::Highlight);
    m_paint.lines = m_gridLineColor;
    if (m_paint.text.color() != pal.color(QPalette::Text) || m_paint.text.style() != Qt::SolidLine)
        m_paint.text = QPen(pal.color(QPalette::Text));
    if (m_paint.highlightedText.color() != pal.color(QPalette::HighlightedText))
        m_paint.highlightedText = QPen(pal.color(QPalette::HighlightedText));
    if (m_paint.focus.color() != pal.color(QPalette::WindowText) || m_paint.focus.style() != Qt::DotLine)
        m_paint.focus = QPen(pal.color(QPalette::WindowText), 0, Qt::DotLine);
    p.setFont(font());
    m_paint.ascent = p.fontMetrics().ascent();
    m_paint.font = p.font();
    m_texts.setFont(font());
}

// The cells of the spans collected for this paint, each in its state.
void StringGrid::paintCells(QPainter &p)
{
    const bool focused = hasFocus();
    const QRect sel = selection();
    const int fixedRows = m_rowAxis.fixed;
    const int fixedCols = m_colAxis.fixed;
    const int line = m_gridLineWidth;
    QRect rect;
    for (const Span &rs : m_rowSpans) {
        const bool fixedRow = rs.index < fixedRows;
        const bool rowSelected = !fixedRow && rs.index >= sel.top() && rs.index <= sel.bottom();
        const bool currentRow = focused && rs.index == m_cur.row;
        for (const Span &cs : m_colSpans) {
            rect.setRect(cs.start, rs.start, cs.size, rs.size);
            // Inside a merged block no grid line is drawn: the cell takes
            // the line's place on its right and below, so that the block
            // is painted without a gap.
            if (m_mergedBlock && line > 0) {
                const QRect block = m_mergedBlock(rs.index, cs.index);
                if (!block.isEmpty()) {
                    if (cs.index < block.right())
                        rect.setWidth(rect.width() + line);
                    if (rs.index < block.bottom())
                        rect.setHeight(rect.height() + line);
                }
            }
            CellState state = Normal;
            if (fixedRow || cs.index < fixedCols) {
                state = Fixed;
            } else {
                if (rowSelected && cs.index >= sel.left() && cs.index <= sel.right())
                    state |= Selected;
                if (currentRow && cs.index == m_cur.col)
                    state |= Focused;
            }
            drawCell(p, rs.index, cs.index, rect, state);
        }
    }
}

// The grid lines of a grid with merged blocks: line by cell edge, left out
// between two cells of one block.
void StringGrid::paintMergedGridLines(QPainter &p)
{
    const int line = m_gridLineWidth;
    const auto sameBlock = [this](int row, int col, int nextRow, int nextCol) {
        const QRect block = m_mergedBlock(row, col);
        return !block.isEmpty() && block.contains(nextCol, nextRow) &&
               m_mergedBlock(nextRow, nextCol) == block;
    };
    if (m_paint.lines.alpha() == 255) {
        // Opaque lines give the same pixels in any order: the pieces
        // of one line that touch are filled as one rectangle (a chart
        // of thousands of cells would otherwise fill two a cell).
        for (const Span &cs : m_colSpans) {
            const auto fill = [&](int from, int to) {
                p.fillRect(QRect(cs.start + cs.size, from, line, to - from), m_paint.lines);
            };
            LineRun run;
            for (const Span &rs : m_rowSpans)
                if (!sameBlock(rs.index, cs.index, rs.index, cs.index + 1))
                    run.add(rs.start, rs.start + rs.size + line, fill);
            run.flush(fill);
        }
        for (const Span &rs : m_rowSpans) {
            const auto fill = [&](int from, int to) {
                p.fillRect(QRect(from, rs.start + rs.size, to - from, line), m_paint.lines);
            };
            LineRun run;
            for (const Span &cs : m_colSpans)
                if (!sameBlock(rs.index, cs.index, rs.index + 1, cs.index))
                    run.add(cs.start, cs.start + cs.size + line, fill);
            run.flush(fill);
        }
    } else {
        for (const Span &rs : m_rowSpans)
            for (const Span &cs : m_colSpans) {
                if (!sameBlock(rs.index, cs.index, rs.index, cs.index + 1))
                    p.fillRect(QRect(cs.start + cs.size, rs.start, line, rs.size + line), m_paint.lines);
                if (!sameBlock(rs.index, cs.index, rs.index + 1, cs.index))
                    p.fillRect(QRect(cs.start, rs.start + rs.size, cs.size + line, line), m_paint.lines);
            }
    }
}

// The callback draws on top of the default cell, or alone when default drawing is off. The painter
// is not saved around it: what it sets stays set for the cells after it.
void StringGrid::drawCell(QPainter &painter, int row, int col, const QRect &rect, CellState state)
{
    if (m_defaultDrawing)
        drawDefaultCell(painter, row, col, rect, state);
    if (m_drawCell)
        m_drawCell(painter, row, col, rect, state);
}

void StringGrid::drawDefaultCell(QPainter &painter, int row, int col, const QRect &rect,
                                 CellState state) const
{
    // Relies on the colours and pens in m_paint, which paintEvent() fills before the first cell.
    const bool fixed = state.testFlag(Fixed);
    const bool highlighted = !fixed && m_selectionVisible && state.testFlag(Selected);
    const QColor &background = fixed ? m_paint.fixed : highlighted ? m_paint.highlight : m_paint.base;
    painter.fillRect(rect, background);
    const QString text = m_data.cell(row, col);
    if (!text.isEmpty()) {
        const QPen &pen = highlighted ? m_paint.highlightedText : m_paint.text;
        // In the painter's font, which a callback may have changed.
        TextLayoutCache *texts = &m_texts;
        if (painter.font() != m_paint.font) {
            m_otherTexts.setFont(painter.font());
            texts = &m_otherTexts;
        }
        texts->drawOver(painter, QPoint(rect.left() + kTextMargin, rect.top() + kTextMargin + m_paint.ascent),
                        text, pen.color(), background, rect);
    }
    if (state.testFlag(Focused) && !m_rowSelect && rect.width() > 1 && rect.height() > 1) {
        painter.setPen(m_paint.focus);
        painter.setBrush(Qt::NoBrush);
        // drawRect() with a thin pen covers one pixel more than the rect's width and height, hence
        // the -1.
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void StringGrid::drawOverlay(QPainter &painter)
{
    if (m_drawOverlay)
        m_drawOverlay(painter);
}

// ---------------------------------------------------------------------
// Keyboard

void StringGrid::keyPressEvent(QKeyEvent *event)
{
    ensureGeometry();
    // Without a current cell the base class gets the key and can still scroll through the bars.
    if (!m_cur.isValid()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    const bool extend = m_rangeSelect && mods.testFlag(Qt::ShiftModifier);
    // Shift moves the far corner of the range, a plain key the current cell.
    const Cell from = extend ? m_selEnd : m_cur;
    int r = from.row;
    int c = from.col;
    int top = m_rowAxis.first;
    int left = m_colAxis.first;
    const int page = std::max(1, visibleRowCount());
    const int firstRow = m_rowAxis.fixed;
    const int firstCol = m_colAxis.fixed;
    const int lastRow = m_rowAxis.count - 1;
    const int lastCol = m_colAxis.count - 1;

    switch (event->key()) {
    // Ctrl with an arrow scrolls the view by one and leaves the selection alone.
    case Qt::Key_Up: ctrl ? --top : --r; break;
    case Qt::Key_Down: ctrl ? ++top : ++r; break;
    case Qt::Key_Left:
        if (ctrl)
            --left;
        else
            m_rowSelect ? --r : --c;
        break;
    case Qt::Key_Right:
        if (ctrl)
            ++left;
        else
            m_rowSelect ? ++r : ++c;
        break;
    case Qt::Key_PageUp:
        // View and cell move by the same number of rows, so away from the ends the cell keeps its
        // place on the screen: with 3 visible rows, top 1 and row 2 become top 4 and row 5.
        r -= page;
        top -= page;
        break;
    case Qt::Key_PageDown:
        r += page;
        top += page;
        break;
    case Qt::Key_Home:
        if (ctrl) {
            r = firstRow;
            c = firstCol;
        } else {
            // With whole rows selected there is no column to go to, so the plain key goes to the
            // first row.
            m_rowSelect ? r = firstRow : c = firstCol;
        }
        break;
    case Qt::Key_End:
        if (ctrl) {
            r = lastRow;
            c = lastCol;
        } else {
            m_rowSelect ? r = lastRow : c = lastCol;
        }
        break;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    event->accept();
    // As in TStringGrid: move the view first, then the cell (which
    // scrolls the least needed to stay visible).
    if (top != m_rowAxis.first)
        setTopRow(top);
    // top and left may be out of range at this point; setFirst() limits them.
    if (left != m_colAxis.first)
        setLeftCol(left);
    r = std::clamp(r, firstRow, lastRow);
    c = std::clamp(c, firstCol, lastCol);
    // Needed for Ctrl with an arrow: going on would call moveCurrent(), which would scroll the
    // current cell back into view.
    if (r == from.row && c == from.col)
        return;
    if (extend)
        moveSelectionEnd(r, c);
    else
        moveCurrent(r, c);
}

// ---------------------------------------------------------------------
// Mouse

int StringGrid::sizingColAt(const QPoint &pos)
{
    ensureGeometry();
    if (!m_colSizing || pos.y() < 0 || pos.y() >= std::min(m_rowAxis.fixedExtent(), viewport()->height()))
        return -1;
    // Overwrites m_colSpans, which paintEvent() fills anew for itself.
    collectSpans(m_colAxis, viewport()->width(), 0, viewport()->width(), m_colSpans);
    for (const Span &s : m_colSpans) {
        const int edge = s.start + s.size; // first pixel of the grid line
        // An edge at 100 with a line of 1 is caught from 97 to 103. Where two edges are close
        // together, the left one wins.
        if (pos.x() >= edge - kSizingMargin && pos.x() < edge + m_colAxis.line + kSizingMargin)
            return s.index;
    }
    return -1;
}

int StringGrid::dragIndex(const Axis &a, int v, int extent) const
{
    // The item a drag at v selects; beyond the edges it scrolls one item.
    if (a.count <= a.fixed)
        return -1;
    // Before the end of the fixed part: one item back, but not into the fixed ones.
    if (v < a.fixedExtent())
        return std::max(a.fixed, a.first - 1);
    // Past the far edge: the first item that does not fit completely. If item 3 is the last full
    // one this is 4, which the caller scrolls into view, so the grid advances with each mouse
    // move.
    if (v >= extent)
        return std::min(a.count - 1, std::max(a.first, a.lastFullyVisible(extent) + 1));
    const int i = a.indexAtView(v, extent);
    return i < 0 ? a.count - 1 : i;
}

void StringGrid::mousePressEvent(QMouseEvent *event)
{
    ensureGeometry();
    const QPoint pos = event->position().toPoint();
    const Cell hit = cellAt(pos);
    m_pressCell = hit;
    m_dragging = false;
    m_sizingCol = -1;
    if (event->button() == Qt::LeftButton) {
        const int sizing = sizingColAt(pos);
        if (sizing >= 0) {
            m_sizingCol = sizing;
            // Distance from the pointer to the column's edge, kept while dragging so that the
            // column does not jump. Pressed at 98 with the edge at 100 it is 2; with the column's
            // start at 40, moving to 108 gives a width of 108 + 2 - 40 = 70.
            m_sizingOffset = m_colAxis.viewStart(sizing) + m_colAxis.size(sizing) - pos.x();
        } else if (hit.isValid() && hit.row >= m_rowAxis.fixed && hit.col >= m_colAxis.fixed) {
            // Fixed cells are never selected by a click.
            if (m_rangeSelect && event->modifiers().testFlag(Qt::ShiftModifier) && m_cur.isValid()) {
                moveSelectionEnd(hit.row, hit.col);
                m_dragging = true;
            } else {
                // A refused move starts no drag.
                m_dragging = moveCurrent(hit.row, hit.col);
            }
        }
    }
    // After the selection moved, as TStringGrid's OnMouseDown.
    emit cellPressed(hit.row, hit.col, event->button(), pos);
    event->accept();
}

void StringGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (m_sizingCol >= 0) {
        const int start = m_colAxis.viewStart(m_sizingCol);
        if (start != kHidden) {
            const int width = std::max(kMinColWidth, pos.x() + m_sizingOffset - start);
            if (width != colWidth(m_sizingCol)) {
                setColWidth(m_sizingCol, width);
                emit colWidthChanged(m_sizingCol, width);
            }
        }
    } else if (m_dragging) {
        const int r = dragIndex(m_rowAxis, pos.y(), viewport()->height());
        const int c = dragIndex(m_colAxis, pos.x(), viewport()->width());
        if (r >= 0 && c >= 0) {
            if (m_rangeSelect)
                moveSelectionEnd(r, c);
            else
                moveCurrent(r, c);
        }
    } else if (m_colSizing) {
        const bool onEdge = sizingColAt(pos) >= 0;
        if (onEdge != m_sizingCursor) {
            m_sizingCursor = onEdge;
            if (onEdge)
                viewport()->setCursor(Qt::SplitHCursor);
            else
                viewport()->unsetCursor();
        }
    }
    const Cell hit = cellAt(pos);
    // Sent during drags as well, and with an invalid cell for points outside the cells.
    emit mouseMovedOverCell(hit.row, hit.col, pos);
    event->accept();
}

void StringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const bool wasSizing = m_sizingCol >= 0;
    m_sizingCol = -1;
    m_dragging = false;
    const Cell hit = cellAt(pos);
    const Cell pressed = m_pressCell;
    m_pressCell = {};
    // A click needs press and release on the same cell; the end of a column drag does not count as
    // one.
    if (!wasSizing && event->button() == Qt::LeftButton && hit.isValid() && hit == pressed)
        emit cellClicked(hit.row, hit.col);
    event->accept();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Qt replaces the second press by the double click: handle it as a
    // press too, so press / click signals come for both clicks.
    mousePressEvent(event);
    if (event->button() == Qt::LeftButton && m_pressCell.isValid())
        emit cellDoubleClicked(m_pressCell.row, m_pressCell.col);
}

bool StringGrid::viewportEvent(QEvent *event)
{
    // No further move arrives once the pointer has left, so the cursor is reset here and listeners
    // get -1 as the sign that no cell is under it.
    if (event->type() == QEvent::Leave) {
        if (m_sizingCursor) {
            m_sizingCursor = false;
            viewport()->unsetCursor();
        }
        emit mouseMovedOverCell(-1, -1, QPoint(-1, -1));
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void StringGrid::setColSizing(bool on)
{
    m_colSizing = on;
    // With sizing off mouseMoveEvent() no longer touches the cursor, so a split cursor must be
    // removed now.
    if (!on && m_sizingCursor) {
        m_sizingCursor = false;
        viewport()->unsetCursor();
    }
}

// Only the current cell shows the focus, so repainting it is enough; for an invalid or hidden one
// cellRect() is empty.
void StringGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    const QRect r = cellRect(m_cur.row, m_cur.col);
    if (!r.isEmpty())
        viewport()->update(r);
}

// Takes away the focus frame, which paintEvent() asks for only while hasFocus() is true.
void StringGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    const QRect r = cellRect(m_cur.row, m_cur.col);
    if (!r.isEmpty())
        viewport()->update(r);
}
