#include "backtest/backtest.h"

#include "builders/builder_choices.h"
#include "builders/digit_sets.h"
#include "builders/row_renewal.h"
#include "common/workbook_file.h"
#include "filter/condition_content.h"
#include "filter/number_sets.h"
#include "filter/recent_numbers.h"
#include "session/draw_grid.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <vector>
#include <xlsxwriter.h>

namespace Backtest {

namespace {

// A row whose test depends on the draws before the one tested. It is
// prepared once; on each eve only what it reads of the history is given to
// it again, its text is not read again.
struct EveRow
{
    int preparedIndex = 0; // its place among the prepared rows
    // Digit-set rows: the category's numbers (-1 where there is none) and
    // how many of the latest of them the sets are made of.
    bool hasSets = false;
    SetsKind setsKind = SetsKind::None;
    std::vector<int> series;
    int reads = 0;       // latest numbers the sets read
    int leastBefore = 1; // earlier draws the sets need
    // 已出号码: its window over its category's numbers.
    std::optional<RecentNumbers> recent;
};

// The Vennor category of the list's rows that carry one (0 when none
// does), switched off or not, as the builders hold the list to one: the
// player filters that category's values and bets them converted by the
// eve's forecast. Rows of two categories make no one bet list.
Result<VennorCategoryHit> schemeCategory(const ConditionList &rows)
{
    VennorCategoryHit scheme{0, 0};
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const VennorCategoryHit hit = Find_Vennor_Category({rows.at(i)}, -1);
        if (hit.category < 0)
            continue;
        if (scheme.rowNumber == 0) {
            scheme = {hit.category, int(i) + 1};
        } else if (hit.category != scheme.category) {
            return Failure(QStringLiteral("第%1条条件为%2，第%3条条件为%4：条件区不允许有不同的Vennor参数")
                               .arg(scheme.rowNumber)
                               .arg(categoryText(scheme.category))
                               .arg(i + 1)
                               .arg(categoryText(hit.category)));
        }
    }
    return scheme;
}

QString percentText(double fraction)
{
    return QString::number(fraction * 100, 'f', 1) + u'%';
}

// "第1,3条"
QString rowsText(const QList<int> &rows)
{
    QStringList numbers;
    for (int r : rows)
        numbers.append(QString::number(r));
    return QStringLiteral("第") + numbers.join(u',') + u'条';
}

// What the advice keeps of the tested draws, one block of each table per
// draw, in the order tested: flat, so that a long run allocates nothing
// per draw.
struct Tallies
{
    Tallies(int tolerantRows, int usedRows)
        : tolerant(tolerantRows)
        , rows(usedRows)
    {}
    int tolerant = 0; // T: used rows marked 容错
    int rows = 0;     // used rows
    // fewerMisses[i·(T+2) + c]: numbers of the base that passed every row
    // not marked 容错 on draw i and failed fewer than c of those marked
    // (c = 0 … T+1), so that a range's survivors are one difference.
    std::vector<int> fewerMisses;
    // The drawn number's count of such failures; -1 when it is outside the
    // base or a row not marked 容错 failed it.
    std::vector<int> numberMisses;
    std::vector<int> rowSurvivors; // [i·rows + k]: used row k alone, inside the base
    std::vector<char> rowKeeps;    // [i·rows + k]: it alone keeps the number
    std::vector<int> onlyCutBy;    // the index of the one used row that cut it, else -1

