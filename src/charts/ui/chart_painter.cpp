#include "charts/ui/chart_painter.h"

#include "charts/ui/chart_look.h"

#include "common/ui/fonts.h"
#include "common/ui/grid_drawing.h"
#include "common/ui/picture_sets.h"

#include <QPainter>

#include <algorithm>
#include <optional>

using namespace Charts;

const QColor ChartPainter::kBand(232, 240, 249);
const QColor ChartPainter::kStatistics(228, 236, 247);
const QColor ChartPainter::kMissingGrey(192, 192, 192);
const QColor ChartPainter::kNumberBlue(51, 51, 153);
const QColor ChartPainter::kTextGrey(102, 102, 102);
const QColor ChartPainter::kPredictionLabel(192, 78, 59);
const QColor ChartPainter::kHighlightBrush(233, 59, 30);
const QColor ChartPainter::kHighlightText(255, 255, 0);

const QString ChartPainter::kNumberTable = QStringLiteral("号码表");
const QString ChartPainter::kPredictionRow = QStringLiteral("预测行");
const QString ChartPainter::kStatLabels[kStatRows] = {
    QStringLiteral("出现总次数"), QStringLiteral("当前遗漏值"), QStringLiteral("历史平均遗漏值"),
    QStringLiteral("历史最大遗漏值"), QStringLiteral("历史最大连出值")};

namespace {

constexpr int kBallWidth = 18;

} // namespace

QColor ChartPainter::groupColour(int group)
{
    static const QColor colours[4] = {QColor(255, 255, 224), QColor(238, 255, 255), QColor(255, 240, 238),
                                      QColor(230, 255, 240)};
    // Groups count from 1. Numbers out of range take the nearest colour, so 0 gives the first and
    // 9 the fourth.
    return colours[std::clamp(group, 1, 4) - 1];
}

// The metrics and text caches are built from the fonts, and members are initialised in declaration
// order whatever this list says, so the class has to declare the fonts ahead of them.
ChartPainter::ChartPainter(const Get_Bmp_Inf &qiu)
    : m_qiu(qiu)
    , m_titleFont(Fonts::songPt(11, true))
    , m_labelFont(Fonts::songPt(11, false))
    , m_cellFont(Fonts::song(13, true))
    , m_smallFont(Fonts::songPt(10, false))
    , m_tinyFont(Fonts::songPt(8, false))
    , m_codeFont(Fonts::song(13, false))
    , m_cellMetrics(m_cellFont)
    , m_smallMetrics(m_smallFont)
    , m_tinyMetrics(m_tinyFont)
    , m_codeMetrics(m_codeFont)
    , m_labelMetrics(m_labelFont)
    , m_titleText(m_titleFont)
    , m_labelText(m_labelFont)
    , m_cellText(m_cellFont)
    , m_smallText(m_smallFont)
    , m_tinyText(m_tinyFont)
    , m_codeText(m_codeFont)
{
    // The picture is optional: without it m_divider stays null and drawDivider fills a black line
    // one pixel wide.
    if (const QPixmap *divider = m_qiu.loaded(u"Line_Black"))
        m_divider = *divider;
}

void ChartPainter::setChart(const CatalogueEntry *chart, const GridData &grid)
{
    m_chart = chart;
    m_layout = chart ? &chart->layout : nullptr;
    m_look = chart ? ChartLook::lookOf(*chart->family) : nullptr;
    m_missing = chart ? chart->family->missingCounts(*chart, grid) : MissingCounts();
}

// The callbacks hold the addresses of this painter and the grid, so both have to stay in place as
// long as the grid can call them. Default drawing is off because paintCell fills the backgrounds
// itself.
void ChartPainter::attach(StringGrid &grid)
{
    grid.setDefaultDrawing(false);
    grid.setDrawCell([this, &grid](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState) {
        paintCell(p, grid, row, col, rect);
    });
    grid.setMergedBlocks([this, &grid](int row, int col) { return mergedBlock(grid.data(), row, col); });
    grid.setDrawOverlay([this, &grid](QPainter &p) { paintLines(p, grid); });
}

