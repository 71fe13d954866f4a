#include "store/draw_management.h"
#include "store/source_answers.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

TEST(DrawManagement, NextIssueKeepsLeadingZeros)
{
    // Leading zeros are kept as a prefix and the rest counts up as a number, so the text may grow:
    // 0099 is 00 and 99, which gives 00 and 100. Blanks around the issue are dropped, and an empty
    // or non-numeric issue gives an empty result.
    const struct
    {
        const char *issue, *next;
    } cases[] = {
        {"2024001", "2024002"},   {"08001", "08002"}, {"099", "0100"}, {"0099", "00100"},
        {"2024999", "2025000"},   {"9", "10"},        {"", ""},        {"20a1", ""},
        {" 2024001 ", "2024002"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Next_Issue(QLatin1String(c.issue)), QLatin1String(c.next)) << c.issue;
}

// The lotteries start each year at YYYY001: the entry offers that once the
// last draw is of an earlier year.
TEST(DrawManagement, TheOfferedIssueStartsTheYearAfterTheLastDrawsYear)
{
    const struct
    {
        const char *last, *date, *today, *offered;
    } cases[] = {
        {"2026224", "2026-08-22", "2026-08-23", "2026225"},
        {"2026224", "", "2026-08-23", "2026225"},
        {"2026358", "2026-12-31", "2027-01-04", "2027001"},
        {"2026358", "", "2027-01-04", "2027001"}, // no date: the issue's year
        {"2026358", "", "2029-06-01", "2029001"},
        {"2027001", "2027-01-01", "2027-01-04", "2027002"},
        // The date's year counts where it is known.
        {"2026358", "2027-01-01", "2027-01-04", "2026359"},
        {"2026358", "2026-12-31", "2026-12-31", "2026359"},
        // A clock behind the draws: no year is skipped backwards.
        {"2027001", "", "2026-12-31", "2027002"},
        // Not seven digits YYYYNNN: the next number, leading zeros kept.
        {"26001", "", "2027-01-04", "26002"},
        {"0099", "", "2027-01-04", "00100"},
        {"0026358", "", "2027-01-04", "0026359"},
        {"20263581", "", "2027-01-04", "20263582"},
        {"x", "", "2027-01-04", ""},
        {" 2026358 ", "", "2027-01-04", "2027001"},
        {"2026358", "2026-13-45", "2027-01-04", "2027001"}, // a broken date: the issue's year
    };
    for (const auto &c : cases)
        EXPECT_EQ(offeredIssue(QLatin1String(c.last), QLatin1String(c.date),
                               QDate::fromString(QLatin1String(c.today), Qt::ISODate)),
                  QLatin1String(c.offered))
            << c.last << " " << c.date << " " << c.today;
}

TEST(DrawManagement, TheEntryHintShowsTheLotterysDigitCount)
{
    EXPECT_EQ(entryHint(3), QStringLiteral("格式: 123   (输入后 直接按 Enter)"));
    EXPECT_EQ(entryHint(5), QStringLiteral("格式: 12345   (输入后 直接按 Enter)"));
}

class ImportTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The store was built with nothing but the path; the database has to exist before the
        // first call that uses it.
        ASSERT_TRUE(DrawStore::createDatabase(dir.file(QStringLiteral("MDB.db"))));
        ASSERT_TRUE(store.addLottery(lottery));
    }
    void TearDown() override { store.closeThreadConnection(); }
    // A failed read looks like an empty table here.
    QStringList stored() { return store.loadDraws(lottery).valueOr({}); }
    // Must stay declared before the store, whose initialiser takes its path from this folder.
    TestSupport::TempFolder dir;
    DrawStore store{dir.file(QStringLiteral("MDB.db"))};
    LotteryInfo lottery{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};
};

TEST_F(ImportTest, SeparateDigitsFormOneNumberAndTheBadLineStopsTheRest)
{
    ASSERT_TRUE(store.addDraw(lottery, QStringLiteral("2024000"), QStringLiteral("000")));
    int lastProgress = -1;
    // With three digits per draw, 3 8 1 becomes 381, the blank line is skipped and 12 3 becomes
    // 123. The two digits of 2024003 stop the import, so 2024004 is not stored although it is
    // valid. The returned lines begin with the known ones passed in.
    const ImportResult r =
        importDrawLines(store, lottery,
                        {QStringLiteral("2024001 3 8 1"), QString(), QStringLiteral("2024002 12 3"),
                         QStringLiteral("2024003 12"), QStringLiteral("2024004 555")},
                        false, {QStringLiteral("2024000 000")}, [&](int p) { lastProgress = p; });
    EXPECT_EQ(r.error, QStringLiteral("第2024003期 奖号格式有问题"));
    EXPECT_EQ(r.stored, 2);
    EXPECT_EQ(r.lines, (QStringList{QStringLiteral("2024000 000"), QStringLiteral("2024001 381"),
                                    QStringLiteral("2024002 123")}));
    EXPECT_EQ(stored(), r.lines);
    EXPECT_LT(lastProgress, 100); // stopped early
}