    int draws() const { return int(numberMisses.size()); }
    int survivors(int draw, int beg, int end) const
    {
        const int *at = fewerMisses.data() + size_t(draw) * size_t(tolerant + 2);
        return at[end + 1] - at[beg];
    }
    void reserve(qsizetype draws)
    {
        fewerMisses.reserve(size_t(draws) * size_t(tolerant + 2));
        numberMisses.reserve(size_t(draws));
        rowSurvivors.reserve(size_t(draws) * size_t(rows));
        rowKeeps.reserve(size_t(draws) * size_t(rows));
        onlyCutBy.reserve(size_t(draws));
    }
};

// P(X >= kept) by dynamic programming over the count of successes:
// exact up to rounding, draws × min(kept, draws - kept) steps.
double exactKeepChance(const QList<double> &chances, int kept)
{
    if (kept <= 0)
        return 1;
    const int n = int(chances.size());
    if (kept > n)
        return 0;
    // The work grows with the count the tail starts at: past half the
    // draws, the tail of the misses is the shorter one to count.
    if (kept > n / 2 + 1) {
        QList<double> misses;
        misses.reserve(n);
        for (double p : chances)
            misses.append(1 - std::clamp(p, 0.0, 1.0));
        return std::clamp(1 - exactKeepChance(misses, n - kept + 1), 0.0, 1.0);
    }
    // at[j]: the chance of exactly j successes so far, for j < kept; tail:
    // the chance of kept or more, which no later trial can take away.
    std::vector<double> at(size_t(kept), 0.0);
    at[0] = 1;
    double tail = 0;
    int reach = 0; // the most successes so far below kept
    for (double p : chances) {
        p = std::clamp(p, 0.0, 1.0);
        tail += at[size_t(kept) - 1] * p;
        for (int j = std::min(reach + 1, kept - 1); j > 0; --j)
            at[size_t(j)] = at[size_t(j)] * (1 - p) + at[size_t(j) - 1] * p;
        at[0] *= 1 - p;
        reach = std::min(reach + 1, kept - 1);
    }
    return std::clamp(tail, 0.0, 1.0);
}

// Below this many steps of the exact count, keepChance counts exactly.
constexpr double kExactSteps = 1e6;

// The distribution of the successes of a run of consecutive draws where its
// mass is: chance[j] is P(successes = first + j); what lies outside was
// dropped (see splitKeepChance).
struct RunSuccesses
{
    int first = 0;
    std::vector<double> chance;
    int draws = 0;
    double mean = 0;     // of the successes, before anything was dropped
    double variance = 0; // likewise
};

// The exact distribution of the successes of `count` draws from p on.
RunSuccesses exactRunSuccesses(const double *p, int count)
{
    RunSuccesses run;
    run.draws = count;
    run.chance.assign(size_t(count) + 1, 0.0);
    run.chance[0] = 1;
    for (int i = 0; i < count; ++i) {
        const double q = std::clamp(p[i], 0.0, 1.0);
        run.mean += q;
        run.variance += q * (1 - q);
        for (int j = i + 1; j > 0; --j)
            run.chance[size_t(j)] = run.chance[size_t(j)] * (1 - q) + run.chance[size_t(j) - 1] * q;
        run.chance[0] *= 1 - q;
    }
    return run;
}

// The successes of two neighbouring runs together, kept only within t of
// their mean, t such that P(|S - mean| > t) <= 2·exp(-logTwoOverDrop): the
// smaller t of Hoeffding's bound 2·exp(-2t²/draws) and Bernstein's
// 2·exp(-t²/(2(variance + t/3))), both for a sum of independent draws each
// 0 or 1.
RunSuccesses joinRuns(const RunSuccesses &a, const RunSuccesses &b, double logTwoOverDrop)
{
    RunSuccesses run;
    run.draws = a.draws + b.draws;
    run.mean = a.mean + b.mean;
    run.variance = a.variance + b.variance;
    const double l = logTwoOverDrop;
    const double t =
        std::min(std::sqrt(run.draws * l / 2), l / 3 + std::sqrt(l * l / 9 + 2 * l * run.variance));
    const int lowest = a.first + b.first;
    const int highest = lowest + int(a.chance.size() + b.chance.size()) - 2;
    run.first = std::max(lowest, int(std::ceil(run.mean - t)));
    const int last = std::min(highest, int(std::floor(run.mean + t)));
    if (a.chance.empty() || b.chance.empty() || last < run.first)
        return run;
    run.chance.assign(size_t(last - run.first) + 1, 0.0);
    const int bSize = int(b.chance.size());
    for (int i = 0; i < int(a.chance.size()); ++i) {
        const double x = a.chance[size_t(i)];
        // b's successes j put the sum at a.first + i + b.first + j.
        const int base = a.first + i + b.first - run.first;
        const int from = std::max(0, -base);
        const int to = std::min(bSize - 1, last - run.first - base);
        double *out = run.chance.data() + base;
        const double *in = b.chance.data();
        for (int j = from; j <= to; ++j)
            out[j] += x * in[j];
    }
    return run;
}

// P(X >= kept) for many draws, near-linear: the draws are cut into runs of
// 64 counted exactly, and neighbouring runs are joined pairwise, level by
// level, each join kept only where its sum lies within t of its mean
// (joinRuns); the last two are not truncated but read for the tail.
//
// The error: the result is the chance of the draws' outcomes whose every
// joined run's sum stayed in its window and that keep at least `kept`, so
// it is below the exact tail by at most the chance that some joined run's
// sum left its window. A window drops at most `drop` (Hoeffding's and
// Bernstein's bounds above), and there are fewer joins than runs, so the
// result lies in [exact - 1e-9, exact]. Rounding adds little: every term is
// a sum of products of chances >= 0, so each carries a relative error of
// at most some ten thousand roundings (about 1e-12 on a total <= 1). A
// figure printed with six decimals differs from the exact one only when
// the exact value lies within 1e-9 of a rounding edge.
//
// The cost: a window holds O(sqrt(draws · log(runs / 1e-9))) sums, so
// each level costs O(draws · log(runs / 1e-9)) and there are log2(runs)
// levels.
double splitKeepChance(const QList<double> &chances, int kept)
{
    constexpr int kRun = 64;
    constexpr double kDropped = 1e-9; // the most the result may lose
    const int n = int(chances.size());
    std::vector<RunSuccesses> runs;
    runs.reserve(size_t(n / kRun) + 1);
    for (int i = 0; i < n; i += kRun)
        runs.push_back(exactRunSuccesses(chances.constData() + i, std::min(kRun, n - i)));
    const double drop = kDropped / double(runs.size());
    const double logTwoOverDrop = std::log(2 / drop);
    while (runs.size() > 2) {
        std::vector<RunSuccesses> joined;
        joined.reserve(runs.size() / 2 + 1);
        for (size_t i = 0; i + 1 < runs.size(); i += 2)
            joined.push_back(joinRuns(runs[i], runs[i + 1], logTwoOverDrop));
        if (runs.size() % 2 != 0)
            joined.push_back(std::move(runs.back()));
        runs = std::move(joined);
    }
    // P(A + B >= kept) = sum over a of P(A = a) · P(B >= kept - a), with
    // atLeast[j] = P(B >= b.first + j) over what b kept.
    const RunSuccesses &a = runs[0];
    const RunSuccesses single{0, {1.0}, 0, 0, 0};
    const RunSuccesses &b = runs.size() > 1 ? runs[1] : single;
    std::vector<double> atLeast(b.chance.size() + 1, 0.0);
    for (size_t j = b.chance.size(); j > 0; --j)
        atLeast[j - 1] = atLeast[j] + b.chance[j - 1];
    double tail = 0;
    for (int i = 0; i < int(a.chance.size()); ++i) {
        const int need = kept - (a.first + i) - b.first; // index into atLeast
        tail += a.chance[size_t(i)] * atLeast[size_t(std::clamp(need, 0, int(b.chance.size())))];
    }
    return std::clamp(tail, 0.0, 1.0);
}

// A summary over a series of draws given by whether each was kept and its
// survivors; the chance of luck only when withChance (it is the dearest
// figure, and not every summary shows it).
template <typename Kept, typename Bets>
Summary summarizeSeries(int count, Kept kept, Bets bets, int requested, int planned, int stake, int prize,
                        int baseSize, bool withChance)
{
    Summary s;
    s.requested = requested;
    s.planned = planned;
    s.tested = count;
    int run = 0;
    QList<double> chances;
    if (withChance)
        chances.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int b = bets(i);
        s.bets += b;
        if (withChance)
            chances.append(baseSize > 0 ? std::min(1.0, double(b) / baseSize) : 0.0);
        if (kept(i)) {
            ++s.kept;
            run = 0;
        } else {
            s.longestMissRun = std::max(s.longestMissRun, ++run);
        }
    }
    if (s.tested > 0) {
        s.keepRate = double(s.kept) / s.tested;
        s.meanBets = double(s.bets) / s.tested;
    }
    if (s.meanBets > 0)
        s.lift = s.keepRate / (s.meanBets / 1000.0);
    if (withChance)
        s.chance = keepChance(chances, s.kept);
    s.cost = s.bets * stake;
    s.winnings = qint64(s.kept) * prize;
    return s;
}

