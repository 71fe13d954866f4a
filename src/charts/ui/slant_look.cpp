#include "charts/slant_chart.h"
#include "charts/ui/chart_look.h"
#include "charts/ui/chart_painter.h"

#include "common/ui/grid_drawing.h"
#include "common/ui/picture_sets.h"

#include <QPainter>

#include <optional>

using namespace Charts;

namespace {

// The slant-line charts: the draw's digits and the line's in fixed columns
// at the left, the titles over the first two rows, no statistics rows.
class SlantLook : public ChartLook
{
  public:
    void paintCell(const ChartPainter &painter, QPainter &p, const StringGrid &grid, int row, int col,
                   const QRect &rect) const override;
    QRect mergedBlock(const ChartPainter &painter, const GridData &grid, int row, int col) const override;
};

} // namespace

const ChartLook &slantLook()
{
    static const SlantLook look;
    return look;
}

namespace {

// The title over col of a chart on a grid of its own: a fixed title or its
// group's.
std::optional<TitledSpan> titleOver(const ChartLayout &layout, int col)
{
    if (const TitledSpan *s = spanOf(layout.fixedTitles, col))
        return *s;
    if (const ColumnGroup *g = groupOf(layout, col)) {
        const auto [first, last] = titleSpan(*g);
        return TitledSpan{first, last, g->title};
    }
    return std::nullopt;
}

} // namespace

QRect SlantLook::mergedBlock(const ChartPainter &painter, const GridData &grid, int row, int col) const
{
    const ChartLayout *layout = painter.layout();
    const CatalogueEntry *chart = painter.chart();
    if (row == 0 && col == 0)
        return QRect(QPoint(0, 0), QPoint(0, 1));
    if (row == 0 && layout)
        if (const std::optional<TitledSpan> s = titleOver(*layout, col))
            return QRect(QPoint(s->first, 0), QPoint(s->last, 0));
    if (chart && row == chart->family->predictionRow(*chart, grid) && col < kSlantLineCol)
        return QRect(QPoint(0, row), QPoint(kSlantLineCol - 1, row));
    return QRect();
}

void SlantLook::paintCell(const ChartPainter &painter, QPainter &p, const StringGrid &grid, int row, int col,
                          const QRect &rect) const
{
    const ChartLayout *layout = painter.layout();
    const CatalogueEntry *chart = painter.chart();
    if (!layout)
        return;
    const GridData &data = grid.data();
    // The digit the slant line starts from, in the draw and in the line.
    const int pivot = kSlantDrawCol + layout->variant;
    const int linePivot = kSlantLineCol + layout->variant;
    const int lastDraw = chart->family->drawRows(*chart, data).last;
    const int prediction = chart->family->predictionRow(*chart, data);
    if (row == 0 || row == 1) {
        if (col == 0) {
            Draw_Merged_Block(p, grid, rect, painter.titleText(), ChartPainter::kBand, 0, 0, 0, 1, row, col,
                              data.cell(1, 0));
        } else if (row == 0) {
            if (const std::optional<TitledSpan> s = titleOver(*layout, col))
                Draw_Merged_Cols(p, grid, rect, Qt::black, painter.titleText(), ChartPainter::kBand, s->first,
                                 s->last, row, col, s->title);
        } else {
            p.fillRect(rect, ChartPainter::kBand);
            painter.drawCentred(p, rect, data.cell(1, col),
                                col == pivot ? ChartPainter::kPredictionLabel : Qt::black, painter.cellText(),
                                ChartPainter::kBand);
        }
    } else if (row <= lastDraw) {
        const QString &text = data.cell(row, col);
        const ColumnGroup *group = groupOf(*layout, col);
        if (col < kSlantLineCol) {
            // The digits a slant line can start from in number blue, the
            // issue and the other digits grey.
            const bool startDigit =
                col >= kSlantDrawCol && col <= kSlantDrawCol + kLastSlantChart - kFirstSlantChart;
            p.fillRect(rect, Qt::white);
            painter.drawCentred(p, rect, text,
                                startDigit ? ChartPainter::kNumberBlue : ChartPainter::kTextGrey,
                                painter.cellText(), Qt::white);
        } else if (col < kSlantFixedCols) {
            p.fillRect(rect, Qt::white);
            painter.drawCentred(p, rect.adjusted(2, 0, 0, 0), text,
                                col == linePivot ? ChartPainter::kPredictionLabel : ChartPainter::kTextGrey,
                                painter.cellText(), Qt::white, -1, rect);
        } else if (group && group->look == MarkLook::Text) {
            p.fillRect(rect, ChartPainter::groupColour(group->background));
            painter.drawCentred(p, rect, text, Qt::black, painter.cellText(),
                                ChartPainter::groupColour(group->background));
        } else if (group) {
            p.fillRect(rect, ChartPainter::groupColour(group->background));
            if (!text.isEmpty()) {
                if (const QPixmap *ball = painter.pictures().loaded(QString(group->prefix + text));
                    ball && !ball->isNull())
                    p.drawPixmap(QPoint(rect.left() + 1, rect.top() + 1), *ball);
            } else {
                painter.drawMissingCount(p, row, col, rect, ChartPainter::groupColour(group->background));
            }
        }
    } else {
        p.fillRect(rect, Qt::white);
        const QString &text = data.cell(row, col);
        if (col >= kSlantLineCol && col < kSlantFixedCols) {
            p.setPen(QColor(192, 192, 192));
            p.drawRect(rect.adjusted(0, 0, -1, -1));
            // Inside the border just drawn.
            painter.drawCentred(p, rect.adjusted(2, 0, 0, 0), text, ChartPainter::kTextGrey,
                                painter.cellText(), Qt::white, -1, rect.adjusted(1, 1, -1, -1));
        } else if (col < kSlantLineCol && row == prediction) {
            Draw_Merged_Cols(p, grid, rect, Qt::black, painter.titleText(), Qt::white, 0, kSlantLineCol - 1,
                             row, col, QStringLiteral("下期预测------->"));
        } else if (col >= kSlantFixedCols) {
            painter.drawCentred(p, rect, text, Qt::black, painter.smallText(), Qt::white);
        }
    }
    painter.paintLayoutDividers(p, col, rect);
}
