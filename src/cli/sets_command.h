#pragma once

#include <QStringList>

namespace Cli {

// sets intersect|union FILE.NMY [--tolerance BEG-END]
// sets find FILE.NMY NUMBER
// The set statistics over the sets of a set-list file with their flags:
// the result numbers one per line in the order the result memo shows
// them, or the find result lines. A refused operation, a bad file or
// option: a message on stderr, exit status 2.
int cmdSets(const QStringList &args);

} // namespace Cli
