#pragma once

#include <QDateTime>
#include <QString>
#include <QTime>
#include <optional>

// When the background refresh of the shown lottery runs next. A refresh
// runs at start and when the player opens a lottery; after that:
//   - a refresh that failed is tried again, no sooner than kRetryMinutes
//     later;
//   - every evening, from kEveningDelayMinutes after the lottery's draw
//     (Beijing time, whatever the machine's zone), every kRetryMinutes
//     until tonight's draw is in, for at most kEveningMinutes — so a
//     player who keeps Numyra open sees tonight's draw without doing
//     anything.
// Pure time arithmetic, so that every case can be tested with a clock of
// the test's choosing.
namespace RefreshSchedule {

inline constexpr int kRetryMinutes = 10;
inline constexpr int kEveningDelayMinutes = 5;
inline constexpr int kEveningMinutes = 60;

// The draw's time of day in Beijing, for the lotteries that draw every
// evening; nullopt for any other (which then refresh only at start, on
// opening and after a failure).
std::optional<QTime> drawTime(const QString &lotteryName);

// The clock of the draws: China keeps UTC+8 all year.
QDateTime beijing(const QDateTime &moment);

struct State
{
    QDateTime lastRefresh; // when the last refresh ended; invalid: none yet
    bool lastFailed = false;
    // The date of the newest stored draw, where known.
    QDate newestDrawDate;
    // When a refresh last stored new draws (for sources without dates,
    // whose draws cannot tell which evening they belong to).
    QDateTime lastStored;
};

// The next moment to refresh, never before now; invalid when nothing is
// due (a lottery without a draw time after a successful refresh).
QDateTime nextRefresh(const QString &lotteryName, const State &state, const QDateTime &now);

} // namespace RefreshSchedule
