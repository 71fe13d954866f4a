#pragma once

// Shared by the tests of the draw sources, their answers and their
// reconciliation.

#include "store/draw_sources.h"
#include "support/print_to.h"

#include <ostream>

inline void PrintTo(const FetchedDraw &d, std::ostream *os)
{
    *os << d.issue << ' ' << d.number.toStdString() << " [" << d.date.toStdString() << "] ["
        << d.testNumber.toStdString() << ']';
}

inline FetchedDraw draw(qint64 issue, const char *number, const char *date = "", const char *testNumber = "")
{
    return {issue, QString::fromLatin1(number), QString::fromLatin1(date), QString::fromLatin1(testNumber)};
}
