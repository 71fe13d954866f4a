#include "backtest/ui/bet_count_chart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor kLine(30, 90, 200);
const QColor kFill(30, 90, 200, 40);
const QColor kMiss(220, 20, 20);
const QColor kAxis(110, 110, 110);
const QColor kGuide(210, 210, 210);

} // namespace

BetCountChart::BetCountChart(QWidget *parent)
    : QWidget(parent)
{
    // Qt fills the widget with the palette's base colour before each paint, so paintEvent draws
    // straight onto a clean background.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumHeight(100);
}

void BetCountChart::setSeries(const QList<int> &bets, const QList<bool> &missed, const QString &firstIssue,
                              const QString &lastIssue)
{
    m_bets = bets;
    m_missed = missed;
    // Pads with false or cuts the tail so that both lists have equal length; painting indexes
    // m_missed with positions taken from m_bets.
    m_missed.resize(m_bets.size());
    m_firstIssue = firstIssue;
    m_lastIssue = lastIssue;
    // The empty case is split off because max_element would return the end iterator, which must
    // not be dereferenced.
    m_max = m_bets.isEmpty() ? 0 : *std::max_element(m_bets.cbegin(), m_bets.cend());
    update();
}

void BetCountChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics fm(font());
    const int textHeight = fm.height();

    if (m_bets.isEmpty()) {
        p.setPen(kAxis);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("每期注数走势（开始回测后显示）"));
        return;
    }

    // The axis labels take the left margin; the issues and the legend take
    // one line under the plot.
    const QString maxText = QString::number(m_max);
    const int left = std::max(fm.horizontalAdvance(maxText), fm.horizontalAdvance(QStringLiteral("0"))) + 10;
    const int right = 8;
    const int top = textHeight / 2 + 4;
    const int bottom = textHeight + 8;
    const QRect plot(left, top, std::max(1, width() - left - right), std::max(1, height() - top - bottom));

    p.setPen(QPen(kGuide, 1, Qt::DashLine));
    p.drawLine(plot.left(), plot.top(), plot.right(), plot.top());
    p.setPen(kAxis);
    p.drawLine(plot.left(), plot.top(), plot.left(), plot.bottom());
    p.drawLine(plot.left(), plot.bottom(), plot.right(), plot.bottom());
    p.drawText(QRect(0, plot.top() - textHeight / 2, left - 5, textHeight), Qt::AlignRight | Qt::AlignVCenter,
               maxText);
    p.drawText(QRect(0, plot.bottom() - textHeight / 2, left - 5, textHeight),
               Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("0"));

    if (m_bets.size() <= plot.width())
        paintLine(p, plot);
    else
        paintColumns(p, plot);
    paintIssuesAndLegend(p, plot);
}

double BetCountChart::yOf(const QRect &plot, int bets) const
{
    return m_max > 0 ? plot.bottom() - double(plot.height()) * bets / m_max : double(plot.bottom());
}

void BetCountChart::paintLine(QPainter &p, const QRect &plot) const
{
    const qsizetype n = m_bets.size();
    const double step = n > 1 ? double(plot.width()) / double(n - 1) : 0;
    auto xOf = [&](qsizetype i) { return n > 1 ? plot.left() + step * double(i) : plot.center().x(); };
    QPainterPath line;
    line.moveTo(xOf(0), yOf(plot, m_bets.first()));
    for (qsizetype i = 1; i < n; ++i)
        line.lineTo(xOf(i), yOf(plot, m_bets[i]));
    QPainterPath area = line;
    area.lineTo(xOf(n - 1), plot.bottom());
    area.lineTo(xOf(0), plot.bottom());
    area.closeSubpath();
    p.fillPath(area, kFill);
    p.setPen(QPen(kLine, 1.5));
    p.drawPath(line);

    // A miss is a red tick on the baseline, and a red dot on the line
    // while the dots have room to stay apart.
    const bool dots = step >= 4;
    p.setPen(Qt::NoPen);
    p.setBrush(kMiss);
    for (qsizetype i = 0; i < n; ++i) {
        if (!m_missed[i])
            continue;
        const double x = xOf(i);
        p.fillRect(QRectF(x - 0.75, plot.bottom() - 6, 1.5, 6), kMiss);
        if (dots)
            p.drawEllipse(QPointF(x, yOf(plot, m_bets[i])), 2.5, 2.5);
    }
}

