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
    if (m_enabled && !m_enabled()) {
        emit statusChanged(QStringLiteral("自动更新开奖数据已关闭"),
                           QStringLiteral("可在 数据管理 → 数据源 中打开; 网上更新 照常可用。"));
        return;
    }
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
    // A refresh of a lottery the player has left since then says nothing
    // of the one shown.
    if (outcome.report.lottery.name == m_lottery)
        apply(outcome.report);
}

void BackgroundRefresh::noteUpdate(const DrawUpdateReport &report)
{
    // A stopped update says nothing of the sources.
    if (report.stopped)
        return;
    // It was of the lottery shown, whichever the last refresh was of.
    if (report.lottery.name != m_lottery) {
        m_lottery = report.lottery.name;
        m_state = {};
    }
    apply(report);
}

void BackgroundRefresh::apply(const DrawUpdateReport &report)
{
    m_timer->stop();
    m_state.lastRefresh = now();
    // Missing draws are tried again like a failure: a source may fill the
    // gap before long.
    m_state.lastFailed = report.failed() || (report.added.isEmpty() && report.incomplete());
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
