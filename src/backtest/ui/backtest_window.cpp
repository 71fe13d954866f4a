#include "backtest/ui/backtest_window.h"

#include "backtest/ui/backtest_options_panel.h"
#include "backtest/ui/backtest_results_panel.h"
#include "backtest/ui/row_advice_panel.h"
#include "backtest/ui/tolerance_advice_panel.h"
#include "common/file_names.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "filter/number_sets.h"
#include "session/session.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMutex>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

// The state one run shares between window and worker. Both hold it through a shared_ptr, so it
// outlives whichever lets go first, and its address tells a current run from one already dropped.
struct BacktestWindow::Run
{
    // Set by the window and read by the progress callback after a tested draw, so a stop takes
    // effect between draws, not in the middle of one.
    std::atomic<bool> stop{false};
    // Written by the worker after every draw, read by the window's timer.
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    QMutex mutex;
    // Empty until the worker has stored its result; after that it holds either an error message or
    // a report, which may cover only part of the draws when the run was stopped.
    std::optional<Result<Backtest::Report>> outcome; // under mutex
};

BacktestWindow::BacktestWindow(Session &session, BacktestSources sources, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_sources(std::move(sources))
{
    setObjectName(QStringLiteral("BacktestWindow"));
    setWindowTitle(QStringLiteral("方案回测"));
    setModal(false);
    // A tool window of the filter window, with the title bar of a normal
    // window so that it can be maximised to read a long table.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);

    auto *layout = new QVBoxLayout(this);
    m_options = new BacktestOptionsPanel(this);
    connect(m_options, &BacktestOptionsPanel::startRequested, this, &BacktestWindow::startBacktest);
    connect(m_options, &BacktestOptionsPanel::stopRequested, this, &BacktestWindow::stopBacktest);
    layout->addWidget(m_options);

    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(50);
    connect(m_progressTimer, &QTimer::timeout, this, &BacktestWindow::showProgress);

    buildPages();
    layout->addWidget(m_pages, 1);
    layout->addLayout(buildBottomRow());

    connect(&m_session, &Session::lotteryChanged, this, &BacktestWindow::lotteryChanged);
    showLottery();
    setRunning(false);
    resize(780, 640);
}

void BacktestWindow::buildPages()
{
    // The results come before the tabs in the focus chain, as they always
    // have.
    m_results = new BacktestResultsPanel(this);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pageTabs"));
    m_pages->addTab(m_results, QStringLiteral("逐期结果"));

    // 容错分析: every 总容错 range, as a table to sort and as a chart to
    // read at a glance.
    m_tolerance = new ToleranceAdvicePanel(m_pages);
    connect(m_tolerance, &ToleranceAdvicePanel::applyRequested, this, &BacktestWindow::applyChosenRange);
    connect(m_tolerance, &ToleranceAdvicePanel::chosenRangeChanged, this,
            [this] { setRunning(isRunning()); });
    m_pages->addTab(m_tolerance, QStringLiteral("容错分析"));

    // 条件分析: each used row on its own.
    m_rows = new RowAdvicePanel(m_pages);
    m_pages->addTab(m_rows, QStringLiteral("条件分析"));
}

QLayout *BacktestWindow::buildBottomRow()
{
    auto *bottom = new QHBoxLayout;
    m_exportText = new QPushButton(QStringLiteral("导出文本"), this);
    m_exportText->setObjectName(QStringLiteral("exportTextButton"));
    connect(m_exportText, &QPushButton::clicked, this, &BacktestWindow::exportText);
    m_exportExcel = new QPushButton(QStringLiteral("导出Excel"), this);
    m_exportExcel->setObjectName(QStringLiteral("exportExcelButton"));
    connect(m_exportExcel, &QPushButton::clicked, this, &BacktestWindow::exportExcel);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QPushButton::clicked, this, &BacktestWindow::close);
    bottom->addWidget(m_exportText);
    bottom->addWidget(m_exportExcel);
    bottom->addStretch(1);
    bottom->addWidget(close);
    return bottom;
}

BacktestWindow::~BacktestWindow()
{
    // A thread object may not be destroyed while its thread runs; the
    // worker stops after the draw in progress.
    stopAndWait();
}

