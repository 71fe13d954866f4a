#include "common/text_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestSupport::TempFolder;

TEST(TextFile, GbkConverterIsTheRealOne)
{
    ASSERT_TRUE(TextFile::gbkAvailable());
}

TEST(TextFile, GbkRoundTripIsByteExact)
{
    TempFolder dir;
    const QString text = QStringLiteral("组三_连 ＆ 体彩排列3");
    ASSERT_TRUE(
        TextFile::writeLines(dir.file(QStringLiteral("a.txt")), {text, QStringLiteral("第二行")}).ok());
    const QByteArray bytes = dir.read(QStringLiteral("a.txt"));
    const QByteArray expected = TextFile::encodeGbk(text) + "\r\n" + TextFile::encodeGbk(u"第二行") + "\r\n";
    EXPECT_EQ(bytes, expected);
    // Known GBK bytes of "体彩" prove the file is GBK, not UTF-8.
    EXPECT_TRUE(bytes.contains(QByteArray("\xcc\xe5\xb2\xca", 4)));

    const Result<QStringList> lines = TextFile::readLines(dir.file(QStringLiteral("a.txt")));
    ASSERT_TRUE(lines.ok());
    EXPECT_EQ(*lines, (QStringList{text, QStringLiteral("第二行")}));
    // Writing what was read gives the same bytes again.
    ASSERT_TRUE(TextFile::writeLines(dir.file(QStringLiteral("b.txt")), *lines).ok());
    EXPECT_EQ(dir.read(QStringLiteral("b.txt")), bytes);
}

TEST(TextFile, ReadsUtf8WithOrWithoutBomAndEveryLineEnd)
{
    const QString text = QStringLiteral("福彩3D 组六");
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"utf8 lf", text.toUtf8() + "\n2\n"},
        {"utf8 bom crlf", "\xEF\xBB\xBF" + text.toUtf8() + "\r\n2\r\n"},
        {"gbk crlf", TextFile::encodeGbk(text) + "\r\n2\r\n"},
        {"gbk lf, no final break", TextFile::encodeGbk(text) + "\n2"},
        {"lone cr", TextFile::encodeGbk(text) + "\r2\r"},
    };
    for (const auto &c : cases) {
        TempFolder dir;
        dir.write(QStringLiteral("f.txt"), c.bytes);
        const Result<QStringList> lines = TextFile::readLines(dir.file(QStringLiteral("f.txt")));
        ASSERT_TRUE(lines.ok()) << c.what;
        EXPECT_EQ(*lines, (QStringList{text, QStringLiteral("2")})) << c.what;
    }
}

TEST(TextFile, BlankLinesInsideAreKept)
{
    EXPECT_EQ(TextFile::splitLines(QStringLiteral("a\r\n\r\nb\r\n")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    EXPECT_TRUE(TextFile::splitLines(QString()).isEmpty());
}

TEST(TextFile, MissingFileIsAnErrorNamingIt)
{
    TempFolder dir;
    const Result<QStringList> lines = TextFile::readLines(dir.file(QStringLiteral("none.txt")));
    EXPECT_FALSE(lines.ok());
    EXPECT_TRUE(lines.error().contains(QStringLiteral("none.txt")));
}

TEST(TextFile, FailedWriteLeavesTheOldFileIntact)
{
    TempFolder dir;
    dir.write(QStringLiteral("keep.txt"), "old\r\n");
    // Writing into a folder that does not exist fails without touching anything.
    const Status written =
        TextFile::writeLines(dir.file(QStringLiteral("no/such/x.txt")), {QStringLiteral("x")});
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(written.error().isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("keep.txt")), QByteArray("old\r\n"));
}

TEST(TextFile, AWriteThatFailsForLackOfRoomSaysSo)
{
    const struct
    {
        const char *what;
        QString systemReason;
        qint64 available;
        qint64 needed;
        QString expected;
    } cases[] = {
        {"full disk, Qt's word after a failed commit", u"Unknown error"_s, 0, 100, u"磁盘空间不足"_s},
        {"full disk, the system's word", u"No space left on device"_s, 4096, 5000, u"磁盘空间不足"_s},
        {"room to spare, the system's reason", u"Permission denied"_s, qint64(1) << 30, 100,
         u"Permission denied"_s},
        {"room to spare, no reason at all", u"未知错误"_s, qint64(1) << 30, 100,
         u"写入失败, 系统未说明原因"_s},
        {"free space unknown", u"Input/output error"_s, -1, 100, u"Input/output error"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextFile::writeFailureReason(c.systemReason, c.available, c.needed), c.expected) << c.what;
}

// A small file system filled to the last byte, as a full disk is. Needs the
// right to mount one (the tests run as root in CI); skipped otherwise.
TEST(TextFile, AFullDiskKeepsTheOldFileAndSaysTheDiskIsFull)
{
    const TestSupport::SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString mountPoint = disk.path();
    const QString path = mountPoint + u"Sys_Set.ini"_s;
    ASSERT_TRUE(TextFile::writeBytes(path, "[a]\r\nb=1\r\n").ok());
    disk.fill();
    // Small writes sit in Qt's buffer until the commit: the case in which
    // QSaveFile alone would put an empty file in place of the old one.
    for (const int size : {100, 5000, 200000}) {
        const Status written = TextFile::writeBytes(path, QByteArray(size, 'y'));
        EXPECT_FALSE(written.ok()) << size;
        EXPECT_EQ(written.error(), u"无法写入文件 %1: 磁盘空间不足"_s.arg(path)) << size;
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("[a]\r\nb=1\r\n")) << size;
    }
    // No temporary file is left behind either.
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
              (QStringList{u"filler"_s, u"Sys_Set.ini"_s}));
}

TEST(TextFile, RefusesWhatIsLargerThanAnyRealFile)
{
    TempFolder dir;
    // Nothing of the sparse file is read: its size alone refuses it.
    const QString big = dir.oversized(QStringLiteral("big.txt"));
    ASSERT_FALSE(big.isEmpty());
    // A device has no size; only the bytes read past the ceiling refuse it.
    for (const QString &path : {big, QStringLiteral("/dev/zero")}) {
        const Result<QStringList> lines = TextFile::readLines(path);
        EXPECT_FALSE(lines.ok()) << path.toStdString();
        EXPECT_TRUE(lines.error().contains(path)) << lines.error().toStdString();
        EXPECT_TRUE(lines.error().contains(QStringLiteral("太大"))) << lines.error().toStdString();
    }
}
