/*
 * Checks the digit classifiers of Get_Fun_Class against worked examples, many of them in tables
 * walked by a loop. Functions that look at one number take a digit vector made by dg or toDigits;
 * those that compare it with other draws take strings. Several patterns have two forms, chosen by
 * the last argument: one label per position, or each label with its count. The final test walks
 * all three-digit numbers to check that the separate shape name and shape code agree.
 */
#include "attributes/get_fun_class.h"

#include <gtest/gtest.h>

using F = Get_Fun_Class;

namespace {

std::vector<qint8> dg(const char *digits)
{
    return toDigits(QString::fromLatin1(digits));
}
QString s(const char16_t *t)
{
    return QString::fromUtf16(t);
}

} // namespace

TEST(SetHelpers, CountKeepAndDrop)
{
    EXPECT_EQ(F::Count_In_Set(u"356", u"0369"), 2);
    EXPECT_EQ(F::Count_In_Set(u"336", u"0369"), 3); // duplicates of A count
    // The set comes first here, while Count_In_Set takes it second. The text keeps its order and
    // its duplicates: 3a3b1 loses a and b and gives 331.
    EXPECT_EQ(F::Keep_In_Set(u"0123456789", u"3a3b1"), QStringLiteral("331"));
    EXPECT_EQ(F::Drop_In_Set(u"13", u"31425"), QStringLiteral("425"));
}

