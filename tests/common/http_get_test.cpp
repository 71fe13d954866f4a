/*
 * Tests the HTTP download in two layers. HttpAnswerReader is fed raw answer bytes with no network,
 * which pins down how it finds the end of a body, what it refuses and how it words the error.
 * HttpGet then runs against a local HttpTestServer that can answer normally, in chunks, without a
 * length, cut off or not at all. Nearly all of these go through fetch(), which turns the
 * asynchronous GET into a plain call and checks that finished comes exactly once. Throughout, a
 * body whose end was proven is kept apart from one that merely stopped.
 */
#include "common/http_get.h"
#include "support/http_test_server.h"
#include "support/print_to.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <ostream>

using TestSupport::HttpTestServer;
using Mode = HttpTestServer::Mode;
using State = HttpAnswerReader::State;

namespace {

// What one GET reported.
struct Fetched
{
    // A count rather than a flag, so that a second finished for the same GET is noticed.
    int finishedCount = 0;
    bool ok = false;
    QByteArray body;
    QString error;
    // These two are read from the HttpGet inside the finished handler, so they show what a caller
    // sees at that moment.
    bool endProven = false;
    bool cutShort = false;
    QList<std::pair<qint64, qint64>> progress;
};

// Runs one GET to its end on a plain event loop (bounded in case it never
// ends) and checks the things every GET must do: finished exactly once,
// never from inside get().
Fetched fetch(HttpGet &get, const QUrl &url, qint64 maxBytes = 1024 * 1024, int timeoutMs = 5000)
{
    Fetched f;
    QEventLoop loop;
    // Both handlers are connected before get() is called, so even a signal sent from inside it
    // would be caught.
    const QMetaObject::Connection progress =
        QObject::connect(&get, &HttpGet::progress, [&](qint64 r, qint64 t) {
            f.progress.append({r, t});
        });
    const QMetaObject::Connection finished = QObject::connect(
        &get, &HttpGet::finished, [&](bool ok, const QByteArray &body, const QString &error) {
            ++f.finishedCount;
            f.ok = ok;
            f.body = body;
            f.error = error;
            f.endProven = get.endProven();
            f.cutShort = get.cutShort();
            loop.quit();
        });
    get.get(url, maxBytes, timeoutMs);
    // Holds for failures known at once as well, such as an invalid address: the caller gets the
    // result only after get() has returned.
    EXPECT_EQ(f.finishedCount, 0) << "finished from inside get()";
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // If finished did come early, its quit() was spent on a loop not yet running, and exec() would
    // then sit out the full 20 seconds.
    if (f.finishedCount == 0)
        loop.exec();
    // The handlers refer to local variables of this call, while the HttpGet lives on and is used
    // again. Left connected, the next GET would write into variables that no longer exist.
    QObject::disconnect(progress);
    QObject::disconnect(finished);
    EXPECT_EQ(f.finishedCount, 1);
    EXPECT_FALSE(get.isRunning());
    return f;
}

// Waits up to ms for the server to receive one more request.
bool anotherRequestWithin(HttpTestServer &server, int ms)
{
    QEventLoop loop;
    bool received = false;
    // Passing loop as the context object ends the connection when loop goes out of scope, so no
    // disconnect is needed here.
    QObject::connect(&server, &HttpTestServer::requestReceived, &loop, [&] {
        received = true;
        loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return received;
}

// The letters a to w, repeated every 23 bytes. 23 divides neither 1000 nor 1024, so a lost or
// repeated block shifts all that follows: after a missing block of 1000 bytes the letters are off
// by 11, and the comparison fails.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + i % 23);
    return bytes;
}

// Each test gets a fresh server and HttpGet. get is declared last and so is destroyed first, while
// the server still exists.
class HttpGetTest : public ::testing::Test
{
  protected:
    QUrl url(const QString &path) const { return QUrl(server.baseUrl() + path); }

    HttpTestServer server;
    HttpGet get;
};

} // namespace

// ---------------------------------------------------------------------------
// The reader, fed the bytes of an answer in one piece and byte by byte.

TEST(HttpAnswerReader, FramesTheBodyStrictly)
{
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const QByteArray chunked = ok + "Transfer-Encoding: chunked\r\n\r\n";
    struct Case
    {
        // The fields after state count only for the outcome named beside them. A row that ends in
        // State::Body leaves them unchecked, apart from the rule on cut at the end of the loop.
        const char *what;
        QByteArray bytes;
        bool closeAfter; // the server closes after these bytes
        State state;
        QByteArray body;       // when Done
        bool proven;           // when Done
        const char16_t *error; // when Failed: the start of the message
        bool cut;
    };
    const QString incomplete = QStringLiteral("文件下载不完整");
    // The rows show three ways a body can end: by its length, by the last chunk, or by the close,
    // and only the last leaves proven false. Chunk sizes are hexadecimal, so "A" announces the ten
    // bytes 0123456789. Framing is read strictly: in "chunk longer than its size" the reader takes
    // abc, then needs CR LF but meets d, and the answer is invalid. The same goes for a sign or a
    // blank around a size.
    const Case cases[] = {
        {"exact length", ok + "Content-Length: 3\r\n\r\nabc", false, State::Done, "abc", true, nullptr,
         false},
        {"bytes past the length are not the body", ok + "Content-Length: 3\r\n\r\nabcdef", false, State::Done,
         "abc", true, nullptr, false},
        {"empty body", ok + "Content-Length: 0\r\n\r\n", false, State::Done, "", true, nullptr, false},
        {"no content", "HTTP/1.1 204 No Content\r\n\r\n", false, State::Done, "", true, nullptr, false},
        {"short body",
         ok + "Content-Length: 5\r\n\r\nabc",
         true,
         State::Failed,
         {},
         false,
         u"文件下载不完整",
         true},
        {"waiting for the rest",
         ok + "Content-Length: 5\r\n\r\nabc",
         false,
         State::Body,
         {},
         false,
         nullptr,
         false},
        {"until the close", "HTTP/1.0 200 OK\r\n\r\nabc", true, State::Done, "abc", false, nullptr, false},
        {"chunks", chunked + "3\r\nabc\r\nA\r\n0123456789\r\n0\r\n\r\n", false, State::Done, "abc0123456789",
         true, nullptr, false},
        {"chunk extension and trailer", chunked + "3 ;name=value\r\nabc\r\n0;x\r\nX-Sum: 1\r\n\r\n", false,
         State::Done, "abc", true, nullptr, false},
        {"no chunks at all", chunked + "0\r\n\r\n", false, State::Done, "", true, nullptr, false},
        {"transfer-encoding wins over a length",
         ok + "Content-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n"
              "3\r\nabc\r\n0\r\n\r\n",
         false, State::Done, "abc", true, nullptr, false},
        {"no last chunk", chunked + "3\r\nabc\r\n", true, State::Failed, {}, false, u"文件下载不完整", true},
        {"last chunk without the end of the trailer",
         chunked + "3\r\nabc\r\n0\r\n",
         true,
         State::Failed,
         {},
         false,
         u"文件下载不完整",
         true},
        {"inside a chunk", chunked + "5\r\nabc", true, State::Failed, {}, false, u"文件下载不完整", true},
        {"size not hex",
         chunked + "g\r\nabc\r\n",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"size with a sign",
         chunked + "+3\r\nabc\r\n",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"blank before the size",
         chunked + " 3\r\nabc\r\n",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"blank after the size",
         chunked + "3 \r\nabc\r\n",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"empty size line",
         chunked + "\r\nabc\r\n",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"chunk longer than its size",
         chunked + "3\r\nabcd\r\n0\r\n\r\n",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"bare line feeds",
         chunked + "3\nabc\n0\n\n",
         true,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"size past any limit",
         chunked + "fffffffffffffffffffffff\r\n",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应过大",
         false},
        {"packed chunks",
         ok + "Transfer-Encoding: gzip, chunked\r\n\r\n",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应使用了不支持的传输编码",
         false},
        {"packed body",
         ok + "Content-Encoding: gzip\r\nContent-Length: 3\r\n\r\nabc",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应经过了不支持的压缩",
         false},
        {"two lengths",
         ok + "Content-Length: 3\r\nContent-Length: 4\r\n\r\nabcd",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"length not a number",
         ok + "Content-Length: +3\r\n\r\nabc",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"folded header",
         ok + "Content-Length: 3\r\n X: y\r\n\r\nabc",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"not HTTP",
         "\x01\x02 this is not a web server",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"bad status line",
         "HTTP/1.1 2000 OK\r\n\r\n",
         false,
         State::Failed,
         {},
         false,
         u"服务器的回应无效",
         false},
        {"closed in the head",
         "HTTP/1.1 200 OK\r\nContent-",
         true,
         State::Failed,
         {},
         false,
         u"服务器的回应不完整",
         false},
        {"closed before anything", "", true, State::Failed, {}, false, u"服务器没有回应就断开了连接", false},
        {"interim answer first", "HTTP/1.1 100 Continue\r\n\r\n" + ok + "Content-Length: 2\r\n\r\nhi", false,
         State::Done, "hi", true, nullptr, false},
    };
    for (const Case &c : cases) {
        // In one piece the reader sees everything at once; byte by byte each CR LF, size and
        // header name is split between calls. Both must end alike, so the result cannot depend on
        // how the network cuts the data.
        for (const bool byteByByte : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (byteByByte ? ", byte by byte" : ", in one piece"));
            HttpAnswerReader reader(1024);
            if (byteByByte) {
                // The loop does not stop at Done or Failed, so bytes that arrive later must change
                // nothing: with a length of 3, the d, e and f of "abcdef" leave the body at abc.
                for (const char b : c.bytes)
                    reader.feed(QByteArrayView(&b, 1));
            } else {
                reader.feed(c.bytes);
            }
            // Without this call the reader must go on waiting. "short body" and "waiting for the
            // rest" have the same bytes and differ only here: the first fails as cut, the second
            // stays in Body.
            if (c.closeAfter)
                reader.closed();
            ASSERT_EQ(reader.state(), c.state) << reader.error().toStdString();
            if (c.state == State::Done) {
                // The good rows include both 200 and 204, so only the class of the status is
                // compared.
                EXPECT_EQ(reader.status() / 100, 2);
                EXPECT_EQ(reader.body(), c.body);
                EXPECT_EQ(reader.endProven(), c.proven);
            }
            if (c.state == State::Failed) {
                // c.error is null in the rows that do not fail, so it may be read only inside this
                // branch. Just the start is compared, since a message may go on with details.
                EXPECT_TRUE(reader.error().startsWith(QString::fromUtf16(c.error)))
                    << reader.error().toStdString();
                EXPECT_EQ(reader.cut(), c.cut);
                EXPECT_FALSE(reader.endProven());
                // A failed answer gives up no partial body, even when some of it had already
                // arrived.
                EXPECT_TRUE(reader.body().isEmpty());
            }
            // Runs for every outcome: cut is set exactly when the message says the download is
            // incomplete. An answer that stops within its head has other wording and is not
            // counted as cut.
            EXPECT_EQ(reader.cut(), reader.error().startsWith(incomplete));
        }
    }
}

