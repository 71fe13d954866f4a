#include "common/ui/shell_open.h"

#include "common/ui/msg.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QUrl>
#include <QWidget>

#include <memory>

namespace ShellOpen {

namespace {
Handler *g_handler = nullptr;
QString g_opener = QStringLiteral("xdg-open");
} // namespace

void setOpenerProgram(const QString &program)
{
    g_opener = program.isEmpty() ? QStringLiteral("xdg-open") : program;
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

void openFileWithDesktop(const QString &path, std::function<void(bool opened)> done)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Qt's request to the desktop counts as done once the opener has
    // started, whether or not a program takes the file; the opener's exit
    // status tells. No parent: closing the window must not end the opener
    // (with it, the program it starts).
    auto *opener = new QProcess;
    opener->setProgram(g_opener);
    opener->setArguments({absolute});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(done));
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, answer](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         (*answer)(status == QProcess::NormalExit && exitCode == 0);
                     });
    QObject::connect(opener, &QProcess::errorOccurred, opener,
                     [opener, answer, absolute](QProcess::ProcessError e) {
                         if (e != QProcess::FailedToStart)
                             return; // a crash ends with finished()
                         opener->deleteLater();
                         (*answer)(QDesktopServices::openUrl(QUrl::fromLocalFile(absolute)));
                     });
    opener->start();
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
    const QPointer<QWidget> window(parent);
    const auto tell = [window, shown, openWith](bool opened) {
        if (opened)
            return;
        Msg::info(window, QStringLiteral("没有找到可以打开此文件的程序。文件保存在：\n") + shown +
                              QStringLiteral("\n请用") + openWith +
                              QStringLiteral("打开它：在文件管理器中找到该文件，右键选择“打开方式”。"));
    };
    if (ShellOpen::g_handler) {
        ShellOpen::g_handler->openFile(path, tell);
        return;
    }
    // A program the user runs is started, not opened.
    if (file.isExecutable()) {
        tell(ShellOpen::openWithDesktop(path));
        return;
    }
    ShellOpen::openFileWithDesktop(path, tell);
}
