#include "shell/instance_lock.h"

#include "common/quote_piece.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <limits>
#include <optional>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a start waits for another one that is taking over the same
// stale lock at this moment.
constexpr int kGuardWaitMs = 2000;
// Takeovers tried before giving up: each one that finds the entry changed
// (another start took it meanwhile) looks again.
constexpr int kAttempts = 3;

// What a lock file says of its owner, as QLockFile writes it.
struct Owner
{
    qint64 pid = 0;
    QString program; // the owner's executable's file name
    QString host;
    QByteArray machineId; // empty in a lock of an older Qt
    QByteArray bootId;
};

std::optional<Owner> readOwner(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > InstanceLock::kMaxLockBytes)
        return std::nullopt;
    const QList<QByteArray> lines = bytes.split('\n');
    const QByteArray &pidLine = lines.at(0);
    if (pidLine.isEmpty() || pidLine.size() > 18 ||
        !std::all_of(pidLine.begin(), pidLine.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    Owner owner;
    owner.pid = pidLine.toLongLong();
    if (owner.pid <= 0 || lines.size() < 3)
        return std::nullopt;
    owner.program = QString::fromUtf8(lines.at(1));
    owner.host = QString::fromUtf8(lines.at(2));
    owner.machineId = lines.value(3);
    owner.bootId = lines.value(4);
    return owner;
}

// The file name of the executable process pid runs; empty when the system
// does not say (another user's process, no /proc).
QString executableOf(qint64 pid)
{
    char target[4096];
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n <= 0)
        return {};
    QString path = QString::fromLocal8Bit(target, n);
    // The program was replaced on disk (an update) while it runs.
    const QString deleted = QStringLiteral(" (deleted)");
    if (path.endsWith(deleted))
        path.chop(deleted.size());
    return QFileInfo(path).fileName();
}

// Whether owner is a Numyra of this machine and boot that runs now, other
// than the process asking.
bool namesLiveProgram(const Owner &owner, const QString &program)
{
    if (owner.host != QSysInfo::machineHostName())
        return false;
    if (!owner.machineId.isEmpty() && owner.machineId != QSysInfo::machineUniqueId())
        return false;
    // A lock of an earlier boot names a process that no longer exists,
    // whatever runs under its number now.
    if (!owner.bootId.isEmpty() && owner.bootId != QSysInfo::bootUniqueId())
        return false;
    if (owner.pid == QCoreApplication::applicationPid())
        return false;
    if (owner.pid > std::numeric_limits<pid_t>::max() || (::kill(pid_t(owner.pid), 0) != 0 && errno == ESRCH))
        return false;
    if (!owner.program.isEmpty() && owner.program != program)
        return false; // another program's lock
    const QString running = executableOf(owner.pid);
    // The number reused by another program; a process the system does not
    // show is taken for the one the lock names.
    return running.isEmpty() || running == program;
}

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

Failure running(const QString &lockPath, const std::optional<Owner> &owner)
{
    QString who;
    if (owner && owner->host != QSysInfo::machineHostName())
        who = QStringLiteral(" (电脑 %1, 进程号 %2)").arg(quotePiece(owner->host)).arg(owner->pid);
    else if (owner)
        who = QStringLiteral(" (进程号 %1)").arg(owner->pid);
    return Failure(
        QStringLiteral("Numyra 已在运行%1, 正在使用这个程序文件夹:\n%2\n\n请切换到已打开的 Numyra 窗口。")
            .arg(who, QDir::toNativeSeparators(QFileInfo(lockPath).absolutePath())));
}

Failure notALock(const QString &lockPath, const QString &what)
{
    return Failure(QStringLiteral("%1 是%2, 不是 Numyra 的锁文件, Numyra 不会删除它。\n\n"
                                  "请把它移到别处或改名, 然后再启动 Numyra。")
                       .arg(shownPath(lockPath), what));
}

