#pragma once

#include "store/draw_store.h"

#include <QObject>
#include <QQueue>
#include <QString>
#include <QUrl>

class QThread;

// Everything a refresh needs, copied when it is requested: the worker never
// reads anything the window may change meanwhile.
struct RefreshRequest
{
    LotteryInfo lottery;
    QString lastIssue;    // issue of the last draw shown
    QString databasePath; // Data/MDB.db
    QString programDir;   // where "~tmp_m.txt" goes (ends with '/')
    QString dataServer;   // data server base URL, ending with '/'
};

struct RefreshOutcome
{
    LotteryInfo lottery;
    bool downloaded = false;
    int attempts = 0;
    int stored = 0;
    QString error; // for logs and tests; the refresh itself shows nothing
    // New draws arrived but the database refused them (read-only, full,
    // damaged): the one failure the user must hear of, since the draws
    // they expect are missing.
    QString storeError;
    // The copy of the downloaded list ("~tmp_m.txt") could not be written.
    QString copyError;
};

// Fetches the current lottery's draw list from the data server in the
// background and stores the draws newer than the last one shown.
// Requests run one after the other on a worker thread with its own
// database connection; outcomes come back on the thread that owns this
// object. Network failures are silent (the program simply keeps its
// draws); draws that arrived but could not be saved are reported through
// storeFailed.
class Auto_update_Data : public QObject
{
    Q_OBJECT
  public:
    explicit Auto_update_Data(QObject *parent = nullptr);
    ~Auto_update_Data() override;

    void start(const RefreshRequest &request);
    bool isBusy() const { return m_thread != nullptr; }

    static constexpr int kAttempts = 3;

  signals:
    // New draws were stored for this lottery: the window reloads it.
    void newDrawsStored(const LotteryInfo &lottery);
    // Downloaded draws, or the copy of the list, could not be saved; message
    // is ready for the user.
    void storeFailed(const LotteryInfo &lottery, const QString &message);
    void finished(const RefreshOutcome &outcome);

  private:
    void runNext();
    void onWorkerDone(const RefreshOutcome &outcome);

    QQueue<RefreshRequest> m_queue;
    QThread *m_thread = nullptr;
};

Q_DECLARE_METATYPE(RefreshOutcome)
