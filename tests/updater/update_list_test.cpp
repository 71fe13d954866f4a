#include "support/print_to.h"
#include "updater/update_list.h"

#include <QCryptographicHash>
#include <gtest/gtest.h>

#include <ostream>

namespace {

using Kind = UpdateEntry::Kind;

// A line and the entry it must give; u"" stands for a field left empty.
struct LineCase
{
    const char16_t *line;
    Kind kind;
    const char16_t *remote;
    const char16_t *local;
};

const QString kSha =
    QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"); // "test"

} // namespace

TEST(UpdateList, SplitsAtEqualsDroppingBlankPieces)
{
    const LineCase cases[] = {
        {u"down/Numyra=Numyra", Kind::File, u"down/Numyra", u"Numyra"},
        {u"down/MDB.db=Data\\MDB.db", Kind::File, u"down/MDB.db", u"Data\\MDB.db"},
        // Blank pieces vanish, so doubled or leading separators shift nothing.
        {u"a==b", Kind::File, u"a", u"b"},
        {u"a= =b", Kind::File, u"a", u"b"},
        // Blanks around "=" are not part of the names.
        {u"  down/x.txt = x.txt  ", Kind::File, u"down/x.txt", u"x.txt"},
        // No local name: nothing to write to.
        {u"down/x.txt", Kind::NoLocalName, u"down/x.txt", u""},
        {u"down/x.txt=", Kind::NoLocalName, u"down/x.txt", u""},
        {u"=x.txt", Kind::NoLocalName, u"x.txt", u""},
        // Only blanks: no pieces at all.
        {u"   ", Kind::Blank, u"", u""},
        {u"\t", Kind::Blank, u"", u""},
        {u" = ", Kind::Blank, u"", u""},
    };
    for (const LineCase &c : cases) {
        const QString line = QString::fromUtf16(c.line);
        SCOPED_TRACE(line.toStdString());
        const UpdateEntry e = parseUpdateLine(line);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.remotePath, QString::fromUtf16(c.remote));
        EXPECT_EQ(e.localName, QString::fromUtf16(c.local));
        EXPECT_TRUE(e.sha256.isEmpty());
        // Having no checksum counts as valid; the flag turns false only for one that is malformed.
        EXPECT_TRUE(e.checksumValid);
    }
}

TEST(UpdateList, ThirdPieceIsTheChecksum)
{
    UpdateEntry e = parseUpdateLine(QStringLiteral("a=b=") + kSha.toUpper() + QStringLiteral("=ignored"));
    EXPECT_EQ(e.kind, Kind::File);
    EXPECT_EQ(e.localName, QStringLiteral("b"));
    EXPECT_EQ(e.sha256, kSha);
    EXPECT_TRUE(e.checksumValid);
    EXPECT_TRUE(checksumMatches(e, "test"));
    EXPECT_FALSE(checksumMatches(e, "tesT"));

    // A checksum that is not one cannot vouch for any file.
    for (const QString &bad :
         QStringList{kSha.left(63), kSha.left(63) + QLatin1Char('g'), QStringLiteral("md5:abc")}) {
        e = parseUpdateLine(QStringLiteral("a=b=") + bad);
        EXPECT_FALSE(e.checksumValid) << bad.toStdString();
        EXPECT_FALSE(checksumMatches(e, "test"));
    }

    // Without a checksum nothing ties a file to the signed list.
    e = parseUpdateLine(QStringLiteral("a=b"));
    EXPECT_TRUE(e.checksumValid);
    EXPECT_FALSE(checksumMatches(e, "anything"));
    EXPECT_FALSE(checksumMatches(e, {}));
}

TEST(UpdateList, EmptyLinesAreDroppedButBlankLinesCount)
{
    // Both "\r\n" and a lone "\n" or "\r" end a line. The "\r" after the three blanks thus makes
    // them an entry of their own, giving 1, 2, blank and 3.
    const QList<UpdateEntry> entries = parseUpdateList(QStringLiteral("a=1\r\n\r\nb=2\n\n   \rc=3\r\n\r\n"));
    // Must stop the test on failure, since the at() calls below need four entries.
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries.at(0).localName, QStringLiteral("1"));
    EXPECT_EQ(entries.at(1).localName, QStringLiteral("2"));
    EXPECT_EQ(entries.at(2).kind, Kind::Blank);
    EXPECT_EQ(entries.at(3).localName, QStringLiteral("3"));

    EXPECT_TRUE(parseUpdateList(QString()).isEmpty());
    EXPECT_TRUE(parseUpdateList(QStringLiteral("\r\n\n\r\n")).isEmpty());
}
