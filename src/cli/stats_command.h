#pragma once

#include "cli/arguments.h"

namespace Cli {

// stats DRAWS --items NAME[,NAME…] [--digits d] [--last N]
// Exit status 2 for an unknown item, a file without draws or a bad
// argument or file.
int cmdStats(const Arguments &args);
const QString &statsUsage();

} // namespace Cli
