#include "charts/skew_chart.h"

#include "attributes/get_fun_class.h"

#include <array>

namespace Charts {

namespace {

using F = Get_Fun_Class;

// Rows 1, 2 and 3 of the columns 5 … 37, one character each (a blank for
// an empty cell; merged captions of row 1 are painted, their cells empty).
const char16_t *const kRow1 = u"大大大小奇奇奇偶质质质合偏真偏假真三两      假偏     真";
const char16_t *const kRow2 = u"大大小小奇奇偶偶质质合合   对 重重偏偏偏偏偏偏假假01234 ";
const char16_t *const kRow3 = u"大小小小奇偶偶偶质合合合假正态子正偏偏大小奇偶质合质合56789正";

// What a draw writes: capitals, except the middle forms of the basic
// classes, which are written in lower case.
const char16_t *const kMarks = u"AxdCGojUShzYWVPBVEFDXJOZHMNQITKRV";

// The groups of the skew chart's layout, in order (chart_layouts.cpp):
// a draw marks one column of each.
enum SkewGroup { SmallDigits, EvenDigits, CompositeDigits, TwoWay, ThreeWay, BiasClass };

// The column `offset` columns into a group.
int columnOf(const ChartLayout &layout, SkewGroup group, int offset)
{
    return layout.groups.at(size_t(group)).first + offset;
}

QString cellOf(const char16_t *row, int col)
{
    const QChar c = QString::fromUtf16(row).at(col - kFixedCols);
    return c == u' ' ? QString() : QString(c);
}

void put(GridData &grid, int row, int col)
{
    grid.setCell(row, col, skewMarkOf(col));
}

} // namespace

QString skewLetters()
{
    return QStringLiteral("AXDCGOJUSHZYWVPBVEFDXJOZHMNQITKRV");
}

QString skewMarkOf(int col)
{
    return QString(QString::fromUtf16(kMarks).at(col - kFixedCols));
}

GridData buildSkewChart(const ChartLayout &layout, const QStringList &drawList, int beg, int end)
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
        grid.setCell(1, c, cellOf(kRow1, c));
        grid.setCell(2, c, cellOf(kRow2, c));
        grid.setCell(3, c, cellOf(kRow3, c));
        grid.setCell(letters, c, skewLetters().at(c - kFixedCols));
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
        put(grid, r, columnOf(layout, SmallDigits, F::Count_In_Set(number, u"01234")));
        put(grid, r, columnOf(layout, EvenDigits, F::Count_In_Set(number, u"02468")));
        put(grid, r, columnOf(layout, CompositeDigits, F::Count_In_Set(number, u"04689")));
        const std::vector<qint8> digits = toDigits(number);
        const QString k = F::Get_Bias_Class(digits);
        const bool trueClass = k == QStringLiteral("真正");
        // 二分: 偏假 or 真正; 三细分: 偏态, 假对子 or 真正.
        put(grid, r, columnOf(layout, TwoWay, trueClass ? 1 : 0));
        put(grid, r,
            columnOf(layout, ThreeWay,
                     k.contains(QStringLiteral("假对子")) ? 1
                     : trueClass                          ? 2
                                                          : 0));
        static const QStringList classes = {
            QStringLiteral("三重偏"),   QStringLiteral("两重偏"),   QStringLiteral("偏大"),
            QStringLiteral("偏小"),     QStringLiteral("偏奇"),     QStringLiteral("偏偶"),
            QStringLiteral("偏质"),     QStringLiteral("偏合"),     QStringLiteral("假质"),
            QStringLiteral("假合"),     QStringLiteral("假对子05"), QStringLiteral("假对子16"),
            QStringLiteral("假对子27"), QStringLiteral("假对子38"), QStringLiteral("假对子49"),
            QStringLiteral("真正")};
        const qsizetype at = classes.indexOf(k);
        if (at >= 0)
            put(grid, r, columnOf(layout, BiasClass, int(at)));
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
    const QString forms = QStringLiteral("基 本 形 态 细 分 分 布");
    const QString ball = QStringLiteral("LanSe_");
    l.groups = {ballGroup(5, 8, forms, 1, ball),
                ballGroup(9, 12, forms, 2, ball),
                ballGroup(13, 16, forms, 3, ball),
                ballGroup(17, 18, QStringLiteral("二分"), 1, ball),
                ballGroup(19, 21, QStringLiteral("三细分"), 2, ball),
                ballGroup(22, 37, QStringLiteral("偏态细分分布图"), 3, ball)};
    for (ColumnGroup &g : l.groups)
        if (g.title == forms) {
            g.titleFirst = 5;
            g.titleLast = 16;
        }
    l.captionSpans = {{24, 29, QStringLiteral("一 重 偏")},
                      {30, 31, QStringLiteral("假偏")},
                      {32, 36, QStringLiteral("假 对 子")}};
    // The fixed columns end in a divider; 二分 starts with one of its own
    // beside the divider that ends the basic forms.
    l.extraRightDivider = kFixedCols - 1;
    l.leftDividers = {17};
    return l;
}

namespace {

class SkewFamily final : public ChartFamily
{
  public:
    QString gridName() const override { return QStringLiteral("PianTai_Fx_Grid"); }
    GridData build(const CatalogueEntry &chart, const QStringList &drawList,
                   const DrawRange &range) const override
    {
        return buildSkewChart(chart.layout, drawList, range.beg, range.end);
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
        return {pickInGroup(chart, grid, row, col, QString(skewLetters().at(col - kFixedCols))), {}};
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
