#pragma once

#include <QStringList>

// numyra-cli commands around the main draw grid and its Vennor analysis.
namespace Cli {

// grid DRAWS [--digits d] [--seeds FILE]
int cmdGrid(const QStringList &args);
// whatif DRAWS --group g --pos c --digit v [--digits d] [--seeds FILE]
int cmdWhatIf(const QStringList &args);

} // namespace Cli
