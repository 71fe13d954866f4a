#include "common/workbook_file.h"

#include "common/text_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <xlsxwriter.h>

namespace {

// The process's umask, read without changing it (umask() would change it
// for a moment for every thread).
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
    return 022;
}

// The message of a failed write, worded as for every other file: the disk
// that is full says so, otherwise what the system said (errno, 0 when it
// said nothing).
Failure cannotWrite(const QString &path, const QString &systemReason)
{
    return Failure(
        QStringLiteral("无法写入文件 %1: %2").arg(path, TextFile::writeFailureReason(systemReason, path, 0)));
}
Failure cannotWrite(const QString &path, int systemError)
{
    return cannotWrite(path, systemError != 0 ? qt_error_string(systemError) : QString());
}

} // namespace

Status writeWorkbookFile(const QString &path, const QString &partPrefix,
                         const std::function<void(lxw_workbook *book)> &fill)
{
    QString partPath;
    {
        QTemporaryFile part(QFileInfo(path).absolutePath() + u'/' + partPrefix +
                            QStringLiteral("-XXXXXX.xlsx"));
        part.setAutoRemove(false);
        if (!part.open())
            return cannotWrite(path, part.errorString());
        partPath = part.fileName();
    }
    const QByteArray partName = QFile::encodeName(partPath);
    errno = 0;
    lxw_workbook *book = workbook_new(partName.constData());
    if (!book) {
        const int reason = errno;
        QFile::remove(partPath);
        return cannotWrite(path, reason);
    }
    fill(book);
    // The library says only which step failed; errno says why (a full disk).
    errno = 0;
    if (workbook_close(book) != LXW_NO_ERROR) {
        const int reason = errno;
        QFile::remove(partPath);
        return cannotWrite(path, reason);
    }
    // The part was made private (0600) like every temporary file; the
    // workbook is an ordinary document of the user's.
    ::chmod(partName.constData(), 0666 & ~currentUmask());
    if (std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0) {
        const int reason = errno;
        QFile::remove(partPath);
        return cannotWrite(path, reason);
    }
    return success();
}
