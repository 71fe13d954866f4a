#include "shell/refresh_schedule.h"

#include <QTimeZone>
#include <algorithm>

namespace RefreshSchedule {

namespace {

struct DrawTimeRow
{
    const char16_t *lottery;
    int hour;
    int minute;
};

// The evening draws of the lotteries of the catalogue.
constexpr DrawTimeRow kDrawTimes[] = {
    {u"福彩3D", 21, 15},
    {u"体彩排列3", 21, 25},
    {u"体彩排列5", 21, 25},
};

constexpr int kBeijingOffsetSeconds = 8 * 3600;

} // namespace

std::optional<QTime> drawTime(const QString &lotteryName)
{
    for (const DrawTimeRow &row : kDrawTimes)
        if (lotteryName == QStringView(row.lottery))
            return QTime(row.hour, row.minute);
    return std::nullopt;
}

QDateTime beijing(const QDateTime &moment)
{
    return moment.toTimeZone(QTimeZone(kBeijingOffsetSeconds));
}

QDateTime nextRefresh(const QString &lotteryName, const State &state, const QDateTime &now)
{
    QDateTime next;
    const auto consider = [&next](const QDateTime &t) {
        if (t.isValid() && (!next.isValid() || t < next))
            next = t;
    };
    if (state.lastFailed && state.lastRefresh.isValid())
        consider(state.lastRefresh.addSecs(kRetryMinutes * 60));

    if (const std::optional<QTime> time = drawTime(lotteryName)) {
        const QDateTime here = beijing(now);
        const QDate today = here.date();
        const QDateTime start(today, time->addSecs(kEveningDelayMinutes * 60),
                              QTimeZone(kBeijingOffsetSeconds));
        const QDateTime end = start.addSecs(kEveningMinutes * 60);
        const bool tonightIn = (state.newestDrawDate.isValid() && state.newestDrawDate >= today) ||
                               (state.lastStored.isValid() && state.lastStored >= start);
        if (!tonightIn && now <= end) {
            QDateTime t = start;
            if (state.lastRefresh.isValid() && state.lastRefresh >= start)
                t = state.lastRefresh.addSecs(kRetryMinutes * 60);
            if (t <= end)
                consider(t);
        }
        // Tomorrow evening's first look.
        consider(start.addDays(1));
    }
    if (!next.isValid())
        return next;
    // A failure is never tried again sooner, not even for the evening.
    if (state.lastFailed && state.lastRefresh.isValid())
        next = std::max(next, state.lastRefresh.addSecs(kRetryMinutes * 60));
    return std::max(next, now);
}

} // namespace RefreshSchedule
