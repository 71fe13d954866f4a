#include "common/ini_file.h"
#include "common/ui/msg.h"
#include "store/draw_sources.h"
#include "store/ui/source_list_dialog.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};
const QString kServer = QStringLiteral("http://127.0.0.1:9/");

class SourceListDialogTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(DrawStore::createDatabase(dir.file(QStringLiteral("MDB.db"))));
        ASSERT_TRUE(store.addLottery(kFc));
        ASSERT_TRUE(store.appendDraws(kFc, {{QStringLiteral("2026223"), QStringLiteral("123")}}));
        dialog.prepare(kFc, kServer);
    }
    void TearDown() override { store.closeThreadConnection(); }
    QStringList shown() const
    {
        QStringList rows;
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("Source_List"));
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    QLineEdit *edit() const { return dialog.findChild<QLineEdit *>(QStringLiteral("Source_Edit")); }
    void click(const char *name) { dialog.findChild<QPushButton *>(QLatin1String(name))->click(); }
    QString stored() const
    {
        return settings.readString(kSourcesSection, kFc.name, QStringLiteral("(none)"));
    }

    TestSupport::TempFolder dir;
    DrawStore store{dir.file(QStringLiteral("MDB.db"))};
    IniFile settings{dir.file(kSettingsFileName)};
    Msg::Recorder msgs;
    SourceListDialog dialog{&settings, &store};
};

} // namespace

TEST_F(SourceListDialogTest, ReorderedAndMendedSourcesAreWrittenAndTheDefaultsAreNoEntry)
{
    const QList<DrawSource> builtIn = builtInSources(kFc.name, kServer);
    ASSERT_EQ(shown().size(), 2);
    EXPECT_EQ(dialog.sources(), builtIn);

    // The second first, then a mended address for it.
    dialog.findChild<QListWidget *>(QStringLiteral("Source_List"))->setCurrentRow(1);
    click("Btn_Up");
    EXPECT_EQ(dialog.sources(), (QList<DrawSource>{builtIn.at(1), builtIn.at(0)}));
    edit()->setText(QStringLiteral(
        "福彩JSON http://mirror.example/notice?name=3d&pageNo=1 Referer=http://mirror.example/"));
    click("Btn_Change");
    click("Btn_Ok");
    const QList<DrawSource> saved = parseSourceList(stored()).valueOr({});
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved.at(0).url, QStringLiteral("http://mirror.example/notice?name=3d&pageNo=1"));
    EXPECT_EQ(saved.at(1), builtIn.at(0));
    EXPECT_EQ(sourcesFor(settings, kFc.name, kServer).valueOr({}), saved);

    // Back to the built-in list: the player's entry goes.
    dialog.prepare(kFc, kServer);
    EXPECT_EQ(dialog.sources(), saved);
    click("Btn_Default");
    click("Btn_Ok");
    EXPECT_EQ(stored(), QStringLiteral("(none)"));
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(u'|').toStdString();
}

TEST_F(SourceListDialogTest, ASourceThatCannotBeReadIsRefusedWithItsReason)
{
    edit()->setText(QStringLiteral("网页 http://a.example/x"));
    click("Btn_Add");
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].text.contains(QStringLiteral("网页"))) << msgs.shown[0].text.toStdString();
    EXPECT_EQ(shown().size(), 2);

    // An empty list is never written.
    click("Btn_Remove");
    click("Btn_Remove");
    click("Btn_Ok");
    EXPECT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(stored(), QStringLiteral("(none)"));
}

// 测试 fetches and compares but stores nothing.
TEST_F(SourceListDialogTest, ATrialShowsWhatTheSourceGivesAndStoresNothing)
{
    TestSupport::HttpTestServer server;
    server.setBody(QStringLiteral("3d.txt"), "2026223 2026-08-21 1 2 3 3 2 1 0\n"
                                             "2026224 2026-08-22 8 6 2 9 0 3 0\n");
    edit()->setText(QStringLiteral("文本 ") + server.baseUrl() + QStringLiteral("3d.txt"));
    QSignalSpy tested(&dialog, &SourceListDialog::testFinished);
    click("Btn_Test");
    ASSERT_TRUE(tested.wait(30000));
    const QString result = dialog.findChild<QPlainTextEdit *>(QStringLiteral("Test_Result"))->toPlainText();
    EXPECT_TRUE(result.contains(QStringLiteral("没有存入任何数据"))) << result.toStdString();
    EXPECT_TRUE(result.contains(QStringLiteral("2026224 862  2026-08-22  试机号 903")))
        << result.toStdString();
    EXPECT_EQ(store.loadDraws(kFc).valueOr({}).size(), 1);

    server.setStatus(QStringLiteral("3d.txt"), 403);
    click("Btn_Test");
    ASSERT_TRUE(tested.wait(30000));
    EXPECT_TRUE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("Test_Result"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("测试失败")));
}
