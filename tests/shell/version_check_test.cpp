#include "shell/version_check.h"

#include "support/http_test_server.h"
#include "support/print_to.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct VersionCase
{
    const char16_t *answer;
    const char16_t *installed;
    bool newVersion;
};

TEST(VersionCheck, OnlyAnotherVersionStringAnnouncesAnUpdate)
{
    const VersionCase cases[] = {
        {u"1.0", u"1.0", false},
        // Services end the body with a line break; that is the same version.
        {u"1.0\r\n", u"1.0", false},
        {u"1.0 \n", u"1.0", false},
        {u"2.0", u"1.0", true},
        {u"2.0\r\n", u"1.0", true},
        {u"V1.0", u"v1.0", true}, // compared exactly
        {u"1.0", u"", true},      // first run: nothing installed yet
        {u"", u"1.0", false},     // failed request
        {u"\r\n", u"1.0", false},
        // A page instead of a version string is not an announcement.
        {u"<html>\r\n<body>Not here</body>\r\n</html>\r\n", u"1.0", false},
        // Nor one on a single line, as a proxy's error page comes.
        {u"<!DOCTYPE html><html><body>502 Bad Gateway</body></html>\r\n", u"1.0", false},
    };
    for (const VersionCase &c : cases) {
        const QString answer = QString::fromUtf16(c.answer);
        EXPECT_EQ(VersionCheck::isNewVersion(answer, QString::fromUtf16(c.installed)), c.newVersion)
            << "answer " << answer.toStdString() << " installed "
            << QString::fromUtf16(c.installed).toStdString();
    }
}

// Runs one check to its answer (the guard only ends a hung test).
QString runCheck(VersionChecker &checker, const QUrl &url)
{
    QStringList answers;
    QEventLoop loop;
    // The lambda refers to locals of this call while the checker outlives it, so the connection
    // must not survive the return. The loop as context object and the explicit disconnect both see
    // to that.
    const auto connection =
        QObject::connect(&checker, &VersionChecker::finished, &loop, [&](const QString &answer) {
            answers.append(answer);
            loop.quit();
        });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    // The answer has to come from the event loop: a quit called before exec has no effect, and the
    // run would then last until the 30 second guard.
    checker.start(url);
    loop.exec();
    QObject::disconnect(connection);
    // ASSERT cannot be used in a function that returns a value, so the empty list is handled
    // below. The marker keeps a timeout apart from a check that answered with an empty string.
    EXPECT_EQ(answers.size(), 1);
    return answers.isEmpty() ? u"<none>"_s : answers.first();
}

TEST(VersionChecker, ReturnsTheBodyAndAsksPastCaches)
{
    TestSupport::HttpTestServer server;
    server.setBody(u"Soft_Ban_Bencheck.asp"_s, "1.1\r\n");
    VersionChecker checker;
    EXPECT_EQ(runCheck(checker, QUrl(server.baseUrl() + u"Soft_Ban_Bencheck.asp?Hao=NMY3"_s)), u"1.1\r\n"_s);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().target, u"Soft_Ban_Bencheck.asp?Hao=NMY3"_s);
    EXPECT_EQ(server.requests().first().headers.value("cache-control"), QByteArray("no-cache"));
    EXPECT_FALSE(checker.isRunning());
}

TEST(VersionChecker, EveryFailureAnswersEmpty)
{
    TestSupport::HttpTestServer server;
    server.setBody(u"Soft_Ban_Bencheck.asp"_s, "2.0", 500);
    VersionChecker checker;
    // The 500 reply carries the body 2.0, which would count as a new version if the status were
    // ignored.
    EXPECT_EQ(runCheck(checker, QUrl(server.baseUrl() + u"Soft_Ban_Bencheck.asp?Hao=x"_s)), QString());
    EXPECT_EQ(runCheck(checker, QUrl(server.baseUrl() + u"missing.asp"_s)), QString()); // 404

    // Nobody listening on the port.
    QTcpServer closed;
    // Listening without a port number lets the system pick a free one; after the close that number
    // is known and nobody listens on it.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(runCheck(checker, QUrl(u"http://127.0.0.1:%1/Soft_Ban_Bencheck.asp"_s.arg(port))), QString());

    // Even an invalid URL must answer through finished, since runCheck expects exactly one signal.
    EXPECT_EQ(runCheck(checker, QUrl()), QString());
}

TEST(VersionChecker, AbortedCheckNeverAnswers)
{
    TestSupport::HttpTestServer server;
    server.setSilent(u"Soft_Ban_Bencheck.asp"_s);
    VersionChecker checker;
    int answers = 0;
    QObject::connect(&checker, &VersionChecker::finished, [&] { ++answers; });
    QEventLoop loop;
    // Quitting when the request reaches the server makes sure that abort hits a check under way,
    // not one still waiting to be sent.
    QObject::connect(&server, &TestSupport::HttpTestServer::requestReceived, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    checker.start(QUrl(server.baseUrl() + u"Soft_Ban_Bencheck.asp"_s));
    loop.exec();
    ASSERT_EQ(server.requests().size(), 1);
    checker.abort();
    EXPECT_FALSE(checker.isRunning());
    // Let the aborted reply wind down; its answer must not arrive.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(answers, 0);
}

} // namespace
