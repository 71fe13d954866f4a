#include "backtest/ui/backtest_window.h"

#include "backtest/ui/bet_count_chart.h"
#include "backtest/ui/tolerance_chart.h"
#include "common/file_names.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/string_grid.h"
#include "filter/number_sets.h"
#include "session/session.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMutex>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>

namespace {

const QColor kMissedFill(255, 228, 228);
const QColor kMissedText(200, 0, 0);

const QColor kCurrentFill(255, 244, 214);
const QColor kWorstFill(255, 228, 228);

QString keptText(bool kept)
{
    return kept ? QStringLiteral("中") : QStringLiteral("未中");
}

// A cell that sorts by the number behind its text ("35.0%" by 0.35).
class SortItem : public QTableWidgetItem
{
  public:
    SortItem(const QString &text, double key)
        : QTableWidgetItem(text)
    {
        setData(Qt::UserRole, key);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    }
    bool operator<(const QTableWidgetItem &other) const override
    {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// Issues ten to a line, as the tip and the copy window show them.
QString issueLines(const QStringList &issues)
{
    QStringList lines;
    for (qsizetype i = 0; i < issues.size(); i += 10)
        lines.append(issues.mid(i, 10).join(u' '));
    return lines.join(u'\n');
}

QTableWidget *makeTable(const QString &objectName, const QStringList &captions, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(captions.size()), parent);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(captions);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSortingEnabled(true);
    return table;
}

} // namespace

struct BacktestWindow::Run
{
    std::atomic<bool> stop{false};
    // Written by the worker after every draw, read by the window's timer.
    std::atomic<int> done{0};
    std::atomic<int> total{0};
    QMutex mutex;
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

    auto *options = new QGridLayout;
    options->setHorizontalSpacing(8);
    lotteryLabel = new QLabel(this);
    lotteryLabel->setTextFormat(Qt::PlainText); // the lottery's name as the catalogue has it
    lotteryLabel->setObjectName(QStringLiteral("lotteryLabel"));
    options->addWidget(lotteryLabel, 0, 0, 1, 2);

    drawCountSpin = new QSpinBox(this);
    drawCountSpin->setObjectName(QStringLiteral("drawCountSpin"));
    drawCountSpin->setRange(1, 10000);
    drawCountSpin->setValue(100);
    drawCountSpin->setSuffix(QStringLiteral(" 期"));
    options->addWidget(new QLabel(QStringLiteral("回测期数："), this), 0, 2, Qt::AlignRight);
    options->addWidget(drawCountSpin, 0, 3);

    baseCombo = new QComboBox(this);
    baseCombo->setObjectName(QStringLiteral("baseCombo"));
    baseCombo->addItem(QStringLiteral("全部 1000 注"));
    baseCombo->addItem(QStringLiteral("投注列表"));
    options->addWidget(new QLabel(QStringLiteral("底码："), this), 0, 4, Qt::AlignRight);
    options->addWidget(baseCombo, 0, 5);

    stakeSpin = new QSpinBox(this);
    stakeSpin->setObjectName(QStringLiteral("stakeSpin"));
    stakeSpin->setRange(1, 10000);
    stakeSpin->setValue(2);
    stakeSpin->setSuffix(QStringLiteral(" 元"));
    options->addWidget(new QLabel(QStringLiteral("单注金额："), this), 1, 2, Qt::AlignRight);
    options->addWidget(stakeSpin, 1, 3);

    prizeSpin = new QSpinBox(this);
    prizeSpin->setObjectName(QStringLiteral("prizeSpin"));
    prizeSpin->setRange(1, 10000000);
    prizeSpin->setValue(1040);
    prizeSpin->setSuffix(QStringLiteral(" 元"));
    options->addWidget(new QLabel(QStringLiteral("直选中奖："), this), 1, 4, Qt::AlignRight);
    options->addWidget(prizeSpin, 1, 5);
    options->setColumnStretch(1, 1);
    layout->addLayout(options);

