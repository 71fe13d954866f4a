#include "root/ui/composition_root.h"

#include "backtest/ui/backtest_window.h"
#include "builders/row_renewal.h"
#include "builders/ui/attribute_builder.h"
#include "builders/ui/common_builder.h"
#include "builders/ui/pair_builder.h"
#include "builders/ui/value_chooser_window.h"
#include "charts/ui/chart_window.h"
#include "charts/ui/quick_locate.h"
#include "common/settings_keys.h"
#include "common/ui/centre.h"
#include "common/ui/msg.h"
#include "common/ui/screen_fit.h"
#include "filter/ui/filter_window.h"
#include "filter/ui/set_dialogs.h"
#include "print/ui/print_window.h"
#include "session/session.h"
#include "shell/auto_update_data.h"
#include "shell/background_refresh.h"
#include "shell/ui/main_window.h"
#include "shell/ui/update_notice.h"
#include "store/draw_management.h"
#include "store/draw_sources.h"
#include "store/ui/data_management.h"
#include "store/ui/select_lottery.h"
#include "store/ui/source_list_dialog.h"
#include "tools/ui/set_statistics_window.h"
#include "tools/ui/stake_plan_window.h"
#include "tracking/scheme_tracker.h"
#include "tracking/ui/scheme_tracking_window.h"

#include <QCheckBox>
#include <QDir>
#include <QScreen>
#include <QSpinBox>

namespace {

// The filter window renews its rows that follow the draws with the
// builders' sets, handed in here so that it needs no builder.
bool renewRowsFromDraws(ConditionList &rows, const QString &lottery, const GridData &drawGrid)
{
    return !Builders::renewFollowingRows(rows, lottery, drawGrid).changed.isEmpty();
}

} // namespace

CompositionRoot::CompositionRoot(Session &session)
    : m_session(session)
    , m_main(std::make_unique<TF_Main>(session))
{
    TF_Main &main = *m_main;
    // The chart window, opened from the chart words of the draw grid, and
    // the filter window, from "Vennor缩水": made when first asked for.
    connect(&main, &TF_Main::chartRequested, this, [this](const TF_Main::ChartRequest &request) {
        showChartWindow(request.firstCol, request.source, request.status,
                        request.word == DrawGrid::ChartWord::Missing);
    });
    connect(&main, &TF_Main::filterRequested, this, &CompositionRoot::showFilterWindow);

    connectLotteryWindows();
    connectTools();
    connectTracking();
    connectShutdown();
}

CompositionRoot::~CompositionRoot() = default;

TF_Jiaoji_Frm &CompositionRoot::baseDialog()
{
    // Reused by every command that names a set.
    if (!m_baseDialog)
        m_baseDialog = new TF_Jiaoji_Frm(m_main.get());
    return *m_baseDialog;
}

TF_TjcanShu &CompositionRoot::valueChooser()
{
    // Shared by the builders' value edits.
    if (!m_valueChooser)
        m_valueChooser = new TF_TjcanShu(m_main.get());
    return *m_valueChooser;
}

TF_TuBiao &CompositionRoot::chartWindow()
{
    if (!m_chart) {
        m_chart = new TF_TuBiao(m_session, m_main->qiuPictures(), m_main.get());
        connect(m_chart, &TF_TuBiao::filterRequested, this, &CompositionRoot::showFilterWindow);
        connect(m_chart, &TF_TuBiao::helpRequested, this, [this] { m_main->openHelp(m_chart); });
        // The quick locate window of the statistics: a child of the chart
        // window, which is modal to the main window, so that it takes
        // clicks while the chart window is up.
        m_quickLocate = new TF_LeiXinDWei(m_chart);
        m_chart->setQuickLocate(m_quickLocate);
    }
    return *m_chart;
}

TF_LeiXinDWei &CompositionRoot::quickLocate()
{
    chartWindow();
    return *m_quickLocate;
}

