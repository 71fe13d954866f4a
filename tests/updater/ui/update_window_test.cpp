#include "common/ini_file.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "support/http_test_server.h"
#include "support/print_to.h"
#include "support/test_support.h"
#include "support/update_test_server.h"
#include "updater/ui/update_window.h"

#include <QCryptographicHash>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using TestSupport::HttpTestServer;
using TestSupport::TempFolder;
using TestSupport::UpdateTestServer;

namespace {

const QString kVersionSection = QStringLiteral("软件版本号");

// A line of the list for a file whose body is known.
QByteArray line(const QByteArray &remote, const QByteArray &local, const QByteArray &body)
{
    return remote + '=' + local + '=' + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() +
           "\r\n";
}

// The updater window in a fresh program folder, talking to a local https
// server that announces version 1.1 and signs its lists with the test key
// the settings name. Message boxes are recorded, the release page is
// handed to a recorder instead of the desktop.
class UpdateWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            settings.writeString(QStringLiteral("服务器"), QStringLiteral("数据服务器"), server.secureUrl())
                .ok());
        ASSERT_TRUE(
            settings
                .writeString(kVersionSection, QStringLiteral("升级公钥"), TestSupport::testUpdatePublicKey())
                .ok());
        ASSERT_TRUE(
            settings.writeString(kVersionSection, QStringLiteral("版本号"), QStringLiteral("1.0")).ok());
        server.setBody(QStringLiteral("Soft_Ban_Bencheck.asp"), "1.1\r\n");
    }

    // Shows the window, lets its timer fire at once and waits for the end.
    std::unique_ptr<UpdateWindow> runWindow()
    {
        auto w = std::make_unique<UpdateWindow>(dir.path());
        w->updater()->setTransferTimeout(300);
        w->updater()->setCaCertificates(UpdateTestServer::authority());
        w->setUrlOpener([this](const QUrl &url) {
            opened.append(url);
            return true;
        });
        w->show();
        EXPECT_TRUE(w->isVisible());
        QSignalSpy done(w->updater(), &ReleaseUpdater::finished);
        w->startUpdate();
        EXPECT_TRUE(done.wait(20000));
        return w;
    }

    // Gives the list's texts from top to bottom. The widget is found by its object name, which
    // must stay "update_List" for this to work.
    static QStringList lines(UpdateWindow &w)
    {
        QStringList out;
        const auto *list = w.findChild<QListWidget *>(QStringLiteral("update_List"));
        for (int i = 0; i < list->count(); ++i)
            out.append(list->item(i)->text());
        return out;
    }

    TempFolder dir;
    IniFile settings{dir.file(QStringLiteral("Sys_Set.ini"))};
    UpdateTestServer server;
    Msg::Recorder messages;
    QList<QUrl> opened;
};

} // namespace

TEST_F(UpdateWindowTest, AGoodUpdateShowsEachFileAndOpensTheReleasePage)
{
    dir.write(QStringLiteral("news.html"), "<p>1.1</p>");
    ASSERT_TRUE(
        settings.writeString(kVersionSection, QStringLiteral("升级网页说明"), QStringLiteral("news.html"))
            .ok());
    server.setSignedList(QStringLiteral("tmp.txt"),
                         line("down/a", "a.txt", "a") + "\r\n" + line("down/b", "Data\\b.txt", "b"));
    server.setBody(QStringLiteral("down/a"), "a");
    server.setBody(QStringLiteral("down/b"), "b");

    const auto w = runWindow();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("最新版本号：1.1"));
    EXPECT_EQ(lines(*w),
              QStringList({QStringLiteral("文件1 当前进度: 100%"), QStringLiteral("文件2 当前进度: 100%")}));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("(2/2)"));
    EXPECT_EQ(w->findChild<QProgressBar *>(QStringLiteral("P_B"))->value(), 100);
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, QStringLiteral("软件已经升级完毕"));
    EXPECT_EQ(messages.shown.first().caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.shown.first().icon, Msg::Icon::Information);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toLocalFile(),
              QFileInfo(dir.file(QStringLiteral("news.html"))).canonicalFilePath());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dir.read(QStringLiteral("Data/b.txt")), "b");
}

