#include "attributes/vennor.h"
#include "filter/condition_file.h"
#include "filter/filter_run.h"
#include "filter/number_sets.h"
#include "filter/tolerance.h"
#include "session/draw_grid.h"
#include "support/condition_samples.h"
#include "support/print_to.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

using Status = FilterOutcome::Status;

ConditionRow row(const QString &name, const QString &content, const QString &keep = u"1"_s,
                 const QString &tol = u"0"_s, const QString &use = u"1"_s,
                 const QString &counts = u"1|0|无设置"_s)
{
    return {use, name, counts, keep, tol, content};
}

// Three rows, one per position: "百位 is 0", "十位 is 0", "个位 is 0".
ConditionRow position(int pos, const QString &tol)
{
    static const QString names[3] = {u"百位"_s, u"十位"_s, u"个位"_s};
    return row(u"定位号码"_s, names[pos] + u"~0~1~0&"_s, u"1"_s, tol);
}

TEST(FilterRun, RefusalsChangeNothing)
{
    const QStringList bets = {u"123"_s, u"456"_s};
    FilterOutcome out = filterNumbers({}, bets, {}, noDrawsGrid());
    EXPECT_EQ(out.status, Status::NoConditions);
    EXPECT_EQ(out.message(), u"没有可供过滤的条件"_s);
    EXPECT_EQ(out.kept, bets);

    out = filterNumbers({row(u"和值"_s, u"和值~6~1~0&"_s, u"1"_s, u"0"_s, u"0"_s)}, bets, {}, noDrawsGrid());
    EXPECT_EQ(out.status, Status::NoneEnabled);
    EXPECT_EQ(out.message(), u"请选择条件"_s);
    EXPECT_EQ(out.kept, bets);
}

TEST(FilterRun, KeepsOnlyWhatTheRowsAllow)
{
    FilterOutcome out =
        filterNumbers({row(u"和值"_s, u"和值~0~1~0&"_s)}, allNumberTexts(), {}, noDrawsGrid());
    EXPECT_EQ(out.status, Status::Done);
    EXPECT_EQ(out.kept, QStringList{u"000"_s});
    EXPECT_EQ(out.removed, 999);

    // A row switched to 保留 "0" passes exactly what its test rejects.
    out = filterNumbers({row(u"和值"_s, u"和值~0~1~0&"_s, u"0"_s)}, allNumberTexts(), {}, noDrawsGrid());
    EXPECT_EQ(out.kept.size(), 999);
    EXPECT_FALSE(out.kept.contains(u"000"_s));

    // Rows combine; disabled rows do not count; order and duplicates of
    // the bet list are kept.
    const ConditionList rows = {row(u"跨度"_s, u"跨度~0~1~0&"_s),
                                row(u"和值"_s, u"和值~3~1~0&"_s, u"1"_s, u"0"_s, u"0"_s),
                                row(u"定位号码"_s, u"百位~0 1 2~1~0&"_s)};
    out =
        filterNumbers(rows, {u"999"_s, u"111"_s, u"123"_s, u"000"_s, u"111"_s, u"222"_s}, {}, noDrawsGrid());
    EXPECT_EQ(out.kept, (QStringList{u"111"_s, u"000"_s, u"111"_s, u"222"_s}));

    out = filterNumbers(rows, {}, {}, noDrawsGrid());
    EXPECT_EQ(out.status, Status::Done);
    EXPECT_TRUE(out.kept.isEmpty());
    EXPECT_EQ(betCountText(out.kept.size()), u"共: 0 注"_s);
}

