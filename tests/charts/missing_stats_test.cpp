#include "charts/missing_stats.h"
#include "charts/stat_items.h"
#include "common/ini_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace MissingStats;
using namespace Qt::StringLiterals;

namespace {

constexpr int kSum = 13;       // 和值
constexpr int kAnyPair = 45;   // 任意二码
constexpr int kGroup6of4 = 47; // 组六4码
constexpr int kShape = 17;     // 连号

const ValueStats *find(const Tj_Inf &item, const QString &value)
{
    for (const ValueStats &v : item.values)
        if (v.value == value)
            return &v;
    return nullptr;
}

// Numbers whose 和值 is 13 where hit is set, 0 otherwise.
QList<int> sums(const QList<bool> &hit)
{
    QList<int> numbers;
    for (const bool h : hit)
        numbers.append(h ? 139 : 0);
    return numbers;
}

} // namespace

TEST(MissingStats, FRoundsExactlyHalvesAwayFromZeroAndWritesTheShortestForm)
{
    const struct
    {
        qint64 p, q;
        const char *text;
    } cases[] = {
        {2300, 160, "14.38"}, // 23 ÷ 160 × 100 = 14.375: binary floating point gives 14.37
        {145, 1000, "0.15"},  // investment value of a missing count of 145 with L = 1
        {1250, 100, "12.5"},  {1000, 100, "10"}, {-320, 100, "-3.2"}, {-5, 1000, "-0.01"},
        {-4, 1000, "0"},      {2, 3, "0.67"},    {1000, 3, "333.33"}, {0, 7, "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(F(c.p, c.q), QString::fromLatin1(c.text)) << c.p << "/" << c.q;
}

// 和值 13 in draws 3 and 9 of 10 (oldest first).
TEST(MissingStats, MissingCountsAndRunsOfOneValue)
{
    const Tj_Inf item =
        Compute_Item(kSum, sums({false, false, true, false, false, false, false, false, true, false}),
                     TheoryCounts::counted());
    const ValueStats *v = find(item, u"13"_s);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->occurrences, 2);
    EXPECT_EQ(v->probability, u"20%"_s);
    EXPECT_EQ(v->currentMissing, 1);
    EXPECT_EQ(v->previousMissing, 5);
    EXPECT_EQ(v->missingBeforePrevious, 2);
    EXPECT_EQ(v->thirdMissingBack, 0);
    EXPECT_EQ(v->largestMissing, 5);
    EXPECT_EQ(v->longestRun, 1);
    EXPECT_EQ(v->straightCount, 75);
    EXPECT_EQ(v->theoreticalProbability, u"7.5%"_s);
    EXPECT_EQ(v->deviation, u"12.5%"_s);
    EXPECT_EQ(v->theoreticalPeriod, u"13.33"_s);
    EXPECT_EQ(v->averagePeriod, u"5"_s);
    EXPECT_EQ(v->investmentValue, u"0.08"_s); // 1 × 75 ÷ 1000 = 0.075

    // Came in the first two draws and never again.
    const Tj_Inf early =
        Compute_Item(kSum, sums({true, true, false, false, false, false}), TheoryCounts::counted());
    const ValueStats *e = find(early, u"13"_s);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->longestRun, 2);
    EXPECT_EQ(e->currentMissing, 4);
    EXPECT_EQ(e->previousMissing, 0); // p = 1, q = 0: no draw between the two hits
    EXPECT_EQ(e->missingBeforePrevious, 0);
}

TEST(MissingStats, ValuesAreMostFrequentFirstThenNewestFirstThenThoseThatNeverCame)
{
    // 和值 of 001 … : 1, 2, 1, 3 — 1 twice, then 3 (newest) before 2; then
    // every other 和值 in its own order, 27 (only 999) last.
    const Tj_Inf item = Compute_Item(kSum, {1, 2, 10, 3}, TheoryCounts::counted());
    QStringList values;
    for (const ValueStats &v : item.values)
        values.append(v.value);
    QStringList expected = {u"1"_s, u"3"_s, u"2"_s, u"0"_s};
    for (int sum = 4; sum <= 27; ++sum)
        expected.append(QString::number(sum));
    EXPECT_EQ(values, expected);
    // Never seen: missing for the whole range of 4 draws, no average period.
    EXPECT_EQ(item.values.last().cells(),
              (QStringList{u"27"_s, u"0"_s, u"0%"_s, u"0.1%"_s, u"-0.1%"_s, u"1000"_s, kNeverPeriod, u"4"_s,
                           u"4"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"0"_s, u"1注"_s}));
    EXPECT_EQ(find(item, u"13"_s)->investmentValue, u"0.3"_s); // 4 × 75 ÷ 1000

    // A range without draws shows no value at all.
    EXPECT_TRUE(Compute_Item(kSum, {}, TheoryCounts::counted()).values.isEmpty());
}

