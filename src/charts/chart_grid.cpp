#include "charts/chart_grid.h"

#include "attributes/get_fun_class.h"

#include <algorithm>
#include <array>

namespace Charts {

std::vector<ColumnRange> parseRanges(const QString &text)
{
    std::vector<ColumnRange> out;
    for (const QString &piece : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ends = piece.split(u' ', Qt::SkipEmptyParts);
        if (ends.size() != 2)
            continue;
        bool ok1 = false, ok2 = false;
        const int first = ends.at(0).toInt(&ok1), last = ends.at(1).toInt(&ok2);
        if (ok1 && ok2 && first <= last)
            out.push_back({first, last});
    }
    return out;
}

QStringList Draw_List(const GridData &mainGrid, int firstCol, int digitCount)
{
    const DrawSeries series(mainGrid, firstCol, digitCount);
    return series.lines({0, series.size() - 1});
}

DrawSeries::DrawSeries(const GridData &mainGrid, int firstCol, int digitCount)
    : m_grid(mainGrid)
    , m_firstCol(firstCol)
    , m_digitCount(digitCount)
{
    // The draw rows of the main grid: three caption rows above, the
    // forecast row and two caption rows below.
    const int firstRow = 3, lastRow = mainGrid.rowCount() - 4;
    m_rows.reserve(size_t(std::max(0, lastRow - firstRow + 1)));
    for (int r = firstRow; r <= lastRow; ++r) {
        bool complete = true;
        for (int c = 0; c < digitCount && complete; ++c) {
            // Nearly every cell holds one of the digits the grid keeps
            // without a text; any other is read as its text.
            if (mainGrid.digitAt(r, firstCol + c) >= 0)
                continue;
            const QString cell = mainGrid.cell(r, firstCol + c);
            complete = cell.size() == 1 && cell.at(0).isDigit();
        }
        if (!complete)
            continue;
        m_rows.push_back(r);
        // An issue is never longer than its cell's text, whose length the
        // grid knows without making it: the text is made only where it
        // could be the longest so far.
        if (mainGrid.textLength(r, 0) > m_longestIssue)
            m_longestIssue = std::max(m_longestIssue, int(issue(size() - 1).size()));
    }
}

QString DrawSeries::line(int i) const
{
    const int row = m_rows[size_t(i)];
    const QString issue = m_grid.cell(row, 0);
    QString out;
    out.reserve(issue.size() + 1 + m_digitCount);
    out += issue;
    out += u' ';
    for (int c = 0; c < m_digitCount; ++c)
        out += m_grid.cell(row, m_firstCol + c).at(0);
    return out;
}

QString DrawSeries::issue(int i) const
{
    const QString text = m_grid.cell(m_rows[size_t(i)], 0);
    const qsizetype blank = text.indexOf(u' ');
    return blank < 0 ? text : text.left(blank);
}

QStringList DrawSeries::lines(const DrawRange &range) const
{
    QStringList out;
    if (range.beg < 0 || range.end >= size() || range.count() <= 0)
        return out;
    out.reserve(range.count());
    for (int i = range.beg; i <= range.end; ++i)
        out.append(line(i));
    return out;
}

// 1500 draws open on 500 … 1499. With no draws the result is {0, -1}, whose count() is 0.
DrawRange openingRange(int drawCount)
{
    return {drawCount > kDefaultLastDraws ? drawCount - kDefaultLastDraws : 0, drawCount - 1};
}

DrawRange lastDrawsRange(int drawCount, int n)
{
    // 100 draws with n = 20 give 80 … 99; 15 draws with n = 20 give 0 … 14.
    return {n <= 0 || drawCount < n ? 0 : drawCount - n, drawCount - 1};
}

const QStringList &lastDrawChoices()
{
    static const QStringList items = {
        QStringLiteral("全部期数"), QStringLiteral("20"),   QStringLiteral("30"),  QStringLiteral("60"),
        QStringLiteral("80"),       QStringLiteral("100"),  QStringLiteral("200"), QStringLiteral("300"),
        QStringLiteral("500"),      QStringLiteral("1000"), QStringLiteral("2000")};
    return items;
}

void Set_Columns(GridData &grid, const QString &layout, int captionRow)
{
    QStringList captions = layout.split(u',');
    static const QStringList fixed = {QStringLiteral("期号"), QStringLiteral("奖号"), QStringLiteral("群号"),
                                      QStringLiteral("和"), QStringLiteral("跨")};
    // A layout with fewer than five pieces is extended, so the fixed columns exist whatever the
    // text holds.
    for (int i = 0; i < kFixedCols; ++i) {
        if (i < captions.size())
            captions[i] = fixed.at(i);
        else
            captions.append(fixed.at(i));
    }
    grid.setColCount(int(captions.size()));
    for (int c = 0; c < captions.size(); ++c)
        grid.setCell(captionRow, c, captions.at(c));
    // Overwrites earlier widths of the value columns, so a chart's special widths have to be set
    // after this call. The fixed columns keep those from fillDrawRows.
    for (int c = kFixedCols; c < captions.size(); ++c)
        grid.setColWidth(c, kValueColWidth);
}

void Clear_Marks(GridData &grid)
{
    // Starting below row 1 keeps the captions, while old picks in the prediction row and old
    // statistics are cleared along with the marks.
    for (int r = kFirstDrawRow; r < grid.rowCount(); ++r)
        for (int c = kFixedCols; c < grid.colCount(); ++c)
            grid.setCell(r, c, QString());
}

GridData fillDrawRows(const QStringList &drawList, const DrawRange &range)
{
    // An empty range still gives a grid of the ten extra rows, so the row helpers keep working.
    // The range must lie inside drawList, which buildChartGrid checks before calling.
    const int n = std::max(0, range.count());
    GridData grid(n + kExtraRows, kFixedCols);
    grid.setDefaultColWidth(kValueColWidth);
    static const std::array<int, kFixedCols> widths = {60, 30, 30, 20, 20};
    for (int c = 0; c < kFixedCols; ++c)
        grid.setColWidth(c, widths[size_t(c)]);
    for (int i = 0; i < n; ++i) {
        const QString &line = drawList.at(range.beg + i);
        const qsizetype blank = line.indexOf(u' ');
        const QString issue = blank < 0 ? line : line.left(blank);
        // A longer number is charted by its first three digits; a line without a blank is taken as
        // an issue with no number.
        const QString digits = blank < 0 ? QString() : line.mid(blank + 1).left(3);
        const int row = kFirstDrawRow + i;
        grid.setCell(row, 0, issue);
        grid.setCell(row, 1, digits);
        const std::vector<qint8> d = toDigits(digits);
        // The row keeps its issue and text, but the order code, sum and span stay empty because
        // they need three real digits.
        if (d.size() != 3 || std::any_of(d.begin(), d.end(), [](qint8 v) { return v < 0; }))
            continue;
        grid.setCell(row, 2, Get_Fun_Class::Get_Order_Code(d));
        grid.setCell(row, 3, QString::number(d[0] + d[1] + d[2]));
        grid.setCell(row, 4, QString::number(Get_Fun_Class::Get_Span(d)));
    }
    return grid;
}

// Worked example: five draws with marks in the first and fourth give 2 hits, a current gap of 1,
// an average gap of (5 - 1) / 2 = 2, a largest gap of 2 and a longest run of 1. The prediction row
// is not counted, so picks leave these figures alone.
void Fill_Stat_Rows(GridData &grid, int firstDrawRow, bool skipUncaptioned)
{
    const int r0 = firstDrawRow, rl = lastDrawRow(grid);
    const int stats = firstStatRow(grid);
    if (rl < r0)
        return;
    for (int c = kFixedCols; c < grid.colCount(); ++c) {
        if (skipUncaptioned && !grid.hasText(1, c))
            continue;
        int hits = 0, gap = 0, largestGap = 0, run = 1, longestRun = 1;
        for (int r = r0; r <= rl; ++r) {
            if (grid.hasText(r, c)) {
                ++hits;
                largestGap = std::max(largestGap, gap);
                gap = 0;
                // The row above the first draw holds captions, and its text would be taken for a
                // mark and lengthen the run.
                if (r != r0)
                    run = !grid.hasText(r - 1, c) ? 1 : run + 1;
                longestRun = std::max(longestRun, run);
            } else {
                ++gap;
            }
        }
        const int rows = rl - r0 + 1;
        grid.setCell(stats, c, QString::number(hits));
        grid.setCell(stats + 1, c, QString::number(gap));
        grid.setCell(stats + 2, c, hits == 0 ? QStringLiteral("0") : QString::number((rows - 1) / hits));
        grid.setCell(stats + 3, c, QString::number(largestGap));
        // longestRun starts at 1, so a column without marks needs its 0 written explicitly.
        grid.setCell(stats + 4, c, QString::number(hits == 0 ? 0 : longestRun));
    }
}

int missingCount(const GridData &grid, int row, int col)
{
    for (int r = row - 1; r >= kFirstDrawRow; --r)
        if (grid.hasText(r, col))
            return row - r;
    // No mark above: the first draw row counts as 1, so row 5 gives 4. MissingCounts::at gives the
    // same value when its first row is kFirstDrawRow.
    return row - 1;
}

// Takes a snapshot of the marks, so the object has to be built again after the draw rows change.
// Each column's rows are pushed from top to bottom, which keeps them sorted for the binary search
// in at(). An empty span ends one row above its start, and at() then rejects any row.
MissingCounts::MissingCounts(const GridData &grid, int firstDrawRow, int lastDrawRow)
    : m_firstRow(firstDrawRow)
    , m_lastRow(std::max(lastDrawRow, firstDrawRow - 1))
    , m_marks(size_t(grid.colCount()))
{
    for (int c = 0; c < grid.colCount(); ++c)
        for (int row = m_firstRow; row <= m_lastRow; ++row)
            if (grid.hasText(row, c))
                m_marks[size_t(c)].push_back(row);
}

std::optional<int> MissingCounts::at(int row, int col) const
{
    if (row < m_firstRow || row > m_lastRow || col < 0 || col >= int(m_marks.size()))
        return std::nullopt;
    const std::vector<int> &marks = m_marks[size_t(col)];
    // Finds the first mark at or below row, so the one before it is the nearest strictly above.
    // With marks in rows 3 and 7, row 5 gives 2 and row 7 itself gives 4.
    const auto above = std::lower_bound(marks.begin(), marks.end(), row);
    return above == marks.begin() ? row - (m_firstRow - 1) : row - *std::prev(above);
}

std::optional<int> MissingCounts::largest(int col) const
{
    if (col < 0 || col >= int(m_marks.size()) || m_lastRow < m_firstRow)
        return std::nullopt;
    // The count grows from a mark (or the range's start) to the row
    // before the next mark, or to the last row.
    int largest = 0, previous = m_firstRow - 1;
    for (int mark : m_marks[size_t(col)]) {
        largest = std::max(largest, mark - 1 - previous);
        previous = mark;
    }
    return std::max(largest, m_lastRow - previous);
}

MissingCounts missingCounts(const GridData &grid, int firstDrawRow)
{
    return MissingCounts(grid, firstDrawRow, lastDrawRow(grid));
}

MissingCounts missingCounts(const GridData &grid, int firstDrawRow, int lastDrawRow)
{
    return MissingCounts(grid, firstDrawRow, lastDrawRow);
}

std::vector<TrendSegment> trendSegments(const GridData &grid, const Draw_Data &data, int firstRow,
                                        int lastRow, int firstCol, int lastCol)
{
    std::vector<TrendSegment> out;
    if (data.isEmpty())
        return out;
    // The prediction row may start a line (to nothing: the row under it
    // holds captions), and the last draw's marks join the picks in it.
    firstRow = std::max(firstRow, kFirstDrawRow);
    // By default the last start is the last draw row, so the r + 1 read below reaches the
    // prediction row and no further.
    lastRow = std::min(lastRow, data.lastStartRow >= 0 ? data.lastStartRow : predictionRow(grid) - 1);
    firstCol = std::max(firstCol, data.firstCol);
    // Limits the start cells; the end cell is searched across the whole group, so a line may end
    // to the right of lastCol.
    lastCol = std::min(lastCol, grid.colCount() - 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstCol; c <= lastCol; ++c) {
            if (!grid.hasText(r, c))
                continue;
            const auto group = std::find_if(data.groups.begin(), data.groups.end(),
                                            [c](const ColumnRange &g) { return g.contains(c); });
            if (group != data.groups.end()) {
                for (int n = group->first; n <= group->last; ++n) {
                    if (!grid.hasText(r + 1, n))
                        continue;
                    // The leftmost mark of the next row settles the matter: if it is in the same
                    // column no line is drawn, and marks further right are not tried.
                    if (n != c)
                        out.push_back({r, c, r + 1, n});
                    break;
                }
            }
            if (!data.multiGroup)
                break;
        }
    }
    return out;
}

