#pragma once

#include <QString>

namespace Cli {

struct Arguments;

const QString &drawsUsage();
// The stored draws of a lottery, oldest first: issue, date, number and test
// number, TAB-joined, a field empty where it is unknown.
int cmdDraws(const Arguments &args);

} // namespace Cli
