#include "common/text_file.h"
#include "generator.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace Gen {

Status savePicture(const QImage &image, const QString &path, const char *format, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The JPEG quality only matters for the artwork; BMP ignores it.
    if (!image.save(&buffer, format, quality))
        return Failure(QStringLiteral("无法编码图片 %1").arg(path));
    QFile old(path);
    if (old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return success();
    old.close();
    return TextFile::writeBytes(path, bytes);
}

Status makeFolder(const QString &path)
{
    if (QDir().mkpath(path))
        return success();
    return Failure(QStringLiteral("无法创建文件夹 %1").arg(path));
}

namespace {

// The chart grid, the value grids and the list views paint these pictures
// over white cells, and BMP has no alpha: every picture starts white.
QImage whiteCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A rebuild regenerates every picture; leaving identical files untouched
// keeps their timestamps, so nothing downstream thinks they changed.
// A bold sans face reads better than the Song face at 8 to 14 pixels; the
// Song names stay last so a machine without the sans faces still draws CJK.
QFont markFont(qreal pixelSize)
{
    QFont f;
    f.setFamilies(
        {QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("宋体")});
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setBold(true);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

bool isWide(QChar c)
{
    return c.unicode() >= 0x2E80;
}

// Draws text centred on centre at the largest size (from startSize down)
// whose ink fits maxWidth; marks that still do not fit are squeezed
// horizontally rather than made unreadably small. The ink box, not the line
// box, is centred: CJK faces carry tall ascents that would push digits off
// the middle.
void drawCentredText(QPainter &p, const QPointF &centre, const QString &text, const QColor &color,
                     int startSize, qreal maxWidth, int minSize)
{
    int size = startSize;
    QFont font = markFont(size);
    QRectF ink = QFontMetricsF(font).tightBoundingRect(text);
    while (ink.width() > maxWidth && size > minSize) {
        font = markFont(--size);
        ink = QFontMetricsF(font).tightBoundingRect(text);
    }
    const qreal squeeze = ink.width() > maxWidth ? maxWidth / ink.width() : 1.0;
    p.save();
    p.setFont(font);
    p.setPen(color);
    p.translate(centre);
    p.scale(squeeze, 1.0);
    // Whole-pixel baselines keep the small glyphs crisp.
    const QPointF origin(std::round(-ink.center().x() * squeeze) / squeeze, std::round(-ink.center().y()));
    p.drawText(origin, text);
    p.restore();
}

// A glossy ball: light spot at the upper left fading to a darker rim.
void drawBall(QPainter &p, const QRectF &circle, const QColor &base)
{
    // A mild spot: white marks must keep their contrast across the ball.
    const QPointF spot = circle.center() + QPointF(-circle.width() * 0.22, -circle.height() * 0.26);
    QRadialGradient gradient(spot, circle.width() * 0.75);
    gradient.setColorAt(0.0, base.lighter(145));
    gradient.setColorAt(0.4, base);
    gradient.setColorAt(1.0, base.darker(140));
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    p.drawEllipse(circle);
}

// Sizes of the mark text by how much of the ball it has to share.
void drawBallText(QPainter &p, const QRectF &circle, const QString &text, const QColor &color)
{
    const bool wide = std::any_of(text.begin(), text.end(), isWide);
    const int length = int(text.size());
    if (wide)
        drawCentredText(p, circle.center(), text, color, 12, circle.width() - 4, 9);
    else if (length == 1)
        drawCentredText(p, circle.center(), text, color, 14, circle.width() - 5, 9);
    else if (length == 2)
        drawCentredText(p, circle.center(), text, color, 13, circle.width() - 3, 9);
    else
        drawCentredText(p, circle.center(), text, color, 11, circle.width() - 1, 9);
}

QImage chartBall(const QColor &base, const QString &text)
{
    QImage image = whiteCanvas(18, 18);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF circle(0.5, 0.5, 17, 17);
    drawBall(p, circle, base);
    drawBallText(p, circle, text, Qt::white);
    return image;
}

struct Family
{
    QString prefix;
    QColor color;
};

// The colours follow the prefix names: 蓝色 is blue, 青 is cyan.
QList<Family> chartFamilies()
{
    return {
        {QStringLiteral("B_GreenD_"), QColor(16, 112, 52)}, {QStringLiteral("BlueD_"), QColor(28, 52, 150)},
        {QStringLiteral("Green_"), QColor(52, 168, 60)},    {QStringLiteral("LanSe_"), QColor(34, 110, 226)},
        {QStringLiteral("Red_"), QColor(218, 36, 36)},      {QStringLiteral("Qin_"), QColor(0, 146, 170)},
        {QStringLiteral("Qinx_"), QColor(34, 172, 148)},    {QStringLiteral("qin_"), QColor(0, 146, 170)},
        {QStringLiteral("qin_wz"), QColor(136, 62, 178)},
    };
}

// Every mark text the charts put after a prefix.
QStringList chartMarks(bool lowerLettersFirst)
{
    QStringList marks;
    for (int v = 0; v <= 27; ++v)
        marks << QString::number(v);
    for (int v = -9; v <= -1; ++v)
        marks << QString::number(v);
    const QStringList lower = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    if (lowerLettersFirst)
        marks << lower;
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        marks << QString(QChar(c));
    if (!lowerLettersFirst)
        marks << lower;
    marks << QStringLiteral("#") << QStringLiteral("一") << QStringLiteral("二") << QStringLiteral("三")
          << QStringLiteral("四") << QStringLiteral("五") << QStringLiteral("5L") << QStringLiteral("4L")
          << QStringLiteral("32L") << QStringLiteral("3L") << QStringLiteral("22L") << QStringLiteral("2L")
          << QStringLiteral("0L");
    return marks;
}

struct WordBall
{
    QString name;
    QString word;
    QColor color;
};

QList<WordBall> wordBalls()
{
    // Big, odd, prime, repeat, neighbour and hot read as warm; their
    // opposites cool; the middle ones neutral.
    const QColor warm(232, 98, 22), cool(40, 96, 196), neutral(104, 112, 128);
    return {
        {QStringLiteral("qin_d"), QStringLiteral("大"), warm},
        {QStringLiteral("qin_x"), QStringLiteral("小"), cool},
        {QStringLiteral("qin_Dm"), QStringLiteral("单"), warm},
        {QStringLiteral("qin_S"), QStringLiteral("双"), cool},
        {QStringLiteral("Qin_Z"), QStringLiteral("质"), warm},
        {QStringLiteral("Qin_H"), QStringLiteral("合"), cool},
        {QStringLiteral("qin_zh"), QStringLiteral("中"), neutral},
        {QStringLiteral("Qin_fu"), QStringLiteral("复"), warm},
        {QStringLiteral("qin_ge"), QStringLiteral("隔"), cool},
        {QStringLiteral("Qin_Lin"), QStringLiteral("邻"), warm},
        {QStringLiteral("Qin_Gu"), QStringLiteral("孤"), cool},
        {QStringLiteral("Qin_Chuan"), QStringLiteral("传"), neutral},
        {QStringLiteral("Qin_Re"), QStringLiteral("热"), warm},
        {QStringLiteral("qin_Weng"), QStringLiteral("温"), neutral},
        {QStringLiteral("Qin_Leng"), QStringLiteral("冷"), cool},
    };
}

// Drawn at a column edge in every chart row (20 pixels high).
QImage dividerPicture()
{
    QImage image(2, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// The splitter button's pictures: an arrow on the panel colour.
QImage splitterArrow(bool up)
{
    QImage image(16, 8, QImage::Format_RGB32);
    image.fill(QColor(227, 238, 253));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(44, 74, 140));
    const QPolygonF arrow = up ? QPolygonF({QPointF(3, 6.5), QPointF(13, 6.5), QPointF(8, 1.5)})
                               : QPolygonF({QPointF(3, 1.5), QPointF(13, 1.5), QPointF(8, 6.5)});
    p.drawPolygon(arrow);
    return image;
}

// Picture set 1. Look-ups ignore letter case, so on a case-sensitive file
// system two names that differ only by case would make a look-up
// ambiguous. Each name is written once: the word pictures first (so
// "qin_d" shows 大 and "Qin_D" is not written), then prefix × mark in the
// order of chartFamilies(), where "Qin_" precedes "qin_" and so provides
// the spelling of every shared name ("Qin_5", never "qin_5"). Lowercase
// marks lose to uppercase ones ("LanSe_A" stands for "LanSe_a") except
// under "Qinx_", whose charts mark with a, b, c.
Status writeChartBalls(const QString &dir)
{
    QSet<QString> written;
    QSet<QString> folded;
    auto write = [&](const QString &name, const QImage &image) -> Status {
        const QString key = name.toCaseFolded();
        if (folded.contains(key))
            return success();
        folded.insert(key);
        written.insert(name);
        return savePicture(image, dir + name + QLatin1String(".bmp"), "BMP");
    };

    for (const WordBall &w : wordBalls())
        if (Status s = write(w.name, chartBall(w.color, w.word)); !s)
            return s;
    for (const Family &family : chartFamilies()) {
        const bool lowerFirst = family.prefix == QLatin1String("Qinx_");
        for (const QString &mark : chartMarks(lowerFirst))
            if (Status s = write(family.prefix + mark, chartBall(family.color, mark)); !s)
                return s;
    }
    for (const auto &[name, picture] : {std::pair{QStringLiteral("Line_Black"), dividerPicture()},
                                        std::pair{QStringLiteral("Split_Top"), splitterArrow(true)},
                                        std::pair{QStringLiteral("Split_Bom"), splitterArrow(false)}})
        if (Status s = write(name, picture); !s)
            return s;

    // An older build may have left a name in another spelling; it would
    // shadow or duplicate ours.
    const QStringList present = QDir(dir).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    for (const QString &file : present) {
        const QString name = file.chopped(4);
        if (!written.contains(name) && folded.contains(name.toCaseFolded()))
            QFile::remove(dir + file);
    }
    return success();
}

// Picture set 2: value cells of 22 × 20 and picker cells, drawn one pixel
// inside the cell. A chosen value is a solid warm ball, an unchosen one a
// pale ring, so a grid reads at a glance.
QImage valuePicture(int value, bool chosen)
{
    QImage image = whiteCanvas(21, 19);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF circle(1.5, 0.5, 18, 18);
    const QString text = QString::number(value);
    if (chosen) {
        drawBall(p, circle, QColor(230, 70, 24));
        drawCentredText(p, circle.center(), text, Qt::white, 13, 14, 9);
    } else {
        p.setPen(QPen(QColor(150, 168, 200), 1.2));
        p.setBrush(QColor(236, 241, 249));
        p.drawEllipse(circle.adjusted(0.6, 0.6, -0.6, -0.6));
        drawCentredText(p, circle.center(), text, QColor(58, 68, 92), 13, 14, 9);
    }
    return image;
}

Status writeValueCells(const QString &dir)
{
    for (int value = 0; value <= 99; ++value) {
        const QString number = QString::number(value);
        for (const bool chosen : {true, false}) {
            const QString name =
                (chosen ? QLatin1Char('Y') : QLatin1Char('N')) + number + QLatin1String(".bmp");
            if (Status s = savePicture(valuePicture(value, chosen), dir + name, "BMP"); !s)
                return s;
        }
    }
    return success();
}

// The list views' flag marks: an empty box and a ticked box.
QImage checkMark(bool checked)
{
    QImage image = whiteCanvas(12, 12);
    QPainter p(&image);
    p.setPen(QColor(112, 124, 148));
    p.setBrush(checked ? QColor(232, 246, 234) : Qt::white);
    p.drawRect(QRect(0, 0, 11, 11));
    if (checked) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(22, 136, 44), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(2.8, 6.0), QPointF(5.0, 8.4), QPointF(9.2, 3.2)}));
    }
    return image;
}