TEST_F(UpdateWindowTest, FailedAndRefusedFilesAreReportedOnTheirLines)
{
    ASSERT_TRUE(settings
                    .writeString(kVersionSection, QStringLiteral("升级网页说明"),
                                 QStringLiteral("https://www.numyra.example/"))
                    .ok());
    dir.write(QStringLiteral("b.txt"), "old b");
    const QByteArray u(100000, 'u');
    server.setSignedList(QStringLiteral("tmp.txt"),
                         line("down/a", "a.txt", "a") + line("down/b", "b.txt", "b") +
                             line("down/a", "../x.txt", "a") + "   \r\n" + line("down/a", "c.txt", "not a") +
                             "down/a\r\n" + line("down/u", "u.txt", u) + line("down/a", "Data/MDB.db", "a") +
                             "down/a=d.txt\r\n");
    server.setBody(QStringLiteral("down/a"), "a");
    server.setSilent(QStringLiteral("down/b"));
    server.setResponse(QStringLiteral("down/u"), {200, u, HttpTestServer::Mode::CutLength, 0, -1});
    dir.write(QStringLiteral("Data/MDB.db"), "my draws");

    const auto w = runWindow();
    EXPECT_EQ(lines(*w), QStringList({
                             QStringLiteral("文件1 当前进度: 100%"),
                             QStringLiteral("文件2  文件下载出错"),
                             QStringLiteral("文件3  文件路径不安全,已拒绝"),
                             QStringLiteral("文件4  空行,已跳过"),
                             QStringLiteral("文件5  文件校验失败,已拒绝"),
                             QStringLiteral("文件6  缺少本地文件名,未更新"),
                             QStringLiteral("文件7  文件下载不完整,已拒绝"),
                             QStringLiteral("文件8 已更新, 原文件备份为 Data/MDB.db.bak.1"),
                             QStringLiteral("文件9  列表中没有校验值,已拒绝"),
                         }));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("(9/9)"));
    EXPECT_EQ(dir.read(QStringLiteral("Data/MDB.db.bak.1")), "my draws");
    EXPECT_EQ(messages.texts(),
              QStringList{QStringLiteral("软件升级未完成,部分文件未能更新,下次启动时将重新升级")});
    EXPECT_TRUE(opened.isEmpty()) << "the page belongs to a finished update";
    EXPECT_EQ(dir.read(QStringLiteral("b.txt")), "old b");
    EXPECT_EQ(settings.readString(kVersionSection, QStringLiteral("版本号")), QStringLiteral("1.0"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(UpdateWindowTest, SettingsThatCannotBeWrittenAtTheEndAreAnErrorNotASuccess)
{
    ASSERT_TRUE(settings
                    .writeString(kVersionSection, QStringLiteral("升级网页说明"),
                                 QStringLiteral("https://www.numyra.example/"))
                    .ok());
    server.setSignedList(QStringLiteral("tmp.txt"), line("down/a", "a.txt", "a"));
    server.setBody(QStringLiteral("down/a"), "a");
    auto w = std::make_unique<UpdateWindow>(dir.path());
    w->updater()->setCaCertificates(UpdateTestServer::authority());
    // Unreadable, and so unwritable, once the file is installed.
    QObject::connect(w->updater(), &ReleaseUpdater::entryFinished,
                     [this] { TestSupport::failReads(settings.path()); });
    w->setUrlOpener([this](const QUrl &url) {
        opened.append(url);
        return true;
    });
    w->show();
    QSignalSpy done(w->updater(), &ReleaseUpdater::finished);
    w->startUpdate();
    EXPECT_TRUE(done.wait(20000));
    TestSupport::failReads({});

    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().icon, Msg::Icon::Critical);
    EXPECT_TRUE(messages.shown.first().text.startsWith(
        QStringLiteral("升级结束时设置文件无法写入:\n文件已全部更新, 但无法记录新版本号 1.1")))
        << messages.shown.first().text.toStdString();
    EXPECT_TRUE(opened.isEmpty()) << "the page belongs to a finished update";
    EXPECT_EQ(dir.read(QStringLiteral("a.txt")), "a");
    EXPECT_EQ(settings.readString(kVersionSection, QStringLiteral("版本号")), QStringLiteral("1.0"));
    EXPECT_FALSE(w->isVisible());
}

TEST_F(UpdateWindowTest, TheWindowClosesQuietlyWhenTheVersionIsCurrent)
{
    // Replaces the 1.0 from SetUp(), so it equals the server's answer once the line break is
    // dropped.
    ASSERT_TRUE(settings.writeString(kVersionSection, QStringLiteral("版本号"), QStringLiteral("1.1")).ok());
    ASSERT_TRUE(settings
                    .writeString(kVersionSection, QStringLiteral("升级网页说明"),
                                 QStringLiteral("https://www.numyra.example/"))
                    .ok());
    // The run should cost a single request, the version query: with nothing to update, the list is
    // not fetched.
    const auto w = runWindow();
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_TRUE(lines(*w).isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(w->isVisible());
    // Without a product number in the settings, the same default as Numyra.
    EXPECT_EQ(server.targets(), QStringList{QStringLiteral("Soft_Ban_Bencheck.asp?Hao=NMY3")});
}

TEST_F(UpdateWindowTest, AnUnreachableServerIsReported)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(settings
                    .writeString(QStringLiteral("服务器"), QStringLiteral("数据服务器"),
                                 QStringLiteral("https://localhost:%1/").arg(closed.serverPort()))
                    .ok());
    closed.close();

    const auto w = runWindow();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, QStringLiteral("Numyra网站无法访问"));
    EXPECT_EQ(messages.shown.first().caption, QStringLiteral("提示"));
    EXPECT_EQ(messages.shown.first().icon, Msg::Icon::Information);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("软件升级"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(settings.readString(kVersionSection, QStringLiteral("版本号")), QStringLiteral("1.0"));
}

TEST_F(UpdateWindowTest, AMissingListIsAnErrorAndTheWindowCloses)
{
    // The version check still succeeds, so the run gets as far as the list before it fails. That
    // is a critical error, whereas an unreachable server is reported as mere information.
    const auto w = runWindow(); // the server has no list
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().icon, Msg::Icon::Critical);
    EXPECT_TRUE(messages.shown.first().text.startsWith(QStringLiteral("无法下载更新列表")));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(settings.readString(kVersionSection, QStringLiteral("版本号")), QStringLiteral("1.0"));
}

