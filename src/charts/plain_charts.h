#pragma once

#include "charts/chart_family.h"

#include <QString>
#include <QStringList>

// The plain charts 1 … 36 (M_Grid): the draw rows with their fixed columns
// (期号, 奖号, 群号, 和, 跨), one mark a column group per draw written by
// the layout's builder, the prediction row and the statistics rows
// (chart_grid.h lists the rows). The layout makers below give each chart
// its layout in its catalogue row; charts of one kind share a maker and
// differ in its arguments (the class pair, the relation kind, the pair).
namespace Charts {

const ChartFamily &plainFamily();

namespace Plain {

// 复/邻/热, 隔/孤/温 and 中/传/冷: the relation charts' kinds.
enum Relation { Repeat = 0, Neighbour = 1, Heat = 2 };

ChartLayout chart1();
ChartLayout chart2();
// 大小, 奇偶, 质合: the class mode 1 … 3, its two words and pictures.
ChartLayout twoClassChart(int mode, const QString &yes, const QString &no, const QString &yesBall,
                          const QString &noBall, const QString &directTitle);
ChartLayout chart6();
ChartLayout valueDetailChart(int chart, const QString &name);
ChartLayout orderOrRunChart(int chart);
ChartLayout chart11();
ChartLayout chart12();
ChartLayout relationChart(int kind);
ChartLayout classDirectChart(int chart);
ChartLayout relationDirectChart(int kind);
ChartLayout chart21();
ChartLayout pairSumDetailChart(int pair, const QString &title);
ChartLayout pairValuesChart(PairValue kind, const QStringList &titles);
ChartLayout pairClassChart(int pair, PairValue kind, const QString &title);
ChartLayout chart30();
ChartLayout chart31();
ChartLayout chart32();

} // namespace Plain

} // namespace Charts
