#pragma once

#include "charts/chart_grid.h"
#include "charts/chart_layouts.h"

#include <QString>
#include <QStringList>
#include <functional>

// A chart and its family. Every chart is one row of the catalogue
// (chart_catalogue.cpp): its number, tree node and caption, its family and
// its layout. The family answers for everything its charts do alike: how
// their grid is built and which of its rows are what, what a click on the
// prediction row picks, the missing counts, the column widths. The chart
// window and the painter ask the family; they know no chart numbers and no
// row numbers of their own.
//
// The families are the plain charts (plain_charts.h, charts 1 … 36 on
// M_Grid), the skew chart (skew_chart.h) and the slant-line charts
// (slant_chart.h). A new family is one more file with a ChartFamily and
// its layouts, and one catalogue row for each of its charts; a family
// whose charts paint unlike the plain ones has its look in a file of the
// windows (charts/ui/chart_look.h).
namespace Charts {

class ChartFamily;

// One row of the catalogue.
struct CatalogueEntry
{
    int chart = 0;       // chart number, 1 … 41
    const char16_t *top; // the top node it sits under
    const char16_t *caption;
    const ChartFamily *family;
    ChartLayout layout;
    const char16_t *lineGroups; // "" when the chart has no lines
    const char16_t *pickGroups; // "" when picks do nothing but free columns
    ColumnRange freeColumns;    // toggling columns of the prediction row; {0, -1} none
    int freeToLastColumn = 0;   // > 0: every column from here on is free
    // Only for lotteries whose digit count is not 3.
    bool fiveDigitsOnly = false;
};

// Rows first … last (inclusive); empty when last < first.
struct RowRange
{
    int first = 0;
    int last = -1;
    bool isEmpty() const { return last < first; }
    bool contains(int row) const { return row >= first && row <= last; }
    bool operator==(const RowRange &) const = default;
};

// The pixel widths of the texts a chart shows, measured in the painter's
// fonts (the logic has none): a column must hold each of them whole.
struct TextWidths
{
    std::function<int(const QString &)> caption;    // column captions
    std::function<int(const QString &)> statistic;  // the statistics rows' figures
    std::function<int(const QString &)> missing;    // a missing count
    std::function<int(const QString &)> prediction; // a code list of the prediction row
};

// What a click on the prediction row did.
struct PredictionClick
{
    // The columns whose prediction cells changed (to repaint with the
    // lines from the last draw), or nothing.
    std::optional<ColumnRange> changed;
    // A hint to show under the cell ("4L= 0279"), empty for none.
    QString hint;
};

class ChartFamily
{
  public:
    virtual ~ChartFamily() = default;

    // The objectName of the chart window's grid that shows the family.
    virtual QString gridName() const = 0;
    // The chart over the draws range of drawList (lines "issue digits"; a
    // range inside the list).
    virtual GridData build(const CatalogueEntry &chart, const QStringList &drawList,
                           const DrawRange &range) const = 0;
    // The rows and columns that stay when the grid scrolls.
    virtual int fixedRows() const = 0;
    virtual int fixedCols() const = 0;
    // The rows of the draws, oldest first.
    virtual RowRange drawRows(const CatalogueEntry &chart, const GridData &grid) const = 0;
    // The row of the user's picks, or -1.
    virtual int predictionRow(const CatalogueEntry &chart, const GridData &grid) const = 0;
    // 出现总次数 … 历史最大连出值; empty for a family without them.
    virtual RowRange statisticsRows(const CatalogueEntry &chart, const GridData &grid) const = 0;
    // The trend lines of a chart: its line groups, started from the draw
    // rows (and, where the family allows, the prediction row).
    virtual Draw_Data lines(const CatalogueEntry &chart, const GridData &grid) const;
    // The counts the empty cells of the draw rows show.
    virtual MissingCounts missingCounts(const CatalogueEntry &chart, const GridData &grid) const;
    // A click at (row, col) (any row: the family decides what is a pick).
    virtual PredictionClick click(const CatalogueEntry &chart, GridData &grid, int row, int col) const = 0;
    // Whether the mouse over (row, col) shows the hand.
    virtual bool isPickCell(const CatalogueEntry &chart, const GridData &grid, int row, int col) const = 0;
    // Widens the columns that would cut one of their texts (missing the
    // grid's counts, as missingCounts gives them).
    virtual void fitColumns(const CatalogueEntry &chart, GridData &grid, const MissingCounts &missing,
                            const TextWidths &widths) const = 0;
};

// The line groups of a catalogue row as Draw_Data (lines start up to the
// row above the prediction row).
Draw_Data lineGroupsOf(const CatalogueEntry &chart);
// In a pick group of the row, the clicked column takes `pick` and the
// others of its group lose theirs; the group's columns, or nothing outside
// every group.
std::optional<ColumnRange> pickInGroup(const CatalogueEntry &chart, GridData &grid, int row, int col,
                                       const QString &pick);
// Widens every value column (from firstCol on) to hold the figures of the
// statistics rows with a pixel of air on either side, and the largest
// missing count of the columns that show counts with two.
void fitFigures(GridData &grid, int firstCol, const RowRange &statistics, const MissingCounts &missing,
                const std::function<bool(int col)> &showsCounts, const TextWidths &widths);

} // namespace Charts
