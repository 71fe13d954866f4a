/*
 * Runs name resolution and file installation against real temporary folders, so that links,
 * permissions and open files behave as on disk. The name test feeds a table to resolveInside()
 * over a tree whose links lead both inside and outside. The others hand bytes to installFile() and
 * then read back contents, modes or the error text. The caller passes the program folder along
 * with the target path, and a file's place below that folder helps decide its mode. The full-disk
 * test is skipped where no small file system can be mounted.
 */
#include "support/print_to.h"
#include "support/test_support.h"
#include "updater/safe_install.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <ostream>

using TestSupport::TempFolder;

namespace {

// Serves as a mask and as the expected value: a new program must carry all three bits, another new
// file none of them.
constexpr QFileDevice::Permissions kExe =
    QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;

// A program folder with a sub-folder, a link that stays inside, and links
// that lead out of it, next to a folder that must never be written.
struct Folders
{
    // Must stay the first member: the two paths below are initialised from it, in the order of
    // declaration.
    TempFolder root;
    // Both paths end in a slash, so names can be appended to them directly.
    QString program = root.file(QStringLiteral("prog/"));
    QString outside = root.file(QStringLiteral("outside/"));

    Folders()
    {
        QDir().mkpath(program + QStringLiteral("Data"));
        QDir().mkpath(outside);
        root.write(QStringLiteral("outside/secret.txt"), "secret");
        root.write(QStringLiteral("prog/Data/MDB.db"), "db");
        QFile::link(outside, program + QStringLiteral("out_dir"));
        QFile::link(outside + QStringLiteral("secret.txt"), program + QStringLiteral("out_file"));
        // The target is never created. The link exists, yet an existence check that follows it
        // finds nothing, so such a name could pass for a new file and be written outside.
        QFile::link(outside + QStringLiteral("missing.txt"), program + QStringLiteral("dangling"));
        QFile::link(program + QStringLiteral("Data"), program + QStringLiteral("data_link"));
    }
};

} // namespace

TEST(SafeInstall, NamesResolveInsideTheProgramFolder)
{
    Folders f;
    // The temporary folder may itself be reached through a link, so the expected paths start from
    // its canonical form, which has no slash at the end.
    const QString prog = QFileInfo(f.program).canonicalFilePath() + QLatin1Char('/');
    const struct
    {
        const char16_t *name;
        const char16_t *resolved; // relative to the folder; nullptr: refused
    } cases[] = {
        {u"Numyra", u"Numyra"},
        {u"Data\\MDB.db", u"Data/MDB.db"},
        {u"./Data//new\\x.txt", u"Data/new/x.txt"},
        {u"data_link/MDB.db", u"Data/MDB.db"}, // a link inside is followed
        {u"../outside/secret.txt", nullptr},
        {u"Data/../../outside/x", nullptr},
        {u"new/../../outside/x", nullptr}, // climbs out through a folder yet to be made
        {u"..", nullptr},
        {u"/etc/x", nullptr},
        {u"\\etc\\x", nullptr},
        {u"C:\\Windows\\x.dll", nullptr},
        {u"", nullptr},
        {u".", nullptr},
        {u"Data", nullptr}, // a folder, not a file
        {u"out_dir/x.txt", nullptr},
        {u"out_dir/new/x.txt", nullptr},
        {u"out_file", nullptr},
        {u"dangling", nullptr},
        {u"a\nb", nullptr},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        // A refusal comes back as an empty string, hence the resolved path in the failure text
        // when a name gets through.
        const QString resolved = SafeInstall::resolveInside(f.program, name);
        if (c.resolved)
            EXPECT_EQ(resolved, prog + QString::fromUtf16(c.resolved)) << name.toStdString();
        else
            EXPECT_TRUE(resolved.isEmpty()) << name.toStdString() << " → " << resolved.toStdString();
    }
}

