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
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumHeight(100);
}

void BetCountChart::setSeries(const QList<int> &bets, const QList<bool> &missed, const QString &firstIssue,
                              const QString &lastIssue)
{
    m_bets = bets;
    m_missed = missed;
    m_missed.resize(m_bets.size());
    m_firstIssue = firstIssue;
    m_lastIssue = lastIssue;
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

    const qsizetype n = m_bets.size();
    const double step = n > 1 ? double(plot.width()) / double(n - 1) : 0;
    auto xOf = [&](qsizetype i) { return n > 1 ? plot.left() + step * double(i) : plot.center().x(); };
    auto yOf = [&](int bets) {
        return m_max > 0 ? plot.bottom() - double(plot.height()) * bets / m_max : double(plot.bottom());
    };

    QPainterPath line;
    line.moveTo(xOf(0), yOf(m_bets.first()));
    for (qsizetype i = 1; i < n; ++i)
        line.lineTo(xOf(i), yOf(m_bets[i]));
    QPainterPath area = line;
    area.lineTo(xOf(n - 1), plot.bottom());
    area.lineTo(xOf(0), plot.bottom());
    area.closeSubpath();
    p.fillPath(area, kFill);
    p.setPen(QPen(kLine, 1.5));
    p.drawPath(line);

    // A miss is a red tick on the baseline and a red dot on the line, so
    // that runs of misses show even where the dots crowd together.
    const double radius = n > 200 ? 2.0 : 3.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kMiss);
    for (qsizetype i = 0; i < n; ++i) {
        if (!m_missed[i])
            continue;
        const double x = xOf(i);
        p.fillRect(QRectF(x - 0.75, plot.bottom() - 5, 1.5, 5), kMiss);
        p.drawEllipse(QPointF(x, yOf(m_bets[i])), radius, radius);
    }

    const int textTop = plot.bottom() + 4;
    p.setPen(kAxis);
    p.drawText(QRect(plot.left(), textTop, plot.width(), textHeight), Qt::AlignLeft | Qt::AlignTop,
               m_firstIssue);
    p.drawText(QRect(plot.left(), textTop, plot.width(), textHeight), Qt::AlignRight | Qt::AlignTop,
               m_lastIssue);
    const QString legend = QStringLiteral("● 未中");
    const int legendWidth = fm.horizontalAdvance(legend);
    const int legendLeft = plot.left() + (plot.width() - legendWidth) / 2;
    const int issuesWidth = fm.horizontalAdvance(m_firstIssue) + fm.horizontalAdvance(m_lastIssue);
    if (issuesWidth + legendWidth + 20 < plot.width()) {
        p.setPen(kMiss);
        p.drawText(QRect(legendLeft, textTop, legendWidth, textHeight), Qt::AlignLeft | Qt::AlignTop, legend);
    }
}