TF_ZuHaoSuoShui &CompositionRoot::filterWindow()
{
    if (!m_filter) {
        // It loads the working copy of the conditions ("~tmp_tj.ag") as it is
        // made; until then the file stays as the last run left it, and the
        // shutdown writes it only when the window was made.
        TF_Jiaoji_Frm &base = baseDialog();
        // The draw-number generator waits until the bet list opens it.
        m_filter = new TF_ZuHaoSuoShui(
            m_session, m_main->guoLvPictures(), base,
            [this]() -> TF_VennorConvert & { return drawNumberDialog(); }, renewRowsFromDraws, m_main.get());
        connect(m_filter, &TF_ZuHaoSuoShui::printRequested, this, &CompositionRoot::print);
        connect(m_filter, &TF_ZuHaoSuoShui::newConditionRequested, this,
                [this](ConditionKind kind) { openBuilder(kind, -1); });
        connect(m_filter, &TF_ZuHaoSuoShui::editConditionRequested, this, &CompositionRoot::openBuilder);
        connect(m_filter, &TF_ZuHaoSuoShui::backtestRequested, this, &CompositionRoot::showBacktest);
        connect(m_filter, &TF_ZuHaoSuoShui::trackSchemeRequested, this,
                [this](const QString &path, const TotalTolerance &total) {
                    if (const Status added = m_tracker->add({Tracking::schemeNameOf(path), path, total});
                        !added) {
                        Msg::warning(m_filter, added.error());
                        return;
                    }
                    showSchemeTracking();
                });
    }
    return *m_filter;
}

TF_VennorConvert &CompositionRoot::drawNumberDialog()
{
    if (!m_drawNumberDialog)
        m_drawNumberDialog = new TF_VennorConvert(m_main.get());
    return *m_drawNumberDialog;
}

TF_print &CompositionRoot::printWindow()
{
    if (!m_printWindow)
        m_printWindow = new TF_print(m_session, m_main.get());
    return *m_printWindow;
}

TF_GuoL_FuZhu &CompositionRoot::commonBuilder()
{
    if (!m_commonBuilder)
        m_commonBuilder = new TF_GuoL_FuZhu(m_main->guoLvPictures(), m_session.drawGrid(),
                                            m_session.App_Path(), valueChooser(), m_main.get());
    return *m_commonBuilder;
}

TF_GuoL_FuZhu_2 &CompositionRoot::attributeBuilder()
{
    if (!m_attributeBuilder)
        m_attributeBuilder = new TF_GuoL_FuZhu_2(m_main->guoLvPictures(), m_session.drawGrid(), m_main.get());
    return *m_attributeBuilder;
}

TF_GuoL_FuZhu_3 &CompositionRoot::pairBuilder()
{
    if (!m_pairBuilder)
        m_pairBuilder =
            new TF_GuoL_FuZhu_3(m_main->guoLvPictures(), m_session.drawGrid(), valueChooser(), m_main.get());
    return *m_pairBuilder;
}

BuilderWindow *CompositionRoot::builderFor(ConditionKind kind)
{
    switch (kindFacts(kind).builder) {
    case KindBuilder::None: return nullptr;
    case KindBuilder::Common: return &commonBuilder();
    case KindBuilder::Attribute: return &attributeBuilder();
    case KindBuilder::Pair: return &pairBuilder();
    }
    return nullptr;
}

void CompositionRoot::openBuilder(ConditionKind kind, int row)
{
    BuilderWindow *builder = builderFor(kind);
    if (!builder || !builder->hasKind(kind))
        return;
    TF_ZuHaoSuoShui &filter = filterWindow();
    const ConditionList rows = filter.conditions();
    builder->setLottery(m_session.history().lottery.name);
    if (row < 0)
        builder->prepareNew(kind, kindName(kind), rows);
    else if (row < rows.size())
        builder->prepareEdit(kind, rows, row);
    else
        return;
    // Above the filter window it was opened from, which gets the focus
    // back: the main window that owns the builder must not come between.
    keepAbove(builder, &filter);
    builder->exec();
    // The filter window saves its working copy after every change.
    if (const std::optional<ConditionRow> written = builder->writtenRow()) {
        if (row < 0)
            filter.appendCondition(*written);
        else
            filter.replaceCondition(row, *written);
    }
    giveBackTo(&filter);
}

void CompositionRoot::print(const QStringList &numbers, bool betList)
{
    // Opens centred over the filter window that asked.
    if (betList)
        Show_Print_Window(printWindow(), numbers, m_filter);
    else
        showPrintNumbers(printWindow(), numbers, m_filter);
}

