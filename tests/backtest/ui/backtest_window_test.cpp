#include "backtest/ui/backtest_window.h"

#include "backtest/ui/backtest_options_panel.h"
#include "backtest/ui/backtest_results_panel.h"
#include "backtest/ui/bet_count_chart.h"
#include "backtest/ui/row_advice_panel.h"
#include "backtest/ui/tolerance_advice_panel.h"
#include "backtest/ui/tolerance_chart.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/string_grid.h"
#include "session/session.h"
#include "support/controls.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWaitMs = 30000;

// Draws whose numbers sweep the sums, so that a sum row keeps some and
// loses others.
QStringList draws(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines.append(QString::number(2024001 + i) + u' ' +
                     u"%1"_s.arg((i * 37) % 1000, 3, 10, QLatin1Char('0')));
    return lines;
}

ConditionRow sumRow(const QString &sums)
{
    return {u"1"_s, u"和值"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"和值~"_s + sums + u"~1~0&"_s};
}

// The window's controls, found by the names it gives them.
struct Controls
{
    explicit Controls(const BacktestWindow &w)
        : lotteryLabel(TestSupport::control<QLabel>(w, "lotteryLabel"))
        , drawCountSpin(TestSupport::control<QSpinBox>(w, "drawCountSpin"))
        , baseCombo(TestSupport::control<QComboBox>(w, "baseCombo"))
        , stakeSpin(TestSupport::control<QSpinBox>(w, "stakeSpin"))
        , prizeSpin(TestSupport::control<QSpinBox>(w, "prizeSpin"))
        , startButton(TestSupport::control<QPushButton>(w, "startButton"))
        , stopButton(TestSupport::control<QPushButton>(w, "stopButton"))
        , progressBar(TestSupport::control<QProgressBar>(w, "progressBar"))
        , summaryLabel(TestSupport::control<QLabel>(w, "summaryLabel"))
        , betChart(TestSupport::control<BetCountChart>(w, "betChart"))
        , resultGrid(TestSupport::control<StringGrid>(w, "resultGrid"))
        , pageTabs(TestSupport::control<QTabWidget>(w, "pageTabs"))
        , rangeTable(TestSupport::control<QTableWidget>(w, "rangeTable"))
        , toleranceChart(TestSupport::control<ToleranceChart>(w, "toleranceChart"))
        , applyButton(TestSupport::control<QPushButton>(w, "applyButton"))
        , applyNote(TestSupport::control<QLabel>(w, "applyNote"))
        , rowTable(TestSupport::control<QTableWidget>(w, "rowTable"))
        , exportTextButton(TestSupport::control<QPushButton>(w, "exportTextButton"))
        , exportExcelButton(TestSupport::control<QPushButton>(w, "exportExcelButton"))
    {}
    QLabel *lotteryLabel;
    QSpinBox *drawCountSpin;
    QComboBox *baseCombo;
    QSpinBox *stakeSpin;
    QSpinBox *prizeSpin;
    QPushButton *startButton;
    QPushButton *stopButton;
    QProgressBar *progressBar;
    QLabel *summaryLabel;
    BetCountChart *betChart;
    StringGrid *resultGrid;
    QTabWidget *pageTabs;
    QTableWidget *rangeTable;
    ToleranceChart *toleranceChart;
    QPushButton *applyButton;
    QLabel *applyNote;
    QTableWidget *rowTable;
    QPushButton *exportTextButton;
    QPushButton *exportExcelButton;
};

class BacktestWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        LotteryInfo lottery;
        lottery.name = u"福彩3D"_s;
        session.showHistory({lottery, draws(60)});
    }

    // The sources read the fixture's members when a run starts; hold, when
    // set, stops the worker after that many draws until the window asks it
    // to stop, as a long history would keep it busy.
    BacktestSources sources()
    {
        BacktestSources s;
        s.conditions = [this] { return rows; };
        s.totalTolerance = [this] { return total; };
        s.betNumbers = [this] { return bets; };
        s.applyTotalTolerance = [this](const TotalTolerance &range) { applied.append(range); };
        s.run = [this](const ConditionList &r, const GridData &grid, const Backtest::Options &options,
                       const Backtest::Progress &progress) {
            ++runs;
            seen = options;
            const Backtest::Progress held = [this, progress](int done, int drawsTotal) {
                if (done != hold)
                    return progress(done, drawsTotal);
                held_ = true;
                while (progress(done, drawsTotal))
                    QThread::msleep(1);
                return false;
            };
            Result<Backtest::Report> report =
                Backtest::runBacktest(r, grid, options, hold > 0 ? held : progress);
            workerDone = true;
            return report;
        };
        return s;
    }

    std::unique_ptr<BacktestWindow> open()
    {
        auto w = std::make_unique<BacktestWindow>(session, sources());
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    static bool finished(BacktestWindow &w)
    {
        return QTest::qWaitFor([&] { return !w.isRunning(); }, kWaitMs);
    }

    TestSupport::TempFolder folder;
    Session session{folder.path()};
    Msg::Recorder msgs;
    Dialogs::Recorder dialogs;
    ConditionList rows{sumRow(u"6 7 8 9 10 11 12 13 14"_s)};
    TotalTolerance total;
    QStringList bets;
    int hold = 0;
    std::atomic<bool> held_{false};
    std::atomic<bool> workerDone{false};
    std::atomic<int> runs{0};
    Backtest::Options seen;
    QList<TotalTolerance> applied;
};

