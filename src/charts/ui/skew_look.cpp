#include "charts/skew_chart.h"
#include "charts/ui/chart_look.h"
#include "charts/ui/chart_painter.h"

#include "common/ui/grid_drawing.h"

#include <QPainter>

using namespace Charts;

namespace {

// The skew chart: three caption rows, the first with captions over
// several columns, and every divider from the layout.
class SkewLook : public ChartLook
{
  public:
    void paintCell(const ChartPainter &painter, QPainter &p, const StringGrid &grid, int row, int col,
                   const QRect &rect) const override;
    QRect mergedBlock(const ChartPainter &painter, const GridData &grid, int row, int col) const override;
};

} // namespace

const ChartLook &skewLook()
{
    static const SkewLook look;
    return look;
}

QRect SkewLook::mergedBlock(const ChartPainter &painter, const GridData &grid, int row, int col) const
{
    const ChartLayout *layout = painter.layout();
    const int rows = grid.rowCount();
    if (rows < kSkewExtraRows)
        return QRect();
    const bool titleRow = row == 0 || row == rows - 1;
    if (col < kFixedCols) {
        if (row >= 1 && row <= 3)
            return QRect(QPoint(col, 1), QPoint(col, 3));
        if (titleRow || row == painter.predictionRowOf(grid) || row >= painter.firstStatisticsRow(grid))
            return QRect(QPoint(0, row), QPoint(kFixedCols - 1, row));
        return QRect();
    }
    if (!layout)
        return QRect();
    if (titleRow)
        if (const ColumnGroup *g = groupOf(*layout, col)) {
            const auto [first, last] = titleSpan(*g);
            return QRect(QPoint(first, row), QPoint(last, row));
        }
    if (row == 1)
        if (const TitledSpan *s = spanOf(layout->captionSpans, col))
            return QRect(QPoint(s->first, row), QPoint(s->last, row));
    return QRect();
}

void SkewLook::paintCell(const ChartPainter &painter, QPainter &p, const StringGrid &grid, int row, int col,
                         const QRect &rect) const
{
    const ChartLayout *layout = painter.layout();
    if (!layout)
        return;
    const GridData &data = grid.data();
    const int rows = data.rowCount();
    const int last = kFixedCols - 1;
    const ColumnGroup *group = col < kFixedCols ? nullptr : groupOf(*layout, col);
    if (row == 0 || row == rows - 1) {
        if (group) {
            const auto [first, end] = titleSpan(*group);
            Draw_Merged_Cols(p, grid, rect, Qt::black, painter.titleText(), ChartPainter::kBand, first, end,
                             row, col, group->title);
        } else {
            Draw_Merged_Cols(p, grid, rect, Qt::black, painter.titleText(), ChartPainter::kBand, 0, last, row,
                             col, ChartPainter::kNumberTable);
        }
    } else if (row >= 1 && row <= 3) {
        if (col < kFixedCols) {
            Draw_Merged_Block(p, grid, rect, painter.titleText(), ChartPainter::kBand, col, col, 1, 3, row,
                              col, data.cell(3, col));
        } else if (const TitledSpan *s = row == 1 ? spanOf(layout->captionSpans, col) : nullptr) {
            Draw_Merged_Cols(p, grid, rect, Qt::black, painter.titleText(), ChartPainter::kBand, s->first,
                             s->last, row, col, s->title);
        } else {
            p.fillRect(rect, ChartPainter::kBand);
            painter.drawCentred(p, rect, data.cell(row, col), Qt::black, painter.cellText(),
                                ChartPainter::kBand, rect.top() + 4);
            // A column reads as one caption downwards: the borders below
            // rows 1 and 2 are painted over.
            if (row < 3)
                p.fillRect(QRect(rect.left(), rect.bottom() - 1, rect.width() + grid.gridLineWidth(), 3),
                           ChartPainter::kBand);
        }
    } else if (row == painter.captionsAgainRow(data)) {
        painter.drawCaption(p, rect, data.cell(row, col));
    } else if (row >= painter.firstStatisticsRow(data)) {
        const int i = row - painter.firstStatisticsRow(data);
        if (col < kFixedCols) {
            Draw_Merged_Cols(p, grid, rect, Qt::black, painter.labelText(), ChartPainter::kBand, 0, last, row,
                             col, ChartPainter::kStatLabels[i]);
        } else {
            const QColor &background = i % 2 == 0 ? ChartPainter::kStatistics : ChartPainter::kBand;
            p.fillRect(rect, background);
            painter.drawStatistic(p, rect, data.cell(row, col), background);
        }
    } else if (col < kFixedCols) {
        if (row == painter.predictionRowOf(data))
            Draw_Merged_Cols(p, grid, rect, Qt::black, painter.labelText(), ChartPainter::kBand, 0, last, row,
                             col, ChartPainter::kPredictionRow);
        else
            painter.paintFixedCell(p, grid, row, col, rect);
    } else if (group) {
        p.fillRect(rect, ChartPainter::groupColour(group->background));
        const QString &text = data.cell(row, col);
        if (!text.isEmpty())
            painter.drawBall(p, rect, group->prefix + text);
        else if (row != painter.predictionRowOf(data))
            painter.drawMissingCount(p, row, col, rect, ChartPainter::groupColour(group->background));
    }
    painter.paintLayoutDividers(p, col, rect);
}
