#pragma once

#include "backtest/backtest.h"
#include "filter/condition_row.h"
#include "filter/filter_run.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class BacktestOptionsPanel;
class BacktestResultsPanel;
class QLayout;
class QPushButton;
class QTabWidget;
class QThread;
class QTimer;
class RowAdvicePanel;
class Session;
class ToleranceAdvicePanel;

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
//
// The window is a frame of panels, each of one job: BacktestOptionsPanel
// (the options and the run), BacktestResultsPanel (逐期结果),
// ToleranceAdvicePanel (容错分析) and RowAdvicePanel (条件分析). It runs
// the backtest and hands each panel its part of the report; its controls
// are the panels' and its own, private, found by objectName in tests.
class BacktestWindow : public QDialog
{
    Q_OBJECT
  public:
    // The pages.
    enum Page { DrawsPage = 0, TolerancePage = 1, RowsPage = 2 };

    BacktestWindow(Session &session, BacktestSources sources, QWidget *parent = nullptr);
    ~BacktestWindow() override;

    bool isRunning() const { return m_thread != nullptr; }
    // The report shown, if any.
    const std::optional<Backtest::Report> &report() const { return m_report; }

    // --- commands, as the window's buttons give them -------------------
    // 开始: a run of the options chosen on the sources' scheme.
    void startBacktest();
    void stopBacktest();
    void exportText();
    void exportExcel();
    // 应用: the range chosen in 容错分析 becomes the filter's 总容错.
    void applyChosenRange();
    // The range chosen in 容错分析 (its index in the advice's ranges, the
    // ranges' count for the run without 总容错), -1 when none.
    int chosenRange() const;
    void chooseRange(int index);
    // The issues row `index` of 条件分析 alone cut, in full, in a small
    // window to read and copy them (a double-click on the cell).
    void showOnlyCutIssues(int index);
    // The page shown, as a click on its tab shows it.
    void showPage(Page page);

  public slots:
    // Esc, 关闭 and the title bar's close all come here: a running backtest
    // is stopped and its worker waited for before the window hides; what
    // it did by then is shown.
    void reject() override;

  private:
    struct Run; // a run's stop flag and outcome, shared with its worker

    void buildPages();
    QLayout *buildBottomRow();
    void showLottery();
    // Another lottery: a run of the old one is dropped, its results cleared.
    void lotteryChanged();
    // The options of a run as the window and the sources give them; empty
    // after a warning when the run is refused before it starts.
    std::optional<Backtest::Options> runOptions();
    void setRunning(bool running);
    void showProgress();
    void runFinished();
    // Stops the worker and waits for it; the outcome stays unread.
    void stopAndWait();
    void showReport(const Backtest::Report &report);
    void clearAdvice();
    // The save dialog for an export; empty when cancelled.
    QString askExportPath(const QString &caption, const QString &fileName, const QString &filter);

    Session &m_session;
    BacktestSources m_sources;
    std::shared_ptr<Run> m_run;
    QThread *m_thread = nullptr;
    QTimer *m_progressTimer = nullptr;
    std::optional<Backtest::Report> m_report;
    QString m_runLottery; // the lottery of the run in progress

    BacktestOptionsPanel *m_options = nullptr;
    QTabWidget *m_pages = nullptr;
    BacktestResultsPanel *m_results = nullptr;
    ToleranceAdvicePanel *m_tolerance = nullptr;
    RowAdvicePanel *m_rows = nullptr;
    QPushButton *m_exportText = nullptr;
    QPushButton *m_exportExcel = nullptr;
};
