/*
 * Drives the windows for choosing, adding and deleting lotteries and for entering, importing,
 * exporting and downloading draws, all against a real database in a temporary folder. Recorders
 * stand in for message boxes and file dialogs: a test queues the answers first, triggers the
 * action, then reads what was shown. Modal dialogs are handled by a callback registered before the
 * call that opens them. After an action the tests compare the window's own lines with the stored
 * ones, because both have to change together.
 */
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/string_grid.h"
#include "store/ui/data_management.h"
#include "store/ui/select_lottery.h"
#include "support/http_test_server.h"
#include "support/modal.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};

using TestSupport::onNextModal;

class LotteryWindows : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(DrawStore::createDatabase(dir.file(QStringLiteral("MDB.db"))));
        // kPl3 has the identifier 2, so the entry for 2 gets 99 instead. With kPl3 this makes six
        // lotteries, using 0 to 4 and 99.
        for (qint64 id : {0, 1, 2, 3, 4})
            ASSERT_TRUE(store.addLottery(
                {QStringLiteral("彩%1").arg(id), QStringLiteral("体彩"), id == 2 ? qint64(99) : id, 3}));
        ASSERT_TRUE(store.addLottery(kPl3));
    }
    void TearDown() override { store.closeThreadConnection(); }
    QStringList stored(const LotteryInfo &l) { return store.loadDraws(l).valueOr({}); }

    // Declared before the store, which takes its path from this folder.
    TestSupport::TempFolder dir;
    DrawStore store{dir.file(QStringLiteral("MDB.db"))};
    // Holds the answers to give and the messages shown. It lives as long as the test, so a test
    // with several steps clears the messages in between.
    Msg::Recorder msgs;
    Dialogs::Recorder files;
};

} // namespace

// After the message that refuses an entry, the keyboard is back in the
// field to correct, its text selected.
TEST_F(LotteryWindows, ARefusedEntryHandsTheKeyboardBackToItsField)
{
    struct Case
    {
        const char *issue;
        const char *number;
        // A pointer to member, because the dialog it applies to is only created inside the loop.
        QLineEdit *TF_DataAdd::*field;
    };
    const Case cases[] = {
        {"", "123", &TF_DataAdd::issueEdit},
        {"2024001", "", &TF_DataAdd::numberEdit},
        {"2024001", "12", &TF_DataAdd::numberEdit},
        {"20x4001", "123", &TF_DataAdd::issueEdit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.issue) + " " + c.number);
        TF_DataAdd entry(&store, kPl3, TF_DataAdd::Mode::Add, nullptr, nullptr);
        entry.show();
        // The focus widget is only defined while one of the application's windows is active, so
        // the test waits for that first.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
        entry.issueEdit->setText(QString::fromUtf8(c.issue));
        entry.numberEdit->setText(QString::fromUtf8(c.number));
        // The focus sits elsewhere when the user confirms.
        QLineEdit *other = entry.*c.field == entry.issueEdit ? entry.numberEdit : entry.issueEdit;
        // Without this the right field might have the focus already and the check below would
        // prove nothing.
        other->setFocus();
        msgs.shown.clear();
        entry.storeDraw();
        ASSERT_EQ(msgs.shown.size(), 1);
        // A refused entry must not reach the database, even when only one of the two fields is
        // wrong.
        EXPECT_TRUE(stored(kPl3).isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), entry.*c.field);
        // For the cases with an empty field both sides are empty; the selection is really tested
        // by 12 and 20x4001.
        EXPECT_EQ((entry.*c.field)->selectedText(), (entry.*c.field)->text());
    }
}

TEST_F(LotteryWindows, SelectionOpensTheChosenLotteryOrAsksForOne)
{
    TF_SelectCP w(&store);
    // An unknown name selects nothing, although the list is filled with all six lotteries.
    w.prepare(QStringLiteral("不存在"));
    EXPECT_EQ(w.lotteryList->topLevelItemCount(), 6);
    w.openSelectedLottery();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("请选择 要调出的彩种!")});
    EXPECT_FALSE(w.chosen().has_value());

    w.prepare(kPl3.name);
    ASSERT_NE(w.lotteryList->currentItem(), nullptr);
    w.openSelectedLottery();
    ASSERT_TRUE(w.chosen().has_value());
    EXPECT_EQ(w.chosen()->name, kPl3.name);
    EXPECT_EQ(w.chosen()->id, kPl3.id);
    EXPECT_EQ(w.chosen()->digits, 3);
}

