#include "attributes/vennor.h"
#include "support/print_to.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

VennorResult build(const QStringList &seeds, const QStringList &draws, int digits = 3)
{
    VennorResult r;
    EXPECT_TRUE(Build_Vennor(seeds, draws, digits, kVennorGroups, r));
    return r;
}

QStringList randomNumbers(std::mt19937 &rng, int count, int digits)
{
    std::uniform_int_distribution<int> digit(0, 9);
    QStringList out;
    for (int i = 0; i < count; ++i) {
        QString s;
        for (int c = 0; c < digits; ++c)
            s += QChar(u'0' + digit(rng));
        out.append(s);
    }
    return out;
}

void expectSameResult(const VennorResult &a, const VennorResult &b)
{
    EXPECT_EQ(a.Vennor_Last, b.Vennor_Last);
    EXPECT_EQ(a.Vennor_Forecast, b.Vennor_Forecast);
    EXPECT_EQ(a.shownDigits, b.shownDigits);
    EXPECT_EQ(a.lastDraw, b.lastDraw);
}

} // namespace

// Seventeen zero seeds, then 381, 381, 905, 090. Draw 0 is replaced by the
// last seed, so the sequence ends …, 000, 381, 905, 090 at indexes 16 … 19.
// Every level k is a binomial sum of the sequence:
//   L_k[i] = Σ_m (−1)^m C(k+1, m) S[i − m],
// which with zeros before index 17 gives, digit by digit mod 10,
//   L_k[17] = 381, L_k[18] = 905 − (k+1)·381,
//   L_k[19] = 090 − (k+1)·905 + C(k+1, 2)·381.
TEST(Vennor, HandComputedExample)
{
    const VennorResult r = build(Vennor::defaultSeeds(), {u"381"_s, u"381"_s, u"905"_s, u"090"_s});
    ASSERT_EQ(r.drawCount, 4);
    for (int g = 0; g < kVennorGroups; ++g) {
        EXPECT_EQ(r.shown(0, g), u"000"_s) << g; // inside the zero seeds
        EXPECT_EQ(r.shown(1, g), u"381"_s) << g;
    }
    EXPECT_EQ(r.shown(2, 0), u"129"_s); // 905 − 6·381
    EXPECT_EQ(r.shown(2, 1), u"567"_s); // 905 − 8·381
    EXPECT_EQ(r.shown(3, 0), u"195"_s); // 090 − 6·905 + 15·381

    ASSERT_EQ(r.Vennor_Last.size(), 16);
    EXPECT_EQ(r.Vennor_Last[0], u"195"_s);  // 090 − 905
    EXPECT_EQ(r.Vennor_Last[1], u"571"_s);  // 090 − 2·905 + 381
    EXPECT_EQ(r.Vennor_Last[15], u"690"_s); // 090 − 16·905 + 120·381
    // Forecast of level 5: 090 + L0 … L4 = 090 + 195 + 571 + 238 + 276 + 595.
    EXPECT_EQ(r.Vennor_Last.mid(2, 3), QStringList({u"238"_s, u"276"_s, u"595"_s}));
    ASSERT_EQ(r.Vennor_Forecast.size(), 6);
    EXPECT_EQ(r.Vennor_Forecast[0], u"545"_s);
}

TEST(Vennor, DifferenceIsLaterMinusEarlierModTen)
{
    struct Case
    {
        const char *earlier, *later, *diff;
    } cases[] = {
        {"381", "381", "000"}, // equal numbers
        {"909", "090", "191"}, // 9 → 0 is 1, 0 → 9 is 9
        {"123", "012", "999"},
        {"05050", "50505", "55555"},
    };
    for (const Case &c : cases) {
        const QString earlier = QString::fromLatin1(c.earlier);
        const int d = int(earlier.size());
        // Level 0 at the last index is the difference of the last two draws.
        const VennorResult r =
            build(Vennor::defaultSeeds(), {u"77777"_s, earlier, QString::fromLatin1(c.later)}, d);
        EXPECT_EQ(r.Vennor_Last[0], QString::fromLatin1(c.diff)) << c.earlier << " " << c.later;
    }
}