// Closes a descriptor when it goes.
struct Descriptor
{
    explicit Descriptor(int descriptor)
        : fd(descriptor)
    {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int fd;
};

// A folder whose entries cannot be changed: no lock could be made there.
bool folderUnwritable(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

} // namespace

InstanceLock::InstanceLock(const QString &folder, QString program)
    : m_lock(QDir(folder).filePath(kInstanceLockFileName))
    , m_program(program.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                  : std::move(program))
{
    // Qt otherwise calls a lock older than 30 s stale even while its owner
    // runs; only a dead owner makes it stale here.
    m_lock.setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

Status InstanceLock::acquire()
{
    const QByteArray path = QFile::encodeName(m_lock.fileName());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        struct stat entry;
        const bool exists = ::lstat(path.constData(), &entry) == 0;
        // QLockFile reads what is there through links and would wait on a
        // pipe: it only sees a missing entry or a small file.
        if (!exists || (S_ISREG(entry.st_mode) && entry.st_size <= kMaxLockBytes)) {
            if (m_lock.tryLock(0))
                return success();
            if (m_lock.error() != QLockFile::LockFailedError)
                return success();
        }
        const Result<Next> next = takeOver();
        if (!next)
            return Failure(next.error());
        if (*next == Next::StartWithoutLock)
            return success();
    }
    // Changed under every look: another start takes it right now.
    return running(m_lock.fileName(), std::nullopt);
}

Result<InstanceLock::Next> InstanceLock::takeOver()
{
    const QString name = m_lock.fileName();
    const QByteArray path = QFile::encodeName(name);
    // The guard QLockFile's own takeover holds: two starts never remove
    // each other's fresh lock. A folder where it cannot be made cannot
    // have its entries removed either; the native lock still tells a live
    // owner there.
    QLockFile guard(name + QStringLiteral(".rmlock"));
    if (!guard.tryLock(kGuardWaitMs) && guard.error() == QLockFile::LockFailedError)
        return Next::Retry;

    struct stat entry;
    if (::lstat(path.constData(), &entry) != 0)
        return Next::Retry; // gone meanwhile
    if (S_ISDIR(entry.st_mode))
        return notALock(name, QStringLiteral("一个文件夹"));
    if (!S_ISREG(entry.st_mode) && !S_ISLNK(entry.st_mode))
        return notALock(name, QStringLiteral("一个设备、管道或套接字"));
    if (S_ISLNK(entry.st_mode)) {
        // QLockFile never makes a link: whatever it points to is not this
        // folder's lock, and removing the link leaves that as it is.
        if (::unlink(path.constData()) != 0 && errno != ENOENT)
            return folderUnwritable(errno)
                       ? Result<Next>(Next::StartWithoutLock)
                       : Failure(QStringLiteral("无法删除 %1: %2")
                                     .arg(shownPath(name), QString::fromLocal8Bit(std::strerror(errno))));
        return Next::Retry;
    }

    const Descriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.fd < 0) {
        if (errno == ENOENT || errno == ELOOP)
            return Next::Retry; // replaced meanwhile
        return Failure(
            QStringLiteral("无法读取锁文件 %1: %2\n\n无法确定是否有另一个 Numyra 正在使用这个"
                           "程序文件夹。请确认没有 Numyra 在运行后删除这个文件, 然后再启动 Numyra。")
                .arg(shownPath(name), QString::fromLocal8Bit(std::strerror(errno))));
    }
    struct stat opened;
    if (::fstat(file.fd, &opened) != 0 || opened.st_dev != entry.st_dev || opened.st_ino != entry.st_ino)
        return Next::Retry;
    QByteArray bytes(kMaxLockBytes + 1, '\0');
    qsizetype read = 0;
    while (read < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + read, size_t(bytes.size() - read));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        read += n;
    }
    bytes.truncate(read);
    const std::optional<Owner> owner = readOwner(bytes);
    // The owner holds the native lock while it runs. Where the file system
    // has none (flock fails otherwise), the file's words decide alone.
    if (::flock(file.fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return running(name, owner);
    if (owner && namesLiveProgram(*owner, m_program))
        return running(name, owner);
    // No live Numyra's: removed while the native lock is held, so that a
    // start that opened it meanwhile finds it taken and looks again.
    if (::unlink(path.constData()) != 0 && errno != ENOENT) {
        if (folderUnwritable(errno))
            return Next::StartWithoutLock;
        return Failure(QStringLiteral("无法删除失效的锁文件 %1: %2\n\n请删除这个文件, 然后再启动 Numyra。")
                           .arg(shownPath(name), QString::fromLocal8Bit(std::strerror(errno))));
    }
    return Next::Retry;
}