    auto *runRow = new QHBoxLayout;
    startButton = new QPushButton(QStringLiteral("开始"), this);
    startButton->setObjectName(QStringLiteral("startButton"));
    startButton->setDefault(true);
    connect(startButton, &QPushButton::clicked, this, &BacktestWindow::startBacktest);
    stopButton = new QPushButton(QStringLiteral("停止"), this);
    stopButton->setObjectName(QStringLiteral("stopButton"));
    stopButton->setEnabled(false);
    connect(stopButton, &QPushButton::clicked, this, &BacktestWindow::stopBacktest);
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setRange(0, 1);
    progressBar->setValue(0);
    progressBar->setFormat(QStringLiteral("%v / %m 期"));
    progressBar->setTextVisible(false); // until there is a count to show
    runRow->addWidget(startButton);
    runRow->addWidget(stopButton);
    runRow->addWidget(progressBar, 1);
    layout->addLayout(runRow);

    // The summary beside the chart above the table: both read at a glance,
    // and the table keeps most of the height.
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(50);
    connect(m_progressTimer, &QTimer::timeout, this, &BacktestWindow::showProgress);

    auto *split = new QSplitter(Qt::Vertical, this);
    m_resultSplit = split;
    split->setObjectName(QStringLiteral("resultSplitter"));
    split->setChildrenCollapsible(false);
    auto *overview = new QWidget(split);
    auto *overviewRow = new QHBoxLayout(overview);
    overviewRow->setContentsMargins(0, 0, 0, 0);
    summaryLabel = new QLabel(QStringLiteral("选择回测期数与底码后点“开始”。"), overview);
    summaryLabel->setObjectName(QStringLiteral("summaryLabel"));
    summaryLabel->setWordWrap(true);
    summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summaryLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summaryLabel->setFrameShape(QFrame::StyledPanel);
    summaryLabel->setMargin(4);
    summaryLabel->setFixedWidth(
        QFontMetrics(summaryLabel->font())
            .horizontalAdvance(QStringLiteral("投入 10000000 元，回报 1000000 元，盈亏 -9000000 元")) +
        16);
    betChart = new BetCountChart(overview);
    betChart->setObjectName(QStringLiteral("betChart"));
    overviewRow->addWidget(summaryLabel);
    overviewRow->addWidget(betChart, 1);
    resultGrid = new StringGrid(split);
    resultGrid->setObjectName(QStringLiteral("resultGrid"));
    resultGrid->setColCount(ColCount);
    resultGrid->setRowCount(1);
    resultGrid->setFixedRows(1);
    resultGrid->setRowSelect(true);
    resultGrid->setColSizing(true);
    resultGrid->setDefaultRowHeight(QFontMetrics(resultGrid->font()).height() + 6);
    const QStringList captions{QStringLiteral("期号"), QStringLiteral("开奖号码"), QStringLiteral("保留"),
                               QStringLiteral("注数"), QStringLiteral("错杀原因")};
    const QFontMetrics fm(resultGrid->font());
    const int widths[ColCount] = {fm.horizontalAdvance(QStringLiteral("20240001")) + 16,
                                  fm.horizontalAdvance(QStringLiteral("开奖号码")) + 16,
                                  fm.horizontalAdvance(QStringLiteral("未中")) + 16,
                                  fm.horizontalAdvance(QStringLiteral("10000")) + 16,
                                  fm.horizontalAdvance(QStringLiteral("第1,2,3,4,5,6,7,8条")) + 16};
    for (int c = 0; c < ColCount; ++c) {
        resultGrid->setCell(0, c, captions[c]);
        resultGrid->setColWidth(c, widths[c]);
    }
    m_minReasonWidth = widths[ColReason];
    resultGrid->viewport()->installEventFilter(this);
    connect(resultGrid, &StringGrid::colWidthChanged, this, [this](int col) {
        if (col != ColReason)
            fitReasonColumn();
    });
    resultGrid->setDrawCell(
        [this](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState state) {
            drawResultCell(p, row, col, rect, int(state));
        });
    split->addWidget(overview);
    split->addWidget(resultGrid);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({160, 400});

    pageTabs = new QTabWidget(this);
    pageTabs->setObjectName(QStringLiteral("pageTabs"));
    pageTabs->addTab(split, QStringLiteral("逐期结果"));

