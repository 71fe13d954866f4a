/*
 * Checks how free text is cut into three-character numbers, how number files are read, and how a
 * list is laid out again in lines. Parsing takes each line by itself as pieces parted by blanks,
 * while reading a file yields either its numbers or a failure with a reason. The last test parses
 * written lines back and expects the list they came from.
 */
#include "common/text_file.h"
#include "filter/number_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

TEST(NumberText, AcceptedFormsAndWhatIsDropped)
{
    const auto L = [](std::initializer_list<const char *> items) {
        QStringList out;
        for (const char *s : items)
            out.append(QString::fromLatin1(s));
        return out;
    };
    // Short pieces are collected until they make three characters: 12 and 3 give 123, then 4 and
    // 56 give 456. When the collected text grows past three, as with 12 and 345, only a piece that
    // is three long by itself counts. Leftovers at the end of a line are lost, so 1 2 3 4 gives
    // just 123.
    const struct
    {
        const char *what;
        QStringList lines;
        QStringList numbers;
    } cases[] = {
        {"three-character tokens", {QStringLiteral("123 456  789")}, L({"123", "456", "789"})},
        {"one-character tokens grouped", {QStringLiteral("1 2 3 4")}, L({"123"})},
        {"two then one, one then two", {QStringLiteral("12 3 4 56")}, L({"123", "456"})},
        {"too long accumulator keeps a three-piece", {QStringLiteral("12 345")}, L({"345"})},
        {"a long piece alone gives nothing", {QStringLiteral("1234")}, L({})},
        {"long piece between numbers", {QStringLiteral("123 4567 890")}, L({"123", "890"})},
        {"nothing carries over lines", {QStringLiteral("1 2"), QStringLiteral("3")}, L({})},
        {"no normalisation", {QStringLiteral("007 007 abc")}, L({"007", "007", "abc"})},
        {"tab is part of a piece", {QStringLiteral("1\t2 345")}, L({"1\t2", "345"})},
        {"blank lines", {QString(), QStringLiteral("   "), QStringLiteral("321")}, L({"321"})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Parse_Number_Text(c.lines), c.numbers) << c.what;
}

TEST(NumberText, ReadsFilesInGbkOrUtf8AndUnreadableFilesAreFailures)
{
    TestSupport::TempFolder dir;
    // The two-character heading and 123 would make five characters together, so 123 counts by
    // itself, as 345 does after 12 in the table above.
    dir.write(QStringLiteral("n.txt"), TextFile::encodeGbk(u"号码 123 4 5 6\r\n789\r\n"));
    EXPECT_EQ(Read_Number_File(dir.file(QStringLiteral("n.txt"))).valueOr({}),
              (QStringList{QStringLiteral("123"), QStringLiteral("456"), QStringLiteral("789")}));
    dir.write(QStringLiteral("empty.txt"), {});
    const Result<QStringList> empty = Read_Number_File(dir.file(QStringLiteral("empty.txt")));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    // Missing, too large to be a number list, a device: a reason, never an
    // empty list, and memory is not exhausted.
    for (const QString &path : {dir.file(QStringLiteral("missing.txt")),
                                dir.oversized(QStringLiteral("big.txt")), QStringLiteral("/dev/zero")}) {
        const Result<QStringList> read = Read_Number_File(path);
        EXPECT_FALSE(read) << path.toStdString();
        EXPECT_FALSE(read.error().isEmpty()) << path.toStdString();
    }
}

TEST(NumberText, WritesKPerLineWithTheShortLastLineKeepingItsBlank)
{
    // Twenty-five numbers at ten per line make two full lines and one of five; parsing back must
    // ignore the blank that ends the short one.
    QStringList numbers;
    for (int i = 0; i < 25; ++i)
        numbers.append(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
    const QStringList lines = Write_Number_Lines(numbers, 10);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("000 001 002 003 004 005 006 007 008 009"));
    EXPECT_EQ(lines[2], QStringLiteral("020 021 022 023 024 "));
    EXPECT_FALSE(lines[1].endsWith(QLatin1Char(' ')));
    EXPECT_TRUE(Write_Number_Lines({}, 10).isEmpty());
    EXPECT_EQ(Write_Number_Lines({QStringLiteral("123"), QStringLiteral("456")}, 2),
              QStringList{QStringLiteral("123 456")});
    // Written lines read back to the same numbers.
    EXPECT_EQ(Parse_Number_Text(lines), numbers);
}
