// The user manual in the built program folder: its pictures of the windows
// are there, readable and painted, and every picture the manual names
// exists beside it.
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <unordered_set>

using namespace Qt::StringLiterals;

namespace {

struct Picture
{
    const char16_t *name;
    QSize size; // empty: the window's own fixed size
};

// The builder window has a fixed size of its own, set by its page.
const Picture kPictures[] = {
    {u"main", {900, 700}},    {u"chart", {1100, 800}}, {u"missing", {1100, 700}},
    {u"filter", {1000, 640}}, {u"builder", {}},        {u"backtest", {900, 640}},
};

// An empty or unpainted window has a handful of colours; every real
// picture of a window with text and grids has far more.
int distinctColours(const QImage &image)
{
    std::unordered_set<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        colours.insert(line, line + rgb.width());
    }
    return int(colours.size());
}

QString helpFolder()
{
    return TestSupport::builtProgramFolder() + u"Help/"_s;
}

} // namespace

TEST(ManualPictures, EveryWindowPictureIsAPaintedPngOfItsSize)
{
    for (const Picture &p : kPictures) {
        const QString path = helpFolder() + QString::fromUtf16(p.name) + u".png"_s;
        SCOPED_TRACE(path.toStdString());
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), "png");
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
        if (p.size.isValid()) {
            EXPECT_EQ(image.size(), p.size);
        } else {
            EXPECT_GE(image.width(), 300);
            EXPECT_GE(image.height(), 200);
        }
        EXPECT_GE(distinctColours(image), 64);
    }
}

TEST(ManualPictures, TheManualNamesOnlyPicturesThatExistAndShowsThemAll)
{
    QFile manual(TestSupport::builtProgramFolder() + u"Help.html"_s);
    ASSERT_TRUE(manual.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(manual.readAll());
    static const QRegularExpression img(uR"re(<img\s[^>]*src="([^"]+)")re"_s);
    QSet<QString> named;
    for (const QRegularExpressionMatch &m : img.globalMatch(html)) {
        const QString src = m.captured(1);
        EXPECT_TRUE(QFileInfo(TestSupport::builtProgramFolder() + src).isFile()) << src.toStdString();
        named.insert(src);
    }
    for (const Picture &p : kPictures)
        EXPECT_TRUE(named.contains(u"Help/"_s + QString::fromUtf16(p.name) + u".png"_s))
            << "the manual does not show " << QString::fromUtf16(p.name).toStdString();
    // Every picture the build writes is one the manual shows.
    for (const QString &file : QDir(helpFolder()).entryList({u"*.png"_s}, QDir::Files))
        EXPECT_TRUE(named.contains(u"Help/"_s + file)) << file.toStdString();
}