ConditionRow tolerantSumRow(const QString &sums)
{
    ConditionRow r = sumRow(sums);
    r.tolerant = u"1"_s;
    return r;
}

// The texts of a table's column, top to bottom as shown.
QStringList column(const QTableWidget &table, int col)
{
    QStringList texts;
    for (int r = 0; r < table.rowCount(); ++r)
        texts.append(table.item(r, col)->text());
    return texts;
}

} // namespace

// The table, the summary and the chart all show the report the backtest
// gives for the same inputs; the newest draw is the last row and in view.
TEST_F(BacktestWindowTest, ARunShowsTheReportInTableSummaryAndChart)
{
    auto w = open();
    const Controls ui(*w);
    EXPECT_EQ(w->windowTitle(), u"方案回测"_s);
    EXPECT_FALSE(w->isModal());
    EXPECT_FALSE(ui.exportTextButton->isEnabled());
    EXPECT_FALSE(ui.exportExcelButton->isEnabled());
    ui.drawCountSpin->setValue(40);
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(u'\n').toStdString();

    Backtest::Options options;
    options.lastDraws = 40;
    const Result<Backtest::Report> expected = Backtest::runBacktest(rows, session.drawGrid(), options);
    ASSERT_TRUE(expected);
    ASSERT_TRUE(w->report());
    const Backtest::Report &report = *w->report();
    ASSERT_EQ(report.draws.size(), 40);
    EXPECT_FALSE(report.stopped);

    EXPECT_EQ(ui.summaryLabel->text(), Backtest::summaryLines(expected->summary, false).join(u'\n'));
    const StringGrid &grid = *ui.resultGrid;
    ASSERT_EQ(grid.rowCount(), 41);
    EXPECT_EQ(grid.cell(0, BacktestResultsPanel::ColReason), u"错杀原因"_s);
    QList<int> chartBets;
    QList<bool> chartMisses;
    int misses = 0;
    for (int i = 0; i < 40; ++i) {
        const Backtest::DrawResult &d = expected->draws.at(i);
        SCOPED_TRACE(d.issue.toStdString());
        EXPECT_EQ(grid.cell(i + 1, BacktestResultsPanel::ColIssue), d.issue);
        EXPECT_EQ(grid.cell(i + 1, BacktestResultsPanel::ColNumber), d.number);
        EXPECT_EQ(grid.cell(i + 1, BacktestResultsPanel::ColKept), d.kept ? u"中"_s : u"未中"_s);
        EXPECT_EQ(grid.cell(i + 1, BacktestResultsPanel::ColBets), QString::number(d.bets));
        EXPECT_EQ(grid.cell(i + 1, BacktestResultsPanel::ColReason), d.reason());
        chartBets.append(d.bets);
        chartMisses.append(!d.kept);
        misses += d.kept ? 0 : 1;
    }
    // The fixture is meant to show both kinds of row.
    EXPECT_GT(misses, 0);
    EXPECT_LT(misses, 40);
    EXPECT_EQ(grid.cell(40, BacktestResultsPanel::ColIssue), u"2024060"_s);
    // In view once the window has laid itself out around the longer summary.
    QApplication::sendPostedEvents();
    QApplication::processEvents();
    EXPECT_GE(grid.topRow() + grid.visibleRowCount() - 1, 40);
    EXPECT_EQ(ui.betChart->bets(), chartBets);
    EXPECT_EQ(ui.betChart->missed(), chartMisses);
    EXPECT_EQ(ui.progressBar->value(), 40);
    EXPECT_TRUE(ui.startButton->isEnabled());
    EXPECT_FALSE(ui.stopButton->isEnabled());
    EXPECT_TRUE(ui.exportTextButton->isEnabled());
    EXPECT_TRUE(ui.exportExcelButton->isEnabled());
}

