/*
 * Shapes texts into glyph runs, keeps them by text, and paints them glyph by glyph or as ready
 * pictures. layout() and metrics() first pass through followDevice(), which empties both tables
 * when the DPI has changed; shape() relies on the device font and metrics it leaves behind.
 * drawOver() takes its layout from there and, where copiesOnto() allows, keeps a picture per text,
 * pen and background. A reference from layout() points into the table, so it holds only until the
 * next call that may insert or clear.
 */
#include "common/ui/text_layout_cache.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Characters a text layout treats otherwise than drawText does (line
// breaks, tabs): such texts are drawn by drawText.
bool drawnPlain(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return true;
    return false;
}

// Half the side of the ink square given to texts whose extent is not worked out; far enough from
// the int limits that moving the square by a baseline does not overflow.
constexpr int kUnknownInk = 1 << 20;

} // namespace

TextLayoutCache::TextLayoutCache(const QFont &font)
    : m_font(font)
    , m_deviceFont(font)
    , m_metrics(font)
{}

void TextLayoutCache::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    clear();
    // Makes the next followDevice() see a change and rebuild m_deviceFont and m_metrics, which
    // still belong to the old font here.
    m_dpi = 0;
}

void TextLayoutCache::followDevice(const QPaintDevice *device)
{
    // Asked at every use, as QPainter::setFont does: a window moved to a
    // screen of another DPI keeps its device.
    const int dpi = device ? device->logicalDpiY() : -1;
    if (dpi == m_dpi)
        return;
    clear();
    m_dpi = dpi;
    // As QPainter::setFont resolves it for the device.
    m_deviceFont = device ? QFont(m_font, device) : m_font;
    m_metrics = QFontMetrics(m_deviceFont);
}

const QFontMetrics &TextLayoutCache::metrics(const QPainter &painter)
{
    followDevice(painter.device());
    return m_metrics;
}

const TextLayoutCache::Layout &TextLayoutCache::layout(const QPainter &painter, const QString &text)
{
    // Comes before the lookup, since the table may still hold glyphs positioned for another DPI.
    followDevice(painter.device());
    const auto found = m_layouts.constFind(text);
    if (found != m_layouts.cend())
        return *found;
    // The whole table goes, not just the oldest entry, so references handed out earlier end here.
    if (m_layouts.size() >= kMaxTexts)
        m_layouts.clear();
    return *m_layouts.insert(text, shape(text));
}

TextLayoutCache::Layout TextLayoutCache::shape(const QString &text) const
{
    Layout layout;
    layout.width = m_metrics.horizontalAdvance(text);
    if (drawnPlain(text)) {
        layout.plain = text;
        // Tabs go to tab stops: where it paints is not worked out.
        layout.ink = QRect(-kUnknownInk, -kUnknownInk, 2 * kUnknownInk, 2 * kUnknownInk);
        return layout;
    }
    QTextLayout shaper(text, m_deviceFont);
    QTextOption option;
    // Keeps the whole text on the single line created below.
    option.setWrapMode(QTextOption::NoWrap);
    shaper.setTextOption(option);
    shaper.beginLayout();
    QTextLine line = shaper.createLine();
    if (line.isValid())
        line.setPosition(QPointF(0, 0));
    shaper.endLayout();
    const qreal ascent = line.isValid() ? line.ascent() : 0;
    QRectF ink;
    for (QGlyphRun run : shaper.glyphRuns()) {
        // From the line's top to its baseline: drawing starts at the baseline.
        QList<QPointF> positions = run.positions();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QRawFont raw = run.rawFont();
        for (qsizetype i = 0; i < positions.size(); ++i) {
            // With an ascent of 12, a glyph at y 12 moves to y 0; its bounding rectangle, given
            // from the glyph's own origin, is then moved along and joined to the ink.
            positions[i].ry() -= ascent;
            if (i < glyphs.size())
                ink |= raw.boundingRect(glyphs[i]).translated(positions[i]);
        }
        run.setPositions(positions);
        layout.runs.append(run);
    }
    // Antialiasing and a scaled device may touch a pixel beyond the outlines.
    layout.ink = ink.toAlignedRect().adjusted(-2, -2, 2, 2);
    return layout;
}

void TextLayoutCache::draw(QPainter &painter, QPoint baseline, const Layout &layout) const
{
    if (!layout.plain.isEmpty()) {
        const QFont old = painter.font();
        // m_font rather than m_deviceFont, because the painter resolves the font for its own
        // device.
        painter.setFont(m_font);
        painter.drawText(baseline, layout.plain);
        painter.setFont(old);
        return;
    }
    for (const QGlyphRun &run : layout.runs)
        painter.drawGlyphRun(QPointF(baseline), run);
}

