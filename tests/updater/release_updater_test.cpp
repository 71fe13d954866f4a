/*
 * Runs ReleaseUpdater against a local HTTP server and a scratch program folder, then compares what
 * it reported with what is on disk. A run asks the version service first, then fetches the list,
 * then handles the entries in order, and writes the version to the settings last. The fixture
 * prepares an installed 1.0 and an offered 1.1; a test changes the server's answers, calls run()
 * and inspects the returned Report, the files, Sys_Set.ini and the server's request log. Disk and
 * log persist between runs within a test, so the looping tests reset or count what they need. A
 * last test covers releasePageUrl(), which turns a setting into an address to open.
 */
#include "common/ini_file.h"
#include "common/server_urls.h"
#include "common/text_file.h"
#include "support/http_test_server.h"
#include "support/print_to.h"
#include "support/test_support.h"
#include "updater/release_updater.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

using TestSupport::HttpTestServer;
using TestSupport::TempFolder;
using Outcome = ReleaseUpdater::Outcome;
using Entry = ReleaseUpdater::EntryResult;

namespace {

// The server's answers are registered under the bare path, while its request log also keeps the
// query, as in "?Hao=NMY".
const QString kVersionService = QStringLiteral("Soft_Ban_Bencheck.asp");

// Gives lower-case hex; a test that needs upper case converts it itself.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// What one run reported.
struct Report
{
    // Means something only when finished is true, since a run that hits the time limit leaves the
    // default value here.
    Outcome outcome{};
    bool finished = false;
    // Stays empty when the version service gave no usable answer.
    QString caption;
    QList<int> counts; // the count given with each started entry
    // Keyed by entry number, counting from 1 in list order.
    std::map<int, Entry> results;
    std::map<int, QString> errors;                         // errorText() when each entry finished
    std::map<int, QList<std::pair<int, qint64>>> progress; // percent, received
    QString errorText;                                     // at the end
};

// A program folder inside a scratch folder, so that a name climbing out of
// it would land somewhere the test can look, and a server that answers the
// version service with a newer version.
class ReleaseUpdaterTest : public ::testing::Test
{
  public:
    // Some tests call this again for each case, to put the server address, the installed version
    // and the version answer back. It does not clear the request log or remove files left by
    // earlier cases.
    void SetUp() override
    {
        QDir().mkpath(program);
        setSetting(QStringLiteral("服务器"), QStringLiteral("数据服务器"), server.baseUrl());
        setSetting(kVersionSection, QStringLiteral("软件编号"), QStringLiteral("NMY"));
        setSetting(kVersionSection, QStringLiteral("版本号"), QStringLiteral("1.0"));
        // The line break belongs to the answer, so the updater has to trim it before comparing or
        // recording the version.
        server.setBody(kVersionService, "1.1\r\n");
    }

    // ASSERT_TRUE leaves only this helper; the test is marked as failed but carries on.
    void setSetting(const QString &section, const QString &key, const QString &value)
    {
        ASSERT_TRUE(settings.writeString(section, key, value));
    }
    // Reads the settings file itself, since that is what the next start of the program will see.
    QString installedVersion() const
    {
        return settings.readString(kVersionSection, QStringLiteral("版本号"));
    }
    // Names are relative to the program folder. Tests that look outside it use root directly.
    QByteArray read(const QString &name) const { return root.read(QStringLiteral("prog/") + name); }
    void write(const QString &name, const QByteArray &bytes)
    {
        root.write(QStringLiteral("prog/") + name, bytes);
    }
    // The list is sent in GBK, so Chinese file names in it must survive decoding. It is served as
    // tmp.txt, the name the updater asks for when the settings name no other list.
    void setList(const QString &text)
    {
        server.setBody(QStringLiteral("tmp.txt"), TextFile::encodeGbk(text));
    }