TEST_F(LotteryWindows, AddProbesForAFreeIdentifierAndRefusesDuplicates)
{
    TF_SelectCP w(&store);
    w.prepare(kPl3.name);
    // Ids 0 … 4 and 99 are used; with 3 items listed probing tries 3 and 4
    // (both taken) and settles on 5.
    for (int i = 0; i < 3; ++i)
        delete w.lotteryList->topLevelItem(0);
    // The removed items are gone from the list only; their identifiers are still used in the
    // database, so the list's count is just where the search starts.
    ASSERT_TRUE(w.addLottery(QStringLiteral("新彩"), QStringLiteral("福彩")));
    const Result<std::optional<LotteryInfo>> info = store.lookupLottery(QStringLiteral("新彩"));
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->has_value());
    EXPECT_EQ((*info)->id, 5);
    EXPECT_EQ((*info)->category, QStringLiteral("福彩"));

    // Has to be registered first, because askNewLottery does not return until the dialog is
    // closed. The two refused confirmations leave the dialog open; the third is accepted and ends
    // it.
    onNextModal([](QWidget *d) {
        auto *add = qobject_cast<TF_Cpadd *>(d);
        ASSERT_NE(add, nullptr);
        add->confirm(); // empty name
        add->nameEdit->setText(QStringLiteral("新彩"));
        add->confirm(); // duplicate
        add->nameEdit->setText(QStringLiteral("体彩排列3x"));
        add->confirm();
    });
    w.askNewLottery();
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("请输入 彩票名称!"));
    // The duplicate is the lottery added directly above, so the check must know entries made since
    // the window was prepared.
    EXPECT_EQ(msgs.shown[1].text, QStringLiteral("彩票名称 有重复!"));
    EXPECT_EQ(msgs.shown[1].caption, QStringLiteral("提醒"));
    const Result<std::optional<LotteryInfo>> added = store.lookupLottery(QStringLiteral("体彩排列3x"));
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->has_value());
    // An item added since the list was filled opens with the catalogue's digit count.
    w.lotteryList->setCurrentItem(w.lotteryList->topLevelItem(w.lotteryList->topLevelItemCount() - 1));
    w.openSelectedLottery();
    ASSERT_TRUE(w.chosen().has_value());
    EXPECT_EQ(w.chosen()->digits, 3);
}

TEST_F(LotteryWindows, DeleteAsksAndCancelChangesNothing)
{
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("1"), QStringLiteral("123")));
    TF_SelectCP w(&store);
    w.prepare(kPl3.name);
    // Queued before the call, since the question is asked and answered inside it. False stands for
    // Cancel.
    msgs.answers = {false};
    w.deleteSelectedLottery();
    ASSERT_FALSE(msgs.shown.isEmpty());
    EXPECT_EQ(msgs.shown.last().buttons, Msg::Buttons::OkCancel);
    EXPECT_EQ(w.lotteryList->topLevelItemCount(), 6);
    EXPECT_EQ(stored(kPl3).size(), 1);
    msgs.answers = {true};
    w.deleteSelectedLottery();
    // List, draws and catalogue entry must all go; each is checked on its own.
    EXPECT_EQ(w.lotteryList->topLevelItemCount(), 5);
    EXPECT_TRUE(stored(kPl3).isEmpty());
    const Result<std::optional<LotteryInfo>> info = store.lookupLottery(kPl3.name);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->has_value());
}

TEST_F(LotteryWindows, EntryDialogAddsDrawsOneAfterAnother)
{
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("0099"), QStringLiteral("123")));
    TF_DataGL w(&store);
    w.prepare(kPl3, {QStringLiteral("0099 123")}, dir.path(), QStringLiteral("http://127.0.0.1:9/"));
    // Runs while enterNewDraw is waiting, so the dialog is tested with the window behind it still
    // in use.
    onNextModal([&](QWidget *d) {
        auto *add = qobject_cast<TF_DataAdd *>(d);
        ASSERT_NE(add, nullptr);
        // Suggested from the last known draw: 0099 keeps its two zeros and 99 becomes 100.
        EXPECT_EQ(add->issueEdit->text(), QStringLiteral("00100"));
        add->numberEdit->setText(QStringLiteral("12"));
        add->storeDraw();
        EXPECT_EQ(msgs.texts().last(), QStringLiteral("奖号位数不正确!"));
        add->numberEdit->setText(QStringLiteral("456"));
        // The Return key must store the draw just as the direct call below does.
        QTest::keyClick(add->numberEdit, Qt::Key_Return);
        // Stays open, ready for the next issue.
        EXPECT_EQ(add->issueEdit->text(), QStringLiteral("00101"));
        EXPECT_TRUE(add->numberEdit->text().isEmpty());
        add->numberEdit->setText(QStringLiteral("789"));
        add->storeDraw();
        // Closes the dialog so that enterNewDraw returns; the two draws stored before stay.
        add->reject();
    });
    w.enterNewDraw();
    EXPECT_TRUE(w.changed());
    EXPECT_EQ(w.drawLines(), (QStringList{QStringLiteral("0099 123"), QStringLiteral("00100 456"),
                                          QStringLiteral("00101 789")}));
    EXPECT_EQ(stored(kPl3).size(), 3);
    EXPECT_EQ(w.statusLabel->text(), QStringLiteral("共: 3 期"));
}

