/*
 * Checks the item values of three-digit numbers in two ways. The first test feeds chosen digits to
 * itemValue and compares the exact text. The second reads the generated table of theoretical
 * counts, where an item's name is the section and each value a key, and holds it against known
 * figures, a brute-force count and the total of 1000 numbers.
 */
#include "attributes/get_fun_class.h"
#include "charts/stat_items.h"
#include "common/ini_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace StatItems;

TEST(StatItems, ValuesOfOneNumber)
{
    const struct
    {
        int type;
        int a, b, c;
        // Several values stand in one text, parted by spaces, with order and repeats kept: type 22
        // of 5 5 7 gives a+b, a+c, b+c = 10 12 12.
        const char16_t *value;
    } cases[] = {
        {4, 7, 2, 5, u"2"},
        {5, 7, 2, 5, u"5"},
        {8, 7, 2, 9, u"2大1小"},
        {16, 3, 2, 1, u"6号"},
        {17, 0, 0, 9, u"7.奇点半顺组三"},
        {18, 1, 4, 7, u"030"},
        {19, 7, 2, 5, u"122"},
        {20, 7, 4, 1, u"1大1中1小"},
        {22, 5, 5, 7, u"10 12 12"},
        {31, 1, 5, 3, u"-4 -2 2"},
        {35, 1, 5, 3, u"4 2 2"},
        {39, 0, 1, 9, u"真正"},
        {40, 5, 5, 0, u"假对子"},
        {40, 6, 6, 6, u"偏态"},
        {45, 5, 7, 5, u"55 57 57"},
        {47, 1, 2, 3, u"0123 1234 1235 1236 1237 1238 1239"},
        {47, 1, 1, 3, u""},
        {52, 1, 1, 1, u""}, // a triple is no 组三
    };
    for (const auto &c : cases)
        EXPECT_EQ(itemValue(c.type, c.a, c.b, c.c), QString::fromUtf16(c.value)) << "type " << c.type;
    // Codes of the other shapes list every combination holding the number's digits.
    const QStringList z3 = itemValue(52, 1, 1, 3).split(QLatin1Char(' '));
    // An empty value would still split into one empty string, so the size alone would read 1, not
    // 0.
    EXPECT_EQ(z3.size(), 28); // {1,3} plus two of the other eight digits
    EXPECT_EQ(z3.first(), QStringLiteral("0123"));
    EXPECT_EQ(z3.last(), QStringLiteral("1389"));
    // 84 is the number of ways to add three of the other nine digits to 1; 21 below is 1 2 3 plus
    // two of the other seven.
    EXPECT_EQ(itemValue(57, 1, 1, 1).split(QLatin1Char(' ')).size(), 84);
    EXPECT_EQ(itemValue(61, 1, 2, 3).split(QLatin1Char(' ')).size(), 21);
}

TEST(StatItems, TheoreticalCountsMatchAnIndependentCount)
{
    // Read the generated file of the built program folder.
    const IniFile ini(TestSupport::builtProgramFolder() + QStringLiteral("YiLouCanShu.ini"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("和值"), QStringLiteral("0")), 1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("和值"), QStringLiteral("13")), 75);
    EXPECT_EQ(ini.readInteger(QStringLiteral("和值"), QStringLiteral("27")), 1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("跨度"), QStringLiteral("0")), 10);
    // Digits 0 and 9 with a third from 1 to 8 give 8 × 6 = 48 orders; 009 and 099 add 3 each, so
    // 54.
    EXPECT_EQ(ini.readInteger(QStringLiteral("跨度"), QStringLiteral("9")), 54);
    EXPECT_EQ(ini.readInteger(QStringLiteral("群号"), QStringLiteral("0号")), 10);
    EXPECT_EQ(ini.readInteger(QStringLiteral("群号"), QStringLiteral("1号")), 120);
    EXPECT_EQ(ini.readInteger(QStringLiteral("连号"), QStringLiteral("0.豹子")), 10);
    EXPECT_EQ(ini.readInteger(QStringLiteral("百位减十位"), QStringLiteral("-9")), 10);
    // The key counts digits per remainder of 3, one of each here: 4 × 3 × 3 choices in 6 orders
    // make 216.
    EXPECT_EQ(ini.readInteger(QStringLiteral("组选012路"), QStringLiteral("111")), 216);
    // 任意位和 of 5 5 7 holds 12 twice; such a number counts once.
    int sum12 = 0;
    for (int n = 0; n < 1000; ++n) {
        const int a = n / 100, b = n / 10 % 10, c = n % 10;
        if (a + b == 12 || a + c == 12 || b + c == 12)
            ++sum12;
    }
    EXPECT_EQ(ini.readInteger(QStringLiteral("任意位和"), QStringLiteral("12")), sum12);

    // Every single-valued item's counts add up to the 1000 numbers.
    for (int type = 1; type <= 41; ++type) {
        // A multi-valued item can enter one number under several values, as 5 5 7 under 10 and 12,
        // so its total need not be 1000.
        if (isMultiValued(type))
            continue;
        int total = 0;
        for (const QString &key : ini.readSection(itemName(type)))
            total += ini.readInteger(itemName(type), key);
        EXPECT_EQ(total, 1000) << itemName(type).toStdString();
    }
}
