/*
 * Fills the draw grid from the draw lines and the Vennor result, and edits its forecast row
 * afterwards. A build sizes the grid by the number of draws, writes the winning digits, has the
 * Vennor groups computed from the same numbers and puts the captions around them. Picking and
 * clearing find their cells from that layout, so a pick needs the Vennor result that belongs to
 * the grid.
 */
#include "session/draw_grid.h"

#include "store/draw_text.h"

#include <algorithm>

namespace {

// A character of a drawn number: a digit as a digit, anything else as it
// stands.
void setNumberCell(GridData &grid, int row, int col, QChar c)
{
    // Only these ten characters make c - '0' a value from 0 to 9; a full-width digit is stored as
    // text.
    if (c >= u'0' && c <= u'9')
        grid.setDigit(row, col, c.unicode() - u'0');
    else
        grid.setCell(row, col, QString(c));
}

QString groupCaption(int g)
{
    if (g == 0)
        return QStringLiteral("开奖号码");
    return QStringLiteral("Vennor") + QString::number(g) + QStringLiteral("(Y") + QString::number(g) + u')';
}

void writeGroupCaptions(GridData &grid, int row)
{
    for (int g = 0; g <= kVennorGroups; ++g) {
        const QString caption = groupCaption(g);
        for (int p = 0; p < DrawGrid::kGroupWidth; ++p)
            grid.setCell(row, Group_First_Col(g) + p, caption);
    }
}

void writePositionCaptions(GridData &grid, int row)
{
    static const char16_t *const names[DrawGrid::kGroupWidth] = {u"百", u"十", u"个", u"四", u"五"};
    for (int g = 0; g <= kVennorGroups; ++g)
        for (int p = 0; p < DrawGrid::kGroupWidth; ++p)
            grid.setCell(row, Group_First_Col(g) + p, QString::fromUtf16(names[p]));
}

} // namespace

namespace DrawGrid {

int pickPosition(int col, int digitCount)
{
    // With three digits, column 12 is position 2 of group 2 and gives 2, while column 14 is
    // position 4 and gives 0.
    if (groupOfColumn(col) < 1 || col >= kColumnCount)
        return 0;
    const int p = positionInGroup(col);
    return p <= digitCount ? p : 0;
}

std::optional<CaptionSpan> captionSpan(int rowCount, int row, int col)
{
    if (rowCount < rowCountFor(0) || row < 0 || row >= rowCount || col < 0 || col >= kColumnCount)
        return std::nullopt;
    if (col == 0) {
        if (row < kHeaderRows)
            return CaptionSpan{0, kHeaderRows - 1, 0, 0};
        if (row >= rowCount - 2)
            return CaptionSpan{rowCount - 2, rowCount - 1, 0, 0};
        // The forecast row and the draws each have their own text in column 0, so nothing is
        // merged there.
        return std::nullopt;
    }
    // Rows 2 and rowCount - 2 are left out: their position names differ from cell to cell.
    if (row == 0 || row == 1 || row == rowCount - 1) {
        const int first = Group_First_Col(groupOfColumn(col));
        return CaptionSpan{row, row, first, first + kGroupWidth - 1};
    }
    return std::nullopt;
}

bool applyForecastPick(GridData &grid, const VennorResult &vennor, int col, int digit)
{
    // The refusals all come before the first write, so a false return leaves the grid as it was.
    if (drawCount(grid) < 1 || grid.colCount() < kColumnCount)
        return false;
    const int p = pickPosition(col, vennor.digitCount);
    if (p == 0)
        return false;
    const std::optional<VennorWhatIf> q = Vennor_WhatIf(vennor, groupOfColumn(col), p, digit);
    if (!q)
        return false;
    const int row = forecastRow(grid);
    for (int h = 1; h <= kVennorGroups; ++h)
        grid.setDigit(row, Group_First_Col(h) + p - 1, q->groupDigits[size_t(h - 1)]);
    // Group 0 starts at column 1, so position p is also column p.
    grid.setDigit(row, p, q->drawDigit);
    return true;
}

bool clearForecastPick(GridData &grid, int col)
{
    const int p = positionInGroup(col);
    // A grid without draws passes here, unlike in applyForecastPick, as it still has a forecast
    // row to empty.
    if (p == 0 || col >= kColumnCount || drawCount(grid) < 0)
        return false;
    const int row = forecastRow(grid);
    for (int g = 0; g <= kVennorGroups; ++g)
        grid.setCell(row, Group_First_Col(g) + p - 1, QString());
    return true;
}

} // namespace DrawGrid

void buildDrawGrid(GridData &grid, const QStringList &drawLines, int digitCount, const QStringList &seeds,
                   VennorResult &vennor, const VennorProgress &progress)
{
    using namespace DrawGrid;
    const int n = int(drawLines.size());
    // The grid has five columns per group; a longer number would not fit.
    const int shownDigits = std::clamp(digitCount, 0, kGroupWidth);

    grid = GridData(rowCountFor(n), kColumnCount);
    grid.setDefaultColWidth(kDefaultColWidth);
    grid.setColWidth(0, kIssueColWidth);

    QStringList numbers;
    numbers.reserve(n);
    for (int i = 0; i < n; ++i) {
        const DrawText::DrawLine draw = DrawText::splitLine(drawLines.at(i));
        const int row = kHeaderRows + i;
        grid.setCell(row, 0, draw.issue);
        for (int c = 0; c < shownDigits && c < draw.number.size(); ++c)
            setNumberCell(grid, row, 1 + c, draw.number.at(c));
        // The whole number is passed on to Build_Vennor, even digits beyond the five columns
        // shown.
        numbers.append(draw.number);
    }

    const int forecast = kHeaderRows + n;
    grid.setCell(forecast, 0, QStringLiteral("下期预测"));

    // The count is tested first, so without draws vennor is not touched. If the build returns
    // false, the Vennor columns stay empty and the captions are still written.
    if (n > 0 && Build_Vennor(seeds, numbers, digitCount, kVennorGroups, vennor, progress)) {
        // Column by column: each column's codes lie together.
        for (int g = 0; g < kVennorGroups; ++g) {
            const int first = Group_First_Col(g + 1);
            for (int c = 0; c < shownDigits; ++c)
                for (int r = 0; r < n; ++r)
                    if (const int v = vennor.shownDigit(r, g, c); v >= 0)
                        grid.setDigit(kHeaderRows + r, first + c, v);
        }
    }

    for (int g = 0; g <= kVennorGroups; ++g) {
        for (int p = 0; p < kGroupWidth; ++p)
            grid.setCell(0, Group_First_Col(g) + p, QStringLiteral("图表　遗漏"));
    }
    writeGroupCaptions(grid, 1);
    writePositionCaptions(grid, 2);
    // With 10 draws the forecast row is 13, so these captions fill rows 14 and 15, the last of 16.
    writePositionCaptions(grid, forecast + 1);
    writeGroupCaptions(grid, forecast + 2);
    const QString issueCaption = QStringLiteral("期号");
    for (int row : {0, 1, 2, forecast + 1, forecast + 2})
        grid.setCell(row, 0, issueCaption);
}
