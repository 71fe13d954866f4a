#pragma once

#include <QString>

// The words "图表" and "遗漏" in the top caption row of the draw grid: each
// opens the chart window on the series of its column group.
namespace DrawGrid {

enum class ChartWord { None, Chart, Missing };

struct WordSpot
{
    ChartWord word = ChartWord::None;
    int group = -1;    // 0 = winning number, 1 … 6 Vennor
    int firstCol = -1; // columns the word is drawn over
    int lastCol = -1;
    int groupFirstCol = -1;
    int groupLastCol = -1;

    bool isWord() const { return word != ChartWord::None; }
    bool operator==(const WordSpot &) const = default;
};

// The word under the mouse at (row, col): over the first two columns of a
// group "图表", over the last two "遗漏"; the middle column, other rows
// and the issue column hold none.
WordSpot chartWordAt(int row, int col);

// The series a group stands for, as the chart window names it:
// "开奖号码" for group 0, "Vennor" + g for group g.
QString chartSourceLabel(int group);

// The caption of row 0 and where each word sits in it (in characters).
QString chartWordsCaption();
inline constexpr int kChartWordStart = 0;
inline constexpr int kMissingWordStart = 3;
inline constexpr int kWordLength = 2;

} // namespace DrawGrid
