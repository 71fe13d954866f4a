#include "charts/slant_chart.h"

#include "attributes/get_fun_class.h"
#include "charts/chart_layouts.h"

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
constexpr std::array<int, 3> kExtraRows = {6, 5, 4};

QString slantText(const GridData &grid, int row)
{
    QString s;
    for (int c = 6; c <= 10; ++c)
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

SlantClass classify(const GridData &grid, const QString &s)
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
    int first = -1, last = -1;
    switch (out.different) {
    case 5: first = 20, last = 26; break;
    case 4: first = 27, last = 31; break;
    case 3: repeated == 1 ? (first = 32, last = 34) : (first = 35, last = 37); break;
    case 2: repeated == 1 ? (first = 38, last = 39) : (first = 40, last = 41); break;
    case 1: first = last = 42; break;
    default: break;
    }
    for (int c = first; c >= 0 && c <= last; ++c)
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

GridData buildSlantChart(int chart, const QStringList &drawList, int beg, int end)
{
    const size_t which = size_t(std::clamp(chart, kFirstSlantChart, kLastSlantChart) - kFirstSlantChart);
    const int n = std::max(0, end - beg + 1);
    // Every slant chart has its layout (chart_layouts.cpp).
    const QStringList captions = layoutOf(kFirstSlantChart + int(which))->columns.split(u',');
    GridData grid(n + kExtraRows[which], int(captions.size()));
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
            grid.setCell(row, 1 + k, digits.mid(k, 1));
            grid.setCell(row + kOffsets[which][size_t(k)], 6 + k, digits.mid(k, 1));
        }
    }

    for (int r = 2; r <= n + 1; ++r) {
        const QString s = slantText(grid, r);
        if (s.isEmpty())
            continue;
        const SlantClass cls = classify(grid, s);
        const QString numeral = kNumerals.mid(cls.different - 1, 1);
        grid.setCell(r, 11, numeral);
        grid.setCell(r, 20 - cls.different, numeral);
        grid.setCell(r, 12, cls.run);
        if (cls.patternColumn >= 0)
            grid.setCell(r, cls.patternColumn, cls.run);
        grid.setCell(r, 13, QString::number(cls.odd));
        grid.setCell(r, 43 + cls.odd, QString::number(cls.odd));
        grid.setCell(r, 14, QString::number(cls.sumDigit));
        grid.setCell(r, 49 + cls.sumDigit, QString::number(cls.sumDigit));
    }

    if (n > 0) {
        const int p = slantPredictionRow(n);
        const QString s = slantText(grid, p);
        for (QChar d : kDigits) {
            const SlantClass cls = classify(grid, s + d);
            append(grid, p, 20 - cls.different, d);
            if (cls.patternColumn >= 0)
                append(grid, p, cls.patternColumn, d);
            append(grid, p, 43 + cls.odd, d);
            append(grid, p, 49 + cls.sumDigit, d);
        }
    }
    return grid;
}

} // namespace Charts