QRect ChartPainter::mergedBlock(const GridData &grid, int row, int col) const
{
    if (!m_chart)
        return QRect();
    return m_look ? m_look->mergedBlock(*this, grid, row, col) : plainMergedBlock(grid, row, col);
}

QRect ChartPainter::plainMergedBlock(const GridData &grid, int row, int col) const
{
    const int rows = grid.rowCount();
    if (rows < kExtraRows)
        return QRect();
    const bool titleRow = row == 0 || row == rows - 1;
    if (col < kFixedCols) {
        if (titleRow || row == predictionRowOf(grid) || row >= firstStatisticsRow(grid))
            return QRect(QPoint(0, row), QPoint(kFixedCols - 1, row));
        return QRect();
    }
    if (titleRow && m_layout)
        if (const ColumnGroup *g = groupOf(*m_layout, col)) {
            const auto [first, last] = titleSpan(*g);
            return QRect(QPoint(first, row), QPoint(last, row));
        }
    return QRect();
}

int ChartPainter::predictionRowOf(const GridData &grid) const
{
    return m_chart ? m_chart->family->predictionRow(*m_chart, grid) : -1;
}

int ChartPainter::firstStatisticsRow(const GridData &grid) const
{
    const RowRange statistics = m_chart ? m_chart->family->statisticsRows(*m_chart, grid) : RowRange();
    return statistics.isEmpty() ? grid.rowCount() : statistics.first;
}

int ChartPainter::captionsAgainRow(const GridData &grid) const
{
    return firstStatisticsRow(grid) - 1;
}

const QString &ChartPainter::numberText(int n) const
{
    if (n < 0)
        n = 0;
    // m_numbers[i] holds the text of i and grows on demand: a first request for 12 fills 0 to 12,
    // and later ones up to 12 just read.
    while (int(m_numbers.size()) <= n)
        m_numbers.push_back(QString::number(m_numbers.size()));
    return m_numbers[size_t(n)];
}

// Draws text centred in rect, or from a given top if top is not negative. A text wider than the
// cell starts at most 2 pixels left of it and runs over on the right: 30 pixels in a cell of 20
// would centre at -5 but start at -2. filled is the area already painted in background; a null one
// stands for rect.
void ChartPainter::drawCentred(QPainter &p, const QRect &rect, const QString &text, const QColor &colour,
                               TextLayoutCache &cache, const QColor &background, int top, QRect filled) const
{
    if (text.isEmpty())
        return;
    const QFontMetrics &fm = cache.metrics(p);
    const int x = std::max(rect.left() + (rect.width() - cache.layout(p, text).width) / 2, rect.left() - 2);
    const int y = top >= 0 ? top + fm.ascent() : rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
    cache.drawOver(p, QPoint(x, y), text, colour, background, filled.isNull() ? rect : filled);
}

