#pragma once

#include <QString>
#include <QStringView>

// A message that quotes a field of a file quotes only its start: a field
// can be millions of characters long, and a message box or a terminal
// that shows it whole is of no use to anyone.
inline QString quotePiece(QStringView text, qsizetype max = 40)
{
    if (text.size() <= max)
        return text.toString();
    // Do not cut a surrogate pair in half.
    qsizetype end = max;
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end).toString() + u'…';
}
