#include "charts/missing_stats.h"

#include "charts/stat_items.h"
#include "common/ini_file.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>
#include <vector>

namespace MissingStats {

namespace {

// An item's values over all 1000 numbers, as word ids: a query then works
// on integers only, whatever the length of the range.
struct WordTable
{
    // An id is an index into this list, so entries must not be reordered once ids refer to them.
    QStringList words;
    std::array<std::vector<int>, 1000> ids; // distinct ids of a number, in word order
};

// The combinations of n of the digits 0 … 9 in the order of their texts
// ("0123" < "0124" < …), each as a digit mask and its text.
struct Combinations
{
    std::vector<int> masks;
    QStringList texts;
};

// Bit d of a mask stands for digit d, so testing whether a combination holds certain digits takes
// a single AND. Masks come up in numeric order, which is not text order: for n = 2, "12" (mask 6)
// precedes "03" (mask 9). The final step permutes masks and texts together, so that index i means
// the same combination in both.
Combinations combinationsOf(int n)
{
    Combinations c;
    for (int mask = 0; mask < 1024; ++mask) {
        if (std::popcount(unsigned(mask)) != n)
            continue;
        QString text;
        for (int d = 0; d < 10; ++d)
            if (mask & (1 << d))
                text += QChar(u'0' + d);
        c.masks.push_back(mask);
        c.texts.append(text);
    }
    // Texts of one length sort as their digits do.
    std::vector<int> order(c.masks.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) { return c.texts.at(x) < c.texts.at(y); });
    Combinations sorted;
    for (const int i : order) {
        sorted.masks.push_back(c.masks[size_t(i)]);
        sorted.texts.append(c.texts.at(i));
    }
    return sorted;
}

// The 组六, 组三 and 复式 code items (47–61): the values of a number are
// the n-digit combinations that hold all of its digits. Worked out on digit
// masks: the item function spells every combination as text for each of the
// 1000 numbers, which made the first query of a run slow.
std::unique_ptr<WordTable> combinationTable(int type)
{
    // Each of the three type ranges runs through n = 4 to 8; type 54, for example, gives n = 6.
    const int n = type <= 51 ? type - 43 : type <= 56 ? type - 48 : type - 53;
    const Combinations c = combinationsOf(n);
    auto table = std::make_unique<WordTable>();
    table->words = c.texts;
    for (int number = 0; number < 1000; ++number) {
        const int a = number / 100, b = number / 10 % 10, d = number % 10;
        const bool allDifferent = a != b && a != d && b != d;
        const bool allSame = a == b && b == d;
        // 组六 wants three different digits, 组三 exactly one pair.
        if ((type <= 51 && !allDifferent) || (type >= 52 && type <= 56 && (allDifferent || allSame)))
            continue;
        // A repeated digit sets its bit once: 112 needs bits 1 and 2, and for n = 4 that matches
        // C(8, 2) = 28 combinations.
        const int need = (1 << a) | (1 << b) | (1 << d);
        std::vector<int> &ids = table->ids[size_t(number)];
        for (size_t i = 0; i < c.masks.size(); ++i)
            if ((c.masks[i] & need) == need)
                ids.push_back(int(i));
    }
    return table;
}

// Ids are handed out in order of first appearance while n climbs from 0 to 999. Type 0 skips the
// loop and yields a table without words, which wordTable serves for types below 1.
std::unique_ptr<WordTable> buildWordTable(int type)
{
    if (type >= 47 && type <= 61)
        return combinationTable(type);
    auto table = std::make_unique<WordTable>();
    QHash<QString, int> idOf;
    for (int n = 0; n < 1000 && type > 0; ++n) {
        const QString value = StatItems::itemValue(type, n / 100, n / 10 % 10, n % 10);
        const QStringList words = StatItems::isMultiValued(type)
                                      ? value.split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                      : (value.isEmpty() ? QStringList() : QStringList{value});
        std::vector<int> &ids = table->ids[size_t(n)];
        for (const QString &w : words) {
            auto it = idOf.constFind(w);
            if (it == idOf.constEnd()) {
                it = idOf.insert(w, int(table->words.size()));
                table->words.append(w);
            }
            // A number counts once for a value it has twice (5 5 7: "57").
            if (std::find(ids.begin(), ids.end(), *it) == ids.end())
                ids.push_back(*it);
        }
    }
    return table;
}

// The reference stays valid until the program ends, because a table is not replaced once built.
// With one flag per type, threads can build different tables at the same time, while callers
// asking for the same type share one build. A type above kItemCount is clamped to the last item.
const WordTable &wordTable(int type)
{
    static std::array<std::unique_ptr<WordTable>, StatItems::kItemCount + 1> tables;
    static std::array<std::once_flag, StatItems::kItemCount + 1> once;
    const size_t slot = size_t(std::clamp(type, 0, StatItems::kItemCount));
    std::call_once(once[slot], [&] { tables[slot] = buildWordTable(int(slot)); });
    return *tables[slot];
}

// How many of the 1000 numbers have the value, or -1 when the type has no formula and the caller
// must look in its table.
int fixedCount(int type, const QString &value)
{
    if (type >= 42 && type <= 44)
        return 10;
    // For two different digits such as 5 and 7, 6 × 8 = 48 numbers add a third digit and 6 repeat
    // one of the two, which gives 54. For 55, 3 × 9 numbers hold one other digit, and 555 makes
    // 28.
    if (type == 45)
        return value.size() == 2 && value.at(0) == value.at(1) ? 28 : 54;
    if (type == 46)
        return 1;
    if (type >= 47 && type <= 51) {
        const int n = type - 43;
        return n * (n - 1) * (n - 2); // C(n, 3) × 6
    }
    // n choices for the doubled digit, n - 1 for the single one and three places to put it: 36
    // numbers for n = 4.
    if (type >= 52 && type <= 56) {
        const int n = type - 48;
        return n * (n - 1) * 3;
    }
    if (type >= 57 && type <= 61) {
        const int n = type - 53;
        return n * n * n;
    }
    return -1;
}

// The number a header click sorts a cell by.
double sortKey(int type, int column, const ValueStats &v)
{
    // Reads a displayed text back as a number, so "27.1%" becomes 27.1. kNeverPeriod becomes
    // infinity and sorts after the finite periods in ascending order; a text that is no number
    // counts as 0.
    const auto decimal = [](QString text) {
        if (text == kNeverPeriod)
            return std::numeric_limits<double>::infinity();
        for (const QChar tail : {u'%', u'注', u'号'}) {
            if (text.endsWith(tail))
                text.chop(1);
        }
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? d : 0.0;
    };
    // The case numbers are positions in ValueStats::cells and headerTexts, so the three must be
    // changed together.
    switch (column) {
    case 0: return type == 17 ? decimal(v.value.left(1)) : decimal(v.value);
    case 1: return v.occurrences;
    case 2: return decimal(v.probability);
    case 3: return decimal(v.theoreticalProbability);
    case 4: return decimal(v.deviation);
    case 5: return decimal(v.theoreticalPeriod);
    case 6: return decimal(v.averagePeriod);
    case 7: return v.largestMissing;
    case 8: return v.currentMissing;
    case 9: return v.previousMissing;
    case 10: return v.missingBeforePrevious;
    case 11: return v.thirdMissingBack;
    case 12: return v.longestRun;
    case 13: return decimal(v.investmentValue);
    case 14: return v.straightCount;
    default: return 0;
    }
}

} // namespace

