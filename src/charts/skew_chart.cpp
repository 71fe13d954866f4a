#include "charts/skew_chart.h"

#include "attributes/get_fun_class.h"

#include <array>
#include <vector>

namespace Charts {

namespace {

using F = Get_Fun_Class;

// The groups of the skew chart: a draw marks one column of each.
enum SkewGroup { SmallDigits, EvenDigits, CompositeDigits, TwoWay, ThreeWay, BiasClass };

// A column: its caption read downwards over rows 1 … 3 (a blank where a
// row is empty: the captions of row 1 that run over several columns are
// painted over those cells), the letter of the caption row below the
// draws, and the mark a draw writes: the letter, except the middle forms
// of the basic classes, which are written in lower case.
struct SkewColumn
{
    const char16_t *caption;
    char16_t letter;
    char16_t mark;
};

struct SkewGroupColumns
{
    SkewGroup group;
    const char16_t *title;
    int background;
    std::vector<SkewColumn> columns;
};

const char16_t *const kForms = u"基 本 形 态 细 分 分 布";

// Every column of the chart from 5 on, group by group in the order of the
// columns; the layout's groups, the captions and the builder's columns
// are all made from it.
const std::vector<SkewGroupColumns> &skewColumns()
{
    static const std::vector<SkewGroupColumns> table = {
        {SmallDigits,
         kForms,
         1,
         {{u"大大大", u'A', u'A'},
          {u"大大小", u'X', u'x'},
          {u"大小小", u'D', u'd'},
          {u"小小小", u'C', u'C'}}},
        {EvenDigits,
         kForms,
         2,
         {{u"奇奇奇", u'G', u'G'},
          {u"奇奇偶", u'O', u'o'},
          {u"奇偶偶", u'J', u'j'},
          {u"偶偶偶", u'U', u'U'}}},
        {CompositeDigits,
         kForms,
         3,
         {{u"质质质", u'S', u'S'},
          {u"质质合", u'H', u'h'},
          {u"质合合", u'Z', u'z'},
          {u"合合合", u'Y', u'Y'}}},
        {TwoWay, u"二分", 1, {{u"偏 假", u'W', u'W'}, {u"真 正", u'V', u'V'}}},
        {ThreeWay, u"三细分", 2, {{u"偏 态", u'P', u'P'}, {u"假对子", u'B', u'B'}, {u"真 正", u'V', u'V'}}},
        {BiasClass,
         u"偏态细分分布图",
         3,
         {{u"三重偏", u'E', u'E'},
          {u"两重偏", u'F', u'F'},
          {u" 偏大", u'D', u'D'},
          {u" 偏小", u'X', u'X'},
          {u" 偏奇", u'J', u'J'},
          {u" 偏偶", u'O', u'O'},
          {u" 偏质", u'Z', u'Z'},
          {u" 偏合", u'H', u'H'},
          {u"假假质", u'M', u'M'},
          {u"偏假合", u'N', u'N'},
          {u" 05", u'Q', u'Q'},
          {u" 16", u'I', u'I'},
          {u" 27", u'T', u'T'},
          {u" 38", u'K', u'K'},
          {u" 49", u'R', u'R'},
          {u"真 正", u'V', u'V'}}},
    };
    return table;
}

// The column col (5 … 37) of the table.
const SkewColumn &columnAt(int col)
{
    int first = kFixedCols;
    for (const SkewGroupColumns &g : skewColumns()) {
        if (col < first + int(g.columns.size()))
            return g.columns.at(size_t(col - first));
        first += int(g.columns.size());
    }
    return skewColumns().back().columns.back();
}

// The column `offset` columns into a group.
int columnOf(SkewGroup group, int offset)
{
    int first = kFixedCols;
    for (const SkewGroupColumns &g : skewColumns()) {
        if (g.group == group)
            break;
        first += int(g.columns.size());
    }
    return first + offset;
}

// Row 1, 2 or 3 of a column's caption.
QString captionCell(int col, int row)
{
    const char16_t c = columnAt(col).caption[row - 1];
    return c == u' ' ? QString() : QString(QChar(c));
}

// The text depends on the column alone; which cell of a row is filled is what tells the draws
// apart.
void put(GridData &grid, int row, int col)
{
    grid.setCell(row, col, skewMarkOf(col));
}

} // namespace

QString skewLetters()
{
    QString letters;
    for (const SkewGroupColumns &g : skewColumns())
        for (const SkewColumn &c : g.columns)
            letters += QChar(c.letter);
    return letters;
}

QString skewMarkOf(int col)
{
    return QString(QChar(columnAt(col).mark));
}

GridData buildSkewChart(const QStringList &drawList, int beg, int end)
{
    const int n = std::max(0, end - beg + 1);
    GridData grid(n + kSkewExtraRows, kSkewColumns);
    grid.setDefaultColWidth(kValueColWidth);
    static const std::array<int, kFixedCols> widths = {60, 30, 30, 20, 20};
    for (int c = 0; c < kFixedCols; ++c)
        grid.setColWidth(c, widths[size_t(c)]);
    static const QStringList fixed = {QStringLiteral("期号"), QStringLiteral("奖号"), QStringLiteral("群号"),
                                      QStringLiteral("和"), QStringLiteral("跨")};
    const int letters = captionAgainRow(grid);
    for (int c = 0; c < kFixedCols; ++c) {
        grid.setCell(3, c, fixed.at(c));
        grid.setCell(letters, c, fixed.at(c));
    }
    for (int c = kFixedCols; c < kSkewColumns; ++c) {
        for (int r = 1; r <= 3; ++r)
            grid.setCell(r, c, captionCell(c, r));
        grid.setCell(letters, c, QString(QChar(columnAt(c).letter)));
    }
    // The fixed columns as the chart grid fills them, two rows lower.
    if (n > 0) {
        const GridData draws = fillDrawRows(drawList, {beg, end});
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < kFixedCols; ++c)
                grid.setCell(kSkewFirstDrawRow + i, c, draws.cell(kFirstDrawRow + i, c));
    }
    for (int r = kSkewFirstDrawRow; r <= lastDrawRow(grid); ++r) {
        const QString number = rowNumber(grid, r);
        if (number.isEmpty())
            continue;
        put(grid, r, columnOf(SmallDigits, F::Count_In_Set(number, u"01234")));
        put(grid, r, columnOf(EvenDigits, F::Count_In_Set(number, u"02468")));
        put(grid, r, columnOf(CompositeDigits, F::Count_In_Set(number, u"04689")));
        const std::vector<qint8> digits = toDigits(number);
        const QString k = F::Get_Bias_Class(digits);
        const bool trueClass = k == QStringLiteral("真正");
        // 二分: 偏假 or 真正; 三细分: 偏态, 假对子 or 真正.
        put(grid, r, columnOf(TwoWay, trueClass ? 1 : 0));
        put(grid, r, columnOf(ThreeWay, k.contains(QStringLiteral("假对子")) ? 1 : trueClass ? 2 : 0));
        static const QStringList classes = {
            QStringLiteral("三重偏"),   QStringLiteral("两重偏"),   QStringLiteral("偏大"),
            QStringLiteral("偏小"),     QStringLiteral("偏奇"),     QStringLiteral("偏偶"),
            QStringLiteral("偏质"),     QStringLiteral("偏合"),     QStringLiteral("假质"),
            QStringLiteral("假合"),     QStringLiteral("假对子05"), QStringLiteral("假对子16"),
            QStringLiteral("假对子27"), QStringLiteral("假对子38"), QStringLiteral("假对子49"),
            QStringLiteral("真正")};
        const qsizetype at = classes.indexOf(k);
        if (at >= 0)
            put(grid, r, columnOf(BiasClass, int(at)));
    }
    Fill_Stat_Rows(grid, kSkewFirstDrawRow, false);
    return grid;
}

