/*
 * Draws the cells of the main draw grid from the grid's own data, choosing colours by kind of row,
 * column group and position in the group. attach() switches the grid's default drawing off and
 * gives it two callbacks, one that paints a cell and one that tells which caption cells form a
 * block. The hover spot is set from outside and merely read while row 0 is painted, so whoever
 * changes it must also ask for a repaint of the cells concerned.
 */
#include "shell/ui/draw_grid_painter.h"

#include "common/ui/fonts.h"
#include "common/ui/grid_drawing.h"
#include "session/draw_grid.h"

#include <QPainter>

#include <algorithm>
#include <optional>

const QColor DrawGridPainter::kPanelColor(232, 240, 249);
const QColor DrawGridPainter::kFixedColor(227, 238, 253);

namespace {

// Colours of the grid.
const QColor kDrawTextColor(51, 51, 153); // winning number digits
const QColor kVennorTextColor(22, 77, 137);
const QColor kExtraDigitColor(128, 128, 128); // positions 4 and 5
const QColor kWordColor(0, 0, 255);           // "图表　遗漏"
const QColor kHoverColor(192, 78, 59);        // the word under the mouse
const QColor kSeparatorColor(64, 64, 64);     // between column groups
// Taken in turn by (group - 1) % 3: groups 1, 2 and 3 get the three shades, and group 4 starts
// again with the first.
const QColor kVennorBackgrounds[3] = {QColor(255, 255, 224), QColor(238, 255, 255), QColor(255, 240, 238)};

constexpr int kCellTextMargin = 2;
constexpr int kSeparatorWidth = 2;
constexpr int kRowHeight = 20;

} // namespace

DrawGridPainter::DrawGridPainter()
    : m_cellFont(Fonts::song(14, true))
    , m_cellText(m_cellFont)
    , m_captionText(Fonts::songPt(11, true))
{}

void DrawGridPainter::attach(StringGrid &grid)
{
    grid.setFont(m_cellFont);
    grid.setDefaultRowHeight(kRowHeight);
    grid.setDefaultColWidth(DrawGrid::kDefaultColWidth);
    grid.setFixedColor(kFixedColor);
    grid.setDefaultDrawing(false);
    // The callback holds this painter and the grid by address, so both must stay in place and
    // alive for as long as the grid can paint.
    grid.setDrawCell(
        [this, &grid](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState state) {
            paintCell(p, grid, row, col, rect, state);
        });
    // The captions' blocks are drawn whole, without grid lines through them.
    grid.setMergedBlocks([&grid](int row, int col) {
        // The row count is asked for at each call because it changes with the history. Columns are
        // x and rows are y, both corners included; a null rectangle means the cell belongs to no
        // block.
        const std::optional<DrawGrid::CaptionSpan> span = DrawGrid::captionSpan(grid.rowCount(), row, col);
        return span ? QRect(QPoint(span->firstCol, span->firstRow), QPoint(span->lastCol, span->lastRow))
                    : QRect();
    });
}

void DrawGridPainter::drawCellText(QPainter &painter, const QRect &rect, const QString &text,
                                   const QColor &color, const QColor &background)
{
    if (text.isEmpty())
        return;
    // With a cell 30 wide starting at x 100, a text 20 wide starts at 105. One 50 wide would start
    // at 90 when centred, but is held at 98.
    const TextLayoutCache::Layout &layout = m_cellText.layout(painter, text);
    // Centred, but a text wider than its cell runs over the right edge
    // rather than far over the left one.
    const int x = std::max(rect.left() + (rect.width() - layout.width) / 2, rect.left() - kCellTextMargin);
    m_cellText.drawOver(painter,
                        QPoint(x, rect.top() + kCellTextMargin + m_cellText.metrics(painter).ascent()), text,
                        color, background, rect);
}

void DrawGridPainter::paintCell(QPainter &painter, const StringGrid &grid, int row, int col,
                                const QRect &rect, StringGrid::CellState state)
{
    using namespace DrawGrid;
    const GridData &data = grid.data();
    const int rows = data.rowCount();
    const QString text = data.cell(row, col);
    const int group = groupOfColumn(col);
    const int position = positionInGroup(col);

    // The tests run from special to general: a caption may lie in column 0, and the position rows
    // cross all groups, so each branch relies on the earlier ones having failed.
    if (const std::optional<CaptionSpan> span = captionSpan(rows, row, col)) {
        if (col == 0) {
            Draw_Merged_Block(painter, grid, rect, m_captionText, kPanelColor, 0, 0, span->firstRow,
                              span->lastRow, row, col, text);
        } else {
            CaptionHighlight word;
            const bool hovered = row == 0 && m_hover.isWord() && m_hover.groupFirstCol == span->firstCol;
            if (hovered) {
                word.start = m_hover.word == ChartWord::Chart ? kChartWordStart : kMissingWordStart;
                word.length = kWordLength;
                word.color = kHoverColor;
            }
            Draw_Merged_Cols(painter, grid, rect, row == 0 ? kWordColor : Qt::black, m_captionText,
                             kPanelColor, span->firstCol, span->lastCol, row, col, text,
                             hovered ? &word : nullptr);
        }
    } else if (row == kHeaderRows - 1 || row == footerPositionRow(data)) {
        painter.fillRect(rect, kPanelColor);
        drawCellText(painter, rect, text, position <= 3 ? kVennorTextColor : kExtraDigitColor, kPanelColor);
    } else if (col == 0) {
        painter.fillRect(rect, Qt::white);
        drawCellText(painter, rect, text, Qt::black, Qt::white);
    } else if (group == 0) {
        painter.fillRect(rect, Qt::white);
        drawCellText(painter, rect, text, position <= 3 ? kDrawTextColor : kExtraDigitColor, Qt::white);
    } else {
        const QColor &background = kVennorBackgrounds[(group - 1) % 3];
        painter.fillRect(rect, background);
        drawCellText(painter, rect, text, position <= 3 ? kVennorTextColor : kExtraDigitColor, background);
    }

    // Painted after the background, which would otherwise cover it. With rect.right() at 99 it
    // fills x 98 and 99. Column 0 needs its own test because 0 % kGroupWidth is 0 as well.
    if (col > 0 && col % kGroupWidth == 0)
        painter.fillRect(
            QRect(rect.right() + 1 - kSeparatorWidth, rect.top(), kSeparatorWidth, rect.height()),
            kSeparatorColor);
    // An outline drawn with a thin pen reaches one pixel beyond the rectangle's width and height,
    // hence the reduction by one to stay inside the cell.
    if (state.testFlag(StringGrid::Focused)) {
        painter.setPen(QPen(kSeparatorColor, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}
