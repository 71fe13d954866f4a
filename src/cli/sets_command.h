#pragma once

#include "cli/arguments.h"

namespace Cli {

// sets intersect FILE.NMY [--tolerance BEG-END]
// sets union FILE.NMY
// sets find FILE.NMY NUMBER
// The set statistics over the sets of a set-list file with their flags:
// the result numbers one per line in the order the result memo shows
// them, or the find result lines. A refused operation, a bad file or
// option: a message on stderr, exit status 2.
int cmdSetsIntersect(const Arguments &args);
// The window ignores the tolerance for a union, so the command takes none.
int cmdSetsUnion(const Arguments &args);
int cmdSetsFind(const Arguments &args);
const QString &setsUsage();

} // namespace Cli
