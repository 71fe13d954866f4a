#pragma once

#include "common/result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The missing-value statistics ("遗漏查询"): for an attribute item, every
// value that came up in a range of draws with how often and how long ago.
namespace MissingStats {

// The number of the 1000 straight numbers 000 … 999 that have a value of
// an item ("L"). Items 1–41 are looked up in a table (the program folder's
// "YiLouCanShu.ini"); the code items 42–61 follow fixed formulas.
class TheoryCounts
{
  public:
    // Every value missing: L = 0 for items 1–41.
    TheoryCounts() = default;
    // Read once from the settings-style file; fails when it exists but
    // cannot be read. A missing file gives an empty table.
    static Result<TheoryCounts> fromFile(const QString &path);
    // The table of a program folder (ending in '/'): its "YiLouCanShu.ini",
    // or counted() when the folder has none. Fails when the file is there
    // but cannot be read. Read once per process and folder while the file
    // stays the same (safe from any thread); failures are not kept.
    static Result<TheoryCounts> ofProgramFolder(const QString &folder);
    // Counted over 000 … 999 with the same item values as the queries (what
    // the build writes into the file).
    static TheoryCounts counted();

    int count(int type, const QString &value) const;

  private:
    QHash<int, QHash<QString, int>> m_table;
};

// One value of an item and its fields, in the order of the table's columns.
struct ValueStats
{
    QString value;       // "名称"
    int occurrences = 0; // "出现次数"
    QString probability; // "出现概率"
    QString theoreticalProbability;
    QString deviation;         // "概率偏差"
    QString theoreticalPeriod; // "理论周期"
    QString averagePeriod;     // "平均周期"
    int largestMissing = 0;    // "最大遗漏"
    int currentMissing = 0;    // "本期遗漏"
    int previousMissing = 0;   // "上期遗漏"
    int missingBeforePrevious = 0;
    int thirdMissingBack = 0;
    int longestRun = 0;      // "最大连出"
    QString investmentValue; // "投资价值"
    int straightCount = 0;   // "直选注数"

    // The 15 cells of the value's row as the table shows them.
    QStringList cells() const;
};

// The result of one item over a range: Tj_Inf.
struct Tj_Inf
{
    int type = 0;
    QString name;
    int firstRow = 0; // the block's title row in the table
    int lastRow = 0;  // its last value row
    QList<ValueStats> values;
};

constexpr int kColumnCount = 15;
const QStringList &headerTexts();

// F(p ÷ q): rounded to two decimals, halves away from zero, written in the
// shortest form ("12.5", "10", "-3.2"). Exact: integers only.
QString F(qint64 p, qint64 q);

// What "∞" stands for in the theoretical period of a value no straight
// number has (L = 0), whose investment value is then 0, and in the average
// period of a value that never came in the range.
inline const QString kNeverPeriod = QStringLiteral("∞");

// Builds every item's table of values anew without keeping it, as the
// first query of a run does; returns the number of values. For the
// benchmark of a cold query.
int buildValueTablesAnew();

// The item's value words of one number (a, b, c its first three digits).
QStringList itemWords(int type, int number);

// The statistics of an item over the range's numbers (first three digits
// as 0 … 999, oldest first; -1 for a draw whose number cannot be read,
// which has no value): the values that came, most frequent first and ties
// newest first, then every value with a theoretical count that never came
// (0 occurrences, missing for the whole range), in the item's value order.
// A range without draws has no values.
Tj_Inf Compute_Item(int type, const QList<int> &numbers, const TheoryCounts &theory);

// Non-matching draws directly before the k-th most recent hit; hits are
// the matching draws' positions, oldest first.
int Gap_Before_Hit(const QList<int> &hits, int k);

// The header row (unless valuesOnly) and one row per value.
QList<QStringList> Render_Block(const Tj_Inf &item, bool valuesOnly = false);

// Header clicks: whether the column of an item's block sorts, and sorting
// its values by that column (descending or ascending, stable).
bool isSortable(int type, int column);
void sortBlock(Tj_Inf &item, int column, bool descending);

// The range of a chart window and what its queries computed: results of
// one range are reused (Stat_Cache) until the range changes.
class Statistics
{
  public:
    explicit Statistics(TheoryCounts theory = TheoryCounts::counted());
    void setTheory(TheoryCounts theory) { m_theory = std::move(theory); }

    // The range: "issue number" texts, oldest first; the first three
    // digits of each number count. Clears the cache and the last results.
    void Load_Range(const QStringList &drawTexts);
    int drawCount() const { return int(m_numbers.size()); }

    // Computes the items (types, in the order given; a type may repeat),
    // numbering their blocks from row 0. progress(percent) is called after
    // each item; when it returns false the query stops and the previous
    // results stay. Returns whether the query ran to its end.
    bool query(const QList<int> &types, const std::function<bool(int percent)> &progress = {});

    const QList<Tj_Inf> &Stat_Results() const { return m_results; }
    QList<Tj_Inf> &Stat_Results() { return m_results; }
    // The rows all blocks of the last query fill.
    int rowCount() const;
    bool isCached(int type) const { return m_cache.contains(type); }

  private:
    TheoryCounts m_theory;
    QList<int> m_numbers;
    QHash<int, Tj_Inf> m_cache;
    QList<Tj_Inf> m_results;
};

// The item types a query may ask for, by name: every item but 位合二码组合.
int offeredType(const QString &name);

} // namespace MissingStats
