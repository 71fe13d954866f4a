#pragma once

#include <QString>
#include <QStringList>

// A history of `count` random draws of `digits` digits ("issue number",
// oldest first, issues from firstIssue on), the same for the same seed: for
// tests and benchmarks that need other or more draws than the shipped
// histories hold.
inline QStringList syntheticDraws(int count, int digits, quint32 seed, int firstIssue = 2010001)
{
    QStringList out;
    out.reserve(count);
    quint32 x = seed;
    for (int i = 0; i < count; ++i) {
        QString number;
        for (int d = 0; d < digits; ++d) {
            x = x * 1103515245u + 12345u;
            number += QChar(u'0' + int((x >> 16) % 10));
        }
        out.append(QString::number(firstIssue + i) + u' ' + number);
    }
    return out;
}
