#pragma once

#include "charts/chart_family.h"
#include "common/ui/string_grid.h"
#include "common/ui/text_layout_cache.h"

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <array>
#include <vector>

class ChartLook;
class Get_Bmp_Inf;
class QPainter;

// Paints the chart grid M_Grid: the fixed columns, the statistics rows and
// each chart's cells by its layout (backgrounds by group, ball pictures,
// code lists with the draw's digits highlighted, missing counts,
// dividers), and the trend lines over them.
//
// The trend lines are drawn by the grid's own paint, after its cells
// (StringGrid's overlay), for the visible rows only. Every repaint —
// scrolling, resizing, a pick — therefore draws them again at once; there
// is no second thread drawing on the grid and nothing to keep in step.
class ChartPainter
{
  public:
    // Colours of the chart grid.
    static const QColor kBand, kStatistics, kMissingGrey, kNumberBlue, kTextGrey, kPredictionLabel,
        kHighlightBrush, kHighlightText;
    static QColor groupColour(int group); // 1 … 4

    explicit ChartPainter(const Get_Bmp_Inf &qiu);

    // The chart now shown in grid (nullptr: none). Call after every
    // rebuild: the missing counts are taken from the grid here. The cells
    // are painted in the look of the chart's family (the plain charts'
    // here, another family's in its look file, chart_look.h), with the
    // titles, colours and dividers of its layout.
    void setChart(const Charts::CatalogueEntry *chart, const GridData &grid);
    const Charts::CatalogueEntry *chart() const { return m_chart; }
    // Attaches the painter to a grid: its cell painter, merged blocks and
    // the trend-line overlay.
    void attach(StringGrid &grid);
    void setLines(Charts::Draw_Data data) { m_lines = std::move(data); }
    const Charts::Draw_Data &lines() const { return m_lines; }

    void paintCell(QPainter &p, const StringGrid &grid, int row, int col, const QRect &rect) const;
    // The trend lines of the visible rows.
    void paintLines(QPainter &p, const StringGrid &grid) const;
    // The block one merged caption covers (columns x, rows y), or an empty
    // rectangle.
    QRect mergedBlock(const GridData &grid, int row, int col) const;

    // The widths of the texts the chart shows, in the fonts they are
    // painted in.
    Charts::TextWidths textWidths() const;
    // Widens the columns of the chart's grid that would cut a text (its
    // family says which texts each column holds).
    void fitColumns(GridData &grid) const;
    // The height of a statistics row: its label and its figures.
    int statisticsRowHeight() const;

    // What the looks of the families (chart_look.h) paint with.
    static const QString kNumberTable, kPredictionRow;
    static const QString kStatLabels[Charts::kStatRows];
    const Charts::ChartLayout *layout() const { return m_layout; }
    const Get_Bmp_Inf &pictures() const { return m_qiu; }
    TextLayoutCache &titleText() const { return m_titleText; }
    TextLayoutCache &labelText() const { return m_labelText; }
    TextLayoutCache &cellText() const { return m_cellText; }
    TextLayoutCache &smallText() const { return m_smallText; }
    // The rows of the chart shown, as its family has them: the picks, the
    // first statistics row (the row count without any), and the column
    // captions again above the statistics.
    int predictionRowOf(const GridData &grid) const;
    int firstStatisticsRow(const GridData &grid) const;
    int captionsAgainRow(const GridData &grid) const;
    // The issue, the draw and its figures in the fixed columns of a draw row.
    void paintFixedCell(QPainter &p, const StringGrid &grid, int row, int col, const QRect &rect) const;
    // The dividers the layout gives col, and no others.
    void paintLayoutDividers(QPainter &p, int col, const QRect &rect) const;
    void drawMissingCount(QPainter &p, int row, int col, const QRect &rect, const QColor &background) const;
    // Text centred in rect (top: its top edge, or centred vertically when
    // negative) over filled (rect when null), just filled with background.
    void drawCentred(QPainter &p, const QRect &rect, const QString &text, const QColor &colour,
                     TextLayoutCache &cache, const QColor &background, int top = -1, QRect filled = {}) const;
    void drawStatistic(QPainter &p, const QRect &rect, const QString &text, const QColor &background) const;
    void drawCaption(QPainter &p, const QRect &rect, const QString &text) const;
    void drawBall(QPainter &p, const QRect &rect, const QString &name) const;

  private:
    // The figures of the statistics rows: one- and two-digit ones larger.
    bool smallStatistics(const QString &text) const { return text.size() < 3; }
    // Short texts drawn many times a frame (missing counts, statistics,
    // numbers) are shaped once and kept as pictures: shaping text is what
    // painting a chart costs most.
    enum TextStyle {
        MissingSmall,
        MissingTiny,
        StatSmall,
        StatTiny,
        CellBlue,
        CellGrey,
        CellBlack,
        CellRed,
        kStyles
    };
    const QPixmap &textPicture(QPainter &p, TextStyle style, const QString &text) const;
    // Draws a cached text centred in rect (top: its top edge, or centred
    // vertically when negative), which was just filled with background.
    void drawCachedCentred(QPainter &p, const QRect &rect, TextStyle style, const QString &text,
                           const QColor &background, int top = -1) const;
    // Draws the picture of text at `at` over filled, just filled with
    // background.
    void drawPictureOver(QPainter &p, QPoint at, TextStyle style, const QString &text, const QPixmap &picture,
                         const QColor &background, const QRect &filled) const;

    void paintPlainCell(QPainter &p, const StringGrid &grid, int row, int col, const QRect &rect) const;
    QRect plainMergedBlock(const GridData &grid, int row, int col) const;
    void paintValueCell(QPainter &p, const StringGrid &grid, int row, int col, const QRect &rect) const;
    void paintDividers(QPainter &p, int col, const QRect &rect) const;
    void drawCodeList(QPainter &p, const QRect &rect, const QString &list, const QString &highlighted) const;
    void drawDivider(QPainter &p, const QRect &rect, bool atLeft) const;
    const QString &numberText(int n) const;

    const Get_Bmp_Inf &m_qiu;
    const Charts::CatalogueEntry *m_chart = nullptr;
    const Charts::ChartLayout *m_layout = nullptr;
    const ChartLook *m_look = nullptr; // nullptr: the plain charts' look
    Charts::Draw_Data m_lines;
    Charts::MissingCounts m_missing;
    QPixmap m_divider;
    QFont m_titleFont, m_labelFont, m_cellFont, m_smallFont, m_tinyFont, m_codeFont;
    QFontMetrics m_cellMetrics, m_smallMetrics, m_tinyMetrics, m_codeMetrics, m_labelMetrics;
    // The texts drawn in each font, shaped once.
    mutable TextLayoutCache m_titleText, m_labelText, m_cellText, m_smallText, m_tinyText, m_codeText;
    mutable std::vector<QString> m_numbers;
    mutable std::array<QHash<QString, QPixmap>, kStyles> m_textCache;
    // Those pictures blended over a cell's colour.
    struct BlendedKey
    {
        TextStyle style;
        QString text;
        QRgb background;
        bool operator==(const BlendedKey &) const = default;
        friend size_t qHash(const BlendedKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, int(key.style), key.text, key.background);
        }
    };
    struct Blended
    {
        QImage image;
        QRect rect; // from the picture's top left; empty when it changed nothing
    };
    mutable QHash<BlendedKey, Blended> m_blended;
    mutable qreal m_cacheRatio = 0;
};
