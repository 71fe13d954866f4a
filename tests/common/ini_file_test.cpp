#include "common/ini_file.h"
#include "common/text_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using TestSupport::TempFolder;

TEST(IniFile, MissingFileOrKeyGivesTheDefault)
{
    TempFolder dir;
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
    dir.write(QStringLiteral("s.ini"),
              TextFile::encodeGbk(u"; 用户的注释\r\n[Other]\r\nx = 1\r\n\r\n"
                                  u"[DangQianCp]\r\nCpname=体彩排列5\r\nExtra=keep\r\n\r\n"
                                  u"[Tail]\r\ny=2\r\n"));
    IniFile ini(dir.file(QStringLiteral("s.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("Other"), QStringLiteral("x")), QStringLiteral("1"));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), QStringLiteral("福彩3D")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("DangQianCp"), QStringLiteral("New"), QStringLiteral("v")));
    EXPECT_EQ(dir.read(QStringLiteral("s.ini")),
              TextFile::encodeGbk(u"; 用户的注释\r\n[Other]\r\nx = 1\r\n\r\n"
                                  u"[DangQianCp]\r\nCpname=福彩3D\r\nExtra=keep\r\nNew=v\r\n\r\n"
                                  u"[Tail]\r\ny=2\r\n"));
}

TEST(IniFile, ValuesAreTrimmedAndMayHoldEqualSigns)
{
    TempFolder dir;
    dir.write(QStringLiteral("s.ini"), "[a]\r\nurl =  http://x/?a=b  \r\n");
    IniFile ini(dir.file(QStringLiteral("s.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("a"), QStringLiteral("url")), QStringLiteral("http://x/?a=b"));
    EXPECT_EQ(ini.readSection(QStringLiteral("a")), QStringList{QStringLiteral("url")});
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("A")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("b")));
}
