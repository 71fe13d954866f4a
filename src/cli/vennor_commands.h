#pragma once

#include "cli/arguments.h"

// numyra-cli commands around the main draw grid and its Vennor analysis.
namespace Cli {

// grid DRAWS [--digits d] [--seeds FILE]
int cmdGrid(const Arguments &args);
const QString &gridUsage();
// whatif DRAWS --group g --pos c --digit v [--digits d] [--seeds FILE]
int cmdWhatIf(const Arguments &args);
const QString &whatIfUsage();

} // namespace Cli
