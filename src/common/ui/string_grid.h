#pragma once

#include "common/grid_data.h"
#include "common/ui/text_layout_cache.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <functional>
#include <vector>

class QPainter;

// StringGrid: the one grid widget of the program (a Delphi TStringGrid in
// Qt form). Every window of Numyra is a grid of text cells: the draw table
// (10,000 rows x 36 columns), the chart grids (up to ~80 columns), the
// statistics table, small value grids drawn as pictures, the one-row digit
// picker.
//
// Why not QTableView: those windows need fixed rows AND fixed columns that
// stay in place while the rest scrolls (a QTableView only has its headers),
// captions merged over several fixed cells and trend lines and marks drawn
// over the cells (cell callbacks are not clipped; drawOverlay paints last
// and virtualCellRect() places off-screen ends), and owner-drawn cells addressed by
// (row, column) the way the original program draws them. A model/view
// stack with a delegate per cell is also much slower than painting the
// visible cells straight from a GridData. Here scrolling and painting cost
// is proportional to the visible cells only: row and column positions are
// O(1) (uniform rows) or a lazily rebuilt prefix array with binary search,
// and painting walks the visible cells without heap allocation per cell.
//
// Conventions (as in TStringGrid):
//  - cells are addressed (row, col); rows [0, fixedRows) and columns
//    [0, fixedCols) are fixed: they never scroll and cannot be selected;
//  - every cell is followed by a grid line of gridLineWidth() pixels on its
//    right and bottom; cellRect() excludes that line, cellAt() counts it
//    as part of the cell before it;
//  - scrolling is by whole rows and columns: topRow() and leftCol() are the
//    first visible non-fixed row and column;
//  - the current cell (row(), col()) is never a fixed cell. Moving it asks
//    selectCell() first (the cellSelecting signal may veto), then emits
//    cellSelected. This holds for clicks, keys and setCurrentCell().
//  - selection() is a QRect in cell units: x = column, y = row, inclusive
//    (left()/right() are the first/last selected columns, top()/bottom()
//    the first/last selected rows). With range selection the current cell
//    is the fixed corner and the other corner follows the drag or
//    Shift+keys (no veto for that corner, selectionChanged is emitted).
//  - keys: arrows move one cell (Left/Right move rows with rowSelect);
//    PageUp/PageDown move the cell and the view by a page; Home/End go to
//    the first/last column (row with rowSelect); Ctrl+Home/End to the
//    first/last cell; Ctrl+arrows scroll without moving the cell.
//
// Cell texts live in a GridData. After bulk changes through data() call
// dataChanged() (scroll ranges, repaint); setCell() repaints one cell.
class StringGrid : public QAbstractScrollArea
{
    Q_OBJECT
  public:
    enum CellStateFlag {
        Normal = 0x0,
        Fixed = 0x1,    // a fixed row or column
        Selected = 0x2, // inside selection()
        Focused = 0x4,  // the current cell while the grid has keyboard focus
    };
    Q_DECLARE_FLAGS(CellState, CellStateFlag)

    // A cell address; (-1, -1) is "no cell".
    struct Cell
    {
        int row = -1;
        int col = -1;
        bool isValid() const { return row >= 0 && col >= 0; }
        bool operator==(const Cell &) const = default;
    };

    // Paints one cell. The painter is not clipped to rect (a callback may
    // paint a caption spanning cells); a callback that changes the
    // painter's font, clip or transform must restore it. Pen and brush may
    // be left changed. Cells are painted row by row, left to right, so a
    // later cell covers what an earlier one drew over its edge.
    using DrawCellFn = std::function<void(QPainter &, int row, int col, const QRect &rect, CellState state)>;
    // Paints over the finished cells (trend lines, merged captions).
    using DrawOverlayFn = std::function<void(QPainter &)>;
    // The block of cells that show one merged caption, as columns
    // left() … right() and rows top() … bottom(), for a cell inside one;
    // an empty rectangle for any other cell.
    using MergedBlockFn = std::function<QRect(int row, int col)>;

    explicit StringGrid(QWidget *parent = nullptr);
    ~StringGrid() override;

    // --- cells ---------------------------------------------------------
    GridData &data() { return m_data; }
    const GridData &data() const { return m_data; }
    void setData(GridData data);
    // Call after changing data() directly: sizes, scroll ranges, repaint.
    void dataChanged();
    QString cell(int row, int col) const { return m_data.cell(row, col); }
    bool hasText(int row, int col) const { return m_data.hasText(row, col); }
    // Stores the text and repaints that cell only.
    void setCell(int row, int col, const QString &text);
    int rowCount() const { return m_data.rowCount(); }
    int colCount() const { return m_data.colCount(); }
    void setRowCount(int rows);
    void setColCount(int cols);