void BacktestWindow::showLottery()
{
    m_options->showLottery(m_session.history().lottery);
}

void BacktestWindow::lotteryChanged()
{
    // Results of another lottery under this one's name would mislead: a
    // run of the old history is dropped and what it showed is cleared.
    if (isRunning()) {
        stopAndWait();
        m_run.reset();
    }
    m_report.reset();
    m_results->clear();
    clearAdvice();
    m_options->showProgress(0);
    showLottery();
    setRunning(false);
}

void BacktestWindow::setRunning(bool running)
{
    m_options->setRunning(running);
    m_exportText->setEnabled(!running && m_report.has_value());
    m_exportExcel->setEnabled(!running && m_report.has_value());
    m_tolerance->setApplyEnabled(!running && m_sources.applyTotalTolerance && chosenRange() >= 0);
}

std::optional<Backtest::Options> BacktestWindow::runOptions()
{
    Backtest::Options options;
    options.lastDraws = m_options->drawCount();
    options.stake = m_options->stake();
    options.prize = m_options->prize();
    options.total = m_sources.totalTolerance ? m_sources.totalTolerance() : TotalTolerance{};
    options.advice = true;
    if (m_options->base() == BacktestOptionsPanel::BetListBase) {
        const NumberSet base = numberSetOf(m_sources.betNumbers ? m_sources.betNumbers() : QStringList());
        if (base.none()) {
            Msg::warning(this, QStringLiteral("投注列表为空"));
            return std::nullopt;
        }
        options.base = base;
    }
    return options;
}

void BacktestWindow::startBacktest()
{
    if (isRunning())
        return;
    // A rebuild of the grid shows its draws step by step; a run needs them
    // all.
    if (m_session.isRebuilding()) {
        Msg::warning(this, QStringLiteral("开奖号码正在更新，请稍后再开始回测"));
        return;
    }
    std::optional<Backtest::Options> chosen = runOptions();
    if (!chosen)
        return;
    const ConditionList rows = m_sources.conditions ? m_sources.conditions() : ConditionList();
    const GridData grid = m_session.drawGrid();
    m_runLottery = m_session.history().lottery.name;
    chosen->lottery = m_runLottery;
    const Backtest::Options options = std::move(*chosen);

    auto run = std::make_shared<Run>();
    m_run = run;
    // The worker holds the run and its copies and never touches the window:
    // it leaves its count in the run, which the window's timer shows. A
    // queued call per draw would flood the event queue on a fast run and
    // starve the mouse, 停止 included.
    auto progress = [run](int done, int total) {
        run->total.store(total);
        run->done.store(done);
        return !run->stop.load();
    };
    m_thread = QThread::create([run, rows, grid, options, progress, backtest = m_sources.run] {
        Result<Backtest::Report> outcome = backtest(rows, grid, options, progress);
        QMutexLocker lock(&run->mutex);
        run->outcome.emplace(std::move(outcome));
    });
    connect(m_thread, &QThread::finished, this, [this, run] {
        if (m_run == run)
            runFinished();
    });
    m_options->startProgress(options.lastDraws);
    setRunning(true);
    m_thread->start();
    m_progressTimer->start();
}

void BacktestWindow::stopBacktest()
{
    if (!m_run)
        return;
    m_run->stop.store(true);
    // The worker ends after the draw it is testing; runFinished() shows
    // what it did.
    m_options->showStopping();
}

void BacktestWindow::showProgress()
{
    if (!m_run)
        return;
    m_options->showProgress(m_run->done.load(), m_run->total.load());
}