TEST(HttpAnswerReader, AnErrorOrARedirectIsDecidedByItsHeadAlone)
{
    // The announced length of 100000 is far above the ceiling of 10, yet the result is Done and
    // not "too large". For these statuses the body is never needed, so neither its length nor the
    // bytes "some" play a part.
    for (const int status : {301, 302, 404, 500}) {
        HttpAnswerReader reader(10);
        reader.feed(QByteArray("HTTP/1.1 " + QByteArray::number(status) +
                               " X\r\nLocation: /next\r\nContent-Length: 100000\r\n\r\nsome"));
        EXPECT_EQ(reader.state(), State::Done) << status;
        EXPECT_EQ(reader.status(), status);
        // Sent as "Location" and asked for as "LOCATION": header names are matched without regard
        // to case.
        EXPECT_EQ(reader.header("LOCATION"), "/next");
        EXPECT_TRUE(reader.body().isEmpty());
    }
}

TEST(HttpAnswerReader, ABodyLargerThanTheCeilingIsRefused)
{
    const QByteArray ok = "HTTP/1.1 200 OK\r\n";
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"announced", ok + "Content-Length: 11\r\n\r\n"},
        {"one chunk", ok + "Transfer-Encoding: chunked\r\n\r\nb\r\n"},
        {"chunks together", ok + "Transfer-Encoding: chunked\r\n\r\n6\r\nabcdef\r\n5\r\n"},
        {"unannounced", ok + "\r\n0123456789A"},
    };
    for (const auto &c : cases) {
        HttpAnswerReader reader(10);
        reader.feed(c.bytes);
        EXPECT_EQ(reader.state(), State::Failed) << c.what;
        EXPECT_EQ(reader.error(), QStringLiteral("服务器的回应过大")) << c.what;
    }
    // Exactly 10 bytes pass, so the ceiling itself is still allowed.
    HttpAnswerReader exact(10);
    exact.feed(QByteArray(ok + "Content-Length: 10\r\n\r\n0123456789"));
    EXPECT_EQ(exact.state(), State::Done);
}

