#include "common/ui/shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace ShellOpen {

namespace {
Handler *g_handler = nullptr;
}

void setHandler(Handler *handler)
{
    g_handler = handler;
}

bool openWithDesktop(const QString &target)
{
    if (target.isEmpty())
        return false;
    const QUrl url(target);
    if (!url.scheme().isEmpty() && url.scheme().size() > 1 && !url.isLocalFile())
        return QDesktopServices::openUrl(url);
    const QFileInfo file(url.isLocalFile() ? url.toLocalFile() : target);
    if (!file.exists())
        return false;
    if (file.isFile() && file.isExecutable())
        return QProcess::startDetached(file.absoluteFilePath(), {}, file.absolutePath());
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace ShellOpen

bool Shell_Open(const QString &target)
{
    if (ShellOpen::g_handler)
        return ShellOpen::g_handler->open(target);
    return ShellOpen::openWithDesktop(target);
}