TEST(SafeInstall, ReplacesAtomicallyAndKeepsTheModeOfTheOldFile)
{
    TempFolder dir;
    dir.write(QStringLiteral("Numyra"), "old program");
    dir.write(QStringLiteral("notes.txt"), "old notes");
    // The two modes, 0750 here and 0604 for the notes, are unlike what a new file usually gets, so
    // a replacement with fresh permissions would be noticed.
    QFile::setPermissions(dir.file(QStringLiteral("Numyra")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                              QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    QFile::setPermissions(dir.file(QStringLiteral("notes.txt")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // The User bits describe whoever runs the test, so they are masked out and just owner, group
    // and others are compared.
    const auto modeOf = [&](const QString &name) {
        return QFileInfo(dir.file(name)).permissions() &
               ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    };
    const auto oldProgramMode = modeOf(QStringLiteral("Numyra"));
    const auto oldNotesMode = modeOf(QStringLiteral("notes.txt"));

    // A running program keeps its image: the old inode survives the swap.
    QFile running(dir.file(QStringLiteral("Numyra")));
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));

    ASSERT_TRUE(SafeInstall::installFile(dir.path(), dir.file(QStringLiteral("Numyra")), "new program"));
    ASSERT_TRUE(SafeInstall::installFile(dir.path(), dir.file(QStringLiteral("notes.txt")), "new notes"));
    EXPECT_EQ(dir.read(QStringLiteral("Numyra")), "new program");
    // Read only now, after the swap. Had the file been overwritten in place, this handle would
    // return the new bytes.
    EXPECT_EQ(running.readAll(), "old program");
    EXPECT_EQ(modeOf(QStringLiteral("Numyra")), oldProgramMode);
    EXPECT_EQ(dir.read(QStringLiteral("notes.txt")), "new notes");
    EXPECT_EQ(modeOf(QStringLiteral("notes.txt")), oldNotesMode);
    // Nothing is left beside them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// A release file that does not fit leaves the old one whole and says why.
TEST(SafeInstall, AFullDiskKeepsTheOldFile)
{
    const TestSupport::SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString target = disk.path() + QStringLiteral("YiLouCanShu.ini");
    // Installed while there is still room, so that the full disk has an old file to threaten.
    ASSERT_TRUE(SafeInstall::installFile(disk.path(), target, "old counts"));
    disk.fill();
    // A short file can sit in a write buffer and meet the full disk only when flushed, while a
    // long one fails during the write. Both must end in the same message.
    for (const int size : {100, 200000}) {
        const Status installed = SafeInstall::installFile(disk.path(), target, QByteArray(size, 'n'));
        ASSERT_FALSE(installed.ok()) << size;
        EXPECT_TRUE(installed.error().endsWith(QStringLiteral("磁盘空间不足")))
            << installed.error().toStdString();
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old counts") << size;
    }
}

TEST(SafeInstall, NewFilesAreExecutableOnlyWhenTheyAreThePrograms)
{
    TempFolder dir;
    const struct
    {
        const char16_t *name;
        bool executable;
    } cases[] = {
        {u"Update", true},      {u"numyra-cli", true},   {u"Print", true},
        {u"readme.txt", false}, {u"Data/Numyra", false}, // only the top of the folder holds programs
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        // The folder is fresh, so no old file lends its mode, and "Data/Numyra" also needs its
        // sub-folder made first.
        ASSERT_TRUE(SafeInstall::installFile(dir.path(), dir.file(name), "x")) << name.toStdString();
        const QFileDevice::Permissions exe = QFileInfo(dir.file(name)).permissions() & kExe;
        if (c.executable)
            EXPECT_EQ(exe, kExe) << name.toStdString();
        else
            EXPECT_FALSE(exe) << name.toStdString();
    }
}

TEST(SafeInstall, AFailedWriteReportsAndLeavesNoFile)
{
    TempFolder dir;
    // A file takes the place of the folder, so no directory can be made for "plain/x.txt".
    dir.write(QStringLiteral("plain"), "a file, not a folder");
    const Status installed =
        SafeInstall::installFile(dir.path(), dir.file(QStringLiteral("plain/x.txt")), "x");
    EXPECT_FALSE(installed);
    EXPECT_FALSE(installed.error().isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("plain")), "a file, not a folder");
}
