#pragma once

#include "cli/arguments.h"
#include "common/grid_data.h"
#include "filter/condition_row.h"
#include "filter/filter_run.h"

#include <QString>
#include <QStringList>

namespace Cli {

// What the commands that run a condition file read: the file itself (the
// one positional argument) and the options they share — --bets, --total,
// --draws, --digits, --seeds — each read and checked as the filter reads
// it.
struct SchemeInputs
{
    ConditionList rows;
    // The bet list of --bets; 000 … 999 when absent.
    QStringList bets;
    bool betsGiven = false;
    TotalTolerance total;
    int digitCount = 3;
    QStringList seeds; // the shipped ones unless --seeds
    QStringList draws; // "issue number", oldest first; none without --draws
    // --lottery: the lottery the draws are of; empty when not given, and
    // the draws are then taken as those of whichever rows follow the draws.
    QString lottery;
};

// Reads the condition file and the shared options of args into in. Returns
// 0, or the exit status after the message (and usage, for a usage error)
// went to stderr.
int readSchemeInputs(const Arguments &args, const QString &usage, SchemeInputs &in);

// The rows that follow the draws of in.lottery made from drawGrid, as the
// filter window renews them; a row that cannot be is named on stderr.
void renewFollowingRows(SchemeInputs &in, const GridData &drawGrid);

} // namespace Cli