// ---- Artwork ---------------------------------------------------------------

QFont artFont(int pixelSize, bool bold)
{
    QFont f = markFont(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferDefaultHinting);
    return f;
}

void drawArtBall(QPainter &p, const QPointF &centre, qreal radius, const QColor &base, const QString &text)
{
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // A soft shadow lifts the ball off the background.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(circle.translated(radius * 0.08, radius * 0.12));
    drawBall(p, circle, base);
    if (text.isEmpty())
        return;
    p.setFont(artFont(qRound(radius * 1.15), true));
    p.setPen(Qt::white);
    const QRectF ink = QFontMetricsF(p.font()).tightBoundingRect(text);
    p.drawText(centre - ink.center(), text);
}

void drawTextAt(QPainter &p, const QPointF &baselineLeft, const QString &text, const QFont &font,
                const QColor &color)
{
    p.setFont(font);
    p.setPen(color);
    p.drawText(baselineLeft, text);
}

QImage splashPicture()
{
    const int w = 543, h = 317;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    QLinearGradient sky(0, 0, w, h);
    sky.setColorAt(0.0, QColor(18, 40, 96));
    sky.setColorAt(0.55, QColor(30, 78, 150));
    sky.setColorAt(1.0, QColor(64, 36, 118));
    p.fillRect(image.rect(), sky);

    // Faint rings in the background, echoing the balls.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, 18 + 4 * i), 1.5));
        const qreal r = 60 + 34 * i;
        p.drawEllipse(QPointF(w - 60, h + 10), r, r);
    }

    // Three balls: the three digits of a draw.
    drawArtBall(p, QPointF(392, 118), 40, QColor(214, 38, 38), QStringLiteral("3"));
    drawArtBall(p, QPointF(470, 170), 32, QColor(30, 104, 214), QStringLiteral("7"));
    drawArtBall(p, QPointF(398, 214), 26, QColor(0, 150, 150), QStringLiteral("9"));

    drawTextAt(p, QPointF(40, 120), QStringLiteral("Numyra"), artFont(60, true), Qt::white);
    drawTextAt(p, QPointF(44, 164), QStringLiteral("数字3 缩水工作台"), artFont(24, true),
               QColor(255, 214, 102));
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    p.drawLine(QPointF(44, 184), QPointF(300, 184));
    drawTextAt(p, QPointF(44, 212), QStringLiteral("福彩3D · 体彩排列3 · 排列5"), artFont(16, false),
               QColor(220, 230, 250));

    p.fillRect(QRect(0, h - 34, w, 34), QColor(0, 0, 0, 60));
    drawTextAt(p, QPointF(44, h - 12), QStringLiteral("缩水过滤 · 走势图表 · 遗漏统计"), artFont(13, false),
               QColor(200, 212, 236));
    return image;
}

