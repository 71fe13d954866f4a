#include "common/ui/fonts.h"
#include "support/test_support.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <gtest/gtest.h>

namespace {

// Ends in a slash because callers append a file name or "GuoLv/" directly.
QString qiuFolder()
{
    return TestSupport::builtProgramFolder() + QStringLiteral("Qiu/");
}

// The program finds a picture whatever the letter case of its name.
QString findIgnoringCase(const QString &folder, const QString &name)
{
    // QDir::Files leaves out subfolders, so pictures in GuoLv are not found this way. The first
    // match wins, and an empty string means there is none.
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString &file : files)
        if (file.compare(name, Qt::CaseInsensitive) == 0)
            return folder + file;
    return {};
}

// Takes the name without its extension. A name without a match and a file that cannot be decoded
// both end as a null image.
QImage loadQiu(const QString &name)
{
    const QString path = findIgnoringCase(qiuFolder(), name + QStringLiteral(".bmp"));
    return path.isEmpty() ? QImage() : QImage(path);
}

TEST(GeneratedPictures, ChartBallsCoverEveryPrefixAndMarkKind)
{
    // One or more names per prefix and per kind of mark, spelled as the
    // charts ask for them (the look-up ignores case).
    const QStringList names = {
        QStringLiteral("B_GreenD_0"), QStringLiteral("B_GreenD_27"), QStringLiteral("BlueD_-9"),
        QStringLiteral("BlueD_9"),    QStringLiteral("Green_A"),     QStringLiteral("Green_z"),
        QStringLiteral("LanSe_x"),    QStringLiteral("LanSe_c"),     QStringLiteral("Red_#"),
        QStringLiteral("Red_-1"),     QStringLiteral("Qin_一"),      QStringLiteral("Qin_五"),
        QStringLiteral("qin_5L"),     QStringLiteral("Qin_32L"),     QStringLiteral("qin_0L"),
        QStringLiteral("Qinx_a"),     QStringLiteral("Qinx_b"),      QStringLiteral("Qinx_c"),
        QStringLiteral("Qinx_22L"),   QStringLiteral("qin_wz3L"),    QStringLiteral("qin_wz4L"),
        QStringLiteral("qin_wz2L"),   QStringLiteral("qin_wz15"),    QStringLiteral("qin_d"),
        QStringLiteral("qin_x"),      QStringLiteral("qin_Dm"),      QStringLiteral("qin_S"),
        QStringLiteral("Qin_Z"),      QStringLiteral("Qin_H"),       QStringLiteral("qin_zh"),
        QStringLiteral("Qin_fu"),     QStringLiteral("qin_ge"),      QStringLiteral("Qin_Lin"),
        QStringLiteral("Qin_Gu"),     QStringLiteral("Qin_Chuan"),   QStringLiteral("Qin_Re"),
        QStringLiteral("qin_Weng"),   QStringLiteral("Qin_Leng"),    QStringLiteral("Split_Top"),
        QStringLiteral("Split_Bom"),
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QImage image = loadQiu(name);
        ASSERT_FALSE(image.isNull());
        // The Split_ pictures are not balls, so the width of 18 and the white corner are not asked
        // of them.
        if (!name.startsWith(QStringLiteral("Split_"))) {
            EXPECT_EQ(image.width(), 18);
            // The chart cells are white; a ball picture must not frame
            // itself in another colour.
            EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
        }
    }

    const QImage divider = loadQiu(QStringLiteral("Line_Black"));
    ASSERT_FALSE(divider.isNull());
    // A thin line, one or two pixels wide, sampled at half its height; a grey value of 0 is black.
    EXPECT_LE(divider.width(), 2);
    EXPECT_EQ(qGray(divider.pixel(0, divider.height() / 2)), 0);
}

TEST(GeneratedPictures, BallsShowTheirMarkAndFamily)
{
    // Pairs that must look different: another mark under one prefix,
    // the same mark under another prefix, and the word pictures.
    const QList<std::pair<QString, QString>> pairs = {
        {QStringLiteral("Red_1"), QStringLiteral("Red_7")},
        {QStringLiteral("Red_3L"), QStringLiteral("Red_32L")},
        {QStringLiteral("Red_-1"), QStringLiteral("Red_1")},
        {QStringLiteral("BlueD_5"), QStringLiteral("LanSe_5")},
        {QStringLiteral("Qin_5"), QStringLiteral("Qinx_5")},
        {QStringLiteral("qin_d"), QStringLiteral("qin_x")},
        {QStringLiteral("Qin_Re"), QStringLiteral("Qin_Leng")},
        {QStringLiteral("Split_Top"), QStringLiteral("Split_Bom")},
    };
    for (const auto &[a, b] : pairs) {
        SCOPED_TRACE(QString(a + QStringLiteral(" / ") + b).toStdString());
        const QImage first = loadQiu(a), second = loadQiu(b);
        // A missing picture would differ from one that loaded and so pass as "different"; both
        // have to exist before the comparison means anything.
        ASSERT_FALSE(first.isNull());
        ASSERT_FALSE(second.isNull());
        // QImage counts images of different formats as unequal whatever they show. With both in
        // RGB32, a difference has to lie in the size or the pixels.
        EXPECT_NE(first.convertToFormat(QImage::Format_RGB32), second.convertToFormat(QImage::Format_RGB32));
    }
}

