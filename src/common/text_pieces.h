#pragma once

#include <QString>
#include <QStringList>

// The two text rules that condition lines, the y-cell marks and the
// update list all share. They live here so that src/common needs nothing
// from the attributes; Get_Fun_Class offers them under the same names.

// Splits at every occurrence of a one-character separator. Pieces that
// are blank after trimming are dropped unless keepEmpty is set; kept
// pieces are not trimmed.
QStringList Split_Str(const QString &separator, const QString &text, bool keepEmpty = false);

// True when word occurs in list delimited by spaces or the ends of the
// text (only ' ' delimits; a comma does not).
bool Has_Word(const QString &word, const QString &list);