// The desktop's icon of Numyra: the splash's three balls on its blue.
// Drawn on a 128-pixel grid and scaled, so that every size of the desktop's
// icon theme is the same picture, sharp (packaging/numyra.svg is its
// outline).
QImage iconPicture(int pixels)
{
    const int size = 128;
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(pixels / qreal(size), pixels / qreal(size));
    QLinearGradient sky(0, 0, size, size);
    sky.setColorAt(0.0, QColor(18, 40, 96));
    sky.setColorAt(1.0, QColor(64, 36, 118));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(4, 4, size - 8, size - 8), 22, 22);
    drawArtBall(p, QPointF(46, 50), 28, QColor(214, 38, 38), QStringLiteral("3"));
    drawArtBall(p, QPointF(88, 64), 22, QColor(30, 104, 214), QStringLiteral("7"));
    drawArtBall(p, QPointF(56, 94), 19, QColor(0, 150, 150), QStringLiteral("9"));
    return image;
}

QImage bannerPicture(int index, const QString &tip)
{
    const int w = 320, h = 41;
    const QColor tones[3][2] = {{QColor(196, 40, 40), QColor(238, 118, 46)},
                                {QColor(24, 84, 176), QColor(54, 152, 220)},
                                {QColor(88, 46, 148), QColor(164, 82, 178)}};
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QLinearGradient band(0, 0, w, 0);
    band.setColorAt(0.0, tones[index][0]);
    band.setColorAt(1.0, tones[index][1]);
    p.fillRect(image.rect(), band);
    p.fillRect(QRect(0, 0, w, h / 2), QColor(255, 255, 255, 28));

    const QColor ballColors[3] = {QColor(226, 44, 44), QColor(36, 112, 220), QColor(10, 160, 140)};
    const QString digits[3] = {QStringLiteral("%1").arg(index * 3 % 10),
                               QStringLiteral("%1").arg((index * 3 + 4) % 10),
                               QStringLiteral("%1").arg((index * 3 + 8) % 10)};
    for (int i = 0; i < 3; ++i) {
        drawArtBall(p, QPointF(20 + i * 25, h / 2.0), 11, ballColors[i].lighter(115), digits[i]);
    }
    const qreal left = 98, room = w - left - 8;
    int size = 17;
    QFont font = artFont(size, true);
    QRectF ink = QFontMetricsF(font).tightBoundingRect(tip);
    while (ink.width() > room && size > 10) {
        font = artFont(--size, true);
        ink = QFontMetricsF(font).tightBoundingRect(tip);
    }
    p.setFont(font);
    const qreal x = left + std::max<qreal>(0, (room - ink.width()) / 2) - ink.left();
    const QPointF baseline(x, std::round(h / 2.0 - ink.center().y()));
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(baseline + QPointF(1, 1), tip);
    p.setPen(Qt::white);
    p.drawText(baseline, tip);
    return image;
}