    // setUp, when given, sees the updater before it starts.
    Report run(qint64 fileLimit = 50 * 1024 * 1024, const std::function<void(ReleaseUpdater &)> &setUp = {})
    {
        // Each run gets a new updater, so only the disk and the server carry anything over from
        // one run to the next.
        ReleaseUpdater updater(program);
        // Short enough for the cases with a silent server to end well before the 20-second guard
        // below.
        updater.setTransferTimeout(300);
        // The first limit covers the version answer: the oversized cases send 65 KiB against these
        // 64. The second covers a release file.
        updater.setSizeLimits(64 * 1024, fileLimit);
        Report r;
        QObject::connect(&updater, &ReleaseUpdater::versionAnswered,
                         [&](const QString &v) { r.caption = v; });
        QObject::connect(&updater, &ReleaseUpdater::entryStarted,
                         [&](int, int count) { r.counts.append(count); });
        QObject::connect(&updater, &ReleaseUpdater::entryProgress, [&](int n, int percent, qint64 received) {
            r.progress[n].append({percent, received});
        });
        QObject::connect(&updater, &ReleaseUpdater::entryFinished, [&](int n, Entry result) {
            EXPECT_EQ(r.results.count(n), 0u) << "entry " << n << " reported twice";
            r.results[n] = result;
            // The updater holds one error text for the whole run, so it is copied while this
            // entry's signal is being handled.
            r.errors[n] = updater.errorText();
        });
        QObject::connect(&updater, &ReleaseUpdater::finished, [&](Outcome outcome) {
            EXPECT_FALSE(r.finished) << "finished twice";
            r.outcome = outcome;
            r.finished = true;
            r.errorText = updater.errorText();
        });
        // The test links no QtTest: wait on the signal with a plain loop,
        // bounded in case the run never ends.
        QEventLoop loop;
        // Connected after the recording slot above. Direct slots run in the order they were
        // connected, so the report is filled in before the loop quits.
        QObject::connect(&updater, &ReleaseUpdater::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        // Comes after the recording connections, so a slot added by setUp sees an entry only once
        // its result is stored.
        if (setUp)
            setUp(updater);
        // All connections must exist by now, or early signals would be lost.
        updater.start();
        loop.exec();
        // Tells a real end from the timer, which quits the same loop.
        EXPECT_TRUE(r.finished) << "the run did not end";
        return r;
    }

    // The order of these members matters: program is built from root, and settings from program.
    TempFolder root;
    // Keeps its trailing slash, because file names are appended to it directly.
    QString program = root.file(QStringLiteral("prog/"));
    IniFile settings{program + QStringLiteral("Sys_Set.ini")};
    HttpTestServer server;
};

} // namespace

TEST_F(ReleaseUpdaterTest, AGoodUpdateReplacesTheFilesAndThenRecordsTheVersion)
{
    write(QStringLiteral("Numyra"), "old program");
    // The downloaded bytes carry no permissions, so the replacement has to take the execute bit
    // over from the old file.
    QFile::setPermissions(program + QStringLiteral("Numyra"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // An entry reads remote=local, with an optional =checksum. This one has all three parts,
    // writes its local path with a backslash, and goes into a Data folder that does not exist yet.
    const QByteArray db = "new database";
    server.setBody(QStringLiteral("down/Numyra"), "new program");
    server.setBody(QStringLiteral("down/MDB.db"), db);
    server.setBody(QStringLiteral("down/说明.txt"), "notes");
    // Empty lines vanish, a line of blanks is counted but fetches nothing.
    setList(QStringLiteral("down/Numyra=Numyra\r\n\r\ndown/MDB.db=Data\\MDB.db=") + sha256(db) +
            QStringLiteral("\r\n   \r\n\r\ndown/说明.txt=说明.txt\r\n"));

    const Report r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.outcome, Outcome::Complete);
    EXPECT_EQ(r.caption, QStringLiteral("1.1"));
    // The list has six lines, two of them empty, which leaves four entries. The line of blanks is
    // announced with the same count as the files.
    EXPECT_EQ(r.counts, QList<int>({4, 4, 4, 4}));
    EXPECT_EQ(r.results,
              (std::map<int, Entry>{
                  {1, Entry::Installed}, {2, Entry::Installed}, {3, Entry::Skipped}, {4, Entry::Installed}}));
    // Entry 3 is the line of blanks; it downloads nothing and is left out here.
    for (const int n : {1, 2, 4}) {
        ASSERT_FALSE(r.progress.at(n).isEmpty());
        EXPECT_EQ(r.progress.at(n).last().first, 100) << "entry " << n;
    }

    EXPECT_EQ(read(QStringLiteral("Numyra")), "new program");
    EXPECT_TRUE(QFileInfo(program + QStringLiteral("Numyra")).permissions() & QFileDevice::ExeOwner);
    EXPECT_EQ(read(QStringLiteral("Data/MDB.db")), db);
    EXPECT_EQ(read(QStringLiteral("说明.txt")), "notes");
    EXPECT_EQ(installedVersion(), QStringLiteral("1.1")); // trimmed: the next start finds it current
    // A complete update leaves no mark of an unfinished one.
    EXPECT_TRUE(settings.readString(kVersionSection, kUnfinishedVersionKey).isEmpty());

    // The exact sequence: version, list, then the files in list order, with no request for the
    // line of blanks.
    EXPECT_EQ(server.targets(),
              QStringList({QStringLiteral("Soft_Ban_Bencheck.asp?Hao=NMY"), QStringLiteral("tmp.txt"),
                           QStringLiteral("down/Numyra"), QStringLiteral("down/MDB.db"),
                           QStringLiteral("down/说明.txt")}));
    EXPECT_EQ(server.requests().first().headers.value("accept"), "text/html, */*");
}

TEST_F(ReleaseUpdaterTest, TheSameVersionEndsTheRunWithoutTouchingAnything)
{
    // The trailing blank must not make this look like a different version.
    server.setBody(kVersionService, "1.0 \r\n");
    const QByteArray before = read(QStringLiteral("Sys_Set.ini"));
    const Report r = run();
    EXPECT_EQ(r.outcome, Outcome::UpToDate);
    EXPECT_EQ(r.caption, QStringLiteral("1.0"));
    EXPECT_TRUE(r.results.empty());
    // The run ends after the version answer and does not even ask for the list.
    EXPECT_EQ(server.targets(), QStringList{QStringLiteral("Soft_Ban_Bencheck.asp?Hao=NMY")});
    EXPECT_EQ(read(QStringLiteral("Sys_Set.ini")), before);
}

TEST_F(ReleaseUpdaterTest, AnUnreachableVersionServiceWritesNothing)
{
    // Listening once obtains a free port from the system. After close() nothing answers there, so
    // a connection is refused at once. The port has to be read before closing.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString closedUrl = QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();

    const struct
    {
        const char *what;
        // Takes the whole fixture, because the refused connection is arranged in the settings and
        // the other cases on the server.
        std::function<void(ReleaseUpdaterTest &)> setUp;
    } cases[] = {
        {"connection refused",
         [&](ReleaseUpdaterTest &t) {
             t.setSetting(QStringLiteral("服务器"), QStringLiteral("数据服务器"), closedUrl);
         }},
        {"HTTP 404", [](ReleaseUpdaterTest &t) { t.server.setStatus(kVersionService, 404); }},
        {"HTTP 500 with a body",
         [](ReleaseUpdaterTest &t) { t.server.setBody(kVersionService, "1.1", 500); }},
        {"not HTTP", [](ReleaseUpdaterTest &t) { t.server.setGarbage(kVersionService); }},
        {"no answer", [](ReleaseUpdaterTest &t) { t.server.setSilent(kVersionService); }},
        {"answer too large",
         [](ReleaseUpdaterTest &t) { t.server.setGenerated(kVersionService, 65 * 1024); }},
        {"answer too large, size unknown",
         [](ReleaseUpdaterTest &t) { t.server.setGenerated(kVersionService, 65 * 1024, false); }},
        {"an error page",
         [](ReleaseUpdaterTest &t) { t.server.setBody(kVersionService, "<html>\r\nbusy\r\n</html>"); }},
        {"an empty answer", [](ReleaseUpdaterTest &t) { t.server.setBody(kVersionService, "\r\n"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the case before: the first one points the settings at the closed port, and the
        // others replace the version answer. It has to come before the case's own change.
        SetUp();
        c.setUp(*this);
        // Taken after the case is set up, as that may itself write to the settings.
        const QByteArray before = read(QStringLiteral("Sys_Set.ini"));
        const Report r = run();
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.outcome, Outcome::ServerUnreachable);
        EXPECT_TRUE(r.caption.isEmpty());
        EXPECT_EQ(read(QStringLiteral("Sys_Set.ini")), before);
        // The log covers the earlier cases too, so this holds for all of them up to here.
        EXPECT_FALSE(server.targets().contains(QStringLiteral("tmp.txt")));
    }
}

TEST_F(ReleaseUpdaterTest, AFailedFileKeepsTheOldFileAndTheOldVersion)
{
    const struct
    {
        const char *what;
        std::function<void(HttpTestServer &)> setUp;
    } cases[] = {
        {"HTTP 404", [](HttpTestServer &s) { s.setStatus(QStringLiteral("down/a"), 404); }},
        {"no answer", [](HttpTestServer &s) { s.setSilent(QStringLiteral("down/a")); }},
        {"not HTTP", [](HttpTestServer &s) { s.setGarbage(QStringLiteral("down/a")); }},
        {"too large", [](HttpTestServer &s) { s.setGenerated(QStringLiteral("down/a"), 300 * 1024); }},
        {"too large, size unknown",
         [](HttpTestServer &s) { s.setGenerated(QStringLiteral("down/a"), 300 * 1024, false); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written again for every case, since the previous run replaced b.txt.
        write(QStringLiteral("a.txt"), "old a");
        write(QStringLiteral("b.txt"), "old b");
        // Names a list other than tmp.txt, so these cases also show that the setting is followed.
        setSetting(kVersionSection, QStringLiteral("更新列表"), QStringLiteral("lists/r1.txt"));
        server.setBody(QStringLiteral("lists/r1.txt"), "down/a=a.txt\r\ndown/b=b.txt\r\n");
        server.setBody(QStringLiteral("down/b"), "new b");
        c.setUp(server);

        // The limit of 200 KiB lies below the 300 KiB bodies of the oversized cases and far above
        // the small file that must install.
        const Report r = run(200 * 1024);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.outcome, Outcome::Incomplete);
        // A failed entry does not stop the ones after it.
        EXPECT_EQ(r.results, (std::map<int, Entry>{{1, Entry::DownloadFailed}, {2, Entry::Installed}}));
        EXPECT_EQ(read(QStringLiteral("a.txt")), "old a");
        EXPECT_EQ(read(QStringLiteral("b.txt")), "new b");
        // From the second case on, the unfinished mark from the run before is already set, and the
        // updater still tries 1.1 again because this value is unchanged.
        EXPECT_EQ(installedVersion(), QStringLiteral("1.0")); // the next start tries again
        // ...but the main program may start once without handing over.
        EXPECT_EQ(settings.readString(kVersionSection, kUnfinishedVersionKey), QStringLiteral("1.1"));
        // The three are a.txt, b.txt and Sys_Set.ini. Hidden files are counted too, so a leftover
        // whose name starts with a dot would show.
        EXPECT_EQ(QDir(program).entryList(QDir::Files | QDir::Hidden).size(), 3) << "stray temporary files";
    }
}

TEST_F(ReleaseUpdaterTest, UnsafeAndBrokenLinesAreRefusedWhileTheOthersInstall)
{
    const QString outside = root.file(QStringLiteral("outside/"));
    QDir().mkpath(outside);
    // By its text the path out\linked.txt stays inside the program folder; only resolving the link
    // shows that it leads outside.
    QFile::link(outside, program + QStringLiteral("out"));
    server.setBody(QStringLiteral("down/evil"), "evil");
    server.setBody(QStringLiteral("down/ok"), "ok");
    // Five entries: a path that climbs out, an absolute path, one through the link, one with no
    // local name, and a good one. Each bad line is reported on its own and the good one still
    // installs.
    setList(QStringLiteral("down/evil=../escaped.txt\r\n"
                           "down/evil=") +
            outside +
            QStringLiteral("absolute.txt\r\n"
                           "down/evil=out\\linked.txt\r\n"
                           "down/evil\r\n"
                           "down/ok=ok.txt\r\n"));

    const Report r = run();
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.outcome, Outcome::Incomplete);
    EXPECT_EQ(r.results, (std::map<int, Entry>{{1, Entry::UnsafePath},
                                               {2, Entry::UnsafePath},
                                               {3, Entry::UnsafePath},
                                               {4, Entry::NoLocalName},
                                               {5, Entry::Installed}}));
    EXPECT_EQ(read(QStringLiteral("ok.txt")), "ok");
    EXPECT_FALSE(QFile::exists(root.file(QStringLiteral("escaped.txt"))));
    // Covers both the absolute path and the one through the link.
    EXPECT_TRUE(QDir(outside).isEmpty());
    EXPECT_FALSE(server.targets().contains(QStringLiteral("down/evil"))) << "refused before fetching";
    // One refused entry is enough to keep the new version from being recorded.
    EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
}

TEST_F(ReleaseUpdaterTest, AFileThatDoesNotMatchItsChecksumIsNotInstalled)
{
    write(QStringLiteral("b.txt"), "old b");
    server.setBody(QStringLiteral("down/a"), "good a");
    server.setBody(QStringLiteral("down/b"), "tampered b");
    server.setBody(QStringLiteral("down/c"), "c");
    // The first checksum is correct but in upper case, the second belongs to other content, and
    // the third is no checksum at all.
    setList(QStringLiteral("down/a=a.txt=") + sha256("good a").toUpper() +
            QStringLiteral("\r\ndown/b=b.txt=") + sha256("good b") +
            QStringLiteral("\r\ndown/c=c.txt=not-a-checksum\r\n"));

    const Report r = run();
    EXPECT_EQ(r.outcome, Outcome::Incomplete);
    // Entries 2 and 3 report the same result but get there differently: b has to be downloaded
    // before it can be compared, while c is turned down from its list line alone.
    EXPECT_EQ(r.results,
              (std::map<int, Entry>{
                  {1, Entry::Installed}, {2, Entry::ChecksumMismatch}, {3, Entry::ChecksumMismatch}}));
    EXPECT_EQ(read(QStringLiteral("a.txt")), "good a");
    EXPECT_EQ(read(QStringLiteral("b.txt")), "old b");
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("c.txt")));
    // Text that cannot be a checksum could never match, so the file is not requested.
    EXPECT_FALSE(server.targets().contains(QStringLiteral("down/c")));
    EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
}

TEST_F(ReleaseUpdaterTest, AMissingListLeavesTheVersionAsItWas)
{
    const Report r = run(); // no list on the server
    EXPECT_EQ(r.outcome, Outcome::ListUnavailable);
    // The version service had already answered when the list turned out to be missing, so the
    // caption is set.
    EXPECT_EQ(r.caption, QStringLiteral("1.1"));
    EXPECT_TRUE(r.results.empty());
    EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
}

TEST_F(ReleaseUpdaterTest, ProgressEndsAtAHundredWithOrWithoutASize)
{
    // Both bodies are 300 KiB. The checksum below is taken over that many 'x' bytes, which is what
    // the server generates.
    server.setGenerated(QStringLiteral("down/unsized"), 300 * 1024, false);
    server.setGenerated(QStringLiteral("down/sized"), 300 * 1024, true);
    // Without a size only the checksum can show that the file is whole.
    setList(QStringLiteral("down/unsized=unsized.bin=") + sha256(QByteArray(300 * 1024, 'x')) +
            QStringLiteral("\r\ndown/sized=sized.bin"));

    const Report r = run();
    EXPECT_EQ(r.outcome, Outcome::Complete);
    EXPECT_EQ(read(QStringLiteral("unsized.bin")).size(), 300 * 1024);

    // How many reports arrive depends on how the network delivers the
    // bytes; their order and their end do not.
    const auto &unsized = r.progress.at(1);
    ASSERT_FALSE(unsized.isEmpty());
    // Looks at every report but the last. With no known size the percentage is -1 and only the
    // byte count can grow, starting above 0.
    for (qsizetype i = 0; i + 1 < unsized.size(); ++i) {
        EXPECT_EQ(unsized.at(i).first, -1);
        EXPECT_GT(unsized.at(i).second, i > 0 ? unsized.at(i - 1).second : 0);
    }
    // The closing report gives 100 and the full 307,200 bytes even though no size was announced.
    EXPECT_EQ(unsized.last(), (std::pair<int, qint64>(100, 300 * 1024)));

    const auto &sized = r.progress.at(2);
    ASSERT_FALSE(sized.isEmpty());
    // Percentages must rise strictly from above 0, so 3, 40, 100 passes, while a repeated 40 or a
    // leading 0 fails.
    for (qsizetype i = 0; i < sized.size(); ++i)
        EXPECT_GT(sized.at(i).first, i > 0 ? sized.at(i - 1).first : 0);
    EXPECT_EQ(sized.last().first, 100);
}

// A body whose end the server gives no way to check (no length, no
// chunks, the connection just closes) may have been cut short: without a
// checksum it is refused as incomplete, never installed.
TEST_F(ReleaseUpdaterTest, AFileWhoseEndCannotBeCheckedNeedsAChecksum)
{
    using Mode = HttpTestServer::Mode;
    struct Case
    {
        Mode mode;
        bool checksum;
        Entry result;
        // Used by the second chunked case: its body, "release file 3", has 14 bytes, so pieces of
        // 3 make four full chunks and a last one of 2.
        qsizetype chunkBytes = 0;
    };
    const Case cases[] = {
        {Mode::NoLength, false, Entry::DownloadIncomplete},
        {Mode::NoLength, true, Entry::Installed},
        {Mode::Chunked, false, Entry::Installed},
        {Mode::Chunked, false, Entry::Installed, 3}, // several chunks
        {Mode::Normal, false, Entry::Installed},
    };
    QString list;
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Every body carries its own number, so content that lands in the wrong file would be
        // noticed.
        const QByteArray body = "release file " + QByteArray::number(i);
        const QString remote = QStringLiteral("down/f%1").arg(i);
        server.setResponse(remote, {200, body, cases[i].mode, 0, -1, cases[i].chunkBytes});
        write(QStringLiteral("f%1.txt").arg(i), "old");
        // Case 1, for example, gives down/f1=f1.txt= followed by the checksum; a case without one
        // ends after the local name.
        list += remote + QStringLiteral("=f%1.txt").arg(i) +
                (cases[i].checksum ? QLatin1Char('=') + sha256(body) : QString()) + QStringLiteral("\r\n");
    }
    setList(list);

    const Report r = run();
    // Case 0 alone is refused, and that is enough to make the whole run incomplete.
    EXPECT_EQ(r.outcome, Outcome::Incomplete);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // Cases count from 0 and entries from 1, so case 0 is entry 1.
        EXPECT_EQ(r.results.at(i + 1), cases[i].result) << "case " << i;
        if (cases[i].result == Entry::DownloadIncomplete) {
            EXPECT_TRUE(r.errors.at(i + 1).startsWith(QStringLiteral("文件下载不完整"))) << "case " << i;
        }
        // A refused download must leave the bytes written before the run.
        EXPECT_EQ(read(QStringLiteral("f%1.txt").arg(i)),
                  cases[i].result == Entry::Installed ? QByteArray("release file " + QByteArray::number(i))
                                                      : QByteArray("old"))
            << "case " << i;
    }
    EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
}