// Renders a text once, in the font and colour of its style, and returns the stored picture
// afterwards. The reference points into a hash and holds until that cache is next changed, so draw
// with it before asking for another picture.
const QPixmap &ChartPainter::textPicture(QPainter &p, TextStyle style, const QString &text) const
{
    const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    // Pictures fit one pixel density. A device with another ratio makes both the pictures and the
    // blends derived from them useless, so they are dropped together.
    if (ratio != m_cacheRatio) {
        for (auto &cache : m_textCache)
            cache.clear();
        m_blended.clear();
        m_cacheRatio = ratio;
    }
    QHash<QString, QPixmap> &cache = m_textCache[size_t(style)];
    const auto found = cache.constFind(text);
    if (found != cache.cend())
        return *found;
    // Bounded: a long history has a few thousand different texts at most.
    if (cache.size() > 8192)
        cache.clear();
    const bool small = style == MissingSmall || style == StatSmall;
    // Relies on the order of TextStyle: CellBlue and the values after it get the cell font.
    const bool cell = style >= CellBlue;
    const QFont &font = cell ? m_cellFont : small ? m_smallFont : m_tinyFont;
    const QFontMetrics &fm = cell ? m_cellMetrics : small ? m_smallMetrics : m_tinyMetrics;
    QColor colour = Qt::black;
    // Styles without a case here, such as StatSmall and CellBlack, stay black.
    switch (style) {
    case MissingSmall:
    case MissingTiny: colour = kMissingGrey; break;
    case CellBlue: colour = kNumberBlue; break;
    case CellGrey: colour = kTextGrey; break;
    case CellRed: colour = Qt::red; break;
    default: break;
    }
    // The size is in device pixels, and the ratio set next lets the painting below use logical
    // units: 20 by 14 at ratio 2 becomes 40 by 28. At least one pixel of width is asked for, as
    // QPainter cannot paint on a null pixmap.
    QPixmap picture(QSize(std::max(1, fm.horizontalAdvance(text)), fm.height()) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter tp(&picture);
    tp.setFont(font);
    tp.setPen(colour);
    tp.drawText(QPoint(0, fm.ascent()), text);
    // The painter has to finish before the picture is copied into the cache.
    tp.end();
    return *cache.insert(text, picture);
}

// Counterpart of drawCentred for texts that recur in many cells. The picture is as high as its
// font and has its baseline at the ascent, so both methods place a text by the same rule.
void ChartPainter::drawCachedCentred(QPainter &p, const QRect &rect, TextStyle style, const QString &text,
                                     const QColor &background, int top) const
{
    if (text.isEmpty())
        return;
    const QPixmap &picture = textPicture(p, style, text);
    const QSize size = picture.deviceIndependentSize().toSize();
    const int x = std::max(rect.left() + (rect.width() - size.width()) / 2, rect.left() - 2);
    const int y = top >= 0 ? top : rect.top() + (rect.height() - size.height()) / 2;
    drawPictureOver(p, QPoint(x, y), style, text, picture, background, rect);
}

// Draws by copying a ready blend where that gives the same result, and by ordinary blending
// elsewhere. The copy needs a picture at ratio 1, an opaque background and a painter that
// copiesOnto accepts.
void ChartPainter::drawPictureOver(QPainter &p, QPoint at, TextStyle style, const QString &text,
                                   const QPixmap &picture, const QColor &background,
                                   const QRect &filled) const
{
    // Blending a picture costs more than copying one: a picture inside
    // the cell just filled is copied from the picture blended over that
    // colour once (cut to the pixels it changed), the same pixels.
    if (picture.devicePixelRatio() != 1.0 || background.alpha() != 255 || !TextLayoutCache::copiesOnto(p)) {
        p.drawPixmap(at, picture);
        return;
    }
    const BlendedKey key{style, text, background.rgb()};
    auto found = m_blended.constFind(key);
    if (found == m_blended.cend()) {
        // The full cache is emptied as a whole. That invalidates found, which the insert below
        // sets again.
        if (m_blended.size() >= TextLayoutCache::kMaxTexts)
            m_blended.clear();
        QImage blended(picture.size(), QImage::Format_RGB32);
        blended.fill(background);
        QPainter bp(&blended);
        bp.drawPixmap(0, 0, picture);
        bp.end();
        const QRect changed = TextLayoutCache::changedPixels(blended, background);
        found = m_blended.insert(key, {blended.copy(changed), changed});
    }
    // A text that changed no pixel has an empty rectangle, and there is nothing to draw.
    const QRect target = found->rect.translated(at);
    if (target.isEmpty())
        return;
    // Pixels outside filled may have another colour. A copy would lay a box of background over
    // them, so an overhanging text is blended instead.
    if (!filled.contains(target)) {
        p.drawPixmap(at, picture);
        return;
    }
    p.drawImage(target.topLeft(), found->image);
}

void ChartPainter::drawStatistic(QPainter &p, const QRect &rect, const QString &text,
                                 const QColor &background) const
{
    // fitStatisticsColumns asks smallStatistics as well; if the two chose differently, a column
    // would be measured in one font and drawn in another.
    TextLayoutCache &cache = smallStatistics(text) ? m_smallText : m_tinyText;
    drawCentred(p, rect, text, Qt::black, cache, background,
                rect.top() + (rect.height() - cache.metrics(p).height()) / 2);
}

TextWidths ChartPainter::textWidths() const
{
    TextWidths widths;
    widths.caption = [this](const QString &text) { return m_cellMetrics.horizontalAdvance(text); };
    widths.statistic = [this](const QString &text) {
        return (smallStatistics(text) ? m_smallMetrics : m_tinyMetrics).horizontalAdvance(text);
    };
    widths.missing = [this](const QString &text) {
        return (text.size() < 3 ? m_smallMetrics : m_tinyMetrics).horizontalAdvance(text);
    };
    widths.prediction = [this](const QString &text) { return m_smallMetrics.horizontalAdvance(text); };
    return widths;
}

void ChartPainter::fitColumns(GridData &grid) const
{
    if (m_chart)
        m_chart->family->fitColumns(*m_chart, grid, m_missing, textWidths());
}

int ChartPainter::statisticsRowHeight() const
{
    // A statistics row mixes the label font with either number font, so the tallest of the three
    // decides.
    return std::max({m_labelMetrics.height(), m_smallMetrics.height(), m_tinyMetrics.height()}) + 1;
}

void ChartPainter::drawCaption(QPainter &p, const QRect &rect, const QString &text) const
{
    p.fillRect(rect, kBand);
    drawCachedCentred(p, rect, CellBlack, text, kBand);
}

void ChartPainter::drawBall(QPainter &p, const QRect &rect, const QString &name) const
{
    // A picture missing from the set leaves the cell with its background.
    const QPixmap *ball = m_qiu.loaded(name);
    if (!ball || ball->isNull())
        return;
    p.drawPixmap(QPoint(rect.left() + (rect.width() - kBallWidth) / 2, rect.top() + 1), *ball);
}

// The strip lies inside rect. right() is itself the last pixel, hence the + 1: a cell from 100 to
// 119 with a divider 2 wide gets pixels 118 and 119. The picture is stretched to the height of the
// cell.
void ChartPainter::drawDivider(QPainter &p, const QRect &rect, bool atLeft) const
{
    const int width = m_divider.isNull() ? 1 : m_divider.width();
    const QRect line(atLeft ? rect.left() : rect.right() + 1 - width, rect.top(), width, rect.height());
    if (m_divider.isNull())
        p.fillRect(line, Qt::black);
    else
        p.drawPixmap(line, m_divider);
}

// Draws the whole list in black, then goes over it again for the digits found in highlighted. The
// marks have to come second, as they cover the black digit before it is drawn anew in the
// highlight colour.
void ChartPainter::drawCodeList(QPainter &p, const QRect &rect, const QString &list,
                                const QString &highlighted) const
{
    const QColor background = groupColour(3);
    p.fillRect(rect, background);
    if (list.isEmpty())
        return;
    const int baseline = rect.top() + (rect.height() - m_codeMetrics.height()) / 2 + m_codeMetrics.ascent();
    const int left = rect.left() + 2;
    m_codeText.drawOver(p, QPoint(left, baseline), list, Qt::black, background, rect);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QChar digit = list.at(i);
        if (!highlighted.contains(digit))
            continue;
        // A digit starts where the shaped text ahead of it ends, blanks included: in 0123 1234 the
        // second 1 has index 5 and starts after the width of the first five characters.
        const int x = left + m_codeText.layout(p, list.first(i)).width;
        const TextLayoutCache::Layout &shaped = m_codeText.layout(p, QString(digit));
        const QRect mark(x, rect.top() + 2, shaped.width, rect.height() - 4);
        p.fillRect(mark, kHighlightBrush);
        // The draw call below takes no colour, so the pen has to be set first.
        p.setPen(kHighlightText);
        m_codeText.draw(p, QPoint(x, baseline), shaped);
    }
}