// The main window's tool bar buttons, drawn on an 18-unit grid (the
// buttons' icon size) and scaled, so that the 36-pixel picture a display at
// scale 2 takes is the same drawing, sharp. Shipped rather than looked up in
// the desktop's icon theme, which costs the start milliseconds.
enum class ToolIcon { Open, Data, Filter, Add, Exit };

void drawFolder(QPainter &p, const QColor &light, const QColor &dark, bool open)
{
    p.setPen(QPen(dark.darker(130), 0.8));
    QLinearGradient back(0, 3, 0, 15);
    back.setColorAt(0, light.darker(108));
    back.setColorAt(1, dark);
    p.setBrush(back);
    QPainterPath rear;
    rear.moveTo(1.5, 15.5);
    rear.lineTo(1.5, 3.5);
    rear.lineTo(6.5, 3.5);
    rear.lineTo(8, 5);
    rear.lineTo(16.5, 5);
    rear.lineTo(16.5, 15.5);
    rear.closeSubpath();
    p.drawPath(rear);
    QLinearGradient front(0, 7, 0, 16);
    front.setColorAt(0, light.lighter(112));
    front.setColorAt(1, light);
    p.setBrush(front);
    if (open)
        p.drawPolygon(
            QPolygonF({QPointF(1.5, 15.5), QPointF(3.5, 8), QPointF(17.5, 8), QPointF(16.5, 15.5)}));
    else
        p.drawRoundedRect(QRectF(1.5, 7.5, 15, 8), 1, 1);
}

