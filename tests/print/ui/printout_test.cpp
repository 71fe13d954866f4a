/*
 * Tests how prepared print lines are split into pages, fitted to the page width, painted and
 * written as PDF, first by calling Printout directly and then by running the built Print program
 * as a child process. The expected page count is not fixed in the tests: it comes from laying out
 * the same data on a writer with the same resolution and page set-up, and is compared with the
 * pages found in the PDF. The program tests exchange data with the child through print_data.txt in
 * a temporary folder and judge it by exit code, stderr and output file.
 */
#include "print/print_layout.h"
#include "print/ui/printout.h"
#include "support/test_support.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestSupport::TempFolder;

namespace {

// Pads to three digits, so 7 becomes 007. From 1000 on the values repeat, which keeps every item
// equally wide.
QStringList numbers(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list.append(QString::number(i % 1000).rightJustified(3, u'0'));
    return list;
}

// Groups are fixed at five lines. The count is passed on separately because the finished lines no
// longer tell how many numbers they hold.
PrintData printData(int count, int perLine, bool numbering)
{
    return {layoutPrintLines(numbers(count), u","_s, perLine, 5, numbering), u"福彩3D 第2024124 期投注结果"_s,
            count};
}

int pdfPages(const QByteArray &pdf)
{
    // The lookahead keeps the page tree's /Pages entry out of the count. Latin-1 turns each byte
    // into one character, so binary parts of the PDF do not upset the search.
    static const QRegularExpression page(u"/Type\\s*/Page(?!s)"_s);
    return int(QString::fromLatin1(pdf).count(page));
}

// The page breaks Printout computes for the PDF it writes.
Printout::Layout pdfLayout(const Printout &printout)
{
    // QPdfWriter needs a device to write to. What lands in the buffer is not used, as just the
    // measurements matter.
    QBuffer sink;
    sink.open(QIODevice::WriteOnly);
    QPdfWriter writer(&sink);
    // Resolution and page set-up come before the layout, because both decide how many device units
    // a line and a page take.
    writer.setResolution(Printout::kPdfResolution);
    Printout::setUpPage(writer);
    return printout.layout(writer);
}

} // namespace

TEST(Printout, PdfHasThePagesOfTheLayout)
{
    TempFolder dir;
    // 1000 numbers at six per line make 166 full lines and one of four.
    const Printout printout(printData(1000, 6, false)); // 167 lines and 33 group breaks
    const Printout::Layout layout = pdfLayout(printout);
    ASSERT_GT(layout.pages.size(), 2);
    // Title and count take room on the first page only.
    EXPECT_LT(layout.pages[0].count, layout.pages[1].count);
    int covered = 0;
    // Each page must start where the one before ended, and the sum must reach the last line, so no
    // line is lost or printed twice.
    for (const PageRange &p : layout.pages) {
        EXPECT_EQ(p.first, covered);
        covered += p.count;
    }
    EXPECT_EQ(covered, printout.data().lines.size());

    const QString pdf = dir.file(u"out.pdf"_s);
    const Status written = printout.writePdf(pdf);
    ASSERT_TRUE(written.ok()) << written.error().toStdString();
    const QByteArray bytes = dir.read(u"out.pdf"_s);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_EQ(pdfPages(bytes), layout.pages.size());
}

TEST(Printout, WideLinesShrinkToThePageWidth)
{
    // One case on each side of the limit: the font must stay at its normal size where the text
    // fits, and shrink where it does not.
    const struct
    {
        const char *what;
        int perLine;
        bool numbering;
        bool shrinks;
    } cases[] = {
        {"six plain items fit", 6, false, false},
        {"ten numbered items are too wide", 10, true, true},
    };
    for (const auto &c : cases) {
        const Printout printout(printData(100, c.perLine, c.numbering));
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter writer(&sink);
        writer.setResolution(Printout::kPdfResolution);
        Printout::setUpPage(writer);
        const Printout::Layout layout = printout.layout(writer);
        // Compared as a truth value, so an unneeded shrink fails just as a missing one does.
        EXPECT_EQ(layout.textFont.pointSizeF() < Printout::kTextPt, c.shrinks) << c.what;
        EXPECT_GE(layout.textFont.pointSizeF(), Printout::kMinTextPt) << c.what;
        // The first line is a full one in both cases. It is measured on the same writer as the
        // layout, so its width and the area are in the same units.
        const qreal widest =
            QFontMetricsF(layout.textFont, &writer).horizontalAdvance(printout.data().lines[0]);
        EXPECT_LE(widest, layout.area.width()) << c.what;
    }
}

