#include "common/ui/grid_drawing.h"

#include "common/y_cells.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

#include <algorithm>

namespace {

// The span's rectangle for the current scroll position (parts of it may be
// off screen or under the fixed cells).
QRect spanRect(const StringGrid &grid, int firstRow, int lastRow, int firstCol, int lastCol)
{
    const QRect a = grid.virtualCellRect(firstRow, firstCol);
    const QRect b = grid.virtualCellRect(lastRow, lastCol);
    return QRect(a.topLeft(), b.bottomRight());
}

} // namespace

void Draw_Merged_Cols(QPainter &painter, const StringGrid &grid, const QRect &rect, const QColor &textColor,
                      TextLayoutCache &text, const QColor &background, int firstCol, int lastCol, int row,
                      int col, const QString &caption, const CaptionHighlight *highlight)
{
    Q_UNUSED(col);
    painter.fillRect(rect, background);
    if (caption.isEmpty())
        return;
    const QRect span = spanRect(grid, row, row, firstCol, lastCol);
    if (span.isEmpty())
        return;
    const QFontMetrics &fm = text.metrics(painter);
    const TextLayoutCache::Layout &whole = text.layout(painter, caption);
    const int x = span.left() + (span.width() - whole.width) / 2;
    const int baseline = span.top() + (span.height() - fm.height()) / 2 + fm.ascent();
    // Most cells of a long span show none of its caption.
    const QRect ink = whole.ink.translated(x, baseline);
    if (!ink.intersects(rect)) {
        painter.setClipping(false);
        return;
    }
    if (!highlight || highlight->length <= 0) {
        text.drawOver(painter, QPoint(x, baseline), caption, textColor, background, rect, true);
        return;
    }
    // As a rectangle of reals its edges round to device pixels as the
    // fills' do, so neighbouring cells share their edges at any scale.
    painter.setClipRect(QRectF(rect));
    // Three runs: before, the highlighted word, after.
    const qsizetype start = std::clamp<qsizetype>(highlight->start, 0, caption.size());
    const qsizetype end = std::clamp<qsizetype>(start + highlight->length, start, caption.size());
    // Only the caption under the mouse takes this path.
    const QString runs[3] = {caption.first(start), caption.sliced(start, end - start), caption.sliced(end)};
    int at = x;
    for (int i = 0; i < 3; ++i) {
        if (runs[i].isEmpty())
            continue;
        painter.setPen(i == 1 ? highlight->color : textColor);
        const TextLayoutCache::Layout &part = text.layout(painter, runs[i]);
        text.draw(painter, QPoint(at, baseline), part);
        at += part.width;
    }
    painter.setClipping(false);
}

void Draw_Merged_Block(QPainter &painter, const StringGrid &grid, const QRect &rect, TextLayoutCache &text,
                       const QColor &background, int firstCol, int lastCol, int firstRow, int lastRow,
                       int row, int col, const QString &caption)
{
    Q_UNUSED(row);
    Q_UNUSED(col);
    painter.fillRect(rect, background);
    const QRect block = spanRect(grid, firstRow, lastRow, firstCol, lastCol);
    if (caption.isEmpty() || block.isEmpty())
        return;
    // As a rectangle of reals its edges round to device pixels as the
    // fills' do, so neighbouring cells share their edges at any scale.
    painter.setClipRect(QRectF(rect));
    painter.setPen(Qt::black);
    const QFontMetrics &fm = text.metrics(painter);
    if (!caption.contains(u' ')) {
        const TextLayoutCache::Layout &line = text.layout(painter, caption);
        const int x = block.left() + (block.width() - line.width) / 2;
        text.draw(painter, QPoint(x, block.top() + (block.height() - fm.height()) / 2 + fm.ascent()), line);
    } else {
        const QStringList lines = caption.split(u' ', Qt::SkipEmptyParts);
        int baseline = block.top() + (block.height() - int(lines.size()) * fm.height()) / 2 + fm.ascent();
        for (const QString &lineText : lines) {
            const TextLayoutCache::Layout &line = text.layout(painter, lineText);
            text.draw(painter, QPoint(block.left() + (block.width() - line.width) / 2, baseline), line);
            baseline += fm.height();
        }
    }
    painter.setClipping(false);
}

void Mark_Y_Cells(StringGrid &grid, const QString &values)
{
    Mark_Y_Cells(grid.data(), values);
    grid.viewport()->update();
}

QString Collect_Y_Cells(const StringGrid &grid, const QString &separator)
{
    return Collect_Y_Cells(grid.data(), separator);
}