// The total tolerance over three position rows: a number misses one row
// per non-zero digit.
TEST(FilterRun, TotalToleranceWeighsTheMisses)
{
    struct Case
    {
        const char *what;
        QString tolerant; // 容错 cells of the three rows
        TotalTolerance total;
        std::function<bool(int misses, bool missedStrict)> passes;
    };
    const Case cases[] = {
        {"off: any miss rejects whatever the rows say",
         u"111"_s,
         {false, 0, 3},
         [](int m, bool) { return m == 0; }},
        {"1..1: exactly one tolerated miss", u"111"_s, {true, 1, 1}, [](int m, bool) { return m == 1; }},
        {"0..0 behaves as off", u"111"_s, {true, 0, 0}, [](int m, bool) { return m == 0; }},
        {"0..2", u"111"_s, {true, 0, 2}, [](int m, bool) { return m <= 2; }},
        {"a miss of a row without 容错 rejects",
         u"110"_s,
         {true, 1, 1},
         [](int m, bool s) { return m == 1 && !s; }},
        {"beg above end accepts nothing", u"111"_s, {true, 2, 1}, [](int, bool) { return false; }},
    };
    for (const Case &c : cases) {
        ConditionList rows;
        for (int p = 0; p < 3; ++p)
            rows.append(position(p, c.tolerant.mid(p, 1)));
        const FilterOutcome out = filterNumbers(rows, allNumberTexts(), c.total, noDrawsGrid());
        ASSERT_EQ(out.status, Status::Done);
        QStringList expected;
        for (int n = 0; n < 1000; ++n) {
            const int digits[3] = {n / 100, n / 10 % 10, n % 10};
            int misses = 0;
            bool missedStrict = false;
            for (int p = 0; p < 3; ++p)
                if (digits[p] != 0) {
                    ++misses;
                    missedStrict = missedStrict || c.tolerant.at(p) == u'0';
                }
            if (c.passes(misses, missedStrict))
                expected.append(u"%1"_s.arg(n, 3, 10, QLatin1Char('0')));
        }
        EXPECT_EQ(out.kept, expected) << c.what;
    }
}

TEST(FilterRun, ToleranceTallyRule)
{
    struct Case
    {
        int beg, end;
        std::vector<std::pair<bool, bool>> items; // (missed, tolerant)
        bool accepted;
    };
    const Case cases[] = {
        {0, 0, {{false, false}, {false, true}}, true},
        {0, 0, {{true, true}}, false},
        {1, 2, {{true, true}, {false, false}}, true},
        {1, 2, {{true, true}, {true, true}, {true, true}}, false},
        {1, 2, {{true, true}, {true, false}}, false},
        {1, 2, {{false, true}}, false},
        {3, 1, {}, false},
    };
    for (const Case &c : cases) {
        ToleranceTally t(c.beg, c.end);
        for (const auto &[missed, tolerant] : c.items)
            t.add(missed, tolerant);
        EXPECT_EQ(t.accepted(), c.accepted) << c.beg << "-" << c.end << " items " << c.items.size();
    }
}

// The rule over sets (counts kept bit-sliced) says what the rule says for
// each number on its own, also past the widths where the counts carry.
TEST(FilterRun, ToleranceOverSetsAgreesWithTheTally)
{
    std::mt19937 rng(11);
    for (int round = 0; round < 60; ++round) {
        const int items = int(rng() % 20);
        NumberSet strict;
        for (size_t n = 0; n < 1000; ++n)
            strict[n] = rng() % 8 != 0;
        std::vector<NumberSet> misses;
        misses.resize(size_t(items));
        const quint32 density = 1 + rng() % 7;
        for (NumberSet &m : misses)
            for (size_t n = 0; n < 1000; ++n)
                m[n] = rng() % 8 < density;
        const int beg = int(rng() % 12) - 1;
        const int end = int(rng() % 20) - 1;
        const NumberSet got = toleratedWithin(strict, misses, beg, end);
        int accepted = 0;
        for (size_t n = 0; n < 1000; ++n) {
            ToleranceTally tally(beg, end);
            tally.add(!strict[n], false);
            for (const NumberSet &m : misses)
                tally.add(m[n], true);
            ASSERT_EQ(got[n], tally.accepted())
                << "round " << round << " n " << n << " " << beg << "-" << end;
            accepted += tally.accepted() ? 1 : 0;
        }
        // The backtest counts the survivors with countOf.
        EXPECT_EQ(countOf(got), accepted);
        EXPECT_EQ(countOf(strict), int(strict.count()));
    }
    EXPECT_EQ(countOf(NumberSet()), 0);
    EXPECT_EQ(countOf(~NumberSet()), 1000);
}