TEST_F(LotteryWindows, DeletingTheOnlyDrawLeavesOneEmptyRow)
{
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("1"), QStringLiteral("123")));
    TF_DataGL w(&store);
    w.prepare(kPl3, {QStringLiteral("1 123")}, dir.path(), QString());
    w.deleteSelectedDraw();
    // The count includes one row besides the empty one, so it cannot tell an empty table from one
    // with a single draw; isEmpty can.
    EXPECT_EQ(w.drawGrid->rowCount(), 2);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_TRUE(stored(kPl3).isEmpty());
    EXPECT_TRUE(w.changed());
    EXPECT_EQ(w.statusLabel->text(), QStringLiteral("共: 0 期"));
}

TEST_F(LotteryWindows, ImportReplacesAndKeepsTheLinesBeforeABadOne)
{
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("1"), QStringLiteral("111")));
    // The second line has four digits for a lottery with three, so only the first line is taken
    // and 2024003 is not reached.
    dir.write(QStringLiteral("in.txt"),
              TextFile::encodeGbk(u"2024001 3 8 1\r\n2024002 1234\r\n2024003 555\r\n"));
    files.openAnswers = {dir.file(QStringLiteral("in.txt"))};
    // Agrees to the question asked before the old draws are replaced; without it the stored draw
    // would have to stay.
    msgs.answers = {true};
    TF_DataGL w(&store);
    w.prepare(kPl3, {QStringLiteral("1 111")}, dir.path(), QString());
    w.importDraws();
    EXPECT_EQ(msgs.shown.first().caption, QStringLiteral("询问"));
    EXPECT_EQ(msgs.shown.first().buttons, Msg::Buttons::OkCancel);
    EXPECT_EQ(msgs.texts().last(), QStringLiteral("第2024002期 奖号格式有问题"));
    EXPECT_EQ(w.drawLines(), QStringList{QStringLiteral("2024001 381")});
    EXPECT_EQ(stored(kPl3), w.drawLines());

    // The chosen name has no extension; the export adds .txt, as the read below shows.
    files.saveAnswers = {dir.file(QStringLiteral("out"))};
    w.exportDraws();
    EXPECT_EQ(dir.read(QStringLiteral("out.txt")), QByteArray("2024001 381\r\n"));
}

TEST_F(LotteryWindows, OnlineUpdateStoresOnlyNewDrawsAndAlwaysSaysSo)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("2024001"), QStringLiteral("123")));
    TF_DataGL w(&store);
    w.prepare(kPl3, {QStringLiteral("2024001 123")}, dir.path(), server.baseUrl());
    // Connected before the first download, because the result arrives later through the event
    // loop. Each wait below then stands for one finished download.
    QSignalSpy done(&w, &TF_DataGL::onlineUpdateFinished);

    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n");
    w.downloadNewDraws();
    ASSERT_TRUE(done.wait(30000));
    // Nothing new was found, yet the user still gets a message, while changed stays false.
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("更新成功")});
    EXPECT_FALSE(w.changed());
    EXPECT_EQ(stored(kPl3).size(), 1);

    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 4 5 6\r\n");
    w.downloadNewDraws();
    ASSERT_TRUE(done.wait(30000));
    // 2024001 is in the download again but not stored twice; 4 5 6 is joined to 456 as in an
    // import.
    EXPECT_EQ(w.drawLines(), (QStringList{QStringLiteral("2024001 123"), QStringLiteral("2024002 456")}));
    EXPECT_EQ(stored(kPl3), w.drawLines());
    EXPECT_TRUE(w.changed());

    // A copy that cannot be written is reported; the draws still arrive.
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024002 456\r\n2024003 789\r\n");
    msgs.shown.clear();
    // Makes the write of the downloaded copy fail on purpose.
    TextFile::failWritesForTests(dir.file(QStringLiteral("~tmp_m.txt")));
    w.downloadNewDraws();
    const bool finished = done.wait(30000);
    // Switched off before the assertion, which would leave the test at once and let the failure
    // setting reach later tests.
    TextFile::failWritesForTests({});
    ASSERT_TRUE(finished);
    // One message for the copy and one for the download itself.
    ASSERT_EQ(msgs.shown.size(), 2) << msgs.texts().join(u'|').toStdString();
    EXPECT_TRUE(msgs.shown[0].text.startsWith(QStringLiteral("无法保存下载的开奖数据副本:")));
    EXPECT_TRUE(msgs.shown[0].text.contains(QStringLiteral("磁盘空间不足")));
    // 2024002 is known already, so only 2024003 is added to the two stored draws.
    EXPECT_EQ(stored(kPl3).size(), 3);

    server.setStatus(QStringLiteral("down/体彩排列3.txt"), 404);
    msgs.shown.clear();
    w.downloadNewDraws();
    ASSERT_TRUE(done.wait(30000));
    ASSERT_FALSE(msgs.shown.isEmpty());
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("无法连接Numyra服务器 可能网站目前无法正常防问!"));
    EXPECT_TRUE(msgs.shown[0].caption.isEmpty());
}
