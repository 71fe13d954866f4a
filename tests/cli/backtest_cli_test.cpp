#include "attributes/vennor.h"
#include "builders/builder_choices.h"
#include "builders/digit_sets.h"
#include "cli_run.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "filter/filter_run.h"
#include "filter/number_sets.h"
#include "session/draw_grid.h"
#include "support/reference_evaluator.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Rows that read the draws follow them, as the builders write them.
ConditionRow row(const QString &name, const QString &content, const QString &keep = u"1"_s,
                 const QString &tol = u"0"_s, const QString &counts = u"1|0|无设置"_s)
{
    ConditionRow r{u"1"_s, name, counts, keep, tol, content};
    if (kindFacts(Kind_Of_Name(name).value_or(kNoKind)).carriesCategory())
        r.basis = {u"福彩3D"_s, u"2004001"_s, true};
    return r;
}

struct Scheme
{
    const char *what;
    ConditionList rows;
    TotalTolerance total;
    std::optional<NumberSet> base;
    int category = 0; // the Vennor category of the rows that carry one
};

// One tested draw worked out plainly: the main grid built from the draws
// before it, the digit sets made from that grid as a builder makes them,
// every row evaluated number by number, the tolerance counted per number.
// In a Vennor scheme the survivors are Vennor values the player bets
// converted by the eve's forecast: the value tested is the one that
// converts to the winning number, the draw less the forecast.
QString expectedLine(const Scheme &scheme, const GridData &eve, const QStringList &forecast,
                     const QString &issue, const QString &drawn)
{
    QString number = drawn;
    if (scheme.category > 0) {
        const QString f = forecast.at(scheme.category - 1);
        for (int i = 0; i < 3; ++i)
            number[i] = QChar(u'0' + (drawn[i].unicode() - f[i].unicode() + 10) % 10);
    }
    std::vector<NumberSet> holds;
    for (const ConditionRow &r : scheme.rows) {
        const ConditionKind kind = Kind_Of_Name(r.name).value_or(kNoKind);
        QString content = r.content;
        if (hasSetsPiece(kind) && content.contains(u'%')) {
            const int category = content.mid(content.indexOf(u'%') + 1).toInt();
            const Result<QStringList> series = Builders::drawSeries(eve, category);
            const auto sets = Builders::computeSets(kindFacts(kind).sets, series.value());
            content = content.left(content.lastIndexOf(u'&') + 1) + (*sets)->joined() + u'%' +
                      QString::number(category);
        }
        holds.push_back(referenceNumbers(kind, rangeTextOf(r), content, eve).value());
    }
    const auto passes = [&](int n, QList<int> *missed) {
        int tolerated = 0;
        bool rejected = false;
        for (size_t k = 0; k < holds.size(); ++k) {
            const ConditionRow &r = scheme.rows.at(qsizetype(k));
            if (holds[k].test(size_t(n)) == (r.keep == u"1"))
                continue;
            if (missed)
                missed->append(int(k) + 1);
            if (scheme.total.enabled && r.tolerant == u"1")
                ++tolerated;
            else
                rejected = true;
        }
        const int beg = scheme.total.enabled ? scheme.total.beg : 0;
        const int end = scheme.total.enabled ? scheme.total.end : 0;
        return !rejected && tolerated >= beg && tolerated <= end &&
               (!scheme.base || scheme.base->test(size_t(n)));
    };
    int bets = 0;
    for (int n = 0; n < 1000; ++n)
        bets += passes(n, nullptr);
    QList<int> missed;
    const bool kept = passes(number.toInt(), &missed);
    QStringList dropped;
    if (!kept) {
        if (scheme.base && !scheme.base->test(size_t(number.toInt())))
            dropped.append(u"base"_s);
        for (int m : missed)
            dropped.append(QString::number(m));
        if (dropped.isEmpty())
            dropped.append(u"total"_s);
    }
    QStringList fields{issue, drawn, kept ? u"1"_s : u"0"_s, QString::number(bets), dropped.join(u',')};
    if (scheme.category > 0)
        fields.append(number);
    return fields.join(u'\t');
}