// A list without the release key's signature, or one that would come over
// plain http, installs nothing, and the box says why.
TEST_F(UpdateWindowTest, AListThatIsNotTrustedInstallsNothingAndSaysSo)
{
    HttpTestServer plain;
    const QByteArray list = line("down/a", "Numyra", "a script");
    for (HttpTestServer *s : {static_cast<HttpTestServer *>(&server), &plain}) {
        s->setBody(QStringLiteral("Soft_Ban_Bencheck.asp"), "1.1\r\n");
        s->setBody(QStringLiteral("tmp.txt"), list);
        s->setBody(QStringLiteral("tmp.txt.sig"), TestSupport::testSignatureFile(list));
        s->setBody(QStringLiteral("down/a"), "a script");
    }
    const QString prefix = QStringLiteral("更新列表未通过安全检查, 没有安装任何文件:\n");
    const struct
    {
        const char *what;
        std::function<void()> setUp;
        QString text;
    } cases[] = {
        {"no signature", [&] { server.setStatus(QStringLiteral("tmp.txt.sig"), 404); },
         prefix + QStringLiteral("无法下载更新列表的签名 tmp.txt.sig: 服务器回应错误 (HTTP 404)")},
        {"another key's signature",
         [&] {
             server.setBody(QStringLiteral("tmp.txt.sig"),
                            TestSupport::testSignatureFile(list, TestSupport::TestKey::Attacker));
         },
         prefix + QStringLiteral(
                      "更新列表的签名不符: 列表不是用 Numyra 的发布密钥签名的, 或者在传输途中被改动过")},
        {"plain http",
         [&] {
             ASSERT_TRUE(
                 settings.writeString(QStringLiteral("服务器"), QStringLiteral("数据服务器"), plain.baseUrl())
                     .ok());
         },
         prefix + QStringLiteral("数据服务器地址 %1 不是 https 安全连接: 升级文件只从安全连接下载")
                      .arg(plain.baseUrl())},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dir.write(QStringLiteral("Numyra"), "the real program");
        c.setUp();
        messages.shown.clear();
        const auto w = runWindow();
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown.first().icon, Msg::Icon::Critical);
        EXPECT_EQ(messages.shown.first().text, c.text);
        EXPECT_TRUE(lines(*w).isEmpty());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(dir.read(QStringLiteral("Numyra")), "the real program");
        EXPECT_EQ(settings.readString(kVersionSection, QStringLiteral("版本号")), QStringLiteral("1.0"));
    }
    EXPECT_FALSE(server.targets().contains(QStringLiteral("down/a")));
    EXPECT_FALSE(plain.targets().contains(QStringLiteral("down/a")));
}

TEST_F(UpdateWindowTest, ProgressLinesFollowTheDownload)
{
    // Progress reports are driven by hand: how the network chunks a
    // download is not under the test's control.
    UpdateWindow w(dir.path());
    ReleaseUpdater *u = w.updater();
    auto *bar = w.findChild<QProgressBar *>(QStringLiteral("P_B"));
    // Entry number and total: this adds a line at 0% and sets the counter. The window handles the
    // signal before emit returns, so no waiting is needed.
    emit u->entryStarted(1, 3);
    EXPECT_EQ(lines(w), QStringList{QStringLiteral("文件1 当前进度: 0%")});
    // Entry number, percentage, then bytes received.
    emit u->entryProgress(1, 42, 420);
    EXPECT_EQ(lines(w).last(), QStringLiteral("文件1 当前进度: 42%"));
    EXPECT_EQ(bar->value(), 42);
    // A new entry sets the bar back to zero, while the line of the first one stays at its last
    // value, 42%.
    emit u->entryStarted(2, 3);
    EXPECT_EQ(bar->value(), 0);
    // With -1 for the percentage the line shows the amount instead: 5220 bytes appear as 5 KB.
    emit u->entryProgress(2, -1, 5 * 1024 + 100); // no size from the server
    EXPECT_EQ(lines(w),
              QStringList({QStringLiteral("文件1 当前进度: 42%"), QStringLiteral("文件2 当前进度: 5 KB")}));
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("(2/3)"));
}