void CompositionRoot::showFilterWindow()
{
    TF_ZuHaoSuoShui &filter = filterWindow();
    filter.show();
    filter.raise();
    filter.activateWindow();
}

void CompositionRoot::showChartWindow(int firstCol, const QString &source, const QString &status,
                                      bool statistics)
{
    TF_TuBiao &chart = chartWindow();
    chart.Open_Chart_Window(firstCol, source, status);
    chart.showPage(statistics ? TF_TuBiao::Page::Statistics : TF_TuBiao::Page::Charts);
    // The whole screen even where no window manager maximises windows.
    if (const QScreen *screen = m_main->screen())
        chart.setGeometry(screen->availableGeometry());
    chart.showMaximized();
    chart.raise();
    chart.activateWindow();
}

// ---------------------------------------------------------------------
// The lottery selection, the draw management, the draw entry and the
// background refresh

void CompositionRoot::connectLotteryWindows()
{
    TF_Main &main = *m_main;
    m_backgroundRefresh = new BackgroundRefresh(
        [this]() -> Result<std::optional<RefreshRequest>> {
            // No lottery loaded (an empty catalogue, a database that did not
            // open): a lottery without a name has no sources, and its draws
            // would belong to none.
            const LotteryInfo &lottery = m_session.history().lottery;
            if (lottery.name.trimmed().isEmpty())
                return std::optional<RefreshRequest>();
            Result<QList<DrawSource>> sources =
                sourcesFor(m_session.settings(), lottery.name, m_session.dataServerUrl());
            if (!sources)
                return Failure(sources.error());
            return std::optional<RefreshRequest>(
                RefreshRequest{lottery, *sources, m_session.store().path(), m_session.dataFolder()});
        },
        this);
    m_backgroundRefresh->setEnabledCheck([this] {
        return m_session.settings().readInteger(kDrawRefreshSection, kAutoRefreshKey, kDefaultAutoRefresh) !=
               0;
    });
    Auto_update_Data *refresher = &m_backgroundRefresh->refresher();
    connect(refresher, &Auto_update_Data::newDrawsStored, &main, [this](const LotteryInfo &lottery) {
        // A refresh of a lottery the user has left since stored its draws;
        // there is nothing on screen to update.
        if (lottery.name != m_session.history().lottery.name)
            return;
        // Made when first needed: most starts bring no new draws.
        if (!m_updateNotice)
            m_updateNotice =
                new UpdateNotice(m_main->centralWidget() ? m_main->centralWidget() : m_main.get());
        m_updateNotice->showCentred();
        // The windows follow the session's drawsChanged().
        if (const Status reloaded = m_session.reloadDraws(); !reloaded)
            Msg::critical(m_main.get(), reloaded.error());
    });
    connect(m_backgroundRefresh, &BackgroundRefresh::statusChanged, &main, &TF_Main::showRefreshStatus);

    connect(refresher, &Auto_update_Data::storeFailed, &main,
            [this](const LotteryInfo &, const QString &message) {
                // Once per run: every later refresh would fail the same way.
                if (m_refreshStoreFailureShown)
                    return;
                m_refreshStoreFailureShown = true;
                Msg::warning(m_main.get(), message);
            });
    connect(&main, &TF_Main::startFinished, this, &CompositionRoot::refreshDraws);
    connect(&main, &TF_Main::selectLotteryRequested, this, &CompositionRoot::selectLottery);
    connect(&main, &TF_Main::manageDataRequested, this, &CompositionRoot::manageData);
    connect(&main, &TF_Main::addDrawRequested, this, &CompositionRoot::addDraw);
}

SourceListDialog *CompositionRoot::sourceListDialog() const
{
    return m_sourceList;
}

Auto_update_Data &CompositionRoot::refresher()
{
    return m_backgroundRefresh->refresher();
}

void CompositionRoot::refreshDraws()
{
    m_backgroundRefresh->refreshNow();
}