// A server that dies in the middle of a file: the file is refused as
// incomplete, the old one stays, and the version is not recorded (only the
// mark that lets the main program start once). Each kind of cut runs 20
// times, so a cut that slips through now and then cannot hide; the 400,000
// bytes are the size at which it used to slip through.
TEST_F(ReleaseUpdaterTest, ACutDownloadIsNeverInstalled)
{
    using Mode = HttpTestServer::Mode;
    const QByteArray body(400000, 'n');
    const struct
    {
        const char *what;
        Mode mode;
        bool checksum;
        // Also fixes which check speaks first: a body shorter than its announced length is
        // incomplete even when a checksum is given. Only where no length or chunk exposes the cut
        // does the checksum decide.
        Entry result;
    } cases[] = {
        {"cut Content-Length", Mode::CutLength, false, Entry::DownloadIncomplete},
        {"cut Content-Length, with a checksum", Mode::CutLength, true, Entry::DownloadIncomplete},
        {"no last chunk", Mode::CutChunked, false, Entry::DownloadIncomplete},
        {"no length, cut", Mode::CutNoLength, false, Entry::DownloadIncomplete},
        // The checksum is what shows the cut here.
        {"no length, cut, with a checksum", Mode::CutNoLength, true, Entry::ChecksumMismatch},
    };
    server.setBody(QStringLiteral("down/b"), "new b");
    for (const auto &c : cases) {
        // In pieces of 64 KiB, 400,000 bytes make six full chunks and one of 6,784.
        server.setResponse(QStringLiteral("down/a"), {200, body, c.mode, 0, -1, 64 * 1024});
        // The checksum is that of the whole body, so a shortened one cannot match it.
        setList(QStringLiteral("down/a=a.bin") + (c.checksum ? QLatin1Char('=') + sha256(body) : QString()) +
                QStringLiteral("\r\ndown/b=b.txt\r\n"));
        // The log keeps growing over all cases, so the requests of this case are counted from
        // here.
        const qsizetype before = server.targets().count(QStringLiteral("down/a"));
        for (int attempt = 0; attempt < 20; ++attempt) {
            SCOPED_TRACE(std::string(c.what) + ", run " + std::to_string(attempt));
            // The old file, the version and the mark are put back for each attempt. Otherwise a
            // mark left by the run before would satisfy the check below without this run having
            // written it.
            write(QStringLiteral("a.bin"), "old a");
            setSetting(kVersionSection, QStringLiteral("版本号"), QStringLiteral("1.0"));
            setSetting(kVersionSection, kUnfinishedVersionKey, QString());

            const Report r = run();
            ASSERT_TRUE(r.finished);
            EXPECT_EQ(r.outcome, Outcome::Incomplete);
            // The server recovers after the cut, and the second entry must still install in the
            // same run.
            EXPECT_EQ(r.results, (std::map<int, Entry>{{1, c.result}, {2, Entry::Installed}}));
            if (c.result == Entry::DownloadIncomplete) {
                EXPECT_TRUE(r.errors.at(1).startsWith(QStringLiteral("文件下载不完整")))
                    << r.errors.at(1).toStdString();
            }
            EXPECT_EQ(read(QStringLiteral("a.bin")), "old a");
            EXPECT_EQ(read(QStringLiteral("b.txt")), "new b");
            EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
            EXPECT_EQ(settings.readString(kVersionSection, kUnfinishedVersionKey), QStringLiteral("1.1"));
        }
        // One request per run: none was sent again behind the updater's back.
        EXPECT_EQ(server.targets().count(QStringLiteral("down/a")) - before, 20) << c.what;
    }
}

