#include "common/text_file.h"
#include "store/draw_update.h"
#include "store/source_backoff.h"
#include "support/draw_update_run.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using TestSupport::HttpTestServer;

namespace {

const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};

QByteArray fixture(const char *name)
{
    QFile f(TestSupport::sourceFolder() + QStringLiteral("tests/fixtures/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A server that cannot be trusted, playing one source after another: each
// answer ends the update in bounded time with a message that names the
// source, and nothing is stored.
class HostileSourceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(DrawStore::createDatabase(dbPath()));
        ASSERT_TRUE(store.addLottery(kFc));
        ASSERT_TRUE(store.appendDraws(kFc, {{QStringLiteral("2026223"), QStringLiteral("948")},
                                            {QStringLiteral("2026224"), QStringLiteral("862")}}));
        SourceBackoff::clear();
    }
    void TearDown() override { store.closeThreadConnection(); }
    QString dbPath() const { return dir.file(QStringLiteral("MDB.db")); }

    DrawUpdateReport run(const DrawSource &source)
    {
        DrawUpdate update;
        DrawUpdateRequest request{kFc, {source}, dbPath(), true};
        request.idleTimeoutMs = 5000;
        request.sourceDeadlineMs = 3000;
        return TestSupport::runToEnd(update, request);
    }
    // The update failed on this source, said why, and stored nothing.
    void expectRefused(const DrawUpdateReport &report, const DrawSource &source, const QString &because)
    {
        EXPECT_TRUE(report.failed());
        ASSERT_EQ(report.sourceFailures.size(), 1) << report.details().toStdString();
        EXPECT_TRUE(report.sourceFailures.first().startsWith(source.label() + QStringLiteral(": ")))
            << report.sourceFailures.first().toStdString();
        EXPECT_TRUE(report.sourceFailures.first().contains(because))
            << report.sourceFailures.first().toStdString();
        EXPECT_TRUE(report.added.isEmpty());
        EXPECT_EQ(store.loadDraws(kFc).valueOr({}).size(), 2);
    }
    DrawSource text(const QString &path) const
    {
        return {SourceFormat::Text, server.baseUrl() + path, {}, {}};
    }

    TestSupport::TempFolder dir;
    DrawStore store{dbPath()};
    HttpTestServer server;
};

const QByteArray kGoodLine = "2026225 2026-08-23 1 2 3 3 2 1 0\n";

} // namespace

TEST_F(HostileSourceTest, AnswersThatNeverEndOrAreTooLargeAreGivenUp)
{
    // Without a length, until the ceiling.
    server.setGenerated(QStringLiteral("endless"), 64LL * 1024 * 1024, false);
    expectRefused(run(text(QStringLiteral("endless"))), text(QStringLiteral("endless")),
                  QStringLiteral("过大"));
    // Announced: refused before any of it is read.
    server.setGenerated(QStringLiteral("huge"), 2LL * 1024 * 1024 * 1024, true);
    expectRefused(run(text(QStringLiteral("huge"))), text(QStringLiteral("huge")), QStringLiteral("过大"));
    // A byte a second keeps the connection alive but never ends in time.
    server.setResponse(QStringLiteral("drip"), {200, kGoodLine, HttpTestServer::Mode::Drip, 0, -1});
    expectRefused(run(text(QStringLiteral("drip"))), text(QStringLiteral("drip")),
                  QStringLiteral("答复太慢"));
    // Never a word.
    server.setSilent(QStringLiteral("silent"));
    expectRefused(run(text(QStringLiteral("silent"))), text(QStringLiteral("silent")), QString());
}

TEST_F(HostileSourceTest, AMillionLinesOfNothingAreRefused)
{
    QByteArray lines;
    lines.reserve(2'000'000);
    for (int i = 0; i < 1'000'000; ++i)
        lines += "x\n";
    server.setBody(QStringLiteral("lines"), lines);
    expectRefused(run(text(QStringLiteral("lines"))), text(QStringLiteral("lines")), QString());
}

// Redirects to local files, other schemes and other services of this
// machine are never followed; the service is never asked.
TEST_F(HostileSourceTest, RedirectsOutOfTheSourceAreRefused)
{
    HttpTestServer otherService;
    otherService.setBody(QStringLiteral("admin"), "2026225 2026-08-23 1 2 3 3 2 1 0\n");
    const struct
    {
        const char *name;
        QByteArray to;
    } cases[] = {
        {"a local file", "file:///etc/passwd"},
        {"another scheme", "gopher://127.0.0.1/"},
        {"another service of this machine", otherService.baseUrl().toUtf8() + "admin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.setRedirect(QStringLiteral("moved"), c.to);
        expectRefused(run(text(QStringLiteral("moved"))), text(QStringLiteral("moved")),
                      QStringLiteral("转到"));
    }
    EXPECT_TRUE(otherService.requests().isEmpty());
    // A loop ends too.
    server.setRedirect(QStringLiteral("loop"), server.baseUrl().toUtf8() + "loop");
    expectRefused(run(text(QStringLiteral("loop"))), text(QStringLiteral("loop")), QString());
}

// A TLS server that never finishes its handshake, and one whose
// certificate is not for the address asked.
TEST_F(HostileSourceTest, SecureSourcesThatCannotBeTrustedAreGivenUp)
{
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> held;
    QObject::connect(&mute, &QTcpServer::newConnection, [&] { held.append(mute.nextPendingConnection()); });
    const DrawSource slow{
        SourceFormat::Text, QStringLiteral("https://127.0.0.1:%1/3d.txt").arg(mute.serverPort()), {}, {}};
    expectRefused(run(slow), slow, QString());

    HttpTestServer secure(QHostAddress::LocalHost, fixture("tls/localhost.pem"),
                          fixture("tls/localhost.key"));
    ASSERT_TRUE(secure.isListening());
    secure.setBody(QStringLiteral("3d.txt"), kGoodLine);
    const DrawSource wrongName{
        SourceFormat::Text, QStringLiteral("https://127.0.0.1:%1/3d.txt").arg(secure.port()), {}, {}};
    expectRefused(run(wrongName), wrongName, QStringLiteral("安全连接"));
    EXPECT_TRUE(secure.requests().isEmpty());
}

// Page 1 reads, page 2 is a page of another format: the source is refused
// whole, its first page included.
TEST_F(HostileSourceTest, ASourceThatChangesItsFormatOnTheNextPageIsRefusedWhole)
{
    server.setHandler(QStringLiteral("cwl"), [](const HttpTestServer::Request &r) {
        HttpTestServer::Response answer;
        if (r.query.queryItemValue(QStringLiteral("pageNo")) == u"1") {
            QByteArray result;
            for (int i = 0; i < 100; ++i) {
                if (!result.isEmpty())
                    result += ',';
                result += R"({"code":")" + QByteArray::number(2026324 - i) +
                          R"(","red":"1,2,3","date":"2026-08-23"})";
            }
            answer.body = R"({"state":0,"pageCount":2,"result":[)" + result + "]}";
        } else {
            answer.body = "<!DOCTYPE html><html><body>访问过于频繁</body></html>";
        }
        return answer;
    });
    const DrawSource cwl{SourceFormat::CwlJson,
                         server.baseUrl() + QStringLiteral("cwl?name=3d&pageNo=1&pageSize=100"),
                         {},
                         {}};
    expectRefused(run(cwl), cwl, QStringLiteral("第 2 页"));
}