void ChartPainter::paintCell(QPainter &p, const StringGrid &grid, int row, int col, const QRect &rect) const
{
    if (!m_chart)
        return;
    if (m_look)
        m_look->paintCell(*this, p, grid, row, col, rect);
    else
        paintPlainCell(p, grid, row, col, rect);
}

void ChartPainter::paintPlainCell(QPainter &p, const StringGrid &grid, int row, int col,
                                  const QRect &rect) const
{
    // Inside a merged caption the grid hands the cell the grid line on its
    // right as well (the caption reads without a gap); the dividers keep to
    // the cell itself.
    if (col < kFixedCols)
        paintFixedCell(p, grid, row, col, rect);
    else
        paintValueCell(p, grid, row, col, rect);
    const QRect block = mergedBlock(grid.data(), row, col);
    const bool widened = !block.isEmpty() && col < block.right();
    paintDividers(p, col, widened ? rect.adjusted(0, 0, -grid.gridLineWidth(), 0) : rect);
}

void ChartPainter::paintFixedCell(QPainter &p, const StringGrid &grid, int row, int col,
                                  const QRect &rect) const
{
    const GridData &data = grid.data();
    const int rows = data.rowCount();
    const int last = kFixedCols - 1;
    if (row == 0 || row == rows - 1) {
        Draw_Merged_Cols(p, grid, rect, Qt::black, m_titleText, kBand, 0, last, row, col, kNumberTable);
    } else if (row == 1 || row == captionsAgainRow(data)) {
        drawCaption(p, rect, data.cell(1, col));
    } else if (row == predictionRowOf(data)) {
        Draw_Merged_Cols(p, grid, rect, kPredictionLabel, m_titleText, kBand, 0, last, row, col,
                         kPredictionRow);
    } else if (row >= firstStatisticsRow(data)) {
        const int i = row - firstStatisticsRow(data);
        Draw_Merged_Cols(p, grid, rect, Qt::black, m_labelText, i % 2 == 0 ? kStatistics : kBand, 0, last,
                         row, col, kStatLabels[i]);
    } else {
        p.fillRect(rect, Qt::white);
        TextStyle style = col == 1 ? CellBlue : CellGrey;
        if (col == 1 || col == 2) {
            const QString &code = data.cell(row, 2);
            if (code == QLatin1String("0号"))
                style = CellRed;
            else if (!code.isEmpty() && code.at(0) >= u'7' && code.at(0) <= u'9')
                style = CellBlack;
        }
        // Issues differ from row to row: no picture of a style for them.
        if (col == 0)
            drawCentred(p, rect, data.cell(row, col), kTextGrey, m_cellText, Qt::white);
        else
            drawCachedCentred(p, rect, style, data.cell(row, col), Qt::white);
    }
}

