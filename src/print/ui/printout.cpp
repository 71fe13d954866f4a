/*
 * Measures, paginates and paints stored print lines on a paged device or into a PDF. layout
 * derives fonts, vertical positions and page ranges from the device's font metrics, paintPage
 * draws one page from those values, and render runs it over the requested pages. writePdf directs
 * render into a save file. A Layout fits only the device and area it was measured for, so painting
 * needs the same ones.
 */
#include "print/ui/printout.h"

#include "common/text_file.h"
#include "common/ui/fonts.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

namespace {

// Digits, separators and numbering line up in columns only with a fixed
// pitch; the CJK mono face also keeps Chinese in a hand-edited file legible.
QFont fixedPitchFont(qreal pointSize)
{
    QFont f;
    f.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("WenQuanYi Micro Hei Mono"),
                   QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSizeF(pointSize);
    return f;
}

QFont songPointF(qreal pointSize, bool bold)
{
    // The 10 is only a starting size; the next line replaces it, which allows fractions such as
    // 10.5.
    QFont f = Fonts::songPt(10, bold);
    f.setPointSizeF(pointSize);
    return f;
}

QString countText(int count)
{
    return QStringLiteral("共 ") + QString::number(count) + QStringLiteral(" 注");
}

} // namespace

Printout::Printout(PrintData data)
    : m_data(std::move(data))
{}

Printout::Layout Printout::layout(const QPagedPaintDevice &device) const
{
    return layout(device, QSizeF(device.width(), device.height()));
}

Printout::Layout Printout::layout(const QPaintDevice &device, QSizeF area) const
{
    Layout l;
    l.area = area;
    l.titleFont = songPointF(16, true);
    l.infoFont = songPointF(10.5, false);
    l.smallFont = songPointF(8.5, false);

    qreal widest = 0;
    QFont text = fixedPitchFont(kTextPt);
    const QFontMetricsF full(text, &device);
    for (const QString &line : m_data.lines)
        widest = std::max(widest, full.horizontalAdvance(line));
    if (widest > area.width() && widest > 0) {
        // Half-point steps keep the size a printer driver renders cleanly.
        const qreal fitted = std::floor(kTextPt * area.width() / widest * 2) / 2;
        // With area width 600 and a widest line of 800, 11 pt scales to 8.25 and is floored to 8.
        // A widest line of 2000 would give 3, which is raised to kMinTextPt, so such a line still
        // overruns the page.
        text.setPointSizeF(std::max(kMinTextPt, fitted));
    }
    l.textFont = text;
    const QFontMetricsF tm(text, &device);
    l.lineHeight = tm.lineSpacing();
    l.ascent = tm.ascent();
    // The block of lines sits in the middle of the page, its lines aligned
    // on one left edge so that the columns stay straight.
    widest = 0;
    // Measured again because the font may have shrunk, and glyph widths need not scale exactly
    // with the point size.
    for (const QString &line : m_data.lines)
        widest = std::max(widest, tm.horizontalAdvance(line));
    // A line wider than the area would give a negative offset; 0 keeps its beginning visible and
    // lets only its right end be cut.
    l.textLeft = std::max<qreal>(0, (area.width() - widest) / 2);

    const qreal gap = QFontMetricsF(l.infoFont, &device).height() * 0.6;
    l.gap = gap;
    const qreal small = QFontMetricsF(l.smallFont, &device).lineSpacing();
    qreal top = 0;
    // paintPage recomputes this title height with the same factor 1.3. If only one of them
    // changes, the title block and the body no longer meet where expected.
    if (!m_data.title.isEmpty())
        top += QFontMetricsF(l.titleFont, &device).lineSpacing() * 1.3;
    if (m_data.count >= 0)
        top += QFontMetricsF(l.infoFont, &device).lineSpacing();
    l.firstBodyTop = top + gap;
    l.otherBodyTop = small + gap;
    // Reserves one small text line plus a gap at the foot, where paintPage puts the page number.
    l.bodyBottom = area.height() - small - gap;

    const auto capacity = [&](qreal bodyTop) {
        // Only whole lines count: 700 pixels of body with a line height of 16 hold 43. A tiny area
        // can give 0 or less here, which paginateLines raises to 1.
        return int(std::floor((l.bodyBottom - bodyTop) / l.lineHeight));
    };
    l.pages = paginateLines(int(m_data.lines.size()), capacity(l.firstBodyTop), capacity(l.otherBodyTop));
    return l;
}