bool TextLayoutCache::copiesOnto(const QPainter &painter)
{
    if (painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        !painter.testRenderHint(QPainter::TextAntialiasing))
        return false;
    // A scale, a rotation or a shift such as 0.5 puts glyphs where a picture drawn at whole pixels
    // cannot match them.
    const QTransform &t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    const QPaintEngine *engine = painter.paintEngine();
    // The devType check is what makes the cast to QImage below valid.
    if (!engine || engine->type() != QPaintEngine::Raster || !engine->paintDevice() ||
        engine->paintDevice()->devType() != QInternal::Image)
        return false;
    const auto *target = static_cast<const QImage *>(engine->paintDevice());
    return target->format() == QImage::Format_RGB32 ||
           target->format() == QImage::Format_ARGB32_Premultiplied;
}

void TextLayoutCache::drawOver(QPainter &painter, QPoint baseline, const QString &text, const QColor &pen,
                               const QColor &background, const QRect &filled, bool cut)
{
    // Stays valid to the end, as nothing below changes m_layouts: the picture is drawn by the
    // draw() that takes a layout. The one that takes a text would follow the image's DPI and could
    // empty both tables.
    const Layout &shaped = layout(painter, text);
    painter.setPen(pen);
    // Plain texts are left out because their ink is a square of 2097152 pixels a side, far too
    // large for an image.
    const bool copies = shaped.plain.isEmpty() && background.alpha() == 255 && copiesOnto(painter);
    const Picture *picture = nullptr;
    if (copies) {
        // The pen's alpha is part of the key as it changes the blend; the background is known to
        // be opaque here.
        const PictureKey key{text, pen.rgba(), background.rgb()};
        auto found = m_pictures.constFind(key);
        if (found == m_pictures.cend()) {
            if (m_pictures.size() >= kMaxTexts)
                m_pictures.clear();
            QImage image(shaped.ink.size(), QImage::Format_RGB32);
            image.fill(background);
            QPainter pp(&image);
            pp.setPen(pen);
            // Places the baseline so that the ink's top left falls on pixel (0, 0): ink starting
            // at (-2, -14) gives a baseline of (2, 14). The stored rectangle undoes that shift.
            draw(pp, -shaped.ink.topLeft(), shaped);
            pp.end();
            // Cut to the pixels the text changed, so that a text whose
            // antialiasing margin lies over the cell's edge still fits.
            const QRect changed = changedPixels(image, background);
            // When no pixel changed, copy() gets a null rectangle and returns the whole image; the
            // empty rect stored beside it keeps that image from being painted.
            found = m_pictures.insert(key, {image.copy(changed), changed.translated(shaped.ink.topLeft())});
        }
        picture = &*found;
    }
    const QRect at = picture ? picture->rect.translated(baseline) : QRect();
    // A text that sticks out of filled without cut is drawn from its glyphs, since a copy would
    // carry the background colour onto pixels outside.
    if (!picture || (!cut && !filled.contains(at) && !at.isEmpty())) {
        if (cut) {
            // As a rectangle of reals its edges round to device pixels as
            // the fills' do, so neighbouring cells share their edges.
            painter.setClipRect(QRectF(filled));
            draw(painter, baseline, shaped);
            painter.setClipping(false);
        } else {
            draw(painter, baseline, shaped);
        }
        return;
    }
    // Leaves the same state as the path above, where setClipRect() replaces an earlier clip and
    // clipping is then switched off.
    if (cut)
        painter.setClipping(false);
    // With filled 20 by 16 at (0, 0) and at 10 by 8 at (-3, 4), part is 7 by 8 at (0, 4), read
    // from the picture at (3, 0).
    const QRect part = at & filled;
    if (!part.isEmpty())
        painter.drawImage(part.topLeft(), picture->image, part.translated(-at.topLeft()));
}

QRect TextLayoutCache::changedPixels(const QImage &image, const QColor &background)
{
    // Has alpha 255 for an opaque background, so the unused top byte of an RGB32 pixel is set to
    // 255 as well before comparing.
    const QRgb fill = background.rgba();
    // The first changed pixel replaces all four start values, and right stays -1 when there is
    // none. Changes at (3, 2) and (7, 5) give a rectangle 5 wide and 4 high.
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xff000000u) != fill) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
