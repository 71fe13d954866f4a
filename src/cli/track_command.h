#pragma once

#include "cli/arguments.h"

namespace Cli {

// track SCHEME.ag… --draws DRAWS [--last N] [--total BEG-END] [--digits d]
//       [--seeds FILE]
// One TAB-joined line per scheme with the figures of 方案跟踪. Exit status
// 0 when every scheme was measured, 2 when one could not be (its reason on
// stderr, the others still printed) or an argument or file is wrong.
int cmdTrack(const Arguments &args);
const QString &trackUsage();

} // namespace Cli