void Printout::paintPage(QPainter &painter, const Layout &l, int page) const
{
    if (page < 0 || page >= l.pages.size())
        return;
    const qreal width = l.area.width();
    // The rule is about a hundredth of an inch thick on any device: 3 pixels at 300 dpi, and at 96
    // dpi the 0.96 is raised to 1.
    const qreal ruleWidth = std::max<qreal>(1, painter.device()->logicalDpiY() / 100.0);
    // Pen, font and clip change below; the matching restore hands the painter back to the caller
    // as it was.
    painter.save();
    painter.setPen(Qt::black);

    qreal bodyTop = 0;
    if (page == 0) {
        qreal y = 0;
        if (!m_data.title.isEmpty()) {
            painter.setFont(l.titleFont);
            const QFontMetricsF fm(l.titleFont, painter.device());
            const qreal h = fm.lineSpacing() * 1.3;
            painter.drawText(QRectF(0, y, width, h), Qt::AlignHCenter | Qt::AlignVCenter,
                             fm.elidedText(m_data.title, Qt::ElideRight, width));
            y += h;
        }
        if (m_data.count >= 0) {
            painter.setFont(l.infoFont);
            const qreal h = QFontMetricsF(l.infoFont, painter.device()).lineSpacing();
            painter.drawText(QRectF(0, y, width, h), Qt::AlignHCenter | Qt::AlignVCenter,
                             countText(m_data.count));
        }
        bodyTop = l.firstBodyTop;
    } else {
        painter.setFont(l.smallFont);
        const QFontMetricsF fm(l.smallFont, painter.device());
        const QRectF header(0, 0, width, fm.lineSpacing());
        // The title is cut at 70% of the width because the count shares this line, aligned to the
        // right.
        painter.drawText(header, Qt::AlignLeft | Qt::AlignVCenter,
                         fm.elidedText(m_data.title, Qt::ElideRight, width * 0.7));
        if (m_data.count >= 0)
            painter.drawText(header, Qt::AlignRight | Qt::AlignVCenter, countText(m_data.count));
        bodyTop = l.otherBodyTop;
    }
    painter.setPen(QPen(Qt::darkGray, ruleWidth));
    // bodyTop already includes the whole gap, so going back half of it centres the rule between
    // header and lines.
    const qreal ruleY = bodyTop - l.gap / 2;
    painter.drawLine(QPointF(0, ruleY), QPointF(width, ruleY));

    painter.setPen(Qt::black);
    painter.setFont(l.textFont);
    // Cuts lines that are too wide even at the smallest size, and keeps a line forced onto a very
    // small page out of the footer.
    painter.setClipRect(QRectF(0, bodyTop, width, l.bodyBottom - bodyTop));
    const PageRange range = l.pages.at(page);
    qreal y = bodyTop;
    for (int i = range.first; i < range.first + range.count; ++i) {
        // Drawing at a point places the baseline there, hence the ascent added to the top of the
        // line.
        painter.drawText(QPointF(l.textLeft, y + l.ascent), m_data.lines.at(i));
        y += l.lineHeight;
    }
    // The page number lies below bodyBottom, outside the clip, and would vanish if clipping stayed
    // on.
    painter.setClipping(false);

    painter.setFont(l.smallFont);
    const QString number = QStringLiteral("第 %1 页 / 共 %2 页").arg(page + 1).arg(l.pages.size());
    painter.drawText(QRectF(0, l.bodyBottom, width, l.area.height() - l.bodyBottom),
                     Qt::AlignHCenter | Qt::AlignBottom, number);
    painter.restore();
}

Status Printout::render(QPagedPaintDevice &device, int fromPage, int toPage) const
{
    QPainter painter;
    if (!painter.begin(&device))
        return Failure(QStringLiteral("无法开始打印"));
    const Layout l = layout(device);
    // Of 5 pages, toPage 0 and toPage 9 both end at page 5, while toPage 3 ends at page 3.
    const int last = toPage < 1 ? int(l.pages.size()) : std::min(toPage, int(l.pages.size()));
    for (int page = std::max(fromPage, 1); page <= last; ++page) {
        // The device already starts on a fresh page, so a new one is requested only from the
        // second painted page on; otherwise the output would begin with a blank page.
        if (page > std::max(fromPage, 1))
            device.newPage();
        paintPage(painter, l, page - 1);
    }
    if (!painter.end())
        return Failure(QStringLiteral("无法完成打印"));
    return success();
}

void Printout::setUpPage(QPagedPaintDevice &device)
{
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

Status Printout::writePdf(const QString &path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(QStringLiteral("无法写入文件 %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        // Resolution and page setup must come before render, since layout measures in device
        // pixels: at 300 dpi the 180 mm between the A4 margins are about 2126 pixels.
        writer.setResolution(kPdfResolution);
        writer.setTitle(m_data.title);
        writer.setCreator(QStringLiteral("Numyra Print"));
        setUpPage(writer);
        // Returning here skips the commit, so QSaveFile drops what was written and a file already
        // at path keeps its content.
        if (Status rendered = render(writer, 1, 0); !rendered)
            return rendered;
    }
    // The writer's scope has ended by now, so nothing still writes to the file when it is
    // committed.
    return TextFile::commitSaveFile(file, path);
}
