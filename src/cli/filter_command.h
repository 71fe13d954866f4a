#pragma once

#include "cli/arguments.h"

namespace Cli {

// filter CONDITIONS.ag [--bets FILE] [--total BEG-END] [--draws DRAWS]
//        [--digits d] [--seeds FILE]
// Prints the bet list entries the filter run keeps. Exit status 0 after a
// run, 2 when the run refuses (its own message on stderr) or an argument
// or file is wrong.
int cmdFilter(const Arguments &args);
const QString &filterUsage();

} // namespace Cli
