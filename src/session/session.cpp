#include "session/session.h"

#include "common/server_urls.h"
#include "common/settings_keys.h"
#include "session/draw_grid.h"

#include <QThread>
#include <memory>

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
    if (m_worker) {
        m_worker->wait();
        delete m_worker;
    }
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
        // m_storeOpen is already true here, so a failed status does not by itself mean that the
        // store is closed.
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
    // The :: picks the free function over this method. If it fails, the current history and grid
    // stay.
    Result<DrawHistory> loaded = ::Load_Lottery(m_store, lottery);
    if (!loaded)
        return Failure(loaded.error());
    showHistory(std::move(*loaded));
    return success();
}

Status Session::reloadDraws()
{
    return Load_Lottery(m_history.lottery);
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
    ++m_generation;
    emit rebuildStarted();
    emit rebuildProgress(0);
    if (m_history.draws.size() < m_workerRebuildDraws) {
        Rebuild now = nextRebuild();
        VennorProgress progress;
        progress.progress = [this](int percent) { emit rebuildProgress(percent); };
        buildDrawGrid(now.grid, now.draws, now.digits, now.seeds, now.vennor, progress);
        showRebuild(now);
        return;
    }
    // A running worker ends first: its result is then dropped and the
    // next one starts from the newest history (finishRebuild).
    if (!m_worker)
        startWorker();
}

Session::Rebuild Session::nextRebuild() const
{
    Rebuild next;
    next.generation = m_generation;
    next.draws = m_history.draws;
    next.digits = m_history.lottery.digits;
    next.seeds = m_seeds;
    // Without draws the grid keeps the previous Vennor results.
    next.vennor = m_vennor;
    return next;
}

void Session::startWorker()
{
    // Shared, not copied: the grid of a long history is large.
    auto job = std::make_shared<Rebuild>(nextRebuild());
    m_worker = QThread::create([this, job] {
        const quint64 generation = job->generation;
        VennorProgress progress;
        progress.progress = [this, generation](int percent) {
            QMetaObject::invokeMethod(
                this,
                [this, generation, percent] {
                    if (generation == m_generation)
                        emit rebuildProgress(percent);
                },
                Qt::QueuedConnection);
        };
        buildDrawGrid(job->grid, job->draws, job->digits, job->seeds, job->vennor, progress);
        // The thread's last step: the session waits for it at its end, and
        // a call still queued then is dropped with the session.
        QMetaObject::invokeMethod(
            this, [this, job] { finishRebuild(std::move(*job)); }, Qt::QueuedConnection);
    });
    m_worker->start();
}

void Session::finishRebuild(Rebuild done)
{
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    if (m_released)
        return;
    if (done.generation == m_generation) {
        showRebuild(done);
        return;
    }
    // Superseded: a newer history waits for its grid unless it was short
    // enough to be rebuilt at once.
    if (isRebuilding())
        startWorker();
}

void Session::showRebuild(Rebuild &done)
{
    m_vennor = std::move(done.vennor);
    m_drawGrid = std::move(done.grid);
    m_shownGeneration = done.generation;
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
    // Keeps a running rebuild from starting another pass; the current one finishes on its own
    // copies.
    m_released = true;
    m_history = DrawHistory();
    m_seeds.clear();
}
