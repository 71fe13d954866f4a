#include "common/text_file.h"
#include "filter/condition_file.h"
#include "filter/condition_row.h"
#include "filter/evaluators.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Lets gtest print a row's cells when a comparison fails. It stands outside the unnamed namespace
// because gtest finds PrintTo through the namespace of the argument's type.
[[maybe_unused]] static void PrintTo(const ConditionRow &r, std::ostream *os)
{
    *os << QStringList{r.use, r.name, r.counts, r.keep, r.tolerant, r.content}.join(u" | "_s).toStdString();
}

namespace {

// Puts the name and content first because most tests vary just those; the defaults match the cell
// line used in the parsing tests. The braces fill ConditionRow by position and the arguments are
// all strings, so a swapped pair would compile unnoticed.
ConditionRow row(const QString &name, const QString &content, const QString &counts = u"1|0|无设置"_s,
                 const QString &use = u"1"_s, const QString &keep = u"1"_s, const QString &tol = u"0"_s)
{
    return {use, name, counts, keep, tol, content};
}

TEST(ConditionKinds, CaptionsAreTheRowNumbers)
{
    EXPECT_EQ(Renumber_Conditions(0), QStringList{});
    EXPECT_EQ(Renumber_Conditions(3), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(Renumber_Conditions(12).last(), u"12"_s);
}

// The category is the number after "%" in the content. Rows of a kind without one, rows lacking
// "%" and rows with an unreadable value are passed over, not treated as the end of the search.
TEST(ConditionKinds, FindVennorCategoryTakesTheFirstOtherRowCarryingOne)
{
    const ConditionList rows = {
        row(u"和值"_s, u"和值~1~1~0&%5"_s),            // kind without a category
        row(u"复隔中"_s, u"组选排列~3复~1~0&1^2^3"_s), // no "%"
        row(u"已出号码"_s, u"已出号码~30^x~0~0&%x"_s), // unreadable: passed over
        row(u"热温冷"_s, u"形态~a~1~0&1^2^3%3"_s),     // row 4
        row(u"已出号码"_s, u"已出号码~30^0~0~0&%0"_s), // row 5
    };
    // The skipped row is given as an index from 0, but the hit reports a row number from 1.
    // Skipping index 3 therefore passes over row 4 and finds row 5; -1 skips nothing.
    const auto hit = [&](int skip) {
        const VennorCategoryHit h = Find_Vennor_Category(rows, skip);
        return std::pair(h.category, h.rowNumber);
    };
    EXPECT_EQ(hit(-1), std::pair(3, 4));
    // Category 0 is a real result, which is why "nothing found" is -1 below.
    EXPECT_EQ(hit(3), std::pair(0, 5));
    EXPECT_EQ(Find_Vennor_Category({}, -1).category, -1);
    EXPECT_EQ(Find_Vennor_Category(rows.mid(0, 3), -1).category, -1);
}

// A list written and read back has the same cells; the content comes back
// without its final "&", which every reader treats alike.
TEST(ConditionFile, SaveAndLoadKeepTheRows)
{
    // The first row has keep 0 and tolerant 1, so exchanging these two cells on writing or reading
    // would show up.
    const ConditionList rows = {
        row(u"和值"_s, u"和值~9 10 11~1~1&"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"1"_s),
        row(u"复隔中"_s, u"组选排列~2复1隔~1~1&形态~a~0~1&123^^7890%3"_s, u"2|2|1-2"_s, u"0"_s),
        row(u"已出号码"_s, u"已出号码~30^2~0~0&%2"_s),
        row(u"自编条件"_s, u"x~y~1~0&"_s), // unknown kinds travel unchanged
    };
    TestSupport::TempFolder dir;
    const QString path = dir.file(u"list.ag"_s);
    ASSERT_TRUE(writeConditionFile(path, rows));

    // Fixes the exact bytes: GBK text with CRLF line ends. The cells are written as use, name,
    // counts, keep, tolerant, giving "1~和值~1|0|无设置~0~1", and the content's final "&" adds no blank
    // line.
    const QByteArray expectedFirstBlock = TextFile::encodeGbk(
        u"Begin_Tianjiao\r\n1~和值~1|0|无设置~0~1\r\n和值~9 10 11~1~1\r\nEnd_Tianjiao\r\n"_s);
    EXPECT_TRUE(dir.read(u"list.ag"_s).startsWith(expectedFirstBlock));

    const Result<ConditionFileContents> read = readConditionFile(path);
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const ConditionList &loaded = read->rows;
    EXPECT_TRUE(read->report.skippedBlocks.isEmpty());
    // The sizes must agree before the loop below indexes both lists.
    ASSERT_EQ(loaded.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        ConditionRow expected = rows.at(i);
        expected.content.chop(expected.content.endsWith(u'&') ? 1 : 0);
        EXPECT_EQ(loaded.at(i), expected);
    }
    // The digit sets are still the last piece and read the same.
    const std::vector<qint8> d = toDigits(u"124"_s);
    // The evaluator has to see the same condition before and after the round trip, so the two
    // results are compared with each other and not with a fixed value.
    EXPECT_EQ(evaluateCondition(ConditionKind::FuGeZhong, Digits(d), u"1-2"_s, loaded.at(1).content),
              evaluateCondition(ConditionKind::FuGeZhong, Digits(d), u"1-2"_s, rows.at(1).content));

    // Writing an empty list over the earlier file must leave it with no bytes, and reading that
    // back is a success with no rows, not an error.
    ASSERT_TRUE(writeConditionFile(path, {}));
    EXPECT_TRUE(dir.read(u"list.ag"_s).isEmpty());
    const Result<ConditionFileContents> empty = readConditionFile(path);
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->rows.isEmpty());
}

TEST(ConditionFile, ReadingFollowsTheBlocks)
{
    struct Case
    {
        const char *what;
        QStringList lines;
        ConditionList rows;
        // Line numbers, counted from 1, of the Begin_Tianjiao lines whose blocks were skipped.
        QList<int> skipped;
    };
    const QString cells = u"1~和值~1|0|无设置~1~0"_s;
    const Case cases[] = {
        {"two lines hold nothing", {u"Begin_Tianjiao"_s, cells}, {}, {}},
        {"text around blocks is ignored",
         {u"junk"_s, u"Begin_Tianjiao"_s, cells, u"和值~1~1~0"_s, u"End_Tianjiao"_s, u""_s, u"more junk"_s},
         {row(u"和值"_s, u"和值~1~1~0"_s)},
         {}},
        {"a block without its end runs to the end of the file",
         {u"Begin_Tianjiao"_s, cells, u"a~1~1~0"_s, u"Begin_Tianjiao"_s, cells, u"b~2~1~0"_s},
         {row(u"和值"_s, u"a~1~1~0&Begin_Tianjiao&"_s + cells + u"&b~2~1~0"_s)},
         {}},
        {"extra cell fields are dropped, blank ones do not count",
         {u"Begin_Tianjiao"_s, u"1~~和值~1|0|无设置~1~0~x"_s, u"End_Tianjiao"_s},
         {row(u"和值"_s, u""_s)},
         {}},
        {"a short cell line skips its block only",
         {u"Begin_Tianjiao"_s, u"1~和值~1|0|无设置~1"_s, u"和值~1~1~0"_s, u"End_Tianjiao"_s,
          u"Begin_Tianjiao"_s, cells, u"和值~2~1~0"_s, u"End_Tianjiao"_s},
         {row(u"和值"_s, u"和值~2~1~0"_s)},
         {1}},
        {"a last line Begin_Tianjiao has no cells", {u"x"_s, u"y"_s, u"Begin_Tianjiao"_s}, {}, {}},
        {"every short block is counted; a block's lines are its own even when skipped",
         {u"Begin_Tianjiao"_s, u"1~和值"_s, u"Begin_Tianjiao"_s, cells, u"End_Tianjiao"_s,
          u"Begin_Tianjiao"_s, u""_s, u"End_Tianjiao"_s, u"Begin_Tianjiao"_s, cells, u"和值~3~1~0"_s},
         {row(u"和值"_s, u"和值~3~1~0"_s)},
         {1, 6}},
    };
    for (const Case &c : cases) {
        // A fresh report for each case keeps the skipped blocks of one from counting in the next.
        ConditionFileReport report;
        EXPECT_EQ(parseConditionLines(c.lines, &report), c.rows) << c.what;
        EXPECT_EQ(report.skippedBlocks, c.skipped) << c.what;
        EXPECT_EQ(report.skippedCount(), c.skipped.size()) << c.what;
        // The message is empty when nothing was skipped, so a clean read has nothing to tell.
        EXPECT_EQ(report.message(),
                  c.skipped.isEmpty() ? QString() : u"已跳过 %1 个格式不正确的条件"_s.arg(c.skipped.size()))
            << c.what;
    }
}

TEST(ConditionFile, FilesFromOtherEditorsAndFailures)
{
    TestSupport::TempFolder dir;
    // UTF-8 with LF, as a Linux editor writes it.
    ASSERT_TRUE(dir.write(u"utf8.ag"_s, "Begin_Tianjiao\n1~和值~1|0|无设置~1~0\n和值~5~1~0\nEnd_Tianjiao\n"));
    const Result<ConditionFileContents> utf8 = readConditionFile(dir.file(u"utf8.ag"_s));
    ASSERT_TRUE(utf8.ok());
    EXPECT_EQ(utf8->rows, ConditionList{row(u"和值"_s, u"和值~5~1~0"_s)});
    EXPECT_TRUE(utf8->report.skippedBlocks.isEmpty());

    // The rows come with the blocks skipped on the way.
    ASSERT_TRUE(dir.write(u"short.ag"_s, "x\nBegin_Tianjiao\n1~和值\nEnd_Tianjiao\nBegin_Tianjiao\n"
                                         "1~和值~1|0|无设置~1~0\n和值~6~1~0\nEnd_Tianjiao\n"));
    const Result<ConditionFileContents> partial = readConditionFile(dir.file(u"short.ag"_s));
    ASSERT_TRUE(partial.ok());
    EXPECT_EQ(partial->rows, ConditionList{row(u"和值"_s, u"和值~6~1~0"_s)});
    EXPECT_EQ(partial->report.skippedBlocks, QList<int>{2});

    // A file that cannot be read fails with a message naming it.
    const Result<ConditionFileContents> missing = readConditionFile(dir.file(u"missing.ag"_s));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().contains(u"missing.ag"_s));