void drawSheet(QPainter &p, const QRectF &sheet, int lines)
{
    p.setPen(QPen(QColor(36, 40, 48), 1.4));
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 1.5, 1.5);
    p.setPen(QPen(QColor(36, 40, 48), 1.3, Qt::SolidLine, Qt::FlatCap));
    const qreal step = (sheet.height() - 5) / qMax(1, lines - 1);
    for (int i = 0; i < lines; ++i) {
        const qreal y = sheet.top() + 2.5 + i * step;
        p.drawLine(QPointF(sheet.left() + 3, y), QPointF(sheet.right() - 3, y));
    }
}

QImage toolIcon(ToolIcon icon, int pixels)
{
    const qreal size = 18;
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(pixels / size, pixels / size);
    switch (icon) {
    case ToolIcon::Open: drawFolder(p, QColor(96, 160, 232), QColor(40, 96, 176), true); break;
    case ToolIcon::Data: drawSheet(p, QRectF(2, 2, 14, 14), 4); break;
    case ToolIcon::Filter: {
        drawSheet(p, QRectF(5.5, 1.5, 11, 15), 5);
        p.setPen(QPen(QColor(150, 60, 20), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(2, 16), QPointF(5, 13));
        p.setPen(QPen(QColor(40, 70, 130), 1.2));
        p.setBrush(QColor(170, 210, 250, 200));
        p.drawEllipse(QPointF(7.5, 10.5), 3.3, 3.3);
        break;
    }
    case ToolIcon::Add:
        drawFolder(p, QColor(246, 200, 82), QColor(196, 140, 30), false);
        p.setPen(QPen(QColor(20, 110, 30), 0.8));
        p.setBrush(QColor(60, 170, 60));
        p.drawPolygon(QPolygonF({QPointF(10, 8.5), QPointF(12.5, 8.5), QPointF(12.5, 11), QPointF(15, 11),
                                 QPointF(15, 13.5), QPointF(12.5, 13.5), QPointF(12.5, 16), QPointF(10, 16),
                                 QPointF(10, 13.5), QPointF(7.5, 13.5), QPointF(7.5, 11), QPointF(10, 11)}));
        break;
    case ToolIcon::Exit:
        p.setPen(QPen(QColor(30, 30, 30), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4.5, 4.5), QPointF(13.5, 13.5));
        p.drawLine(QPointF(13.5, 4.5), QPointF(4.5, 13.5));
        break;
    }
    return image;
}

} // namespace