    // --- sizes (pixels) ----------------------------------------------
    int defaultRowHeight() const { return m_defaultRowHeight; }
    void setDefaultRowHeight(int height);
    int rowHeight(int row) const;
    // A negative height gives the row back the default height. Costs
    // O(rowCount) once per call (prefix array), meant for a few rows.
    void setRowHeight(int row, int height);
    void resetRowHeights();
    int defaultColWidth() const { return m_data.defaultColWidth(); }
    void setDefaultColWidth(int width);
    int colWidth(int col) const { return m_data.colWidth(col); }
    void setColWidth(int col, int width);
    int gridLineWidth() const { return m_gridLineWidth; }
    void setGridLineWidth(int width); // 0 allowed
    QColor gridLineColor() const { return m_gridLineColor; }
    void setGridLineColor(const QColor &color);
    // Size of all cells with their grid lines, as if nothing scrolled.
    QSize gridExtent() const;

    // --- fixed rows and columns --------------------------------------
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);
    int fixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);
    // Background of fixed cells; invalid = palette button colour.
    QColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor &color);

    // --- scrolling ---------------------------------------------------
    int topRow() const;
    void setTopRow(int row); // clamped to the scroll range
    int leftCol() const;
    void setLeftCol(int col);
    // Scroll the least so that the row / column / cell is entirely visible.
    void scrollToRow(int row);
    void scrollToCol(int col);
    void scrollToCell(int row, int col);
    // Scrolling follows the scroll bar thumb while it is dragged (default).
    bool thumbTracking() const { return m_thumbTracking; }
    void setThumbTracking(bool on);
    // Non-fixed rows / columns entirely visible from topRow() / leftCol().
    int visibleRowCount() const;
    int visibleColCount() const;

    // --- geometry ----------------------------------------------------
    // Viewport rectangle of a cell (grid line excluded), or an empty QRect
    // when no part of the cell is visible.
    QRect cellRect(int row, int col) const;
    // The cell under a viewport point, or (-1, -1).
    Cell cellAt(const QPoint &pos) const;
    // Where a cell lies for the current scroll position even when it is
    // off screen or scrolled under the fixed cells (negative or beyond the
    // viewport), for overlays drawing lines to cells that are not shown.
    // Empty only for an address outside the grid.
    QRect virtualCellRect(int row, int col) const;
    // The viewport part showing non-fixed cells (overlays clip to it).
    QRect scrollingArea() const;

    // --- current cell and selection ----------------------------------
    int row() const { return m_cur.row; }
    int col() const { return m_cur.col; }
    Cell currentCell() const { return m_cur; }
    // Asks selectCell() (cellSelecting may veto); false when vetoed, out of
    // range or fixed. Collapses the selection and scrolls the cell into view.
    bool setCurrentCell(int row, int col);
    bool rowSelect() const { return m_rowSelect; }
    void setRowSelect(bool on); // the whole row is selected
    bool rangeSelect() const { return m_rangeSelect; }
    void setRangeSelect(bool on); // drag / Shift select a rectangle
    // Cells x = column, y = row, inclusive; null QRect when no current cell.
    QRect selection() const;
    bool isSelected(int row, int col) const;
    // Whether default drawing paints selected cells in the highlight
    // colour (the Selected flag is passed to callbacks either way).
    bool selectionVisible() const { return m_selectionVisible; }
    void setSelectionVisible(bool on);

    // --- drawing -----------------------------------------------------
    void setDrawCell(DrawCellFn fn);
    // true: default drawing first, then the callback paints over it;
    // false: the callback alone paints the cell (nothing without one).
    bool defaultDrawing() const { return m_defaultDrawing; }
    void setDefaultDrawing(bool on);
    void setDrawOverlay(DrawOverlayFn fn);
    // Grid lines are not drawn inside merged blocks.
    void setMergedBlocks(MergedBlockFn fn);
    // The default look of a cell: background, text at (left+2, top+2),
    // focus rectangle. Callbacks may call it; only valid while painting.
    void drawDefaultCell(QPainter &painter, int row, int col, const QRect &rect, CellState state) const;

    // --- column sizing by mouse --------------------------------------
    // Drag the right edge of a column inside the fixed rows.
    bool colSizing() const { return m_colSizing; }
    void setColSizing(bool on);

  signals:
    // Before the current cell changes; set *allow = false to veto.
    void cellSelecting(int row, int col, bool *allow);
    void cellSelected(int row, int col);
    void selectionChanged();
    void topLeftChanged();
    // Any button, any cell (fixed too); row/col -1 outside cells.
    void cellPressed(int row, int col, Qt::MouseButton button, QPoint pos);
    // Release over the cell that was pressed (fixed cells too).
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);
    // Every mouse move over the viewport (fixed cells too), -1/-1 outside
    // cells and when the mouse leaves the grid.
    void mouseMovedOverCell(int row, int col, QPoint pos);
    void colWidthChanged(int col, int width);

  protected:
    // Whether the current cell may move to (row, col); emits cellSelecting.
    virtual bool selectCell(int row, int col);
    // Paints one visible cell: default drawing and/or the DrawCellFn.
    virtual void drawCell(QPainter &painter, int row, int col, const QRect &rect, CellState state);
    // Paints over all cells; calls the DrawOverlayFn.
    virtual void drawOverlay(QPainter &painter);

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    QSize viewportSizeHint() const override;

  private:
    // Positions along one direction (rows or columns). Item i covers
    // [pos(i), pos(i) + size(i)) and is followed by `line` pixels of grid
    // line. Uniform items need no array; otherwise `prefix` holds count+1
    // starts.
    struct Axis
    {
        int count = 0;
        int fixed = 0; // effective fixed items (<= count)
        int first = 0; // first visible non-fixed item (topRow / leftCol)
        int line = 1;
        int uniform = 24;
        std::vector<int> prefix;

        int pos(int i) const { return prefix.empty() ? i * (uniform + line) : prefix[size_t(i)]; }
        int size(int i) const
        {
            return prefix.empty() ? uniform : prefix[size_t(i) + 1] - prefix[size_t(i)] - line;
        }
        int total() const { return pos(count); }
        int fixedExtent() const { return pos(fixed); }
        int indexAt(int p) const;                 // p in [0, total())
        int virtualStart(int i) const;            // viewport coordinate, even off screen
        int viewStart(int i) const;               // viewport coordinate or kHidden
        int indexAtView(int v, int extent) const; // -1 outside items
        int firstToShow(int i, int extent) const; // least first showing i entirely
        int maxFirst(int extent) const;
        int lastFullyVisible(int extent) const; // first - 1 when none
        int viewEnd(int extent) const;          // end of the drawn items
    };
    struct Span
    {
        int index;
        int start;
        int size;
    };
    struct PaintCache
    {
        QColor base;
        QColor fixed;
        QColor highlight;
        QColor lines;
        QPen text;
        QPen highlightedText;
        QPen focus;
        QFont font; // the painter's font for the grid's font
        int ascent = 0;
    };

    static constexpr int kHidden = -0x3fffffff;

    void ensureGeometry() const;
    void rebuildRows() const;
    void rebuildCols() const;
    void relayout();
    bool syncScrollBars(); // true when topRow/leftCol had to change
    void updateScrollBars();
    void setFirst(Axis &axis, int first);
    void normalizeSelection();
    Cell clampToScrollable(int row, int col) const;
    bool moveCurrent(int row, int col);
    void moveSelectionEnd(int row, int col);
    void updateCellRange(const QRect &cells);
    void collectSpans(const Axis &axis, int extent, int lo, int hi, std::vector<Span> &out) const;
    // Parts of paintEvent: the colours, pens and font of this paint; the
    // cells; the grid lines where merged blocks leave some out.
    void preparePaint(QPainter &p);
    void paintCells(QPainter &p);
    void paintMergedGridLines(QPainter &p);
    int sizingColAt(const QPoint &pos);
    int dragIndex(const Axis &axis, int v, int extent) const;

    GridData m_data;
    std::vector<int> m_rowHeights; // -1: default; empty when none set
    int m_defaultRowHeight = 24;
    int m_gridLineWidth = 1;
    QColor m_gridLineColor{192, 192, 192};
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    QColor m_fixedColor;

    mutable Axis m_rowAxis;
    mutable Axis m_colAxis;
    mutable bool m_rowsDirty = true;
    mutable bool m_colsDirty = true;
    bool m_syncingBars = false;
    bool m_thumbTracking = true;

    Cell m_cur;    // current cell, the fixed corner of the selection
    Cell m_selEnd; // moving corner of a range selection
    bool m_rowSelect = false;
    bool m_rangeSelect = false;
    bool m_selectionVisible = true;

    DrawCellFn m_drawCell;
    MergedBlockFn m_mergedBlock;
    DrawOverlayFn m_drawOverlay;
    bool m_defaultDrawing = true;
    PaintCache m_paint;
    // The default drawing's texts in the grid's font, shaped once.
    mutable TextLayoutCache m_texts;
    mutable TextLayoutCache m_otherTexts; // a font a callback left on the painter
    std::vector<Span> m_rowSpans;         // reused by every paint
    std::vector<Span> m_colSpans;

    bool m_colSizing = false;
    int m_sizingCol = -1;
    int m_sizingOffset = 0;
    bool m_sizingCursor = false;
    bool m_dragging = false;
    Cell m_pressCell;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StringGrid::CellState)
