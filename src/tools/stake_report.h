#pragma once

#include "common/result.h"
#include "tools/stake_plan.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The stake plan as a spreadsheet to print: a real .xlsx workbook with one
// worksheet "test" — a merged title, the column captions, one row per
// issue and the settings below — in 宋体, with fills and borders from the
// spreadsheet's 56-colour index palette.

// The colour of a palette index 1 … 56 (black for any other index).
quint32 paletteColour(int index);

// The title of the sheet's first row: the plan is made for the lottery
// shown ("福彩3D 倍投计划表"); without one the title names no game.
QString stakeReportTitle(const QString &lotteryName);

// Writes the workbook to path, replacing the file only once it is
// complete; the message names the file on failure.
Status writeStakeReport(const QString &path, const QString &lotteryName, const StakeSettings &settings,
                        const QList<StakeRow> &rows);
