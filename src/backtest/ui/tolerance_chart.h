#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

// 容错分析 at a glance: one point per 总容错 range, keep rate up, mean bets
// right. The good ranges sit at the upper left; those no other range
// beats (the fewest bets for their keep rate) are joined by a line, the
// range in use is ringed and the chosen one filled. Clicking a point
// chooses its range.
class ToleranceChart : public QWidget
{
    Q_OBJECT
  public:
    struct Point
    {
        QString label; // "2-5"
        double meanBets = 0;
        double keepRate = 0; // 0 … 1
    };

    explicit ToleranceChart(QWidget *parent = nullptr);

    // front: indexes of the points on the edge, by mean bets ascending;
    // current: the range in use, -1 when none. Empty points clear it.
    void setPoints(const QList<Point> &points, const QList<int> &front, int current);
    void clear() { setPoints({}, {}, -1); }
    void setChosen(int index);
    // The range in use changed (应用): ringed from now on.
    void setCurrent(int index);
    int current() const { return m_current; }

    const QList<Point> &points() const { return m_points; }
    const QList<int> &front() const { return m_front; }
    int chosen() const { return m_chosen; }
    // Where a point is drawn in the widget's current size.
    QPointF pointPosition(int index) const;
    // The names written beside the points of the edge, each whole inside
    // the widget and clear of every other word and every dot.
    struct Label
    {
        int index = 0; // the point's
        QRectF box;
    };
    QList<Label> labels() const;

    QSize sizeHint() const override { return {360, 260}; }
    QSize minimumSizeHint() const override { return {220, 160}; }

  signals:
    void pointClicked(int index);

  protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    QRectF plotRect() const;
    // The words of the axes, where they are written.
    struct AxisWord
    {
        QRectF box;
        int flags = 0;
        QString text;
    };
    QList<AxisWord> axisWords() const;

    QList<Point> m_points;
    QList<int> m_front;
    int m_current = -1;
    int m_chosen = -1;
    double m_maxBets = 1;
};