// The list says which files make the release: one cut at a line end would
// still parse, and the version would go on record without the lost files.
TEST_F(ReleaseUpdaterTest, AListWhoseEndIsNotProvenIsNotUsed)
{
    using Mode = HttpTestServer::Mode;
    // Every line here is complete, so only the way the transfer ends can show that something may
    // be missing. The text is plain ASCII, which is the same bytes in GBK.
    const QByteArray list = "down/a=a.txt\r\ndown/b=b.txt\r\n";
    server.setBody(QStringLiteral("down/a"), "new a");
    server.setBody(QStringLiteral("down/b"), "new b");
    for (const Mode mode : {Mode::NoLength, Mode::CutNoLength, Mode::CutLength, Mode::CutChunked}) {
        SCOPED_TRACE(int(mode));
        server.setResponse(QStringLiteral("tmp.txt"), {200, list, mode, 0, -1});
        const Report r = run();
        EXPECT_EQ(r.outcome, Outcome::ListUnavailable);
        // The reason must be that the list is incomplete, not merely that it could not be fetched.
        EXPECT_TRUE(r.errorText.contains(QStringLiteral("不完整"))) << r.errorText.toStdString();
        EXPECT_TRUE(r.results.empty());
        EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
    }
    // Checked once after all four modes, since the log covers every run of this test.
    EXPECT_FALSE(server.targets().contains(QStringLiteral("down/a")));
}