// What the run is given is what the window and the filter window say when
// 开始 is clicked: count, stake, prize, total tolerance and the base.
TEST_F(BacktestWindowTest, TheRunTakesTheOptionsAndTheBetListAsBase)
{
    auto w = open();
    const Controls ui(*w);
    total = {true, 0, 1};
    bets = {u"123"_s, u"456"_s, u"12"_s};
    ui.drawCountSpin->setValue(7);
    ui.stakeSpin->setValue(3);
    ui.prizeSpin->setValue(1000);
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    EXPECT_EQ(seen.lastDraws, 7);
    EXPECT_EQ(seen.stake, 3);
    EXPECT_EQ(seen.prize, 1000);
    EXPECT_TRUE(seen.total.enabled);
    EXPECT_EQ(seen.total.end, 1);
    EXPECT_FALSE(seen.base.has_value());

    ui.baseCombo->setCurrentIndex(BacktestOptionsPanel::BetListBase);
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    ASSERT_TRUE(seen.base.has_value());
    NumberSet expected;
    expected.set(123);
    expected.set(456);
    EXPECT_EQ(*seen.base, expected);
    // A draw is in the base exactly when its number is one of the two.
    for (const Backtest::DrawResult &d : w->report()->draws)
        EXPECT_EQ(d.inBase, d.number == u"123"_s || d.number == u"456"_s) << d.number.toStdString();
}

// 停止 ends the run after the draw in progress; what was tested is shown
// and said to be stopped, and the window is ready for the next run.
TEST_F(BacktestWindowTest, StopShowsThePartialResults)
{
    auto w = open();
    const Controls ui(*w);
    hold = 5;
    ui.drawCountSpin->setValue(50);
    ui.startButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.load(); }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.progressBar->value() == 5; }, kWaitMs));
    EXPECT_TRUE(w->isRunning());
    EXPECT_FALSE(ui.startButton->isEnabled());
    EXPECT_FALSE(ui.drawCountSpin->isEnabled());
    EXPECT_FALSE(ui.baseCombo->isEnabled());
    EXPECT_FALSE(ui.exportTextButton->isEnabled());
    EXPECT_TRUE(ui.stopButton->isEnabled());

    ui.stopButton->click();
    ASSERT_TRUE(finished(*w));
    ASSERT_TRUE(w->report());
    EXPECT_TRUE(w->report()->stopped);
    EXPECT_EQ(w->report()->draws.size(), 5);
    EXPECT_EQ(ui.resultGrid->rowCount(), 6);
    EXPECT_EQ(ui.summaryLabel->text(), Backtest::summaryLines(w->report()->summary, true).join(u'\n'));
    EXPECT_EQ(ui.betChart->bets().size(), 5);
    EXPECT_TRUE(ui.startButton->isEnabled());
    EXPECT_TRUE(ui.drawCountSpin->isEnabled());
    EXPECT_FALSE(ui.stopButton->isEnabled());
    EXPECT_TRUE(ui.exportTextButton->isEnabled());

    // The next run starts afresh.
    hold = 0;
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    EXPECT_FALSE(w->report()->stopped);
    EXPECT_EQ(w->report()->draws.size(), 50);
}

// Closing the window or destroying it while a run is busy stops the worker
// and waits for it: nothing of the run reaches a window that is gone.
TEST_F(BacktestWindowTest, ClosingOrDestroyingDuringARunEndsTheWorker)
{
    hold = 3;
    auto w = open();
    const Controls ui(*w);
    ui.startButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.load(); }, kWaitMs));
    w->close();
    EXPECT_TRUE(workerDone.load());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->isRunning());
    ASSERT_TRUE(w->report());
    EXPECT_TRUE(w->report()->stopped);
    QTest::qWait(20); // late progress calls are dropped
    EXPECT_EQ(w->report()->draws.size(), 3);
    EXPECT_TRUE(ui.startButton->isEnabled());

    held_ = false;
    workerDone = false;
    w->show();
    ui.startButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.load(); }, kWaitMs));
    w.reset();
    EXPECT_TRUE(workerDone.load());
    QTest::qWait(20);
}

