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

// A line is trimmed and cut at every blank; the first piece is the issue,
// the others joined the number. Lines of one blank are cut at once, so
// the cases near that shape matter most.
TEST(DrawText, SplitLineCutsAtBlanksAfterTrimming)
{
    struct Case
    {
        QString line;
        QString issue;
        QString number;
    } cases[] = {
        {u"2024001 381"_s, u"2024001"_s, u"381"_s},
        {u"2024001 3 8 1"_s, u"2024001"_s, u"381"_s},
        {u" 2024001 381"_s, u"2024001"_s, u"381"_s},
        {u"2024001 381\t"_s, u"2024001"_s, u"381"_s},
        {u"2024001\u3000381"_s, u"2024001\u3000381"_s, QString()}, // not a blank, but trimmed away at an end
        {u"\u30002024001 381"_s, u"2024001"_s, u"381"_s},
        {u"2024001  381"_s, u"2024001"_s, u"381"_s},
        {u"2024001\t381"_s, u"2024001\t381"_s, QString()},
        {u"2024001 \t"_s, u"2024001"_s, QString()},
        {u"a\u0001 381"_s, u"a\u0001"_s, u"381"_s},
        {u"\u0001 381"_s, u"381"_s, QString()}, // a piece of controls alone is dropped
        {u"2024001 "_s, u"2024001"_s, QString()},
        {u" "_s, QString(), QString()},
    };
    for (const Case &c : cases) {
        const DrawText::DrawLine d = DrawText::splitLine(c.line);
        EXPECT_EQ(d.issue, c.issue) << c.line.toStdString();
        EXPECT_EQ(d.number, c.number) << c.line.toStdString();
    }
}
