#pragma once

#include "common/result.h"

#include <QString>
#include <QStringList>

// The entries of the kinds made of a list (8 定位复式, 9 号码组): one entry
// is one row of the page's list and one record of the condition row. An
// entry is kept as the cells the list shows after its number.
namespace Builders {

// 定位复式 cells: 使用, 内容 (百/十/个 digits), 正确位置, 保留, 容错.
enum PositionEntryCell { kPosUse, kPosContent, kPosCounts, kPosKeep, kPosTolerant, kPositionEntryCells };
// 号码组 cells: 使用, 号码组, 中出个数, 算1个, 保留, 容错.
enum GroupEntryCell { kGrpUse, kGrpDigits, kGrpHits, kGrpOnce, kGrpKeep, kGrpTolerant, kGroupEntryCells };

// A 定位复式 entry from its entry area: the chosen digits of the three
// grids run together, and the chosen counts of correct positions ("0".."3"
// run together). Refused with the message the user sees.
Result<QStringList> positionEntry(const QString &hundreds, const QString &tens, const QString &units,
                                  const QString &positions, bool keep, bool tolerant);
// A 号码组 entry: the group's digits and the accepted hit counts run
// together; once: a repeated digit counts once.
Result<QStringList> groupEntry(const QString &digits, const QString &hits, bool once, bool keep,
                               bool tolerant);

// Every character followed by one blank ("012" → "0 1 2 "), so that a run
// of digits can be marked in a value grid.
QString Spread_Chars(const QString &text);

} // namespace Builders
