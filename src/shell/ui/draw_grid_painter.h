#pragma once

#include "common/ui/string_grid.h"
#include "common/ui/text_layout_cache.h"
#include "session/chart_words.h"

#include <QColor>
#include <QFont>

class QPainter;

// Paints the main draw grid M_Grid: the caption rows with their chart
// words, the winning numbers and the Vennor groups in their colours, the
// separators between the groups and the current cell. TF_Main owns one;
// the benchmarks paint the grid through it as the window does.
class DrawGridPainter
{
  public:
    static const QColor kPanelColor; // tool bar, caption rows
    static const QColor kFixedColor; // fixed cells, picker panel

    DrawGridPainter();

    // Gives grid the draw grid's look (font, sizes, fixed colour) and
    // makes this its cell painter and the source of its merged captions.
    void attach(StringGrid &grid);

    // The chart word under the mouse, drawn in the hover colour.
    const DrawGrid::WordSpot &hover() const { return m_hover; }
    void setHover(const DrawGrid::WordSpot &spot) { m_hover = spot; }

    void paintCell(QPainter &painter, const StringGrid &grid, int row, int col, const QRect &rect,
                   StringGrid::CellState state);

  private:
    void drawCellText(QPainter &painter, const QRect &rect, const QString &text, const QColor &color,
                      const QColor &background);

    // Prepared once: painting allocates nothing per cell.
    QFont m_cellFont;
    TextLayoutCache m_cellText;
    TextLayoutCache m_captionText;
    DrawGrid::WordSpot m_hover;
};