Advice adviceOf(const Tallies &tallies, const QList<DrawResult> &draws,
                const std::vector<RunCondition> &prepared, const ConditionList &rows, int tolerantRows,
                int requested, int planned, const Options &options, int baseSize)
{
    Advice advice;
    advice.tolerantRows = tolerantRows;
    const int n = tallies.draws();
    const int t = tolerantRows;
    const size_t used = prepared.size();
    const auto figures = [&](TotalTolerance range) {
        const int beg = range.enabled ? range.beg : 0;
        const int end = range.enabled ? range.end : 0;
        RangeFigures f;
        f.range = range;
        f.summary = summarizeSeries(
            n,
            [&](int i) {
                const int m = tallies.numberMisses[size_t(i)];
                return m >= 0 && m >= beg && m <= end;
            },
            [&](int i) { return tallies.survivors(i, beg, end); }, requested, planned, options.stake,
            options.prize, baseSize, options.chances);
        return f;
    };
    for (int b = 0; b <= t; ++b)
        for (int e = b; e <= t; ++e)
            advice.ranges.append(figures({true, b, e}));
    advice.none = figures({false, 0, 0});
    for (size_t k = 0; k < prepared.size(); ++k) {
        RowFigures row;
        row.rowNumber = prepared[k].rowNumber;
        row.name = rows.at(row.rowNumber - 1).name;
        row.tolerant = prepared[k].tolerant;
        row.summary = summarizeSeries(
            n, [&](int i) { return tallies.rowKeeps[size_t(i) * used + k] != 0; },
            [&](int i) { return tallies.rowSurvivors[size_t(i) * used + k]; }, requested, planned,
            options.stake, options.prize, baseSize, false);
        for (int i = 0; i < n; ++i)
            if (tallies.onlyCutBy[size_t(i)] == int(k))
                row.onlyCutIssues.append(draws.at(i).issue);
        advice.rows.append(row);
    }
    return advice;
}

// The rows whose test is given the history again on each draw's eve, and
// which way each used row that reads the draws is tested.
struct EveRows
{
    std::vector<EveRow> rows;
    QList<DrawRowTest> drawRows; // as Heading::drawRows
};

// Picks out of the prepared rows those that depend on the draws before the
// one tested, each with the series of its category it reads.
Result<EveRows> prepareEveRows(const ConditionList &rows, const GridData &drawGrid,
                               const std::vector<RunCondition> &prepared, const QString &lottery)
{
    EveRows eveRows;
    for (size_t k = 0; k < prepared.size(); ++k) {
        const ConditionRow &row = rows.at(prepared[k].rowNumber - 1);
        EveRow eve;
        eve.preparedIndex = int(k);
        // Every prepared row's name is a kind: the run refuses others.
        const ConditionKindFacts &facts = kindFacts(Kind_Of_Name(row.name).value_or(kNoKind));
        if (readsDraws(row)) {
            // 已出号码 reads the grid it runs on: it follows by nature.
            const bool rebuilt = facts.readsDrawGrid || followsDrawsOf(row, lottery);
            eveRows.drawRows.append({prepared[k].rowNumber, row.name, rebuilt, row.basis});
            if (!rebuilt)
                continue; // a fixed row is tested as it is bet
        }
        if (const std::optional<PreparedCondition::RecentWindow> window = prepared[k].test.recentWindow()) {
            eve.recent.emplace(ConditionContent::recentSeries(drawGrid, window->category), window->periods);
            eveRows.rows.push_back(std::move(eve));
            continue;
        }
        // A 任意位合 row without a category has no sub-condition that reads
        // the sets: they stay as written.
        if (!readsDraws(row) || !prepared[k].test.readsDigitSets())
            continue;
        const int category = splitSetsPiece(row.content).category.value_or(0);
        if (const Status shown = Builders::categoryShown(drawGrid, category, QStringLiteral("无法计算码集"));
            !shown)
            return Failure(QStringLiteral("第") + QString::number(prepared[k].rowNumber) +
                           QStringLiteral("条条件：") + shown.error());
        eve.hasSets = true;
        eve.setsKind = facts.sets;
        eve.series = ConditionContent::recentSeries(drawGrid, category);
        eve.reads = facts.setsLatest;
        eve.leastBefore = facts.setsLeastBefore;
        eveRows.rows.push_back(std::move(eve));
    }
    return eveRows;
}

// The draws a run tests and what is tested of each.
struct DrawsToTest
{
    int category = 0;    // the scheme's Vennor category, 0 on the draw numbers
    QStringList numbers; // per draw of the grid: its number
    QStringList values;  // per draw of the grid: what is tested of it
    QList<int> chosen;   // the draws tested, by their index in the grid
};