// Reads one section per type, found by the item's name, for the types without a formula in
// fixedCount. An unreadable file is a failure, whereas an entry that is not a whole number is
// stored as 0.
Result<TheoryCounts> TheoryCounts::fromFile(const QString &path)
{
    const IniFile file(path);
    if (const Status readable = file.check(); !readable)
        return Failure(readable.error());
    TheoryCounts theory;
    for (int type = 1; type <= 41; ++type) {
        QHash<QString, int> &counts = theory.m_table[type];
        for (const auto &[key, value] : file.readSectionEntries(StatItems::itemName(type)))
            counts.insert(key, value.trimmed().toInt());
    }
    return theory;
}

Result<TheoryCounts> TheoryCounts::ofProgramFolder(const QString &folder)
{
    // Parsing the table is a good part of a chart window's first opening,
    // and every window of the process asks for it: the table is kept per
    // folder while the file looks the same (there or not, size, time of
    // its last change). A failure is never kept, so a file that could not
    // be read is read again, and its message comes again, next time.
    struct Kept
    {
        bool exists = false;
        qint64 size = 0;
        QDateTime modified;
        TheoryCounts table;
    };
    static std::mutex lock;
    static QHash<QString, Kept> kept;

    const QString path = folder + QStringLiteral("YiLouCanShu.ini");
    const QFileInfo info(path);
    const bool exists = info.exists();
    const qint64 size = exists ? info.size() : 0;
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    {
        const std::scoped_lock guard(lock);
        const auto it = kept.constFind(folder);
        if (it != kept.constEnd() && it->exists == exists && it->size == size && it->modified == modified)
            return it->table;
    }
    Result<TheoryCounts> table = exists ? fromFile(path) : Result<TheoryCounts>(counted());
    if (table) {
        const std::scoped_lock guard(lock);
        kept.insert(folder, Kept{exists, size, modified, *table});
    }
    return table;
}

