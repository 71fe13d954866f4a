#include "cli/cli_run.h"
#include "common/ini_file.h"
#include "common/text_file.h"
#include "store/draw_sources.h"
#include "store/draw_store.h"
#include "support/http_test_server.h"

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

using TestSupport::HttpTestServer;

namespace {

const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};

// A program folder of the test's with the numyra-cli, a database holding
// the first draws of a short history and settings whose sources are the
// local server.
class UpdateCli : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(copyCliInto(dir.path()));
        ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("Data"))));
        ASSERT_TRUE(DrawStore::createDatabase(dbPath()));
        ASSERT_TRUE(store.addLottery(kFc));
        ASSERT_TRUE(store.appendDraws(kFc, {{QStringLiteral("2026220"), QStringLiteral("123")},
                                            {QStringLiteral("2026221"), QStringLiteral("456")}}));
        store.closeThreadConnection();
        IniFile settings(dir.file(kSettingsFileName));
        ASSERT_TRUE(settings.writeString(QStringLiteral("DangQianCp"), QStringLiteral("Cpname"), kFc.name));
        ASSERT_TRUE(settings.writeString(kSourcesSection, kFc.name,
                                         QStringLiteral("文本 %1a.txt;文本 %1b.txt").arg(server.baseUrl())));
    }
    QString dbPath() const { return dir.file(QStringLiteral("Data/MDB.db")); }

    // Runs it while the test's event loop serves its requests.
    CliRun run(const QStringList &args)
    {
        QProcess p;
        QEventLoop loop;
        QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, &QEventLoop::quit);
        p.start(dir.file(QStringLiteral("numyra-cli")), args);
        loop.exec();
        EXPECT_EQ(p.state(), QProcess::NotRunning);
        return {p.exitCode(), p.exitStatus(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }
    QStringList stored() { return store.loadDraws(kFc).valueOr({}); }

    TestSupport::TempFolder dir;
    DrawStore store{dbPath()};
    HttpTestServer server;
};

const QByteArray kHistory = "2026220 2026-08-18 1 2 3 3 2 1 100 0\n"
                            "2026221 2026-08-19 4 5 6 6 5 4 100 0\n"
                            "2026222 2026-08-20 7 8 9 9 8 7 100 0\n"
                            "2026223 2026-08-21 0 1 2 2 1 0 100 0\n";

} // namespace

TEST_F(UpdateCli, AddsTheNewDrawsAndPrintsThem)
{
    server.setBody(QStringLiteral("a.txt"), kHistory);
    server.setBody(QStringLiteral("b.txt"), kHistory);
    const CliRun r = run({QStringLiteral("update")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("2026222\t2026-08-20\t789\t987\n2026223\t2026-08-21\t012\t210\n"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("新增 2 期"))) << r.err.toStdString();
    EXPECT_EQ(stored().size(), 4);

    // And draws prints them with what the sources told.
    const CliRun draws = run({QStringLiteral("draws"), QStringLiteral("--last"), QStringLiteral("2")});
    EXPECT_EQ(draws.exitCode, 0) << draws.err.toStdString();
    EXPECT_EQ(draws.out, r.out);

    const CliRun again = run({QStringLiteral("update"), QStringLiteral("--lottery"), kFc.name});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.isEmpty());
    EXPECT_TRUE(again.err.contains(QStringLiteral("已是最新"))) << again.err.toStdString();
}

TEST_F(UpdateCli, EverySourceFailingIsStatusFourAndNamesEachSource)
{
    server.setStatus(QStringLiteral("a.txt"), 403);
    server.setBody(QStringLiteral("b.txt"), "<html>维护中</html>");
    const CliRun r = run({QStringLiteral("update")});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.out.isEmpty());
    const QString host = QUrl(server.baseUrl()).authority();
    EXPECT_TRUE(r.err.contains(QStringLiteral("文本 %1/a.txt: ").arg(host))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("文本 %1/b.txt: ").arg(host))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("403"))) << r.err.toStdString();
    EXPECT_EQ(stored().size(), 2);
}

TEST_F(UpdateCli, AWrongCommandLineIsStatusTwo)
{
    for (const QStringList &args :
         {QStringList{QStringLiteral("update"), QStringLiteral("--lottery"), QStringLiteral("没有这个彩票")},
          QStringList{QStringLiteral("update"), QStringLiteral("extra")},
          QStringList{QStringLiteral("update"), QStringLiteral("--last"), QStringLiteral("3")}}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(u' ').toStdString() << r.err.toStdString();
    }
    EXPECT_TRUE(server.requests().isEmpty());
}