// ---------------------------------------------------------------------------
// Against the local server.

TEST_F(HttpGetTest, AWholeAnswerArrivesAndSaysWhetherItsEndIsProven)
{
    // 307200 bytes, too much to count on a single read. In chunks of 1000 that makes 307 full ones
    // and a last one of 200.
    const QByteArray big = pattern(300 * 1024);
    const struct
    {
        const char *what;
        HttpTestServer::Response response;
        QByteArray body;
        bool proven;
    } cases[] = {
        {"Content-Length", {200, "abc", Mode::Normal, 0, -1}, "abc", true},
        {"Content-Length, empty", {200, {}, Mode::Normal, 0, -1}, {}, true},
        {"Content-Length, large", {200, big, Mode::Normal, 0, -1}, big, true},
        {"one chunk", {200, "abc", Mode::Chunked, 0, -1}, "abc", true},
        {"several chunks", {200, big, Mode::Chunked, 0, -1, 1000}, big, true},
        {"chunked, empty", {200, {}, Mode::Chunked, 0, -1}, {}, true},
        {"until the close", {200, "abc", Mode::NoLength, 0, -1}, "abc", false},
        {"until the close, large", {200, big, Mode::NoLength, 0, -1}, big, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The description doubles as the path, so each case has its own target and the count of
        // requests below belongs to that case alone.
        const QString path = QString::fromLatin1(c.what);
        server.setResponse(path, c.response);
        const Fetched f = fetch(get, url(path));
        EXPECT_TRUE(f.ok) << f.error.toStdString();
        EXPECT_EQ(f.body, c.body);
        EXPECT_EQ(f.endProven, c.proven);
        EXPECT_FALSE(f.cutShort);
        EXPECT_EQ(server.targets().count(path), 1);
        if (!c.body.isEmpty()) {
            ASSERT_FALSE(f.progress.isEmpty());
            // Only an answer with Content-Length has a known total; for the others progress
            // reports -1. The last report must have reached the whole body, or a progress display
            // would stop short of the end.
            const qint64 total = c.response.mode == Mode::Normal ? c.body.size() : -1;
            EXPECT_EQ(f.progress.last(), (std::pair<qint64, qint64>(c.body.size(), total)));
        }
    }
}

// A server that dies in the middle: the body is cut. With a length or
// chunks the GET fails; without them the body looks whole and only the
// caller's checksum can tell, so the end is reported as not proven. Each
// case runs 20 times: a cut that slips through now and then must not hide.
TEST_F(HttpGetTest, ACutAnswerIsNeverTakenForAWholeOne)
{
    const QByteArray body = pattern(400000);
    const struct
    {
        Mode mode;
        bool ok;
    } cases[] = {{Mode::CutLength, false}, {Mode::CutChunked, false}, {Mode::CutNoLength, true}};
    for (const auto &c : cases) {
        const QString path = QStringLiteral("cut%1").arg(int(c.mode));
        server.setResponse(path, {200, body, c.mode, 0, -1, 64 * 1024});
        for (int run = 0; run < 20; ++run) {
            SCOPED_TRACE(path.toStdString() + ", run " + std::to_string(run));
            const Fetched f = fetch(get, url(path));
            EXPECT_EQ(f.ok, c.ok);
            EXPECT_FALSE(f.endProven);
            if (c.ok) {
                // The server sends half, 200000 of the 400000 bytes. With no length to compare,
                // the GET reports success with exactly these bytes, and endProven is the one sign
                // that more may have been meant.
                EXPECT_EQ(f.body, body.left(body.size() / 2));
            } else {
                EXPECT_TRUE(f.cutShort);
                EXPECT_TRUE(f.body.isEmpty());
                EXPECT_TRUE(f.error.startsWith(QStringLiteral("文件下载不完整"))) << f.error.toStdString();
            }
        }
        // A request sent again behind the caller's back would show here.
        EXPECT_EQ(server.targets().count(path), 20);
    }
}

TEST_F(HttpGetTest, TheRequestIsSentOnceEvenWhenTheServerClosesInTheMiddle)
{
    server.setResponse(QStringLiteral("f"), {200, pattern(400000), Mode::CutLength, 0, -1});
    const Fetched f = fetch(get, url(QStringLiteral("f")));
    EXPECT_FALSE(f.ok);
    // A repeated request could come after the failure was reported, so the test keeps the event
    // loop running for half a second before it looks at the list of targets.
    EXPECT_FALSE(anotherRequestWithin(server, 500));
    EXPECT_EQ(server.targets(), QStringList{QStringLiteral("f")});
}

TEST_F(HttpGetTest, TheRequestAsksPastEveryCacheOnAConnectionOfItsOwn)
{
    server.setBody(QStringLiteral("说明 1.txt"), "x");
    // The name and the query hold blanks and Chinese characters, which cannot travel in a URL as
    // they are. The server shows the decoded target, so an equal text means that nothing was lost
    // or encoded twice.
    const Fetched f = fetch(get, QUrl(server.baseUrl() + QStringLiteral("说明 1.txt?Hao=NMY 3")));
    EXPECT_TRUE(f.ok);
    ASSERT_EQ(server.requests().size(), 1);
    const HttpTestServer::Request &r = server.requests().first();
    EXPECT_EQ(r.target, QStringLiteral("说明 1.txt?Hao=NMY 3"));
    // The authority includes the port, which must be in the Host header because the test server
    // does not use the default one.
    EXPECT_EQ(r.headers.value("host"), url({}).authority().toLatin1());
    EXPECT_EQ(r.headers.value("connection"), "close");
    // The reader refuses a body with a gzip Content-Encoding, so the request has to ask for an
    // unpacked one.
    EXPECT_EQ(r.headers.value("accept-encoding"), "identity");
    EXPECT_EQ(r.headers.value("cache-control"), "no-cache");
    EXPECT_EQ(r.headers.value("accept"), "text/html, */*");
}

TEST_F(HttpGetTest, RedirectsAreFollowedAFewHops)
{
    // The first Location is relative and must be resolved against the address just asked for; the
    // second is a full address.
    server.setRedirect(QStringLiteral("old"), "new/file");
    server.setRedirect(QStringLiteral("new/file"), (server.baseUrl() + QStringLiteral("final")).toLatin1(),
                       301);
    server.setBody(QStringLiteral("final"), "here");
    Fetched f = fetch(get, url(QStringLiteral("old")));
    EXPECT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.body, "here");
    EXPECT_TRUE(f.endProven);
    EXPECT_EQ(server.targets(),
              QStringList({QStringLiteral("old"), QStringLiteral("new/file"), QStringLiteral("final")}));

    server.setRedirect(QStringLiteral("loop"), "loop", 307);
    f = fetch(get, url(QStringLiteral("loop")));
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.error, QStringLiteral("服务器转向的次数过多"));
    // The first request plus kMaxRedirects followed ones. The redirect after that is refused
    // without being sent.
    EXPECT_EQ(server.targets().count(QStringLiteral("loop")), HttpGet::kMaxRedirects + 1);

    // A server must not be able to steer the download to another protocol or to a file on the
    // user's own disk.
    for (const QByteArray &where : {QByteArray("ftp://127.0.0.1/x"), QByteArray("file:///etc/passwd")}) {
        server.setRedirect(QStringLiteral("away"), where);
        f = fetch(get, url(QStringLiteral("away")));
        EXPECT_FALSE(f.ok) << where.toStdString();
        EXPECT_TRUE(f.error.startsWith(QStringLiteral("服务器要求转到不安全或不支持的地址")))
            << where.toStdString();
    }

    // A redirect with an empty Location leaves nowhere to go. It gets a message of its own, not
    // the one for a refused address.
    server.setRedirect(QStringLiteral("nowhere"), {});
    f = fetch(get, url(QStringLiteral("nowhere")));
    EXPECT_FALSE(f.ok);
    EXPECT_TRUE(f.error.startsWith(QStringLiteral("服务器要求转到别的地址")));
}