// Adds one to a value for each number that has it. Since ids are distinct within a number, no
// count can exceed 1000.
TheoryCounts TheoryCounts::counted()
{
    TheoryCounts theory;
    for (int type = 1; type <= 41; ++type) {
        const WordTable &t = wordTable(type);
        QHash<QString, int> &counts = theory.m_table[type];
        for (const std::vector<int> &ids : t.ids) {
            for (const int id : ids)
                ++counts[t.words.at(id)];
        }
    }
    return theory;
}

// A value found in neither formula nor table gives 0, which Compute_Item shows as kNeverPeriod
// instead of dividing by it.
int TheoryCounts::count(int type, const QString &value) const
{
    const int fixed = fixedCount(type, value);
    if (fixed >= 0)
        return fixed;
    return m_table.value(type).value(value, 0);
}

QStringList ValueStats::cells() const
{
    return {value,
            QString::number(occurrences),
            probability,
            theoreticalProbability,
            deviation,
            theoreticalPeriod,
            averagePeriod,
            QString::number(largestMissing),
            QString::number(currentMissing),
            QString::number(previousMissing),
            QString::number(missingBeforePrevious),
            QString::number(thirdMissingBack),
            QString::number(longestRun),
            investmentValue,
            QString::number(straightCount) + QStringLiteral("注")};
}

const QStringList &headerTexts()
{
    static const QStringList texts = {
        QStringLiteral("名称"),     QStringLiteral("出现次数"),   QStringLiteral("出现概率"),
        QStringLiteral("理论概率"), QStringLiteral("概率偏差"),   QStringLiteral("理论周期"),
        QStringLiteral("平均周期"), QStringLiteral("最大遗漏"),   QStringLiteral("本期遗漏"),
        QStringLiteral("上期遗漏"), QStringLiteral("上上期遗漏"), QStringLiteral("上上上期遗漏"),
        QStringLiteral("最大连出"), QStringLiteral("投资价值"),   QStringLiteral("直选注数")};
    return texts;
}

// Writes p ÷ q with at most two decimals and no trailing zeros, in integer arithmetic: F(5, 2) is
// "2.5", F(1, 3) is "0.33" and F(-1, 200) is "-0.01". A negative value that rounds to zero loses
// its sign. q must not be 0; Compute_Item meets this because it formats values that occurred, so
// both the draw count and the occurrences are at least 1.
QString F(qint64 p, qint64 q)
{
    if (q < 0) {
        p = -p;
        q = -q;
    }
    const bool negative = p < 0;
    const qint64 magnitude = negative ? -p : p;
    // Hundredths, rounded half away from zero: floor(|p| × 100 ÷ q + ½).
    const qint64 hundredths = (magnitude * 200 + q) / (2 * q);
    QString text = QString::number(hundredths / 100);
    if (const qint64 fraction = hundredths % 100; fraction != 0) {
        text += QLatin1Char('.') + QString::number(fraction / 10);
        if (fraction % 10 != 0)
            text += QString::number(fraction % 10);
    }
    return negative && hundredths != 0 ? QLatin1Char('-') + text : text;
}

// Bypasses the tables held by wordTable and leaves them as they are, so each call does the full
// work. Returns the number of distinct words summed over the items.
int buildValueTablesAnew()
{
    int words = 0;
    for (int type = 1; type <= StatItems::kItemCount; ++type)
        words += int(buildWordTable(type)->words.size());
    return words;
}

QStringList itemWords(int type, int number)
{
    const WordTable &t = wordTable(type);
    QStringList words;
    if (number < 0 || number > 999)
        return words;
    for (const int id : t.ids[size_t(number)])
        words.append(t.words.at(id));
    return words;
}

