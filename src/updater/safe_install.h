#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>

// Writing files that come from the network into the program folder.
namespace SafeInstall {

// Resolves a local name from the update list inside the program folder
// (which must exist; it may be given with or without a trailing '/').
// Back-slashes count as folder separators, as in the lists written for
// the old platform. Refused (empty result) are: empty names, absolute
// names ("/x", "\\x", "C:x"), any ".." component, control characters,
// names that end at the folder itself or at a directory, and names whose
// existing part leads out of the folder through a symbolic link (a
// dangling link is refused too: where it points cannot be checked).
// An existing symbolic link that stays inside resolves to its target,
// so the link itself is kept.
QString resolveInside(const QString &programFolder, const QString &localName);

// The names of the programs that live at the top of the program folder.
// A new file of such a name is installed executable.
bool isProgramName(const QString &programFolder, const QString &path);

// Installs bytes at path (already resolved): written to a temporary file
// beside it and renamed over the old file only when complete, so a failure
// leaves the installed file as it was and a running program keeps its
// image. A replaced file keeps its permission bits; a new file gets the
// default ones, plus the executable bits when it is one of the programs.
// Missing folders on the way are created.
Status installFile(const QString &programFolder, const QString &path, const QByteArray &bytes);

// Copies an existing file to the first free "<path>.bak.N" (N = 1, 2, …)
// beside it, so an earlier backup is never written over. Returns the
// backup's path.
Result<QString> keepNumberedBackup(const QString &path);

} // namespace SafeInstall