// Chart 38: how many small, even and composite digits (four columns each,
// on three colours under one title), 二分, 三细分 and the 偏态 classes, as
// lettered balls. The captions and the marks are the builder's.
ChartLayout skewLayout()
{
    ChartLayout l;
    const QString forms = QString::fromUtf16(kForms);
    const QString ball = QStringLiteral("LanSe_");
    int first = kFixedCols;
    for (const SkewGroupColumns &g : skewColumns()) {
        const int last = first + int(g.columns.size()) - 1;
        l.groups.push_back(ballGroup(first, last, QString::fromUtf16(g.title), g.background, ball));
        first = last + 1;
    }
    // The three basic forms read as one block under one title.
    for (ColumnGroup &g : l.groups)
        if (g.title == forms) {
            g.titleFirst = columnOf(SmallDigits, 0);
            g.titleLast = columnOf(TwoWay, 0) - 1;
        }
    l.captionSpans = {{24, 29, QStringLiteral("一 重 偏")},
                      {30, 31, QStringLiteral("假偏")},
                      {32, 36, QStringLiteral("假 对 子")}};
    // The fixed columns end in a divider; 二分 starts with one of its own
    // beside the divider that ends the basic forms.
    l.extraRightDivider = kFixedCols - 1;
    l.leftDividers = {columnOf(TwoWay, 0)};
    return l;
}

namespace {

class SkewFamily final : public ChartFamily
{
  public:
    QString gridName() const override { return QStringLiteral("PianTai_Fx_Grid"); }
    GridData build(const CatalogueEntry &, const QStringList &drawList, const DrawRange &range) const override
    {
        return buildSkewChart(drawList, range.beg, range.end);
    }
    int fixedRows() const override { return kSkewFixedRows; }
    int fixedCols() const override { return kFixedCols; }
    RowRange drawRows(const CatalogueEntry &, const GridData &grid) const override
    {
        return {kSkewFirstDrawRow, lastDrawRow(grid)};
    }
    int predictionRow(const CatalogueEntry &, const GridData &grid) const override
    {
        return Charts::predictionRow(grid);
    }
    RowRange statisticsRows(const CatalogueEntry &, const GridData &grid) const override
    {
        return {firstStatRow(grid), grid.rowCount() - 2};
    }
    // The pick group of the column loses its pick and the clicked cell
    // gets the group's pick letter.
    PredictionClick click(const CatalogueEntry &chart, GridData &grid, int row, int col) const override
    {
        if (row != Charts::predictionRow(grid) || row < kSkewFirstDrawRow || col < kFixedCols ||
            col >= kSkewColumns)
            return {};
        return {pickInGroup(chart, grid, row, col, QString(QChar(columnAt(col).letter))), {}};
    }
    bool isPickCell(const CatalogueEntry &, const GridData &grid, int row, int col) const override
    {
        return row == Charts::predictionRow(grid) && col >= kFixedCols;
    }
    void fitColumns(const CatalogueEntry &chart, GridData &grid, const MissingCounts &missing,
                    const TextWidths &widths) const override
    {
        const auto showsCounts = [&](int col) { return groupOf(chart.layout, col) != nullptr; };
        fitFigures(grid, kFixedCols, statisticsRows(chart, grid), missing, showsCounts, widths);
    }
};

} // namespace

const ChartFamily &skewFamily()
{
    static const SkewFamily family;
    return family;
}

} // namespace Charts