void CompositionRoot::selectLottery()
{
    if (!m_selection)
        m_selection = new TF_SelectCP(&m_session.store(), m_main.get());
    TF_SelectCP *dialog = m_selection;
    dialog->prepare(m_session.history().lottery.name);
    if (dialog->exec() != QDialog::Accepted || !dialog->chosen())
        return;
    if (const Status loaded = m_session.Load_Lottery(*dialog->chosen()); !loaded) {
        Msg::critical(m_main.get(), loaded.error());
        return;
    }
    // Settings that cannot be written were reported at the start, once.
    if (const Status remembered = m_session.rememberCurrentLottery();
        !remembered && m_session.settings().check())
        Msg::critical(m_main.get(), remembered.error());
    refreshDraws();
}

void CompositionRoot::manageData()
{
    if (!m_management) {
        m_management = new TF_DataGL(&m_session.store(), &m_session.settings(), m_main.get());
        connect(m_management, &TF_DataGL::drawsUpdated, m_backgroundRefresh, &BackgroundRefresh::noteUpdate);
        connect(m_management, &TF_DataGL::sourcesRequested, this,
                [this](const LotteryInfo &lottery, const QString &dataServer) {
                    if (!m_sourceList)
                        m_sourceList =
                            new SourceListDialog(&m_session.settings(), &m_session.store(), m_management);
                    m_sourceList->prepare(lottery, dataServer);
                    m_sourceList->exec();
                });
    }
    TF_DataGL *dialog = m_management;
    dialog->prepare(m_session.history(), m_session.dataFolder(), m_session.dataServerUrl());
    dialog->exec();
    // The grid keeps the dates and test numbers of its rows, so the history
    // is rebuilt from it without reading the store again.
    if (dialog->changed()) {
        DrawHistory shown = dialog->drawHistory();
        m_session.showDraws(shown.draws, std::move(shown.details));
    }
}

void CompositionRoot::addDraw()
{
    const DrawHistory &history = m_session.history();
    TF_DataAdd dialog(&m_session.store(), history.lottery, TF_DataAdd::Mode::Add, nullptr, m_main.get());
    if (!history.draws.isEmpty())
        dialog.prefill(offeredIssue(history.lastIssue(), history.lastDetails().date, QDate::currentDate()));
    if (dialog.exec() == QDialog::Accepted && dialog.stored()) {
        QStringList draws = m_session.history().draws;
        draws.append(dialog.storedIssue() + QLatin1Char(' ') + dialog.storedNumber());
        m_session.showDraws(draws);
    }
}

// ---------------------------------------------------------------------
// The tools of the 工具 menu

void CompositionRoot::connectTools()
{
    connect(m_main.get(), &TF_Main::setStatisticsRequested, this, &CompositionRoot::showSetStatistics);
    connect(m_main.get(), &TF_Main::stakePlanRequested, this, &CompositionRoot::showStakePlan);
}

StakePlanWindow *CompositionRoot::stakePlanWindow() const
{
    return m_stakePlan;
}

void CompositionRoot::showStakePlan()
{
    if (!m_stakePlan)
        m_stakePlan = new StakePlanWindow([this] { return m_session.history().lottery.name; },
                                          m_session.dataFolder(), m_main.get());
    centreOver(m_stakePlan, m_main.get());
    m_stakePlan->exec();
}

BacktestWindow *CompositionRoot::backtestWindow() const
{
    return m_backtest;
}

void CompositionRoot::showBacktest()
{
    if (!m_backtest) {
        // The filter window owns it: the backtest reads its list, its total
        // tolerance and its bet list when a run starts, never in between.
        TF_ZuHaoSuoShui *filter = &filterWindow();
        BacktestSources sources;
        sources.conditions = [filter] { return filter->conditions(); };
        sources.totalTolerance = [filter] { return filter->totalTolerance(); };
        sources.betNumbers = [filter] { return filter->betNumbers(); };
        // 应用 of 容错分析. A range beyond the filter window's range boxes
        // cannot come (at most the count of rows marked 容错).
        sources.applyTotalTolerance = [filter](const TotalTolerance &range) {
            filter->setTotalTolerance(range);
        };
        m_backtest = new BacktestWindow(m_session, std::move(sources), filter);
        centreOver(m_backtest, filter);
    }
    m_backtest->show();
    m_backtest->raise();
    m_backtest->activateWindow();
}

// ---------------------------------------------------------------------
// 方案跟踪

