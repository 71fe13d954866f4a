#pragma once

#include <QString>

// The file a save dialog's answer stands for: when the file's own name has
// no '.', the default extension (given without its dot) is appended;
// otherwise the answer is used as chosen. Only the file's own name counts:
// a dot in a folder name (a hidden folder, "u.name") says nothing about
// the file's extension.
QString withDefaultExtension(const QString &chosen, const QString &extension);
