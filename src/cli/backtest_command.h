#pragma once

#include "backtest/backtest.h"
#include "cli/arguments.h"

namespace Cli {

// backtest CONDITIONS.ag --draws DRAWS [--last N] [--bets FILE] [--digits d]
//          [--seeds FILE] [--total BEG-END] [--stake YUAN] [--prize YUAN]
// One TAB-joined line per tested draw, oldest first, then the summary.
// Exit status 0 after a run, 2 when it refuses or an argument or file is
// wrong.
int cmdBacktest(const Arguments &args);
const QString &backtestUsage();
// The rows that dropped a missed draw, comma-joined ("base" first when the
// base did not hold it, "total" when only 总容错's range did); empty for a
// kept draw.
QString droppedField(const Backtest::DrawResult &d);

} // namespace Cli