    // 容错分析: every 总容错 range, as a table to sort and as a chart to
    // read at a glance.
    auto *tolerancePage = new QWidget(pageTabs);
    tolerancePage->setObjectName(QStringLiteral("tolerancePage"));
    auto *toleranceLayout = new QVBoxLayout(tolerancePage);
    rangeNote = new QLabel(QStringLiteral("开始回测后，这里列出每个总容错范围的回测结果。"), tolerancePage);
    rangeNote->setObjectName(QStringLiteral("rangeNote"));
    rangeNote->setWordWrap(true);
    toleranceLayout->addWidget(rangeNote);
    auto *toleranceSplit = new QSplitter(Qt::Horizontal, tolerancePage);
    toleranceSplit->setChildrenCollapsible(false);
    rangeTable = makeTable(QStringLiteral("rangeTable"),
                           {QStringLiteral("总容错"), QStringLiteral("保留率"), QStringLiteral("平均注数"),
                            QStringLiteral("提升倍数"), QStringLiteral("随机机会"),
                            QStringLiteral("最长连续错杀"), QStringLiteral("盈亏")},
                           toleranceSplit);
    toleranceChart = new ToleranceChart(toleranceSplit);
    toleranceChart->setObjectName(QStringLiteral("toleranceChart"));
    toleranceSplit->addWidget(rangeTable);
    toleranceSplit->addWidget(toleranceChart);
    toleranceSplit->setStretchFactor(0, 2);
    toleranceSplit->setStretchFactor(1, 1);
    toleranceSplit->setSizes({720, 280});
    toleranceLayout->addWidget(toleranceSplit, 1);
    auto *applyRow = new QHBoxLayout;
    applyButton = new QPushButton(QStringLiteral("应用"), tolerancePage);
    applyButton->setObjectName(QStringLiteral("applyButton"));
    applyButton->setToolTip(QStringLiteral("把过滤窗口的总容错设为选中的范围"));
    connect(applyButton, &QPushButton::clicked, this, &BacktestWindow::applyChosenRange);
    applyNote = new QLabel(tolerancePage);
    applyNote->setObjectName(QStringLiteral("applyNote"));
    applyRow->addWidget(applyNote);
    applyRow->addStretch(1);
    applyRow->addWidget(applyButton);
    toleranceLayout->addLayout(applyRow);
    connect(rangeTable, &QTableWidget::itemSelectionChanged, this, [this] {
        toleranceChart->setChosen(chosenRange());
        setRunning(isRunning());
    });
    connect(toleranceChart, &ToleranceChart::pointClicked, this, &BacktestWindow::chooseRange);
    pageTabs->addTab(tolerancePage, QStringLiteral("容错分析"));

    // 条件分析: each used row on its own.
    auto *rowsPage = new QWidget(pageTabs);
    rowsPage->setObjectName(QStringLiteral("rowsPage"));
    auto *rowsLayout = new QVBoxLayout(rowsPage);
    rowNote =
        new QLabel(QStringLiteral("开始回测后，这里列出每条使用的条件单独过滤时的回测结果。"), rowsPage);
    rowNote->setObjectName(QStringLiteral("rowNote"));
    rowNote->setWordWrap(true);
    rowsLayout->addWidget(rowNote);
    rowTable = makeTable(QStringLiteral("rowTable"), Backtest::rowCaptions(), rowsPage);
    connect(rowTable, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem *item) {
        if (item->column() == RowColOnlyCutIssues)
            showOnlyCutIssues(item->data(Qt::UserRole).toInt());
    });
    rowsLayout->addWidget(rowTable, 1);
    pageTabs->addTab(rowsPage, QStringLiteral("条件分析"));
    layout->addWidget(pageTabs, 1);

    auto *bottom = new QHBoxLayout;
    exportTextButton = new QPushButton(QStringLiteral("导出文本"), this);
    exportTextButton->setObjectName(QStringLiteral("exportTextButton"));
    connect(exportTextButton, &QPushButton::clicked, this, &BacktestWindow::exportText);
    exportExcelButton = new QPushButton(QStringLiteral("导出Excel"), this);
    exportExcelButton->setObjectName(QStringLiteral("exportExcelButton"));
    connect(exportExcelButton, &QPushButton::clicked, this, &BacktestWindow::exportExcel);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    connect(closeButton, &QPushButton::clicked, this, &BacktestWindow::close);
    bottom->addWidget(exportTextButton);
    bottom->addWidget(exportExcelButton);
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    layout->addLayout(bottom);

    connect(&m_session, &Session::lotteryChanged, this, &BacktestWindow::lotteryChanged);
    showLottery();
    setRunning(false);
    resize(780, 640);
}

BacktestWindow::~BacktestWindow()
{
    // A thread object may not be destroyed while its thread runs; the
    // worker stops after the draw in progress.
    stopAndWait();
}