// The last `requested` draws whose eve every row can be rebuilt on and
// whose number can be tested.
Result<DrawsToTest> chooseDraws(const ConditionList &rows, const GridData &drawGrid,
                                const std::vector<EveRow> &eveRows, int requested)
{
    const int drawTotal = std::max(0, DrawGrid::drawCount(drawGrid));
    // What is tested of a draw: the number bet on for it. In a scheme of
    // Vennor category k that is the draw's Vennor-k value: the bets are
    // Vennor-k values turned into draw numbers by adding the eve's
    // forecast, and a draw is the forecast plus its own Vennor-k value.
    const Result<VennorCategoryHit> category = schemeCategory(rows);
    if (!category)
        return Failure(category.error());
    Result<QStringList> numbers = Builders::drawSeries(drawGrid, 0);
    Result<QStringList> values = numbers;
    if (category->category > 0) {
        values = Builders::drawSeries(drawGrid, category->category);
        if (!values)
            return Failure(QStringLiteral("第") + QString::number(category->rowNumber) +
                           QStringLiteral("条条件：") + values.error());
    }

    // The draws whose eve every row can be rebuilt on, and whose number
    // can be tested.
    // A Vennor scheme starts at the third draw: the table puts the last
    // seed in place of the first draw, so on the eve of the second the
    // forecast (from the first draw) and the second's Vennor values (from
    // the seed) do not add up to it.
    QList<int> testable;
    for (int i = category->category > 0 ? 2 : 1; numbers && i < drawTotal; ++i) {
        bool ok = numberOf(numbers->at(i)).has_value() && numberOf(values->at(i)).has_value();
        for (const EveRow &eve : eveRows) {
            if (!ok || !eve.hasSets)
                continue;
            ok = i >= eve.leastBefore;
            for (int j = std::max(0, i - eve.reads); ok && j < i; ++j)
                ok = eve.series[size_t(j)] >= 0;
        }
        if (ok)
            testable.append(i);
    }
    DrawsToTest draws;
    draws.chosen = testable.mid(std::max<qsizetype>(0, testable.size() - requested));
    if (draws.chosen.isEmpty())
        return Failure(QStringLiteral("开奖号码太少，没有可以回测的期"));
    draws.category = category->category;
    draws.numbers = std::move(*numbers);
    draws.values = std::move(*values);
    return draws;
}

// The eve rows given the draws before draw `i`.
void renewEveRows(std::vector<EveRow> &eveRows, std::vector<RunCondition> &prepared, int i)
{
    for (EveRow &eve : eveRows) {
        PreparedCondition &test = prepared[size_t(eve.preparedIndex)].test;
        if (eve.recent) {
            test.setRecent(eve.recent->before(i));
            continue;
        }
        const int from = std::max(0, i - eve.reads);
        // Always made: the draws tested were chosen so that they can be.
        if (const std::optional<std::array<quint16, 3>> sets =
                Builders::setMasks(eve.setsKind, eve.series.data() + from, i - from))
            test.setDigitSets(*sets);
    }
}

// What a run holds while it tests its draws.
struct DrawLoop
{
    const ConditionList &rows;
    const GridData &drawGrid;
    const Options &options;
    const Progress &progress;
    std::vector<RunCondition> &prepared;
    std::vector<EveRow> &eveRows;
    const DrawsToTest &draws;
    const NumberSet &base;
    int tolerantRows = 0;
    // Reused from draw to draw, so that a long run allocates nothing per
    // draw.
    std::vector<NumberSet> misses = {};
    std::vector<NumberSet> missDigits = {};
};

// One look at every row of a draw whose tested value is `number` gives the
// run as the options ask for it and every range at once: the survivors by
// their count of tolerated misses, and each row alone, appended to
// `tallies`. Returns the number's count of tolerated misses, -1 when it is
// outside the base or a row not marked 容错 failed it.
int tallyDraw(DrawLoop &loop, int number, Tallies &tallies)
{
    const std::vector<RunCondition> &prepared = loop.prepared;
    const NumberSet &base = loop.base;
    NumberSet strict = base;
    loop.misses.clear();
    int numberMisses = 0;
    bool numberStrict = base.test(size_t(number));
    int failed = 0;
    int onlyCutBy = -1;
    for (size_t k = 0; k < prepared.size(); ++k) {
        const RunCondition &c = prepared[k];
        const NumberSet pass = c.keep ? c.test.numbers() : ~c.test.numbers();
        tallies.rowSurvivors.push_back(countOf(pass & base));
        const bool holds = pass.test(size_t(number));
        tallies.rowKeeps.push_back(holds && base.test(size_t(number)));
        if (!holds) {
            ++failed;
            onlyCutBy = int(k);
        }
        if (c.tolerant) {
            loop.misses.push_back(~pass);
            numberMisses += holds ? 0 : 1;
        } else {
            strict &= pass;
            numberStrict = numberStrict && holds;
        }
    }
    tallies.onlyCutBy.push_back(failed == 1 && base.test(size_t(number)) ? onlyCutBy : -1);
    missCounts(loop.misses, loop.missDigits);
    tallies.fewerMisses.push_back(0);
    for (int v = 0; v <= loop.tolerantRows; ++v) {
        NumberSet equal = strict;
        for (size_t k = 0; k < loop.missDigits.size(); ++k)
            equal &= (v >> k) & 1 ? loop.missDigits[k] : ~loop.missDigits[k];
        const int survivors = (v >> loop.missDigits.size()) == 0 ? countOf(equal) : 0;
        tallies.fewerMisses.push_back(tallies.fewerMisses.back() + survivors);
    }
    const int drawMisses = numberStrict ? numberMisses : -1;
    tallies.numberMisses.push_back(drawMisses);
    return drawMisses;
}

// Tests each chosen draw on its eve, in order, into report.draws (and the
// advice's tallies when the options ask for it), until the progress
// callback stops the run.
void testDraws(DrawLoop &loop, Report &report, Tallies &tallies)
{
    const Options &options = loop.options;
    const std::vector<RunCondition> &prepared = loop.prepared;
    const QList<int> &chosen = loop.draws.chosen;
    int done = 0;
    for (int i : chosen) {
        renewEveRows(loop.eveRows, loop.prepared, i);

        const int number = *numberOf(loop.draws.values.at(i));
        DrawResult result;
        result.issue = loop.drawGrid.cell(DrawGrid::kHeaderRows + i, 0);
        result.number = loop.draws.numbers.at(i);
        result.tested = loop.draws.values.at(i);
        if (options.advice) {
            const int drawMisses = tallyDraw(loop, number, tallies);
            // The run asked for: with 总容错 off every miss rejects, which
            // is the range 0-0.
            const int beg = options.total.enabled ? std::max(options.total.beg, 0) : 0;
            const int end = options.total.enabled ? std::min(options.total.end, loop.tolerantRows) : 0;
            result.bets = beg <= end ? tallies.survivors(tallies.draws() - 1, beg, end) : 0;
            result.kept = drawMisses >= 0 && drawMisses >= beg && drawMisses <= end;
        } else {
            NumberSet passing = passingNumbers(prepared, options.total);
            if (options.base)
                passing &= *options.base;
            result.bets = countOf(passing);
            result.kept = passing.test(size_t(number));
        }
        if (!result.kept) {
            result.inBase = !options.base || options.base->test(size_t(number));
            for (const RunCondition &c : prepared)
                if (c.test.holds(number) != c.keep)
                    result.droppedBy.append(c.rowNumber);
        } else if (options.total.enabled) {
            for (const RunCondition &c : prepared)
                if (c.tolerant && c.test.holds(number) != c.keep)
                    result.toleratedBy.append(c.rowNumber);
        }
        report.draws.append(result);
        ++done;
        if (loop.progress && !loop.progress(done, int(chosen.size())) && done < chosen.size()) {
            report.stopped = true;
            break;
        }
    }
}

} // namespace