// Another lottery: a run of the old history is dropped and the results on
// show are cleared, so nothing of one lottery stands under another's name.
TEST_F(BacktestWindowTest, AnotherLotteryClearsTheResults)
{
    auto w = open();
    const Controls ui(*w);
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    ASSERT_TRUE(w->report());

    LotteryInfo other;
    other.name = u"体彩排列3"_s;
    session.showHistory({other, draws(40)});
    EXPECT_FALSE(w->report());
    EXPECT_EQ(ui.resultGrid->rowCount(), 1);
    EXPECT_TRUE(ui.summaryLabel->text().isEmpty());
    EXPECT_TRUE(ui.betChart->bets().isEmpty());
    EXPECT_FALSE(ui.exportTextButton->isEnabled());
    EXPECT_TRUE(ui.lotteryLabel->text().contains(u"体彩排列3"_s));

    hold = 2;
    ui.startButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.load(); }, kWaitMs));
    session.showHistory({LotteryInfo{}, draws(30)});
    EXPECT_TRUE(workerDone.load());
    EXPECT_FALSE(w->isRunning());
    EXPECT_FALSE(w->report());
    EXPECT_TRUE(ui.startButton->isEnabled());
    QTest::qWait(20); // the dropped run's end shows nothing
    EXPECT_FALSE(w->report());
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(u'\n').toStdString();
}

// While the grid is being rebuilt it holds only part of the draws: a run
// started then is refused, not made on half a history.
TEST_F(BacktestWindowTest, NoRunWhileTheDrawsAreBeingRebuilt)
{
    auto w = open();
    const Controls ui(*w);
    bool tried = false;
    QObject::connect(&session, &Session::rebuildProgress, w.get(), [&] {
        if (tried)
            return;
        tried = true;
        w->startBacktest();
    });
    // Long enough for a worker, short enough for the test: refused while the
    // worker runs, whose progress the window hears queued.
    session.setWorkerRebuildDraws(1000);
    session.showDraws(draws(2000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isRebuilding(); }, 30000));
    ASSERT_TRUE(tried);
    EXPECT_EQ(runs.load(), 0);
    EXPECT_FALSE(w->isRunning());
    EXPECT_EQ(msgs.texts(), QStringList{u"开奖号码正在更新，请稍后再开始回测"_s});
}

