#include "shell/background_refresh.h"

#include <QTimer>

BackgroundRefresh::BackgroundRefresh(RequestMaker makeRequest, QObject *parent, Clock clock)
    : QObject(parent)
    , m_makeRequest(std::move(makeRequest))
    , m_clock(std::move(clock))
    , m_refresher(new Auto_update_Data(this))
    , m_timer(new QTimer(this))
{
    m_refresher->setObjectName(QStringLiteral("Auto_update_Data"));
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &BackgroundRefresh::refreshNow);
    connect(m_refresher, &Auto_update_Data::finished, this, &BackgroundRefresh::onFinished);
}

QDateTime BackgroundRefresh::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}

void BackgroundRefresh::refreshNow()
{
    m_timer->stop();
    m_nextDue = {};
    Result<std::optional<RefreshRequest>> request = m_makeRequest();
    if (!request) {
        // Nothing to ask (the sources in the settings cannot be read):
        // said once, and tried again when the player opens a lottery.
        emit statusChanged(QStringLiteral("更新失败: ") + request.error(), request.error());
        return;
    }
    if (!request->has_value()) {
        // No lottery shown: no refresh until one is opened, and a refresh
        // still running for an earlier one says nothing of it.
        m_lottery.clear();
        m_state = {};
        emit statusChanged(QString(), QString());
        return;
    }
    const RefreshRequest &wanted = **request;
    if (wanted.lottery.name != m_lottery) {
        m_lottery = wanted.lottery.name;
        m_state = {};
    }
    m_refresher->start(wanted);
}

void BackgroundRefresh::onFinished(const RefreshOutcome &outcome)
{
    const DrawUpdateReport &report = outcome.report;
    // A refresh of a lottery the player has left since then says nothing
    // of the one shown.
    if (report.lottery.name != m_lottery)
        return;
    m_state.lastRefresh = now();
    m_state.lastFailed = report.failed();
    if (!report.added.isEmpty())
        m_state.lastStored = m_state.lastRefresh;
    if (!report.newest.date.isEmpty())
        m_state.newestDrawDate = QDate::fromString(report.newest.date, Qt::ISODate);
    emit statusChanged(report.statusText(), report.details());
    plan();
}

void BackgroundRefresh::plan()
{
    m_nextDue = RefreshSchedule::nextRefresh(m_lottery, m_state, now());
    if (!m_nextDue.isValid())
        return;
    const qint64 ms = std::max<qint64>(0, now().msecsTo(m_nextDue));
    // A timer of a day at most; a machine that slept wakes it late, which
    // only delays that refresh.
    m_timer->start(int(std::min<qint64>(ms, 24LL * 3600 * 1000)));
}