// Ends the worker and joins it, blocking the window until the draw in progress is done. It can be
// called repeatedly: without a thread it only stops the timer. With a thread, m_run must still be
// set. It leaves m_run in place so that runFinished() can collect the outcome.
void BacktestWindow::stopAndWait()
{
    m_progressTimer->stop();
    if (!m_thread)
        return;
    m_run->stop.store(true);
    // Needed even when called from the finished signal, which QThread emits shortly before the
    // thread has really ended; deleting it without waiting could destroy a running thread.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void BacktestWindow::runFinished()
{
    stopAndWait();  // the worker has ended; this only joins it
    showProgress(); // the last count, and the total a short history allowed
    const std::shared_ptr<Run> run = std::exchange(m_run, nullptr);
    std::optional<Result<Backtest::Report>> outcome;
    {
        QMutexLocker lock(&run->mutex);
        outcome = std::move(run->outcome);
    }
    setRunning(false);
    if (!outcome) {
        m_options->showProgress(0);
        return;
    }
    if (!*outcome) {
        m_options->showProgress(0);
        Msg::warning(this, outcome->error());
        return;
    }
    showReport(outcome->value());
}

// Closing the dialog ends up here too, as QDialog::closeEvent() calls reject(). A running backtest
// is stopped and its partial result shown before the window hides. The first call joins the
// thread, and the one inside runFinished() then finds none.
void BacktestWindow::reject()
{
    if (isRunning()) {
        stopAndWait();
        runFinished();
    }
    QDialog::reject();
}

void BacktestWindow::showReport(const Backtest::Report &report)
{
    m_report = report;
    if (m_report->heading.lottery.isEmpty())
        m_report->heading.lottery = m_runLottery;
    m_results->showSummary(report);
    // The summary has grown to several lines: the table gets its final
    // height now, so that the newest row scrolled to below stays in view.
    layout()->activate();
    m_results->showDraws(report);
    if (report.advice) {
        m_tolerance->showAdvice(*report.advice, report.heading.total);
        m_rows->showAdvice(*report.advice);
        setRunning(isRunning());
    } else {
        clearAdvice();
    }
    m_options->showProgress(int(report.draws.size()));
    setRunning(false);
}

void BacktestWindow::clearAdvice()
{
    m_tolerance->clear();
    m_rows->clear();
    setRunning(isRunning());
}

int BacktestWindow::chosenRange() const
{
    return m_tolerance->chosenRange();
}

void BacktestWindow::chooseRange(int index)
{
    m_tolerance->chooseRange(index);
}

void BacktestWindow::applyChosenRange()
{
    const int index = chosenRange();
    const Backtest::RangeFigures *f = m_tolerance->rangeAt(index);
    if (!f || !m_sources.applyTotalTolerance || isRunning())
        return;
    m_sources.applyTotalTolerance(f->range);
    m_tolerance->showApplied(index);
}

void BacktestWindow::showOnlyCutIssues(int index)
{
    m_rows->showOnlyCutIssues(index);
}

void BacktestWindow::showPage(Page page)
{
    m_pages->setCurrentIndex(page);
}

// Proposes fileName in the session's data folder and passes its suffix on as the default
// extension. An empty result means the user cancelled, which both exports take as a quiet end.
QString BacktestWindow::askExportPath(const QString &caption, const QString &fileName, const QString &filter)
{
    const QString chosen =
        Dialogs::saveFile(this, caption, QDir(m_session.dataFolder()).filePath(fileName), filter);
    if (chosen.isEmpty())
        return {};
    return withDefaultExtension(chosen, QFileInfo(fileName).suffix());
}

void BacktestWindow::exportText()
{
    if (!m_report || isRunning())
        return;
    const QString path = askExportPath(QStringLiteral("导出文本"), QStringLiteral("方案回测.txt"),
                                       QStringLiteral("文本文件 (*.txt)"));
    if (path.isEmpty())
        return;
    // Writes the report held by the window, not the current inputs, so settings changed since the
    // run do not show up in the file.
    if (const Status written = TextFile::writeLines(path, Backtest::reportLines(*m_report)); !written) {
        Msg::warning(this, written.error());
        return;
    }
    Msg::info(this, QStringLiteral("回测结果已导出到：") + QDir::toNativeSeparators(path));
}

void BacktestWindow::exportExcel()
{
    if (!m_report || isRunning())
        return;
    const QString path = askExportPath(QStringLiteral("导出Excel"), QStringLiteral("方案回测.xlsx"),
                                       QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty())
        return;
    // The path goes to the workbook writer as chosen; a failed write is reported with its error
    // and the success message is skipped.
    if (const Status written = Backtest::writeBacktestWorkbook(path, *m_report); !written) {
        Msg::warning(this, written.error());
        return;
    }
    Msg::info(this, QStringLiteral("回测结果已导出到：") + QDir::toNativeSeparators(path));
}