// A run that cannot start says why and leaves the window as it was.
TEST_F(BacktestWindowTest, ARefusedRunChangesNothing)
{
    auto w = open();
    const Controls ui(*w);
    ui.drawCountSpin->setValue(10);
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    const QString summary = ui.summaryLabel->text();
    ASSERT_EQ(ui.resultGrid->rowCount(), 11);

    struct Case
    {
        const char *what;
        ConditionList rows;
        int base;
        QString message;
        int runs;
    };
    const Case cases[] = {
        {"no conditions", {}, BacktestOptionsPanel::AllNumbers, u"没有可供过滤的条件"_s, 1},
        {"empty bet list as base", rows, BacktestOptionsPanel::BetListBase, u"投注列表为空"_s, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        rows = c.rows;
        msgs.shown.clear();
        runs = 0;
        ui.baseCombo->setCurrentIndex(c.base);
        ui.startButton->click();
        ASSERT_TRUE(finished(*w));
        EXPECT_EQ(msgs.texts(), QStringList{c.message});
        EXPECT_EQ(runs.load(), c.runs);
        EXPECT_EQ(ui.summaryLabel->text(), summary);
        EXPECT_EQ(ui.resultGrid->rowCount(), 11);
        EXPECT_EQ(w->report()->draws.size(), 10);
        EXPECT_TRUE(ui.startButton->isEnabled());
        EXPECT_TRUE(ui.exportTextButton->isEnabled());
    }
}

// The text export is the report's lines in GBK with CR LF; the workbook is
// a real .xlsx; a file that cannot be written is named in a warning.
TEST_F(BacktestWindowTest, ExportsWriteTheReport)
{
    auto w = open();
    const Controls ui(*w);
    ui.drawCountSpin->setValue(12);
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    ASSERT_TRUE(w->report());

    const QString text = folder.file(u"回测/结果"_s); // no suffix: .txt is added
    ASSERT_TRUE(QDir().mkpath(folder.file(u"回测"_s)));
    dialogs.saveAnswers = {text};
    ui.exportTextButton->click();
    const QStringList lines = Backtest::reportLines(*w->report());
    EXPECT_EQ(dialogs.asked, QStringList{u"导出文本"_s});
    const QByteArray bytes = folder.read(u"回测/结果.txt"_s);
    EXPECT_EQ(bytes, TextFile::encodeGbk(QString(lines.join(u"\r\n"_s) + u"\r\n"_s)));
    const Result<QStringList> readBack = TextFile::readLines(text + u".txt"_s);
    ASSERT_TRUE(readBack.ok());
    EXPECT_EQ(*readBack, lines);

    dialogs.saveAnswers = {folder.file(u"回测/结果.xlsx"_s)};
    ui.exportExcelButton->click();
    EXPECT_TRUE(folder.read(u"回测/结果.xlsx"_s).startsWith("PK"));

    msgs.shown.clear();
    dialogs.saveAnswers = {folder.file(u"没有的文件夹/结果.txt"_s)};
    ui.exportTextButton->click();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown.first().icon, Msg::Icon::Warning);
    EXPECT_TRUE(msgs.shown.first().text.contains(u"没有的文件夹"_s)) << msgs.shown.first().text.toStdString();

    // Cancelling the dialog writes nothing and says nothing.
    msgs.shown.clear();
    ui.exportExcelButton->click();
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// 容错分析: one table row and one chart point per range and the run
// without 总容错, the range in use marked; sorting reorders the rows; the
// chosen range goes to the filter window with 应用. 条件分析: one row per used
// row, the one that alone cut the most draws marked.
TEST_F(BacktestWindowTest, TheAdvicePagesShowEveryRangeAndRow)
{
    rows = {tolerantSumRow(u"0 1 2 3 4 5 6 7 8 9 10 11 12 13"_s),
            tolerantSumRow(u"10 11 12 13 14 15 16 17"_s),
            sumRow(u"3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24"_s)};
    total = {true, 0, 1};
    auto w = open();
    const Controls ui(*w);
    EXPECT_EQ(ui.pageTabs->count(), 3);
    EXPECT_EQ(ui.pageTabs->tabText(BacktestWindow::TolerancePage), u"容错分析"_s);
    EXPECT_EQ(ui.pageTabs->tabText(BacktestWindow::RowsPage), u"条件分析"_s);
    EXPECT_FALSE(ui.applyButton->isEnabled());
    ui.drawCountSpin->setValue(40);
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    EXPECT_TRUE(seen.advice);
    ASSERT_TRUE(w->report() && w->report()->advice);
    const Backtest::Advice &a = *w->report()->advice;
    ASSERT_EQ(a.tolerantRows, 2);

    // 0-0, 0-1, 0-2, 1-1, 1-2, 2-2 and the run without 总容错, in that order.
    const QTableWidget &ranges = *ui.rangeTable;
    EXPECT_EQ(
        column(ranges, ToleranceAdvicePanel::RangeColRange),
        (QStringList{u"0-0"_s, u"0-1（当前）"_s, u"0-2"_s, u"1-1"_s, u"1-2"_s, u"2-2"_s, u"不用总容错"_s}));
    for (int i = 0; i < a.ranges.size(); ++i) {
        const QStringList fields = Backtest::rangeFields(a.ranges.at(i));
        EXPECT_EQ(ranges.item(i, ToleranceAdvicePanel::RangeColKeepRate)->text(), fields.at(4));
        EXPECT_EQ(ranges.item(i, ToleranceAdvicePanel::RangeColChance)->text(), fields.at(7));
        EXPECT_EQ(ranges.item(i, ToleranceAdvicePanel::RangeColNet)->text(), fields.at(9));
    }
    EXPECT_TRUE(ranges.item(1, 0)->font().bold());
    EXPECT_FALSE(ranges.item(0, 0)->font().bold());
    ASSERT_EQ(ui.toleranceChart->points().size(), 7);
    QList<Backtest::RangeFigures> all = a.ranges;
    all.append(a.none);
    EXPECT_EQ(ui.toleranceChart->front(), Backtest::paretoFront(all));
    EXPECT_FALSE(ui.toleranceChart->front().isEmpty());

    // Sorting by keep rate puts the rows in its order; the range index
    // travels with its row.
    ui.rangeTable->sortByColumn(ToleranceAdvicePanel::RangeColKeepRate, Qt::DescendingOrder);
    double last = 2;
    for (int r = 0; r < ranges.rowCount(); ++r) {
        const int index = ranges.item(r, 0)->data(ToleranceAdvicePanel::kRangeIndexRole).toInt();
        const double rate = all.at(index).summary.keepRate;
        EXPECT_LE(rate, last);
        last = rate;
    }

    // Choosing by the chart selects the table row; 应用 hands the range on.
    const QPointF at = ui.toleranceChart->pointPosition(3); // 1-1
    QTest::mouseClick(ui.toleranceChart, Qt::LeftButton, {}, at.toPoint());
    EXPECT_EQ(w->chosenRange(), 3);
    EXPECT_EQ(ui.toleranceChart->chosen(), 3);
    ASSERT_TRUE(ui.applyButton->isEnabled());
    ui.applyButton->click();
    ASSERT_EQ(applied.size(), 1);
    EXPECT_TRUE(applied.first().enabled);
    EXPECT_EQ(applied.first().beg, 1);
    EXPECT_EQ(applied.first().end, 1);
    w->chooseRange(6);
    ui.applyButton->click();
    ASSERT_EQ(applied.size(), 2);
    EXPECT_FALSE(applied.last().enabled);

    // 条件分析: the used rows in list order with their own figures.
    const QTableWidget &rowTable = *ui.rowTable;
    ASSERT_EQ(rowTable.rowCount(), 3);
    const QList<int> worst = Backtest::worstRows(a);
    for (int i = 0; i < 3; ++i) {
        const QStringList fields = Backtest::rowFields(a.rows.at(i));
        for (int col = 0; col < RowAdvicePanel::RowColCount; ++col)
            EXPECT_EQ(rowTable.item(i, col)->text(), fields.at(col)) << i << ' ' << col;
        EXPECT_EQ(rowTable.item(i, 0)->background().color() == QColor(255, 228, 228), worst.contains(i)) << i;
    }
    EXPECT_FALSE(worst.isEmpty()); // the fixture's draws are cut by one row alone

    // A draw kept only thanks to 总容错 names the rows it failed.
    int tolerated = 0;
    for (int i = 0; i < w->report()->draws.size(); ++i) {
        const Backtest::DrawResult &d = w->report()->draws.at(i);
        if (d.kept && !d.toleratedBy.isEmpty()) {
            ++tolerated;
            EXPECT_TRUE(
                ui.resultGrid->cell(i + 1, BacktestResultsPanel::ColReason).startsWith(u"容错: 第"_s));
        }
    }
    EXPECT_GT(tolerated, 0);

    // The exports hold both pages and begin with what was tested.
    const QStringList lines = Backtest::reportLines(*w->report());
    EXPECT_EQ(lines.first(), u"彩种：福彩3D"_s);
    EXPECT_TRUE(lines.contains(u"总容错：0-1"_s));
    EXPECT_TRUE(lines.contains(u"条件分析（每条条件单独使用）"_s));
}

// 停止 gives the pages of the draws done; another lottery clears them.
TEST_F(BacktestWindowTest, TheAdvicePagesFollowStopAndTheLottery)
{
    rows = {tolerantSumRow(u"0 1 2 3 4 5 6 7 8 9 10 11 12 13"_s),
            sumRow(u"5 6 7 8 9 10 11 12 13 14 15 16 17"_s)};
    auto w = open();
    const Controls ui(*w);
    hold = 4;
    ui.drawCountSpin->setValue(30);
    ui.startButton->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return held_.load(); }, kWaitMs));
    EXPECT_FALSE(ui.applyButton->isEnabled());
    ui.stopButton->click();
    ASSERT_TRUE(finished(*w));
    ASSERT_TRUE(w->report() && w->report()->advice);
    EXPECT_EQ(ui.rangeTable->rowCount(), 4); // 0-0, 0-1, 1-1, none
    for (const Backtest::RangeFigures &f : w->report()->advice->ranges)
        EXPECT_EQ(f.summary.tested, 4);
    EXPECT_EQ(ui.rowTable->rowCount(), 2);
    EXPECT_EQ(ui.rangeTable->item(3, 0)->text(), u"不用总容错（当前）"_s);

    w->chooseRange(1);
    EXPECT_TRUE(ui.applyButton->isEnabled());
    LotteryInfo other;
    other.name = u"体彩排列3"_s;
    session.showHistory({other, draws(40)});
    EXPECT_EQ(ui.rangeTable->rowCount(), 0);
    EXPECT_EQ(ui.rowTable->rowCount(), 0);
    EXPECT_TRUE(ui.toleranceChart->points().isEmpty());
    EXPECT_FALSE(ui.applyButton->isEnabled());
}