TEST(Printout, PagesShowTextOnlyInsideTheArea)
{
    // Painted onto an image the size of an A4 printable area at 100 dpi:
    // the first page has ink at the top (title) and at the foot (page
    // number), and nothing is painted beyond the area.
    const Printout printout(printData(300, 6, true));
    // The image has 40 extra pixels on the right and below the area, so text that runs over is
    // caught instead of being clipped at the image's edge.
    QImage image(QSize(709, 1051) + QSize(40, 40), QImage::Format_RGB32);
    // 3937 dots per metre times 0.0254 is 100 dots per inch.
    image.setDotsPerMeterX(3937);
    image.setDotsPerMeterY(3937);
    image.fill(Qt::white);
    // The area is passed explicitly, because the image itself is larger than the printable part.
    const Printout::Layout layout = printout.layout(image, QSizeF(709, 1051));
    ASSERT_GT(layout.pages.size(), 1);
    QPainter painter(&image);
    printout.paintPage(painter, layout, 0);
    painter.end();

    // Stops at the first pixel that is not pure white, so even faint antialiased edges count as
    // ink.
    const auto inkIn = [&image](QRect r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(0, 0, 709, int(layout.firstBodyTop))));
    EXPECT_TRUE(inkIn(QRect(0, int(layout.bodyBottom), 709, 1051 - int(layout.bodyBottom))));
    // The strips start three pixels beyond the area, at 712 and 1054, to tolerate antialiasing,
    // and reach to the image's edges at 749 and 1091.
    EXPECT_FALSE(inkIn(QRect(712, 0, 37, 1091)));
    EXPECT_FALSE(inkIn(QRect(0, 1054, 749, 37)));
}

TEST(PrintProgram, WritesAPdfFromItsOwnFolder)
{
    // Print reads the data beside itself, so it runs from a copy in a
    // folder of its own.
    TempFolder dir;
    const QString program = dir.file(u"Print"_s);
    ASSERT_TRUE(QFile::copy(TestSupport::builtProgramFolder() + u"Print"_s, program));
    const PrintData data = printData(500, 6, true);
    // Written by the same function the print window's data goes through in production form, with
    // lines, title and count, before the child is started.
    ASSERT_TRUE(Write_Print_Data(dir.path(), data.lines, data.title, data.count));

    QProcess run;
    run.start(program, {u"--pdf"_s, dir.file(u"out.pdf"_s)});
    ASSERT_TRUE(run.waitForFinished(120000));
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    const QByteArray pdf = dir.read(u"out.pdf"_s);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The child's page count is compared with a layout computed in this process from the same
    // data.
    EXPECT_EQ(pdfPages(pdf), pdfLayout(Printout(data)).pages.size());
}

TEST(PrintProgram, RefusesWithAReasonOnStderr)
{
    TempFolder dir;
    const QString program = dir.file(u"Print"_s);
    ASSERT_TRUE(QFile::copy(TestSupport::builtProgramFolder() + u"Print"_s, program));
    // Each kind of failure has its own exit code: 1 for nothing to print, 2 for wrong usage, 3 for
    // an output that cannot be written and 5 for data that cannot be read.
    const struct
    {
        const char *what;
        QByteArray data; // print_data.txt; empty: none
        QStringList args;
        int status;
        QString message;
        bool dataIsFolder = false; // print_data.txt exists but cannot be read
    } cases[] = {
        {"no print_data.txt", {}, {u"--pdf"_s, dir.file(u"out.pdf"_s)}, 1, u"没有可打印的数据"_s},
        {"only blank lines", "\r\n  \r\n", {u"--pdf"_s, dir.file(u"out.pdf"_s)}, 1, u"没有可打印的数据"_s},
        {"--pdf without a file", "   1,2,3\r\n", {u"--pdf"_s}, 2, u"用法"_s},
        {"unwritable output",
         "   1,2,3\r\n",
         {u"--pdf"_s, dir.file(u"no/such/dir/out.pdf"_s)},
         3,
         u"无法写入"_s},
        {"unreadable print_data.txt", {}, {u"--pdf"_s, dir.file(u"out.pdf"_s)}, 5, u"print_data.txt"_s, true},
    };
    for (const auto &c : cases) {
        // The previous case may have left a file or a folder under this name. The first call
        // clears a file, the second a folder.
        QFile::remove(dir.file(u"print_data.txt"_s));
        QDir(dir.file(u"print_data.txt"_s)).removeRecursively();
        if (c.dataIsFolder) {
            // A folder in place of the file exists but cannot be read as one, whatever rights the
            // test runs with.
            ASSERT_TRUE(QDir().mkpath(dir.file(u"print_data.txt"_s)));
        }
        if (!c.data.isEmpty()) {
            ASSERT_TRUE(dir.write(u"print_data.txt"_s, c.data));
        }
        QProcess run;
        run.start(program, c.args);
        ASSERT_TRUE(run.waitForFinished(120000)) << c.what;
        EXPECT_EQ(run.exitCode(), c.status) << c.what;
        EXPECT_TRUE(QString::fromUtf8(run.readAllStandardError()).contains(c.message)) << c.what;
        // Checked after each case, so a stray PDF is blamed on the case that wrote it.
        EXPECT_FALSE(QFileInfo::exists(dir.file(u"out.pdf"_s))) << c.what;
    }
}
