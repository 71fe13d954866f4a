#include "shell/instance_lock.h"

#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::TempFolder;

namespace {

TEST(InstanceLock, ASecondNumyraOnTheFolderIsRefusedUntilTheFirstEnds)
{
    TempFolder folder;
    auto first = std::make_unique<InstanceLock>(folder.path());
    ASSERT_TRUE(first->acquire().ok());
    EXPECT_TRUE(QFile::exists(folder.file(kInstanceLockFileName)));

    InstanceLock second(folder.path());
    const Status refused = second.acquire();
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().startsWith(QStringLiteral("Numyra 已在运行")))
        << refused.error().toStdString();
    EXPECT_FALSE(second.isHeld());

    // Another folder is another Numyra.
    TempFolder other;
    InstanceLock elsewhere(other.path());
    EXPECT_TRUE(elsewhere.acquire().ok());

    first.reset();
    EXPECT_FALSE(QFile::exists(folder.file(kInstanceLockFileName)));
    EXPECT_TRUE(second.acquire().ok());
}

TEST(InstanceLock, ALockLeftByAKilledRunDoesNotBlockTheNextStart)
{
    TempFolder folder;
    // A process that has ended leaves a lock naming a process id nobody
    // runs any more, as a Numyra killed at close would.
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForStarted());
    const qint64 deadPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    ASSERT_GT(deadPid, 0);
    ASSERT_TRUE(folder.write(kInstanceLockFileName, QByteArray::number(deadPid) + "\nNumyra\n" +
                                                        QSysInfo::machineHostName().toUtf8() + "\n"));

    InstanceLock next(folder.path());
    EXPECT_TRUE(next.acquire().ok());
    EXPECT_TRUE(next.isHeld());
}

TEST(InstanceLock, AFolderWhereNoLockCanBeMadeStillStarts)
{
    // Read-only copies cannot hold a lock; they also save nothing.
    InstanceLock nowhere(QStringLiteral("/proc/self/"));
    EXPECT_TRUE(nowhere.acquire().ok());
    EXPECT_FALSE(nowhere.isHeld());
}

// A process that runs until the test ends it.
struct Running
{
    explicit Running(const QString &program)
    {
        process.start(program, program == QStringLiteral("sleep") ? QStringList{QStringLiteral("120")}
                                                                  : QStringList{});
        process.waitForStarted();
    }
    ~Running()
    {
        process.kill();
        process.waitForFinished();
    }
    qint64 pid() const { return process.processId(); }
    QProcess process;
};

// The lines QLockFile writes: process id, program, host, machine id, boot id.
QByteArray lockText(qint64 pid, const QByteArray &program, const QByteArray &host,
                    const QByteArray &machine = QSysInfo::machineUniqueId(),
                    const QByteArray &boot = QSysInfo::bootUniqueId())
{
    return QByteArray::number(pid) + '\n' + program + '\n' + host + '\n' + machine + '\n' + boot + '\n';
}

