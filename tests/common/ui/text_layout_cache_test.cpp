#include "common/ui/text_layout_cache.h"

#include "common/ui/fonts.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Where two pictures differ (the first pixel), or an empty string.
std::string firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       QString::number(a.pixel(x, y), 16).toStdString() + " against " +
                       QString::number(b.pixel(x, y), 16).toStdString();
    return {};
}

QImage render(qreal ratio, const std::function<void(QPainter &)> &paint,
              QImage::Format format = QImage::Format_ARGB32_Premultiplied)
{
    QImage image(QSize(260, 60) * ratio, format);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(255, 255, 224));
    QPainter p(&image);
    // As a widget's paint: its position in the window is a translation.
    p.translate(3, 1);
    paint(p);
    return image;
}

struct FontCase
{
    const char *name;
    QFont font;
};

// The fonts the grids draw with: cells in pixels, captions in points.
std::vector<FontCase> gridFonts()
{
    return {{"song 13 bold", Fonts::song(13, true)},
            {"song 14 bold", Fonts::song(14, true)},
            {"song 13", Fonts::song(13)},
            {"song pt 8", Fonts::songPt(8)},
            {"song pt 10", Fonts::songPt(10)},
            {"song pt 11 bold", Fonts::songPt(11, true)}};
}

const QStringList kTexts = {u"0"_s,          u"7"_s,          u"15"_s,
                            u"138"_s,        u"2010001"_s,    u"0号"_s,
                            u"出现总次数"_s, u"图表　遗漏"_s, u"历史最大遗漏值"_s,
                            u"A b,c"_s,      u"1\t2"_s};

TEST(TextLayoutCache, PaintsTheSamePixelsAsDrawText)
{
    for (const FontCase &f : gridFonts())
        for (const qreal ratio : {1.0, 1.5, 2.0})
            for (const QString &text : kTexts)
                for (const QPoint at : {QPoint(4, 30), QPoint(-3, 41), QPoint(250, 20)}) {
                    SCOPED_TRACE(std::string(f.name) + " ratio " + std::to_string(ratio) + " \"" +
                                 text.toStdString() + "\"");
                    const QColor colour(51, 51, 153);
                    const QImage plain = render(ratio, [&](QPainter &p) {
                        p.setFont(f.font);
                        p.setPen(colour);
                        p.drawText(at, text);
                    });
                    // Shaped on first use, then drawn from the kept layout.
                    TextLayoutCache cache(f.font);
                    for (int round = 0; round < 2; ++round) {
                        const QImage cached = render(ratio, [&](QPainter &p) {
                            p.setPen(colour);
                            cache.draw(p, at, text);
                        });
                        EXPECT_EQ(firstDifference(cached, plain), "") << "round " << round;
                    }
                    EXPECT_NE(firstDifference(plain, render(ratio, [](QPainter &) {})), "");
                }
}

// Over a filled cell the text may be copied from a picture of it on the
// cell's colour; the pixels are those of drawText over the fill, for texts
// inside the cell and for texts over its edge, on 32-bit pictures with and
// without alpha, at any scale.
TEST(TextLayoutCache, PaintsTheSamePixelsOverAFilledCell)
{
    const QColor backgrounds[] = {Qt::white, QColor(255, 255, 224), QColor(228, 236, 247)};
    const QColor pens[] = {QColor(51, 51, 153), QColor(128, 128, 128), Qt::black};
    // A cell as wide as the text, one that cuts it, one at the left edge.
    const QRect cells[] = {QRect(0, 12, 200, 24), QRect(5, 12, 14, 24), QRect(-10, 0, 120, 60)};
    int copied = 0;
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32})
        for (const FontCase &f : gridFonts())
            for (const qreal ratio : {1.0, 2.0}) {
                TextLayoutCache cache(f.font);
                for (const QString &text : kTexts)
                    for (int i = 0; i < 3; ++i) {
                        SCOPED_TRACE(std::string(f.name) + " ratio " + std::to_string(ratio) + " format " +
                                     std::to_string(int(format)) + " \"" + text.toStdString() + "\" case " +
                                     std::to_string(i));
                        const QRect cell = cells[i];
                        const QPoint at(cell.left() + 2, cell.top() + 2 + QFontMetrics(f.font).ascent());
                        const QImage plain = render(
                            ratio,
                            [&](QPainter &p) {
                                p.fillRect(cell, backgrounds[i]);
                                p.setFont(f.font);
                                p.setPen(pens[i]);
                                p.drawText(at, text);
                            },
                            format);
                        for (int round = 0; round < 2; ++round) {
                            const QImage cached = render(
                                ratio,
                                [&](QPainter &p) {
                                    p.fillRect(cell, backgrounds[i]);
                                    cache.drawOver(p, at, text, pens[i], backgrounds[i], cell);
                                },
                                format);
                            EXPECT_EQ(firstDifference(cached, plain), "") << "round " << round;
                        }
                    }
                copied += int(cache.pictureCount());
            }
    // The copies were made (the case of most texts at scale 1).
    EXPECT_GT(copied, 50);
}