void BacktestWindow::showLottery()
{
    const LotteryInfo &lottery = m_session.history().lottery;
    QString text =
        QStringLiteral("彩种：") + (lottery.name.isEmpty() ? QStringLiteral("（未选择）") : lottery.name);
    if (lottery.digits > 3)
        text += QStringLiteral("（按前三位回测）");
    lotteryLabel->setText(text);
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
    summaryLabel->clear();
    resultGrid->data().setRowCount(1);
    resultGrid->dataChanged();
    betChart->clear();
    clearAdvice();
    progressBar->setValue(0);
    showLottery();
    setRunning(false);
}

void BacktestWindow::setRunning(bool running)
{
    for (QWidget *w : {static_cast<QWidget *>(drawCountSpin), static_cast<QWidget *>(baseCombo),
                       static_cast<QWidget *>(stakeSpin), static_cast<QWidget *>(prizeSpin),
                       static_cast<QWidget *>(startButton)})
        w->setEnabled(!running);
    stopButton->setEnabled(running);
    exportTextButton->setEnabled(!running && m_report.has_value());
    exportExcelButton->setEnabled(!running && m_report.has_value());
    applyButton->setEnabled(!running && m_sources.applyTotalTolerance && chosenRange() >= 0);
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
    Backtest::Options options;
    options.lastDraws = drawCountSpin->value();
    options.stake = stakeSpin->value();
    options.prize = prizeSpin->value();
    options.total = m_sources.totalTolerance ? m_sources.totalTolerance() : TotalTolerance{};
    options.advice = true;
    if (baseCombo->currentIndex() == BetListBase) {
        const NumberSet base = numberSetOf(m_sources.betNumbers ? m_sources.betNumbers() : QStringList());
        if (base.none()) {
            Msg::warning(this, QStringLiteral("投注列表为空"));
            return;
        }
        options.base = base;
    }
    const ConditionList rows = m_sources.conditions ? m_sources.conditions() : ConditionList();
    const GridData grid = m_session.drawGrid();
    m_runLottery = m_session.history().lottery.name;
    options.lottery = m_runLottery;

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
    progressBar->setRange(0, options.lastDraws);
    progressBar->setValue(0);
    progressBar->setTextVisible(true);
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
    stopButton->setEnabled(false);
}

void BacktestWindow::showProgress()
{
    if (!m_run)
        return;
    const int total = m_run->total.load();
    if (total > 0 && progressBar->maximum() != total)
        progressBar->setRange(0, total);
    progressBar->setValue(m_run->done.load());
}

void BacktestWindow::stopAndWait()
{
    m_progressTimer->stop();
    if (!m_thread)
        return;
    m_run->stop.store(true);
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
        progressBar->setValue(0);
        return;
    }
    if (!*outcome) {
        progressBar->setValue(0);
        Msg::warning(this, outcome->error());
        return;
    }
    showReport(outcome->value());
}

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
    QStringList summary = Backtest::summaryLines(report.summary, report.stopped);
    const int category = report.heading.category;
    if (category > 0)
        summary.prepend(Backtest::categoryLine(category));
    // Which rows were made again per draw and which were tested as written.
    if (const QString brief = Backtest::drawRowsBrief(report.heading); !brief.isEmpty())
        summary.append(brief);
    summaryLabel->setText(summary.join(u'\n'));
    summaryLabel->setToolTip(Backtest::drawRowLines(report.heading).join(u'\n'));
    fitSummary();
    // The summary has grown to several lines: the table gets its final
    // height now, so that the newest row scrolled to below stays in view.
    layout()->activate();

    GridData &data = resultGrid->data();
    data.setRowCount(int(report.draws.size()) + 1);
    QList<int> bets;
    QList<bool> missed;
    bets.reserve(report.draws.size());
    missed.reserve(report.draws.size());
    for (int i = 0; i < report.draws.size(); ++i) {
        const Backtest::DrawResult &d = report.draws[i];
        data.setCell(i + 1, ColIssue, d.issue);
        data.setCell(i + 1, ColNumber,
                     category > 0 ? d.number + QStringLiteral("（") + d.tested + u'）' : d.number);
        data.setCell(i + 1, ColKept, keptText(d.kept));
        data.setCell(i + 1, ColBets, QString::number(d.bets));
        data.setCell(i + 1, ColReason, d.reason());
        bets.append(d.bets);
        missed.append(!d.kept);
    }
    // In a Vennor scheme the number column shows the value tested beside
    // the draw.
    data.setCell(0, ColNumber,
                 category > 0 ? QStringLiteral("开奖号码（") + categoryText(category) + QStringLiteral("值）")
                              : QStringLiteral("开奖号码"));
    const QFontMetrics fm(resultGrid->font());
    resultGrid->setColWidth(ColNumber, fm.horizontalAdvance(data.cell(0, ColNumber)) + 16);
    resultGrid->dataChanged();
    fitReasonColumn();
    if (!report.draws.isEmpty()) {
        resultGrid->scrollToRow(resultGrid->rowCount() - 1);
        betChart->setSeries(bets, missed, report.draws.first().issue, report.draws.last().issue);
    } else {
        betChart->clear();
    }
    if (report.advice)
        showAdvice(*report.advice, report.heading.total);
    else
        clearAdvice();
    progressBar->setValue(int(report.draws.size()));
    setRunning(false);
}

