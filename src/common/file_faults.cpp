#include "common/file_faults.h"

#include <QFileInfo>

namespace FileFaults {

namespace {
Handler *g_handler = nullptr;
}

void setHandler(Handler *handler)
{
    g_handler = handler;
}

std::optional<QString> readFault(const QString &path)
{
    if (!g_handler)
        return std::nullopt;
    return g_handler->readFault(QFileInfo(path).absoluteFilePath());
}

std::optional<QString> writeFault(const QString &path)
{
    if (!g_handler)
        return std::nullopt;
    return g_handler->writeFault(QFileInfo(path).absoluteFilePath());
}

} // namespace FileFaults