TEST(MissingStats, MultiValuedItems)
{
    EXPECT_EQ(itemWords(kGroup6of4, 123),
              (QStringList{u"0123"_s, u"1234"_s, u"1235"_s, u"1236"_s, u"1237"_s, u"1238"_s, u"1239"_s}));
    EXPECT_TRUE(itemWords(kGroup6of4, 113).isEmpty());
    // A draw of another shape is a miss for every 组六 combination.
    // The 7 combinations that came lead the 210 of the item.
    const Tj_Inf g6 = Compute_Item(kGroup6of4, {123, 113}, TheoryCounts::counted());
    ASSERT_EQ(g6.values.size(), 210);
    EXPECT_EQ(g6.values.first().currentMissing, 1);
    EXPECT_EQ(g6.values.first().straightCount, 24);
    EXPECT_EQ(g6.values[6].occurrences, 1);
    EXPECT_EQ(g6.values[7].value, u"0124"_s);
    EXPECT_EQ(g6.values[7].occurrences, 0);
    EXPECT_EQ(g6.values[7].currentMissing, 2);

    // 任意二码 of 557 is "55 57 57": 57 counts once for that draw.
    const Tj_Inf pairs = Compute_Item(kAnyPair, {557, 570}, TheoryCounts::counted());
    const ValueStats *p57 = find(pairs, u"57"_s);
    ASSERT_NE(p57, nullptr);
    EXPECT_EQ(p57->occurrences, 2);
    EXPECT_EQ(p57->longestRun, 2);
    EXPECT_EQ(find(pairs, u"55"_s)->straightCount, 28);
    EXPECT_EQ(p57->straightCount, 54);
}

// The code items' counts are formulas; they must be what counting the
// numbers that have each value gives.
TEST(MissingStats, TheCodeItemsCountTheNumbersThatHaveTheValue)
{
    const TheoryCounts counted = TheoryCounts::counted();
    for (int type = 42; type <= StatItems::kItemCount; ++type) {
        QHash<QString, int> numbers;
        for (int n = 0; n < 1000; ++n)
            for (const QString &w : itemWords(type, n))
                ++numbers[w];
        for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
            ASSERT_EQ(counted.count(type, it.key()), it.value())
                << StatItems::itemName(type).toStdString() << " " << it.key().toStdString();
    }
}

// A value no straight number has (only a damaged or foreign table gives
// one): its theoretical period is "∞" and its investment value 0.
TEST(MissingStats, AValueWithoutTheoreticalCountDividesByNothing)
{
    // The values that never came have no theoretical count either: they
    // are left out.
    const Tj_Inf item = Compute_Item(kSum, {139, 0}, TheoryCounts());
    EXPECT_EQ(item.values.size(), 2);
    const ValueStats *v = find(item, u"13"_s);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->straightCount, 0);
    EXPECT_EQ(v->theoreticalProbability, u"0%"_s);
    EXPECT_EQ(v->deviation, v->probability);
    EXPECT_EQ(v->theoreticalPeriod, kNeverPeriod);
    EXPECT_EQ(v->investmentValue, u"0"_s);
}

// The table the build writes holds what the queries count.
TEST(MissingStats, TheShippedTableAgreesWithCounting)
{
    const Result<TheoryCounts> file =
        TheoryCounts::fromFile(TestSupport::builtProgramFolder() + u"YiLouCanShu.ini"_s);
    ASSERT_TRUE(file) << file.error().toStdString();
    const TheoryCounts counted = TheoryCounts::counted();
    for (int type = 1; type <= StatItems::kItemCount; ++type) {
        int total = 0;
        for (int n = 0; n < 1000; ++n) {
            for (const QString &w : itemWords(type, n)) {
                EXPECT_EQ(file->count(type, w), counted.count(type, w)) << type << " " << w.toStdString();
                EXPECT_GT(counted.count(type, w), 0) << type << " " << w.toStdString();
            }
            total += int(!itemWords(type, n).isEmpty());
        }
        if (type <= 41 && type != 30) {
            EXPECT_EQ(total, 1000) << "every number has a value of item " << type;
        }
    }
}