TEST(GeneratedPictures, NoTwoChartPicturesDifferOnlyByCase)
{
    // Maps the case-folded name to the name as it is on disk, so that a clash can report both
    // spellings. With two such files, findIgnoringCase would return whichever is listed first and
    // the other could never be shown.
    QHash<QString, QString> seen;
    const QStringList files = QDir(qiuFolder()).entryList(QDir::Files);
    // An empty or half-built folder would let the loop below pass with little or nothing to
    // compare.
    ASSERT_GT(files.size(), 500);
    for (const QString &file : files) {
        const QString key = file.toCaseFolded();
        EXPECT_FALSE(seen.contains(key)) << file.toStdString() << " and " << seen.value(key).toStdString();
        seen.insert(key, file);
    }
}

TEST(GeneratedPictures, ValueCellsHaveAChosenAndAnUnchosenLook)
{
    const QString folder = qiuFolder() + QStringLiteral("GuoLv/");
    // Two pictures for each value, 200 in all. The numbers are not padded: 7 gives Y7.bmp when
    // chosen and N7.bmp when not.
    for (int value = 0; value <= 99; ++value) {
        SCOPED_TRACE(value);
        const QImage chosen(folder + QStringLiteral("Y%1.bmp").arg(value));
        const QImage unchosen(folder + QStringLiteral("N%1.bmp").arg(value));
        ASSERT_FALSE(chosen.isNull());
        ASSERT_FALSE(unchosen.isNull());
        // Drawn one pixel inside cells of 22 × 20.
        EXPECT_EQ(chosen.size(), QSize(21, 19));
        EXPECT_EQ(unchosen.size(), QSize(21, 19));
        EXPECT_NE(chosen.convertToFormat(QImage::Format_RGB32),
                  unchosen.convertToFormat(QImage::Format_RGB32));
    }
    // The value is drawn, not just the state.
    EXPECT_NE(QImage(folder + QStringLiteral("Y12.bmp")), QImage(folder + QStringLiteral("Y21.bmp")));
}

TEST(GeneratedPictures, FlagMarksAndArtworkHaveTheirSizes)
{
    const QString dir = TestSupport::builtProgramFolder();
    const QImage unchecked(dir + QStringLiteral("0.bmp")), checked(dir + QStringLiteral("1.bmp"));
    EXPECT_EQ(unchecked.width(), 12);
    EXPECT_EQ(checked.width(), 12);
    EXPECT_NE(unchecked.convertToFormat(QImage::Format_RGB32), checked.convertToFormat(QImage::Format_RGB32));

    const QList<std::pair<QString, QSize>> artwork = {
        {QStringLiteral("Image/login.jpg"), QSize(543, 317)},
        {QStringLiteral("Image/ad/1.jpg"), QSize(320, 41)},
        {QStringLiteral("Image/ad/2.jpg"), QSize(320, 41)},
        {QStringLiteral("Image/ad/3.jpg"), QSize(320, 41)},
    };
    for (const auto &[name, size] : artwork) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(QImage(dir + name).size(), size);
    }
    // The tool bar's icons, at the buttons' icon size and twice it; each
    // one its own drawing.
    QList<QImage> icons;
    for (const char *name : {"open", "data", "filter", "add", "exit"})
        for (const auto &[suffix, pixels] : {std::pair{"", 18}, std::pair{"@2x", 36}}) {
            const QString file =
                QStringLiteral("Image/tool/%1%2.png").arg(QLatin1String(name), QLatin1String(suffix));
            SCOPED_TRACE(file.toStdString());
            const QImage icon(dir + file);
            EXPECT_EQ(icon.size(), QSize(pixels, pixels));
            EXPECT_TRUE(icon.hasAlphaChannel());
            EXPECT_FALSE(icons.contains(icon));
            icons.append(icon);
        }
}

// A new QImage holds undefined pixels, so it is filled with white, the colour isBlank takes as
// empty. Text wider than the 64 pixels is cut off at the edges, which does not matter for finding
// ink or comparing single characters.
QImage renderText(const QString &text, const QFont &font)
{
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

// Only pure white counts as blank, so even the pale edge of a smoothed glyph is ink.
bool isBlank(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
    return true;
}

// Without a CJK face behind "宋体" every window would show boxes.
TEST(Fonts, SongFaceDrawsChinese)
{
    const QFont font = Fonts::song(20);
    const QString sample = QStringLiteral("体彩排列3 遗漏统计");
    const QFontMetrics metrics(font);
    // The raw font is the one physical face Qt prefers for Simplified Chinese, while the metrics
    // answer for the QFont as a whole. The loop below asks both about each character.
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    ASSERT_TRUE(raw.isValid());
    // Each character of the sample fits in one UTF-16 unit, so going through it by QChar does not
    // split a character.
    for (const QChar c : sample) {
        if (c.isSpace())
            continue;
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_TRUE(metrics.inFontUcs4(c.unicode()));
        EXPECT_TRUE(raw.supportsCharacter(c));
    }
    EXPECT_FALSE(isBlank(renderText(sample, font)));
    // Missing glyphs all draw as the same box.
    const QImage ti = renderText(QStringLiteral("体"), font), cai = renderText(QStringLiteral("彩"), font);
    EXPECT_FALSE(isBlank(ti));
    EXPECT_NE(ti, cai);

    // QFontInfo tells which family was really used and not which was asked for. That has to be a
    // substitute with another name than "宋体", and one that covers Simplified Chinese.
    const QFontInfo info(Fonts::song(14));
    EXPECT_NE(info.family(), QStringLiteral("宋体"));
    EXPECT_TRUE(QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::SimplifiedChinese))
        << info.family().toStdString();
}

} // namespace
