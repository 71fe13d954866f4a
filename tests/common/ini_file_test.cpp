#include "common/ini_file.h"
#include "common/text_file.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>

using TestSupport::TempFolder;

TEST(IniFile, MissingFileOrKeyGivesTheDefault)
{
    TempFolder dir;
    // Nothing is put in the folder first, so both reads below have only the default passed to them
    // to return.
    IniFile ini(dir.file(QStringLiteral("Sys_Set.ini")));
    EXPECT_EQ(
        ini.readString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), QStringLiteral("体彩排列3")),
        QStringLiteral("体彩排列3"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("print_param"), QStringLiteral("Zhushu"), 7), 7);
}

TEST(IniFile, ChineseSectionsAndKeysInGbk)
{
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("Sys_Set.ini"));
    IniFile ini(path);
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("软件版本号"), QStringLiteral("版本号"), QStringLiteral("1.2")));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), QStringLiteral("福彩3D")));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("print_param"), QStringLiteral("Zhushu"), 25));

    // The raw bytes fix several rules at once: sections stand in the order in which they were
    // first written, lines end in CR LF, no blanks surround the equal sign, and the integer 25 is
    // stored as plain digits.
    const QByteArray bytes = dir.read(QStringLiteral("Sys_Set.ini"));
    EXPECT_EQ(bytes, TextFile::encodeGbk(u"[软件版本号]\r\n版本号=1.2\r\n[DangQianCp]\r\nCpname=福彩3D\r\n"
                                         u"[print_param]\r\nZhushu=25\r\n"));
    // A second object on the same file sees every write at once.
    IniFile other(path);
    EXPECT_EQ(other.readString(QStringLiteral("软件版本号"), QStringLiteral("版本号")),
              QStringLiteral("1.2"));
    EXPECT_EQ(other.readInteger(QStringLiteral("print_param"), QStringLiteral("Zhushu")), 25);
    // Names compare without regard to ASCII case, as on the original platform.
    EXPECT_EQ(other.readString(QStringLiteral("dangqiancp"), QStringLiteral("CPNAME")),
              QStringLiteral("福彩3D"));
}

TEST(IniFile, UnknownLinesSurviveAWrite)
{
    TempFolder dir;
    // The seed holds what a rewrite from parsed values alone would lose: a comment, the blanks in
    // "x = 1", a key the test never touches, and blank lines between sections.
    dir.write(QStringLiteral("s.ini"),
              TextFile::encodeGbk(u"; 用户的注释\r\n[Other]\r\nx = 1\r\n\r\n"
                                  u"[DangQianCp]\r\nCpname=体彩排列5\r\nExtra=keep\r\n\r\n"
                                  u"[Tail]\r\ny=2\r\n"));
    IniFile ini(dir.file(QStringLiteral("s.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("Other"), QStringLiteral("x")), QStringLiteral("1"));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), QStringLiteral("福彩3D")));
    // Cpname exists and is replaced where it stands. New does not, so it goes after Extra=keep but
    // before the blank line, which goes on separating the section from [Tail].
    ASSERT_TRUE(ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("New"), QStringLiteral("v")));
    EXPECT_EQ(dir.read(QStringLiteral("s.ini")),
              TextFile::encodeGbk(u"; 用户的注释\r\n[Other]\r\nx = 1\r\n\r\n"
                                  u"[DangQianCp]\r\nCpname=福彩3D\r\nExtra=keep\r\nNew=v\r\n\r\n"
                                  u"[Tail]\r\ny=2\r\n"));
}

// A removed key goes from its own section only; the rest stays as it was.
TEST(IniFile, RemovingAKeyKeepsEverythingElse)
{
    TempFolder dir;
    const QByteArray before =
        TextFile::encodeGbk(u"[数据源]\r\n福彩3D=文本 http://a/\r\n体彩排列3=列表 http://b/\r\n"
                            u"[Other]\r\n福彩3D=keep\r\n");
    dir.write(QStringLiteral("s.ini"), before);
    IniFile ini(dir.file(QStringLiteral("s.ini")));
    ASSERT_TRUE(ini.removeKey(QStringLiteral("数据源"), QStringLiteral("福彩3d")));
    EXPECT_EQ(dir.read(QStringLiteral("s.ini")),
              TextFile::encodeGbk(u"[数据源]\r\n体彩排列3=列表 http://b/\r\n[Other]\r\n福彩3D=keep\r\n"));
    // A key that is not there: nothing is written.
    dir.write(QStringLiteral("s.ini"), before);
    ASSERT_TRUE(ini.removeKey(QStringLiteral("数据源"), QStringLiteral("体彩排列5")));
    EXPECT_EQ(dir.read(QStringLiteral("s.ini")), before);
}

// A write that would give the same bytes touches nothing, so that it costs
// no wait for the disk; any other byte, a line end too, is written.
TEST(IniFile, AWriteThatChangesNoByteWritesNothing)
{
    struct Case
    {
        const char *name;
        QByteArray before;
        QString value;
        QByteArray after; // empty: nothing may be written
    };
    const QByteArray crlf = TextFile::encodeGbk(u"[DangQianCp]\r\nCpname=福彩3D\r\n");
    const Case cases[] = {
        {"same value", crlf, QStringLiteral("福彩3D"), {}},
        {"another value", crlf, QStringLiteral("体彩排列3"),
         TextFile::encodeGbk(u"[DangQianCp]\r\nCpname=体彩排列3\r\n")},
        {"same value, LF line ends", TextFile::encodeGbk(u"[DangQianCp]\nCpname=福彩3D\n"),
         QStringLiteral("福彩3D"), crlf},
        {"same value, spaces around it", TextFile::encodeGbk(u"[DangQianCp]\r\nCpname = 福彩3D\r\n"),
         QStringLiteral("福彩3D"), crlf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        dir.write(QStringLiteral("s.ini"), c.before);
        IniFile ini(dir.file(QStringLiteral("s.ini")));
        // Every write fails: a write that is made says so.
        TestSupport::failWrites(ini.path());
        const Status written =
            ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), c.value);
        TestSupport::failWrites({});
        EXPECT_EQ(written.ok(), c.after.isEmpty());
        EXPECT_EQ(dir.read(QStringLiteral("s.ini")), c.before);
        if (!c.after.isEmpty()) {
            ASSERT_TRUE(ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), c.value));
            EXPECT_EQ(dir.read(QStringLiteral("s.ini")), c.after);
        }
    }
}