// Draws missed before the k-th latest hit, with k = 1 for the latest. For hits 2, 5, 9, k = 1
// gives 9 - 1 - 5 = 3. The earliest hit is measured from the start of the range, as if a hit lay
// at -1, so k = 3 gives 2. Fewer than k hits give 0.
int Gap_Before_Hit(const QList<int> &hits, int k)
{
    if (k < 1 || hits.size() < k)
        return 0;
    const int p = hits.at(hits.size() - k);
    const int q = hits.size() > k ? hits.at(hits.size() - k - 1) : -1;
    return p - 1 - q;
}

namespace {

struct Walk
{
    int occurrences = 0, largest = 0, run = 0, longest = 1, lastHit = -1;
    QList<int> hits;
};

// The figures of a value that came in the range, from its walk.
ValueStats seenValue(const Walk &w, const QString &value, qint64 l, int n)
{
    ValueStats v;
    v.value = value;
    v.occurrences = w.occurrences;
    v.probability = F(qint64(w.occurrences) * 100, n) + QLatin1Char('%');
    v.theoreticalProbability = F(l, 10) + QLatin1Char('%');
    v.deviation = F(qint64(w.occurrences) * 1000 - l * n, qint64(n) * 10) + QLatin1Char('%');
    v.theoreticalPeriod = l > 0 ? F(1000, l) : kNeverPeriod;
    v.averagePeriod = F(n, w.occurrences);
    v.largestMissing = w.largest;
    v.currentMissing = n - w.lastHit - 1;
    v.previousMissing = Gap_Before_Hit(w.hits, 1);
    v.missingBeforePrevious = Gap_Before_Hit(w.hits, 2);
    v.thirdMissingBack = Gap_Before_Hit(w.hits, 3);
    v.longestRun = w.longest;
    v.investmentValue = F(qint64(v.currentMissing) * l, 1000);
    v.straightCount = int(l);
    return v;
}

// The values that never came in the range are the coldest a player
// looks for: every value some straight number has follows, in the
// item's own order, missing for the whole range. A range without draws
// has no value to show.
void appendNeverSeen(Tj_Inf &item, const WordTable &t, const std::vector<int> &slotOf, int type, int n,
                     const TheoryCounts &theory)
{
    for (qsizetype id = 0; id < t.words.size() && n > 0; ++id) {
        if (slotOf[size_t(id)] >= 0)
            continue;
        ValueStats v;
        v.value = t.words.at(id);
        const qint64 l = theory.count(type, v.value);
        if (l <= 0)
            continue;
        v.probability = QStringLiteral("0%");
        v.theoreticalProbability = F(l, 10) + QLatin1Char('%');
        v.deviation = F(-l * n, qint64(n) * 10) + QLatin1Char('%');
        v.theoreticalPeriod = F(1000, l);
        v.averagePeriod = kNeverPeriod;
        v.largestMissing = n;
        v.currentMissing = n;
        v.investmentValue = F(qint64(n) * l, 1000);
        v.straightCount = int(l);
        item.values.append(v);
    }
}

} // namespace

Tj_Inf Compute_Item(int type, const QList<int> &numbers, const TheoryCounts &theory)
{
    Tj_Inf item;
    item.type = type;
    item.name = StatItems::itemName(type);
    const WordTable &t = wordTable(type);
    const int n = int(numbers.size());

    // Values in the order they are first seen from the newest draw back.
    std::vector<int> slotOf(size_t(t.words.size()), -1);
    std::vector<int> order;
    const auto idsOf = [&](int i) -> const std::vector<int> & {
        static const std::vector<int> none;
        const int number = numbers.at(i);
        return number >= 0 && number <= 999 ? t.ids[size_t(number)] : none;
    };
    for (int i = n - 1; i >= 0; --i) {
        for (const int id : idsOf(i)) {
            if (slotOf[size_t(id)] < 0) {
                slotOf[size_t(id)] = int(order.size());
                order.push_back(id);
            }
        }
    }

    std::vector<Walk> walks(order.size());
    for (int i = 0; i < n; ++i) {
        for (const int id : idsOf(i)) {
            Walk &w = walks[size_t(slotOf[size_t(id)])];
            // Draws since the last hit (or since the range began).
            const int gap = i - w.lastHit - 1;
            ++w.occurrences;
            w.largest = std::max(w.largest, gap);
            w.run = i > 0 && w.lastHit == i - 1 ? w.run + 1 : 1;
            w.longest = std::max(w.longest, w.run);
            w.lastHit = i;
            w.hits.append(i);
        }
    }

    for (size_t s = 0; s < order.size(); ++s) {
        const QString &value = t.words.at(order[s]);
        item.values.append(seenValue(walks[s], value, theory.count(type, value), n));
    }
    // Most frequent first; ties keep the newest-first order.
    std::stable_sort(item.values.begin(), item.values.end(),
                     [](const ValueStats &a, const ValueStats &b) { return a.occurrences > b.occurrences; });

    appendNeverSeen(item, t, slotOf, type, n, theory);
    return item;
}

