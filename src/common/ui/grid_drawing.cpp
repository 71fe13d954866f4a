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
                      const QFont &font, const QColor &background, int firstCol, int lastCol, int row,
                      int col, const QString &caption, const CaptionHighlight *highlight)
{
    Q_UNUSED(col);
    painter.fillRect(rect, background);
    if (caption.isEmpty())
        return;
    const QRect span = spanRect(grid, row, row, firstCol, lastCol);
    if (span.isEmpty())
        return;
    const QFont oldFont = painter.font();
    painter.setFont(font);
    // As a rectangle of reals its edges round to device pixels as the
    // fills' do, so neighbouring cells share their edges at any scale.
    painter.setClipRect(QRectF(rect));
    const QFontMetrics fm = painter.fontMetrics();
    const int width = fm.horizontalAdvance(caption);
    const int x = span.left() + (span.width() - width) / 2;
    const int baseline = span.top() + (span.height() - fm.height()) / 2 + fm.ascent();
    if (!highlight || highlight->length <= 0) {
        painter.setPen(textColor);
        painter.drawText(QPoint(x, baseline), caption);
    } else {
        // Three runs: before, the highlighted word, after.
        const qsizetype start = std::clamp<qsizetype>(highlight->start, 0, caption.size());
        const qsizetype end = std::clamp<qsizetype>(start + highlight->length, start, caption.size());
        // Only the caption under the mouse takes this path.
        const QString runs[3] = {caption.first(start), caption.sliced(start, end - start),
                                 caption.sliced(end)};
        int at = x;
        for (int i = 0; i < 3; ++i) {
            if (runs[i].isEmpty())
                continue;
            painter.setPen(i == 1 ? highlight->color : textColor);
            painter.drawText(QPoint(at, baseline), runs[i]);
            at += fm.horizontalAdvance(runs[i]);
        }
    }
    painter.setClipping(false);
    painter.setFont(oldFont);
}

void Draw_Merged_Block(QPainter &painter, const StringGrid &grid, const QRect &rect, const QFont &font,
                       const QColor &background, int firstCol, int lastCol, int firstRow, int lastRow,
                       int row, int col, const QString &caption)
{
    Q_UNUSED(row);
    Q_UNUSED(col);
    painter.fillRect(rect, background);
    const QRect block = spanRect(grid, firstRow, lastRow, firstCol, lastCol);
    if (caption.isEmpty() || block.isEmpty())
        return;
    const QFont oldFont = painter.font();
    painter.setFont(font);
    // As a rectangle of reals its edges round to device pixels as the
    // fills' do, so neighbouring cells share their edges at any scale.
    painter.setClipRect(QRectF(rect));
    painter.setPen(Qt::black);
    const QFontMetrics fm = painter.fontMetrics();
    if (!caption.contains(u' ')) {
        const int x = block.left() + (block.width() - fm.horizontalAdvance(caption)) / 2;
        painter.drawText(QPoint(x, block.top() + (block.height() - fm.height()) / 2 + fm.ascent()), caption);
    } else {
        const QStringList lines = caption.split(u' ', Qt::SkipEmptyParts);
        int baseline = block.top() + (block.height() - int(lines.size()) * fm.height()) / 2 + fm.ascent();
        for (const QString &line : lines) {
            const int x = block.left() + (block.width() - fm.horizontalAdvance(line)) / 2;
            painter.drawText(QPoint(x, baseline), line);
            baseline += fm.height();
        }
    }
    painter.setClipping(false);
    painter.setFont(oldFont);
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
