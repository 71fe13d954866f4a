#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

// The Vennor analysis: the draw sequence as digit vectors, differenced
// position by position modulo 10, level after level. The odd levels
// 5, 7, …, 15 are shown beside every draw as groups "Vennor1" … "Vennor6";
// the last value of every level gives one forecast per shown group.
//
// Conventions for inputs that do not fit the table (none of them fail):
// - A seed contributes its first d digits (five-digit seeds serve the
//   three-digit lotteries too). Leading and trailing blanks are ignored; a
//   seed with fewer than d digits or a non-digit among its first d
//   characters is skipped, as if it were not in the list.
// - Without any usable seed the first draw serves as the seed: the table
//   then starts at the first draw instead of before it.
// - A draw contributes its first d characters; a missing or non-digit
//   position counts as 0.
// - With a short history the late levels have no last value; such an empty
//   Vennor_Last entry counts as 0 wherever a forecast or a what-if adds it.

inline constexpr int kVennorGroups = 6;

// Level count for a number of shown groups: levels 5, 7, …, 2g + 3 are
// shown, and the table goes just deep enough to hold the last of them.
constexpr int vennorLevelCount(int groups)
{
    return 2 * groups + 4;
}
// The level shown by group g (0-based).
constexpr int vennorShownLevel(int group)
{
    return 5 + 2 * group;
}

// Hooks that let a window keep its gauge moving and stay responsive while
// a long history is analysed. Both are optional; the analysis never knows
// about widgets.
struct VennorProgress
{
    // 0 … 10 while the sequence is assembled, 10 … 50 while the levels are
    // computed, 50 … 100 while the shown values are written. Called only
    // when the value changes.
    std::function<void(int percent)> progress;
    // Called every 100 rows and every 10 levels.
    std::function<void()> processEvents;
};

struct VennorResult
{
    int digitCount = 0;
    int groupCount = 0;
    int drawCount = 0;
    // Last value of every level (empty text when the level has none yet).
    QStringList Vennor_Last;
    // One forecast per shown group, always digitCount digits once built.
    QStringList Vennor_Forecast;
    // The last winning number as digits (W of the what-if).
    std::vector<qint8> lastDraw;

    // Shown value of group g (0-based) beside draw row r: one digit per
    // position, -1 where the level has no value at that row.
    int shownDigit(int row, int group, int pos) const
    {
        return shownDigits[(size_t(row) * size_t(groupCount) + size_t(group)) * size_t(digitCount) +
                           size_t(pos)];
    }
    // The same as a digit string, empty when the level has no value there.
    QString shown(int row, int group) const;

    // Row by row, group by group, position by position (-1: no value).
    std::vector<qint8> shownDigits;
};

// Builds the table for the seeds (storage order) and the draws' numbers
// (oldest first) of a lottery with d digits (1 … 5). Returns false and
// leaves result untouched when there are no draws: the caller keeps its
// previous Vennor_Last and Vennor_Forecast, as they stay readable by the
// other windows until a lottery with draws is shown again.
bool Build_Vennor(const QStringList &seeds, const QStringList &draws, int digitCount, int groupCount,
                  VennorResult &result, const VennorProgress &progress = {});

struct VennorWhatIf
{
    // The next value of every shown level at the chosen position.
    std::vector<int> groupDigits;
    // The next winning number's digit at that position.
    int drawDigit = 0;
};

// Propagates digit v chosen as the next value of group g (1 … groupCount)
// at position c (1 … digitCount) through every level. Returns nothing for
// arguments out of range or a result that was never built.
std::optional<VennorWhatIf> Vennor_WhatIf(const VennorResult &result, int group, int pos, int digit);

namespace Vennor {

// The seed list shipped with the program.
QStringList defaultSeeds();

} // namespace Vennor
