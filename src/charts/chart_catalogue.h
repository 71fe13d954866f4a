#pragma once

#include "charts/chart_family.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The chart catalogue: every chart the chart window offers, in the order
// of its tree, one row each (chart_family.h): its caption, its family and
// its layout, the column ranges its trend lines join and its
// prediction-row picks use. A new chart is a row of the table in
// chart_catalogue.cpp; nothing else lists them. Its help text is data
// (data/chart_help.tsv, under the caption).
namespace Charts {

// Shown instead of a chart: Current_Chart while a picture is up (chart
// numbers stay below it).
inline constexpr int kPictureMode = 100;
// Chart_Captions has entries 0 … 42 at least, and one for every chart
// number; 0 is the leaf chosen last.
inline constexpr int kCaptionTableSize = 43;

// Every chart, in the order of the tree.
const std::vector<CatalogueEntry> &catalogue();
// The families of the catalogue's charts, each once, in the order of the
// table (the plain charts first).
const std::vector<const ChartFamily *> &families();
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
// The chart number of a caption (the first chart whose caption it is),
// 0 when the caption names no chart (a picture leaf or a top node).
int chartNumberOf(const QString &caption);

// The layout of a chart number, or nullptr.
const ChartLayout *layoutOf(int chart);
// Whether the catalogue has a chart of that number.
bool canBuild(int chart);
// The chart over the draws range of drawList, built by its family;
// nothing for a chart number without a row or a range outside the list.
std::optional<GridData> buildChartGrid(int chart, const QStringList &drawList, const DrawRange &range);
// The line groups of a chart (empty for a number without a row).
Draw_Data drawDataFor(int chart);

} // namespace Charts