TEST(IniFile, ValuesAreTrimmedAndMayHoldEqualSigns)
{
    TempFolder dir;
    // Only the first equal sign divides key from value; the one in "?a=b" belongs to the value.
    // The blanks on both sides of the value are dropped.
    dir.write(QStringLiteral("s.ini"), "[a]\r\nurl =  http://x/?a=b  \r\n");
    IniFile ini(dir.file(QStringLiteral("s.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("a"), QStringLiteral("url")), QStringLiteral("http://x/?a=b"));
    EXPECT_EQ(ini.readSection(QStringLiteral("a")), QStringList{QStringLiteral("url")});
    // Section names ignore case here too: [a] is found when asked for as A.
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("A")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("b")));
}

// A settings file that exists but cannot be read reads as defaults, is
// reported, and is never replaced by a write of one key.
TEST(IniFile, UnreadableFileIsReportedAndNeverWritten)
{
    struct Case
    {
        const char *name;
        // Makes the file at path unreadable; returns what must survive there.
        std::function<void(TempFolder &, const QString &path)> spoil;
    };
    const QByteArray content = TextFile::encodeGbk(u"[DangQianCp]\r\nCpname=福彩3D\r\n[a]\r\nx=1\r\n");
    const Case cases[] = {
        {"a folder in its place",
         [](TempFolder &dir, const QString &path) {
             ASSERT_TRUE(QDir().mkpath(path));
             ASSERT_TRUE(dir.write(QStringLiteral("Sys_Set.ini/inside.txt"), "keep"));
         }},
        {"an I/O error while reading",
         [&content](TempFolder &dir, const QString &path) {
             ASSERT_TRUE(dir.write(QStringLiteral("Sys_Set.ini"), content));
             TestSupport::failReads(path);
         }},
        {"far too large for a settings file",
         [](TempFolder &dir, const QString &) {
             ASSERT_FALSE(dir.oversized(QStringLiteral("Sys_Set.ini")).isEmpty());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const QString path = dir.file(QStringLiteral("Sys_Set.ini"));
        c.spoil(dir, path);
        IniFile ini(path);

        const Status checked = ini.check();
        EXPECT_FALSE(checked);
        EXPECT_TRUE(checked.error().contains(QDir::toNativeSeparators(path)))
            << checked.error().toStdString();
        EXPECT_EQ(
            ini.readString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), QStringLiteral("默认")),
            QStringLiteral("默认"));
        EXPECT_EQ(ini.readInteger(QStringLiteral("a"), QStringLiteral("x"), 7), 7);
        EXPECT_FALSE(ini.sectionExists(QStringLiteral("a")));

        const Status written = ini.writeString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("2"));
        EXPECT_FALSE(written);
        EXPECT_EQ(written.error(), checked.error());
        EXPECT_FALSE(ini.writeInteger(QStringLiteral("a"), QStringLiteral("y"), 3));
        TestSupport::failReads({});

        // What was there before the refused writes is there still.
        if (QFileInfo(path).isDir()) {
            EXPECT_EQ(dir.read(QStringLiteral("Sys_Set.ini/inside.txt")), QByteArray("keep"));
        } else if (QFileInfo(path).size() > TextFile::kMaxFileBytes) {
            EXPECT_EQ(QFileInfo(path).size(), TextFile::kMaxFileBytes + 1);
            EXPECT_TRUE(checked.error().contains(QStringLiteral("文件太大")))
                << checked.error().toStdString();
        } else {
            EXPECT_EQ(dir.read(QStringLiteral("Sys_Set.ini")), content);
            EXPECT_TRUE(ini.check());
        }
    }
}

TEST(IniFile, MissingOrReadableFileChecksFine)
{
    TempFolder dir;
    // A file that does not exist yet is no error, as the first write creates it; check has to pass
    // both before and after that write.
    IniFile ini(dir.file(QStringLiteral("Sys_Set.ini")));
    EXPECT_TRUE(ini.check());
    ASSERT_TRUE(ini.writeString(QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("1")));
    EXPECT_TRUE(ini.check());
}
