#pragma once

#include "cli/arguments.h"

namespace Cli {

// backtest CONDITIONS.ag --draws DRAWS [--last N] [--bets FILE] [--digits d]
//          [--seeds FILE] [--total BEG-END] [--stake YUAN] [--prize YUAN]
// One TAB-joined line per tested draw, oldest first, then the summary.
// Exit status 0 after a run, 2 when it refuses or an argument or file is
// wrong.
int cmdBacktest(const Arguments &args);
const QString &backtestUsage();

} // namespace Cli
