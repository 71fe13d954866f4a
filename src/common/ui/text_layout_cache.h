#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

class QPaintDevice;
class QPainter;

// The texts of one font that grids draw over and over (digits, small
// numbers, captions, issues), shaped once and drawn from their glyphs.
// Shaping a text (and measuring it, which shapes it again) is most of what
// painting a grid of text costs; the glyphs themselves come from Qt's
// glyph cache either way. draw() paints the very pixels
// QPainter::setFont(font) + drawText(baseline, text) paints, with the
// painter's pen, and leaves the painter's font alone.
//
// The glyphs depend on the font and on the device's logical DPI (the pixel
// size of a font given in points), not on its pixel ratio: a high-density
// device scales the same glyph positions, as drawText does. A change of
// font or DPI empties the cache, and each of its tables (layouts, the
// pictures of drawOver) is emptied when it holds kMaxTexts entries (a long history scrolled through shows
// that many issues). Texts with control characters (tabs, line breaks) are drawn by drawText each time.
// Painting happens on the GUI thread only; so does this.
class TextLayoutCache
{
  public:
    struct Layout
    {
        QList<QGlyphRun> runs; // positions relative to the baseline origin
        int width = 0;         // QFontMetrics::horizontalAdvance
        QRect ink;             // where the glyphs may paint, from the origin
        QString plain;         // drawn by drawText when not empty
    };

    static constexpr qsizetype kMaxTexts = 4096;

    explicit TextLayoutCache(const QFont &font = QFont());

    const QFont &font() const { return m_font; }
    // Empties the cache when the font differs from the current one.
    void setFont(const QFont &font);

    // The layout of text for painter's device (shaped on first use).
    const Layout &layout(const QPainter &painter, const QString &text);
    // The font's metrics on painter's device.
    const QFontMetrics &metrics(const QPainter &painter);
    // As painter.drawText(baseline, text) with this font.
    void draw(QPainter &painter, QPoint baseline, const Layout &layout) const;
    void draw(QPainter &painter, QPoint baseline, const QString &text)
    {
        draw(painter, baseline, layout(painter, text));
    }
    // The same in colour pen over filled, a rectangle the caller has just
    // filled with the opaque colour background. Where the text lies inside
    // it, the text is copied from a picture of it drawn on that colour:
    // Qt blends glyphs gamma-corrected, pixel by pixel, which costs more
    // than everything else of a grid cell, and the blend of the same glyphs
    // over the same colour gives the same pixels. Otherwise (a text over
    // the edge, a scaled, transparent or unusual painter) the glyphs are
    // drawn as by draw(). The painter's pen is pen afterwards either way.
    // cut: the text is cut at filled's edges, as drawn under a clip of
    // filled (a caption over several cells); the painter's clipping is off
    // afterwards.
    void drawOver(QPainter &painter, QPoint baseline, const QString &text, const QColor &pen,
                  const QColor &background, const QRect &filled, bool cut = false);
    // Whether drawOver may copy onto what painter paints: Qt's raster
    // painting into 32-bit pixels, at whole-pixel positions, plain
    // source-over at full opacity, antialiased text. A copy of a picture
    // blended over a colour is then what blending it in place gives.
    static bool copiesOnto(const QPainter &painter);
    // The part of image that differs from background (empty when none).
    static QRect changedPixels(const QImage &image, const QColor &background);

    qsizetype size() const { return m_layouts.size(); }
    qsizetype pictureCount() const { return m_pictures.size(); }
    void clear()
    {
        m_layouts.clear();
        m_pictures.clear();
    }

  private:
    struct PictureKey
    {
        QString text;
        QRgb pen;
        QRgb background;
        bool operator==(const PictureKey &) const = default;
        friend size_t qHash(const PictureKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.pen, key.background);
        }
    };

    void followDevice(const QPaintDevice *device);
    Layout shape(const QString &text) const;

    QFont m_font;
    QFont m_deviceFont; // m_font at the device's DPI
    QFontMetrics m_metrics;
    int m_dpi = 0; // of the device the layouts are for; 0: none yet
    QHash<QString, Layout> m_layouts;
    // A text drawn over a colour, cut to the pixels the text changed.
    struct Picture
    {
        QImage image;
        QRect rect; // from the baseline origin; empty when nothing changed
    };
    QHash<PictureKey, Picture> m_pictures;
};