// Level k has values from index k + 1 on; draw row r sits at index P − 1 + r.
TEST(Vennor, HighLevelsFillOnlyOnceTheSequenceIsLongEnough)
{
    struct Case
    {
        int seeds, draws;
    } cases[] = {{1, 16}, {1, 17}, {8, 9}, {8, 10}, {17, 1}, {16, 1}, {3, 30}};
    std::mt19937 rng(7);
    for (const Case &c : cases) {
        const VennorResult r = build(randomNumbers(rng, c.seeds, 3), randomNumbers(rng, c.draws, 3));
        const int lastIndex = c.seeds + c.draws - 2; // N − 1
        EXPECT_EQ(r.Vennor_Last[15].isEmpty(), lastIndex < 16) << c.seeds << "/" << c.draws;
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(r.Vennor_Last[k].isEmpty(), lastIndex <= k) << k;
        for (int row = 0; row < c.draws; ++row)
            for (int g = 0; g < kVennorGroups; ++g)
                EXPECT_EQ(r.shown(row, g).isEmpty(), c.seeds - 1 + row <= vennorShownLevel(g))
                    << c.seeds << "/" << c.draws << " row " << row << " group " << g;
    }
}

TEST(Vennor, SeedsThatCannotServeAreSkippedAndLongSeedsCut)
{
    const QStringList draws = {u"123"_s, u"456"_s, u"789"_s, u"012"_s};
    const VennorResult plain = build({u"000"_s, u"135"_s}, draws);
    // Five-digit seeds serve a three-digit lottery with their first digits;
    // short or damaged seeds are left out entirely.
    expectSameResult(build({u"00099"_s, u"12"_s, u" 13579 "_s, u"1a3"_s, u""_s}, draws), plain);
    // Without any seed the table starts at the first draw.
    expectSameResult(build({}, draws), build({u"123"_s}, draws));
    expectSameResult(build({u"x"_s}, draws), build({}, draws));
}

TEST(Vennor, ShortHistoriesAndMissingSeedsStillForecast)
{
    // One draw and the shipped seeds: every level is defined (all zero), so
    // every forecast is the draw itself.
    VennorResult r = build(Vennor::defaultSeeds(), {u"58213"_s}, 5);
    EXPECT_EQ(r.Vennor_Last, QStringList(16, u"00000"_s));
    EXPECT_EQ(r.Vennor_Forecast, QStringList(6, u"58213"_s));
    EXPECT_EQ(r.shown(0, 5), u"00000"_s);

    // One draw and no seeds: no level has a value; empty values count as 0.
    r = build({}, {u"407"_s});
    EXPECT_EQ(r.Vennor_Last, QStringList(16, QString()));
    EXPECT_EQ(r.Vennor_Forecast, QStringList(6, u"407"_s));
    EXPECT_EQ(r.shown(0, 0), u""_s);
    const std::optional<VennorWhatIf> q = Vennor_WhatIf(r, 2, 3, 4);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->drawDigit, (7 + 4) % 10);
}

TEST(Vennor, NoDrawsLeavesThePreviousResultUntouched)
{
    VennorResult r = build(Vennor::defaultSeeds(), {u"381"_s, u"905"_s});
    const VennorResult before = r;
    EXPECT_FALSE(Build_Vennor(Vennor::defaultSeeds(), {}, 3, kVennorGroups, r));
    expectSameResult(r, before);
    EXPECT_EQ(r.drawCount, 2);
}