// A number outside the base can have failed rows as well, and then both reasons are given. A kept
// number has a text only if some row's miss was tolerated.
QString DrawResult::reason() const
{
    if (kept)
        return toleratedBy.isEmpty() ? QString() : QStringLiteral("容错: ") + rowsText(toleratedBy);
    const QString byRows = droppedBy.isEmpty() ? QString() : rowsText(droppedBy);
    if (!inBase)
        return byRows.isEmpty() ? QStringLiteral("不在底码中") : QStringLiteral("不在底码中, ") + byRows;
    // Reached without failing rows when the range starts above 0: with range 1-2, a number that
    // misses nothing has too few misses and is rejected.
    return byRows.isEmpty() ? QStringLiteral("总容错范围") : byRows;
}

Result<Report> runBacktest(const ConditionList &rows, const GridData &drawGrid, const Options &options,
                           const Progress &progress)
{
    if (rows.isEmpty())
        return Failure(QStringLiteral("没有可供过滤的条件"));

    // Every row is read once up front on the grid of the whole history, so
    // that a row the filter cannot use stops the backtest before it starts.
    QList<RowProblem> problems;
    std::vector<RunCondition> prepared = prepareRunConditions(rows, drawGrid, problems);
    if (!problems.isEmpty())
        return Failure(badConditionsMessage(problems));
    if (prepared.empty())
        return Failure(QStringLiteral("请选择条件"));

    Report report;
    report.heading.lottery = options.lottery;
    Result<EveRows> eveRows = prepareEveRows(rows, drawGrid, prepared, options.lottery);
    if (!eveRows)
        return Failure(eveRows.error());
    report.heading.drawRows = eveRows->drawRows;
    const int requested = std::max(0, options.lastDraws);
    const Result<DrawsToTest> draws = chooseDraws(rows, drawGrid, eveRows->rows, requested);
    if (!draws)
        return Failure(draws.error());
    const int planned = int(draws->chosen.size());

    report.heading.when = QDateTime::currentDateTime();
    NumberSet base;
    if (options.base)
        base = *options.base;
    else
        base.set();
    const int baseSize = int(base.count());
    int tolerantRows = 0;
    for (const RunCondition &c : prepared)
        tolerantRows += c.tolerant ? 1 : 0;
    Tallies tallies(tolerantRows, int(prepared.size()));
    if (options.advice)
        tallies.reserve(planned);
    DrawLoop loop{rows, drawGrid, options, progress, prepared, eveRows->rows, *draws, base, tolerantRows};
    testDraws(loop, report, tallies);

    report.summary = summarizeSeries(
        int(report.draws.size()), [&](int i) { return report.draws.at(i).kept; },
        [&](int i) { return report.draws.at(i).bets; }, requested, planned, options.stake, options.prize,
        baseSize, options.chances);
    report.heading.rows = int(rows.size());
    report.heading.usedRows = int(prepared.size());
    report.heading.total = options.total;
    report.heading.baseSize = baseSize;
    report.heading.baseIsBetList = options.base.has_value();
    report.heading.category = draws->category;
    if (!report.draws.isEmpty()) {
        report.heading.firstIssue = report.draws.first().issue;
        report.heading.lastIssue = report.draws.last().issue;
    }
    if (options.advice)
        report.advice = adviceOf(tallies, report.draws, prepared, rows, tolerantRows, requested, planned,
                                 options, baseSize);
    return report;
}

Summary Summarize(const QList<DrawResult> &draws, int requested, int planned, int stake, int prize,
                  int baseSize)
{
    return summarizeSeries(
        int(draws.size()), [&](int i) { return draws.at(i).kept; }, [&](int i) { return draws.at(i).bets; },
        requested, planned, stake, prize, baseSize, true);
}

double keepChance(const QList<double> &chances, int kept)
{
    if (kept <= 0)
        return 1;
    const qsizetype n = chances.size();
    if (kept > n)
        return 0;
    // The exact count costs draws × the shorter tail; below a million steps
    // (a few milliseconds) it is the answer as it stands.
    if (double(n) * double(std::min<qsizetype>(kept, n - kept + 1)) <= kExactSteps)
        return exactKeepChance(chances, kept);
    return splitKeepChance(chances, kept);
}

// A chance of exactly 0.05 already reads as better than random.
QString chanceReading(double chance)
{
    return chance > 0.05 ? QStringLiteral("与随机选号无明显差别") : QStringLiteral("好于随机选号");
}

QString chanceText(double chance)
{
    const QLocale c = QLocale::c();
    // A small chance such as 0.0004 would be rounded to 0.0% and look impossible, so it is shown
    // as a bound. An exact 0 is still printed as 0.0%.
    const QString percent =
        chance < 0.001 && chance > 0 ? QStringLiteral("<0.1%") : c.toString(chance * 100, 'f', 1) + u'%';
    return percent + QStringLiteral("（") + chanceReading(chance) + QStringLiteral("）");
}

// Returns indexes into ranges, by rising bets, of those that keep more draws than any cheaper one.
// With bets/kept of 100/3, 100/2, 200/3 and 300/5 the first and the last remain.
QList<int> paretoFront(const QList<RangeFigures> &ranges)
{
    QList<int> order;
    for (int i = 0; i < ranges.size(); ++i)
        if (ranges.at(i).summary.tested > 0)
            order.append(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Summary &x = ranges.at(a).summary;
        const Summary &y = ranges.at(b).summary;
        if (x.bets != y.bets)
            return x.bets < y.bets;
        // Among equal bets the most kept must come first, because the pass below accepts the first
        // it meets. Complete ties stay in list order, so the earliest range wins.
        return x.kept > y.kept;
    });
    QList<int> front;
    // Below any real count, so the cheapest range is accepted even if it kept nothing.
    int best = -1;
    for (int i : order) {
        // Equal bets: only the first (most kept) can be on the edge.
        if (ranges.at(i).summary.kept > best) {
            front.append(i);
            best = ranges.at(i).summary.kept;
        }
    }
    return front;
}

