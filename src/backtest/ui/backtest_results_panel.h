#pragma once

#include "backtest/backtest.h"

#include <QList>
#include <QWidget>

class BetCountChart;
class QLabel;
class QPainter;
class QSplitter;
class StringGrid;

// The page 逐期结果 of the backtest window: the summary lines beside
// BetCountChart, above the table of the draws tested (newest last, misses
// on light red), the summary and chart read at a glance and the table
// keeping most of the height.
class BacktestResultsPanel : public QWidget
{
    Q_OBJECT
  public:
    // Result table columns.
    enum Column { ColIssue, ColNumber, ColKept, ColBets, ColReason, ColCount };

    explicit BacktestResultsPanel(QWidget *parent = nullptr);

    // The report's summary; the pane above the table grows to its lines.
    // The window lays itself out again before showDraws, so that the
    // newest draw scrolled to stays in view.
    void showSummary(const Backtest::Report &report);
    // The report's draws in the table, scrolled to the newest, and in the
    // chart.
    void showDraws(const Backtest::Report &report);
    // Nothing shown: no summary, no draws.
    void clear();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // The summary's label tall enough for every line it holds.
    void fitSummary();
    void fitReasonColumn();
    void drawResultCell(QPainter &painter, int row, int col, const QRect &rect, int state);

    QSplitter *m_split = nullptr;
    QLabel *m_summary = nullptr;
    BetCountChart *m_chart = nullptr;
    StringGrid *m_grid = nullptr;
    int m_minReasonWidth = 0;
    QList<bool> m_kept; // per draw shown, oldest first
};
