#include "shell/instance_lock.h"

#include <QDir>
#include <QFileInfo>

InstanceLock::InstanceLock(const QString &folder)
    : m_lock(QDir(folder).filePath(kInstanceLockFileName))
{
    // Qt otherwise calls a lock older than 30 s stale even while its owner
    // runs; only a dead owner makes it stale here.
    m_lock.setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

Status InstanceLock::acquire()
{
    if (m_lock.tryLock(0))
        return {};
    if (m_lock.error() != QLockFile::LockFailedError)
        return {};
    qint64 pid = 0;
    QString host;
    QString app;
    const QString owner =
        m_lock.getLockInfo(&pid, &host, &app) ? QStringLiteral(" (进程号 %1)").arg(pid) : QString();
    return Failure(
        QStringLiteral("Numyra 已在运行%1, 正在使用这个程序文件夹:\n%2\n\n请切换到已打开的 Numyra 窗口。")
            .arg(owner, QDir::toNativeSeparators(QFileInfo(m_lock.fileName()).absolutePath())));
}