void ChartPainter::paintValueCell(QPainter &p, const StringGrid &grid, int row, int col,
                                  const QRect &rect) const
{
    const GridData &data = grid.data();
    const int rows = data.rowCount();
    const QString &caption = data.cell(1, col);
    if (row == captionsAgainRow(data) || row == 1) {
        drawCaption(p, rect, caption);
        return;
    }
    if (row >= firstStatisticsRow(data) && row < rows - 1) {
        const int i = row - firstStatisticsRow(data);
        const QColor &background = i % 2 == 0 ? kStatistics : kBand;
        p.fillRect(rect, background);
        drawStatistic(p, rect, data.cell(row, col), background);
        return;
    }
    const ColumnGroup *group = m_layout ? groupOf(*m_layout, col) : nullptr;
    if (row == 0 || row == rows - 1) {
        if (group) {
            const auto [first, last] = titleSpan(*group);
            Draw_Merged_Cols(p, grid, rect, Qt::black, m_titleText, kBand, first, last, row, col,
                             group->title);
        } else
            p.fillRect(rect, kBand);
        return;
    }
    // Draw rows and the prediction row.
    const QColor background = group ? groupColour(group->background) : Qt::white;
    p.fillRect(rect, background);
    if (!group || caption.isEmpty())
        return;
    const QString &text = data.cell(row, col);
    if (group->look == MarkLook::CodeList) {
        drawCodeList(p, rect, text, highlightedDigits(*group, data, row));
        return;
    }
    if (group->look == MarkLook::Text && !text.isEmpty()) {
        drawCentred(p, rect, text, kNumberBlue, m_cellText, background);
        return;
    }
    if (group->look == MarkLook::PairText && !text.isEmpty()) {
        p.fillRect(rect, kBand);
        drawCentred(p, rect, text, Qt::black, m_cellText, kBand);
        return;
    }
    if (!text.isEmpty()) {
        drawBall(p, rect, markPicture(*m_layout, data, row, col));
        return;
    }
    if (row == predictionRowOf(data))
        return;
    drawMissingCount(p, row, col, rect, background);
}