// The command on the real 福彩3D history agrees, draw by draw, with the
// plain computation above for schemes of the kinds that read the history
// (16, 17, 18, 21 on the draw numbers and on Vennor2, 25) beside ones that
// do not (6, 11).
TEST(BacktestCli, AgreesWithAPlainComputationOnTheRealHistory)
{
    const Result<QStringList> lines =
        TextFile::readLines(TestSupport::sourceFolder() + u"data/draws/fc3d.txt"_s);
    ASSERT_TRUE(lines.ok());
    // The newest 400 draws: enough for every Vennor group, and quick to
    // build again before every tested draw.
    const QStringList draws = lines->mid(lines->size() - 400);
    constexpr int kTested = 25;

    NumberSet base;
    for (int n = 0; n < 1000; n += 2)
        base.set(size_t(n));
    const Scheme schemes[] = {
        {"和值, 跨度, 已出号码",
         {row(u"和值"_s, u"和值~8 9 10 11 12 13 14 15 16 17 18 19~1~0&"_s),
          row(u"跨度"_s, u"跨度~0 1 2~1~0&"_s, u"0"_s), row(u"已出号码"_s, u"已出号码~10^0~0~0&%0"_s)},
         {},
         {}},
        {"复隔中, 任意位合, 邻孤传, 热温冷 under the total tolerance",
         {row(u"复隔中"_s, u"复码个数~0 1~1~0&^^%0"_s, u"1"_s, u"1"_s),
          row(u"任意位合"_s, u"复隔中~1复1隔1中 1隔2中 2隔1中 1复2中~1~0&^^%0"_s, u"1"_s, u"1"_s),
          row(u"邻孤传"_s, u"传码个数~0 1~1~0&^^%0"_s, u"1"_s, u"1"_s),
          row(u"热温冷"_s, u"冷码个数~1 2 3~1~0&^^%0"_s, u"1"_s, u"1"_s),
          row(u"已出号码"_s, u"已出号码~30^0~0~0&%0"_s)},
         {true, 0, 1},
         {}},
        {"the same on Vennor2, tested by the values the player bets",
         {row(u"复隔中"_s, u"复码个数~0 1~1~0&^^%2"_s, u"1"_s, u"1"_s),
          row(u"任意位合"_s, u"复隔中~1复1隔1中 1隔2中 2隔1中 1复2中~1~0&^^%2"_s, u"1"_s, u"1"_s),
          row(u"邻孤传"_s, u"传码个数~0 1~1~0&^^%2"_s, u"1"_s, u"1"_s),
          row(u"热温冷"_s, u"冷码个数~1 2 3~1~0&^^%2"_s, u"1"_s, u"1"_s),
          row(u"已出号码"_s, u"已出号码~30^2~0~0&%2"_s)},
         {true, 0, 1},
         {},
         2},
        {"已出号码 on the even numbers", {row(u"已出号码"_s, u"已出号码~5^0~0~0&%0"_s)}, {}, base},
    };

    const QStringList seeds = Vennor::defaultSeeds();
    std::vector<GridData> eves;
    std::vector<QStringList> forecasts;
    for (int t = 0; t < kTested; ++t) {
        GridData grid;
        VennorResult vennor;
        buildDrawGrid(grid, draws.mid(0, draws.size() - kTested + t), 3, seeds, vennor);
        eves.push_back(std::move(grid));
        forecasts.push_back(vennor.Vennor_Forecast);
    }

    TestSupport::TempFolder dir;
    ASSERT_TRUE(TextFile::writeLines(dir.file(u"draws.txt"_s), draws));
    QStringList evens;
    for (int n = 0; n < 1000; n += 2)
        evens.append(numberText(n));
    ASSERT_TRUE(TextFile::writeLines(dir.file(u"evens.txt"_s), evens));
    for (const Scheme &scheme : schemes) {
        SCOPED_TRACE(scheme.what);
        ASSERT_TRUE(writeConditionFile(dir.file(u"plan.ag"_s), scheme.rows));
        QStringList args = {u"backtest"_s, dir.file(u"plan.ag"_s),  u"--draws"_s, dir.file(u"draws.txt"_s),
                            u"--last"_s,   QString::number(kTested)};
        if (scheme.total.enabled)
            args += {u"--total"_s, u"0-1"_s};
        if (scheme.base)
            args += {u"--bets"_s, dir.file(u"evens.txt"_s)};
        const CliRun r = runCli(args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err.contains(u"Vennor2 values"_s), scheme.category == 2) << r.err.toStdString();
        QStringList out = r.out.split(u'\n', Qt::SkipEmptyParts);
        // Last, how each row that reads the draws was tested: all made
        // again per draw, on the newest issue they were renewed to.
        QStringList basis;
        for (qsizetype k = 0; k < scheme.rows.size(); ++k)
            if (scheme.rows.at(k).basis.recorded())
                basis.append(
                    u"basis\t%1\trebuilt\t福彩3D\t%2"_s.arg(k + 1).arg(draws.last().section(u' ', 0, 0)));
        ASSERT_GE(out.size(), basis.size());
        EXPECT_EQ(out.mid(out.size() - basis.size()), basis);
        out.resize(out.size() - basis.size());
        ASSERT_EQ(out.size(), kTested + 1);
        int kept = 0;
        for (int t = 0; t < kTested; ++t) {
            const QString draw = draws.at(draws.size() - kTested + t);
            const QString expected = expectedLine(scheme, eves[size_t(t)], forecasts[size_t(t)],
                                                  draw.section(u' ', 0, 0), draw.section(u' ', 1));
            EXPECT_EQ(out.at(t), expected);
            kept += expected.section(u'\t', 2, 2) == u"1";
        }
        EXPECT_TRUE(out.last().startsWith(u"summary\ttested=%1\tkept=%2\t"_s.arg(kTested).arg(kept)))
            << out.last().toStdString();
    }
}

