#pragma once

#include "print/print_layout.h"

#include <QFont>
#include <QList>
#include <QSizeF>

class QPageLayout;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// The pages the Print program puts on paper or into a PDF: the title and
// "共 N 注" on top of the first page, a small header on the following
// ones, the lines of print_data.txt as they are (empty lines included) in
// a fixed-pitch font, and "第 k 页 / 共 n 页" at the foot of every page.
// It paints on any device, so the pages can be checked without a printer.
class Printout
{
  public:
    // Sizes in points; the text shrinks (down to kMinTextPt) when the
    // widest line would not fit the page, wider lines are cut at the margin.
    static constexpr qreal kTextPt = 11;
    static constexpr qreal kMinTextPt = 5;
    static constexpr int kPdfResolution = 300;

    // Fonts and page breaks for one device and printable area (in the
    // device's pixels).
    struct Layout
    {
        QSizeF area;
        QFont titleFont;
        QFont infoFont;  // "共 N 注" under the title
        QFont smallFont; // header of later pages, page numbers
        QFont textFont;
        qreal lineHeight = 0;
        qreal ascent = 0;
        qreal textLeft = 0;     // left edge of the lines
        qreal firstBodyTop = 0; // below the title block
        qreal otherBodyTop = 0; // below the small header
        qreal bodyBottom = 0;   // above the page number
        qreal gap = 0;          // between a header and the lines, with a rule in it
        QList<PageRange> pages;
    };

    explicit Printout(PrintData data);
    const PrintData &data() const { return m_data; }

    Layout layout(const QPaintDevice &device, QSizeF area) const;
    // For a paged device, the area is its printable rectangle.
    Layout layout(const QPagedPaintDevice &device) const;
    int pageCount(const QPagedPaintDevice &device) const { return int(layout(device).pages.size()); }

    // Paints one page (0-based) with the painter's origin at the top left
    // of the printable area.
    void paintPage(QPainter &painter, const Layout &layout, int page) const;

    // Paints pages fromPage..toPage (1-based; 0 for the last page) onto
    // the device, one device page each.
    Status render(QPagedPaintDevice &device, int fromPage = 1, int toPage = 0) const;

    // A4 portrait, 15 mm margins: what the preview and the PDF start from.
    static void setUpPage(QPagedPaintDevice &device);
    // Renders the whole printout into a PDF file, written atomically.
    Status writePdf(const QString &path) const;

  private:
    PrintData m_data;
};
