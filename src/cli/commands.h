#pragma once

#include <QStringList>

// numyra-cli: the program's logic on the command line, for scripts and for
// checking results against other tools. Output is UTF-8 with LF.
namespace Cli {

// Runs one sub-command (args without the program name); returns the exit
// status: 0, 2 for a refusal or a wrong command line, kOutputFailedStatus
// or kReaderLeftStatus (cli/output.h) when standard output could not take
// everything. Writes to stdout/stderr.
int run(const QStringList &args);

} // namespace Cli