// Checks the rule by itself, with no network. Moving up from http to https is fine, moving down is
// not, because the rest of the download would lose its protection. QUrl puts the scheme in lower
// case, so HTTPS counts as https, and an address without a host is refused whatever its scheme.
TEST(HttpGet, ARedirectNeverLeavesHttpsForHttp)
{
    const struct
    {
        const char *from;
        const char *to;
        bool allowed;
    } cases[] = {
        {"http://a.example/x", "http://b.example/y", true},
        {"http://a.example/x", "https://a.example/x", true},
        {"https://a.example/x", "https://b.example/", true},
        {"https://a.example/x", "http://a.example/x", false},
        {"HTTPS://a.example/x", "http://a.example/x", false},
        {"http://a.example/x", "ftp://a.example/x", false},
        {"http://a.example/x", "http:///x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            HttpGet::redirectAllowed(QUrl(QString::fromLatin1(c.from)), QUrl(QString::fromLatin1(c.to))),
            c.allowed)
            << c.from << " -> " << c.to;
}

TEST_F(HttpGetTest, FailuresAreReportedInChinese)
{
    // Listening for a moment obtains a free port from the system. Once closed nothing answers
    // there, so the connection is refused at once instead of running into the timeout.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    server.setStatus(QStringLiteral("missing"), 404);
    server.setBody(QStringLiteral("broken"), "busy", 500);
    server.setGarbage(QStringLiteral("garbage"));
    server.setSilent(QStringLiteral("silent"));
    // The three large answers have 300 KB against the ceiling of 200 KB passed to fetch below. One
    // announces its size, one does not and one comes in chunks, and all must end in the same
    // message.
    server.setGenerated(QStringLiteral("large"), 300 * 1024);
    server.setGenerated(QStringLiteral("large, unsized"), 300 * 1024, false);
    server.setResponse(QStringLiteral("large, chunked"),
                       {200, pattern(300 * 1024), Mode::Chunked, 0, -1, 1000});

    const struct
    {
        const char *what;
        QUrl url;
        QString error;
    } cases[] = {
        {"connection refused", refused, QStringLiteral("服务器 127.0.0.1 拒绝连接")},
        {"HTTP 404", url(QStringLiteral("missing")), QStringLiteral("服务器回应错误 (HTTP 404)")},
        {"HTTP 500", url(QStringLiteral("broken")), QStringLiteral("服务器回应错误 (HTTP 500)")},
        {"not HTTP", url(QStringLiteral("garbage")), QStringLiteral("服务器的回应无效")},
        {"no answer", url(QStringLiteral("silent")),
         QStringLiteral("服务器 127.0.0.1 长时间没有回应, 已超时")},
        {"too large", url(QStringLiteral("large")), QStringLiteral("服务器的回应过大")},
        {"too large, unsized", url(QStringLiteral("large, unsized")), QStringLiteral("服务器的回应过大")},
        {"too large, chunked", url(QStringLiteral("large, chunked")), QStringLiteral("服务器的回应过大")},
        {"no address", QUrl(), QStringLiteral("地址无效")},
        {"not a web address", QUrl(QStringLiteral("ftp://127.0.0.1/x")),
         QStringLiteral("地址无效: ftp://127.0.0.1/x")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The timeout of 300 ms keeps the silent case short. The same HttpGet serves all rows, so
        // a failure must also leave it ready for the next GET.
        const Fetched f = fetch(get, c.url, 200 * 1024, 300);
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.error, c.error);
        EXPECT_TRUE(f.body.isEmpty());
        EXPECT_FALSE(f.endProven);
        // Only an answer that broke off within its body counts as cut short; none of these
        // failures does.
        EXPECT_FALSE(f.cutShort);
    }
}

TEST_F(HttpGetTest, HttpsRefusesAServerThatCannotProveWhoItIs)
{
    // Answers plain bytes to the handshake and closes.
    QTcpServer plain;
    ASSERT_TRUE(plain.listen(QHostAddress::LocalHost));
    QObject::connect(&plain, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = plain.nextPendingConnection();
        // Over plain HTTP this would be a complete, valid answer. If the GET ever fell back to an
        // unprotected connection, the body would be "hi" and the checks below would fail.
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nhi");
    });
    const Fetched f = fetch(get, QUrl(QStringLiteral("https://127.0.0.1:%1/x").arg(plain.serverPort())));
    EXPECT_FALSE(f.ok);
    EXPECT_TRUE(f.body.isEmpty());
    EXPECT_TRUE(f.error.contains(QStringLiteral("安全连接"))) << f.error.toStdString();
}