// Returns all rows that share the highest count of sole cuts, and none when no row was ever the
// sole cause.
QList<int> worstRows(const Advice &advice)
{
    qsizetype most = 0;
    for (const RowFigures &r : advice.rows)
        most = std::max(most, r.onlyCutIssues.size());
    QList<int> out;
    for (int i = 0; most > 0 && i < advice.rows.size(); ++i)
        if (advice.rows.at(i).onlyCutIssues.size() == most)
            out.append(i);
    return out;
}

// The position in a table that lists ranges first and none after them, the order used by both
// outputs. A range that was not computed, such as one ending above the tolerant row count, gives
// -1.
int Advice::rowOf(const TotalTolerance &total) const
{
    if (!total.enabled)
        return int(ranges.size());
    for (int i = 0; i < ranges.size(); ++i)
        if (ranges.at(i).range.beg == total.beg && ranges.at(i).range.end == total.end)
            return i;
    return -1;
}

QString rangeText(const TotalTolerance &range)
{
    return range.enabled ? QStringLiteral("%1-%2").arg(range.beg).arg(range.end)
                         : QStringLiteral("不用总容错");
}

QStringList summaryLines(const Summary &s, bool stopped)
{
    // A stopped run gets just the note about stopping, even if the history was also too short for
    // the request.
    QString tested = QStringLiteral("回测 %1 期").arg(s.tested);
    if (stopped)
        tested += QStringLiteral("（已停止，计划 %1 期）").arg(s.planned);
    else if (s.planned < s.requested)
        tested += QStringLiteral("（要求 %1 期，历史中只有 %2 期可以回测）").arg(s.requested).arg(s.planned);
    const QLocale c = QLocale::c();
    // With no bets at all there is nothing to compare with, so the lift is shown as a dash.
    return {
        tested,
        QStringLiteral("保留中奖号码 %1 期，保留率 %2").arg(s.kept).arg(percentText(s.keepRate)),
        QStringLiteral("平均每期 %1 注").arg(c.toString(s.meanBets, 'f', 1)),
        QStringLiteral("提升倍数 %1（随机选同样多的号码为 1）")
            .arg(s.meanBets > 0 ? c.toString(s.lift, 'f', 2) : QStringLiteral("—")),
        QStringLiteral("随机选同样多的号码保留这么多期的机会 %1").arg(chanceText(s.chance)),
        QStringLiteral("最长连续错杀 %1 期").arg(s.longestMissRun),
        QStringLiteral("投入 %1 元，回报 %2 元，盈亏 %3 元").arg(s.cost).arg(s.winnings).arg(s.net()),
    };
}

QString categoryLine(int category)
{
    const QString name = categoryText(category);
    return QStringLiteral("回测类别：") + name + QStringLiteral("（检验每期开奖号码的") + name +
           QStringLiteral("值，即按上期预测换算后投注的号码）");
}

namespace {

QStringList drawCaptions(int category)
{
    QStringList captions = {QStringLiteral("期号"), QStringLiteral("开奖号码"), QStringLiteral("保留"),
                            QStringLiteral("注数"), QStringLiteral("错杀原因")};
    if (category > 0)
        captions.insert(2, categoryText(category) + QStringLiteral("值"));
    return captions;
}

QStringList drawFields(const DrawResult &d, int category)
{
    QStringList fields = {d.issue, d.number, d.kept ? QStringLiteral("中") : QStringLiteral("未中"),
                          QString::number(d.bets), d.reason()};
    if (category > 0)
        fields.insert(2, d.tested);
    return fields;
}

} // namespace

QStringList headingLines(const Heading &h)
{
    QString rows = QStringLiteral("共 %1 条，使用 %2 条").arg(h.rows).arg(h.usedRows);
    if (!h.conditionFile.isEmpty())
        rows = h.conditionFile + QStringLiteral("（") + rows + QStringLiteral("）");
    const QString base = h.baseIsBetList ? QStringLiteral("投注列表 %1 注").arg(h.baseSize)
                                         : QStringLiteral("全部 %1 注").arg(h.baseSize);
    const QString issues = h.firstIssue.isEmpty() ? QStringLiteral("（无）")
                                                  : h.firstIssue + QStringLiteral(" 至 ") + h.lastIssue;
    QStringList lines = {
        QStringLiteral("彩种：") + (h.lottery.isEmpty() ? QStringLiteral("（未选择）") : h.lottery),
        QStringLiteral("条件：") + rows,
    };
    if (h.category > 0)
        lines.append(categoryLine(h.category));
    return lines +
           QStringList{
               QStringLiteral("总容错：") + (h.total.enabled ? rangeText(h.total) : QStringLiteral("未使用")),
               QStringLiteral("底码：") + base,
               QStringLiteral("回测期号：") + issues,
               QStringLiteral("回测时间：") + h.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
           } +
           drawRowLines(h);
}

QString drawRowText(const DrawRowTest &t)
{
    QString text = QStringLiteral("第%1条 %2：").arg(t.rowNumber).arg(t.name);
    const std::optional<ConditionKind> kind = Kind_Of_Name(t.name);
    if (t.rebuilt)
        return text + (kind && kindFacts(*kind).readsDrawGrid
                           ? QStringLiteral("每期读该期之前的开奖号码")
                           : QStringLiteral("随最新开奖更新，每期按该期之前的开奖重算码集"));
    text += QStringLiteral("固定，按所写码集回测");
    if (!t.basis.recorded())
        return text + QStringLiteral("（未记录期号）");
    return text + QStringLiteral("（基于 %1 第 %2 期）").arg(t.basis.lottery, t.basis.issue);
}

