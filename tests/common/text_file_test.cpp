#include "common/text_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using TestSupport::TempFolder;

TEST(TextFile, GbkConverterIsTheRealOne)
{
    ASSERT_TRUE(TextFile::gbkAvailable());
}

TEST(TextFile, GbkRoundTripIsByteExact)
{
    TempFolder dir;
    const QString text = QStringLiteral("组三_连 ＆ 体彩排列3");
    ASSERT_TRUE(TextFile::writeLines(dir.file(QStringLiteral("a.txt")), {text, QStringLiteral("第二行")}));
    const QByteArray bytes = dir.read(QStringLiteral("a.txt"));
    const QByteArray expected = TextFile::encodeGbk(text) + "\r\n" + TextFile::encodeGbk(u"第二行") + "\r\n";
    EXPECT_EQ(bytes, expected);
    // Known GBK bytes of "体彩" prove the file is GBK, not UTF-8.
    EXPECT_TRUE(bytes.contains(QByteArray("\xcc\xe5\xb2\xca", 4)));

    QStringList lines;
    ASSERT_TRUE(TextFile::readLines(dir.file(QStringLiteral("a.txt")), lines));
    EXPECT_EQ(lines, (QStringList{text, QStringLiteral("第二行")}));
    // Writing what was read gives the same bytes again.
    ASSERT_TRUE(TextFile::writeLines(dir.file(QStringLiteral("b.txt")), lines));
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
        QStringList lines;
        ASSERT_TRUE(TextFile::readLines(dir.file(QStringLiteral("f.txt")), lines)) << c.what;
        EXPECT_EQ(lines, (QStringList{text, QStringLiteral("2")})) << c.what;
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
    QStringList lines;
    QString error;
    EXPECT_FALSE(TextFile::readLines(dir.file(QStringLiteral("none.txt")), lines, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("none.txt")));
}

TEST(TextFile, FailedWriteLeavesTheOldFileIntact)
{
    TempFolder dir;
    dir.write(QStringLiteral("keep.txt"), "old\r\n");
    // Writing into a folder that does not exist fails without touching anything.
    QString error;
    EXPECT_FALSE(
        TextFile::writeLines(dir.file(QStringLiteral("no/such/x.txt")), {QStringLiteral("x")}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(dir.read(QStringLiteral("keep.txt")), QByteArray("old\r\n"));
}

TEST(TextFile, RefusesWhatIsLargerThanAnyRealFile)
{
    TempFolder dir;
    // Nothing of the sparse file is read: its size alone refuses it.
    const QString big = dir.oversized(QStringLiteral("big.txt"));
    ASSERT_FALSE(big.isEmpty());
    // A device has no size; only the bytes read past the ceiling refuse it.
    for (const QString &path : {big, QStringLiteral("/dev/zero")}) {
        QStringList lines{QStringLiteral("before")};
        QString error;
        EXPECT_FALSE(TextFile::readLines(path, lines, &error)) << path.toStdString();
        EXPECT_TRUE(error.contains(path)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("太大"))) << error.toStdString();
        EXPECT_EQ(lines, QStringList{QStringLiteral("before")});
    }
}
