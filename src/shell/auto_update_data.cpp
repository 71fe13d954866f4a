#include "shell/auto_update_data.h"

#include "common/http_get.h"
#include "common/text_file.h"
#include "store/draw_management.h"

#include <QThread>

namespace {

// Lives on the worker thread: downloads, compares and stores one request.
class RefreshWorker : public QObject
{
    Q_OBJECT
  public:
    explicit RefreshWorker(RefreshRequest request)
        : m_request(std::move(request))
    {
        m_outcome.lottery = m_request.lottery;
    }

    void run()
    {
        m_get = new HttpGet(this);
        connect(m_get, &HttpGet::finished, this, &RefreshWorker::onDownloaded);
        attempt();
    }

  signals:
    void done(const RefreshOutcome &outcome);

  private:
    void attempt()
    {
        ++m_outcome.attempts;
        m_get->get(drawListUrl(m_request.dataServer, m_request.lottery.name), kDrawListMaxBytes,
                   kDrawListTimeoutMs);
    }

    void onDownloaded(bool ok, const QByteArray &body, const QString &error)
    {
        if (!ok) {
            m_outcome.error = error;
            if (m_outcome.attempts < Auto_update_Data::kAttempts)
                attempt();
            else
                emit done(m_outcome);
            return;
        }
        m_outcome.downloaded = true;
        m_outcome.error.clear();
        store(body);
        emit done(m_outcome);
    }

    void store(const QByteArray &body)
    {
        // Kept on disk as the last downloaded list, like a manual update.
        if (const Status copied =
                TextFile::writeBytes(m_request.programDir + QStringLiteral("~tmp_m.txt"), body);
            !copied)
            m_outcome.copyError = copied.error();
        const NewDraws fresh =
            Select_New_Draws(TextFile::splitLines(TextFile::decode(body)), m_request.lastIssue);
        if (fresh.lines.isEmpty()) {
            m_outcome.error = fresh.error;
            return;
        }
        // Parsed like an import: the number is every piece after the issue
        // and must have the lottery's digit count. A bad line stops the
        // refresh there; it is never stored.
        DrawStore store(m_request.databasePath);
        const ImportResult r = importDrawLines(store, m_request.lottery, fresh.lines, false, {});
        store.closeThreadConnection();
        m_outcome.stored = r.stored;
        m_outcome.error = r.error.isEmpty() ? fresh.error : r.error;
        if (r.writeFailed)
            m_outcome.storeError = r.error;
    }

    RefreshRequest m_request;
    RefreshOutcome m_outcome;
    HttpGet *m_get = nullptr;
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
        // The program does not wait for a download at shutdown; the worker
        // is stopped and the thread joined so nothing outlives the window.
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
    if (outcome.stored > 0)
        emit newDrawsStored(outcome.lottery);
    QStringList failures;
    if (!outcome.storeError.isEmpty()) {
        failures.append(outcome.lottery.name + QStringLiteral(" 的新开奖数据已下载, 但无法存入数据库:\n") +
                        outcome.storeError);
    }
    if (!outcome.copyError.isEmpty())
        failures.append(QStringLiteral("无法保存下载的开奖数据副本:\n") + outcome.copyError);
    if (!failures.isEmpty())
        emit storeFailed(outcome.lottery, failures.join(QStringLiteral("\n\n")));
    emit finished(outcome);
    runNext();
}

#include "auto_update_data.moc"