// Entries that are not three digits (possible after importing text) can
// pass no condition: they are removed and counted.
TEST(FilterRun, EntriesThatAreNotNumbersAreRemoved)
{
    const QStringList bets = {u"12"_s,     u"123"_s,  u"1234"_s, u"1a3"_s,
                              u"１２３"_s, u"1\t3"_s, u""_s,     u"999"_s};
    const FilterOutcome out =
        filterNumbers({row(u"和值"_s, u"和值~6~1~0&"_s, u"0"_s)}, bets, {}, noDrawsGrid()); // drop sum 6
    EXPECT_EQ(out.status, Status::Done);
    EXPECT_EQ(out.kept, QStringList{u"999"_s});
    EXPECT_EQ(out.unreadable, 6);
    EXPECT_EQ(out.removed, 7);
    EXPECT_EQ(out.message(), u"已删除 6 个不是三位数字的号码"_s);
}

// A used row the program cannot read exactly stops the run before
// anything is removed; the message names every such row.
TEST(FilterRun, UnreadableRowsStopTheRun)
{
    const ConditionList rows = {
        row(u"和值"_s, u"和值~6~1~0&"_s),
        row(u"自编条件"_s, u"x~1~1~0&"_s),                                             // 2: unknown kind
        row(u"和值"_s, u"和值~6~1~0&"_s, u"是"_s),                                     // 3: bad flag
        row(u"定位号码"_s, u"百位~1~1~0&"_s, u"1"_s, u"0"_s, u"1"_s, u"1|0|一到二"_s), // 4: bad range
        row(u"自编条件"_s, u"x~1~1~0&"_s, u"1"_s, u"0"_s, u"0"_s),                     // off: not checked
        row(u"已出号码"_s, u"已出号码~30~0~0&%0"_s),                                   // 6: no category
        row(u"和值"_s, u"和值~6~1~0&"_s, u"1"_s, u"0"_s, u"2"_s),                      // 7: looks used
    };
    const QStringList bets = allNumberTexts();
    const FilterOutcome out = filterNumbers(rows, bets, {}, noDrawsGrid());
    EXPECT_EQ(out.status, Status::BadConditions);
    EXPECT_EQ(out.kept, bets);
    QList<int> numbers;
    for (const RowProblem &p : out.problems)
        numbers.append(p.rowNumber);
    EXPECT_EQ(numbers, (QList<int>{2, 3, 4, 6, 7}));
    const QString message = out.message();
    EXPECT_TRUE(message.contains(u"第2条条件无法使用：条件名“自编条件”无法识别"_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"第4条条件无法使用：本级容错“一到二”格式不正确"_s))
        << message.toStdString();
    EXPECT_TRUE(message.contains(u"第6条条件无法使用：条件内容“已出号码~30~0~0”格式不正确"_s))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(u"请修改这些条件或取消使用后再过滤"_s)) << message.toStdString();
}

// Whatever the builders can write runs: lists of rows of every kind, made
// as the builders make them (an empty 已出号码 period among them), are
// never refused, and the run keeps exactly the numbers that pass every
// row under the tolerance.
TEST(FilterRun, BuilderWrittenListsAlwaysRun)
{
    ConditionSamples::Rng rng(77);
    const QStringList bets = allNumberTexts();
    for (int list = 0; list < 20; ++list) {
        ConditionList rows;
        for (int i = 0; i < 30; ++i)
            rows.append(ConditionSamples::sampleRow(
                kConditionKinds[size_t(ConditionSamples::pick(rng, kKindCount))].kind, rng));
        rows[0].use = u"1"_s;
        const TotalTolerance total{list % 2 == 1, ConditionSamples::pick(rng, 3),
                                   2 + ConditionSamples::pick(rng, 20)};
        const FilterOutcome out = filterNumbers(rows, bets, total, noDrawsGrid());
        ASSERT_EQ(out.status, Status::Done) << out.message().toStdString();
        QList<RowProblem> problems;
        const std::vector<RunCondition> prepared = prepareRunConditions(rows, noDrawsGrid(), problems);
        QStringList expected;
        for (int n = 0; n < 1000; ++n) {
            ToleranceTally tally = total.enabled ? ToleranceTally(total.beg, total.end) : ToleranceTally();
            for (const RunCondition &c : prepared)
                tally.add(c.test.holds(n) != c.keep, total.enabled && c.tolerant);
            if (tally.accepted())
                expected.append(bets.at(n));
        }
        EXPECT_EQ(out.kept, expected);
    }
    // The empty period the 已出号码 builder writes reads as no draws.
    const FilterOutcome out =
        filterNumbers({row(u"已出号码"_s, u"已出号码~^0~1~0&%0"_s)}, {u"123"_s, u"456"_s}, {}, noDrawsGrid());
    EXPECT_EQ(out.status, Status::Done);
    EXPECT_TRUE(out.kept.isEmpty());
}

