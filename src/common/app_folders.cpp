/*
 * Decides where the program's own files lie and where the user's data is kept. settle prefers the
 * program folder for both; if that is not writable it creates a folder in the user's data
 * directory and copies in the shipped files missing there. What it knows of the system comes
 * through an Environment, including the test for a writable folder, so other values can be
 * supplied in its place.
 */
#include "common/app_folders.h"

#include "common/ini_file.h"
#include "common/settings_keys.h"
#include "common/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <unistd.h>

namespace {

// absolutePath drops a trailing slash except for the root, so "/opt/x" and "/opt/x/" both give
// "/opt/x/" while "/" stays "/". File names can then be appended directly, as settle does.
QString withSlash(const QString &folder)
{
    QString path = QDir(folder).absolutePath();
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// The user's own folder: $XDG_DATA_HOME/numyra, or ~/.local/share/numyra
// when the variable is unset or not an absolute path (the base directory
// rules say such a value is to be ignored).
QString userFolder(const AppFolders::Environment &environment)
{
    const QString base = !environment.xdgDataHome.isEmpty() && QDir::isAbsolutePath(environment.xdgDataHome)
                             ? environment.xdgDataHome
                             : environment.home + QStringLiteral("/.local/share");
    return withSlash(base + QStringLiteral("/numyra"));
}

// Copies a shipped file to a user's folder that lacks it, whole or not at
// all: a copy cut short by a full disk would pass for the user's own
// database at the next start and never be replaced.
Status copyShipped(const QString &from, const QString &to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("无法读取随软件提供的文件 %1: %2").arg(from, source.errorString()));
    bool tooLarge = false;
    // The whole file is in memory before the target is touched. An empty result has two causes,
    // told apart by tooLarge, which picks the message.
    const std::optional<QByteArray> bytes = TextFile::readAllCapped(source, tooLarge);
    if (!bytes)
        return Failure(
            tooLarge ? QStringLiteral("随软件提供的文件 %1 太大, 无法复制").arg(from)
                     : QStringLiteral("无法读取随软件提供的文件 %1: %2").arg(from, source.errorString()));
    if (!QDir().mkpath(QFileInfo(to).absolutePath()))
        return Failure(QStringLiteral("无法建立文件夹 %1").arg(QFileInfo(to).absolutePath()));
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failure before
    // that leaves no partial file under the final name.
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return Failure(QStringLiteral("无法写入文件 %1: %2").arg(to, target.errorString()));
    return TextFile::writeAndCommit(target, to, *bytes);
}

} // namespace

AppFolders::AppFolders(QString programFolder, QString dataFolder)
    : m_programFolder(std::move(programFolder))
    , m_dataFolder(std::move(dataFolder))
{}

const QStringList &AppFolders::shippedDataFiles()
{
    static const QStringList files = {kSettingsFileName, kDatabaseFileName};
    return files;
}

bool AppFolders::isWritableFolder(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    // Creating a file in a folder takes both write and search permission, so W_OK alone would not
    // be enough. The isDir test comes first because access would also accept a plain file with
    // those rights.
    return QFileInfo(folder).isDir() && ::access(path.constData(), W_OK | X_OK) == 0;
}

AppFolders::Environment AppFolders::system(const QString &programFolder)
{
    return {programFolder, qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath(),
            &AppFolders::isWritableFolder};
}

AppFolders::Environment AppFolders::system()
{
    return system(QCoreApplication::applicationDirPath());
}

// Takes the path as given: no slash is added and writability is not tested, unlike in settle.
AppFolders AppFolders::portable(const QString &programFolder)
{
    return AppFolders(programFolder, programFolder);
}

Result<AppFolders> AppFolders::settle(const Environment &environment)
{
    const QString program = withSlash(environment.programFolder);
    if (environment.writable(program))
        return AppFolders(program, program);

    const QString user = userFolder(environment);
    // Ends in the middle of a sentence; each failure below appends its own reason.
    const QString cannot = QStringLiteral("软件文件夹 %1 不可写, 个人数据应保存在 %2, 但")
                               .arg(QDir::toNativeSeparators(program), QDir::toNativeSeparators(user));
    if (!QDir().mkpath(user))
        return Failure(cannot +
                       QStringLiteral("无法建立这个文件夹。请检查主文件夹的权限或 XDG_DATA_HOME 的设置。"));
    // Needed although mkpath succeeded: it also succeeds for a folder that already exists,
    // whatever its permissions.
    if (!environment.writable(user))
        return Failure(cannot + QStringLiteral("这个文件夹不可写。请检查它的权限。"));
    for (const QString &name : shippedDataFiles()) {
        // A file the user already has is never overwritten, and one the program folder lacks is
        // passed over without an error.
        if (QFileInfo::exists(user + name) || !QFileInfo::exists(program + name))
            continue;
        // A failure here leaves files copied earlier in place; the next start finds them and goes
        // on with those still missing.
        if (const Status copied = copyShipped(program + name, user + name); !copied)
            return Failure(cannot + QStringLiteral("无法复制 %1:\n").arg(name) + copied.error());
    }
    return AppFolders(program, user);
}