Status writePictures(const QString &programDir)
{
    const QString qiu = programDir + QLatin1String("Qiu/");
    const QString guoLv = qiu + QLatin1String("GuoLv/");
    if (Status s = makeFolder(guoLv); !s)
        return s;
    if (Status s = writeChartBalls(qiu); !s)
        return s;
    if (Status s = writeValueCells(guoLv); !s)
        return s;
    for (const bool checked : {false, true})
        if (Status s =
                savePicture(checkMark(checked), programDir + QString::number(int(checked)) + u".bmp", "BMP");
            !s)
            return s;
    return success();
}

Status writeArtwork(const QString &programDir)
{
    const QString image = programDir + QLatin1String("Image/");
    const QString ad = image + QLatin1String("ad/");
    if (Status s = makeFolder(ad); !s)
        return s;
    if (Status s = savePicture(splashPicture(), image + QLatin1String("login.jpg"), "JPG"); !s)
        return s;
    if (Status s = savePicture(iconPicture(128), image + QLatin1String("numyra.png"), "PNG"); !s)
        return s;
    // The other sizes a desktop's menu asks for (the package's hicolor icons).
    for (const int pixels : {48, 256})
        if (Status s =
                savePicture(iconPicture(pixels), image + QStringLiteral("numyra-%1.png").arg(pixels), "PNG");
            !s)
            return s;
    const QStringList tips = {QStringLiteral("缩水过滤 · 容错 · 交集"), QStringLiteral("走势图表 · 遗漏统计"),
                              QStringLiteral("Vennor 差分分析 · 下期预测")};
    for (int i = 0; i < tips.size(); ++i)
        if (Status s = savePicture(bannerPicture(i, tips.at(i)),
                                   ad + QString::number(i + 1) + QLatin1String(".jpg"), "JPG");
            !s)
            return s;
    const QString tool = image + QLatin1String("tool/");
    if (Status s = makeFolder(tool); !s)
        return s;
    const std::pair<ToolIcon, const char *> toolIcons[] = {{ToolIcon::Open, "open"},
                                                           {ToolIcon::Data, "data"},
                                                           {ToolIcon::Filter, "filter"},
                                                           {ToolIcon::Add, "add"},
                                                           {ToolIcon::Exit, "exit"}};
    for (const auto &[icon, name] : toolIcons)
        for (const auto &[pixels, suffix] : {std::pair{18, ""}, std::pair{36, "@2x"}})
            if (Status s = savePicture(toolIcon(icon, pixels),
                                       tool + QLatin1String(name) + QLatin1String(suffix) + u".png", "PNG");
                !s)
                return s;
    return success();
}

} // namespace Gen