// The grid the run reads for 已出号码 is the caller's; a missing one is a
// lottery without draws.
TEST(FilterRun, RecentDrawsComeFromTheCallersGrid)
{
    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, {u"2024001 123"_s, u"2024002 456"_s}, 3, Vennor::defaultSeeds(), vennor);
    const ConditionList rows = {row(u"已出号码"_s, u"已出号码~1^0~0~0&%0"_s)};
    const QStringList bets = {u"123"_s, u"456"_s, u"789"_s};
    EXPECT_EQ(filterNumbers(rows, bets, {}, grid).kept, (QStringList{u"123"_s, u"789"_s}));
    EXPECT_EQ(filterNumbers(rows, bets, {}, nullptr).kept, bets);
    EXPECT_EQ(filterNumbers(rows, bets, {}, noDrawsGrid()).kept, bets);
}

// Random damage to well-formed condition files: the run never crashes and
// either refuses with problems or returns a subsequence of the bet list
// that agrees with testing each number on its own.
TEST(FilterRun, DamagedConditionFilesNeverBreakTheRun)
{
    const QStringList seedLines = conditionFileLines({
        row(u"复隔中"_s, u"组选排列~2复1隔 3中~1~1&形态~a b~0~1&123^456^7890%2"_s, u"1"_s, u"1"_s, u"1"_s,
            u"2|2|0-1"_s),
        row(u"定位复式"_s, u"按位复式~1^0123/456/789^23~1~0&按位复式~0^1/2/3^3~1~0&"_s, u"1"_s, u"0"_s,
            u"1"_s, u"1|0|无设置"_s),
        row(u"任意位合"_s, u"任意位合~1 3^12^1~1~0&任意位合二码~13 57~1~1&1^3^5%0"_s, u"0"_s, u"1"_s, u"1"_s,
            u"2|1|0-1"_s),
        row(u"已出号码"_s, u"已出号码~30^0~0~0&%0"_s, u"1"_s, u"1"_s),
        row(u"位差"_s, u"任意位差~0 1^1 2^1~1~0&百-十~-3 3~1~1&"_s, u"1"_s, u"0"_s, u"1"_s, u"2|1|1-1"_s),
    });
    const QString alphabet = u"~&^%|/-0123456789 ~~&&无设置复隔中百十个和值1"_s;
    std::mt19937 rng(20240607);
    const QStringList bets = allNumberTexts();
    int completed = 0;
    for (int round = 0; round < 300; ++round) {
        QStringList lines = seedLines;
        const int edits = 1 + int(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            QString &line = lines[qsizetype(rng() % quint32(lines.size()))];
            const qsizetype at = line.isEmpty() ? 0 : qsizetype(rng() % quint32(line.size()));
            switch (rng() % 3) {
            case 0: line.remove(at, 1 + qsizetype(rng() % 3)); break;
            case 1: line.insert(at, alphabet.at(qsizetype(rng() % quint32(alphabet.size())))); break;
            default: line.replace(at, 1, alphabet.at(qsizetype(rng() % quint32(alphabet.size())))); break;
            }
        }
        const ConditionList rows = parseConditionLines(lines);
        const TotalTolerance total{rng() % 2 == 0, int(rng() % 3), int(rng() % 3)};
        const FilterOutcome out = filterNumbers(rows, bets, total, noDrawsGrid());
        if (out.status != Status::Done) {
            EXPECT_EQ(out.kept, bets);
            continue;
        }
        ++completed;
        QList<RowProblem> problems;
        const std::vector<RunCondition> prepared = prepareRunConditions(rows, noDrawsGrid(), problems);
        QStringList expected;
        for (int n = 999; n >= 0; --n) // another order than the run's
            if (passesConditions(prepared, n, total))
                expected.prepend(bets.at(n));
        EXPECT_EQ(out.kept, expected) << lines.join(u'\n').toStdString();
    }
    // The damage must leave some files readable, or the check above tests
    // nothing.
    EXPECT_GT(completed, 20);
}

} // namespace
