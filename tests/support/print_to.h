#pragma once

// Readable failure messages for Qt strings in GoogleTest. GoogleTest finds
// PrintTo by argument lookup, so it has to live beside QString in the global
// namespace; one inline definition serves every test that includes this.

#include <QString>

#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
