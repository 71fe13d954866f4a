#include "support/test_support.h"
#include "tools/stake_report.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One part of the workbook, read back with unzip (installed by the
// scripts beside the build tools).
QString part(const QString &xlsx, const QString &name)
{
    QProcess unzip;
    // With -p unzip sends the part's bytes to standard output, so nothing is unpacked onto the
    // disk.
    unzip.start(u"unzip"_s, {u"-p"_s, xlsx, name});
    // A missing part, a failing unzip or a wait over 30 seconds gives an empty text, which the
    // checks on the content then report.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0)
        return {};
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

// The sheet's cells as reference → shown text (shared strings resolved).
QMap<QString, QString> cells(const QString &sheet, const QString &shared)
{
    QStringList strings;
    // A string's place in this list is the index the cells use. Only plain strings match; one with
    // formatted runs would be skipped and shift those after it.
    static const QRegularExpression si(u"<si><t[^>]*>([^<]*)</t></si>"_s);
    for (auto m = si.globalMatch(shared); m.hasNext();)
        strings.append(m.next().captured(1).replace(u"&gt;"_s, u">"_s));
    QMap<QString, QString> out;
    // A cell with no value between its tags is listed with an empty text; one written as a single
    // closed tag does not match and is absent from the map.
    static const QRegularExpression c(u"<c r=\"([A-Z]+[0-9]+)\"([^>]*)>(?:<v>([^<]*)</v>)?</c>"_s);
    for (auto m = c.globalMatch(sheet); m.hasNext();) {
        const QRegularExpressionMatch hit = m.next();
        // With t="s" the value is an index into the shared strings, otherwise it is the content
        // itself.
        const bool isString = hit.captured(2).contains(u"t=\"s\""_s);
        out.insert(hit.captured(1), isString ? strings.value(hit.captured(3).toInt()) : hit.captured(3));
    }
    return out;
}

TEST(StakeReport, PaletteIndices)
{
    EXPECT_EQ(paletteColour(1), 0x000000u);
    EXPECT_EQ(paletteColour(16), 0x808080u);
    EXPECT_EQ(paletteColour(37), 0x99CCFFu);
    EXPECT_EQ(paletteColour(56), 0x333333u);
    // Indices count from 1 to 56; one past the end gives black instead of reading beyond the
    // table.
    EXPECT_EQ(paletteColour(57), 0x000000u);
}

// The title names the lottery the plan is made for, never another game.
TEST(StakeReport, TheTitleNamesTheLottery)
{
    const struct
    {
        QString lottery;
        QString title;
    } cases[] = {
        {u"福彩3D"_s, u"福彩3D 倍投计划表"_s},
        {u"体彩排列3"_s, u"体彩排列3 倍投计划表"_s},
        {u" 福彩3D "_s, u"福彩3D 倍投计划表"_s},
        {QString(), u"倍投计划表"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stakeReportTitle(c.lottery), c.title) << c.lottery.toStdString();
}

TEST(StakeReport, TheWorkbookHoldsTheLayout)
{
    TestSupport::TempFolder dir;
    const QString path = dir.file(u"倍投 计划.xlsx"_s);
    const StakePlanResult plan = computeStakePlan({2, 160, 1, 3, 10}, 1000);
    ASSERT_EQ(plan.rows.size(), 3);
    ASSERT_TRUE(writeStakeReport(path, u"福彩3D"_s, {2, 160, 1, 3, 10}, plan.rows).ok());

    EXPECT_TRUE(part(path, u"xl/workbook.xml"_s).contains(u"<sheet name=\"test\""_s));
    const QString sheet = part(path, u"xl/worksheets/sheet1.xml"_s);
    ASSERT_FALSE(sheet.isEmpty());
    const QMap<QString, QString> c = cells(sheet, part(path, u"xl/sharedStrings.xml"_s));
    const struct
    {
        const char *ref;
        QString text;
    } expected[] = {
        {"A1", u"福彩3D 倍投计划表"_s},
        {"A2", u"期数"_s},
        {"G2", u"利润率"_s},
        {"A3", u"1"_s},
        {"F3", u"158"_s},
        {"G3", u"7900%"_s},
        {"D5", u"6"_s},
        {"G5", u"2567%"_s},
        // n = 3 plan rows + 4 = row 7.
        {"A7", u"当期投入:"_s},
        {"C7", u"2元"_s},
        {"D7", u"中奖奖金:"_s},
        {"E7", u"160元"_s},
        {"A8", u"起始倍数:"_s},
        {"C8", u"1倍"_s},
        {"E8", u"3期"_s},
        {"A9", u"中奖利润率:"_s},
        {"C9", u">=10%"_s},
    };
    for (const auto &e : expected)
        EXPECT_EQ(c.value(QLatin1String(e.ref)), e.text) << e.ref;
    EXPECT_FALSE(c.contains(u"A6"_s)); // one empty row before the settings

    for (const char *merged : {"A1:G1", "A7:B7", "A8:B8", "A9:B9"})
        EXPECT_TRUE(sheet.contains(u"<mergeCell ref=\""_s + QLatin1String(merged) + u'"')) << merged;
    EXPECT_TRUE(sheet.contains(u"defaultRowHeight=\"18.75\""_s));
    EXPECT_TRUE(sheet.contains(u"<row r=\"1\""_s) && sheet.contains(u"ht=\"22.5\""_s));
    // The widths as typed (5.38, 9.63, 5.38, 7.5, then 7) in the file's own
    // unit, which adds the cell padding.
    EXPECT_TRUE(sheet.contains(u"<col min=\"1\" max=\"2\" width=\"6.140625\""_s));
    EXPECT_TRUE(sheet.contains(u"<col min=\"3\" max=\"5\" width=\"10.28515625\""_s));
    EXPECT_TRUE(sheet.contains(u"<col min=\"7\" max=\"7\" width=\"8.28515625\""_s));
    EXPECT_TRUE(sheet.contains(u"<col min=\"8\" max=\"16384\" width=\"7.7109375\""_s));
    EXPECT_TRUE(sheet.contains(u"<oddFooter>&amp;R"_s));

    const QString styles = part(path, u"xl/styles.xml"_s);
    EXPECT_TRUE(styles.contains(u"<name val=\"宋体\"/>"_s));
    EXPECT_TRUE(styles.contains(u"rgb=\"FF99CCFF\""_s)); // fill: palette index 37
    EXPECT_TRUE(styles.contains(u"rgb=\"FF808080\""_s)); // border: palette index 16
    EXPECT_TRUE(styles.contains(u"<sz val=\"18\"/>"_s));
    EXPECT_TRUE(styles.contains(u"horizontal=\"center\" vertical=\"center\""_s));
}

TEST(StakeReport, AFailedWriteLeavesTheOldFile)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(dir.write(u"old.xlsx"_s, "old"));
    const Status bad = writeStakeReport(dir.file(u"missing/sub/new.xlsx"_s), {}, {}, {});
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains(u"missing/sub/new.xlsx"_s));
    EXPECT_EQ(dir.read(u"old.xlsx"_s), QByteArray("old"));
    // Replacing a file goes through a complete new one.
    ASSERT_TRUE(writeStakeReport(dir.file(u"old.xlsx"_s), {}, {}, {}).ok());
    EXPECT_TRUE(dir.read(u"old.xlsx"_s).startsWith("PK"));
    // An ordinary document, not a private temporary file.
    EXPECT_TRUE(QFile::permissions(dir.file(u"old.xlsx"_s)) & QFileDevice::ReadOther);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

} // namespace