// The version goes on record last; when the settings cannot be written
// then, the run says so and never reports a complete update.
TEST_F(ReleaseUpdaterTest, SettingsThatCannotBeWrittenAtTheEndAreReported)
{
    const QString settingsPath = program + QStringLiteral("Sys_Set.ini");
    const struct
    {
        const char *what;
        bool allGood;
        // Only the beginning of the message; the rest has to name the settings file, which is
        // checked separately.
        const char16_t *error;
    } cases[] = {
        {"every file installed", true, u"文件已全部更新, 但无法记录新版本号 1.1"},
        {"a file failed", false, u"部分文件未能更新, 且无法在设置中记下这次未完成的升级"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // SetUp() does not touch this key, so it is cleared here for the check at the end of the
        // case.
        setSetting(kVersionSection, kUnfinishedVersionKey, QString());
        server.setBody(QStringLiteral("down/a"), "new a");
        if (c.allGood)
            server.setBody(QStringLiteral("down/b"), "new b");
        else
            server.setStatus(QStringLiteral("down/b"), 404);
        setList(QStringLiteral("down/a=a.txt\r\ndown/b=b.txt\r\n"));

        // The settings become unreadable, and so unwritable, once the last
        // file is done.
        const Report r = run(50 * 1024 * 1024, [&](ReleaseUpdater &updater) {
            // A failed entry reports its end as well, so entry 2 triggers this in both cases. Any
            // earlier, and the run might not get as far as the final write being tested.
            QObject::connect(&updater, &ReleaseUpdater::entryFinished, [&](int n, Entry) {
                if (n == 2)
                    IniFile::failReadsForTests(settingsPath);
            });
        });
        // An empty path lifts the failure. This must come before the checks below, which read the
        // same settings file.
        IniFile::failReadsForTests({});
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.outcome, Outcome::SettingsNotWritten);
        EXPECT_TRUE(r.errorText.startsWith(QString::fromUtf16(c.error))) << r.errorText.toStdString();
        EXPECT_TRUE(r.errorText.contains(QStringLiteral("Sys_Set.ini")))
            << "names the file: " << r.errorText.toStdString();
        // The installed file is kept although the run could not record its result.
        EXPECT_EQ(read(QStringLiteral("a.txt")), "new a");
        EXPECT_EQ(installedVersion(), QStringLiteral("1.0"));
        // The mark lives in the same settings file, so it could not be written either.
        EXPECT_TRUE(settings.readString(kVersionSection, kUnfinishedVersionKey).isEmpty());
    }
}