// Picking 0 on a level keeps its next difference at 0, which is exactly
// what the forecast of that level assumes.
TEST(Vennor, WhatIfWithZeroReproducesTheForecast)
{
    std::mt19937 rng(11);
    for (int digits : {3, 5}) {
        const VennorResult r = build(Vennor::defaultSeeds(), randomNumbers(rng, 25, digits), digits);
        for (int g = 1; g <= kVennorGroups; ++g) {
            for (int c = 1; c <= digits; ++c) {
                const std::optional<VennorWhatIf> q = Vennor_WhatIf(r, g, c, 0);
                ASSERT_TRUE(q);
                EXPECT_EQ(q->drawDigit, r.Vennor_Forecast[g - 1][c - 1].digitValue()) << g << "/" << c;
                EXPECT_EQ(q->groupDigits[size_t(g - 1)], 0);
                // Any other choice v moves the next number by v: forecast + v.
                const std::optional<VennorWhatIf> v7 = Vennor_WhatIf(r, g, c, 7);
                EXPECT_EQ(v7->drawDigit, (q->drawDigit + 7) % 10);
            }
        }
    }
}

// The what-if claims to be the next value of every level. Appending the
// implied next number and rebuilding must show exactly those values.
TEST(Vennor, WhatIfPredictsTheLevelsOfTheNextDraw)
{
    std::mt19937 rng(5);
    for (int digits : {3, 5}) {
        for (int trial = 0; trial < 20; ++trial) {
            const QStringList seeds = randomNumbers(rng, 17, 5);
            QStringList draws = randomNumbers(rng, 2 + trial, digits);
            const VennorResult r = build(seeds, draws, digits);
            const int g = 1 + trial % kVennorGroups;
            const int c = 1 + trial % digits;
            const int v = trial % 10;
            const std::optional<VennorWhatIf> q = Vennor_WhatIf(r, g, c, v);
            ASSERT_TRUE(q);
            QString next = r.Vennor_Forecast[g - 1];
            next[c - 1] = QChar(u'0' + q->drawDigit);
            draws.append(next);
            const VennorResult after = build(seeds, draws, digits);
            for (int h = 1; h <= kVennorGroups; ++h)
                EXPECT_EQ(after.Vennor_Last[vennorShownLevel(h - 1)][c - 1].digitValue(),
                          q->groupDigits[size_t(h - 1)])
                    << "digits " << digits << " trial " << trial << " group " << h;
            // The other positions follow the plain forecast: level k stays 0.
            for (int p = 1; p <= digits; ++p) {
                if (p != c) {
                    EXPECT_EQ(after.Vennor_Last[vennorShownLevel(g - 1)][p - 1], u'0');
                }
            }
        }
    }
}

TEST(Vennor, WhatIfRefusesArgumentsOutOfRange)
{
    const VennorResult r = build(Vennor::defaultSeeds(), {u"381"_s, u"905"_s});
    struct Case
    {
        int group, pos, digit;
    } cases[] = {{0, 1, 0}, {7, 1, 0}, {1, 0, 0}, {1, 4, 0}, {1, 1, -1}, {1, 1, 10}};
    for (const Case &c : cases)
        EXPECT_FALSE(Vennor_WhatIf(r, c.group, c.pos, c.digit)) << c.group << c.pos << c.digit;
    EXPECT_FALSE(Vennor_WhatIf(VennorResult(), 1, 1, 0)); // never built
}

TEST(Vennor, ProgressClimbsThroughItsThreeStagesToHundred)
{
    std::mt19937 rng(3);
    std::vector<int> seen;
    int events = 0;
    VennorProgress hooks;
    hooks.progress = [&](int p) { seen.push_back(p); };
    hooks.processEvents = [&] { ++events; };
    VennorResult r;
    ASSERT_TRUE(Build_Vennor(Vennor::defaultSeeds(), randomNumbers(rng, 450, 3), 3, kVennorGroups, r, hooks));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 100);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()); // no repeats
    auto any = [&](int lo, int hi) {
        return std::any_of(seen.begin(), seen.end(), [&](int p) { return p >= lo && p <= hi; });
    };
    EXPECT_TRUE(any(1, 9));
    EXPECT_TRUE(any(11, 49));
    EXPECT_TRUE(any(51, 99));
    EXPECT_GE(events, 5); // every 100 input rows at least
}
