#pragma once

#include "store/draw_store.h"

#include <QDate>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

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

// What a draw text holds for a lottery, line by line: what 导入 覆盖 puts
// in place of the lottery's draws. A line is a draw when its issue is a
// whole number, its number the lottery's digit count of digits (one piece,
// or a digit a piece) and it is no longer than kMaxSourceLineBytes; blank
// lines are nothing.
struct DrawFileReading
{
    QList<DrawEntry> draws;     // in file order
    int skipped = 0;            // the lines that are neither blank nor a draw
    qsizetype firstSkipped = 0; // the number (from 1) of the first of them; 0 when none
};
DrawFileReading readDrawFile(const QStringList &fileLines, int digits,
                             const std::function<void(int)> &progress = {});

// Before 导入 覆盖 deletes a lottery's storedDraws draws for a file's: a
// file without a single draw of the lottery (NUL bytes, another encoding,
// a binary file, another lottery's numbers) is refused, and the failure
// says that nothing was changed; one with lines that are not draws gives
// the question that says how many are skipped and what the lottery keeps,
// for the player to confirm; nullopt when every line is a draw.
Result<std::optional<QString>> replacementQuestion(const LotteryInfo &lottery, const DrawFileReading &file,
                                                   qsizetype storedDraws);

// Imports a draw text into a lottery; progress gets 0 … 100.
//
// With replace, the lottery's draws are replaced by every draw of the
// text (readDrawFile) in one transaction: afterwards it has them, or,
// when the text holds none or the store fails, still the draws it had
// (lines is then existing). error then says how many lines were skipped.
//
// Without, existing (the rows shown so far) stay in front. Reading stops
// at the first line whose number does not have the lottery's digit count
// (or whose issue is not a whole number); the lines before it are stored,
// in one transaction.
ImportResult importDrawLines(DrawStore &store, const LotteryInfo &lottery, const QStringList &fileLines,
                             bool replace, const QStringList &existing,
                             const std::function<void(int)> &progress = {});

// The download address of a lottery's draw list. The name is Chinese; it
// goes into the path percent-encoded as UTF-8.
QUrl drawListUrl(const QString &dataServer, const QString &lotteryName);

// Largest draw list accepted from the server, and the time-out of one try.
inline constexpr qint64 kDrawListMaxBytes = 5 * 1024 * 1024;
inline constexpr int kDrawListTimeoutMs = 15000;
