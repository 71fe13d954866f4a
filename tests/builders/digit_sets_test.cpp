#include "builders/builder_choices.h"
#include "builders/digit_sets.h"
#include "session/draw_grid.h"
#include "support/print_to.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace Qt::StringLiterals;
using namespace Builders;

namespace Builders {
// Stands in the namespace of DigitSets because googletest finds PrintTo by argument-dependent
// lookup; in the anonymous namespace below it would not be found.
[[maybe_unused]] static void PrintTo(const DigitSets &s, std::ostream *os)
{
    *os << s.joined().toStdString();
}
} // namespace Builders

namespace {

struct SetsCase
{
    // Printed by PrintTo in place of the raw parameter, so a failing case is known by its
    // description.
    const char *what;
    std::function<DigitSets(const QStringList &)> compute;
    QStringList numbers; // oldest first
    DigitSets expected;
};

void PrintTo(const SetsCase &c, std::ostream *os)
{
    *os << c.what;
}

class DigitSetsTest : public ::testing::TestWithParam<SetsCase>
{
};

TEST_P(DigitSetsTest, ClassesOfTheLatestDraws)
{
    // An empty history is a normal input here: the function must return its three sets, with the
    // digits that fit nowhere else in one of them, and not fail.
    const SetsCase &c = GetParam();
    EXPECT_EQ(c.compute(c.numbers), c.expected);
}

// Expected sets list digits in ascending order without repeats. 邻孤传 treats the digits as a ring:
// for 094 the neighbours of 0 are 9 and 1, of 9 are 8 and 0, of 4 are 3 and 5; without 0, 9 and 4
// themselves that leaves 1358. 热温冷 counts occurrences, not draws: 112 and 134 hold three 1s,
// enough for the first set.
const SetsCase kSetsCases[] = {
    {"复隔中 of 358 after 157", fuGeZhong, {u"000"_s, u"157"_s, u"358"_s}, {u"358"_s, u"17"_s, u"02469"_s}},
    {"复隔中 with a repeated digit", fuGeZhong, {u"992"_s, u"233"_s}, {u"23"_s, u"9"_s, u"0145678"_s}},
    {"复隔中 with one draw", fuGeZhong, {u"358"_s}, {u"358"_s, u""_s, u"0124679"_s}},
    {"复隔中 without draws", fuGeZhong, {}, {u""_s, u""_s, u"0123456789"_s}},
    {"复隔中 of empty cells", fuGeZhong, {u""_s, u""_s}, {u""_s, u""_s, u"0123456789"_s}},
    {"邻孤传 of 094", linGuChuan, {u"111"_s, u"094"_s}, {u"1358"_s, u"267"_s, u"049"_s}},
    {"邻孤传 of 555", linGuChuan, {u"555"_s}, {u"46"_s, u"0123789"_s, u"5"_s}},
    {"邻孤传 without draws", linGuChuan, {}, {u""_s, u"0123456789"_s, u""_s}},
    {"热温冷: 7 four times, 2 twice",
     reWenLeng,
     // the two oldest are not among the latest seven
     {u"222"_s, u"999"_s, u"777"_s, u"172"_s, u"245"_s, u"689"_s, u"034"_s, u"590"_s, u"681"_s},
     {u"7"_s, u"01245689"_s, u"3"_s}},
    {"热温冷 with fewer than seven draws", reWenLeng, {u"112"_s, u"134"_s}, {u"1"_s, u""_s, u"023456789"_s}},
    {"热温冷 without draws", reWenLeng, {}, {u""_s, u""_s, u"0123456789"_s}},
};

INSTANTIATE_TEST_SUITE_P(Examples, DigitSetsTest, ::testing::ValuesIn(kSetsCases));

TEST(PairSumTailTest, TailsOfTheLatestTwoDraws)
{
    // 358 → (8, 1, 3); 157 → (6, 8, 2).
    const auto sets = pairSumTailFuGeZhong({u"999"_s, u"157"_s, u"358"_s});
    // Two layers are unwrapped in turn: the optional is empty when there are fewer than two draws,
    // and the result inside it fails when a draw has no digits to read. The tail 8 occurs in both
    // draws and goes to the first set alone, so the second is 26 and not 268.
    ASSERT_TRUE(sets.has_value());
    ASSERT_TRUE(sets->ok());
    EXPECT_EQ(sets->value(), (DigitSets{u"138"_s, u"26"_s, u"04579"_s}));

    EXPECT_FALSE(pairSumTailFuGeZhong({u"358"_s}).has_value());
    EXPECT_FALSE(pairSumTailFuGeZhong({}).has_value());
    const auto unreadable = pairSumTailFuGeZhong({u""_s, u"358"_s});
    ASSERT_TRUE(unreadable.has_value());
    EXPECT_FALSE(unreadable->ok());
}

// The series the builders read: three digit cells of the category's group
// per draw row, oldest first.
TEST(DrawSeriesTest, ReadsTheCategorysGroupOfEveryDraw)
{
    VennorResult vennor;
    GridData grid;
    buildDrawGrid(grid, {u"2024001 157"_s, u"2024002 358"_s, u"2024003 04912"_s}, 5, Vennor::defaultSeeds(),
                  vennor);
    // Category 0 is the draw itself. The five-digit 04912 gives 049, so the first three digits are
    // what counts.
    const Result<QStringList> draws = drawSeries(grid, 0);
    ASSERT_TRUE(draws.ok());
    EXPECT_EQ(*draws, (QStringList{u"157"_s, u"358"_s, u"049"_s}));

    for (int k = 1; k <= 6; ++k) {
        const Result<QStringList> series = drawSeries(grid, k);
        ASSERT_TRUE(series.ok()) << k;
        ASSERT_EQ(series->size(), 3);
        // The expected value is put together from the three neighbouring cells in row 5, the row
        // of the last of the three draws.
        const int col = Group_First_Col(k);
        EXPECT_EQ(series->last(), grid.cell(5, col) + grid.cell(5, col + 1) + grid.cell(5, col + 2));
    }
    const Result<QStringList> hidden = drawSeries(grid, 7);
    ASSERT_FALSE(hidden.ok());
    EXPECT_TRUE(hidden.error().contains(u"Vennor7"_s)) << hidden.error().toStdString();

    // A grid without draws is a success with an empty list, unlike a category that is not shown,
    // which is an error.
    GridData empty;
    buildDrawGrid(empty, {}, 3, Vennor::defaultSeeds(), vennor);
    const Result<QStringList> none = drawSeries(empty, 0);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->isEmpty());
}