// The chart marks misses in red whether it has room for every draw or
// packs many into one pixel column, and draws nothing red without any.
TEST(BetCountChartTest, MissesShowInRedAtEveryDensity)
{
    auto redPixels = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                count += c.red() > 150 && c.green() < 120 && c.blue() < 120 ? 1 : 0;
            }
        return count;
    };
    struct Case
    {
        int draws;
        QSize size;
    };
    for (const Case &c : {Case{1, {400, 150}}, Case{30, {400, 150}}, Case{300, {400, 150}},
                          Case{7000, {400, 150}}, Case{7000, {200, 100}}}) {
        SCOPED_TRACE(c.draws);
        BetCountChart chart;
        chart.resize(c.size);
        QList<int> bets;
        QList<bool> missed;
        for (int i = 0; i < c.draws; ++i) {
            bets.append(300 + (i * 7) % 50);
            missed.append(i % 4 == 0);
        }
        chart.setSeries(bets, QList<bool>(c.draws, false), u"2024001"_s, u"2024999"_s);
        const int withoutMisses = redPixels(chart.grab().toImage());
        chart.setSeries(bets, missed, u"2024001"_s, u"2024999"_s);
        EXPECT_EQ(chart.maxBets(), *std::max_element(bets.cbegin(), bets.cend()));
        // The legend's red mark is there either way; the misses add to it.
        EXPECT_GT(redPixels(chart.grab().toImage()), withoutMisses + 4);
    }
}

