#include "common/http_get.h"
#include "support/http_test_server.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <array>
#include <ostream>

using TestSupport::HttpTestServer;
using Mode = HttpTestServer::Mode;
using Request = HttpTestServer::Request;
using Response = HttpTestServer::Response;

namespace {

// What one GET reported.
struct Fetched
{
    int finishedCount = 0;
    bool ok = false;
    QByteArray body;
    QString error;
    int status = 0;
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
            f.status = get.status();
            f.endProven = get.endProven();
            f.cutShort = get.cutShort();
            loop.quit();
        });
    get.get(url, maxBytes, timeoutMs);
    EXPECT_EQ(f.finishedCount, 0) << "finished from inside get()";
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (f.finishedCount == 0)
        loop.exec();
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

// Lets the event loop run what is already posted.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, &QEventLoop::quit);
    loop.exec();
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

quint32 crc32(QByteArrayView bytes)
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xffffffffu;
    for (const char c : bytes)
        crc = table[(crc ^ quint8(c)) & 0xffu] ^ (crc >> 8);
    return ~crc;
}

void appendLittleEndian(QByteArray &to, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        to += char((value >> (8 * i)) & 0xffu);
}

// The bytes packed as a gzip file (what "Content-Encoding: gzip" sends):
// the deflate data of qCompress's zlib stream in gzip's wrapping.
QByteArray gzip(const QByteArray &data)
{
    const QByteArray zlib = qCompress(data, 9).sliced(4); // after the size qCompress puts first
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03", 10);
    out += zlib.sliced(2, zlib.size() - 6); // without zlib's head and its Adler-32
    appendLittleEndian(out, crc32(data));
    appendLittleEndian(out, quint32(data.size()));
    return out;
}