void ChartPainter::drawMissingCount(QPainter &p, int row, int col, const QRect &rect,
                                    const QColor &background) const
{
    const std::optional<int> counted = m_missing.at(row, col);
    if (!counted)
        return;
    const QString &shown = numberText(*counted);
    const TextStyle style = shown.size() < 3 ? MissingSmall : MissingTiny;
    const QPixmap &picture = textPicture(p, style, shown);
    const int width = picture.deviceIndependentSize().toSize().width();
    drawPictureOver(p,
                    QPoint(std::max(rect.left(), rect.left() + (rect.width() - width) / 2), rect.top() + 2),
                    style, shown, picture, background, rect);
}

// The border between fixed and value columns is drawn from both sides, even without a layout: at
// the right edge of the last fixed column and the left edge of the first value column. The
// layout's own dividers are looked up for value columns alone.
void ChartPainter::paintDividers(QPainter &p, int col, const QRect &rect) const
{
    if (col == kFixedCols - 1)
        drawDivider(p, rect, false);
    if (col == kFixedCols)
        drawDivider(p, rect, true);
    if (!m_layout || col < kFixedCols)
        return;
    if (dividerLeftOf(*m_layout, col))
        drawDivider(p, rect, true);
    if (dividerRightOf(*m_layout, col))
        drawDivider(p, rect, false);
}

void ChartPainter::paintLines(QPainter &p, const StringGrid &grid) const
{
    if (m_lines.isEmpty() || !m_chart)
        return;
    const GridData &data = grid.data();
    // The row above the first visible one may start a line into view.
    const int firstRow = std::max(m_chart->family->drawRows(*m_chart, data).first, grid.topRow() - 1);
    const int lastRow = grid.topRow() + grid.visibleRowCount() + 1;
    const std::vector<TrendSegment> segments =
        trendSegments(data, m_lines, firstRow, lastRow, kFixedCols, data.colCount() - 1);
    if (segments.empty())
        return;
    p.save();
    p.setClipRect(grid.scrollingArea());
    // Plain lines, as the balls are plain pictures: antialiasing a few
    // hundred lines costs a third of a frame.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, m_lines.penWidth, Qt::SolidLine, Qt::RoundCap));
    for (const TrendSegment &s : segments) {
        // Both cells must be on screen (at least partly).
        if (grid.cellRect(s.row, s.col).isEmpty() || grid.cellRect(s.nextRow, s.nextCol).isEmpty())
            continue;
        const QRect from = grid.virtualCellRect(s.row, s.col);
        const QRect to = grid.virtualCellRect(s.nextRow, s.nextCol);
        const LineOffsets o = lineOffsets(std::abs(s.nextCol - s.col), s.nextCol > s.col);
        p.drawLine(QPoint(from.left() + o.startX, from.top() + o.startY),
                   QPoint(to.left() + o.endX, to.top() + o.endY));
    }
    p.restore();
}

// Needs m_layout, which both callers check on entry. Unlike paintDividers it also asks the layout
// about the fixed columns.
void ChartPainter::paintLayoutDividers(QPainter &p, int col, const QRect &rect) const
{
    if (dividerRightOf(*m_layout, col))
        drawDivider(p, rect, false);
    if (dividerLeftOf(*m_layout, col))
        drawDivider(p, rect, true);
}
