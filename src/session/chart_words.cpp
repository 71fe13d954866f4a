/*
 * Turns a cell of the top caption row into the chart word drawn there, using the draw grid's
 * column arithmetic, and supplies the texts for the words and the series.
 */
#include "session/chart_words.h"

#include "session/draw_grid.h"

namespace DrawGrid {

WordSpot chartWordAt(int row, int col)
{
    WordSpot spot;
    if (row != 0 || col < 1 || col >= kColumnCount)
        return spot;
    const int group = groupOfColumn(col);
    const int first = Group_First_Col(group);
    const int p = positionInGroup(col);
    if (p == 1 || p == 2) {
        spot.word = ChartWord::Chart;
        spot.firstCol = first;
        spot.lastCol = first + 1;
    } else if (p == 4 || p == 5) {
        // Column 9 is position 4 of group 1, whose first column is 6, so the word covers columns 9
        // and 10.
        spot.word = ChartWord::Missing;
        spot.firstCol = first + 3;
        spot.lastCol = first + 4;
    } else {
        return spot;
    }
    spot.group = group;
    spot.groupFirstCol = first;
    spot.groupLastCol = first + kGroupWidth - 1;
    return spot;
}

QString chartSourceLabel(int group)
{
    if (group == 0)
        return QStringLiteral("开奖号码");
    return QStringLiteral("Vennor") + QString::number(group);
}

QString chartWordsCaption()
{
    return QStringLiteral("图表　遗漏");
}

} // namespace DrawGrid