// The user's draws and settings survive an update that replaces them: the
// old file goes to a numbered backup first, never over an earlier one.
TEST_F(ReleaseUpdaterTest, TheUsersDatabaseAndSettingsAreBackedUpBeforeBeingReplaced)
{
    write(QStringLiteral("Data/MDB.db"), "my draws");
    // Takes number 1, so the new backup has to move on to 2 and leave this one as it is.
    write(QStringLiteral("Data/MDB.db.bak.1"), "an earlier backup");
    write(QStringLiteral("readme.txt"), "old readme");
    // Kept in full, because the backup must match the old settings byte for byte.
    const QByteArray oldSettings = read(QStringLiteral("Sys_Set.ini"));
    server.setBody(QStringLiteral("down/MDB.db"), "release draws");
    // The release brings its own settings, which say 1.0 and hold no server address. The entry
    // after it must still download, and the new version must end up in this new file.
    server.setBody(QStringLiteral("down/Sys_Set.ini"),
                   TextFile::encodeGbk(QStringLiteral("[软件版本号]\r\n版本号=1.0\r\n")));
    server.setBody(QStringLiteral("down/readme.txt"), "new readme");
    setList(QStringLiteral("down/MDB.db=Data/MDB.db\r\ndown/Sys_Set.ini=Sys_Set.ini\r\n"
                           "down/readme.txt=readme.txt\r\n"));

    ReleaseUpdater updater(program);
    QStringList backups;
    // The backup name is read while each entry's signal is handled, which gives one name per entry
    // in list order.
    QObject::connect(&updater, &ReleaseUpdater::entryFinished,
                     [&](int, Entry) { backups.append(updater.entryBackup()); });
    QEventLoop loop;
    QObject::connect(&updater, &ReleaseUpdater::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    updater.start();
    loop.exec();

    // The names are relative to the program folder. The readme is replaced without a backup, so
    // its name is empty.
    EXPECT_EQ(backups, (QStringList{QStringLiteral("Data/MDB.db.bak.2"), QStringLiteral("Sys_Set.ini.bak.1"),
                                    QString()}));
    EXPECT_EQ(read(QStringLiteral("Data/MDB.db")), "release draws");
    EXPECT_EQ(read(QStringLiteral("Data/MDB.db.bak.1")), "an earlier backup");
    EXPECT_EQ(read(QStringLiteral("Data/MDB.db.bak.2")), "my draws");
    EXPECT_EQ(read(QStringLiteral("Sys_Set.ini.bak.1")), oldSettings);
    EXPECT_EQ(read(QStringLiteral("readme.txt")), "new readme");
    EXPECT_FALSE(QFile::exists(program + QStringLiteral("readme.txt.bak.1")));
    // Recorded after the settings were replaced; written any earlier, it would have been
    // overwritten by the release's 1.0.
    EXPECT_EQ(installedVersion(), QStringLiteral("1.1"));
}

TEST(ReleasePage, OnlyWebAddressesAndDocumentsInsideTheFolder)
{
    TempFolder dir;
    // All three files exist, so the refusal of Numyra and run.desktop below comes from what they
    // are and not from their being missing.
    dir.write(QStringLiteral("news.html"), "<p>new</p>");
    dir.write(QStringLiteral("Numyra"), "program");
    dir.write(QStringLiteral("run.desktop"), "[Desktop Entry]");
    const struct
    {
        const char16_t *value;
        // Either a full web address or a file name relative to the folder; the checks tell them
        // apart by the leading "http".
        const char *expected; // nullptr: nothing is opened
    } cases[] = {
        {u"https://www.numyra.example/news/1.1.html", "https://www.numyra.example/news/1.1.html"},
        {u"http://www.numyra.example/", "http://www.numyra.example/"},
        {u"news.html", "news.html"},
        {u"", nullptr},
        {u"missing.html", nullptr},
        {u"Numyra", nullptr},
        {u"run.desktop", nullptr},
        {u"../news.html", nullptr},
        {u"file:///etc/passwd", nullptr},
        {u"javascript:alert(1)", nullptr},
    };
    for (const auto &c : cases) {
        const QString value = QString::fromUtf16(c.value);
        const QUrl url = releasePageUrl(dir.path(), value);
        // An invalid address is how the function says that nothing should be opened.
        if (!c.expected) {
            EXPECT_FALSE(url.isValid()) << value.toStdString() << " → " << url.toString().toStdString();
        } else if (QString::fromLatin1(c.expected).startsWith(QLatin1String("http"))) {
            EXPECT_EQ(url, QUrl(QString::fromLatin1(c.expected)));
        } else {
            // The canonical path resolves links, which matters where the temporary folder is
            // itself reached through one. It is empty for a file that does not exist, so the
            // expected document must really be there.
            EXPECT_EQ(url, QUrl::fromLocalFile(
                               QFileInfo(dir.file(QString::fromLatin1(c.expected))).canonicalFilePath()));
        }
    }
}