LineOffsets lineOffsets(int distance, bool toTheRight)
{
    // Per jump of 1 … 28 columns: left-going start, left-going end,
    // right-going start, right-going end.
    static const std::array<std::array<int, 8>, 28> table = {{
        {3, 17, 17, 3, 17, 17, 3, 3},   {1, 14, 18, 4, 17, 14, 1, 5},   {1, 12, 19, 6, 19, 13, 1, 6},
        {1, 12, 19, 7, 19, 12, 1, 7},   {1, 11, 19, 7, 19, 12, 1, 7},   {1, 11, 19, 8, 19, 11, 1, 8},
        {1, 11, 19, 8, 19, 11, 1, 8},   {1, 11, 19, 8, 19, 11, 1, 8},   {1, 11, 19, 8, 19, 11, 1, 8},
        {1, 10, 19, 8, 19, 10, 1, 8},   {1, 9, 19, 8, 18, 8, 1, 9},     {1, 9, 19, 8, 19, 8, 1, 9},
        {1, 10, 19, 10, 19, 10, 1, 10}, {1, 10, 19, 10, 19, 9, 1, 10},  {1, 9, 19, 10, 19, 10, 1, 9},
        {1, 10, 19, 10, 19, 10, 1, 9},  {1, 10, 19, 9, 19, 9, 1, 9},    {1, 10, 19, 9, 19, 10, 1, 10},
        {1, 11, 19, 9, 19, 9, 1, 10},   {1, 10, 19, 10, 19, 10, 1, 10}, {1, 11, 19, 10, 19, 10, 1, 9},
        {1, 10, 19, 9, 19, 9, 1, 9},    {1, 10, 19, 9, 19, 10, 1, 9},   {1, 11, 19, 10, 19, 9, 1, 9},
        {1, 11, 19, 9, 19, 10, 1, 10},  {1, 10, 19, 9, 19, 9, 1, 9},    {1, 9, 19, 9, 19, 9, 1, 9},
        {1, 9, 19, 9, 19, 9, 1, 9},
    }};
    // The distance is a positive count and the direction comes separately. A jump of 2 to the
    // right gives {17, 14, 1, 5}, from near the right edge of one cell to near the left edge of
    // the next; to the left it gives {1, 14, 18, 4}.
    const auto &e = table[size_t(std::clamp(distance, 1, 28) - 1)];
    if (toTheRight)
        return {e[4], e[5], e[6], e[7]};
    return {e[0], e[1], e[2], e[3]};
}

} // namespace Charts