QStringList drawRowLines(const Heading &heading)
{
    QStringList lines;
    for (const DrawRowTest &t : heading.drawRows)
        lines.append(drawRowText(t));
    return lines;
}

QString drawRowsBrief(const Heading &heading)
{
    QStringList rebuilt, fixed;
    for (const DrawRowTest &t : heading.drawRows)
        (t.rebuilt ? rebuilt : fixed).append(QString::number(t.rowNumber));
    QStringList parts;
    if (!rebuilt.isEmpty())
        parts.append(QStringLiteral("第%1条每期按之前的开奖重算").arg(rebuilt.join(u',')));
    if (!fixed.isEmpty())
        parts.append(QStringLiteral("第%1条固定，按所写码集").arg(fixed.join(u',')));
    return parts.join(QStringLiteral("；"));
}

// The order must match rangeFields field by field, since the tables join the two by position
// alone.
QStringList rangeCaptions()
{
    return {QStringLiteral("总容错"),   QStringLiteral("保留期数"), QStringLiteral("回测期数"),
            QStringLiteral("注数合计"), QStringLiteral("保留率"),   QStringLiteral("平均注数"),
            QStringLiteral("提升倍数"), QStringLiteral("随机机会"), QStringLiteral("最长连续错杀"),
            QStringLiteral("盈亏")};
}

QStringList rangeFields(const RangeFigures &f)
{
    const Summary &s = f.summary;
    // Numbers are written with a decimal point whatever the user's locale, which also lets the
    // workbook table read them back as numbers.
    const QLocale c = QLocale::c();
    return {rangeText(f.range),
            QString::number(s.kept),
            QString::number(s.tested),
            QString::number(s.bets),
            percentText(s.keepRate),
            c.toString(s.meanBets, 'f', 1),
            s.meanBets > 0 ? c.toString(s.lift, 'f', 2) : QStringLiteral("—"),
            chanceText(s.chance),
            QString::number(s.longestMissRun),
            QString::number(s.net())};
}

// Paired by position with rowFields; a new column has to be added to both.
QStringList rowCaptions()
{
    return {QStringLiteral("行"),       QStringLiteral("条件"),        QStringLiteral("容错"),
            QStringLiteral("保留期数"), QStringLiteral("保留率"),      QStringLiteral("平均注数"),
            QStringLiteral("唯一错杀"), QStringLiteral("唯一错杀的期")};
}

QStringList rowFields(const RowFigures &r)
{
    return {QStringLiteral("第%1条").arg(r.rowNumber),
            r.name,
            r.tolerant ? QStringLiteral("是") : QStringLiteral("否"),
            QString::number(r.summary.kept),
            percentText(r.summary.keepRate),
            QLocale::c().toString(r.summary.meanBets, 'f', 1),
            QString::number(r.onlyCutIssues.size()),
            r.onlyCutIssues.join(u' ')};
}

QStringList reportLines(const Report &report)
{
    QStringList lines = headingLines(report.heading);
    lines.append(QString());
    lines += summaryLines(report.summary, report.stopped);
    lines.append(QString());
    const int category = report.heading.category;
    lines.append(drawCaptions(category).join(u'\t'));
    for (const DrawResult &d : report.draws)
        lines.append(drawFields(d, category).join(u'\t'));
    if (report.advice) {
        const Advice &a = *report.advice;
        lines.append(QString());
        lines.append(QStringLiteral("容错分析（标记容错的使用条件 %1 条）").arg(a.tolerantRows));
        lines.append(rangeCaptions().join(u'\t'));
        for (const RangeFigures &f : a.ranges)
            lines.append(rangeFields(f).join(u'\t'));
        lines.append(rangeFields(a.none).join(u'\t'));
        lines.append(QString());
        lines.append(QStringLiteral("条件分析（每条条件单独使用）"));
        lines.append(rowCaptions().join(u'\t'));
        for (const RowFigures &r : a.rows)
            lines.append(rowFields(r).join(u'\t'));
    }
    return lines;
}

namespace {

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// The formats every sheet of the workbook shares.
struct SheetFormats
{
    lxw_format *title = nullptr;
    lxw_format *caption = nullptr;
    lxw_format *missed = nullptr;
};

// The sheet 方案回测: the heading, the summary and one row per draw.
void writeDrawsSheet(lxw_worksheet *sheet, const SheetFormats &formats, const Report &report)
{
    const int category = report.heading.category;
    const QStringList captions = drawCaptions(category);
    const lxw_col_t last = lxw_col_t(captions.size() - 1);
    worksheet_set_column(sheet, 0, 0, 12, nullptr);
    worksheet_set_column(sheet, 1, last - 1, 10, nullptr);
    worksheet_set_column(sheet, last, last, 24, nullptr);

    worksheet_write_string(sheet, 0, 0, utf8(QStringLiteral("方案回测")).constData(), formats.title);
    lxw_row_t r = 1;
    for (const QString &line : headingLines(report.heading))
        worksheet_write_string(sheet, r++, 0, utf8(line).constData(), nullptr);
    ++r;
    for (const QString &line : summaryLines(report.summary, report.stopped))
        worksheet_write_string(sheet, r++, 0, utf8(line).constData(), nullptr);
    ++r;
    for (int c = 0; c < captions.size(); ++c)
        worksheet_write_string(sheet, r, lxw_col_t(c), utf8(captions.at(c)).constData(), formats.caption);
    worksheet_freeze_panes(sheet, r + 1, 0);
    ++r;
    for (const DrawResult &d : report.draws) {
        lxw_format *f = d.kept ? nullptr : formats.missed;
        const QStringList fields = drawFields(d, category);
        const int betsCol = int(fields.size()) - 2;
        // Numbers as text, "012" keeping its leading zero; the bets a
        // number to sort and sum.
        for (int c = 0; c < fields.size(); ++c) {
            if (c == betsCol)
                worksheet_write_number(sheet, r, lxw_col_t(c), d.bets, f);
            else
                worksheet_write_string(sheet, r, lxw_col_t(c), utf8(fields.at(c)).constData(), f);
        }
        ++r;
    }
}

// The tables' cells keep one type per column: counts and money as
// numbers, rates as numbers shown in percent, so that the sheet
// sorts, sums and charts them; names and issue lists as text.
struct Cell
{
    enum Kind { Text, Count, Decimal1, Decimal2, Percent, None } kind;
    double value = 0;
    QString text;
};

Cell numberCell(Cell::Kind kind, double value)
{
    return Cell{kind, value, {}};
}

Cell textCell(const QString &t)
{
    return Cell{Cell::Text, 0, t};
}

// The advice's sheets: 容错分析 and 条件分析, each a table under its title
// and note, the marked rows in red.
class AdviceSheets
{
  public:
    AdviceSheets(lxw_workbook *book, const SheetFormats &formats)
        : m_book(book)
        , m_formats(formats)
    {
        for (int red = 0; red < 2; ++red) {
            m_cellFormats[red][Cell::Text] = red ? formats.missed : nullptr;
            m_cellFormats[red][Cell::Count] = red ? formats.missed : nullptr;
            m_cellFormats[red][Cell::Decimal1] = numberFormat("0.0", red != 0);
            m_cellFormats[red][Cell::Decimal2] = numberFormat("0.00", red != 0);
            m_cellFormats[red][Cell::Percent] = numberFormat("0.0%", red != 0);
        }
    }

