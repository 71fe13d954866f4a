#pragma once

#include "common/grid_data.h"

#include <QString>
#include <array>
#include <optional>
#include <utility>
#include <vector>

// What a chart looks like: its columns (the layout text), its title groups
// with their background and pictures, its dividers and special widths, and
// for a plain chart the builder that writes its marks. Each catalogue row
// carries its chart's layout (chart_catalogue.cpp); charts of one kind
// share a layout maker and a builder and differ only in the data given
// here. The layout makers are their families' (plain_charts.h,
// skew_chart.h, slant_chart.h).
namespace Charts {

// How the marks of a column group are shown.
enum class MarkLook {
    Prefix,            // ball picture: prefix + mark
    FixedByMark,       // a fixed picture chosen by the mark
    RepeatedDigit,     // "Red_" for a digit occurring twice or more in the number, else "BlueD_"
    CodeListClass,     // "Red_" in the row's first code list, "Green_" in the second, else "BlueD_"
    DigitClass,        // "Red_" for a digit in redDigits, "Green_" in greenDigits, else "BlueD_"
    CodeList,          // a text column holding digits, the draw's digits highlighted
    RepeatedPairValue, // "Red_" for a value occurring twice or more among the three pair values, else
                       // "BlueD_"
    Text,              // the cell text itself, bold in number blue (black in the slant charts)
    PairText,          // the cell text itself, bold black on band colour
};

// The value formed from each of the pairs (百, 十), (百, 个), (十, 个).
enum class PairValue {
    SumMod10,    // (p + q) mod 10
    AbsoluteDiff // |p − q|
};

struct MarkPicture
{
    QString mark;
    QString picture;
};

struct ColumnGroup
{
    int first = 0;
    int last = 0;
    QString title;
    int background = 1; // group colour 1 … 4
    MarkLook look = MarkLook::Prefix;
    QString prefix;                            // Prefix
    std::vector<MarkPicture> fixed;            // FixedByMark
    QString redDigits, greenDigits;            // DigitClass
    PairValue pairValue = PairValue::SumMod10; // RepeatedPairValue
    // The title may run over neighbouring groups that only look different
    // (a text column and its distribution): -1 means first / last.
    int titleFirst = -1, titleLast = -1;
    // CodeList: the column whose text holds the digits to highlight; -1
    // highlights the draw's number.
    int highlightFrom = -1;
};

// Columns first … last under one title that no column group gives: the
// titles over the fixed columns of the slant charts, and the captions of
// the skew chart's first caption row that run over several columns.
struct TitledSpan
{
    int first = 0;
    int last = 0;
    QString title;
};

// Groups first … last under a title on group colour back (1 … 4): balls
// named prefix + mark, fixed pictures by mark, or another look.
ColumnGroup ballGroup(int first, int last, const QString &title, int back, const QString &prefix);
ColumnGroup fixedGroup(int first, int last, const QString &title, int back,
                       std::vector<MarkPicture> pictures);
ColumnGroup lookGroup(int first, int last, const QString &title, int back, MarkLook look);

// The columns a group's title runs over.
std::pair<int, int> titleSpan(const ColumnGroup &group);

// The three pair values of a number a b c, in the order (a, b), (a, c), (b, c).
std::array<int, 3> pairValues(const std::array<int, 3> &digits, PairValue kind);

// The digits a code-list cell highlights.
QString highlightedDigits(const ColumnGroup &group, const GridData &grid, int row);

struct ChartLayout;
using ChartBuilder = void (*)(GridData &grid, const ChartLayout &layout);

struct ChartLayout
{
    // The layout text of Set_Columns; the slant charts' captions as they
    // stand; empty for the skew chart, whose captions read downwards.
    QString columns;
    std::vector<ColumnGroup> groups;
    std::vector<int> leftDividers;
    int extraRightDivider = -1;              // a divider at this column's right edge as well
    std::vector<std::pair<int, int>> widths; // (column, pixels) after Set_Columns
    int firstCodeList = -1;                  // first of the three code-list columns
    // Writes the marks into a grid of the chart grid's rows; nullptr for
    // the charts on grids of their own.
    ChartBuilder build = nullptr;
    int variant = 0; // which member of its family (class pair, relation kind, position, …)
    std::vector<TitledSpan> fixedTitles;  // titles over fixed columns other than 号码表
    std::vector<TitledSpan> captionSpans; // captions that run over several columns
};

// The number of a draw row (column 1) when it is three digits, else empty.
QString rowNumber(const GridData &grid, int row);
// Its three digits, or nothing.
using Triple = std::array<int, 3>;
std::optional<Triple> rowDigits(const GridData &grid, int row);

// The group a column belongs to, or nullptr (fixed and spacer columns
// outside every group).
const ColumnGroup *groupOf(const ChartLayout &layout, int col);
// The span that holds col, or nullptr.
const TitledSpan *spanOf(const std::vector<TitledSpan> &spans, int col);

// Whether a divider runs along the left / right edge of col in every row.
bool dividerLeftOf(const ChartLayout &layout, int col);
bool dividerRightOf(const ChartLayout &layout, int col);

// The picture name (without ".bmp") of the mark in cell (row, col), empty
// when the cell shows no picture (empty, spacer, text column).
QString markPicture(const ChartLayout &layout, const GridData &grid, int row, int col);

// The group colours and the picture for a mark, shared with the painter.
const char16_t *const kRed = u"Red_";
const char16_t *const kGreen = u"Green_";
const char16_t *const kBlue = u"BlueD_";

} // namespace Charts
