#pragma once

#include "cli/arguments.h"

namespace Cli {

// chart DRAWS --chart K [--digits d] [--last N]
// Builds chart K over all draws of the file (or the last N) the way the
// chart window does and prints every row of the chart grid, cells joined
// by TAB. Exit status 2 for an unknown chart, a file without draws or a bad
// argument or file.
int cmdChart(const Arguments &args);
const QString &chartUsage();

} // namespace Cli
