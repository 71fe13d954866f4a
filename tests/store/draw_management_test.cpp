#include "store/draw_management.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

TEST(DrawManagement, NextIssueKeepsLeadingZeros)
{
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
        ASSERT_TRUE(DrawStore::createDatabase(dir.file(QStringLiteral("MDB.db"))));
        ASSERT_TRUE(store.addLottery(lottery));
    }
    void TearDown() override { store.closeThreadConnection(); }
    QStringList stored() { return store.loadDraws(lottery).valueOr({}); }
    TestSupport::TempFolder dir;
    DrawStore store{dir.file(QStringLiteral("MDB.db"))};
    LotteryInfo lottery{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};
};

TEST_F(ImportTest, SeparateDigitsFormOneNumberAndTheBadLineStopsTheRest)
{
    ASSERT_TRUE(store.addDraw(lottery, QStringLiteral("2024000"), QStringLiteral("000")));
    int lastProgress = -1;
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
    const ImportResult r = importDrawLines(store, lottery, {QStringLiteral("2 222"), QStringLiteral("2 222")},
                                           true, {QStringLiteral("1 111")});
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("2 222"), QStringLiteral("2 222")}));
    EXPECT_EQ(r.lines, stored());
    // A non-numeric issue is a format error of its line, not a database failure.
    const ImportResult bad =
        importDrawLines(store, lottery, {QStringLiteral("3 333"), QStringLiteral("x 444")}, false, r.lines);
    EXPECT_EQ(bad.error, QStringLiteral("第x期 奖号格式有问题"));
    EXPECT_EQ(stored().size(), 3);
}