void BacktestWindow::clearAdvice()
{
    rangeTable->setRowCount(0);
    rowTable->setRowCount(0);
    toleranceChart->clear();
    rangeNote->setText(QStringLiteral("开始回测后，这里列出每个总容错范围的回测结果。"));
    applyNote->clear();
    rowNote->setText(QStringLiteral("开始回测后，这里列出每条使用的条件单独过滤时的回测结果。"));
    setRunning(isRunning());
}

const Backtest::RangeFigures *BacktestWindow::rangeAt(int index) const
{
    if (!m_report || !m_report->advice || index < 0)
        return nullptr;
    const Backtest::Advice &a = *m_report->advice;
    if (index < a.ranges.size())
        return &a.ranges.at(index);
    return index == a.ranges.size() ? &a.none : nullptr;
}

void BacktestWindow::showAdvice(const Backtest::Advice &advice, const TotalTolerance &inUse)
{
    const QLocale c = QLocale::c();
    const int current = advice.rowOf(inUse);
    applyNote->clear();

    QList<Backtest::RangeFigures> all = advice.ranges;
    all.append(advice.none);
    rangeTable->setSortingEnabled(false);
    rangeTable->clearSelection();
    rangeTable->setRowCount(int(all.size()));
    QList<ToleranceChart::Point> points;
    for (int i = 0; i < all.size(); ++i) {
        const Backtest::RangeFigures &f = all.at(i);
        const Backtest::Summary &s = f.summary;
        // Sorting the range column keeps the order B then E, the run
        // without 总容错 last.
        auto *range = new SortItem(Backtest::rangeText(f.range), i);
        range->setData(kRangeIndexRole, i);
        const QList<QTableWidgetItem *> items = {
            range,
            new SortItem(QString::number(s.keepRate * 100, 'f', 1) + u'%', s.keepRate),
            new SortItem(c.toString(s.meanBets, 'f', 1), s.meanBets),
            new SortItem(s.meanBets > 0 ? c.toString(s.lift, 'f', 2) : QStringLiteral("—"), s.lift),
            new SortItem(Backtest::chanceText(s.chance), s.chance),
            new SortItem(QString::number(s.longestMissRun), s.longestMissRun),
            new SortItem(QString::number(s.net()), double(s.net())),
        };
        for (int col = 0; col < items.size(); ++col)
            rangeTable->setItem(i, col, items.at(col));
        points.append({Backtest::rangeText(f.range), s.meanBets, s.keepRate});
    }
    markCurrentRange(current);
    rangeTable->setSortingEnabled(true);
    rangeTable->sortByColumn(RangeColRange, Qt::AscendingOrder);
    rangeTable->resizeColumnsToContents();
    toleranceChart->setPoints(points, Backtest::paretoFront(all), current);

    QString note = QStringLiteral("标记容错的使用条件 %1 条，列出全部 %2 个总容错范围和不用总容错。")
                       .arg(advice.tolerantRows)
                       .arg(advice.ranges.size());
    note +=
        QStringLiteral("随机机会：随机选同样多的号码保留同样多期的机会，高于 5% 即与随机选号无明显差别。"
                       "图中蓝线上的范围在同样保留率下注数最少；选中一行后按“应用”设为过滤窗口的总容错。");
    rangeNote->setText(note);

    rowTable->setSortingEnabled(false);
    rowTable->clearSelection();
    rowTable->setRowCount(int(advice.rows.size()));
    const QList<int> worst = Backtest::worstRows(advice);
    for (int i = 0; i < advice.rows.size(); ++i) {
        const Backtest::RowFigures &r = advice.rows.at(i);
        const QStringList fields = Backtest::rowFields(r);
        const QList<QTableWidgetItem *> items = {
            new SortItem(fields.at(0), r.rowNumber),
            new SortItem(r.name, i),
            new SortItem(fields.at(2), r.tolerant ? 1 : 0),
            new SortItem(fields.at(3), r.summary.kept),
            new SortItem(fields.at(4), r.summary.keepRate),
            new SortItem(fields.at(5), r.summary.meanBets),
            new SortItem(fields.at(6), double(r.onlyCutIssues.size())),
            new SortItem(fields.at(7), i),
        };
        // The list is cut short in the cell: whole in the tip, and on a
        // double-click in a window to copy it from.
        if (!r.onlyCutIssues.isEmpty())
            items.at(RowColOnlyCutIssues)
                ->setToolTip(issueLines(r.onlyCutIssues) + QStringLiteral("\n（双击可复制）"));
        for (int col = 0; col < items.size(); ++col) {
            if (worst.contains(i)) {
                items.at(col)->setBackground(kWorstFill);
                items.at(col)->setForeground(kMissedText);
            }
            rowTable->setItem(i, col, items.at(col));
        }
    }
    rowTable->setSortingEnabled(true);
    rowTable->sortByColumn(RowColRow, Qt::AscendingOrder);
    rowTable->resizeColumnsToContents();
    rowNote->setText(
        worst.isEmpty()
            ? QStringLiteral("每条使用的条件单独过滤（只用它自己的本级容错）时的保留率与平均注数；没有哪一条"
                             "单独错杀过中奖号码。")
            : QStringLiteral(
                  "每条使用的条件单独过滤（只用它自己的本级容错）时的保留率与平均注数。“唯一错杀”是只有这一条"
                  "排除了中奖号码的期数；红色的条件单独错杀最多，最值得检查。"));
    setRunning(isRunning());
}

