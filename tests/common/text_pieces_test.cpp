/*
 * Checks two helpers for separated text: Split_Str, which cuts a text at a separator, and
 * Has_Word, which looks for a whole word in a list.
 */
#include "common/text_pieces.h"

#include <gtest/gtest.h>

TEST(SplitStr, DropsBlankPiecesUnlessAskedToKeepThem)
{
    const QString text = QStringLiteral("  5 12  ");
    EXPECT_EQ(Split_Str(QStringLiteral(" "), text), (QStringList{QStringLiteral("5"), QStringLiteral("12")}));
    // Every space cuts: the two in front give two empty pieces, the one between 5 and 12 gives
    // none, and the two at the end give two more, six pieces in all.
    EXPECT_EQ(
        Split_Str(QStringLiteral(" "), text, true),
        (QStringList{QString(), QString(), QStringLiteral("5"), QStringLiteral("12"), QString(), QString()}));
    EXPECT_EQ(Split_Str(QStringLiteral(" "), QStringLiteral("a  b")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(Split_Str(QStringLiteral(" "), QString()).isEmpty());
    // Nothing to cut still counts as one empty piece when empties are kept.
    EXPECT_EQ(Split_Str(QStringLiteral(" "), QString(), true), QStringList{QString()});
    // A trailing separator gives no empty last piece unless empties are kept.
    EXPECT_EQ(Split_Str(QStringLiteral("&"), QStringLiteral("a~1&b~2&")),
              (QStringList{QStringLiteral("a~1"), QStringLiteral("b~2")}));
    EXPECT_EQ(Split_Str(QStringLiteral("&"), QStringLiteral("a&"), true),
              (QStringList{QStringLiteral("a"), QString()}));
    // Kept pieces are not trimmed; a piece of control characters counts as blank.
    EXPECT_EQ(Split_Str(QStringLiteral(","), QStringLiteral(" x ,\t,y")),
              (QStringList{QStringLiteral(" x "), QStringLiteral("y")}));
}

TEST(HasWord, OnlySpacesDelimitWords)
{
    // "112 123" contains the digits 12 but not the word, and a comma does not end a word. An empty
    // word is not found in "12".
    struct Case
    {
        const char *word, *list;
        bool expected;
    } cases[] = {
        {"12", "112 12", true}, {"12", "112 123", false}, {"12", "12,13", false},   {"12", "12", true},
        {"12", "5 12 7", true}, {"12", "", false},        {"", "12", false},        {"-1", "0 -1 2", true},
        {"1", "11 21 1", true}, {"1", "11 21", false},    {"57", "55 57 57", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Has_Word(QLatin1String(c.word), QLatin1String(c.list)), c.expected)
            << c.word << " in '" << c.list << "'";
}
