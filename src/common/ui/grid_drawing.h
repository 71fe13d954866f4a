#pragma once

#include "common/ui/string_grid.h"
#include "common/ui/text_layout_cache.h"

#include <QColor>
#include <QString>

class QPainter;

// Drawing and marking operations shared by the grids of several windows
// (the draw grid, the chart grids, the value grids of the builders).

// Part of a merged caption drawn in another colour (the word under the
// mouse in the draw grid's top row), in characters of the caption.
struct CaptionHighlight
{
    int start = 0;
    int length = 0;
    QColor color;
};

// Paints cell (row, col), which belongs to a caption spanning columns
// firstCol … lastCol of that row: the cell's background and its slice of
// the caption centred over the whole span, so that the neighbouring cells
// together show the caption once, in the font of text (whose layouts
// keep the caption shaped). The painter's font is left alone; its clip is
// off afterwards. A cell the caption does not reach gets its background
// only.
void Draw_Merged_Cols(QPainter &painter, const StringGrid &grid, const QRect &rect, const QColor &textColor,
                      TextLayoutCache &text, const QColor &background, int firstCol, int lastCol, int row,
                      int col, const QString &caption, const CaptionHighlight *highlight = nullptr);

// The same over a block of rows and columns; the caption is split at
// blanks into lines, centred as a whole, in black.
void Draw_Merged_Block(QPainter &painter, const StringGrid &grid, const QRect &rect, TextLayoutCache &text,
                       const QColor &background, int firstCol, int lastCol, int firstRow, int lastRow,
                       int row, int col, const QString &caption);

// Mark_Y_Cells / Collect_Y_Cells on a shown grid (repainted after marking).
void Mark_Y_Cells(StringGrid &grid, const QString &values);
QString Collect_Y_Cells(const StringGrid &grid, const QString &separator);
