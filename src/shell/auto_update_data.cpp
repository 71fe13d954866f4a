#include "shell/auto_update_data.h"

#include "common/text_file.h"

#include <QThread>

namespace {

// Lives on the worker thread: runs one update there and keeps the new
// draws as the last downloaded list, like a manual update.
class RefreshWorker : public QObject
{
    Q_OBJECT
  public:
    explicit RefreshWorker(RefreshRequest request)
        : m_request(std::move(request))
    {}
    // Deleted on its own thread, also when the program ends in the middle
    // of a refresh: the thread's database connection goes with it.
    ~RefreshWorker() override { DrawStore(m_request.databasePath).closeThreadConnection(); }

    void run()
    {
        m_update = new DrawUpdate(this);
        connect(m_update, &DrawUpdate::finished, this, &RefreshWorker::onFinished);
        m_update->start({m_request.lottery, m_request.sources, m_request.databasePath, true});
    }

  signals:
    void done(const RefreshOutcome &outcome);

  private:
    void onFinished(const DrawUpdateReport &report)
    {
        RefreshOutcome outcome{report, {}};
        if (!report.added.isEmpty()) {
            QStringList lines;
            for (const DrawRecord &d : report.added)
                lines.append(d.issue + QLatin1Char(' ') + d.number);
            if (const Status copied =
                    TextFile::writeLines(m_request.dataFolder + QStringLiteral("~tmp_m.txt"), lines);
                !copied)
                outcome.copyError = copied.error();
        }
        emit done(outcome);
    }

    RefreshRequest m_request;
    DrawUpdate *m_update = nullptr;
};

} // namespace

Auto_update_Data::Auto_update_Data(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<RefreshOutcome>();
    qRegisterMetaType<LotteryInfo>();
}

Auto_update_Data::~Auto_update_Data()
{
    m_queue.clear();
    if (m_thread) {
        // The program does not wait for a download at shutdown: the
        // thread's event loop ends, which drops the running request, and
        // the thread is joined so nothing outlives the window.
        m_thread->quit();
        m_thread->wait();
    }
}

void Auto_update_Data::start(const RefreshRequest &request)
{
    m_queue.enqueue(request);
    if (!m_thread)
        runNext();
}

void Auto_update_Data::runNext()
{
    if (m_queue.isEmpty())
        return;
    m_thread = new QThread(this);
    auto *worker = new RefreshWorker(m_queue.dequeue());
    worker->moveToThread(m_thread);
    connect(m_thread, &QThread::started, worker, &RefreshWorker::run);
    connect(worker, &RefreshWorker::done, this, &Auto_update_Data::onWorkerDone, Qt::QueuedConnection);
    // quit() is thread-safe and must not wait for this (possibly blocked) thread.
    connect(worker, &RefreshWorker::done, m_thread, &QThread::quit, Qt::DirectConnection);
    connect(m_thread, &QThread::finished, worker, &QObject::deleteLater);
    m_thread->start(QThread::LowPriority);
}

void Auto_update_Data::onWorkerDone(const RefreshOutcome &outcome)
{
    if (m_thread) {
        m_thread->wait();
        m_thread->deleteLater();
        m_thread = nullptr;
    }
    const DrawUpdateReport &report = outcome.report;
    if (!report.added.isEmpty())
        emit newDrawsStored(report.lottery);
    QStringList failures;
    // Draws the sources gave but the database refused are the one failure
    // the user must hear of at once: the draws they expect are missing.
    if (!report.storeError.isEmpty() && report.anySourceAnswered()) {
        failures.append(report.lottery.name + QStringLiteral(" 的新开奖数据已下载, 但无法存入数据库:\n") +
                        report.storeError);
    }
    if (!outcome.copyError.isEmpty())
        failures.append(QStringLiteral("无法保存下载的开奖数据副本:\n") + outcome.copyError);
    if (!failures.isEmpty())
        emit storeFailed(report.lottery, failures.join(QStringLiteral("\n\n")));
    emit finished(outcome);
    runNext();
}

#include "auto_update_data.moc"
