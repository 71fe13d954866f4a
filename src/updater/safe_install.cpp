#include "updater/safe_install.h"

#include "common/file_names.h"
#include "common/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace SafeInstall {

namespace {

// Owner, group and other bits only: the "User" flags describe the current
// user's access and must not be copied as if they were mode bits.
constexpr QFileDevice::Permissions kModeBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
    QFileDevice::ExeOther;

constexpr QFileDevice::Permissions kProgramBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
    QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

bool isInside(const QString &canonicalFolder, const QString &canonicalPath)
{
    return canonicalPath.startsWith(canonicalFolder + QLatin1Char('/'));
}

QString canonicalFolderOf(const QString &programFolder)
{
    return QFileInfo(programFolder).canonicalFilePath();
}

} // namespace

QString resolveInside(const QString &programFolder, const QString &localName)
{
    const QString folder = canonicalFolderOf(programFolder);
    if (folder.isEmpty())
        return {};
    QString name = localName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) ||
        (name.size() >= 2 && name.at(1) == QLatin1Char(':') && name.at(0).isLetter()))
        return {};
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return {};
    }
    QStringList parts;
    for (const QString &part : name.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == u"..")
            return {};
        if (part != u".")
            parts.append(part);
    }
    if (parts.isEmpty())
        return {};

    // Walk down from the folder: every component that exists must stay
    // inside once links are followed; from the first missing one on,
    // nothing can lead anywhere else.
    QString current = folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString next = current + QLatin1Char('/') + parts.at(i);
        const QFileInfo info(next);
        if (info.isSymLink() && !info.exists())
            return {}; // dangling link
        if (!info.exists()) {
            QStringList rest = parts.mid(i);
            return current + QLatin1Char('/') + rest.join(QLatin1Char('/'));
        }
        const QString canonical = info.canonicalFilePath();
        if (!isInside(folder, canonical))
            return {};
        const bool last = i == parts.size() - 1;
        if (last ? info.isDir() : !info.isDir())
            return {};
        current = canonical;
    }
    return current;
}

bool isProgramName(const QString &programFolder, const QString &path)
{
    static const QStringList programs = {QStringLiteral("Numyra"), QStringLiteral("Update"),
                                         QStringLiteral("Print"), QStringLiteral("numyra-cli")};
    const QFileInfo info(path);
    return QFileInfo(info.absolutePath()).canonicalFilePath() == canonicalFolderOf(programFolder) &&
           programs.contains(info.fileName());
}

Status installFile(const QString &programFolder, const QString &path, const QByteArray &bytes)
{
    const QFileInfo old(path);
    if (!QDir().mkpath(old.absolutePath()))
        return Failure(QStringLiteral("无法创建文件夹 %1").arg(old.absolutePath()));

    QSaveFile file(path);
    // Never fall back to writing the old file in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return Failure(file.errorString());
    QFileDevice::Permissions permissions;
    if (old.exists())
        permissions = old.permissions() & kModeBits;
    else if (isProgramName(programFolder, path))
        permissions = kProgramBits;
    if (permissions && !file.setPermissions(permissions)) {
        file.cancelWriting();
        return Failure(file.errorString());
    }
    return TextFile::writeAndCommit(file, path, bytes);
}

Result<QString> keepNumberedBackup(const QString &path)
{
    const QString backup = firstFreeName(path + QStringLiteral(".bak"), false);
    // QFile::copy writes a temporary file and renames it, so a half copy
    // never carries the backup's name; it refuses an existing one.
    QFile file(path);
    if (!file.copy(backup))
        return Failure(QStringLiteral("无法备份 %1: %2").arg(path, file.errorString()));
    return backup;
}

} // namespace SafeInstall
