#pragma once

#include "shell/auto_update_data.h"
#include "shell/refresh_schedule.h"

#include <QDateTime>
#include <QObject>
#include <functional>
#include <optional>

class QTimer;

// Keeps the shown lottery's draws up to date while Numyra runs: a refresh
// at start and on opening a lottery, the retries of a failed one and the
// evening refreshes after each draw (RefreshSchedule). Each refresh asks
// for its request when it starts, so a change of the sources in the
// settings counts from the next one. What each refresh did is told as a
// status line; the refresher's own signals say when draws were stored.
// Switched off, it asks nothing at all.
class BackgroundRefresh : public QObject
{
    Q_OBJECT
  public:
    // The request for the lottery shown; nullopt while no lottery is
    // shown (an empty catalogue, a database that did not open), when
    // there is nothing to refresh and nothing to say.
    using RequestMaker = std::function<Result<std::optional<RefreshRequest>>()>;
    using Clock = std::function<QDateTime()>;

    // clock: now; the system's clock when empty (tests give their own).
    explicit BackgroundRefresh(RequestMaker makeRequest, QObject *parent = nullptr, Clock clock = {});

    Auto_update_Data &refresher() { return *m_refresher; }

    // Whether the player lets Numyra fetch the draws by itself; switched
    // off, a refresh asks nothing at all and says so. Always on without one.
    void setEnabledCheck(std::function<bool()> enabled) { m_enabled = std::move(enabled); }

    // Refreshes now (at start, or for the lottery just opened). Without a
    // lottery the status line is cleared and nothing is planned.
    void refreshNow();
    // An update of the shown lottery that ran elsewhere (网上更新): told
    // like a refresh of its own, and it plans the next refresh as one.
    void noteUpdate(const DrawUpdateReport &report);
    // When the next refresh is due; invalid when none is planned.
    QDateTime nextDue() const { return m_nextDue; }
    const RefreshSchedule::State &state() const { return m_state; }

  signals:
    // text: one line for the status bar; details: the whole story.
    void statusChanged(const QString &text, const QString &details);

  private:
    void onFinished(const RefreshOutcome &outcome);
    // What an update did, for the status and the plan.
    void apply(const DrawUpdateReport &report);
    void plan();
    QDateTime now() const;

    RequestMaker m_makeRequest;
    std::function<bool()> m_enabled;
    Clock m_clock;
    Auto_update_Data *m_refresher;
    QTimer *m_timer;
    QString m_lottery; // the lottery the state belongs to
    RefreshSchedule::State m_state;
    QDateTime m_nextDue;
};
