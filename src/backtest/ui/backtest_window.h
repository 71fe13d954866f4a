#pragma once

#include "backtest/backtest.h"
#include "filter/condition_row.h"
#include "filter/filter_run.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class BetCountChart;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QThread;
class QTimer;
class Session;
class StringGrid;
class ToleranceChart;

// What the backtest reads from the filter window, read once when a run
// starts: the condition list, the total tolerance (总容错) and the bet list
// (the base when 投注列表 is chosen).
struct BacktestSources
{
    std::function<ConditionList()> conditions;
    std::function<TotalTolerance()> totalTolerance;
    std::function<QStringList()> betNumbers;
    // 应用 of 容错分析: sets the filter window's 总容错 to the range chosen
    // (enabled false: 总容错 unchecked).
    std::function<void(const TotalTolerance &)> applyTotalTolerance;
    // The backtest itself; a test may wrap it to hold a run at a known draw.
    std::function<Result<Backtest::Report>(const ConditionList &, const GridData &, const Backtest::Options &,
                                           const Backtest::Progress &)>
        run = [](const ConditionList &rows, const GridData &grid, const Backtest::Options &options,
                 const Backtest::Progress &progress) {
            return Backtest::runBacktest(rows, grid, options, progress);
        };
};

// "方案回测": how often the current condition scheme would have kept the
// winning number over the last draws, and at what cost. Non-modal, a child
// of the filter window.
//
// A run works on copies (conditions, tolerance, base, the main draw grid,
// the options) on a worker thread, so the window stays responsive and a
// later change of the list or the lottery cannot reach into it. The worker
// only reads its copies and the stop flag and leaves its count in atomics
// that a timer shows; its end comes back as the thread's finished signal.
// 停止, closing the window and its
// destruction all set the flag; closing and destruction then wait for the
// worker, so nothing of a run outlives the window.
class BacktestWindow : public QDialog
{
    Q_OBJECT
  public:
    // The choices of 底码.
    enum Base { AllNumbers = 0, BetListBase = 1 };
    // Result table columns.
    enum Column { ColIssue, ColNumber, ColKept, ColBets, ColReason, ColCount };
    // The pages.
    enum Page { DrawsPage = 0, TolerancePage = 1, RowsPage = 2 };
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
    // The role of a 容错分析 row's range: its index in the advice's ranges,
    // the ranges' count for the run without 总容错.
    static constexpr int kRangeIndexRole = Qt::UserRole + 1;

    BacktestWindow(Session &session, BacktestSources sources, QWidget *parent = nullptr);
    ~BacktestWindow() override;

    bool isRunning() const { return m_thread != nullptr; }
    // The report shown, if any.
    const std::optional<Backtest::Report> &report() const { return m_report; }

    // --- handlers (public so that tests drive them as the buttons do) --
    void startBacktest();
    void stopBacktest();
    void exportText();
    void exportExcel();
    // 应用: the range chosen in 容错分析 becomes the filter's 总容错.
    void applyChosenRange();
    // The range chosen in 容错分析 (index as kRangeIndexRole), -1 when none.
    int chosenRange() const;
    void chooseRange(int index);
    // The issues row `index` of 条件分析 alone cut, in full, in a small
    // window to read and copy them (a double-click on the cell).
    void showOnlyCutIssues(int index);

    // --- controls ------------------------------------------------------
    QLabel *lotteryLabel = nullptr;
    QSpinBox *drawCountSpin = nullptr;
    QComboBox *baseCombo = nullptr;
    QSpinBox *stakeSpin = nullptr;
    QSpinBox *prizeSpin = nullptr;
    QPushButton *startButton = nullptr;
    QPushButton *stopButton = nullptr;
    QProgressBar *progressBar = nullptr;
    QLabel *summaryLabel = nullptr;
    BetCountChart *betChart = nullptr;
    StringGrid *resultGrid = nullptr;
    QTabWidget *pageTabs = nullptr;
    QTableWidget *rangeTable = nullptr;
    ToleranceChart *toleranceChart = nullptr;
    QPushButton *applyButton = nullptr;
    QLabel *rangeNote = nullptr;
    QLabel *applyNote = nullptr;      // what 应用 did, beside it
    QDialog *onlyCutDialog = nullptr; // made on first use
    QPlainTextEdit *onlyCutText = nullptr;
    QTableWidget *rowTable = nullptr;
    QLabel *rowNote = nullptr;
    QPushButton *exportTextButton = nullptr;
    QPushButton *exportExcelButton = nullptr;
    QPushButton *closeButton = nullptr;

  public slots:
    // Esc, 关闭 and the title bar's close all come here: a running backtest
    // is stopped and its worker waited for before the window hides; what
    // it did by then is shown.
    void reject() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    struct Run; // a run's stop flag and outcome, shared with its worker

    void showLottery();
    // Another lottery: a run of the old one is dropped, its results cleared.
    void lotteryChanged();
    void setRunning(bool running);
    void showProgress();
    void runFinished();
    // Stops the worker and waits for it; the outcome stays unread.
    void stopAndWait();
    void showReport(const Backtest::Report &report);
    void showAdvice(const Backtest::Advice &advice, const TotalTolerance &inUse);
    void clearAdvice();
    // Marks the 容错分析 row of a range index as the one in use (bold,
    // filled, "（当前）"), and no other; -1 marks none.
    void markCurrentRange(int index);
    // The summary's label tall enough for every line it holds.
    void fitSummary();
    const Backtest::RangeFigures *rangeAt(int index) const;
    void fitReasonColumn();
    void drawResultCell(QPainter &painter, int row, int col, const QRect &rect, int state);
    // The save dialog for an export; empty when cancelled.
    QString askExportPath(const QString &caption, const QString &fileName, const QString &filter);

    Session &m_session;
    BacktestSources m_sources;
    std::shared_ptr<Run> m_run;
    QThread *m_thread = nullptr;
    QTimer *m_progressTimer = nullptr;
    std::optional<Backtest::Report> m_report;
    QString m_runLottery; // the lottery of the run in progress
    int m_minReasonWidth = 0;
    QSplitter *m_resultSplit = nullptr;
};