// Sums: rows 1-3 marked 容错 (0-13, 10-17, 14-27), row 4 not (0-26).
// Every draw has 560 numbers with one tolerated miss and 439 with two; the
// tested numbers 456, 456, 789, 135, 780 have 1, 1, 2, 2, 1.
TEST(BacktestCli, GivesEveryToleranceRangeAndEveryRowAlone)
{
    // 456 and 780 sum to 15 and miss row 1 only; 789 sums to 24 and misses rows 1 and 2; 135 sums
    // to 9 and misses rows 2 and 3. Row 4 rejects just 999, with sum 27, which leaves 560 + 439 =
    // 999 numbers.
    TestSupport::TempFolder dir;
    const auto sums = [](int from, int to) -> QString {
        QStringList values;
        for (int v = from; v <= to; ++v)
            values.append(QString::number(v));
        return u"和值~"_s + values.join(u' ') + u"~1~0&"_s;
    };
    ASSERT_TRUE(writeConditionFile(dir.file(u"plan.ag"_s), {row(u"和值"_s, sums(0, 13), u"1"_s, u"1"_s),
                                                            row(u"和值"_s, sums(10, 17), u"1"_s, u"1"_s),
                                                            row(u"和值"_s, sums(14, 27), u"1"_s, u"1"_s),
                                                            row(u"和值"_s, sums(0, 26))}));
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2026001 123\r\n2026002 456\r\n2026003 456\r\n2026004 789\r\n"
                                          "2026005 135\r\n2026006 780\r\n"));
    const QStringList base = {u"backtest"_s, dir.file(u"plan.ag"_s), u"--draws"_s, dir.file(u"draws.txt"_s)};

    CliRun r = runCli(base + QStringList{u"--by-tolerance"_s, u"--total"_s, u"1-1"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The fields are range, draws kept, draws tested and bets over all five draws: 5 * 560 = 2800
    // for 1-1, 5 * 439 = 2195 for 2-2 and 5 * 999 = 4995 for 0-2. Every number misses at least one
    // row, so 0-0 and none keep nothing.
    EXPECT_EQ(r.out, u"0-0\t0\t5\t0\n0-1\t3\t5\t2800\n0-2\t5\t5\t4995\n0-3\t5\t5\t4995\n"
                     "1-1\t3\t5\t2800\n1-2\t5\t5\t4995\n1-3\t5\t5\t4995\n2-2\t2\t5\t2195\n"
                     "2-3\t2\t5\t2195\n3-3\t0\t5\t0\nnone\t0\t5\t0\n"_s);

    r = runCli(base + QStringList{u"--by-row"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Each row is judged by itself. Sums 0-13 cover 500 numbers, so row 1 costs 5 * 500 = 2500
    // bets and keeps only 135; row 2 covers 560 numbers and keeps the three draws with sum 15.
    EXPECT_EQ(r.out, u"1\t1\t5\t2500\n2\t3\t5\t2800\n3\t4\t5\t2500\n4\t5\t5\t4995\n"_s);

    // The plain run under 1-1: three of five draws kept with 560 bets each,
    // which lists of 560 random numbers do with the chance below.
    r = runCli(base + QStringList{u"--total"_s, u"1-1"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The binomial chance of at least three hits in five at .56 each: the terms are for exactly
    // three, four and five hits and add up to about 0.611425.
    const double chance =
        10 * std::pow(.56, 3) * std::pow(.44, 2) + 5 * std::pow(.56, 4) * .44 + std::pow(.56, 5);
    const QStringList out = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(out.size(), 6);
    EXPECT_EQ(out.at(0), u"2026002\t456\t1\t560\t"_s);
    EXPECT_TRUE(out.last().startsWith(u"summary\ttested=5\tkept=3\t"_s)) << out.last().toStdString();
    // Three kept draws at 1040 each, less 2800 bets at 2 each: 3120 - 5600 = -2480.
    EXPECT_TRUE(out.last().endsWith(u"\tnet=%1\tchance=%2"_s.arg(3 * 1040 - 2800 * 2).arg(chance, 0, 'f', 6)))
        << out.last().toStdString();
}

TEST(BacktestCli, RefusesWrongArguments)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(writeConditionFile(dir.file(u"plan.ag"_s), {row(u"和值"_s, u"和值~10~1~0&"_s)}));
    ASSERT_TRUE(dir.write(u"draws.txt"_s, "2024001 999\r\n2024002 000\r\n2024003 123\r\n"));
    // Each case leaves out or spoils one thing. Neither none.txt nor empty.ag is written to the
    // folder, so these two must fail on opening, with the file's name in the message.
    const struct
    {
        QStringList args;
        QString message;
    } cases[] = {
        {{dir.file(u"plan.ag"_s)}, u"missing option --draws"_s},
        {{dir.file(u"plan.ag"_s), u"--draws"_s, dir.file(u"draws.txt"_s), u"--last"_s, u"0"_s},
         u"--last must be a whole number"_s},
        {{dir.file(u"plan.ag"_s), u"--draws"_s, dir.file(u"draws.txt"_s), u"--stake"_s, u"x"_s},
         u"--stake must be a whole number"_s},
        {{dir.file(u"plan.ag"_s), u"--draws"_s, dir.file(u"none.txt"_s)}, u"none.txt"_s},
        {{dir.file(u"empty.ag"_s), u"--draws"_s, dir.file(u"draws.txt"_s)}, u"empty.ag"_s},
    };
    // --by-tolerance and --by-row refuse the same with the same words.
    for (const QStringList &extra :
         {QStringList{}, QStringList{u"--by-tolerance"_s}, QStringList{u"--by-row"_s}}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.message.toStdString() + ' ' + extra.join(u' ').toStdString());
            const CliRun r = runCli(QStringList{u"backtest"_s} + c.args + extra);
            // A refusal is exit code 2 with nothing on the output, so a caller reading the output
            // never takes part of a result for a whole one.
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.out.isEmpty());
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        }
    }
    // The two modes exclude each other; the second round also repeats --by-row.
    const QStringList both = {u"backtest"_s,       dir.file(u"plan.ag"_s),
                              u"--draws"_s,        dir.file(u"draws.txt"_s),
                              u"--by-tolerance"_s, u"--by-row"_s};
    for (const QStringList &args : {both, both + QStringList{u"--by-row"_s}}) {
        const CliRun r = runCli(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
    }

    // A history shorter than asked for is tested as far as it goes, and
    // said so.
    const CliRun r = runCli({u"backtest"_s, dir.file(u"plan.ag"_s), u"--draws"_s, dir.file(u"draws.txt"_s),
                             u"--last"_s, u"50"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Of three draws the first has no history, which leaves two tested lines and the summary. The
    // shortfall is told on the error stream while the exit code stays 0.
    EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts).size(), 3);
    EXPECT_TRUE(r.err.contains(u"50 draws asked for, 2 can be tested"_s));
}

} // namespace
