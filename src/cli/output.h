#pragma once

#include <QString>

// The standard output of numyra-cli. Every command writes through here, so
// that a write that fails (a full disk, /dev/full, a closed descriptor) is
// noticed once, in one place, and never ends in status 0.
namespace Cli {

// A write to standard output failed: the message is on stderr.
inline constexpr int kOutputFailedStatus = 3;
// The reader of a pipe left before the output ended (`numyra-cli attr |
// head -1`): the status a shell shows for a program SIGPIPE ended, quietly,
// as every other command-line tool ends there.
inline constexpr int kReaderLeftStatus = 141;

// Standard output was closed when the program started: descriptor 1 is
// /dev/null now (StandardStreams), where every write would seem to
// succeed. The first write fails instead, as it would on the closed
// descriptor (EBADF).
void setStdoutClosedAtStart();

// Adds text (UTF-8) to standard output. Text is gathered and written in
// large pieces; after a write failed nothing more is written.
void writeOut(const QString &text);
// Whether a write to standard output failed, so that a command with a long
// output can stop early.
bool outputFailed();
// Writes what is still gathered and settles the exit status: status when
// all output was written (or a command already failed), kReaderLeftStatus
// without a word when the reader of a pipe left, else kOutputFailedStatus
// after "无法写入标准输出: reason" on stderr.
int finishOutput(int status);

// The message of a failed write with the system's error number.
QString outputErrorMessage(int errorNumber);

} // namespace Cli
