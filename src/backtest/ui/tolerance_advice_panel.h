#pragma once

#include "backtest/backtest.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;
class ToleranceChart;

// The page 容错分析 of the backtest window: every 总容错 range of a run's
// advice, as a table to sort beside ToleranceChart, the range in use
// marked; 应用 asks by signal to make the chosen range the filter's
// 总容错, and the window says when that was done.
class ToleranceAdvicePanel : public QWidget
{
    Q_OBJECT
  public:
    // 容错分析 table columns.
    enum RangeColumn {
        RangeColRange,
        RangeColKeepRate,
        RangeColMeanBets,
        RangeColLift,
        RangeColChance,
        RangeColMissRun,
        RangeColNet,
        RangeColCount
    };
    // The role of a row's range: its index in the advice's ranges, the
    // ranges' count for the run without 总容错.
    static constexpr int kRangeIndexRole = Qt::UserRole + 1;

    explicit ToleranceAdvicePanel(QWidget *parent = nullptr);

    // Every range of the advice and the run without 总容错; `inUse` is
    // marked as the one in use.
    void showAdvice(const Backtest::Advice &advice, const TotalTolerance &inUse);
    // No advice: the table and chart empty, the note says what comes.
    void clear();

    // The range chosen (index as kRangeIndexRole), -1 when none.
    int chosenRange() const;
    void chooseRange(int index);
    // The figures of a range index, null when there is none.
    const Backtest::RangeFigures *rangeAt(int index) const;
    // The range `index` was applied: it is marked as the one in use, and
    // the note beside 应用 says what it did.
    void showApplied(int index);
    void setApplyEnabled(bool enabled);

  signals:
    void applyRequested();
    // Another row (or none) is chosen.
    void chosenRangeChanged();

  private:
    // Marks the row of a range index as the one in use (bold, filled,
    // "（当前）"), and no other; -1 marks none.
    void markCurrentRange(int index);

    QLabel *m_note = nullptr;
    QTableWidget *m_table = nullptr;
    ToleranceChart *m_chart = nullptr;
    QPushButton *m_apply = nullptr;
    QLabel *m_applyNote = nullptr;          // what 应用 did, beside it
    QList<Backtest::RangeFigures> m_ranges; // the advice's ranges, then the run without 总容错
};