QList<QStringList> Render_Block(const Tj_Inf &item, bool valuesOnly)
{
    QList<QStringList> rows;
    if (!valuesOnly)
        rows.append(headerTexts());
    for (const ValueStats &v : item.values)
        rows.append(v.cells());
    return rows;
}

// The limit applies to column 0 alone, whose text depends on the item; the other columns sort for
// any type.
bool isSortable(int type, int column)
{
    if (column < 0 || column >= kColumnCount)
        return false;
    if (column > 0)
        return true;
    // Values that are not numbers.
    return !((type >= 7 && type <= 12) || type == 20 || type == 21 || (type >= 39 && type <= 41));
}

// Rows with equal keys keep their present order, so sorting by one column and then another leaves
// the first as tie-breaker. The comparisons must stay strict, as the sort requires. The block
// keeps its row range.
void sortBlock(Tj_Inf &item, int column, bool descending)
{
    if (!isSortable(item.type, column))
        return;
    std::stable_sort(item.values.begin(), item.values.end(), [&](const ValueStats &a, const ValueStats &b) {
        const double x = sortKey(item.type, column, a), y = sortKey(item.type, column, b);
        return descending ? x > y : x < y;
    });
}

Statistics::Statistics(TheoryCounts theory)
    : m_theory(std::move(theory))
{}

// The number is the first three characters after the first blank, or of the whole text when there
// is no blank. An unreadable draw keeps its place as -1, so it still counts in gaps and in the
// draw total. Cached items belong to the old numbers and have to go with them.
void Statistics::Load_Range(const QStringList &drawTexts)
{
    m_numbers.clear();
    m_numbers.reserve(drawTexts.size());
    for (const QString &text : drawTexts) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '));
        const QString number = text.mid(blank + 1).trimmed().left(3);
        bool ok = number.size() == 3;
        const int value = ok ? number.toInt(&ok) : 0;
        // A draw whose number cannot be read has no value for any item.
        m_numbers.append(ok ? value : -1);
    }
    m_cache.clear();
    m_results.clear();
}

// Results are replaced when all types are done. If progress returns false, even at 100, the former
// results stay, while items already computed remain cached for the next query. An empty type list
// clears the results and succeeds.
bool Statistics::query(const QList<int> &types, const std::function<bool(int percent)> &progress)
{
    QList<Tj_Inf> results;
    int row = 0;
    const int k = int(types.size());
    for (int i = 0; i < k; ++i) {
        const int type = types.at(i);
        auto cached = m_cache.constFind(type);
        if (cached == m_cache.constEnd())
            cached = m_cache.insert(type, Compute_Item(type, m_numbers, m_theory));
        Tj_Inf item = *cached;
        item.firstRow = row;
        // A block spans its values plus two rows, one more than Render_Block returns with the
        // header. Three values starting at row 0 end at row 4, and the next block starts at 5.
        item.lastRow = row + int(item.values.size()) + 1;
        row += int(item.values.size()) + 2;
        results.append(item);
        if (progress && !progress(int(qint64(i + 1) * 100 / k)))
            return false;
    }
    m_results = results;
    return true;
}

int Statistics::rowCount() const
{
    return m_results.isEmpty() ? 0 : m_results.last().lastRow + 1;
}

// Types are list positions counted from 1. Returns 0 for an unknown name and also for item 30, so
// callers have to treat 0 as no type.
int offeredType(const QString &name)
{
    const qsizetype i = StatItems::Stat_Item_Names().indexOf(name);
    return i < 0 || i + 1 == 30 ? 0 : int(i) + 1;
}

} // namespace MissingStats
