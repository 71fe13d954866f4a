#pragma once

#include "common/result.h"

#include <QString>
#include <QStringList>

// Lists of numbers travel between the tools as plain text: pieces separated
// by spaces, read leniently (one-digit tokens grouped in threes, a two-digit
// token joined with a one-digit one) and written k numbers per line.

// The numbers of a file in file order. A file that cannot be read (missing,
// too large, a device) is a failure with the reason, never an empty list
// that would look like a file without numbers.
Result<QStringList> Read_Number_File(const QString &path);
// The same rule over lines already in memory (typed text).
QStringList Parse_Number_Text(const QStringList &lines);
// Lays numbers out k per line. Full lines lose their trailing blank; a
// last, shorter line keeps the blank after its last number.
QStringList Write_Number_Lines(const QStringList &numbers, int k);
