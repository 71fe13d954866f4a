#pragma once

// Descriptors 0, 1 and 2 that are closed when a program starts (a caller
// that closed them, `numyra-cli >&-`) are opened on /dev/null before
// anything else opens a file. Otherwise the first file opened (the
// database, the lock, an eventfd of Qt's) takes the free number, and what
// the program writes to stdout or stderr lands in it, or seems written
// when it went nowhere. Called first in main(), before the application
// object.
namespace StandardStreams {

// Which of the three were closed.
struct Closed
{
    bool in = false;
    bool out = false;
    bool err = false;
};

Closed openClosedOnDevNull();

} // namespace StandardStreams
