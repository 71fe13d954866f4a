#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QPainter;

// The bets that survived the scheme on each tested draw, oldest left, as a
// line over a zero baseline, with the draws whose winning number was lost
// marked in red. Small by design (it sits above the per-draw table), so it
// labels only the largest count, the zero line and the first and last
// issue.
class BetCountChart : public QWidget
{
    Q_OBJECT
  public:
    explicit BetCountChart(QWidget *parent = nullptr);

    // One entry per tested draw, oldest first; missed[i] marks a lost
    // winning number. Empty lists clear the chart.
    void setSeries(const QList<int> &bets, const QList<bool> &missed, const QString &firstIssue,
                   const QString &lastIssue);
    void clear() { setSeries({}, {}, {}, {}); }

    const QList<int> &bets() const { return m_bets; }
    const QList<bool> &missed() const { return m_missed; }
    int maxBets() const { return m_max; }

    QSize sizeHint() const override { return {600, 150}; }
    QSize minimumSizeHint() const override { return {200, 100}; }

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    // The count's height in the plot.
    double yOf(const QRect &plot, int bets) const;
    // The series as a line, one point per draw, while there is room.
    void paintLine(QPainter &p, const QRect &plot) const;
    // The series as pixel columns, each spanning its draws' counts.
    void paintColumns(QPainter &p, const QRect &plot) const;
    void paintIssuesAndLegend(QPainter &p, const QRect &plot) const;

    QList<int> m_bets;
    QList<bool> m_missed;
    QString m_firstIssue;
    QString m_lastIssue;
    int m_max = 0;
};