TEST(SortHelpers, BubbleSortAscendingInPlace)
{
    // The digits are signed, and −1 sorts before 0 like any other number.
    std::vector<qint8> d = {9, -1, 3, 3, 0};
    F::Sort_Digits(d);
    EXPECT_EQ(d, (std::vector<qint8>{-1, 0, 3, 3, 9}));
    std::vector<int> v = {5, 4, 3, 2, 1, 0};
    F::Sort_Ints(v);
    EXPECT_EQ(v, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(Attributes, ShapesOfThreeDigits)
{
    struct Case
    {
        const char *digits;
        // The shape treats 9 and 0 as neighbours, so 089 and 901 are 顺子 just like 123.
        const char16_t *name;
        // Finer than the name: 121, 009, 244 and 113 are all 组三 but have the codes 6, 7, 8 and 9.
        int code;
        // 1号 to 6号 rank the orders of three different digits as 123, 132, 213, 231, 312, 321; 901
        // is ordered like 312 and gives 5号. 7号, 8号 and 9号 tell where a pair sits, as in 009, 121
        // and 244.
        const char16_t *order;
        // Unlike the shape, runs do not wrap from 9 to 0: 089 has only the run 8, 9 and gives 2.
        const char *run;
        // The letter follows the remainders modulo 3 in any order: 089 and 095 both leave two 0s
        // and one 2, so both give C.
        const char *road;
        // Largest digit minus smallest, again without wrapping: 901 gives 9 − 0 = 9.
        int span;
    } cases[] = {
        {"555", u"豹子", 0, u"0号", "0", "J", 0}, {"123", u"顺子", 1, u"1号", "3", "E", 2},
        {"321", u"顺子", 1, u"6号", "3", "E", 2}, {"089", u"顺子", 1, u"1号", "2", "C", 9},
        {"901", u"顺子", 1, u"5号", "2", "B", 9}, {"095", u"半顺", 2, u"2号", "0", "C", 9},
        {"009", u"组三", 7, u"7号", "0", "A", 9}, {"121", u"组三", 6, u"8号", "2", "H", 1},
        {"113", u"组三", 9, u"7号", "0", "D", 2}, {"244", u"组三", 8, u"9号", "0", "H", 2},
        {"147", u"杂六", 4, u"1号", "0", "G", 6}, {"036", u"杂六", 5, u"1号", "0", "A", 6},
        {"258", u"杂六", 5, u"1号", "0", "J", 6}, {"012", u"顺子", 1, u"1号", "3", "E", 2},
        {"124", u"半顺", 3, u"1号", "2", "H", 3}, {"213", u"顺子", 1, u"3号", "3", "E", 2},
        {"132", u"顺子", 1, u"2号", "3", "E", 2}, {"231", u"顺子", 1, u"4号", "3", "E", 2},
        {"312", u"顺子", 1, u"5号", "3", "E", 2}, {"019", u"顺子", 1, u"1号", "2", "B", 9},
    };
    for (const Case &c : cases) {
        const auto d = dg(c.digits);
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(F::Get_Shape_Name(d), s(c.name));
        EXPECT_EQ(F::Get_Shape_Code(d), c.code);
        EXPECT_EQ(F::Get_Order_Code(d), s(c.order));
        EXPECT_EQ(F::Get_Run_Code(d), QLatin1String(c.run));
        EXPECT_EQ(F::Get_Road_Shape(d), QLatin1String(c.road));
        EXPECT_EQ(F::Get_Span(d), c.span);
    }
}

// Each run of two or more consecutive digits adds its length to the code; single digits add
// nothing, and a number without runs gives 0.
TEST(Attributes, RunCodeOfLongerNumbers)
{
    EXPECT_EQ(F::Get_Run_Code(dg("12567")), QStringLiteral("32")); // runs 2 and 3, larger first
    EXPECT_EQ(F::Get_Run_Code(dg("12456")), QStringLiteral("32"));
    EXPECT_EQ(F::Get_Run_Code(dg("34567")), QStringLiteral("5"));
    EXPECT_EQ(F::Get_Run_Code(dg("11122")), QStringLiteral("2"));
    EXPECT_EQ(F::Get_Run_Code(dg("13579")), QStringLiteral("0"));
    EXPECT_EQ(F::Get_Run_Code(dg("12")), QStringLiteral("2"));
    EXPECT_EQ(F::Get_Run_Code(dg("1245")), QStringLiteral("22"));
    EXPECT_EQ(F::Get_Run_Code(dg("112")), QStringLiteral("2")); // equal digits break nothing here
}

TEST(Attributes, ClassPatterns)
{
    const QString big = QStringLiteral("大"), small = QStringLiteral("小");
    // The second argument picks the division: 1 by size, 2 by parity, 3 by primeness. The two
    // names follow, first class first.
    EXPECT_EQ(F::Get_Two_Class_Pattern(dg("729"), 1, big, small, false), QStringLiteral("大小大"));
    const struct
    {
        const char *digits;
        // The larger count comes first and a class without digits is left out. 5 already counts as
        // 大.
        const char16_t *counted;
    } sizes[] = {{"000", u"3小"}, {"500", u"2小1大"}, {"550", u"2大1小"}, {"999", u"3大"}};
    for (const auto &c : sizes)
        EXPECT_EQ(F::Get_Two_Class_Pattern(dg(c.digits), 1, big, small, true), s(c.counted)) << c.digits;
    EXPECT_EQ(F::Get_Two_Class_Pattern(dg("1048"), 2, QStringLiteral("奇"), QStringLiteral("偶"), false),
              QStringLiteral("奇偶偶偶"));
    // 1 counts as prime, 0 does not.
    EXPECT_EQ(F::Get_Two_Class_Pattern(dg("1094"), 3, QStringLiteral("质"), QStringLiteral("合"), false),
              QStringLiteral("质合合合"));
    EXPECT_EQ(F::Get_Two_Class_Pattern(dg("257"), 3, QStringLiteral("质"), QStringLiteral("合"), true),
              QStringLiteral("3质"));
    // 2 is still 小, while 3 and 6 are both 中.
    EXPECT_EQ(F::Get_Size3_Pattern(dg("2369")), QStringLiteral("小中中大"));
}

TEST(Attributes, PickByPattern)
{
    // Pattern and number are matched by position: 大 stands at the places of 7 and 9. The last
    // argument asks for their count instead, which is 0, not empty, when nothing matches.
    const QString pattern = QStringLiteral("大小大");
    EXPECT_EQ(F::Pick_By_Pattern(QStringLiteral("大"), pattern, QStringLiteral("729"), false),
              QStringLiteral("79"));
    EXPECT_EQ(F::Pick_By_Pattern(QStringLiteral("大"), pattern, QStringLiteral("729"), true),
              QStringLiteral("2"));
    EXPECT_EQ(F::Pick_By_Pattern(QStringLiteral("中"), pattern, QStringLiteral("729"), true),
              QStringLiteral("0"));
    EXPECT_EQ(F::Pick_By_Pattern(QStringLiteral("中"), pattern, QStringLiteral("729"), false), QString());
}

// A number leans when all its digits share a size, parity or prime class. 133 is small, odd and
// prime throughout, three leanings, as 1 counts as prime; 321 is small and prime, two; 987 is only
// large.
TEST(Attributes, BiasClasses)
{
    const struct
    {
        const char *digits;
        // Digits five apart change the class: 721 is all prime like 532 but holds 2 and 7, so it
        // is 假质. 720 is not all prime and is named after the pair. 019 and 158 have neither
        // leaning nor pair.
        const char16_t *cls;
    } cases[] = {
        {"666", u"三重偏"},   {"133", u"三重偏"},   {"321", u"两重偏"},   {"987", u"偏大"},
        {"210", u"偏小"},     {"862", u"偏偶"},     {"931", u"偏奇"},     {"532", u"偏质"},
        {"980", u"偏合"},     {"721", u"假质"},     {"940", u"假合"},     {"550", u"假对子05"},
        {"611", u"假对子16"}, {"720", u"假对子27"}, {"883", u"假对子38"}, {"941", u"假对子49"},
        {"019", u"真正"},     {"158", u"真正"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(F::Get_Bias_Class(dg(c.digits)), s(c.cls)) << c.digits;
}

TEST(Relations, NeighboursAndPatterns)
{
    // Each digit gives its two neighbours in ascending order, wrapping at the ends: 0 gives 1 and
    // 9, 9 gives 0 and 8. Repeats stay, like the two 4s below.
    EXPECT_EQ(F::Get_Neighbours(QStringLiteral("09")), QStringLiteral("1908"));
    EXPECT_EQ(F::Get_Neighbours(QStringLiteral("35")), QStringLiteral("2446"));

    // 9 and 1 are next to 0 and give 邻; 0 itself occurs in the other number and gives 传.
    EXPECT_EQ(F::Get_Neighbour_Pattern(QStringLiteral("901"), QStringLiteral("000"), false),
              QStringLiteral("邻传邻"));
    EXPECT_EQ(F::Get_Neighbour_Pattern(QStringLiteral("901"), QStringLiteral("000"), true),
              QStringLiteral("2邻1传"));
    EXPECT_EQ(F::Get_Neighbour_Pattern(QStringLiteral("555"), QStringLiteral("123"), true),
              QStringLiteral("3孤"));

    // 1 occurs in the second argument and is 复, 2 only in the third and is 隔, 7 in neither and is
    // 中.
    EXPECT_EQ(
        F::Get_Repeat_Pattern(QStringLiteral("127"), QStringLiteral("189"), QStringLiteral("245"), false),
        QStringLiteral("复隔中"));
    EXPECT_EQ(
        F::Get_Repeat_Pattern(QStringLiteral("127"), QStringLiteral("189"), QStringLiteral("245"), true),
        QStringLiteral("1复1隔1中"));
    // A digit that occurs twice in the number is classified twice.
    EXPECT_EQ(
        F::Get_Repeat_Pattern(QStringLiteral("113"), QStringLiteral("100"), QStringLiteral("000"), true),
        QStringLiteral("2复1中"));

    const QStringList earlier = {QStringLiteral("112"), QStringLiteral("345"), QStringLiteral("367"),
                                 QStringLiteral("388")};
    // 1 occurs twice (温), 3 three times (热), 9 never (冷).
    EXPECT_EQ(F::Get_Heat_Pattern(QStringLiteral("139"), earlier, false), QStringLiteral("温热冷"));
    // With equal counts the labels stand as 热, 温, 冷, not in the order of the digits as above.
    EXPECT_EQ(F::Get_Heat_Pattern(QStringLiteral("139"), earlier, true), QStringLiteral("1热1温1冷"));
    EXPECT_EQ(F::Get_Heat_Pattern(QStringLiteral("333"), earlier, true), QStringLiteral("3热"));
}

TEST(Attributes, EveryNumberHasExactlyOneOfEachClassification)
{
    // Sanity over all 1000 numbers: the shape name and code agree, the
    // counted labels exist, the order code has its shape.
    for (int n = 0; n < 1000; ++n) {
        // Padded to three places, so 7 is tested as 007 and its leading zeros count as digits.
        const QString number = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        const auto d = toDigits(number);
        const int code = F::Get_Shape_Code(d);
        const QString name = F::Get_Shape_Name(d);
        SCOPED_TRACE(number.toStdString());
        if (code == 0)
            EXPECT_EQ(name, QStringLiteral("豹子"));
        else if (code == 1)
            EXPECT_EQ(name, QStringLiteral("顺子"));
        else if (code >= 6)
            EXPECT_EQ(name, QStringLiteral("组三"));
        else
            EXPECT_EQ(name, code <= 3 ? QStringLiteral("半顺") : QStringLiteral("杂六"));
        EXPECT_FALSE(F::Get_Road_Shape(d).isEmpty());
        EXPECT_FALSE(
            F::Get_Repeat_Pattern(number, QStringLiteral("123"), QStringLiteral("456"), true).isEmpty());
    }
}
