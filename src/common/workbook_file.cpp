#include "common/workbook_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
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

} // namespace

Status writeWorkbookFile(const QString &path, const QString &partPrefix,
                         const std::function<void(lxw_workbook *book)> &fill)
{
    const QString failed = QStringLiteral("无法写入文件 ") + path;
    QString partPath;
    {
        QTemporaryFile part(QFileInfo(path).absolutePath() + u'/' + partPrefix +
                            QStringLiteral("-XXXXXX.xlsx"));
        part.setAutoRemove(false);
        if (!part.open())
            return Failure(failed);
        partPath = part.fileName();
    }
    const QByteArray partName = QFile::encodeName(partPath);
    lxw_workbook *book = workbook_new(partName.constData());
    if (!book) {
        QFile::remove(partPath);
        return Failure(failed);
    }
    fill(book);
    if (workbook_close(book) != LXW_NO_ERROR) {
        QFile::remove(partPath);
        return Failure(failed);
    }
    // The part was made private (0600) like every temporary file; the
    // workbook is an ordinary document of the user's.
    ::chmod(partName.constData(), 0666 & ~currentUmask());
    if (std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partPath);
        return Failure(failed);
    }
    return success();
}
