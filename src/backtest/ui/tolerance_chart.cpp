#include "backtest/ui/tolerance_chart.h"

#include <QFontMetrics>
#include <QLineF>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

const QColor kPoint(120, 120, 120);
const QColor kFront(30, 90, 200);
const QColor kCurrent(220, 20, 20);
const QColor kChosen(240, 160, 0);
const QColor kAxis(110, 110, 110);
const QColor kGuide(215, 215, 215);
// In pixels. The ring round the current range (radius 7), the label offsets and the press distance
// (8) are derived from it.
constexpr double kRadius = 4;

} // namespace

ToleranceChart::ToleranceChart(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setMinimumSize(220, 160);
    setToolTip(QStringLiteral("每个点是一个总容错范围：越靠上保留率越高，越靠左注数越少。\n"
                              "蓝线连起来的是同样保留率下注数最少的范围；红圈为当前使用的范围。"));
}

void ToleranceChart::setPoints(const QList<Point> &points, const QList<int> &front, int current)
{
    m_points = points;
    m_front = front;
    m_current = current;
    // An old choice would index into the new list, where the same number can be another range or
    // lie past the end.
    m_chosen = -1;
    // Starting at 1 keeps the divisor in pointPosition above zero when there are no points or none
    // has any bets.
    m_maxBets = 1;
    for (const Point &p : m_points)
        m_maxBets = std::max(m_maxBets, p.meanBets);
    update();
}

// Repaints but emits nothing, so a selection made elsewhere can be shown without pointClicked
// coming back.
void ToleranceChart::setChosen(int index)
{
    m_chosen = index;
    update();
}

void ToleranceChart::setCurrent(int index)
{
    m_current = index;
    update();
}

// The margins follow the font: room for "100%" on the left, one text line above and two below. The
// floor of 1 keeps the area from turning negative in a tiny widget.
QRectF ToleranceChart::plotRect() const
{
    const QFontMetrics fm(font());
    const double left = fm.horizontalAdvance(QStringLiteral("100%")) + 10;
    const double top = fm.height() + 6;
    const double bottom = 2 * fm.height() + 8;
    return QRectF(left, top, std::max(1.0, width() - left - 12), std::max(1.0, height() - top - bottom));
}

// With m_maxBets 200, a point of 50 bets and keep rate 0.9 lands a quarter of the way across and a
// tenth below the top. The index must be valid for m_points.
QPointF ToleranceChart::pointPosition(int index) const
{
    const QRectF plot = plotRect();
    const Point &p = m_points.at(index);
    return {plot.left() + plot.width() * p.meanBets / m_maxBets, plot.bottom() - plot.height() * p.keepRate};
}

void ToleranceChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (m_points.isEmpty()) {
        p.setPen(kAxis);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("保留率与注数（开始回测后显示）"));
        return;
    }
    const QRectF plot = plotRect();

    // Guides at every quarter of the keep rate, the axes and their words.
    p.setPen(kGuide);
    for (int q = 1; q <= 4; ++q) {
        const double y = plot.bottom() - plot.height() * q / 4;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    p.setPen(kAxis);
    p.drawLine(plot.bottomLeft(), plot.bottomRight());
    p.drawLine(plot.bottomLeft(), plot.topLeft());
    for (const AxisWord &word : axisWords())
        p.drawText(word.box, word.flags, word.text);

    // The edge first, under the points.
    if (m_front.size() > 1) {
        QPolygonF line;
        for (int i : m_front)
            line.append(pointPosition(i));
        p.setPen(QPen(kFront, 2));
        p.drawPolyline(line);
    }
    // The edge's dots last, so that a range of the same figures off the
    // edge does not hide one on it.
    QList<int> order;
    for (int i = 0; i < m_points.size(); ++i)
        if (!m_front.contains(i))
            order.append(i);
    order += m_front;
    for (int i : order) {
        const QPointF at = pointPosition(i);
        p.setPen(Qt::NoPen);
        p.setBrush(i == m_chosen ? kChosen : m_front.contains(i) ? kFront : kPoint);
        p.drawEllipse(at, kRadius, kRadius);
        if (i == m_current) {
            p.setPen(QPen(kCurrent, 2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(at, kRadius + 3, kRadius + 3);
        }
    }
    p.setPen(kFront);
    for (const Label &label : labels())
        p.drawText(label.box, Qt::AlignCenter, m_points.at(label.index).label);
}

QList<ToleranceChart::AxisWord> ToleranceChart::axisWords() const
{
    const QFontMetricsF fm(font());
    const QRectF plot = plotRect();
    const double labelTop = plot.bottom() + 2;
    QList<AxisWord> words;
    for (int q = 0; q <= 4; q += 2) {
        const double y = plot.bottom() - plot.height() * q / 4;
        words.append({QRectF(0, y - fm.height() / 2.0, plot.left() - 4, fm.height()),
                      Qt::AlignRight | Qt::AlignVCenter, QString::number(q * 25) + u'%'});
    }
    words.append({QRectF(plot.left() - 20, labelTop, 40, fm.height()), Qt::AlignCenter, QStringLiteral("0")});
    words.append({QRectF(plot.right() - 80, labelTop, 80, fm.height()), Qt::AlignRight,
                  QLocale::c().toString(m_maxBets, 'f', 0)});
    words.append({QRectF(plot.left(), labelTop + fm.height(), plot.width(), fm.height()), Qt::AlignCenter,
                  QStringLiteral("平均注数 →")});
    words.append({QRectF(plot.left(), 0, plot.width(), fm.height() + 4), Qt::AlignLeft | Qt::AlignVCenter,
                  QStringLiteral("↑ 保留率")});
    return words;
}

QList<ToleranceChart::Label> ToleranceChart::labels() const
{
    const QFontMetricsF fm(font());
    // Every word and dot, so that no range's name covers one.
    QList<QRectF> taken;
    for (const AxisWord &word : axisWords())
        taken.append(fm.boundingRect(word.box, word.flags, word.text));
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF at = pointPosition(i);
        const double r = i == m_current ? kRadius + 4 : kRadius; // the ring of the range in use
        taken.append(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
    }
    // The edge's line, which a name crosses only where it has no other
    // place.
    QList<QLineF> edge;
    for (qsizetype k = 1; k < m_front.size(); ++k)
        edge.append(QLineF(pointPosition(m_front.at(k - 1)), pointPosition(m_front.at(k))));
    const auto crossesEdge = [&](const QRectF &box) {
        const QLineF sides[] = {{box.topLeft(), box.topRight()},
                                {box.topRight(), box.bottomRight()},
                                {box.bottomRight(), box.bottomLeft()},
                                {box.bottomLeft(), box.topLeft()}};
        return std::any_of(edge.cbegin(), edge.cend(), [&](const QLineF &line) {
            if (box.contains(line.p1()) || box.contains(line.p2()))
                return true;
            return std::any_of(std::begin(sides), std::end(sides), [&](const QLineF &side) {
                return line.intersects(side, nullptr) == QLineF::BoundedIntersection;
            });
        });
    };
    const QRectF inside = QRectF(rect()).adjusted(1, 1, -1, -1);
    QList<Label> out;
    // The edge's ranges are named: those are the ones to pick. A name goes
    // to the first place beside its dot where it is whole and covers no
    // word and no dot; with no such place it is left to the table.
    for (int i : m_front) {
        const QPointF at = pointPosition(i);
        const double w = fm.horizontalAdvance(m_points.at(i).label) + 2;
        const double h = fm.height();
        const double gap = kRadius + 4; // clear of the ring of the range in use
        const QRectF places[] = {
            {at.x() + gap, at.y() - gap - h, w, h},     // above right
            {at.x() - gap - w, at.y() - gap - h, w, h}, // above left
            {at.x() + gap, at.y() + gap, w, h},         // below right
            {at.x() - gap - w, at.y() + gap, w, h},     // below left
            {at.x() + gap, at.y() - h / 2, w, h},       // right
            {at.x() - gap - w, at.y() - h / 2, w, h},   // left
            {at.x() - w / 2, at.y() - gap - h, w, h},   // above
            {at.x() - w / 2, at.y() + gap, w, h},       // below
        };
        bool placed = false;
        for (const bool clearOfEdge : {true, false}) {
            for (const QRectF &box : places) {
                const bool free = inside.contains(box) && !(clearOfEdge && crossesEdge(box)) &&
                                  std::none_of(taken.cbegin(), taken.cend(),
                                               [&](const QRectF &other) { return other.intersects(box); });
                if (free) {
                    out.append({i, box});
                    taken.append(box);
                    placed = true;
                    break;
                }
            }
            if (placed)
                break;
        }
    }
    return out;
}

void ToleranceChart::mousePressEvent(QMouseEvent *event)
{
    int nearest = -1;
    double best = 0;
    for (int i = 0; i < m_points.size(); ++i) {
        const QPointF d = pointPosition(i) - event->position();
        const double distance = std::hypot(d.x(), d.y());
        // The strict comparison leaves a tie to the lower index.
        if (distance <= kRadius + 4 && (nearest < 0 || distance < best)) {
            nearest = i;
            best = distance;
        }
    }
    if (nearest >= 0) {
        // The choice is stored before the signal goes out, so a slot that asks chosen() gets the
        // new index.
        setChosen(nearest);
        emit pointClicked(nearest);
    }
    QWidget::mousePressEvent(event);
}