TEST_F(ImportTest, ReplaceClearsFirstAndDuplicatesAreNotLookedFor)
{
    ASSERT_TRUE(store.addDraw(lottery, QStringLiteral("1"), QStringLiteral("111")));
    // With the replace flag set, the old draw disappears from the table and from the returned
    // lines, even though it is passed in as known.
    const ImportResult r = importDrawLines(store, lottery, {QStringLiteral("2 222"), QStringLiteral("2 222")},
                                           true, {QStringLiteral("1 111")});
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("2 222"), QStringLiteral("2 222")}));
    EXPECT_EQ(r.lines, stored());
    // A non-numeric issue is a format error of its line, not a database failure.
    const ImportResult bad =
        importDrawLines(store, lottery, {QStringLiteral("3 333"), QStringLiteral("x 444")}, false, r.lines);
    EXPECT_EQ(bad.error, QStringLiteral("第x期 奖号格式有问题"));
    // Two draws from before plus 3 333, which came ahead of the bad line and stays.
    EXPECT_EQ(stored().size(), 3);
}

// 导入 覆盖 takes every line of the file that is a draw of the lottery and
// counts the others; a file without a single draw is refused before
// anything is deleted, one with lines it skips is asked about.
TEST_F(ImportTest, ReplacingTakesEveryDrawOfTheFileAndNeverEmptiesTheLotteryByMistake)
{
    const QString padded = QStringLiteral("2024009 999") + QString(kMaxSourceLineBytes, u' ');
    struct Case
    {
        const char *name;
        QStringList file;
        QStringList draws; // what the lottery has afterwards; empty: the file is refused
        int skipped = 0;
        qsizetype firstSkipped = 0;
    };
    const Case cases[] = {
        {"every line a draw, blank lines between",
         {QStringLiteral("2024001 3 8 1"), QString(), QStringLiteral("  "), QStringLiteral("2024002 123")},
         {QStringLiteral("2024001 381"), QStringLiteral("2024002 123")}},
        {"the lines that are no draw are skipped, not where reading stops",
         {QStringLiteral("体彩排列3 开奖号码"), QStringLiteral("2024001 381"), QStringLiteral("2024002 1234"),
          QStringLiteral("x 555"), QStringLiteral("2024003 555")},
         {QStringLiteral("2024001 381"), QStringLiteral("2024003 555")},
         3,
         1},
        {"no line", {}, {}},
        {"only blank lines", {QString(), QStringLiteral(" ")}, {}},
        {"another lottery's numbers",
         {QStringLiteral("2024001 12345"), QStringLiteral("2024002 67890")},
         {},
         2,
         1},
        {"a draw padded past the line ceiling", {padded}, {}, 1, 1},
        {"draws without line breaks", {QStringLiteral("2024001 381 2024002 123 2024003 555")}, {}, 1, 1},
    };
    const QStringList old = {QStringLiteral("2023001 111"), QStringLiteral("2023002 222")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(
            store.replaceDraws(lottery, {{QStringLiteral("2023001"), QStringLiteral("111"), {}, {}},
                                         {QStringLiteral("2023002"), QStringLiteral("222"), {}, {}}}));
        const DrawFileReading file = readDrawFile(c.file, lottery.digits);
        EXPECT_EQ(file.skipped, c.skipped);
        EXPECT_EQ(file.firstSkipped, c.firstSkipped);
        const Result<std::optional<QString>> question = replacementQuestion(lottery, file, old.size());
        const ImportResult r = importDrawLines(store, lottery, c.file, true, old);
        EXPECT_FALSE(r.writeFailed);
        EXPECT_EQ(r.stored, c.draws.size());
        if (c.draws.isEmpty()) {
            ASSERT_FALSE(question);
            EXPECT_EQ(question.error(), QStringLiteral("文件中没有 体彩排列3 的开奖数据 (每行 \"期号 号码\", "
                                                       "号码为 3 位数字), 未导入, 现有的开奖数据不变。"));
            EXPECT_EQ(r.error, question.error());
            EXPECT_EQ(r.lines, old);
            EXPECT_EQ(stored(), old);
            continue;
        }
        ASSERT_TRUE(question) << question.error().toStdString();
        EXPECT_EQ(r.lines, c.draws);
        EXPECT_EQ(stored(), c.draws);
        if (c.skipped == 0) {
            EXPECT_FALSE(question->has_value());
            EXPECT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        } else {
            EXPECT_EQ(question->value_or(QString()),
                      QStringLiteral("文件中有 3 行不是 体彩排列3 的开奖数据 (从第 1 行起), 将被跳过。\n"
                                     "覆盖后 体彩排列3 只有文件中的 2 期开奖数据, 现有的 2 期将被删除。\n\n"
                                     "确定要覆盖吗?"));
            EXPECT_EQ(r.error, QStringLiteral("已导入 2 期, 跳过了 3 行不是开奖数据的内容 (从第 1 行起)。"));
        }
    }
}