// Every kind of entry that can stand at the lock's name, and what a start
// does with it. The program whose locks count is "sleep" here, so that a
// live owner is a sleep the test runs; what it records of itself and what
// stands at the name are the case's. A lock that names no live sleep of
// this machine and boot is taken over (the new lock names this process);
// one that does, or that some process holds the native lock of, refuses
// the start and is left as it is, and so is anything that is no file or
// link, which is never removed.
TEST(InstanceLock, WhatStandsAtTheLocksNameIsTakenOverUnlessItIsALiveLockOrNoFile)
{
    Running sleeper(QStringLiteral("sleep"));
    Running cat(QStringLiteral("cat")); // a live process of another program
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    ASSERT_GT(sleeper.pid(), 0);
    ASSERT_GT(cat.pid(), 0);
    const QByteArray host = QSysInfo::machineHostName().toUtf8();
    const qint64 self = QCoreApplication::applicationPid();

    enum Outcome { TakenOver, Refused };
    using Make = std::function<void(const TempFolder &, const QString &lock)>;
    const auto file = [](const QByteArray &bytes) {
        return [bytes](const TempFolder &f, const QString &) {
            ASSERT_TRUE(f.write(kInstanceLockFileName, bytes));
        };
    };
    const struct
    {
        const char *name;
        Make make;
        Outcome outcome;
        QString said; // a piece of the refusal
    } cases[] = {
        {"empty file", file({}), TakenOver, {}},
        {"garbage", file("hello\nworld\n"), TakenOver, {}},
        {"all NUL", file(QByteArray(64, '\0')), TakenOver, {}},
        {"a digit line only", file("12"), TakenOver, {}},
        {"larger than a lock", file(QByteArray(200 * 1024, '7')), TakenOver, {}},
        {"negative process", file(lockText(-5, "sleep", host)), TakenOver, {}},
        {"ended process", file(lockText(ended.processId(), "sleep", host)), TakenOver, {}},
        {"another computer", file(lockText(sleeper.pid(), "sleep", "elsewhere")), TakenOver, {}},
        {"another machine id",
         file(lockText(sleeper.pid(), "sleep", host, "0123456789abcdef")),
         TakenOver,
         {}},
        {"an earlier boot",
         file(lockText(sleeper.pid(), "sleep", host, QSysInfo::machineUniqueId(), "old-boot")),
         TakenOver,
         {}},
        {"another program's lock", file(lockText(sleeper.pid(), "bash", host)), TakenOver, {}},
        {"a number reused by another program", file(lockText(cat.pid(), "sleep", host)), TakenOver, {}},
        {"this very process", file(lockText(self, "sleep", host)), TakenOver, {}},
        {"a link to a file",
         [](const TempFolder &f, const QString &lock) {
             ASSERT_TRUE(f.write(QStringLiteral("target"), "keep"));
             ASSERT_TRUE(QFile::link(f.file(QStringLiteral("target")), lock));
         },
         TakenOver,
         {}},
        {"a dangling link",
         [](const TempFolder &f, const QString &lock) {
             ASSERT_TRUE(QFile::link(f.file(QStringLiteral("nothing")), lock));
         },
         TakenOver,
         {}},
        {"a link to a pipe",
         [](const TempFolder &f, const QString &lock) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(f.file(QStringLiteral("pipe"))).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(f.file(QStringLiteral("pipe")), lock));
         },
         TakenOver,
         {}},
        // Live owners: a sleep that the lock names (as on a file system
        // without native locks), or any process holding the native lock.
        {"a live owner", file(lockText(sleeper.pid(), "sleep", host)), Refused,
         QStringLiteral("Numyra 已在运行 (进程号 %1)").arg(sleeper.pid())},
        {"a live owner of an older Qt", file(QByteArray::number(sleeper.pid()) + "\nsleep\n" + host + '\n'),
         Refused, QStringLiteral("Numyra 已在运行 (进程号 %1)").arg(sleeper.pid())},
        {"the native lock held, another computer", file(lockText(4242, "Numyra", "elsewhere")), Refused,
         QStringLiteral("Numyra 已在运行 (电脑 elsewhere, 进程号 4242)")},
        {"the native lock held, garbage", file("garbage"), Refused,
         QStringLiteral("Numyra 已在运行, 正在使用")},
        // No file: never removed.
        {"a folder",
         [](const TempFolder &f, const QString &lock) {
             ASSERT_TRUE(QDir().mkpath(lock));
             ASSERT_TRUE(f.write(kInstanceLockFileName + QStringLiteral("/mine.txt"), "the user's"));
         },
         Refused, QStringLiteral("是一个文件夹, 不是 Numyra 的锁文件")},
        {"a pipe",
         [](const TempFolder &, const QString &lock) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
         },
         Refused, QStringLiteral("是一个设备、管道或套接字")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const QString lock = folder.file(kInstanceLockFileName);
        c.make(folder, lock);
        // The native lock, held as a running owner holds it.
        int held = -1;
        if (QByteArray(c.name).startsWith("the native lock held")) {
            held = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(held, 0);
            ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
        }
        struct stat before;
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &before), 0);
        const QByteArray beforeBytes =
            QFileInfo(lock).isFile() ? folder.read(kInstanceLockFileName) : QByteArray();

        InstanceLock start(folder.path(), QStringLiteral("sleep"));
        const Status acquired = start.acquire();
        if (held >= 0)
            ::close(held);
        if (c.outcome == TakenOver) {
            EXPECT_TRUE(acquired.ok()) << acquired.error().toStdString();
            EXPECT_TRUE(start.isHeld());
            EXPECT_TRUE(QFileInfo(lock).isFile() && !QFileInfo(lock).isSymLink());
            EXPECT_TRUE(
                folder.read(kInstanceLockFileName).startsWith(QByteArray(QByteArray::number(self) + '\n')));
            // A link goes; what it pointed to stays.
            if (QFileInfo::exists(folder.file(QStringLiteral("target")))) {
                EXPECT_EQ(folder.read(QStringLiteral("target")), QByteArray("keep"));
            }
            EXPECT_FALSE(QFileInfo::exists(lock + QStringLiteral(".rmlock")));
        } else {
            ASSERT_FALSE(acquired.ok());
            EXPECT_TRUE(acquired.error().contains(c.said)) << acquired.error().toStdString();
            EXPECT_FALSE(start.isHeld());
            struct stat after;
            ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            if (!beforeBytes.isEmpty()) {
                EXPECT_EQ(folder.read(kInstanceLockFileName), beforeBytes);
            }
            if (S_ISDIR(before.st_mode)) {
                EXPECT_EQ(folder.read(kInstanceLockFileName + QStringLiteral("/mine.txt")),
                          QByteArray("the user's"));
            }
        }
    }
}

} // namespace
