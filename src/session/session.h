#pragma once

#include "attributes/get_fun_class.h"
#include "attributes/vennor.h"
#include "common/app_folders.h"
#include "common/grid_data.h"
#include "common/ini_file.h"
#include "common/result.h"
#include "store/draw_history.h"
#include "store/draw_store.h"

#include <QObject>
#include <QStringList>

class QThread;

// The program's state without any window: the program folder, the
// settings, the draw store, the current lottery and its draws, the Vennor
// seeds and results, and the cells of the main draw grid. Every window
// reads what it shows from here; the main window is one view of it.
//
// The session is the one place new draws go: a lottery loaded or switched
// to, the draws a refresh stored, 新增奖号 and 数据管理 (网上更新 and
// 导入 included). Each rebuilds the draw grid from the history and ends
// with drawsChanged(), which the windows follow; none of them is told
// directly.
//
// A rebuild never re-enters the event loop. A history shorter than
// workerRebuildDraws() is rebuilt at once, on the caller's thread (a few
// milliseconds, as at every start). A longer one is rebuilt on a worker
// thread from a copy of the history; meanwhile the shown grid and Vennor
// results stay the previous ones, isRebuilding() is true, and the session
// swaps the new ones in and says drawsChanged() when the worker is done.
// A change arriving meanwhile supersedes it: the older result is dropped,
// never shown, and only the newest history's grid comes.
class Session : public QObject
{
    Q_OBJECT
  public:
    // The settings and the database are those of folders' data folder.
    explicit Session(const AppFolders &folders, QObject *parent = nullptr);
    // appPath: a program folder used as it is (both folders), ending with '/'.
    explicit Session(const QString &appPath, QObject *parent = nullptr);
    ~Session() override;

    // The program folder: pictures, the manual, the programs; read only.
    const QString &App_Path() const { return m_fun.App_Path; }
    // Where every file Numyra writes goes (settings, database, working
    // copies, default places of exports); ends with '/'.
    const QString &dataFolder() const { return m_folders.dataFolder(); }
    const AppFolders &folders() const { return m_folders; }
    IniFile &settings() { return m_settings; }
    DrawStore &store() { return m_store; }
    bool isStoreOpen() const { return m_storeOpen; }

    // Base addresses of the data server and the web site (each ending with
    // '/'), as read by readServerAddresses().
    const QString &dataServerUrl() const { return m_dataServer; }
    const QString &webSiteUrl() const { return m_webSite; }

    const DrawHistory &history() const { return m_history; }
    const QStringList &seeds() const { return m_seeds; }
    // Vennor_Last and Vennor_Forecast of the shown lottery.
    const VennorResult &vennor() const { return m_vennor; }
    // The main draw grid's cells, forecast picks included.
    const GridData &drawGrid() const { return m_drawGrid; }
    // A rebuild has been asked for and its grid is not yet shown: the
    // history is already the new one, the grid and the Vennor results are
    // still those of the previous history.
    bool isRebuilding() const { return m_shownGeneration != m_generation; }
    // How long a rebuild runs before a gauge follows its progress: below
    // this the player sees no pause.
    static constexpr qint64 kQuietRebuildMs = 50;
    // Histories of at least this many draws are rebuilt on a worker thread:
    // ten thousand draws take about 3 ms, so below this a rebuild ends
    // within kQuietRebuildMs and a thread would only add its start.
    static constexpr int kWorkerRebuildDraws = 100000;
    int workerRebuildDraws() const { return m_workerRebuildDraws; }
    // Where the worker takes over; tests use short histories.
    void setWorkerRebuildDraws(int draws) { m_workerRebuildDraws = draws; }

    // --- start ---------------------------------------------------------
    // The settings file is read at every look-up, so this is the moment
    // the addresses are taken from it.
    void readServerAddresses();
    // Opens the database and reads the Vennor seeds.
    Status openDatabase();
    // The lottery remembered as the current one (its name only).
    LotteryInfo rememberedLottery() const;

    // --- the lottery and its draws ---------------------------------------
    // Loads a lottery from the store (with an empty category: looked up by
    // name) and shows it. On failure nothing changes.
    Status Load_Lottery(const LotteryInfo &lottery);
    // Reads the shown lottery's draws from the store again, after a refresh
    // stored new ones. On failure nothing changes.
    Status reloadDraws();
    // Remembers the shown lottery as the current one in the settings.
    Status rememberCurrentLottery();
    // Shows a history as it stands (a lottery and its draws).
    void showHistory(DrawHistory history);
    // Replaces the current lottery's draws (after a draw entry) and rebuilds
    // the grid; the dates and test numbers known of the draws stay.
    void showDraws(const QStringList &draws);
    // The same with the draws' dates and test numbers (after the draw
    // management).
    void showDraws(const QStringList &draws, QHash<qint64, DrawDetails> details);
    // Rebuilds the grid from the history. Safe to call during a rebuild:
    // the running one is then superseded by this one.
    void Show_Draws();

    // --- the forecast row ------------------------------------------------
    // The user picked digit v in the forecast row at column col; false when
    // nothing changed (see DrawGrid::applyForecastPick).
    bool pickForecast(int col, int digit);
    // Empties the forecast row at col's position in every group.
    bool clearForecastPick(int col);

    // Shutdown: what the windows read stays valid but empty until the
    // program ends, so a window closing late never reaches freed memory.
    void release();

  signals:
    // A lottery was loaded or shown; its draws follow with drawsChanged().
    void lotteryChanged(const LotteryInfo &lottery);
    // The grid is being rebuilt; percent 0 … 100. A worker's progress
    // comes queued, and only while its rebuild is the newest one.
    void rebuildStarted();
    void rebuildProgress(int percent);
    // After every rebuild that was not superseded: the draws, the Vennor
    // results and the grid are new.
    void drawsChanged();
    // A forecast pick changed the forecast row (and the winning-number
    // group's forecast) in place.
    void forecastChanged();

  private:
    // What a rebuild reads and makes: a copy, so that a worker shares
    // nothing with the session while it runs.
    struct Rebuild
    {
        quint64 generation = 0;
        QStringList draws;
        int digits = 0;
        QStringList seeds;
        VennorResult vennor;
        GridData grid;
    };
    Rebuild nextRebuild() const;
    void startWorker();
    void finishRebuild(Rebuild done);
    void showRebuild(Rebuild &done);

    AppFolders m_folders;
    Get_Fun_Class m_fun;
    IniFile m_settings;
    DrawStore m_store;
    bool m_storeOpen = false;
    QString m_dataServer;
    QString m_webSite;

    DrawHistory m_history;
    QStringList m_seeds;
    VennorResult m_vennor;
    GridData m_drawGrid;
    // Every asked-for rebuild takes the next generation; the grid shown is
    // that of m_shownGeneration.
    quint64 m_generation = 0;
    quint64 m_shownGeneration = 0;
    int m_workerRebuildDraws = kWorkerRebuildDraws;
    // At most one worker runs; a newer request waits for it to end.
    QThread *m_worker = nullptr;
    bool m_released = false;
};
