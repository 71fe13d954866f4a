/*
 * Opens files, programs and addresses through the desktop, or through an installed handler that
 * gets the requests instead. Shell_Open() picks between the two on each call; openFileOrTell()
 * builds on it and turns a failure into a message box.
 */
#include "common/ui/shell_open.h"

#include "common/ui/msg.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace ShellOpen {

namespace {
// Not owned: whoever installs a handler must reset it before destroying it.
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
    // A one-letter scheme is a drive: "C:/a.txt" parses with the scheme "c" but has to be treated
    // as a path.
    if (!url.scheme().isEmpty() && url.scheme().size() > 1 && !url.isLocalFile())
        return QDesktopServices::openUrl(url);
    const QFileInfo file(url.isLocalFile() ? url.toLocalFile() : target);
    if (!file.exists())
        return false;
    // Folders can carry the execute bit too; isFile() keeps them out of this branch.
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

void openFileOrTell(QWidget *parent, const QString &path, const QString &openWith)
{
    const QFileInfo file(path);
    const QString shown = QDir::toNativeSeparators(file.absoluteFilePath());
    if (!file.isFile()) {
        Msg::warning(parent, QStringLiteral("找不到文件：\n") + shown);
        return;
    }
    if (Shell_Open(path))
        return;
    Msg::info(parent, QStringLiteral("没有找到可以打开此文件的程序。文件保存在：\n") + shown +
                          QStringLiteral("\n请用") + openWith +
                          QStringLiteral("打开它：在文件管理器中找到该文件，右键选择“打开方式”。"));
}
