#pragma once

#include "common/grid_data.h"
#include "filter/condition_row.h"
#include "filter/evaluators.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The filter run (过滤): every number of the bet list is tested against
// every enabled condition row; misses are weighed by the total tolerance
// (总容错) and the numbers that do not pass are removed.
//
// What the run does with what no builder writes:
// - A used row it cannot read exactly stops the run before anything is
//   removed, and the message names each such row ("第n条条件无法使用：" and
//   the reason, then "请修改这些条件或取消使用后再过滤"): a kind name that is
//   none of the 25 (Kind_Of_Name finds no kind), flags other than "1"/"0", an in-row tolerance
//   that is neither "无设置" nor two whole numbers joined by "-", a record
//   without its four fields, a sub-condition name that no builder writes,
//   a value without the "^" fields of its form, missing digit sets, no
//   record at all. Guessing would silently keep or drop numbers; refusing
//   loses nothing, and editing the row in its builder or switching it off
//   settles it. Rows switched off are not read.
// - A bet list entry that is not three decimal digits cannot pass any row:
//   it is removed like a rejected number, and the message says how many
//   ("已删除 n 个不是三位数字的号码").
// Everything the builders write runs, odd texts included (an empty or
// typed 已出号码 period; in-row ranges whose start exceeds their end).

struct TotalTolerance
{
    bool enabled = false; // 总容错 checked
    int beg = 0;
    int end = 0;
};

struct RunCondition
{
    int rowNumber = 0; // 1-based position in the condition list
    bool keep = true;
    bool tolerant = false;
    PreparedCondition test;
};

struct RowProblem
{
    int rowNumber = 0;
    ConditionProblem problem;
};

// Prepares the rows whose 使用 is "1", in list order, each once per run.
// Every row the user sees as used (使用 other than "0") is checked; any
// problem is returned and no row is prepared.
std::vector<RunCondition> prepareRunConditions(const ConditionList &rows, const GridData &drawGrid,
                                               QList<RowProblem> &problems);

// 0 … 999 for a text of exactly three ASCII digits, else nothing. Inline:
// a run asks it of every bet, and a call returning the optional goes
// through memory in a way that stalls the processor for each of them.
inline std::optional<int> numberOf(const QString &text)
{
    if (text.size() != 3)
        return std::nullopt;
    const QChar *c = text.constData();
    const unsigned a = unsigned(c[0].unicode()) - u'0', b = unsigned(c[1].unicode()) - u'0',
                   d = unsigned(c[2].unicode()) - u'0';
    if (a > 9 || b > 9 || d > 9)
        return std::nullopt;
    return int(a * 100 + b * 10 + d);
}
// The numbers among texts; entries that are not three digits add nothing.
NumberSet numberSetOf(const QStringList &texts);

// Whether number (0 … 999) passes the prepared rows under the total
// tolerance.
bool passesConditions(const std::vector<RunCondition> &conditions, int number, const TotalTolerance &total);
// The same for all of 000 … 999 at once, as the run uses it.
NumberSet passingNumbers(const std::vector<RunCondition> &conditions, const TotalTolerance &total);

struct FilterOutcome
{
    enum class Status {
        Done,
        NoConditions,  // "没有可供过滤的条件"
        NoneEnabled,   // "请选择条件"
        BadConditions, // problems below; nothing was removed
    };
    Status status = Status::Done;
    // The bet list after the run, in its order (unchanged unless Done).
    QStringList kept;
    int removed = 0;
    // Entries that are not three digits cannot pass any condition and are
    // removed with the rejected numbers; counted apart so that the window
    // can say so.
    int unreadable = 0;
    QList<RowProblem> problems;

    // The message for the user; after a completed run only when entries
    // that are not numbers were removed.
    QString message() const;
};

// The run: works on copies and leaves the caller to put kept back into
// the bet list. drawGrid is the main window's draw grid, which 已出号码
// rows read (noDrawsGrid() for a lottery without draws).
FilterOutcome filterNumbers(const ConditionList &rows, const QStringList &betList,
                            const TotalTolerance &total, const GridData &drawGrid);
// The same for a caller that may have no grid: nullptr stands for a
// lottery without draws.
inline FilterOutcome filterNumbers(const ConditionList &rows, const QStringList &betList,
                                   const TotalTolerance &total, const GridData *drawGrid)
{
    return filterNumbers(rows, betList, total, drawGrid ? *drawGrid : noDrawsGrid());
}

// The refusal of a run with rows it cannot read: one line per row and
// what to do about them.
QString badConditionsMessage(const QList<RowProblem> &problems);

// The count label's text: "共: " + n + " 注".
QString betCountText(qsizetype count);
