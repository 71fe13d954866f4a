/*
 * Checks that quotePiece returns a text within the limit unchanged and cuts a longer one, marking
 * the cut with an ellipsis that comes on top of the limit.
 */
#include "common/quote_piece.h"

#include <gtest/gtest.h>

TEST(QuotePiece, QuotesAShortFieldWholeAndCutsALongOne)
{
    // With a limit of 3, "ab" and half of this pair would fit, so the cut moves back to 2.
    const QString emoji = QStringLiteral("😀"); // two UTF-16 units
    const struct
    {
        const char *what;
        QString text;
        qsizetype max;
        QString quoted;
    } cases[] = {
        {"empty", QString(), 40, QString()},
        {"exactly the limit", QString(40, u'x'), 40, QString(40, u'x')},
        {"one past the limit", QString(41, u'x'), 40, QString(40, u'x') + u'…'},
        {"a long field", QString(100000, u'和'), 40, QString(40, u'和') + u'…'},
        {"no half surrogate pair", QStringLiteral("ab") + emoji + QStringLiteral("cd"), 3,
         QStringLiteral("ab…")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(quotePiece(c.text, c.max), c.quoted) << c.what;
}