QByteArray fixture(const char *name)
{
    QFile file(TestSupport::sourceFolder() + QStringLiteral("tests/fixtures/tls/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment
{
  public:
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

  private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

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

TEST_F(HttpGetTest, AWholeAnswerArrivesAndSaysWhetherItsEndIsProven)
{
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
        {"no content", {204, {}, Mode::Normal, 0, -1}, {}, true},
        {"one chunk", {200, "abc", Mode::Chunked, 0, -1}, "abc", true},
        {"several chunks", {200, big, Mode::Chunked, 0, -1, 1000}, big, true},
        {"chunked, empty", {200, {}, Mode::Chunked, 0, -1}, {}, true},
        {"until the close", {200, "abc", Mode::NoLength, 0, -1}, "abc", false},
        {"until the close, large", {200, big, Mode::NoLength, 0, -1}, big, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QString::fromLatin1(c.what);
        server.setResponse(path, c.response);
        const Fetched f = fetch(get, url(path));
        EXPECT_TRUE(f.ok) << f.error.toStdString();
        EXPECT_EQ(f.body, c.body);
        EXPECT_EQ(f.status, c.response.status);
        EXPECT_EQ(f.endProven, c.proven);
        EXPECT_FALSE(f.cutShort);
        EXPECT_EQ(server.targets().count(path), 1);
        if (!c.body.isEmpty()) {
            ASSERT_FALSE(f.progress.isEmpty());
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

TEST_F(HttpGetTest, TheRequestAsksPastEveryCacheAsABrowserOnAConnectionOfItsOwn)
{
    server.setBody(QStringLiteral("说明 1.txt"), "x");
    const Fetched f = fetch(get, QUrl(server.baseUrl() + QStringLiteral("说明 1.txt?Hao=NMY 3")));
    EXPECT_TRUE(f.ok);
    ASSERT_EQ(server.requests().size(), 1);
    const HttpTestServer::Request &r = server.requests().first();
    EXPECT_EQ(r.target, QStringLiteral("说明 1.txt?Hao=NMY 3"));
    EXPECT_EQ(r.query.queryItemValue(QStringLiteral("Hao"), QUrl::FullyDecoded), QStringLiteral("NMY 3"));
    EXPECT_EQ(r.headers.value("host"), url({}).authority().toLatin1());
    EXPECT_EQ(r.headers.value("connection"), "close");
    EXPECT_EQ(r.headers.value("cache-control"), "no-cache");
    EXPECT_EQ(r.headers.value("pragma"), "no-cache");
    EXPECT_EQ(r.headers.value("accept"), "text/html, */*");
    EXPECT_EQ(r.headers.value("user-agent"), HttpGet::kDefaultUserAgent);
    EXPECT_TRUE(QByteArray(HttpGet::kDefaultUserAgent).startsWith("Mozilla/5.0 ("));
    EXPECT_TRUE(r.headers.value("accept-encoding").contains("gzip"))
        << r.headers.value("accept-encoding").data();
    EXPECT_FALSE(r.headers.contains("cookie"));
}

TEST_F(HttpGetTest, TheCallersHeadersGoWithEveryRequestAndReplaceTheDefaults)
{
    server.setBody(QStringLiteral("page"), "x");
    get.setHeaders({{"Referer", "http://www.example.cn/kj/3d.html"},
                    {"X-Requested-With", "XMLHttpRequest"},
                    {"user-agent", "Numyra-test/1.0"},
                    {"X-Empty", ""}});
    for (int run = 0; run < 2; ++run)
        ASSERT_TRUE(fetch(get, url(QStringLiteral("page"))).ok);
    ASSERT_EQ(server.requests().size(), 2);
    for (const Request &r : server.requests()) {
        EXPECT_EQ(r.headers.value("referer"), "http://www.example.cn/kj/3d.html");
        EXPECT_EQ(r.headers.value("x-requested-with"), "XMLHttpRequest");
        EXPECT_EQ(r.headers.value("user-agent"), "Numyra-test/1.0");
        EXPECT_TRUE(r.headers.contains("x-empty"));
        EXPECT_TRUE(r.headers.value("x-empty").isEmpty());
        EXPECT_EQ(r.headers.value("cache-control"), "no-cache");
    }
}

// Header names and values may come from the user's source settings: none
// of them can add a header, or a request, of its own.
TEST_F(HttpGetTest, AHeaderThatCouldSmuggleAnotherIsRefusedAndNothingIsSent)
{
    server.setBody(QStringLiteral("page"), "x");
    const struct
    {
        const char *what;
        QByteArray name;
        QByteArray value;
    } cases[] = {
        {"CR LF in the value", "Referer", "http://a/\r\nX-Evil: 1"},
        {"LF in the value", "Referer", "http://a/\nX-Evil: 1"},
        {"CR in the value", "Referer", "http://a/\rX-Evil: 1"},
        {"NUL in the value", "Referer", QByteArray("http://a/\0x", 11)},
        {"colon in the name", "X-A: b\r\nX-Evil", "1"},
        {"blank in the name", "X Evil", "1"},
        {"empty name", "", "1"},
        {"not ASCII", "Réferer", "1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        get.setHeaders({{"Accept-Language", "zh-CN"}, {c.name, c.value}});
        const Fetched f = fetch(get, url(QStringLiteral("page")));
        EXPECT_FALSE(f.ok);
        EXPECT_TRUE(f.error.startsWith(QStringLiteral("请求头"))) << f.error.toStdString();
        EXPECT_EQ(f.status, 0);
    }
    EXPECT_TRUE(server.requests().isEmpty());

    get.setHeaders({{"Accept-Language", "zh-CN"}});
    EXPECT_TRUE(fetch(get, url(QStringLiteral("page"))).ok);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().headers.value("accept-language"), "zh-CN");
}

// A site that lets only a visitor who has been to its first page see the
// draws: the cookie that page sets opens the next ones, for every HttpGet
// that shares the jar, and only for them.
TEST_F(HttpGetTest, ACookieOneAnswerSetsGoesWithTheLaterRequestsSharingTheJar)
{
    const auto visited = [](const Request &r) { return r.headers.value("cookie").contains("visit=n42"); };
    server.setHandler(QStringLiteral("first"), [](const Request &) {
        Response r;
        r.body = "welcome";
        r.headers = {{"Set-Cookie", "visit=n42; Path=/"}};
        return r;
    });
    server.setHandler(QStringLiteral("enter"), [](const Request &) {
        Response r;
        r.status = 302;
        r.location = "draws?page=2";
        r.headers = {{"Set-Cookie", "visit=n42; Path=/"}};
        return r;
    });
    server.setHandler(QStringLiteral("draws"), [&](const Request &r) {
        Response answer;
        if (visited(r))
            answer.body = "draws, page " + r.query.queryItemValue(QStringLiteral("page")).toLatin1();
        else
            answer.status = 403;
        return answer;
    });
    const QUrl page2 = url(QStringLiteral("draws?page=2"));

    // Without a jar nothing is kept.
    ASSERT_TRUE(fetch(get, url(QStringLiteral("first"))).ok);
    Fetched f = fetch(get, page2);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.status, 403);
    EXPECT_FALSE(server.requests().last().headers.contains("cookie"));

    // Shared: the first visit by one HttpGet opens the page for another.
    const auto jar = std::make_shared<HttpCookies>();
    HttpGet visitor;
    visitor.setCookies(jar);
    get.setCookies(jar);
    ASSERT_TRUE(fetch(visitor, url(QStringLiteral("first"))).ok);
    f = fetch(get, page2);
    EXPECT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.body, "draws, page 2");
    EXPECT_TRUE(visited(server.requests().last()));

    // Another jar has not been there; a cookie set by a redirect goes with
    // its next hop.
    const auto other = std::make_shared<HttpCookies>();
    get.setCookies(other);
    EXPECT_EQ(fetch(get, page2).status, 403);
    f = fetch(get, url(QStringLiteral("enter")));
    EXPECT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.body, "draws, page 2");

    get.setCookies(nullptr);
    EXPECT_EQ(fetch(get, page2).status, 403);
}

TEST_F(HttpGetTest, RedirectsAreFollowedAFewHops)
{
    server.setRedirect(QStringLiteral("old"), "new/file");
    server.setRedirect(QStringLiteral("new/file"), (server.baseUrl() + QStringLiteral("final")).toLatin1(),
                       301);
    server.setBody(QStringLiteral("final"), "here");
    Fetched f = fetch(get, url(QStringLiteral("old")));
    EXPECT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.body, "here");
    EXPECT_EQ(f.status, 200);
    EXPECT_TRUE(f.endProven);
    EXPECT_EQ(server.targets(),
              QStringList({QStringLiteral("old"), QStringLiteral("new/file"), QStringLiteral("final")}));

    server.setRedirect(QStringLiteral("loop"), "loop", 307);
    f = fetch(get, url(QStringLiteral("loop")));
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.error, QStringLiteral("服务器转向的次数过多"));
    EXPECT_EQ(f.status, 307);
    EXPECT_EQ(server.targets().count(QStringLiteral("loop")), HttpGet::kMaxRedirects + 1);

    for (const QByteArray &where : {QByteArray("ftp://127.0.0.1/x"), QByteArray("file:///etc/passwd")}) {
        server.setRedirect(QStringLiteral("away"), where);
        f = fetch(get, url(QStringLiteral("away")));
        EXPECT_FALSE(f.ok) << where.toStdString();
        EXPECT_TRUE(f.error.startsWith(QStringLiteral("服务器要求转到不安全或不支持的地址")))
            << where.toStdString();
    }

    server.setRedirect(QStringLiteral("nowhere"), {});
    f = fetch(get, url(QStringLiteral("nowhere")));
    EXPECT_FALSE(f.ok);
    EXPECT_TRUE(f.error.startsWith(QStringLiteral("服务器要求转到别的地址")));
}

TEST(HttpGet, ARedirectNeverLeavesHttpsForHttpNorReachesAnotherLocalService)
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
        {"http://a.example/x", "file:///etc/passwd", false},
        {"http://a.example/x", "gopher://a.example/", false},
        // Into this machine or its own network only where the answer came from.
        {"http://a.example/x", "http://127.0.0.1:6379/", false},
        {"http://a.example/x", "http://localhost/", false},
        {"http://a.example/x", "http://[::1]:8080/", false},
        {"http://a.example/x", "http://192.168.1.1/admin", false},
        {"http://a.example/x", "http://10.1.2.3/", false},
        {"http://a.example/x", "http://172.20.0.5/", false},
        {"http://a.example/x", "http://169.254.169.254/latest/meta-data/", false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:6379/", false},
        {"http://127.0.0.1:8080/a", "http://127.0.0.1:8080/b", true},
        {"http://localhost/a", "http://LOCALHOST:80/b", true},
        {"http://a.example/x", "http://172.32.0.5/", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            HttpGet::redirectAllowed(QUrl(QString::fromLatin1(c.from)), QUrl(QString::fromLatin1(c.to))),
            c.allowed)
            << c.from << " -> " << c.to;
}

TEST_F(HttpGetTest, FailuresAreReportedInChinese)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QUrl refused(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    server.setStatus(QStringLiteral("missing"), 404);
    server.setBody(QStringLiteral("forbidden"), "go away", 403);
    server.setBody(QStringLiteral("broken"), "busy", 500);
    server.setBody(QStringLiteral("odd"), "?", 567);
    server.setGarbage(QStringLiteral("garbage"));
    server.setSilent(QStringLiteral("silent"));
    server.setGenerated(QStringLiteral("large"), 300 * 1024);
    server.setGenerated(QStringLiteral("large, unsized"), 300 * 1024, false);
    server.setResponse(QStringLiteral("large, chunked"),
                       {200, pattern(300 * 1024), Mode::Chunked, 0, -1, 1000});
    Response packed{200, "abc", Mode::Normal, 0, -1};
    packed.headers = {{"Transfer-Encoding", "gzip, chunked"}};
    server.setResponse(QStringLiteral("packed chunks"), packed);
    Response twoLengths{200, "abcd", Mode::NoLength, 0, -1};
    twoLengths.headers = {{"Content-Length", "3"}, {"Content-Length", "4"}};
    server.setResponse(QStringLiteral("two lengths"), twoLengths);

    const struct
    {
        const char *what;
        QUrl url;
        QString error;
        int status;
    } cases[] = {
        {"connection refused", refused, QStringLiteral("服务器 127.0.0.1 拒绝连接"), 0},
        {"HTTP 404", url(QStringLiteral("missing")), QStringLiteral("服务器回应错误 (HTTP 404)"), 404},
        {"HTTP 403", url(QStringLiteral("forbidden")), QStringLiteral("服务器回应错误 (HTTP 403)"), 403},
        {"HTTP 500", url(QStringLiteral("broken")), QStringLiteral("服务器回应错误 (HTTP 500)"), 500},
        {"HTTP 567", url(QStringLiteral("odd")), QStringLiteral("服务器回应错误 (HTTP 567)"), 567},
        {"not HTTP", url(QStringLiteral("garbage")), QStringLiteral("服务器的回应无效"), 0},
        {"no answer", url(QStringLiteral("silent")),
         QStringLiteral("服务器 127.0.0.1 长时间没有回应, 已超时"), 0},
        {"too large", url(QStringLiteral("large")), QStringLiteral("服务器的回应过大"), 200},
        {"too large, unsized", url(QStringLiteral("large, unsized")), QStringLiteral("服务器的回应过大"),
         200},
        {"too large, chunked", url(QStringLiteral("large, chunked")), QStringLiteral("服务器的回应过大"),
         200},
        {"packed chunks", url(QStringLiteral("packed chunks")),
         QStringLiteral("服务器的回应使用了不支持的传输编码"), 200},
        {"two lengths", url(QStringLiteral("two lengths")), QStringLiteral("服务器的回应无效"), 200},
        {"no address", QUrl(), QStringLiteral("地址无效"), 0},
        {"not a web address", QUrl(QStringLiteral("ftp://127.0.0.1/x")),
         QStringLiteral("地址无效: ftp://127.0.0.1/x"), 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Fetched f = fetch(get, c.url, 200 * 1024, 300);
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.error, c.error);
        EXPECT_EQ(f.status, c.status);
        EXPECT_TRUE(f.body.isEmpty());
        EXPECT_FALSE(f.endProven);
        EXPECT_FALSE(f.cutShort);
    }
}

// A packed body is unpacked, and the ceiling holds for what it unpacks to:
// a few kilobytes that unpack to megabytes are stopped at the ceiling.
TEST_F(HttpGetTest, APackedAnswerIsUnpackedWithinTheCeiling)
{
    const QByteArray text = pattern(300 * 1024);
    Response packed{200, gzip(text), Mode::Normal, 0, -1};
    packed.headers = {{"Content-Encoding", "gzip"}};
    server.setResponse(QStringLiteral("packed"), packed);
    Response packedChunks = packed;
    packedChunks.mode = Mode::Chunked;
    packedChunks.chunkBytes = 1000;
    server.setResponse(QStringLiteral("packed, chunked"), packedChunks);
    Response bomb{200, gzip(QByteArray(8 * 1024 * 1024, '\0')), Mode::Normal, 0, -1};
    bomb.headers = {{"Content-Encoding", "gzip"}};
    ASSERT_LT(bomb.body.size(), 64 * 1024);
    server.setResponse(QStringLiteral("bomb"), bomb);

    for (const QString &path : {QStringLiteral("packed"), QStringLiteral("packed, chunked")}) {
        SCOPED_TRACE(path.toStdString());
        const Fetched f = fetch(get, url(path), text.size());
        EXPECT_TRUE(f.ok) << f.error.toStdString();
        EXPECT_EQ(f.body, text);
        EXPECT_TRUE(f.endProven);
        ASSERT_FALSE(f.progress.isEmpty());
        // The announced size is the packed one: no total to show.
        EXPECT_EQ(f.progress.last(), (std::pair<qint64, qint64>(text.size(), -1)));
    }

    const qint64 ceiling = 1024 * 1024;
    const Fetched f = fetch(get, url(QStringLiteral("bomb")), ceiling);
    EXPECT_FALSE(f.ok);
    EXPECT_EQ(f.error, QStringLiteral("服务器的回应过大"));
    EXPECT_TRUE(f.body.isEmpty());
    for (const auto &[received, total] : f.progress)
        EXPECT_LE(received, ceiling);

    Response broken{200, "this is not gzip", Mode::Normal, 0, -1};
    broken.headers = {{"Content-Encoding", "gzip"}};
    server.setResponse(QStringLiteral("broken"), broken);
    const Fetched b = fetch(get, url(QStringLiteral("broken")));
    EXPECT_FALSE(b.ok);
    EXPECT_EQ(b.error, QStringLiteral("服务器的回应经过了无法解开的压缩"));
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

// Servers with certificates of the tests' own authority
// (tests/fixtures/tls): one is trusted only when that authority is given,
// for its own name only, and only while it is valid; a redirect from it
// to http is refused before anything is asked there.
TEST_F(HttpGetTest, HttpsChecksTheServersCertificateAndName)
{
    const QByteArray authority = fixture("ca.pem");
    const QByteArray key = fixture("localhost.key");
    ASSERT_FALSE(authority.isEmpty());
    HttpTestServer secure(QHostAddress::LocalHost, fixture("localhost.pem"), key);
    HttpTestServer expired(QHostAddress::LocalHost, fixture("localhost_expired.pem"), key);
    ASSERT_TRUE(secure.isListening());
    ASSERT_TRUE(expired.isListening());
    const auto at = [](const HttpTestServer &s, const char *host, const QString &path) {
        return QUrl(QStringLiteral("https://%1:%2/").arg(QLatin1String(host)).arg(s.port()) + path);
    };
    secure.setBody(QStringLiteral("x"), "secret");
    expired.setBody(QStringLiteral("x"), "secret");
    server.setBody(QStringLiteral("x"), "in the clear");
    secure.setRedirect(QStringLiteral("down"), (server.baseUrl() + QStringLiteral("x")).toLatin1());
    secure.setRedirect(QStringLiteral("along"), at(secure, "localhost", QStringLiteral("x")).toEncoded());

    const QString noTls = QStringLiteral("无法与服务器 %1 建立安全连接: ");
    const struct
    {
        const char *what;
        QUrl url;
        bool trust;
        QString error; // empty: fetched
    } cases[] = {
        {"trusted", at(secure, "localhost", QStringLiteral("x")), true, {}},
        {"redirect to https", at(secure, "localhost", QStringLiteral("along")), true, {}},
        {"another name", at(secure, "127.0.0.1", QStringLiteral("x")), true,
         noTls.arg(QStringLiteral("127.0.0.1")) + QStringLiteral("服务器的证书不属于这个地址")},
        {"unknown authority", at(secure, "localhost", QStringLiteral("x")), false,
         noTls.arg(QStringLiteral("localhost")) + QStringLiteral("服务器的证书不受信任")},
        {"expired", at(expired, "localhost", QStringLiteral("x")), true,
         noTls.arg(QStringLiteral("localhost")) + QStringLiteral("服务器的证书已过期")},
        {"redirect to http", at(secure, "localhost", QStringLiteral("down")), true,
         QStringLiteral("服务器要求转到不安全或不支持的地址, 已拒绝: ") + server.baseUrl() +
             QStringLiteral("x")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        get.setCaCertificates(c.trust ? authority : QByteArray());
        const Fetched f = fetch(get, c.url);
        EXPECT_EQ(f.ok, c.error.isEmpty());
        EXPECT_EQ(f.error, c.error);
        EXPECT_EQ(f.body, c.error.isEmpty() ? QByteArray("secret") : QByteArray());
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(expired.requests().isEmpty());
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
    ASSERT_EQ(server.requests().size(), 1);
    get.abort();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(error, QStringLiteral("下载已取消"));

    // A new get() drops the running one without a word; only the new one ends.
    server.setBody(QStringLiteral("ok"), "fine");
    get.get(url(QStringLiteral("silent")), 1024, 0);
    Fetched f = fetch(get, url(QStringLiteral("ok")));
    EXPECT_TRUE(f.ok);
    EXPECT_EQ(count, 3);

    // Stopped in the middle of a body by a receiver of its progress.
    server.setGenerated(QStringLiteral("big"), 8 * 1024 * 1024);
    const QMetaObject::Connection stopper =
        QObject::connect(&get, &HttpGet::progress, [&](qint64, qint64) { get.abort(); });
    f = fetch(get, url(QStringLiteral("big")), 16 * 1024 * 1024);
    QObject::disconnect(stopper);
    EXPECT_EQ(f.error, QStringLiteral("下载已取消"));
    EXPECT_EQ(f.progress.size(), 1);
    EXPECT_EQ(count, 4);

    // Destroyed while running, before and after the request went out, or
    // by a receiver of its progress: no finished at all.
    for (const bool reached : {false, true}) {
        auto *doomed = new HttpGet;
        bool doomedFinished = false;
        QObject::connect(doomed, &HttpGet::finished, [&] { doomedFinished = true; });
        doomed->get(url(QStringLiteral("silent")), 1024, 0);
        if (reached) {
            ASSERT_TRUE(anotherRequestWithin(server, 20000));
        }
        delete doomed;
        settle();
        EXPECT_FALSE(doomedFinished);
    }
    QPointer<HttpGet> doomed = new HttpGet;
    bool doomedFinished = false;
    QObject::connect(doomed, &HttpGet::finished, [&] { doomedFinished = true; });
    QObject::connect(doomed, &HttpGet::progress, [&] { delete doomed.data(); });
    doomed->get(url(QStringLiteral("big")), 16 * 1024 * 1024, 0);
    for (int turn = 0; turn < 1000 && doomed; ++turn)
        anotherRequestWithin(server, 10);
    EXPECT_TRUE(doomed.isNull());
    settle();
    EXPECT_FALSE(doomedFinished);
}

// The background refresh downloads on a worker thread with its own event
// loop: libcurl runs there, finished comes there, and the cookies it
// shares with the window's requests are the same.
TEST_F(HttpGetTest, ARequestRunsOnTheThreadItLivesOn)
{
    server.setHandler(QStringLiteral("first"), [](const Request &) {
        Response r;
        r.headers = {{"Set-Cookie", "visit=n42"}};
        return r;
    });
    server.setHandler(QStringLiteral("draws"), [](const Request &r) {
        Response answer{200, pattern(200 * 1024), Mode::Chunked, 0, -1, 4096};
        if (!r.headers.value("cookie").contains("visit=n42"))
            answer = {403, {}, Mode::Normal, 0, -1};
        return answer;
    });
    const auto jar = std::make_shared<HttpCookies>();
    get.setCookies(jar);
    ASSERT_TRUE(fetch(get, url(QStringLiteral("first"))).ok);

    QThread worker;
    auto *remote = new HttpGet;
    remote->setCookies(jar);
    remote->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, remote, &QObject::deleteLater);
    QEventLoop loop;
    Fetched f;
    QThread *finishedOn = nullptr;
    QObject::connect(remote, &HttpGet::finished, remote,
                     [&, remote](bool ok, const QByteArray &body, const QString &error) {
                         finishedOn = QThread::currentThread();
                         ++f.finishedCount;
                         f.ok = ok;
                         f.body = body;
                         f.error = error;
                         f.endProven = remote->endProven();
                         QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
                     });
    worker.start();
    const QUrl draws = url(QStringLiteral("draws"));
    QMetaObject::invokeMethod(remote, [remote, draws] { remote->get(draws, 1024 * 1024, 5000); });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
    worker.quit();
    worker.wait();

    EXPECT_EQ(f.finishedCount, 1);
    EXPECT_EQ(finishedOn, &worker);
    EXPECT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.body, pattern(200 * 1024));
    EXPECT_TRUE(f.endProven);
}

// Proxies are the environment's, as for every other program: http_proxy
// carries the request, no_proxy names what is reached directly.
TEST_F(HttpGetTest, ProxiesComeFromTheEnvironment)
{
    HttpTestServer proxy;
    proxy.setBody(QStringLiteral("http://draws.example.invalid/3d.txt"), "through the proxy");
    server.setBody(QStringLiteral("direct"), "straight");
    const ScopedEnvironment viaProxy("http_proxy", proxy.baseUrl().toLatin1());

    Fetched f = fetch(get, QUrl(QStringLiteral("http://draws.example.invalid/3d.txt")));
    EXPECT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.body, "through the proxy");
    EXPECT_EQ(proxy.targets(), QStringList{QStringLiteral("http://draws.example.invalid/3d.txt")});

    const ScopedEnvironment direct("no_proxy", "127.0.0.1");
    f = fetch(get, url(QStringLiteral("direct")));
    EXPECT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.body, "straight");
    EXPECT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(server.requests().size(), 1);
}

TEST(HttpGet, AServerIsReachedOverIPv6)
{
    HttpTestServer server(QHostAddress::LocalHostIPv6);
    if (!server.isListening())
        GTEST_SKIP() << "this machine has no IPv6 loopback";
    server.setBody(QStringLiteral("x"), "over IPv6");
    HttpGet get;
    const Fetched f = fetch(get, QUrl(server.baseUrl() + QStringLiteral("x")));
    EXPECT_TRUE(f.ok) << f.error.toStdString();
    EXPECT_EQ(f.body, "over IPv6");
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().headers.value("host"), "[::1]:" + QByteArray::number(server.port()));
}
