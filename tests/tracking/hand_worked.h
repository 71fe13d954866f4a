#pragma once

// The hand-worked history and schemes the tracking's logic and window
// tests share; the logic test works every figure out beside them.

#include "filter/condition_row.h"

#include <QStringList>

namespace HandWorked {

using namespace Qt::StringLiterals;

inline ConditionRow row(const QString &name, const QString &content, const QString &tolerant)
{
    return {u"1"_s, name, u"1|0|无设置"_s, u"1"_s, tolerant, content};
}

inline const QStringList kHistory = {u"2026001 123"_s, u"2026002 456"_s, u"2026003 456"_s,
                                     u"2026004 789"_s, u"2026005 135"_s, u"2026006 780"_s};

// Two rows marked 容错, bet with 总容错 0-1: a number goes only when it
// misses both, a sum of 18 or more. 780 of the 1000 numbers have a sum of
// at most 17, every draw. A sum below 10 is kept by the tolerance of row 1,
// one of 14 … 17 by that of row 2.
inline const ConditionList kToleranceRows = {
    row(u"和值"_s, u"和值~10 11 12 13 14 15 16 17~1~0&"_s, u"1"_s),
    row(u"和值"_s, u"和值~0 1 2 3 4 5 6 7 8 9 10 11 12 13~1~0&"_s, u"1"_s),
};

// No digit of the latest draw (复码个数 0), a row that follows the draws:
// made again on every eve, the 343 numbers of the seven digits outside the
// eve's 复. Its sets are stale on purpose (复 12, as no draw had it): the
// next draw's bets come from the sets renewed from 780, 343 again, not the
// 512 numbers without 1 and 2 the row as written would give.
inline ConditionRow followingRow()
{
    ConditionRow r = row(u"复隔中"_s, u"复码个数~0~1~0&12^3^0456789%0"_s, u"0"_s);
    r.basis = {u"福彩3D"_s, u"2026005"_s, true};
    return r;
}
inline const ConditionList kDigitSetRows = {followingRow()};

} // namespace HandWorked
