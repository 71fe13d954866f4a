#pragma once

#include "store/draw_store.h"

#include <QDate>
#include <QStringList>
#include <QUrl>
#include <functional>

// Logic behind the draw management window, the draw entry dialog and the
// background refresh.

// The issue after this one, keeping the leading zeros of the text ("0099"
// → "00100", "2024001" → "2024002"). Empty when the text is not a whole
// number.
QString Next_Issue(const QString &issue);

// The issue offered for the draw after the last one (新增奖号, 新增 in 数据管理).
// The lotteries number their draws YYYYNNN and start each year at 001: when
// the last draw is of an earlier year than today, the offer is the first
// issue of today's year ("2026358" dated 2026-12-31, on 2027-01-04:
// "2027001"). The last draw's year is that of its date (YYYY-MM-DD) when
// known, else the issue's first four digits. Any issue that is not seven
// digits YYYYNNN gets Next_Issue. today is passed in so that tests can give
// any day.
QString offeredIssue(const QString &lastIssue, const QString &lastDate, const QDate &today);

// The hint under the entry's fields: an example number of the lottery's
// digit count, "格式: 123   (输入后 直接按 Enter)" for three digits.
QString entryHint(int digits);

struct ImportResult
{
    // What the management grid shows afterwards: the kept rows followed by
    // the imported ones, each "issue number", in that order.
    QStringList lines;
    // Empty when every line was stored; else the message for the user.
    QString error;
    int stored = 0;
    // The database refused the draws (as opposed to a bad line in the text).
    bool writeFailed = false;
};

// Imports a draw text into a lottery. With replace, the lottery's draws are
// cleared first; otherwise `existing` (the rows shown so far) stay in front.
// Reading stops at the first line whose number does not have the lottery's
// digit count (or whose issue is not a whole number); the lines before it
// are stored, in one transaction. progress gets 0 … 100.
ImportResult importDrawLines(DrawStore &store, const LotteryInfo &lottery, const QStringList &fileLines,
                             bool replace, const QStringList &existing,
                             const std::function<void(int)> &progress = {});

// The download address of a lottery's draw list. The name is Chinese; it
// goes into the path percent-encoded as UTF-8.
QUrl drawListUrl(const QString &dataServer, const QString &lotteryName);

// Largest draw list accepted from the server, and the time-out of one try.
inline constexpr qint64 kDrawListMaxBytes = 5 * 1024 * 1024;
inline constexpr int kDrawListTimeoutMs = 15000;