void CompositionRoot::connectTracking()
{
    m_tracker = new SchemeTracker(
        QDir(m_session.dataFolder()).filePath(QString::fromUtf16(Tracking::kListFileName)),
        [this] { return m_session.drawGrid(); }, [this] { return m_session.history().lottery.name; }, this);
    connect(m_main.get(), &TF_Main::schemeTrackingRequested, this, &CompositionRoot::showSchemeTracking);
    connect(m_tracker, &SchemeTracker::figuresChanged, m_main.get(),
            [this] { m_main->showTrackingNote(m_tracker->note()); });
    // The start's own draws wait for the end of the start, which nothing
    // else may hold up; from then on every new set of draws renews them.
    connect(m_main.get(), &TF_Main::startFinished, this, [this] {
        m_trackingStarted = true;
        m_tracker->renew();
    });
    connect(&m_session, &Session::drawsChanged, this, [this] {
        if (m_trackingStarted || m_tracking)
            m_tracker->renew();
    });
}

SchemeTrackingWindow *CompositionRoot::schemeTrackingWindow() const
{
    return m_tracking;
}

void CompositionRoot::showSchemeTracking()
{
    if (!m_tracking) {
        m_tracking = new SchemeTrackingWindow(m_session, *m_tracker, m_main.get());
        connect(m_tracking, &SchemeTrackingWindow::betRequested, this,
                [this](const Tracking::TrackedScheme &scheme) {
                    if (loadTrackedScheme(scheme))
                        showFilterWindow();
                });
        connect(m_tracking, &SchemeTrackingWindow::backtestRequested, this,
                [this](const Tracking::TrackedScheme &scheme) {
                    if (!loadTrackedScheme(scheme))
                        return;
                    showFilterWindow();
                    showBacktest();
                    m_backtest->startBacktest();
                });
        centreOver(m_tracking, m_main.get());
        // Figures not made yet (a window opened during the start, a list
        // never renewed) are made now.
        if (m_tracker->figures().size() != m_tracker->schemes().size() || m_tracker->schemes().isEmpty())
            m_tracker->renew();
    }
    m_tracking->show();
    m_tracking->raise();
    m_tracking->activateWindow();
}

bool CompositionRoot::loadTrackedScheme(const Tracking::TrackedScheme &scheme)
{
    TF_ZuHaoSuoShui &filter = filterWindow();
    if (!filter.Load_Condition_File(scheme.path))
        return false;
    filter.setTotalTolerance(scheme.total);
    return true;
}

TF_Jhentool *CompositionRoot::setStatisticsWindow() const
{
    return m_setStatistics;
}

void CompositionRoot::showSetStatistics()
{
    if (!m_setStatistics) {
        m_setStatistics = new TF_Jhentool(m_session, m_main.get());
        connect(m_setStatistics, &TF_Jhentool::printRequested, this, [this](const QStringList &numbers) {
            // The set statistics stay on top; the modal print window must
            // not open behind them.
            TF_print &window = printWindow();
            window.setWindowFlag(Qt::WindowStaysOnTopHint, true);
            showPrintNumbers(window, numbers, m_setStatistics);
            window.setWindowFlag(Qt::WindowStaysOnTopHint, false);
        });
        m_setStatistics->show();
        centreOver(m_setStatistics, m_main.get());
        // Centred once its frame is known, which may move its title bar off
        // a small screen.
        ScreenFit::fit(m_setStatistics);
    }
    m_setStatistics->show();
    m_setStatistics->raise();
    m_setStatistics->activateWindow();
}

// ---------------------------------------------------------------------
// Shutdown, in this order

void CompositionRoot::connectShutdown()
{
    // A window never made has nothing to save or let go of: its working
    // copy stays on disk exactly as the last run left it.
    TF_Main &main = *m_main;
    connect(&main, &TF_Main::shuttingDown, this, [this] {
        if (m_filter)
            m_filter->Save_Condition_File(m_filter->workingCopyPath());
    });
    // What the windows read stays valid but empty until the program ends.
    connect(&main, &TF_Main::shuttingDown, this, [this] {
        if (m_chart)
            m_chart->Release_Chart_Resources();
    });
    connect(&main, &TF_Main::shuttingDown, &m_session, &Session::release);
    connect(&main, &TF_Main::shuttingDown, this, [this] {
        if (m_filter)
            m_filter->release();
    });
}