    void write(const Advice &a)
    {
        QList<QList<Cell>> ranges;
        for (const RangeFigures &f : a.ranges)
            ranges.append(rangeCells(f));
        ranges.append(rangeCells(a.none));
        table(
            "容错分析", QStringLiteral("容错分析（标记容错的使用条件 %1 条）").arg(a.tolerantRows),
            QStringLiteral("随机机会：随机选同样多的号码保留同样多期的机会，高于 5% 即与随机选号无明显差别"),
            rangeCaptions(), ranges, {});
        QList<QList<Cell>> rows;
        QList<bool> worst(a.rows.size(), false);
        for (const RowFigures &f : a.rows) {
            const QStringList fields = rowFields(f);
            rows.append({textCell(fields.at(0)), textCell(f.name), textCell(fields.at(2)),
                         numberCell(Cell::Count, f.summary.kept),
                         numberCell(Cell::Percent, f.summary.keepRate),
                         numberCell(Cell::Decimal1, f.summary.meanBets),
                         numberCell(Cell::Count, double(f.onlyCutIssues.size())), textCell(fields.at(7))});
        }
        for (int i : worstRows(a))
            worst[i] = true;
        table("条件分析", QStringLiteral("条件分析（每条条件单独使用）"), QString(), rowCaptions(), rows,
              worst);
    }

  private:
    lxw_format *numberFormat(const char *pattern, bool red)
    {
        lxw_format *f = workbook_add_format(m_book);
        format_set_num_format(f, pattern);
        if (red)
            format_set_font_color(f, 0xC00000);
        return f;
    }

    static QList<Cell> rangeCells(const RangeFigures &f)
    {
        const Summary &s = f.summary;
        return QList<Cell>{textCell(rangeText(f.range)),
                           numberCell(Cell::Count, s.kept),
                           numberCell(Cell::Count, s.tested),
                           numberCell(Cell::Count, double(s.bets)),
                           numberCell(Cell::Percent, s.keepRate),
                           numberCell(Cell::Decimal1, s.meanBets),
                           s.meanBets > 0 ? numberCell(Cell::Decimal2, s.lift) : Cell{Cell::None, 0, {}},
                           numberCell(Cell::Percent, s.chance),
                           numberCell(Cell::Count, s.longestMissRun),
                           numberCell(Cell::Count, double(s.net()))};
    }

    void table(const char *name, const QString &what, const QString &note, const QStringList &captions,
               const QList<QList<Cell>> &rows, const QList<bool> &marked)
    {
        lxw_worksheet *s = workbook_add_worksheet(m_book, utf8(QString::fromUtf8(name)).constData());
        worksheet_write_string(s, 0, 0, utf8(what).constData(), m_formats.title);
        if (!note.isEmpty())
            worksheet_write_string(s, 1, 0, utf8(note).constData(), nullptr);
        worksheet_set_column(s, 0, lxw_col_t(captions.size() - 1), 12, nullptr);
        for (int c = 0; c < captions.size(); ++c)
            worksheet_write_string(s, 2, lxw_col_t(c), utf8(captions.at(c)).constData(), m_formats.caption);
        worksheet_freeze_panes(s, 3, 0);
        for (int i = 0; i < rows.size(); ++i) {
            const int red = marked.value(i) ? 1 : 0;
            for (int c = 0; c < rows.at(i).size(); ++c) {
                const Cell &cell = rows.at(i).at(c);
                const lxw_row_t at = lxw_row_t(3 + i);
                if (cell.kind == Cell::None)
                    continue;
                if (cell.kind == Cell::Text)
                    worksheet_write_string(s, at, lxw_col_t(c), utf8(cell.text).constData(),
                                           m_cellFormats[red][Cell::Text]);
                else
                    worksheet_write_number(s, at, lxw_col_t(c), cell.value, m_cellFormats[red][cell.kind]);
            }
        }
    }

    lxw_workbook *m_book;
    SheetFormats m_formats;
    lxw_format *m_cellFormats[2][Cell::None] = {};
};

} // namespace

Status writeBacktestWorkbook(const QString &path, const Report &report)
{
    return writeWorkbookFile(path, QStringLiteral(".backtest"), [&](lxw_workbook *book) {
        // The sheets and formats are made in the order they always were,
        // so that the file's bytes stay as they were.
        lxw_worksheet *sheet = workbook_add_worksheet(book, utf8(QStringLiteral("方案回测")).constData());
        SheetFormats formats;
        formats.title = workbook_add_format(book);
        format_set_bold(formats.title);
        format_set_font_size(formats.title, 14);
        formats.caption = workbook_add_format(book);
        format_set_bold(formats.caption);
        format_set_bottom(formats.caption, LXW_BORDER_THIN);
        formats.missed = workbook_add_format(book);
        format_set_font_color(formats.missed, 0xC00000);
        writeDrawsSheet(sheet, formats, report);
        if (report.advice)
            AdviceSheets(book, formats).write(*report.advice);
    });
}

} // namespace Backtest
