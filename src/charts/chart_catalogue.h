#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The chart catalogue: every chart the chart window offers, in the order
// of its tree, with the column ranges its trend lines join and its
// prediction-row picks use. Later charts are added as rows of the table in
// chart_catalogue.cpp; nothing else lists them.
namespace Charts {

// A block of columns first … last (inclusive).
struct ColumnRange
{
    int first = 0;
    int last = 0;
    bool contains(int col) const { return col >= first && col <= last; }
    bool operator==(const ColumnRange &) const = default;
};

// "5 14,15 24": ranges separated by commas, first and last column by one
// blank. Pieces that are not two whole numbers are left out.
std::vector<ColumnRange> parseRanges(const QString &text);

// Shown instead of a chart: Current_Chart while a picture is up.
inline constexpr int kPictureMode = 100;
// Chart_Captions has entries 0 … 42; 0 is the leaf chosen last.
inline constexpr int kCaptionTableSize = 43;

struct CatalogueEntry
{
    int chart = 0;       // chart number, 1 … 41
    const char16_t *top; // the top node it sits under
    const char16_t *caption;
    const char16_t *lineGroups; // "" when the chart has no lines
    const char16_t *pickGroups; // "" when picks do nothing but free columns
    ColumnRange freeColumns;    // toggling columns of the prediction row; {0, -1} none
    int freeToLastColumn = 0;   // > 0: every column from here on is free
    // Only for lotteries whose digit count is not 3.
    bool fiveDigitsOnly = false;
    // Built by this program yet (charts of later layouts wait for theirs).
    bool built = false;
};

// Every chart, in the order of the tree.
const std::vector<CatalogueEntry> &catalogue();
// The entry of a chart number, or nullptr.
const CatalogueEntry *entryOf(int chart);

// The five top nodes, in order; the last holds the reference pictures.
const QStringList &topNodes();
QString fixedChartsNode(); // "固定图表"
QString advancedNode();    // "高级参数分析"
// Captions of the 固定图表 leaves: each shows "Image/" + caption + ".jpg".
const QStringList &fixedPictureCaptions();

// Chart_Captions: entry k is the caption of chart k (empty where no chart
// has that number); entry 0 starts as "常规参数".
QStringList Chart_Captions();
// The chart number of a caption (the first entry 1 … 42 that equals it),
// 0 when the caption names no chart (a picture leaf or a top node).
int chartNumberOf(const QString &caption);

// Whether the prediction-row cell at col of chart toggles on its own.
bool isFreeColumn(int chart, int col);

} // namespace Charts