// The program folder's table wins; without one the counts are counted, and
// a table that is there but cannot be read is a failure, not a silent count.
// The table is read once while the file stays the same, a changed file is
// read again, and a failure is not kept.
TEST(MissingStats, TheProgramFoldersTable)
{
    const TestSupport::TempFolder folder;
    const Result<TheoryCounts> none = TheoryCounts::ofProgramFolder(folder.path());
    ASSERT_TRUE(none) << none.error().toStdString();
    EXPECT_EQ(none->count(kSum, u"13"_s), TheoryCounts::counted().count(kSum, u"13"_s));

    ASSERT_TRUE(folder.write(u"YiLouCanShu.ini"_s, "[\xe5\x92\x8c\xe5\x80\xbc]\r\n13=7\r\n"));
    const Result<TheoryCounts> written = TheoryCounts::ofProgramFolder(folder.path());
    ASSERT_TRUE(written) << written.error().toStdString();
    EXPECT_EQ(written->count(kSum, u"13"_s), 7);

    // Unchanged: the table read before, without reading the file.
    TestSupport::failReads(folder.file(u"YiLouCanShu.ini"_s));
    const Result<TheoryCounts> again = TheoryCounts::ofProgramFolder(folder.path());
    TestSupport::failReads(QString());
    ASSERT_TRUE(again) << again.error().toStdString();
    EXPECT_EQ(again->count(kSum, u"13"_s), 7);

    ASSERT_TRUE(folder.write(u"YiLouCanShu.ini"_s, "[\xe5\x92\x8c\xe5\x80\xbc]\r\n13=77\r\n"));
    const Result<TheoryCounts> changed = TheoryCounts::ofProgramFolder(folder.path());
    ASSERT_TRUE(changed) << changed.error().toStdString();
    EXPECT_EQ(changed->count(kSum, u"13"_s), 77);

    const TestSupport::TempFolder other;
    ASSERT_TRUE(other.write(u"YiLouCanShu.ini"_s, "[\xe5\x92\x8c\xe5\x80\xbc]\r\n13=5\r\n"));
    TestSupport::failReads(other.file(u"YiLouCanShu.ini"_s));
    const Result<TheoryCounts> unreadable = TheoryCounts::ofProgramFolder(other.path());
    TestSupport::failReads(QString());
    ASSERT_FALSE(unreadable);
    EXPECT_TRUE(unreadable.error().contains(u"YiLouCanShu.ini"_s)) << unreadable.error().toStdString();
    const Result<TheoryCounts> readable = TheoryCounts::ofProgramFolder(other.path());
    ASSERT_TRUE(readable) << readable.error().toStdString();
    EXPECT_EQ(readable->count(kSum, u"13"_s), 5);
}

TEST(MissingStats, SortingABlockByAHeader)
{
    Tj_Inf item = Compute_Item(kShape, {123, 113, 555, 224, 557}, TheoryCounts::counted());
    const auto firstChars = [&] {
        QString s;
        for (const ValueStats &v : item.values)
            s += v.value.left(1);
        return s;
    };
    // The values that never came sort among the others.
    sortBlock(item, 0, true);
    EXPECT_EQ(firstChars(), u"9876543210"_s);
    sortBlock(item, 0, false);
    EXPECT_EQ(firstChars(), u"0123456789"_s);
    sortBlock(item, 1, true); // 9.奇点组三 came twice; the rest keep their order
    EXPECT_EQ(item.values.first().occurrences, 2);
    EXPECT_EQ(item.values.last().occurrences, 0);

    // Values that are not numbers do not sort; every other column does.
    for (const int type : {7, 8, 12, 20, 21, 39, 41})
        EXPECT_FALSE(isSortable(type, 0)) << type;
    for (const int type : {1, 13, 16, 17, 45, 61})
        EXPECT_TRUE(isSortable(type, 0)) << type;
    EXPECT_TRUE(isSortable(7, 14));
    EXPECT_FALSE(isSortable(1, 15));
}

TEST(MissingStats, QueriesNumberTheirBlocksAndReuseResultsOfTheRange)
{
    Statistics stats;
    stats.Load_Range({u"2024001 123"_s, u"2024002 55712"_s, u"2024003 139"_s});
    EXPECT_EQ(stats.drawCount(), 3);
    ASSERT_TRUE(stats.query({kSum, kShape, kSum}));
    const QList<Tj_Inf> &r = stats.Stat_Results();
    ASSERT_EQ(r.size(), 3);
    ASSERT_EQ(r[0].values.size(), 28); // once each, newest first: 13, 17, 6; then 25 never seen
    EXPECT_EQ(r[0].firstRow, 0);
    EXPECT_EQ(r[0].lastRow, 29);
    EXPECT_EQ(r[1].firstRow, 30);
    EXPECT_EQ(r[2].firstRow, r[1].lastRow + 1);
    EXPECT_EQ(stats.rowCount(), r[2].lastRow + 1);
    EXPECT_TRUE(stats.isCached(kShape));
    EXPECT_EQ(Render_Block(r[0]).first(), headerTexts());
    EXPECT_EQ(Render_Block(r[0])[3].first(), u"6"_s);
    EXPECT_EQ(Render_Block(r[0])[3].last(), u"28注"_s);
    EXPECT_EQ(Render_Block(r[0]).last().first(), u"27"_s);
    EXPECT_EQ(Render_Block(r[0], true).size(), 28);

    // A stopped query keeps the results it replaces.
    EXPECT_FALSE(stats.query({kAnyPair, kGroup6of4}, [](int percent) { return percent < 50; }));
    EXPECT_EQ(stats.Stat_Results().size(), 3);

    stats.Load_Range({u"2024001 123"_s});
    EXPECT_FALSE(stats.isCached(kShape));
    EXPECT_TRUE(stats.Stat_Results().isEmpty());
}