int BacktestWindow::chosenRange() const
{
    const QList<QTableWidgetItem *> selected = rangeTable->selectedItems();
    for (QTableWidgetItem *item : selected)
        if (item->column() == RangeColRange)
            return item->data(kRangeIndexRole).toInt();
    return -1;
}

void BacktestWindow::chooseRange(int index)
{
    for (int row = 0; row < rangeTable->rowCount(); ++row) {
        QTableWidgetItem *item = rangeTable->item(row, RangeColRange);
        if (item && item->data(kRangeIndexRole).toInt() == index) {
            rangeTable->selectRow(row);
            rangeTable->scrollToItem(item);
            return;
        }
    }
}

void BacktestWindow::applyChosenRange()
{
    const Backtest::RangeFigures *f = rangeAt(chosenRange());
    if (!f || !m_sources.applyTotalTolerance || isRunning())
        return;
    const int index = chosenRange();
    m_sources.applyTotalTolerance(f->range);
    // The range applied is the one in use now. The note beside the button
    // keeps its one line, so the table above does not move under the
    // pointer.
    markCurrentRange(index);
    toleranceChart->setCurrent(index);
    applyNote->setText(
        f->range.enabled ? QStringLiteral("已将过滤窗口的总容错设为 %1。").arg(Backtest::rangeText(f->range))
                         : QStringLiteral("已取消过滤窗口的总容错。"));
}

void BacktestWindow::markCurrentRange(int index)
{
    // Sorting stays as it is: only texts and looks change, never the keys.
    const bool sorting = rangeTable->isSortingEnabled();
    rangeTable->setSortingEnabled(false);
    QFont bold = rangeTable->font();
    bold.setBold(true);
    for (int row = 0; row < rangeTable->rowCount(); ++row) {
        QTableWidgetItem *range = rangeTable->item(row, RangeColRange);
        const Backtest::RangeFigures *f = range ? rangeAt(range->data(kRangeIndexRole).toInt()) : nullptr;
        if (!f)
            continue;
        const bool current = range->data(kRangeIndexRole).toInt() == index;
        range->setText(Backtest::rangeText(f->range) + (current ? QStringLiteral("（当前）") : QString()));
        for (int col = 0; col < rangeTable->columnCount(); ++col) {
            QTableWidgetItem *item = rangeTable->item(row, col);
            if (!item)
                continue;
            item->setData(Qt::BackgroundRole, current ? QVariant(QBrush(kCurrentFill)) : QVariant());
            item->setData(Qt::FontRole, current ? QVariant(bold) : QVariant());
        }
    }
    rangeTable->setSortingEnabled(sorting);
}

