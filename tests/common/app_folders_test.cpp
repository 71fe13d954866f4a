#include "common/app_folders.h"

#include "common/ini_file.h"
#include "common/settings_keys.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <unistd.h>

using TestSupport::TempFolder;

namespace {

const QByteArray kShippedSettings = "[DangQianCp]\r\nCpname=shipped\r\n";
const QByteArray kShippedDatabase = "shipped draws";

// A program folder with the two shipped files, and a home and an
// XDG_DATA_HOME of its own, all under one temporary folder.
struct Install
{
    // root must stay the first member: the three paths below are initialized from it, in order of
    // declaration.
    TempFolder root;
    QString program = root.file(QStringLiteral("usr/lib/numyra/"));
    QString home = root.file(QStringLiteral("home"));
    QString xdg = root.file(QStringLiteral("xdg"));

    // Only home is created here. xdg stays a mere path, so settle has to make that folder itself
    // when a test needs it.
    Install()
    {
        EXPECT_TRUE(root.write(QStringLiteral("usr/lib/numyra/") + kSettingsFileName, kShippedSettings));
        EXPECT_TRUE(root.write(QStringLiteral("usr/lib/numyra/") + kDatabaseFileName, kShippedDatabase));
        EXPECT_TRUE(QDir().mkpath(home));
    }