// 应用 makes the chosen range the one in use: its row bold and marked, the
// old one plain again, the chart's ring on it, and the table where it was,
// so that the next click lands on the row the player aims at.
TEST_F(BacktestWindowTest, ApplyMovesTheCurrentMarkAndLeavesTheTableInPlace)
{
    rows = {tolerantSumRow(u"0 1 2 3 4 5 6 7 8 9 10 11 12 13"_s),
            tolerantSumRow(u"10 11 12 13 14 15 16 17"_s),
            sumRow(u"3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24"_s)};
    total = {true, 0, 2};
    auto w = open();
    const Controls ui(*w);
    ui.pageTabs->setCurrentIndex(BacktestWindow::TolerancePage);
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    const QTableWidget &ranges = *ui.rangeTable;
    ASSERT_EQ(ranges.item(2, 0)->text(), u"0-2（当前）"_s);
    EXPECT_EQ(ui.toleranceChart->current(), 2);
    QApplication::processEvents();
    const QPoint tableAt = ranges.mapTo(w.get(), QPoint(0, 0));

    for (const int chosen : {1, 6, 3}) {
        SCOPED_TRACE(chosen);
        w->chooseRange(chosen);
        ui.applyButton->click();
        QApplication::sendPostedEvents();
        QApplication::processEvents();
        for (int r = 0; r < ranges.rowCount(); ++r) {
            const QTableWidgetItem *item = ranges.item(r, 0);
            const bool current = item->data(ToleranceAdvicePanel::kRangeIndexRole).toInt() == chosen;
            EXPECT_EQ(item->text().endsWith(u"（当前）"_s), current) << r;
            for (int col = 0; col < ranges.columnCount(); ++col)
                EXPECT_EQ(ranges.item(r, col)->font().bold(), current) << r << ' ' << col;
        }
        EXPECT_EQ(ui.toleranceChart->current(), chosen);
        EXPECT_EQ(w->chosenRange(), chosen);
        EXPECT_EQ(ranges.mapTo(w.get(), QPoint(0, 0)), tableAt);
    }
    EXPECT_EQ(ui.applyNote->text(), u"已将过滤窗口的总容错设为 1-1。"_s);
}

// 唯一错杀的期 is cut short in its cell: the tip holds every issue, and a
// double-click opens them in a window to copy from.
TEST_F(BacktestWindowTest, TheOnlyCutIssuesShowInFull)
{
    // Every draw of sum 14 or more is cut by the first row alone.
    rows = {sumRow(u"0 1 2 3 4 5 6 7 8 9 10 11 12 13"_s),
            sumRow(u"10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27"_s)};
    auto w = open();
    const Controls ui(*w);
    ui.drawCountSpin->setValue(58);
    ui.startButton->click();
    ASSERT_TRUE(finished(*w));
    const Backtest::Advice &a = *w->report()->advice;
    ui.pageTabs->setCurrentIndex(BacktestWindow::RowsPage);
    ui.rowTable->setColumnWidth(RowAdvicePanel::RowColOnlyCutIssues, 40);
    QApplication::processEvents();
    int shown = 0;
    for (int r = 0; r < ui.rowTable->rowCount(); ++r) {
        QTableWidgetItem *item = ui.rowTable->item(r, RowAdvicePanel::RowColOnlyCutIssues);
        const QStringList &issues = a.rows.at(item->data(Qt::UserRole).toInt()).onlyCutIssues;
        if (issues.size() < 12)
            continue;
        ++shown;
        SCOPED_TRACE(r);
        const QString tip = item->toolTip();
        EXPECT_EQ(tip.section(u'\n', 0, -2).split(QRegularExpression(u"\\s+"_s)), issues);
        const QRect cell = ui.rowTable->visualItemRect(item);
        // A double-click comes after the press of its first click.
        QTest::mouseClick(ui.rowTable->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(ui.rowTable->viewport(), Qt::LeftButton, {}, cell.center());
        // The window is made on the first double-click.
        auto *dialog = TestSupport::control<QDialog>(*w, "onlyCutDialog");
        ASSERT_TRUE(dialog && dialog->isVisible());
        auto *text = TestSupport::control<QPlainTextEdit>(*dialog, "onlyCutText");
        ASSERT_TRUE(text);
        EXPECT_EQ(text->toPlainText().split(QRegularExpression(u"\\s+"_s)), issues);
        EXPECT_TRUE(text->isReadOnly());
        TestSupport::control<QPushButton>(*dialog, "copyButton")->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), text->toPlainText());
        dialog->hide();
    }
    EXPECT_GT(shown, 0); // the fixture has a row that alone cut many draws
}

