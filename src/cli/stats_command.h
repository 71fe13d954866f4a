#pragma once

#include <QStringList>

namespace Cli {

// stats DRAWS --items NAME[,NAME…] [--digits d] [--last N]
int cmdStats(const QStringList &args);

} // namespace Cli
