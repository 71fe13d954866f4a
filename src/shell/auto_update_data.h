#pragma once

#include "store/draw_sources.h"
#include "store/draw_store.h"
#include "store/draw_update.h"

#include <QObject>
#include <QQueue>
#include <QString>

class QThread;

// Everything a refresh needs, copied when it is requested: the worker never
// reads anything the window may change meanwhile.
struct RefreshRequest
{
    LotteryInfo lottery;
    QList<DrawSource> sources; // the lottery's, in order of trust
    QString databasePath;      // Data/MDB.db
    QString dataFolder;        // where "~tmp_m.txt" goes (ends with '/')
};

struct RefreshOutcome
{
    DrawUpdateReport report;
    // The copy of the new draws ("~tmp_m.txt") could not be written.
    QString copyError;
    const LotteryInfo &lottery() const { return report.lottery; }
};

// Brings the current lottery's draws up to date from its sources in the
// background. Requests run one after the other on a worker thread whose
// event loop drives the downloads, with its own database connection;
// outcomes come back on the thread that owns this object. Nothing here
// shows a box: the window puts the outcome in its status bar, and only
// draws that arrived but could not be saved are reported through
// storeFailed.
class Auto_update_Data : public QObject
{
    Q_OBJECT
  public:
    explicit Auto_update_Data(QObject *parent = nullptr);
    ~Auto_update_Data() override;

    void start(const RefreshRequest &request);
    bool isBusy() const { return m_thread != nullptr; }

  signals:
    // New draws were stored for this lottery: the window reloads it.
    void newDrawsStored(const LotteryInfo &lottery);
    // Fetched draws, or the copy of them, could not be saved; message is
    // ready for the user.
    void storeFailed(const LotteryInfo &lottery, const QString &message);
    void finished(const RefreshOutcome &outcome);

  private:
    void runNext();
    void onWorkerDone(const RefreshOutcome &outcome);

    QQueue<RefreshRequest> m_queue;
    QThread *m_thread = nullptr;
};

Q_DECLARE_METATYPE(RefreshOutcome)