TEST_F(HttpGetTest, AbortAndDestructionEndTheRequest)
{
    server.setSilent(QStringLiteral("silent"));
    // abort() reports the request once, as cancelled.
    int count = 0;
    QString error;
    QObject::connect(&get, &HttpGet::finished, [&](bool, const QByteArray &, const QString &e) {
        error = e;
        ++count;
    });
    get.get(url(QStringLiteral("silent")), 1024, 0);
    get.abort();
    // Checked with no event loop in between: unlike other endings, abort() reports from inside the
    // call. The second abort() finds nothing running and stays silent.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(error, QStringLiteral("下载已取消"));
    get.abort();
    EXPECT_EQ(count, 1);

    // The same after the request reached the server.
    QEventLoop loop;
    QObject::connect(&server, &HttpTestServer::requestReceived, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    get.get(url(QStringLiteral("silent")), 1024, 0);
    loop.exec();
    // The list holds one request although get() was called twice: the first was aborted before it
    // reached the server.
    ASSERT_EQ(server.requests().size(), 1);
    get.abort();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(error, QStringLiteral("下载已取消"));

    // A new get() drops the running one without a word; only the new one ends.
    server.setBody(QStringLiteral("ok"), "fine");
    get.get(url(QStringLiteral("silent")), 1024, 0);
    const Fetched f = fetch(get, url(QStringLiteral("ok")));
    EXPECT_TRUE(f.ok);
    // The handler from the start of the test is still connected and also counts the GET run by
    // fetch. Two cancellations and this success make 3; a report for the dropped request would
    // make it 4.
    EXPECT_EQ(count, 3);

    // Destroyed while running: no finished at all.
    auto *doomed = new HttpGet;
    bool doomedFinished = false;
    QObject::connect(doomed, &HttpGet::finished, [&] { doomedFinished = true; });
    doomed->get(url(QStringLiteral("silent")), 1024, 0);
    delete doomed;
    // One turn of the event loop gives anything still queued by the deleted object a chance to
    // arrive before the check.
    QEventLoop settle;
    QTimer::singleShot(0, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_FALSE(doomedFinished);
}
