#pragma once

#include "common/grid_data.h"
#include "common/result.h"
#include "filter/condition_kind.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The digit classes of the 复隔中, 邻孤传 and 热温冷 conditions and of the
// pair-sum tails of 任意位合, computed from a series of draw numbers. The
// series is the numbers of one category, oldest first and the latest last:
// the builders pass the draws the main grid shows, a backtest the draws
// before the draw it tests. A set is a string of distinct digits in
// ascending order and may be empty.
namespace Builders {

struct DigitSets
{
    QString first;  // 复 / 邻 / 热
    QString second; // 隔 / 孤 / 温
    QString third;  // 中 / 传 / 冷

    // set1 "^" set2 "^" set3, as a row's sets piece holds them.
    QString joined() const { return first + u'^' + second + u'^' + third; }
    bool operator==(const DigitSets &) const = default;
};

// 复: the latest number's digits; 隔: the previous number's digits not in
// 复; 中: the rest. Characters that are not digits add nothing.
DigitSets fuGeZhong(const QStringList &numbers);
// 传: the latest number's digits; 邻: their neighbours (9 and 0 are
// neighbours) that are not in 传; 孤: the rest.
DigitSets linGuChuan(const QStringList &numbers);
// Over the latest numbers of 热温冷's look-back in the kind table (seven;
// fewer when there are fewer): 热 the digits occurring three times or
// more, 温 twice, 冷 once or never.
DigitSets reWenLeng(const QStringList &numbers);
// 复隔中 of the pair-sum tails ((b+s), (b+g), (s+g) mod 10) of the latest
// two numbers. Nothing with fewer than two numbers; a failure when one of
// the two has no three digits to add.
std::optional<Result<DigitSets>> pairSumTailFuGeZhong(const QStringList &numbers);

// The sets computeSets (builder_choices.h) makes of the latest `count`
// numbers of a series (latest last), as bits: bit d of a set for the digit
// d, the sets in the order of DigitSets. Made from the numbers 0 … 999
// themselves, for a caller that makes them for every draw of a history (the
// backtest); nothing where computeSets makes none or fails (a number that
// is not 0 … 999 among those read).
std::optional<std::array<quint16, 3>> setMasks(SetsKind kind, const int *latest, int count);

// Whether the main draw grid shows the group of a Vennor category (0 = the
// draw numbers). A failure names the category and ends in consequence,
// what cannot be done without it ("无法计算码集"). A grid without
// columns shows no lottery yet and is taken as showing every group.
Status categoryShown(const GridData &drawGrid, int category, const QString &consequence);

// The three-digit numbers of a Vennor category (0 = the draw numbers,
// k = the k-th Vennor series) as the main draw grid shows them, oldest
// first. A category whose group the grid does not show is a failure that
// names it.
Result<QStringList> drawSeries(const GridData &drawGrid, int category);

// The last Vennor category a row can name (Vennor18).
inline constexpr int kLastCategory = 18;

// "开奖号码", "Vennor1" … "Vennor18": the items of the category combos.
QStringList categoryNames();

} // namespace Builders