void BetCountChart::paintColumns(QPainter &p, const QRect &plot) const
{
    // More draws than pixels: each pixel column spans the lowest to the
    // highest count of its draws, and its tick is as strong as the share
    // of misses among them, so that crowded misses do not paint one red
    // band.
    const qsizetype n = m_bets.size();
    const int columns = plot.width();
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int x = 0; x < columns; ++x) {
        const qsizetype from = n * x / columns;
        const qsizetype to = std::max(from + 1, n * (x + 1) / columns);
        int low = m_bets[from];
        int high = low;
        int misses = 0;
        for (qsizetype i = from; i < to; ++i) {
            low = std::min(low, m_bets[i]);
            high = std::max(high, m_bets[i]);
            misses += m_missed[i] ? 1 : 0;
        }
        const int px = plot.left() + x;
        const int yHigh = int(yOf(plot, high));
        const int yLow = int(yOf(plot, low));
        p.fillRect(QRect(px, yHigh, 1, plot.bottom() - yHigh), kFill);
        p.fillRect(QRect(px, yHigh - 1, 1, std::max(2, yLow - yHigh + 1)), kLine);
        if (misses > 0) {
            QColor tick = kMiss;
            tick.setAlpha(60 + 195 * misses / int(to - from));
            p.fillRect(QRect(px, plot.bottom() - 6, 1, 6), tick);
        }
    }
    p.setRenderHint(QPainter::Antialiasing, true);
}

void BetCountChart::paintIssuesAndLegend(QPainter &p, const QRect &plot) const
{
    const QFontMetrics fm(font());
    const int textHeight = fm.height();
    const int textTop = plot.bottom() + 4;
    p.setPen(kAxis);
    p.drawText(QRect(plot.left(), textTop, plot.width(), textHeight), Qt::AlignLeft | Qt::AlignTop,
               m_firstIssue);
    p.drawText(QRect(plot.left(), textTop, plot.width(), textHeight), Qt::AlignRight | Qt::AlignTop,
               m_lastIssue);

    // The legend between the issues, when there is room for it; its marks
    // are drawn as the chart draws them.
    const QString lineLegend = QStringLiteral("每期注数");
    const QString missLegend = QStringLiteral("未中");
    const int mark = fm.horizontalAdvance(QStringLiteral("一"));
    const int gap = mark;
    const int legendWidth =
        mark + 4 + fm.horizontalAdvance(lineLegend) + gap + 6 + fm.horizontalAdvance(missLegend);
    const int issuesWidth = fm.horizontalAdvance(m_firstIssue) + fm.horizontalAdvance(m_lastIssue);
    if (issuesWidth + legendWidth + 2 * gap < plot.width()) {
        int x = plot.left() + (plot.width() - legendWidth) / 2;
        const int middle = textTop + textHeight / 2;
        p.setPen(QPen(kLine, 1.5));
        p.drawLine(x, middle, x + mark, middle);
        x += mark + 4;
        p.drawText(QRect(x, textTop, fm.horizontalAdvance(lineLegend), textHeight),
                   Qt::AlignLeft | Qt::AlignTop, lineLegend);
        x += fm.horizontalAdvance(lineLegend) + gap;
        p.fillRect(QRectF(x, middle - 3, 2, 7), kMiss);
        x += 6;
        p.setPen(kMiss);
        p.drawText(QRect(x, textTop, fm.horizontalAdvance(missLegend), textHeight),
                   Qt::AlignLeft | Qt::AlignTop, missLegend);
    }
}
