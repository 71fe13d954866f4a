/*
 * Tests the parser that turns draw lines into the form issue, space, number. One test covers the
 * accepted spellings, the other the point where parsing stops, with the lines kept and the issue
 * reported.
 */
#include "store/draw_text.h"
#include "support/print_to.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DrawText, AcceptsBothNumberShapesAndNormalisesThem)
{
    // The digits may be split in any way as long as their total fits: 12 345 has five and becomes
    // 12345. Runs of blanks count as one separator.
    struct Case
    {
        QString line;
        int digits;
        QString expected;
    } cases[] = {
        {u"2024001 381"_s, 3, u"2024001 381"_s},      {u"2024001 3 8 1"_s, 3, u"2024001 381"_s},
        {u"  08001   3  8 1  "_s, 3, u"08001 381"_s}, // leading zeros of the issue stay
        {u"2024001 12345"_s, 5, u"2024001 12345"_s},  {u"2024001 1 2 3 4 5"_s, 5, u"2024001 12345"_s},
        {u"2024001 12 345"_s, 5, u"2024001 12345"_s},
    };
    for (const Case &c : cases) {
        const DrawText::ParseResult r = DrawText::parse({c.line}, c.digits);
        EXPECT_TRUE(r.ok()) << c.line.toStdString();
        EXPECT_EQ(r.lines, QStringList{c.expected});
    }
}

TEST(DrawText, StopsAtTheFirstBadNumberAndKeepsWhatCameBefore)
{
    struct Case
    {
        // The bad numbers have too few or too many digits, a letter, full-width digits or nothing
        // after the issue. Only plain ASCII digits count.
        QString bad;
        QString issue;
    } cases[] = {
        {u"2024003 38"_s, u"2024003"_s},  {u"2024003 3812"_s, u"2024003"_s},
        {u"2024003 3a1"_s, u"2024003"_s}, {u"2024003 ３８１"_s, u"2024003"_s},
        {u"2024003"_s, u"2024003"_s},     {u"2024003 3 8"_s, u"2024003"_s},
    };
    for (const Case &c : cases) {
        // The empty line must be skipped without ending the walk, and the valid line after the bad
        // one must not show up in the result.
        const QStringList lines = {u"2024001 381"_s, QString(), u"2024002 1 2 3"_s, c.bad, u"2024004 555"_s};
        const DrawText::ParseResult r = DrawText::parse(lines, 3);
        EXPECT_FALSE(r.ok()) << c.bad.toStdString();
        EXPECT_EQ(r.badIssue, c.issue);
        EXPECT_EQ(r.error, u"第"_s + c.issue + u"期 奖号格式有问题"_s);
        EXPECT_EQ(r.lines, (QStringList{u"2024001 381"_s, u"2024002 123"_s}));
    }
}