// The sets against a plain count over many random histories.
TEST(DigitSetsTest, AgreeWithAPlainCountOnRandomHistories)
{
    // The fixed seed makes a failing history come back on the next run. Lengths run from 0 to 11,
    // so histories shorter and longer than the seven-draw window both occur.
    std::mt19937 random(15);
    for (int round = 0; round < 300; ++round) {
        QStringList numbers;
        const int n = int(random() % 12);
        for (int i = 0; i < n; ++i)
            numbers.append(QString::number(random() % 1000).rightJustified(3, u'0'));
        bool inLast[10] = {}, inPrevious[10] = {};
        int count[10] = {};
        if (n >= 1)
            for (QChar c : numbers.last())
                inLast[c.unicode() - '0'] = true;
        if (n >= 2)
            for (QChar c : numbers.at(n - 2))
                inPrevious[c.unicode() - '0'] = true;
        // With 11 draws this counts indexes 4 to 10; with 3 draws qMax keeps the start at 0. A
        // digit repeated within a draw is counted each time.
        for (int i = qMax(0, n - 7); i < n; ++i)
            for (QChar c : numbers.at(i))
                ++count[c.unicode() - '0'];
        DigitSets fgz, lgc, rwl;
        for (int d = 0; d < 10; ++d) {
            const QChar ch(u'0' + d);
            (inLast[d] ? fgz.first : inPrevious[d] ? fgz.second : fgz.third) += ch;
            // Adding 9 modulo 10 steps one digit down without going negative: for d = 0 the
            // neighbours are 1 and 9.
            const bool near = inLast[(d + 1) % 10] || inLast[(d + 9) % 10];
            (inLast[d] ? lgc.third : near ? lgc.first : lgc.second) += ch;
            (count[d] >= 3 ? rwl.first : count[d] == 2 ? rwl.second : rwl.third) += ch;
        }
        EXPECT_EQ(fuGeZhong(numbers), fgz) << numbers.join(u' ').toStdString();
        EXPECT_EQ(linGuChuan(numbers), lgc) << numbers.join(u' ').toStdString();
        EXPECT_EQ(reWenLeng(numbers), rwl) << numbers.join(u' ').toStdString();
    }
}

// The sets as bits, made from the numbers, are the sets the builders make
// from their texts, for every kind and any count of draws.
TEST(DigitSetsTest, BitsFromNumbersAreTheBuildersSets)
{
    const auto bitsOf = [](const DigitSets &s) {
        std::array<quint16, 3> bits{};
        const QString *sets[3] = {&s.first, &s.second, &s.third};
        for (size_t i = 0; i < 3; ++i)
            for (QChar c : *sets[i])
                bits[i] |= quint16(1u << (c.unicode() - u'0'));
        return bits;
    };
    std::mt19937 random(16);
    for (int round = 0; round < 400; ++round) {
        std::vector<int> values;
        QStringList numbers;
        const int n = int(random() % 10);
        for (int i = 0; i < n; ++i) {
            values.push_back(int(random() % 1000));
            numbers.append(QString::number(values.back()).rightJustified(3, u'0'));
        }
        for (SetsKind kind :
             {SetsKind::FuGeZhong, SetsKind::LinGuChuan, SetsKind::ReWenLeng, SetsKind::PairSumTail}) {
            const std::optional<Result<DigitSets>> texts = computeSets(kind, numbers);
            const std::optional<std::array<quint16, 3>> bits = setMasks(kind, values.data(), n);
            ASSERT_EQ(bits.has_value(), texts && texts->ok())
                << int(kind) << ' ' << numbers.join(u' ').toStdString();
            if (bits) {
                EXPECT_EQ(*bits, bitsOf(**texts)) << int(kind) << ' ' << numbers.join(u' ').toStdString();
            }
        }
    }
    // A number that is not one among those read makes no sets.
    const int damaged[] = {123, -1};
    EXPECT_FALSE(setMasks(SetsKind::FuGeZhong, damaged, 2));
    EXPECT_TRUE(setMasks(SetsKind::LinGuChuan, damaged + 1, 0));
}

} // namespace