TEST(TextLayoutCache, MeasuresAsFontMetricsAndKeepsInkInsideItsRectangle)
{
    for (const FontCase &f : gridFonts()) {
        TextLayoutCache cache(f.font);
        QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        p.setFont(f.font);
        for (const QString &text : kTexts) {
            SCOPED_TRACE(std::string(f.name) + " \"" + text.toStdString() + "\"");
            const TextLayoutCache::Layout &layout = cache.layout(p, text);
            EXPECT_EQ(layout.width, p.fontMetrics().horizontalAdvance(text));
            EXPECT_EQ(cache.metrics(p).ascent(), p.fontMetrics().ascent());
            // Nothing is painted outside the ink rectangle.
            QImage ink(300, 80, QImage::Format_ARGB32_Premultiplied);
            ink.fill(Qt::white);
            QPainter ip(&ink);
            ip.setPen(Qt::black);
            const QPoint origin(100, 50);
            cache.draw(ip, origin, layout);
            ip.end();
            const QRect allowed = layout.ink.translated(origin);
            for (int y = 0; y < ink.height(); ++y)
                for (int x = 0; x < ink.width(); ++x) {
                    if (!allowed.contains(x, y)) {
                        ASSERT_EQ(ink.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
                    }
                }
        }
    }
}

TEST(TextLayoutCache, FollowsFontAndDeviceAndStaysBounded)
{
    TextLayoutCache cache(Fonts::songPt(10));
    QImage screen(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&screen);
    const int atDefault = cache.layout(p, u"12345"_s).width;
    EXPECT_EQ(cache.size(), 1);

    // Another font: nothing of the old one is kept, the new one measures.
    cache.setFont(Fonts::songPt(20));
    EXPECT_EQ(cache.size(), 0);
    EXPECT_GT(cache.layout(p, u"12345"_s).width, atDefault);
    cache.setFont(Fonts::songPt(20));
    EXPECT_EQ(cache.size(), 1);

    // A device of twice the DPI makes a point-sized font twice as many pixels.
    cache.setFont(Fonts::songPt(10));
    QImage dense(10, 10, QImage::Format_ARGB32_Premultiplied);
    dense.setDotsPerMeterX(screen.dotsPerMeterX() * 2);
    dense.setDotsPerMeterY(screen.dotsPerMeterY() * 2);
    QPainter dp(&dense);
    dp.setFont(Fonts::songPt(10));
    EXPECT_EQ(cache.layout(dp, u"12345"_s).width, dp.fontMetrics().horizontalAdvance(u"12345"_s));
    EXPECT_GT(cache.layout(dp, u"12345"_s).width, atDefault);
    EXPECT_EQ(cache.layout(p, u"12345"_s).width, atDefault);

    for (int i = 0; i < TextLayoutCache::kMaxTexts + 10; ++i)
        cache.layout(p, QString::number(i));
    EXPECT_LE(cache.size(), TextLayoutCache::kMaxTexts);
}

} // namespace