    // The program folder is read-only exactly when programWritable is
    // false; every other folder is writable.
    AppFolders::Environment environment(bool programWritable, const QString &xdgDataHome) const
    {
        // The lambda takes a copy of the path, so the Environment does not depend on this Install.
        // The comparison is by exact text, including the final slash of program.
        const QString programFolder = program;
        return {program, xdgDataHome, home, [programFolder, programWritable](const QString &folder) {
                    return folder != programFolder || programWritable;
                }};
    }
};

QByteArray contents(const QString &path)
{
    QFile f(path);
    // The marker text keeps a missing file apart from an empty one, and makes a failed comparison
    // readable.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// The user's files found at start: none, or their own settings without a
// database.
enum class UserFolder { Absent, HasOwnSettings };

struct Case
{
    const char *name;
    bool programWritable;
    bool xdgSet;
    UserFolder before;
    bool expectPerUser;
    const char *expectedDataFolder; // relative to the temporary root
    QByteArray expectedSettings;
};

class AppFoldersRule : public ::testing::TestWithParam<Case>
{
};

TEST_P(AppFoldersRule, DecidesWhereNumyraWritesAndCopiesOnlyWhatTheUserLacks)
{
    const Case &c = GetParam();
    Install install;
    // Works out the per-user folder independently of AppFolders, from the same rule: xdg if set,
    // else .local/share under home.
    const QString user = (c.xdgSet ? install.xdg : install.home + QStringLiteral("/.local/share")) +
                         QStringLiteral("/numyra/");
    if (c.before == UserFolder::HasOwnSettings) {
        // write() takes a path below the temporary root, so the root's own part is cut off the
        // front of user.
        ASSERT_TRUE(
            install.root.write(user.mid(install.root.path().size()) + kSettingsFileName, "[own]\r\n"));
    }

    const Result<AppFolders> folders =
        AppFolders::settle(install.environment(c.programWritable, c.xdgSet ? install.xdg : QString()));
    ASSERT_TRUE(folders.ok()) << folders.error().toStdString();
    EXPECT_EQ(folders->programFolder(), install.program);
    EXPECT_EQ(folders->isPerUser(), c.expectPerUser);
    EXPECT_EQ(folders->dataFolder(), install.root.file(QString::fromUtf8(c.expectedDataFolder)));
    // With the user's own settings in place this must still read "[own]", while the database,
    // which that user lacks, is copied. Each file is therefore decided by itself, not the folder
    // as a whole.
    EXPECT_EQ(contents(folders->dataFolder() + kSettingsFileName), c.expectedSettings);
    EXPECT_EQ(contents(folders->dataFolder() + kDatabaseFileName), kShippedDatabase);
    // The shipped files stay as they were.
    EXPECT_EQ(contents(install.program + kSettingsFileName), kShippedSettings);
    if (!c.expectPerUser) {
        EXPECT_FALSE(QFileInfo::exists(user)) << "a writable program folder needs no folder of the user's";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppFoldersRule,
    ::testing::Values(Case{"WritableProgramFolderIsUsedAsItIs", true, true, UserFolder::Absent, false,
                           "usr/lib/numyra/", kShippedSettings},
                      Case{"ReadOnlyFolderFirstUseCopiesTheShippedFiles", false, true, UserFolder::Absent,
                           true, "xdg/numyra/", kShippedSettings},
                      Case{"ReadOnlyFolderKeepsTheUsersOwnSettings", false, true, UserFolder::HasOwnSettings,
                           true, "xdg/numyra/", "[own]\r\n"},
                      Case{"WithoutXdgDataHomeTheHomesLocalShare", false, false, UserFolder::Absent, true,
                           "home/.local/share/numyra/", kShippedSettings}),
    [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

TEST(AppFolders, AUserFolderThatCannotBeMadeOrWrittenIsAClearRefusal)
{
    Install install;
    // A file where the folder would go: not even root can make it.
    ASSERT_TRUE(install.root.write(QStringLiteral("blocked"), "a file"));
    const Result<AppFolders> blocked =
        AppFolders::settle(install.environment(false, install.root.file(QStringLiteral("blocked"))));
    ASSERT_FALSE(blocked.ok());
    EXPECT_TRUE(blocked.error().contains(QStringLiteral("无法建立这个文件夹")))
        << blocked.error().toStdString();
    EXPECT_TRUE(blocked.error().contains(install.root.file(QStringLiteral("blocked/numyra/"))))
        << blocked.error().toStdString();

    // Here the folder could be made, but the check answers no for every path. This reaches the
    // second refusal, which has a message of its own.
    AppFolders::Environment nothingWritable = install.environment(false, install.xdg);
    nothingWritable.writable = [](const QString &) { return false; };
    const Result<AppFolders> readOnly = AppFolders::settle(nothingWritable);
    ASSERT_FALSE(readOnly.ok());
    EXPECT_TRUE(readOnly.error().contains(QStringLiteral("不可写"))) << readOnly.error().toStdString();
    EXPECT_FALSE(QFileInfo::exists(install.xdg + QStringLiteral("/numyra/") + kSettingsFileName))
        << "nothing is copied into a folder that cannot be written";
}

TEST(AppFolders, ARelativeXdgDataHomeIsIgnored)
{
    Install install;
    // A relative path would depend on the current directory, so the result must be the same as
    // with no XDG_DATA_HOME: the folder under home.
    const Result<AppFolders> folders =
        AppFolders::settle(install.environment(false, QStringLiteral("rel/data")));
    ASSERT_TRUE(folders.ok()) << folders.error().toStdString();
    EXPECT_EQ(folders->dataFolder(), install.home + QStringLiteral("/.local/share/numyra/"));
}

TEST(AppFolders, TheSystemsEnvironmentReadsXdgDataHome)
{
    Install install;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", install.xdg.toUtf8());
    const AppFolders::Environment environment = AppFolders::system(install.program);
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing, so isNull restores either state. This is done before the checks, so that later
    // tests find the variable as it was.
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(environment.xdgDataHome, install.xdg);
    EXPECT_EQ(environment.home, QDir::homePath());
}

TEST(AppFolders, TheRealCheckSeesAFolderTheUserCannotWrite)
{
    TempFolder folder;
    EXPECT_TRUE(AppFolders::isWritableFolder(folder.path()));
    EXPECT_FALSE(AppFolders::isWritableFolder(folder.file(QStringLiteral("absent"))));
    if (::geteuid() == 0) {
        // Root writes a folder whatever its mode; a read-only file system
        // stops root too.
        const TestSupport::SmallDisk disk(64);
        if (!disk.mounted())
            GTEST_SKIP() << "no file system can be mounted here";
        ASSERT_TRUE(disk.makeReadOnly());
        EXPECT_FALSE(AppFolders::isWritableFolder(disk.path()));
        return;
    }
    // Without the owner's write bit an ordinary user cannot create files in the folder. The bit is
    // given back at the end, since the temporary folder can only be emptied when it is writable.
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(AppFolders::isWritableFolder(folder.path()));
    ASSERT_TRUE(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

} // namespace