void BacktestWindow::showOnlyCutIssues(int index)
{
    if (!m_report || !m_report->advice || index < 0 || index >= m_report->advice->rows.size())
        return;
    const Backtest::RowFigures &r = m_report->advice->rows.at(index);
    if (!onlyCutDialog) {
        onlyCutDialog = new QDialog(this);
        onlyCutDialog->setObjectName(QStringLiteral("onlyCutDialog"));
        auto *layout = new QVBoxLayout(onlyCutDialog);
        onlyCutText = new QPlainTextEdit(onlyCutDialog);
        onlyCutText->setObjectName(QStringLiteral("onlyCutText"));
        onlyCutText->setReadOnly(true);
        layout->addWidget(onlyCutText, 1);
        auto *buttons = new QHBoxLayout;
        auto *copy = new QPushButton(QStringLiteral("复制"), onlyCutDialog);
        copy->setObjectName(QStringLiteral("copyButton"));
        connect(copy, &QPushButton::clicked, this,
                [this] { QGuiApplication::clipboard()->setText(onlyCutText->toPlainText()); });
        auto *close = new QPushButton(QStringLiteral("关闭"), onlyCutDialog);
        connect(close, &QPushButton::clicked, onlyCutDialog, &QDialog::accept);
        buttons->addStretch(1);
        buttons->addWidget(copy);
        buttons->addWidget(close);
        layout->addLayout(buttons);
        const QFontMetrics fm(onlyCutText->font());
        onlyCutDialog->resize(fm.horizontalAdvance(QStringLiteral("2026001 ")) * 10 + 60,
                              fm.height() * 12 + 80);
    }
    onlyCutDialog->setWindowTitle(
        QStringLiteral("第%1条 唯一错杀的期（%2 期）").arg(r.rowNumber).arg(r.onlyCutIssues.size()));
    onlyCutText->setPlainText(issueLines(r.onlyCutIssues));
    onlyCutText->selectAll();
    onlyCutDialog->show();
    onlyCutDialog->raise();
    onlyCutDialog->activateWindow();
}

void BacktestWindow::fitSummary()
{
    // The label's width is fixed: its height follows from its lines. The
    // pane above the table grows to hold them whatever the window's size.
    const int needed = summaryLabel->heightForWidth(summaryLabel->width());
    summaryLabel->setMinimumHeight(needed);
    const QList<int> sizes = m_resultSplit->sizes();
    if (sizes.size() == 2 && sizes.at(0) < needed) {
        const int total = sizes.at(0) + sizes.at(1);
        m_resultSplit->setSizes({needed, std::max(0, total - needed)});
    }
}

bool BacktestWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == resultGrid->viewport() && event->type() == QEvent::Resize)
        fitReasonColumn();
    return QDialog::eventFilter(watched, event);
}

void BacktestWindow::fitReasonColumn()
{
    // 错杀原因 takes the width the other columns leave, so the table has no
    // empty strip on its right.
    int others = 0;
    for (int c = 0; c < ColReason; ++c)
        others += resultGrid->colWidth(c) + resultGrid->gridLineWidth();
    const int width = resultGrid->viewport()->width() - others - resultGrid->gridLineWidth();
    resultGrid->setColWidth(ColReason, std::max(m_minReasonWidth, width));
}

void BacktestWindow::drawResultCell(QPainter &painter, int row, int col, const QRect &rect, int state)
{
    // Missed draws stand out in red, unless the row is selected and drawn
    // in the highlight colour.
    if (row < 1 || (state & StringGrid::Selected) || !m_report || row > m_report->draws.size() ||
        m_report->draws.at(row - 1).kept)
        return;
    painter.fillRect(rect, kMissedFill);
    painter.setPen(kMissedText);
    painter.setFont(resultGrid->font());
    painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     resultGrid->cell(row, col));
}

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
    if (const Status written = Backtest::writeBacktestWorkbook(path, *m_report); !written) {
        Msg::warning(this, written.error());
        return;
    }
    Msg::info(this, QStringLiteral("回测结果已导出到：") + QDir::toNativeSeparators(path));
}
