#pragma once

#include "backtest/backtest.h"

#include <QList>
#include <QWidget>

class QDialog;
class QLabel;
class QPlainTextEdit;
class QTableWidget;

// The page 条件分析 of the backtest window: each used row of a run's
// advice on its own, the rows that alone dropped the most winning numbers
// in red; a double-click on 唯一错杀的期 shows that list in full.
class RowAdvicePanel : public QWidget
{
    Q_OBJECT
  public:
    // 条件分析 table columns, as Backtest::rowFields gives them.
    enum RowColumn {
        RowColRow,
        RowColName,
        RowColTolerant,
        RowColKept,
        RowColKeepRate,
        RowColMeanBets,
        RowColOnlyCut,
        RowColOnlyCutIssues,
        RowColCount
    };

    explicit RowAdvicePanel(QWidget *parent = nullptr);

    void showAdvice(const Backtest::Advice &advice);
    // No advice: the table empty, the note says what comes.
    void clear();
    // The issues row `index` of the advice alone cut, in full, in a small
    // window to read and copy them.
    void showOnlyCutIssues(int index);

  private:
    QLabel *m_note = nullptr;
    QTableWidget *m_table = nullptr;
    QDialog *m_onlyCutDialog = nullptr; // made on first use
    QPlainTextEdit *m_onlyCutText = nullptr;
    QList<Backtest::RowFigures> m_rows; // the advice's rows, in list order
};