// The summary's every line shows, the last (投入/回报/盈亏) included, in
// the window's first size, a small one and a large one, with the Vennor
// category's line above it too; a Vennor scheme's table shows the value
// tested.
TEST_F(BacktestWindowTest, TheWholeSummaryShowsAtEverySize)
{
    for (const QString &category : {u"0"_s, u"2"_s}) {
        SCOPED_TRACE(category.toStdString());
        rows = {sumRow(u"6 7 8 9 10 11 12 13 14"_s),
                {u"1"_s, u"已出号码"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s,
                 u"已出号码~3^"_s + category + u"~0~0&%"_s + category}};
        auto w = open();
        const Controls ui(*w);
        ui.startButton->click();
        ASSERT_TRUE(finished(*w));
        EXPECT_EQ(ui.summaryLabel->text().startsWith(u"回测类别：Vennor2"_s), category == u"2");
        // The number column shows the value tested beside the draw.
        const Backtest::DrawResult &last = w->report()->draws.last();
        EXPECT_EQ(ui.resultGrid->cell(0, BacktestResultsPanel::ColNumber),
                  category == u"2" ? u"开奖号码（Vennor2值）"_s : u"开奖号码"_s);
        EXPECT_EQ(ui.resultGrid->cell(ui.resultGrid->rowCount() - 1, BacktestResultsPanel::ColNumber),
                  category == u"2" ? last.number + u"（"_s + last.tested + u"）"_s : last.number);
        for (const QSize size : {QSize(780, 640), QSize(700, 560), QSize(1900, 1000)}) {
            w->resize(size);
            QApplication::sendPostedEvents();
            QApplication::processEvents();
            const QLabel &label = *ui.summaryLabel;
            EXPECT_GE(label.contentsRect().height(), label.heightForWidth(label.width()) - 2 * label.margin())
                << size.width();
            EXPECT_EQ(label.visibleRegion().boundingRect().height(), label.height()) << size.width();
        }
    }
}

// The names of the edge's ranges never cover one another, a dot or an
// axis word, and are never cut at the widget's edge, for points close
// together and at the far right.
TEST(ToleranceChartTest, NamesAreWholeAndApart)
{
    QList<ToleranceChart::Point> points;
    QList<int> front;
    // Close pairs up the edge, and the widest range at the top right.
    const double at[][2] = {{0, 0},       {10, 0.05},  {12, 0.06},  {300, 0.5}, {310, 0.52},
                            {320, 0.525}, {950, 0.97}, {990, 0.99}, {1000, 1}};
    for (int i = 0; i < int(std::size(at)); ++i) {
        points.append({u"%1-%2"_s.arg(i).arg(i), at[i][0], at[i][1]});
        front.append(i);
    }
    points.append({u"不用总容错"_s, 995, 0.995});
    front.append(int(points.size()) - 1);
    for (const QSize size : {QSize(220, 160), QSize(280, 300), QSize(360, 260), QSize(900, 600)}) {
        SCOPED_TRACE(size.width());
        ToleranceChart chart;
        chart.resize(size);
        chart.setPoints(points, front, 2);
        const QList<ToleranceChart::Label> labels = chart.labels();
        EXPECT_GE(labels.size(), 3);
        for (int i = 0; i < labels.size(); ++i) {
            const QRectF &box = labels.at(i).box;
            EXPECT_TRUE(QRectF(chart.rect()).contains(box)) << i;
            for (int j = 0; j < labels.size(); ++j)
                EXPECT_TRUE(i == j || !box.intersects(labels.at(j).box)) << i << ' ' << j;
            for (int p = 0; p < points.size(); ++p) {
                const QPointF dot = chart.pointPosition(p);
                EXPECT_FALSE(box.intersects(QRectF(dot.x() - 4, dot.y() - 4, 8, 8))) << i << ' ' << p;
            }
        }
        chart.grab(); // paints without fault
    }
}
