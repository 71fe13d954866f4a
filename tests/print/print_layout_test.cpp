/*
 * Checks the way from a list of numbers to printed pages: numbers are laid out as text lines,
 * written with title and count to print_data.txt and Sys_Set.ini, read back, and split into pages.
 * Layout, title and paging are pure calls compared with tables of cases. The file tests use a
 * temporary folder and compare raw bytes where encoding and line ends matter. Reading has to keep
 * two outcomes apart: nothing to print, and data that could not be read.
 */
#include "common/ini_file.h"
#include "common/text_file.h"
#include "print/print_layout.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;
using TestSupport::TempFolder;

namespace {

// Seven numbers at three per line and two lines per group make two full lines, a group break and a
// rest of one, 901.
const QStringList kSeven = {u"123"_s, u"456"_s, u"789"_s, u"012"_s, u"345"_s, u"678"_s, u"901"_s};

} // namespace

TEST(PrintLayout, LinesFollowColumnsGroupsSeparatorAndNumbering)
{
    // Each item without numbering starts with three blanks, followed by its characters joined by
    // the separator. An empty line follows every perGroup lines, even at the end of the list: six
    // numbers at three per line and two lines per group give two lines and an empty one. A
    // perGroup of 0 or less gives no empty lines, and a perLine below 1 counts as 1.
    const struct
    {
        const char *what;
        QStringList numbers;
        QString sep;
        int perLine;
        int perGroup;
        bool numbering;
        QStringList expected;
    } cases[] = {
        {"two full lines, a group break, the rest",
         kSeven,
         u","_s,
         3,
         2,
         false,
         {u"   1,2,3   4,5,6   7,8,9"_s, u"   0,1,2   3,4,5   6,7,8"_s, QString(), u"   9,0,1"_s}},
        {"a group ending with the list still gets its empty line",
         kSeven.mid(0, 6),
         u","_s,
         3,
         2,
         false,
         {u"   1,2,3   4,5,6   7,8,9"_s, u"   0,1,2   3,4,5   6,7,8"_s, QString()}},
        {"one line per group",
         kSeven.mid(0, 3),
         u"-"_s,
         2,
         1,
         false,
         {u"   1-2-3   4-5-6"_s, QString(), u"   7-8-9"_s}},
        {"numbering pads to eight characters",
         kSeven.mid(0, 2),
         u"-"_s,
         6,
         5,
         true,
         {u"     1: 1-2-3     2: 4-5-6"_s}},
        {"empty separator writes the digits together",
         kSeven.mid(0, 2),
         QString(),
         6,
         5,
         false,
         {u"   123   456"_s}},
        {"blank separator", kSeven.mid(0, 1), u" "_s, 6, 5, false, {u"   1 2 3"_s}},
        {"per_group 0: no empty lines",
         kSeven.mid(0, 3),
         u","_s,
         1,
         0,
         false,
         {u"   1,2,3"_s, u"   4,5,6"_s, u"   7,8,9"_s}},
        {"negative per_group: no empty lines",
         kSeven.mid(0, 2),
         u","_s,
         1,
         -3,
         false,
         {u"   1,2,3"_s, u"   4,5,6"_s}},
        {"per_line below 1 counts as 1",
         kSeven.mid(0, 2),
         u","_s,
         0,
         0,
         false,
         {u"   1,2,3"_s, u"   4,5,6"_s}},
        {"hand-made entries keep all their characters",
         {u"12"_s, u"1234"_s, u"5"_s},
         u","_s,
         6,
         5,
         false,
         {u"   1,2   1,2,3,4   5"_s}},
        {"nothing to print", {}, u","_s, 6, 5, false, {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(layoutPrintLines(c.numbers, c.sep, c.perLine, c.perGroup, c.numbering), c.expected)
            << c.what;
}

TEST(PrintLayout, NumberingPrefixKeepsLongIndexesWhole)
{
    // The index with its colon and blank is padded on the left to eight characters: five blanks
    // before 1, none before 123456. From seven digits on the prefix grows instead of losing
    // digits.
    const struct
    {
        qint64 index;
        QString expected;
    } cases[] = {
        {1, u"     1: 1,2,3"_s},        {10, u"    10: 1,2,3"_s},         {123456, u"123456: 1,2,3"_s},
        {1234567, u"1234567: 1,2,3"_s}, {12345678, u"12345678: 1,2,3"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(printItem(c.index, u"123"_s, u","_s, true), c.expected) << c.index;
    // Without numbering the index has no effect, and three blanks take the place of the prefix.
    EXPECT_EQ(printItem(12345678, u"123"_s, u","_s, false), u"   1,2,3"_s);

    // Item 10 of a real list: the prefix follows the list position.
    QStringList ten(10, u"000"_s);
    ten[9] = u"999"_s;
    // Ten items at ten per line fit on one line, so its start and its end show the numbers 1 and
    // 10.
    const QStringList lines = layoutPrintLines(ten, u","_s, 10, 5, true);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(u"     1: 0,0,0"_s)) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(u"    10: 9,9,9"_s)) << lines[0].toStdString();
}

TEST(PrintLayout, TitleNamesTheIssueAfterTheNewest)
{
    // The largest 64-bit value still has to be raised by one, to 9223372036854775808, which no
    // longer fits into qint64. Plain signed addition would overflow here, while -5 must still give
    // -4.
    const QString max = QString::number(std::numeric_limits<qint64>::max());
    const struct
    {
        QString cell;
        QString issue;
    } cases[] = {
        {u"2024123"_s, u"2024124"_s},
        {u"0"_s, u"1"_s},
        {u" 42 "_s, u"43"_s},
        {u"abc"_s, u"1"_s},
        {QString(), u"1"_s},
        {u"12.5"_s, u"1"_s},
        {u"20240A"_s, u"1"_s},
        {u"99999999999999999999"_s, u"1"_s}, // beyond 64 bits: not an integer
        {max, u"9223372036854775808"_s},
        {u"-5"_s, u"-4"_s},
    };
    // A cell that is no whole number counts as 0, so the title names issue 1. Blanks around a
    // number are ignored: " 42 " gives 43.
    for (const auto &c : cases)
        EXPECT_EQ(printTitle(u"福彩3D"_s, c.cell), u"福彩3D 第"_s + c.issue + u" 期投注结果"_s)
            << c.cell.toStdString();
}

TEST(PrintLayout, CountFieldValues)
{
    EXPECT_EQ(printCountValue(u"6"_s), 6);
    EXPECT_EQ(printCountValue(u"1000"_s), 1000);
    // The last value is made of digits only but does not fit into an int, so it gives 0 like the
    // words do.
    for (const QString &bad : {QString(), u"abc"_s, u"5x"_s, u"99999999999"_s})
        EXPECT_EQ(printCountValue(bad), 0) << bad.toStdString();
}

TEST(PrintLayout, PrintDataIsGbkCrLfAndSettingsKeepOtherKeys)
{
    TempFolder dir;
    // The settings file already has another section with Chinese text. Writing the print data must
    // add its own section and leave this one as it is.
    ASSERT_TRUE(dir.write(u"Sys_Set.ini"_s, TextFile::encodeGbk(u"[DangQianCp]\r\nCpname=体彩排列3\r\n")));
    const QString title = u"福彩3D 第2024124 期投注结果"_s;
    const QStringList lines = {u"   1,2,3   4,5,6"_s, QString(), u"   组六"_s};
    // The count is passed in on its own and not taken from the lines: here it is 7 with three
    // lines.
    const Status written = Write_Print_Data(dir.path(), lines, title, 7);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();

    // The empty entry becomes a bare CR LF, and the two Chinese characters take two bytes each in
    // GBK.
    EXPECT_EQ(dir.read(u"print_data.txt"_s),
              QByteArray("   1,2,3   4,5,6\r\n\r\n   ") + QByteArray("\xd7\xe9\xc1\xf9", 4) + "\r\n");
    const QByteArray ini = dir.read(u"Sys_Set.ini"_s);
    EXPECT_TRUE(ini.contains(TextFile::encodeGbk(u"Cpname=体彩排列3\r\n")));
    EXPECT_TRUE(ini.contains("[print_param]\r\n"));
    EXPECT_TRUE(ini.contains(TextFile::encodeGbk(QString(u"title="_s + title + u"\r\n"_s))));
    EXPECT_TRUE(ini.contains("Zhushu=7\r\n"));
    EXPECT_FALSE(ini.contains("\n\n")) << "every line ends with CR LF";

    // The next print replaces both, whatever was there.
    ASSERT_TRUE(Write_Print_Data(dir.path(), {u"   9,9,9"_s}, u"短"_s, 1));
    EXPECT_EQ(dir.read(u"print_data.txt"_s), QByteArray("   9,9,9\r\n"));
    const IniFile settings(dir.file(u"Sys_Set.ini"_s));
    EXPECT_EQ(settings.readString(u"print_param"_s, u"title"_s), u"短"_s);
    EXPECT_EQ(settings.readInteger(u"print_param"_s, u"Zhushu"_s), 1);
}

TEST(PrintLayout, FailedWriteIsReportedAndLeavesTheSettingsAlone)
{
    TempFolder dir;
    // The folders do not exist, so nothing can be written into them. The failure has to come back
    // as a Status with a text.
    const QString missing = dir.path() + u"no/such/folder/"_s;
    const Status written = Write_Print_Data(missing, {u"   1,2,3"_s}, u"t"_s, 1);
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.error().isEmpty());
    EXPECT_FALSE(QDir(missing).exists(u"Sys_Set.ini"_s));
}

TEST(PrintLayout, ReadBackWhatThePrintWindowWrote)
{
    TempFolder dir;
    ASSERT_TRUE(Write_Print_Data(dir.path(), {u"   1,2,3"_s, QString()}, u"排列3 第5 期投注结果"_s, 1));
    const Result<PrintData> read = Read_Print_Data(dir.path());
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const PrintData &data = *read;
    // The empty last line survives the round trip, while the CR LF that ends it is not read as one
    // more line.
    EXPECT_EQ(data.lines, (QStringList{u"   1,2,3"_s, QString()}));
    EXPECT_EQ(data.title, u"排列3 第5 期投注结果"_s);
    EXPECT_EQ(data.count, 1);
    EXPECT_TRUE(data.hasContent());
}

TEST(PrintLayout, MissingOrBlankDataHasNothingToPrint)
{
    TempFolder dir;
    PrintData data = Read_Print_Data(dir.path()).valueOr({});
    EXPECT_TRUE(data.lines.isEmpty());
    EXPECT_FALSE(data.hasContent());
    EXPECT_TRUE(data.title.isEmpty());
    // A count of -1 means that none could be read, whether the key is missing or, as below, not a
    // number. printCountValue, in contrast, gives 0 for such text.
    EXPECT_EQ(data.count, -1);

    // The file has lines, but only blank ones, and these do not count as content.
    ASSERT_TRUE(dir.write(u"print_data.txt"_s, "\r\n   \r\n"));
    ASSERT_TRUE(dir.write(u"Sys_Set.ini"_s, "[print_param]\r\nZhushu=abc\r\n"));
    const Result<PrintData> blank = Read_Print_Data(dir.path());
    ASSERT_TRUE(blank.ok());
    EXPECT_FALSE(blank->hasContent());
    EXPECT_EQ(blank->count, -1);
}

// Lines that could not be read are not "nothing to print".
TEST(PrintLayout, AnUnreadableDataFileIsAFailureNotAnEmptyList)
{
    TempFolder dir;
    // A folder with the file's name exists but cannot be read as a file, which forces a read
    // error.
    ASSERT_TRUE(QDir().mkpath(dir.file(u"print_data.txt"_s)));
    const Result<PrintData> folder = Read_Print_Data(dir.path());
    ASSERT_FALSE(folder.ok());
    EXPECT_TRUE(folder.error().contains(u"print_data.txt"_s)) << folder.error().toStdString();

    TempFolder big;
    big.oversized(u"print_data.txt"_s);
    const Result<PrintData> tooLarge = Read_Print_Data(big.path());
    ASSERT_FALSE(tooLarge.ok());
    EXPECT_TRUE(tooLarge.error().contains(u"太大"_s)) << tooLarge.error().toStdString();
}

TEST(PrintLayout, PagesTakeTheirCapacityInOrder)
{
    // With this capacity, adding it to a start line above 0 would overflow an int. The case of 20
    // lines with 10 on the first page reaches that point on its second page.
    constexpr int kHuge = std::numeric_limits<int>::max();
    const struct
    {
        int lines, first, other;
        QList<PageRange> expected;
    } cases[] = {
        {0, 5, 10, {{0, 0}}},
        {5, 5, 10, {{0, 5}}},
        {6, 5, 10, {{0, 5}, {5, 1}}},
        {26, 5, 10, {{0, 5}, {5, 10}, {15, 10}, {25, 1}}},
        {3, 0, -1, {{0, 1}, {1, 1}, {2, 1}}},
        {20, 10, kHuge, {{0, 10}, {10, 10}}},
        {7, kHuge, kHuge, {{0, 7}}},
    };
    for (const auto &c : cases) {
        // Without any lines there is still one page, with an empty range. 26 lines at 5 and then
        // 10 per page give 5, 10, 10 and 1. A capacity below 1 counts as 1, so that every page
        // moves on.
        const QList<PageRange> pages = paginateLines(c.lines, c.first, c.other);
        // Stops at a wrong number of pages, since the loop indexes both lists.
        ASSERT_EQ(pages.size(), c.expected.size()) << c.lines << ' ' << c.first << ' ' << c.other;
        for (qsizetype i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].first, c.expected[i].first) << c.lines << " page " << i;
            EXPECT_EQ(pages[i].count, c.expected[i].count) << c.lines << " page " << i;
        }
    }
}
