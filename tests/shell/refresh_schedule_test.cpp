#include "shell/refresh_schedule.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using RefreshSchedule::State;

const QTimeZone kBeijing = QTimeZone(8 * 3600);

QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2027, 1, day), QTime(hour, minute), kBeijing);
}

} // namespace

// The evening of 2027-01-04 in Beijing: 3D draws at 21:15, so its
// refreshes run from 21:20 every ten minutes until its draw is in, for an
// hour at most; 排列3 starts ten minutes later.
TEST(RefreshScheduleTest, EveningRefreshesFollowTheDrawUntilItIsIn)
{
    const QDate yesterday(2027, 1, 3), today(2027, 1, 4);
    struct Case
    {
        const char *name;
        QString lottery;
        QDateTime now;
        State state;
        QDateTime expected;
    };
    const Case cases[] = {
        {"afternoon: the evening's first look",
         QStringLiteral("福彩3D"),
         at(4, 15, 0),
         {at(4, 14, 0), false, yesterday, {}},
         at(4, 21, 20)},
        {"排列3 draws later",
         QStringLiteral("体彩排列3"),
         at(4, 15, 0),
         {at(4, 14, 0), false, yesterday, {}},
         at(4, 21, 30)},
        {"the draw is not in yet: ten minutes after the last try",
         QStringLiteral("福彩3D"),
         at(4, 21, 21),
         {at(4, 21, 21), false, yesterday, {}},
         at(4, 21, 31)},
        {"tonight's draw is in: tomorrow evening",
         QStringLiteral("福彩3D"),
         at(4, 21, 31),
         {at(4, 21, 31), false, today, {}},
         at(5, 21, 20)},
        {"a source without dates stored draws tonight",
         QStringLiteral("福彩3D"),
         at(4, 21, 31),
         {at(4, 21, 31), false, {}, at(4, 21, 31)},
         at(5, 21, 20)},
        {"the hour is over: tomorrow evening",
         QStringLiteral("福彩3D"),
         at(4, 22, 15),
         {at(4, 22, 15), false, yesterday, {}},
         at(5, 21, 20)},
        {"a failed refresh is retried ten minutes later",
         QStringLiteral("福彩3D"),
         at(4, 9, 0),
         {at(4, 9, 0), true, yesterday, {}},
         at(4, 9, 10)},
        {"a lottery without a draw time: only retries",
         QStringLiteral("其它彩"),
         at(4, 9, 0),
         {at(4, 9, 0), true, {}, {}},
         at(4, 9, 10)},
        {"a lottery without a draw time after a success: nothing",
         QStringLiteral("其它彩"),
         at(4, 9, 0),
         {at(4, 9, 0), false, {}, {}},
         QDateTime()},
        {"a failure just before the evening: still ten minutes",
         QStringLiteral("福彩3D"),
         at(4, 21, 15),
         {at(4, 21, 15), true, yesterday, {}},
         at(4, 21, 25)},
        {"never earlier than now",
         QStringLiteral("福彩3D"),
         at(4, 21, 50),
         {at(4, 21, 25), false, yesterday, {}},
         at(4, 21, 50)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime next = RefreshSchedule::nextRefresh(c.lottery, c.state, c.now.toUTC());
        EXPECT_EQ(next, c.expected) << next.toString(Qt::ISODate).toStdString();
    }
}

// Beijing's evening whatever the machine's zone: 21:20 in Beijing is 13:20 UTC.
TEST(RefreshScheduleTest, TheDrawTimeIsBeijingTime)
{
    const QDateTime morningUtc(QDate(2027, 1, 4), QTime(6, 0), QTimeZone::utc());
    const QDateTime next = RefreshSchedule::nextRefresh(QStringLiteral("福彩3D"), {}, morningUtc);
    EXPECT_EQ(next.toUTC(), QDateTime(QDate(2027, 1, 4), QTime(13, 20), QTimeZone::utc()));
}
