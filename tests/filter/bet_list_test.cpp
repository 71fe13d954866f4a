/*
 * Checks the functions behind a list of three-digit bets against literal expected values: building
 * numbers from one digit set per position, filtering them by type, resolving quick selections,
 * cleaning typed input, and preparing lines and names for saving. The functions are called
 * directly and nothing is written to disk. Where a test loops over a table, SCOPED_TRACE puts the
 * current entry into the failure text. The tests share just one constant string of the ten digits,
 * so they can run in any order.
 */
#include "filter/bet_list.h"
#include "support/print_to.h"

#include <gtest/gtest.h>

#include <set>

using namespace Qt::StringLiterals;

namespace {

const QString kAll = u"0123456789"_s;

struct GenerationCase
{
    BetType type;
    qsizetype count;
    const char16_t *first;
    const char16_t *last;
};

TEST(BetList, GenerationWithAllDigitsByType)
{
    // The counts follow from the digits: 10*10*10 = 1000 in all, 10*9*3 = 270 with exactly two
    // equal digits, 10*9*8 = 720 with three different ones. The ten triples such as 000 belong to
    // neither group, hence 270 + 720 = 990.
    const GenerationCase cases[] = {
        {BetType::All, 1000, u"000", u"999"},
        {BetType::Group3, 270, u"001", u"998"},
        {BetType::Group6, 720, u"012", u"987"},
    };
    for (const GenerationCase &c : cases) {
        SCOPED_TRACE(int(c.type));
        const QStringList bets = betsFromDigits(kAll, kAll, kAll, c.type);
        ASSERT_EQ(bets.size(), c.count);
        EXPECT_EQ(bets.first(), QString::fromUtf16(c.first));
        EXPECT_EQ(bets.last(), QString::fromUtf16(c.last));
        QStringList sorted = bets;
        sorted.sort();
        EXPECT_EQ(sorted, bets) << "ascending with all digits";
        // The sorted comparison would still pass with equal neighbours; the set is what rules out
        // duplicates.
        EXPECT_EQ(std::set<QString>(bets.begin(), bets.end()).size(), size_t(c.count));
    }
}

TEST(BetList, GenerationFollowsGridOrderAndType)
{
    EXPECT_EQ(betsFromDigits(u"1"_s, u"1"_s, u"1"_s, BetType::Group6), QStringList());
    EXPECT_EQ(betsFromDigits(u"1"_s, u"1"_s, u"1"_s, BetType::Group3), QStringList());
    EXPECT_EQ(betsFromDigits(u"1"_s, u"1"_s, u"1"_s, BetType::All), QStringList{u"111"_s});
    // The combinations are 112, 113, 212 and 213; the last has three different digits, so Group3
    // drops it.
    EXPECT_EQ(betsFromDigits(u"12"_s, u"1"_s, u"23"_s, BetType::Group3),
              (QStringList{u"112"_s, u"113"_s, u"212"_s}));
    // Digits are taken in the order given, not sorted: 9 stands before 1, so 905 precedes 105.
    EXPECT_EQ(betsFromDigits(u"91"_s, u"0"_s, u"5"_s, BetType::All), (QStringList{u"905"_s, u"105"_s}));
    EXPECT_EQ(betsFromDigits({}, kAll, kAll, BetType::All), QStringList());
}

TEST(BetList, TypeAcceptance)
{
    struct Case
    {
        const char16_t *number;
        bool group3;
        bool group6;
    };
    const Case cases[] = {
        {u"000", false, false}, {u"001", true, false}, {u"010", true, false}, {u"100", true, false},
        {u"123", false, true},  {u"998", true, false}, {u"12", false, false}, {u"1234", false, false},
    };
    for (const Case &c : cases) {
        const QString n = QString::fromUtf16(c.number);
        SCOPED_TRACE(n.toStdString());
        EXPECT_EQ(Bet_Type_Accepts(BetType::Group3, n), c.group3);
        EXPECT_EQ(Bet_Type_Accepts(BetType::Group6, n), c.group6);
        // For these inputs All depends on the length alone: 000 passes although both groups refuse
        // it, while 12 and 1234 fail for each type.
        EXPECT_EQ(Bet_Type_Accepts(BetType::All, n), n.size() == 3);
    }
}

TEST(BetList, QuickSelections)
{
    const QStringList items = quickSelectionItems();
    ASSERT_EQ(items.size(), 16);
    EXPECT_EQ(items.first(), u"选号"_s);
    struct Case
    {
        const char16_t *item;
        const char16_t *current;
        const char16_t *digits;
    };
    // The inversion 反选 is the entry whose result depends on the current digits: 13579 becomes
    // 02468, and an empty selection becomes all ten. The 路 entries group digits by remainder
    // modulo 3, so 1路 is 147. The caption 选号 and an unknown entry both give no digits, even with
    // some selected.
    const Case cases[] = {
        {u"选号", u"123", u""},        {u"全选", u"", u"0123456789"}, {u"反选", u"13579", u"02468"},
        {u"反选", u"", u"0123456789"}, {u"反选", u"0123456789", u""}, {u"全清", u"123", u""},
        {u"奇数", u"", u"13579"},      {u"偶数", u"", u"02468"},      {u"质数", u"", u"12357"},
        {u"合数", u"", u"04689"},      {u"大数", u"", u"56789"},      {u"小数", u"", u"01234"},
        {u"0路", u"", u"0369"},        {u"1路", u"", u"147"},         {u"2路", u"", u"258"},
        {u"大号", u"", u"789"},        {u"中号", u"", u"3456"},       {u"小号", u"", u"012"},
        {u"其它", u"1", u""},
    };
    for (const Case &c : cases) {
        const QString item = QString::fromUtf16(c.item);
        SCOPED_TRACE(item.toStdString());
        EXPECT_EQ(quickSelectionDigits(item, QString::fromUtf16(c.current)), QString::fromUtf16(c.digits));
    }
    EXPECT_EQ(digitWords(u"0369"_s), u"0 3 6 9"_s);
    EXPECT_EQ(digitWords({}), QString());
}

TEST(BetList, TypedNumbers)
{
    struct Case
    {
        const char16_t *typed;
        const char16_t *number; // nullptr: refused
    };
    // Characters outside 0..9 are dropped first, then exactly three digits must remain: "a1b2c3d"
    // leaves 123, but "1234" is refused, not cut short.
    const Case cases[] =
        {
            {u"123", u"123"},     {u"1-2-3", u"123"}, {u" 0 0 7 ", u"007"},
            {u"a1b2c3d", u"123"}, {u"12", nullptr},   {u"1234", nullptr},
            {u"", nullptr},       {u"abc", nullptr},  {u"１２３", nullptr}, // full-width digits are not 0..9
        };
    for (const Case &c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(typed.toStdString());
        const std::optional<QString> got = normalizeBetInput(typed);
        if (c.number) {
            ASSERT_TRUE(got.has_value());
            EXPECT_EQ(*got, QString::fromUtf16(c.number));
        } else {
            EXPECT_FALSE(got.has_value());
        }
    }
}

TEST(BetList, FileLinesAndNames)
{
    EXPECT_EQ(betFileLines({u"012"_s, u"999"_s}), (QStringList{u"0 1 2"_s, u"9 9 9"_s}));
    EXPECT_EQ(betFileLines({}), QStringList());
    EXPECT_EQ(betFileName(u"/tmp/bets"_s), u"/tmp/bets.txt"_s);
    EXPECT_EQ(betFileName(u"/tmp/bets.txt"_s), u"/tmp/bets.txt"_s);
    EXPECT_EQ(betFileName(u"/tmp/bets.dat"_s), u"/tmp/bets.dat"_s);
    // The dot in a.dir belongs to the folder, so the name still counts as having no extension.
    EXPECT_EQ(betFileName(u"/tmp/a.dir/bets"_s), u"/tmp/a.dir/bets.txt"_s);
    EXPECT_EQ(betFileName({}), QString());
}

} // namespace
