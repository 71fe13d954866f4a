#pragma once

#include "cli/arguments.h"

namespace Cli {

// update [--lottery NAME]: what 网上更新 does, in the database of the data
// folder. Status 0 when a source answered, 4 when every source failed (or
// none could be read from the settings), 1 when the database refused, 2
// for a wrong command line or an unknown lottery.
int cmdUpdate(const Arguments &args);
const QString &updateUsage();

} // namespace Cli
