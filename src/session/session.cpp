#include "session/session.h"

#include "common/server_urls.h"
#include "common/settings_keys.h"
#include "session/draw_grid.h"

#include <QCoreApplication>
#include <QElapsedTimer>

Session::Session(const AppFolders &folders, QObject *parent)
    : QObject(parent)
    , m_folders(folders)
    , m_fun(folders.programFolder())
    , m_settings(folders.dataFolder() + kSettingsFileName)
    , m_store(folders.dataFolder() + kDatabaseFileName)
{
    // Until a lottery is loaded the grid shows its captions.
    VennorResult none;
    buildDrawGrid(m_drawGrid, {}, 3, {}, none);
}

Session::Session(const QString &appPath, QObject *parent)
    : Session(AppFolders::portable(appPath), parent)
{}

Session::~Session()
{
    m_store.closeThreadConnection();
}

void Session::readServerAddresses()
{
    m_dataServer = dataServerBaseUrl(m_settings);
    m_webSite = webSiteBaseUrl(m_settings);
}

Status Session::openDatabase()
{
    const Status opened = m_store.open();
    m_storeOpen = opened.ok();
    if (!opened)
        return opened;
    Result<QStringList> seeds = m_store.readSeeds();
    if (!seeds) {
        // The draws still open; the Vennor columns then start from no
        // seeds, which the user must know to read them rightly.
        m_seeds.clear();
        return Failure(QStringLiteral("无法读取 Vennor 的种子号码, 差异分析将不带种子计算:\n") +
                       seeds.error());
    }
    m_seeds = std::move(*seeds);
    return success();
}

LotteryInfo Session::rememberedLottery() const
{
    LotteryInfo wanted;
    wanted.name = m_settings.readString(kLotterySection, kLotteryKey, kDefaultLottery);
    return wanted;
}

Status Session::Load_Lottery(const LotteryInfo &lottery)
{
    Result<DrawHistory> loaded = ::Load_Lottery(m_store, lottery);
    if (!loaded)
        return Failure(loaded.error());
    showHistory(std::move(*loaded));
    return success();
}

Status Session::rememberCurrentLottery()
{
    return m_settings.writeString(kLotterySection, kLotteryKey, m_history.lottery.name);
}

void Session::showHistory(DrawHistory history)
{
    m_history = std::move(history);
    emit lotteryChanged(m_history.lottery);
    Show_Draws();
}

void Session::showDraws(const QStringList &draws)
{
    m_history.draws = draws;
    Show_Draws();
}

void Session::showDraws(const QStringList &draws, QHash<qint64, DrawDetails> details)
{
    m_history.draws = draws;
    m_history.details = std::move(details);
    Show_Draws();
}

void Session::Show_Draws()
{
    if (m_rebuilding) {
        m_rebuildAgain = true;
        return;
    }
    m_rebuilding = true;
    VennorProgress progress;
    progress.progress = [this](int percent) { emit rebuildProgress(percent); };
    // A pass shorter than kQuietRebuildMs (a history of some thousands of
    // draws, as at every start) runs through: processing events then
    // would only paint the window once more before its draws are there.
    // A longer one processes them every few milliseconds, not at each of
    // the analysis' calls, which come every hundred rows: ten thousand for
    // a million draws, each costing more than the rows between them.
    QElapsedTimer running;
    running.start();
    qint64 processed = 0;
    progress.processEvents = [&running, &processed] {
        const qint64 now = running.elapsed();
        if (now >= kQuietRebuildMs && now - processed >= kRebuildEventsMs) {
            processed = now;
            QCoreApplication::processEvents();
        }
    };
    GridData grid;
    VennorResult vennor;
    emit rebuildStarted();
    do {
        m_rebuildAgain = false;
        // Copies: events processed during the rebuild may replace the
        // history; this pass then starts over with the new one.
        const QStringList draws = m_history.draws;
        const int digits = m_history.lottery.digits;
        const QStringList seeds = m_seeds;
        vennor = m_vennor;
        emit rebuildProgress(0);
        buildDrawGrid(grid, draws, digits, seeds, vennor, progress);
    } while (m_rebuildAgain && !m_released);
    m_vennor = std::move(vennor);
    m_drawGrid = std::move(grid);
    m_rebuilding = false;
    emit drawsChanged();
}

bool Session::pickForecast(int col, int digit)
{
    if (!DrawGrid::applyForecastPick(m_drawGrid, m_vennor, col, digit))
        return false;
    emit forecastChanged();
    return true;
}

bool Session::clearForecastPick(int col)
{
    if (!DrawGrid::clearForecastPick(m_drawGrid, col))
        return false;
    emit forecastChanged();
    return true;
}

void Session::release()
{
    m_released = true;
    m_history = DrawHistory();
    m_seeds.clear();
}