    // So does one too large to be a condition file, or a device.
    for (const QString &path : {dir.oversized(u"big.ag"_s), u"/dev/zero"_s}) {
        const Result<ConditionFileContents> refused = readConditionFile(path);
        EXPECT_FALSE(refused.ok()) << path.toStdString();
        EXPECT_TRUE(refused.error().contains(path)) << refused.error().toStdString();
    }
}

// A row's basis travels as three fields after the five cells, only for rows
// that record one: the files of rows without one (every file written before
// rows recorded it) read as fixed rows and are written back byte for byte,
// and a reader that takes five cells still reads every row of a new file.
TEST(ConditionFile, TheBasisTravelsAfterTheFiveCellsOfRowsThatRecordOne)
{
    TestSupport::TempFolder dir;
    for (const char *name : {"builders-16.ag", "builders-21.ag", "kinds.ag", "mixed.ag"}) {
        SCOPED_TRACE(name);
        const QString path = TestSupport::sourceFolder() + u"fuzz/corpus/conditions/"_s + QLatin1String(name);
        const Result<ConditionFileContents> old = readConditionFile(path);
        ASSERT_TRUE(old.ok());
        ASSERT_FALSE(old->rows.isEmpty());
        for (const ConditionRow &r : old->rows) {
            EXPECT_FALSE(r.basis.recorded());
            EXPECT_FALSE(r.basis.follows);
        }
        ASSERT_TRUE(writeConditionFile(dir.file(u"again.ag"_s), old->rows));
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        EXPECT_EQ(dir.read(u"again.ag"_s), original.readAll());
    }

    ConditionList rows = {
        row(u"复隔中"_s, u"复码个数~0~1~0&268^49^01357%0"_s),
        row(u"热温冷"_s, u"冷码个数~1~1~0&0^1^23456789%0"_s),
        row(u"已出号码"_s, u"已出号码~10^0~0~0&%0"_s),
        row(u"和值"_s, u"和值~9~1~0"_s),
    };
    rows[0].basis = {u"福彩3D"_s, u"2026224"_s, true};
    rows[1].basis = {u"排列5"_s, u"2026001"_s, false};
    rows[2].basis = {u"福彩3D"_s, u"2026224"_s, true};
    const QStringList lines = conditionFileLines(rows);
    QStringList headers;
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines.at(i - 1) == u"Begin_Tianjiao")
            headers.append(lines.at(i));
    EXPECT_EQ(headers,
              (QStringList{u"1~复隔中~1|0|无设置~1~0~福彩3D~2026224~1"_s,
                           u"1~热温冷~1|0|无设置~1~0~排列5~2026001~0"_s,
                           u"1~已出号码~1|0|无设置~1~0~福彩3D~2026224~1"_s, u"1~和值~1|0|无设置~1~0"_s}));
    const ConditionList back = parseConditionLines(lines);
    ASSERT_EQ(back.size(), rows.size());
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(back.at(i), rows.at(i)) << i;
    // The five cells of a new file read as before.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QStringList cells = headers.at(i).split(u'~').mid(0, 5);
        EXPECT_EQ(cells,
                  (QStringList{rows[i].use, rows[i].name, rows[i].counts, rows[i].keep, rows[i].tolerant}));
    }
}

TEST(ConditionFile, DefaultExtension)
{
    // An extension already present is kept, whatever it is. Dots in folder names do not count:
    // /home/u.name/.cfg/plan still gets .ag.
    const std::pair<QString, QString> cases[] = {
        {u"/home/u/plan"_s, u"/home/u/plan.ag"_s},
        {u"/home/u/plan.ag"_s, u"/home/u/plan.ag"_s},
        {u"/home/u/plan.txt"_s, u"/home/u/plan.txt"_s},
        {u"/home/u.name/.cfg/plan"_s, u"/home/u.name/.cfg/plan.ag"_s},
    };
    for (const auto &[chosen, expected] : cases)
        EXPECT_EQ(conditionFileName(chosen), expected);
}

} // namespace
