#include "charts/slant_chart.h"

#include "attributes/get_fun_class.h"

#include <algorithm>
#include <array>

namespace Charts {

namespace {

using F = Get_Fun_Class;

const QString kDigits = QStringLiteral("0123456789");
const QString kNumerals = QStringLiteral("一二三四五");

// How far each position (百, 十, 个, 四, 五) moves down, per chart.
constexpr std::array<std::array<int, 5>, 3> kOffsets = {{{0, 1, 2, 3, 4}, {1, 0, 1, 2, 3}, {2, 1, 0, 1, 2}}};

// The row count beyond the draws, per chart.
constexpr std::array<int, 3> kSlantExtraRows = {6, 5, 4};

// The groups of the slant charts' layouts, in order (chart_layouts.cpp):
// the classes as text (字 连 单 合值), the count of different digits (五 …
// 一), the runs in one group per kind of line, the count of odd digits, the
// last digit of the sum.
enum SlantGroup { ClassTexts, DifferentDigits, FirstRunGroup, OddDigits = FirstRunGroup + 7, SumDigit };

const ColumnGroup &groupAt(const ChartLayout &layout, int group)
{
    return layout.groups.at(size_t(group));
}

// The run group of a line of `different` digits, `repeated` of them more
// than once: five, four, three (T, 2B), two (4T, TB), one.
int runGroup(int different, int repeated)
{
    switch (different) {
    case 5: return FirstRunGroup;
    case 4: return FirstRunGroup + 1;
    case 3: return FirstRunGroup + (repeated == 1 ? 2 : 3);
    case 2: return FirstRunGroup + (repeated == 1 ? 4 : 5);
    case 1: return FirstRunGroup + 6;
    default: return -1;
    }
}

QString slantText(const GridData &grid, int row)
{
    QString s;
    for (int c = kSlantLineCol; c < kSlantFixedCols; ++c)
        s += grid.cell(row, c);
    return s;
}

// What a slant line (its digits, repeats counted) falls into.
struct SlantClass
{
    int different = 0;      // m
    QString run;            // Get_Run_Code of the different digits + "L"
    int patternColumn = -1; // the column of the pattern mark, -1 none
    int odd = 0;
    int sumDigit = 0;
};

SlantClass classify(const ChartLayout &layout, const GridData &grid, const QString &s)
{
    SlantClass out;
    const QString d = F::Keep_In_Set(s, kDigits);
    out.different = int(d.size());
    std::vector<qint8> digits;
    for (QChar c : d)
        digits.push_back(qint8(c.unicode() - u'0'));
    out.run = F::Get_Run_Code(digits) + u'L';
    int repeated = 0;
    for (QChar c : d)
        repeated += s.count(c) > 1 ? 1 : 0;
    if (const int g = runGroup(out.different, repeated); g >= 0)
        for (int c = groupAt(layout, g).first; c <= groupAt(layout, g).last; ++c)
            if (grid.cell(1, c) == out.run)
                out.patternColumn = c;
    for (QChar c : s) {
        const int v = c.unicode() - u'0';
        out.odd += v % 2;
        out.sumDigit += v;
    }
    out.sumDigit %= 10;
    return out;
}

void append(GridData &grid, int row, int col, QChar digit)
{
    grid.setCell(row, col, grid.cell(row, col) + digit);
}

} // namespace

GridData buildSlantChart(const ChartLayout &layout, const QStringList &drawList, int beg, int end)
{
    // The variant is the position the lines start from.
    const size_t which = size_t(std::clamp(layout.variant, 0, 2));
    const int n = std::max(0, end - beg + 1);
    const QStringList captions = layout.columns.split(u',');
    GridData grid(n + kSlantExtraRows[which], int(captions.size()));
    grid.setColWidth(0, 60);
    for (int c = 1; c <= 4; ++c)
        grid.setColWidth(c, 20);
    // From column 5 on the window widens each column to its caption.
    for (int c = 5; c < captions.size(); ++c)
        grid.setColWidth(c, 22);
    for (int c = 0; c < captions.size(); ++c)
        grid.setCell(1, c, captions.at(c));

    for (int i = 0; i < n; ++i) {
        const QString &line = drawList.at(beg + i);
        const qsizetype blank = line.indexOf(u' ');
        const QString issue = blank < 0 ? line : line.left(blank);
        const QString digits = blank < 0 ? QString() : line.mid(blank + 1);
        const int row = 2 + i;
        grid.setCell(row, 0, issue);
        for (int k = 0; k < 5 && k < digits.size(); ++k) {
            grid.setCell(row, kSlantDrawCol + k, digits.mid(k, 1));
            grid.setCell(row + kOffsets[which][size_t(k)], kSlantLineCol + k, digits.mid(k, 1));
        }
    }

    // The columns of a class: 五 … 一 different digits, 0 … 5 odd ones,
    // sums ending in 0 … 9.
    const int texts = groupAt(layout, ClassTexts).first;
    auto differentCol = [&](const SlantClass &cls) {
        return groupAt(layout, DifferentDigits).last + 1 - cls.different;
    };
    auto oddCol = [&](const SlantClass &cls) { return groupAt(layout, OddDigits).first + cls.odd; };
    auto sumCol = [&](const SlantClass &cls) { return groupAt(layout, SumDigit).first + cls.sumDigit; };
    for (int r = 2; r <= n + 1; ++r) {
        const QString s = slantText(grid, r);
        if (s.isEmpty())
            continue;
        const SlantClass cls = classify(layout, grid, s);
        const QString numeral = kNumerals.mid(cls.different - 1, 1);
        grid.setCell(r, texts, numeral);
        grid.setCell(r, differentCol(cls), numeral);
        grid.setCell(r, texts + 1, cls.run);
        if (cls.patternColumn >= 0)
            grid.setCell(r, cls.patternColumn, cls.run);
        grid.setCell(r, texts + 2, QString::number(cls.odd));
        grid.setCell(r, oddCol(cls), QString::number(cls.odd));
        grid.setCell(r, texts + 3, QString::number(cls.sumDigit));
        grid.setCell(r, sumCol(cls), QString::number(cls.sumDigit));
    }

    if (n > 0) {
        const int p = slantPredictionRow(n);
        const QString s = slantText(grid, p);
        for (QChar d : kDigits) {
            const SlantClass cls = classify(layout, grid, s + d);
            append(grid, p, differentCol(cls), d);
            if (cls.patternColumn >= 0)
                append(grid, p, cls.patternColumn, d);
            append(grid, p, oddCol(cls), d);
            append(grid, p, sumCol(cls), d);
        }
    }
    return grid;
}

// Charts 39, 40 and 41: the draw, its slant line from 百, 十 or 个 (the
// variant, position 0 … 2) and the line's classes: different digits (字), runs
// (连), odd digits (单) and the last digit of the sum (合值), each as text
// and as balls.
ChartLayout slantLayout(int position)
{
    ChartLayout l;
    l.variant = position;
    const QString name = QStringLiteral("百十个").mid(l.variant, 1);
    l.columns =
        QStringLiteral("期号,百,十,个,四,五,百,十,个,四,五,字,连,单,合值,五,四,三,二,一,5L,4L,32L,3L,22L,2L,"
                       "0L,4L,3L,22L,2L,0L,"
                       "3L,2L,0L,3L,2L,0L,2L,0L,2L,0L,0L,0,1,2,3,4,5,0,1,2,3,4,5,6,7,8,9");
    l.fixedTitles = {{kSlantDrawCol, kSlantLineCol - 1, QStringLiteral("常规排列")},
                     {kSlantLineCol, kSlantFixedCols - 1, name + QStringLiteral("斜线排列图")}};
    const QString qin = QStringLiteral("qin_");
    l.groups = {lookGroup(kSlantFixedCols, 14, name + QStringLiteral("位斜线参数"), 1, MarkLook::Text),
                ballGroup(15, 19, QStringLiteral("斜线字型细分图"), 1, qin),
                // The runs of a line, one group per kind of line: five or
                // four different digits; three, one of them three times (T)
                // or two of them twice (2B); two, one of them four times (4T)
                // or three times and the other twice (TB); one.
                ballGroup(20, 26, QStringLiteral("五字型连号细分"), 2, qin),
                ballGroup(27, 31, QStringLiteral("四字型连号细分"), 2, qin),
                ballGroup(32, 34, QStringLiteral("三字型T"), 2, qin),
                ballGroup(35, 37, QStringLiteral("三字2B"), 2, qin),
                ballGroup(38, 39, QStringLiteral("二4T"), 2, qin),
                ballGroup(40, 41, QStringLiteral("二TB"), 2, qin),
                ballGroup(42, 42, QStringLiteral("一"), 2, qin),
                ballGroup(43, 48, QStringLiteral("单数个数"), 3, QStringLiteral("BlueD_")),
                ballGroup(49, 58, name + QStringLiteral("位斜线合值"), 1, QStringLiteral("Qin_"))};
    // The fixed columns end in a double divider, as do the blocks the
    // trend lines join.
    l.extraRightDivider = kSlantFixedCols - 1;
    l.leftDividers = {kSlantFixedCols, 15, 20, 43, 49};
    return l;
}

namespace {

class SlantFamily final : public ChartFamily
{
  public:
    QString gridName() const override { return QStringLiteral("Xie_Line_Grid"); }
    GridData build(const CatalogueEntry &chart, const QStringList &drawList,
                   const DrawRange &range) const override
    {
        return buildSlantChart(chart.layout, drawList, range.beg, range.end);
    }
    int fixedRows() const override { return kSlantFixedRows; }
    int fixedCols() const override { return kSlantFixedCols; }
    RowRange drawRows(const CatalogueEntry &chart, const GridData &grid) const override
    {
        return {kFirstDrawRow, drawCount(chart, grid) + 1};
    }
    int predictionRow(const CatalogueEntry &chart, const GridData &grid) const override
    {
        return slantPredictionRow(drawCount(chart, grid));
    }
    RowRange statisticsRows(const CatalogueEntry &, const GridData &) const override { return {}; }
    // Lines join draw rows only: the last starts in the row before the
    // last draw.
    Draw_Data lines(const CatalogueEntry &chart, const GridData &grid) const override
    {
        Draw_Data data = lineGroupsOf(chart);
        data.lastStartRow = drawCount(chart, grid);
        return data;
    }
    // A click on a list of a class's balls hints which class it is; the
    // next line's digits and the class texts have none.
    PredictionClick click(const CatalogueEntry &chart, GridData &grid, int row, int col) const override
    {
        if (row != predictionRow(chart, grid))
            return {};
        const QString &text = grid.cell(row, col);
        const ColumnGroup *group = groupOf(chart.layout, col);
        if (!group || group->look == MarkLook::Text || text.isEmpty())
            return {};
        return {std::nullopt, QStringLiteral(" ") + grid.cell(1, col) + QStringLiteral("= ") + text};
    }
    bool isPickCell(const CatalogueEntry &, const GridData &, int, int) const override { return false; }
    // From column 5 on each column is as wide as its caption, and the
    // classes' columns as their lists of the prediction row and their
    // largest missing count.
    void fitColumns(const CatalogueEntry &chart, GridData &grid, const MissingCounts &missing,
                    const TextWidths &widths) const override
    {
        for (int c = 5; c < grid.colCount(); ++c)
            grid.setColWidth(c, std::max(22, widths.caption(grid.cell(1, c)) + 6));
        const int prediction = predictionRow(chart, grid);
        for (int c = kSlantFixedCols; c < grid.colCount() && prediction < grid.rowCount(); ++c)
            if (const QString &list = grid.cell(prediction, c); !list.isEmpty())
                grid.setColWidth(c, std::max(grid.colWidth(c), widths.prediction(list) + 4));
        const auto showsCounts = [&](int col) {
            const ColumnGroup *group = groupOf(chart.layout, col);
            return group && group->look != MarkLook::Text;
        };
        fitFigures(grid, kSlantFixedCols, {}, missing, showsCounts, widths);
    }

  private:
    static int drawCount(const CatalogueEntry &chart, const GridData &grid)
    {
        return grid.rowCount() - kSlantExtraRows[size_t(std::clamp(chart.layout.variant, 0, 2))];
    }
};

} // namespace

const ChartFamily &slantFamily()
{
    static const SlantFamily family;
    return family;
}

} // namespace Charts
