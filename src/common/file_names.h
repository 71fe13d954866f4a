#pragma once

#include <QString>

// The file a save dialog's answer stands for: when the file's own name has
// no '.', the default extension (given without its dot) is appended;
// otherwise the answer is used as chosen. Only the file's own name counts:
// a dot in a folder name (a hidden folder, "u.name") says nothing about
// the file's extension.
QString withDefaultExtension(const QString &chosen, const QString &extension);

// A name beside a file that nothing holds yet, so that a file moved or
// copied there replaces nothing: stem itself when bareFirst and free, else
// stem + ".1", ".2", …. A dangling link counts as taken: writing onto it
// would replace it.
QString firstFreeName(const QString &stem, bool bareFirst);

// The folder a save dialog offers for a file the user keeps: documents
// (as the system names the user's documents folder) when that folder
// exists, else fallback (the data folder). Never the temporary folder,
// whose files the system removes.
QString savingFolder(const QString &documents, const QString &fallback);
// The same with the system's documents folder.
QString savingFolder(const QString &fallback);
