#pragma once

#include <QStringList>

namespace Cli {

// backtest CONDITIONS.ag --draws DRAWS [--last N] [--bets FILE] [--digits d]
//          [--seeds FILE] [--total BEG-END] [--stake YUAN] [--prize YUAN]
// One TAB-joined line per tested draw, oldest first, then the summary.
// Exit status 0 after a run, 2 when it refuses or an argument or file is
// wrong.
int cmdBacktest(const QStringList &args);

} // namespace Cli
