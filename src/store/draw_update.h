#pragma once

#include "store/draw_reconcile.h"
#include "store/draw_sources.h"
#include "store/draw_store.h"

#include <QObject>
#include <QStringList>
#include <memory>

class HttpCookies;
class HttpGet;
class QTimer;

// What one update of a lottery's draws asks for, copied when it starts.
struct DrawUpdateRequest
{
    LotteryInfo lottery;
    QList<DrawSource> sources; // in order of trust
    QString databasePath;
    // Off for a trial of the sources: everything is fetched and compared,
    // nothing is stored.
    bool store = true;
    // Sources that refused a request lately are left alone
    // (SourceBackoff); a trial asks them anyway.
    bool respectRests = true;
    // Time without any transfer after which a request is given up, and the
    // most one source may take with its first visit and all its pages (a
    // server that drips its answer a byte at a time is no source).
    int idleTimeoutMs = 20000;
    int sourceDeadlineMs = 120000;
};

// What an update did, for the status bar, the 网上更新 box and the command
// line. Every list is ready for the user.
struct DrawUpdateReport
{
    LotteryInfo lottery;
    bool stopped = false;      // the user stopped it
    bool fromFile = false;     // an appending import, not a download
    QStringList answered;      // labels of the sources that answered
    QString givenBy;           // the source the new draws come from
    QStringList checkedBy;     // the further sources that agreed with them
    QList<DrawRecord> added;   // stored (or, in a trial, that would be)
    QStringList gaps;          // issues missing before the next draws
    QStringList disagreements; // sources that differ on an issue
    QStringList storedConflicts;
    QStringList sourceFailures; // "label: reason", one per failed source
    QString storeError;         // the database refused to read or store
    // The newest stored draw after the update (issue empty when none).
    DrawRecord newest;

    bool anySourceAnswered() const { return !answered.isEmpty(); }
    // Whether the update failed as a whole: no source answered, or the
    // database refused, or the user stopped it.
    bool failed() const { return stopped || !storeError.isEmpty() || !anySourceAnswered(); }
    // Draws are known to be missing: a gap, or an issue the sources
    // disagree on, stopped what could be stored.
    bool incomplete() const { return !gaps.isEmpty() || !disagreements.isEmpty(); }
    // One short line for the status bar: "已是最新 (2027003, 2027-01-03)",
    // "新增 130 期", "更新失败: <reason> — 最新一期 2026224 (2026-08-22)".
    QString statusText() const;
    // The whole story, a line per fact, for a box or a terminal.
    QString details() const;
};
Q_DECLARE_METATYPE(DrawUpdateReport)

// "2026224 (2026-08-22)", the date left out when unknown.
QString describeDraw(const DrawRecord &draw);

// Reconciles the answers of sources (ascending draws each, in order of
// trust) with the newest stored draws (tail) and, with store, stores the
// new draws in databasePath; fills report's outcome. The one way new draws
// from outside get into the database: a download and an appending import
// pass the same checks.
void reconcileAndStore(DrawUpdateReport &report, const QList<FetchedDraw> &tail,
                       const QList<SourceAnswer> &answers, const QString &databasePath, bool store);

// 导入 with 追加: the draws of a file (the program's draw list, or the
// whitespace-separated columns of the published history files) that are
// newer than the newest stored one, with the checks of a download. The
// file's name stands for its source in the report.
DrawUpdateReport appendDrawFile(const LotteryInfo &lottery, const QString &databasePath, const QString &path);

// Fetches a lottery's draws newer than the newest stored one from its
// sources and stores those the sources agree on. Each source is asked once
// per update: its first visit (for cookies) when it has one, then its
// pages, newest first, until they reach the newest stored draw. The first
// source that answers gives the draws, every further one checks them
// (see reconcile()). A source that fails is skipped for the next one, its
// reason kept for the report.
//
// Runs on the event loop of the thread it lives on and never blocks it:
// the window, a worker thread of the background refresh and the command
// line all use it. finished is emitted once per start(), from the event
// loop.
class DrawUpdate : public QObject
{
    Q_OBJECT
  public:
    explicit DrawUpdate(QObject *parent = nullptr);
    ~DrawUpdate() override;

    // The most pages read from one paged source in one update.
    static constexpr int kMaxPages = 60;
    // Largest answer accepted from a source.
    static constexpr qint64 kMaxAnswerBytes = 16 * 1024 * 1024;

    // Starts an update; one already running is dropped first (without its
    // finished). For no lottery (an empty name) it asks no source and
    // fails with the reason; the store refuses the draws of a lottery the
    // catalogue does not hold.
    void start(const DrawUpdateRequest &request);
    // Stops the running update; finished reports it as stopped, with
    // nothing stored.
    void stop();
    bool isRunning() const { return m_running; }

  signals:
    // What it is doing now: "正在读取 文本 data.17500.cn …".
    void progress(const QString &text);
    void finished(const DrawUpdateReport &report);

  private:
    enum class Step { FirstVisit, Page };

    void nextSource();
    void requestPage();
    void onFetched(bool ok, const QByteArray &body, const QString &error);
    void readPage(const QByteArray &body);
    void sourceFailed(const QString &reason);
    void onSourceDeadline();
    void conclude();
    void finish();
    const DrawSource &source() const { return m_request.sources.at(m_sourceIndex); }

    DrawUpdateRequest m_request;
    DrawUpdateReport m_report;
    HttpGet *m_get = nullptr;
    std::shared_ptr<HttpCookies> m_cookies;
    QList<FetchedDraw> m_tail; // newest stored draws, ascending
    QList<SourceAnswer> m_answers;
    QList<FetchedDraw> m_pages; // the current source's draws so far, ascending
    QString m_firstVisitError;
    QTimer *m_deadline = nullptr;
    bool m_deadlinePassed = false;
    qsizetype m_sourceIndex = -1;
    int m_page = 0;
    Step m_step = Step::Page;
    bool m_running = false;
};
