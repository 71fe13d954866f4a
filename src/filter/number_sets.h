#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Whole number sets beside the condition list: bases to intersect, staged
// draw-number sets, and the conversions between Vennor numbers and draw
// numbers, straight and group numbers.

// The text of a number 0 … 999 with its leading zeros ("007").
QString numberText(int n);
// "000" … "999" in ascending order.
QStringList allNumberTexts();

// Category texts of the base dialog and the draw-number generator: index 0
// "开奖号码", index k "Vennor" + k.
inline constexpr int kMaxVennorCategory = 18;
QString categoryText(int category);
// The index of a category text, -1 for any other text.
int categoryIndex(const QString &text);

// n + v digit by digit, modulo 10, over the first three positions. A
// number that is not three decimal digits is returned unchanged: it can
// never equal a draw number, so it must not turn into one.
QString Add_Digit_Offset(const QString &number, const QString &value);

// The three-digit value a category adds: "000" for "开奖号码", the
// forecast of level k for "Vennor" + k. A category the analysis has no
// forecast for (the combos go up to Vennor18) has no value: the message
// then names it.
Result<QString> categoryOffset(const QString &category, const QStringList &forecast);

// The names proposed for a new base or staged set, never one that a set
// in taken holds: stem + n for the first n from on ("奖号大底3"), and
// wanted itself or, when it is taken, wanted + "-2", "-3", … ("D0-2").
QString numberedFreeName(const QString &stem, int from, const QStringList &taken);
QString freeSetName(const QString &wanted, const QStringList &taken);

// A base of the intersection: the numbers as added, with the list's flag
// cells ("1"/"0").
struct IntersectionBase
{
    QString name;
    QString category; // "开奖号码" or "Vennor" + k
    QStringList numbers;
    QString use = QStringLiteral("1");
    QString keep = QStringLiteral("1");     // 1: a result must be in the base, 0: must not
    QString tolerant = QStringLiteral("0"); // 1: a miss may be counted by the total tolerance
};

struct IntersectionTolerance
{
    bool on = false;
    int beg = 0;
    int end = 0;
};

struct IntersectionOutcome
{
    enum class Status { Done, NoneEnabled, NoOffset };
    Status status = Status::Done;
    QStringList numbers; // accepted candidates, ascending
    QString message;     // why nothing was computed
};

// Every candidate 000 … 999 against the enabled bases in list order. A
// base whose membership disagrees with its keep flag is a miss; a miss of
// a tolerant base is counted while the total tolerance is on, any other
// miss rejects. With the tolerance on the count must lie in [beg, end].
IntersectionOutcome intersectBases(const QList<IntersectionBase> &bases, const QStringList &forecast,
                                   IntersectionTolerance tolerance);

// The words of exactly three characters of a memo's lines (split at
// blanks), in order.
QStringList Numbers_Of_Memo(const QStringList &lines);
// Every blank-separated word of the lines, whatever its length: the result
// import takes the memo as the user left it.
QStringList wordsOfMemo(const QStringList &lines);

// 单变组: each three-digit word with its digits sorted, first occurrences
// only. Words that are not three decimal digits have no group form and are
// left out.
QStringList straightToGroup(const QStringList &words);
// 组变单: the straight numbers of each three-digit group word (one for a
// triple, three for a pair, six for three different digits), all sorted
// ascending, duplicates kept. Other words are left out.
QStringList groupToStraight(const QStringList &words);

struct DrawNumberConversion
{
    QStringList numbers; // ascending
    int skipped = 0;     // entries that are not three decimal digits
};
// The draw-number generator: each bet number plus the category's value,
// sorted ascending.
DrawNumberConversion convertToDrawNumbers(const QStringList &bets, const QString &value);
