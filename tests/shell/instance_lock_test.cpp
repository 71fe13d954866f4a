#include "shell/instance_lock.h"

#include "support/test_support.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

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

} // namespace
