#include "common/ini_file.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/string_grid.h"
#include "store/draw_history.h"
#include "store/draw_sources.h"
#include "store/source_answers.h"
#include "store/ui/data_management.h"
#include "store/ui/select_lottery.h"
#include "support/controls.h"
#include "support/http_test_server.h"
#include "support/modal.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestSupport::control;

namespace {

const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};
const LotteryInfo kPl5{QStringLiteral("体彩排列5"), QStringLiteral("体彩"), 3, 5};

// The width in device pixels of the dark pixels (text) in area of image.
int inkWidth(const QImage &image, const QRect &area)
{
    int left = area.right() + 1, right = area.left() - 1;
    for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
        for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
            if (qGray(image.pixel(x, y)) < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

QRect scaled(const QRect &r, qreal ratio)
{
    return QRect(QPoint(int(r.left() * ratio), int(r.top() * ratio)), r.size() * ratio);
}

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

    TestSupport::TempFolder dir;
    DrawStore store{dir.file(QStringLiteral("MDB.db"))};
    IniFile settings{dir.file(kSettingsFileName)};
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
        const char *field; // the refused field's objectName
    };
    const Case cases[] = {
        {"", "123", "Qhao"},
        {"2024001", "", "K_Haom"},
        {"2024001", "12", "K_Haom"},
        {"20x4001", "123", "Qhao"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.issue) + " " + c.number);
        TF_DataAdd entry(&store, kPl3, TF_DataAdd::Mode::Add, nullptr, nullptr);
        entry.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&entry));
        control<QLineEdit>(entry, "Qhao")->setText(QString::fromUtf8(c.issue));
        control<QLineEdit>(entry, "K_Haom")->setText(QString::fromUtf8(c.number));
        // The focus sits elsewhere when the user confirms.
        QLineEdit *field = control<QLineEdit>(entry, c.field);
        QLineEdit *other = field == control<QLineEdit>(entry, "Qhao") ? control<QLineEdit>(entry, "K_Haom")
                                                                      : control<QLineEdit>(entry, "Qhao");
        other->setFocus();
        msgs.shown.clear();
        entry.storeDraw();
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_TRUE(stored(kPl3).isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_EQ(field->selectedText(), field->text());
    }
}

TEST_F(LotteryWindows, SelectionOpensTheChosenLotteryOrAsksForOne)
{
    TF_SelectCP w(&store);
    w.prepare(QStringLiteral("不存在"));
    EXPECT_EQ(control<QTreeWidget>(w, "ListView_Tj")->topLevelItemCount(), 6);
    w.openSelectedLottery();
    EXPECT_EQ(msgs.texts(), QStringList{QStringLiteral("请选择 要调出的彩种!")});
    EXPECT_FALSE(w.chosen().has_value());

    w.prepare(kPl3.name);
    ASSERT_NE(control<QTreeWidget>(w, "ListView_Tj")->currentItem(), nullptr);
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
        delete control<QTreeWidget>(w, "ListView_Tj")->topLevelItem(0);
    ASSERT_TRUE(w.addLottery(QStringLiteral("新彩"), QStringLiteral("福彩")));
    const Result<std::optional<LotteryInfo>> info = store.lookupLottery(QStringLiteral("新彩"));
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->has_value());
    EXPECT_EQ((*info)->id, 5);
    EXPECT_EQ((*info)->category, QStringLiteral("福彩"));

    onNextModal([](QWidget *d) {
        auto *add = qobject_cast<TF_Cpadd *>(d);
        ASSERT_NE(add, nullptr);
        add->confirm(); // empty name
        control<QLineEdit>(*add, "Cp_Name")->setText(QStringLiteral("新彩"));
        add->confirm(); // duplicate
        control<QLineEdit>(*add, "Cp_Name")->setText(QStringLiteral("体彩排列3x"));
        add->confirm();
    });
    w.askNewLottery();
    ASSERT_EQ(msgs.shown.size(), 2);
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("请输入 彩票名称!"));
    EXPECT_EQ(msgs.shown[1].text, QStringLiteral("彩票名称 有重复!"));
    EXPECT_EQ(msgs.shown[1].caption, QStringLiteral("提醒"));
    const Result<std::optional<LotteryInfo>> added = store.lookupLottery(QStringLiteral("体彩排列3x"));
    ASSERT_TRUE(added);
    EXPECT_TRUE(added->has_value());
    // An item added since the list was filled opens with the catalogue's digit count.
    control<QTreeWidget>(w, "ListView_Tj")
        ->setCurrentItem(control<QTreeWidget>(w, "ListView_Tj")
                             ->topLevelItem(control<QTreeWidget>(w, "ListView_Tj")->topLevelItemCount() - 1));
    w.openSelectedLottery();
    ASSERT_TRUE(w.chosen().has_value());
    EXPECT_EQ(w.chosen()->digits, 3);
}

TEST_F(LotteryWindows, DeleteAsksAndCancelChangesNothing)
{
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("1"), QStringLiteral("123")));
    TF_SelectCP w(&store);
    w.prepare(kPl3.name);
    msgs.answers = {false};
    w.deleteSelectedLottery();
    ASSERT_FALSE(msgs.shown.isEmpty());
    EXPECT_EQ(msgs.shown.last().buttons, Msg::Buttons::OkCancel);
    EXPECT_EQ(control<QTreeWidget>(w, "ListView_Tj")->topLevelItemCount(), 6);
    EXPECT_EQ(stored(kPl3).size(), 1);
    msgs.answers = {true};
    w.deleteSelectedLottery();
    EXPECT_EQ(control<QTreeWidget>(w, "ListView_Tj")->topLevelItemCount(), 5);
    EXPECT_TRUE(stored(kPl3).isEmpty());
    const Result<std::optional<LotteryInfo>> info = store.lookupLottery(kPl3.name);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->has_value());
}

TEST_F(LotteryWindows, EntryDialogAddsDrawsOneAfterAnother)
{
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("0099"), QStringLiteral("123")));
    TF_DataGL w(&store, &settings);
    w.prepare({kPl3, {QStringLiteral("0099 123")}}, dir.path(), QStringLiteral("http://127.0.0.1:9/"));
    onNextModal([&](QWidget *d) {
        auto *add = qobject_cast<TF_DataAdd *>(d);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(control<QLineEdit>(*add, "Qhao")->text(), QStringLiteral("00100"));
        control<QLineEdit>(*add, "K_Haom")->setText(QStringLiteral("12"));
        add->storeDraw();
        EXPECT_EQ(msgs.texts().last(), QStringLiteral("奖号位数不正确!"));
        control<QLineEdit>(*add, "K_Haom")->setText(QStringLiteral("456"));
        QTest::keyClick(control<QLineEdit>(*add, "K_Haom"), Qt::Key_Return);
        // Stays open, ready for the next issue.
        EXPECT_EQ(control<QLineEdit>(*add, "Qhao")->text(), QStringLiteral("00101"));
        EXPECT_TRUE(control<QLineEdit>(*add, "K_Haom")->text().isEmpty());
        control<QLineEdit>(*add, "K_Haom")->setText(QStringLiteral("789"));
        add->storeDraw();
        add->reject();
    });
    w.enterNewDraw();
    EXPECT_TRUE(w.changed());
    EXPECT_EQ(w.drawLines(), (QStringList{QStringLiteral("0099 123"), QStringLiteral("00100 456"),
                                          QStringLiteral("00101 789")}));
    EXPECT_EQ(stored(kPl3).size(), 3);
    EXPECT_EQ(control<QLabel>(w, "Status_Label")->text(), QStringLiteral("共: 3 期"));
}

TEST_F(LotteryWindows, DeletingTheOnlyDrawLeavesOneEmptyRow)
{
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("1"), QStringLiteral("123")));
    TF_DataGL w(&store, &settings);
    w.prepare({kPl3, {QStringLiteral("1 123")}}, dir.path(), QString());
    w.deleteSelectedDraw();
    EXPECT_EQ(control<StringGrid>(w, "View_SG")->rowCount(), 2);
    EXPECT_TRUE(w.isEmpty());
    EXPECT_TRUE(stored(kPl3).isEmpty());
    EXPECT_TRUE(w.changed());
    EXPECT_EQ(control<QLabel>(w, "Status_Label")->text(), QStringLiteral("共: 0 期"));
}

// 导入 覆盖 (yes to replacing, then to its confirmation) replaces the draws with every
// draw of the file. A file without a single one is refused before anything
// is deleted; one with lines that are no draw says how many it skips and
// what it keeps, and a no changes nothing.
TEST_F(LotteryWindows, ImportReplacingNeverEmptiesTheDrawsByMistake)
{
    QStringList old;
    for (int i = 0; i < 50; ++i)
        old.append(u"%1 %2"_s.arg(2024001 + i).arg(i * 7 % 1000, 3, 10, QLatin1Char('0')));
    // The same bytes at every run, as a file of another kind is.
    QByteArray binary;
    quint32 x = 7;
    for (int i = 0; i < 65536; ++i) {
        x = x * 1103515245u + 12345u;
        binary.append(char(x >> 24));
    }
    QByteArray utf16 = "\xff\xfe";
    for (const QChar c : u"2026001 123\r\n2026002 456\r\n"_s)
        utf16.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    QByteArray joined;
    for (int i = 0; i < 100000; ++i)
        joined += QByteArray::number(2026001 + i) + " 123 ";
    const QByteArray padded = "2026001 123" + QByteArray(kMaxSourceLineBytes, ' ') + "\r\n";
    const QByteArray gbk = TextFile::encodeGbk(u"体彩排列3 历史开奖号码\r\n说明: 每行一期\r\n"_s) +
                           binary.left(300).replace('\n', ' ').replace('\r', ' ') + "\r\n" +
                           TextFile::encodeGbk(u"2026001 1 2 3\r\n开奖号码以官方公布为准\r\n"_s);
    const QString refused = u"文件中没有 体彩排列3 的开奖数据 (每行 \"期号 号码\", 号码为 3 位数字), "
                            u"未导入, 现有的开奖数据不变。"_s;
    const QString skipping = u"文件中有 4 行不是 体彩排列3 的开奖数据 (从第 1 行起), 将被跳过。\n"
                             u"覆盖后 体彩排列3 只有文件中的 1 期开奖数据, 现有的 50 期将被删除。\n\n"
                             u"确定要覆盖吗?"_s;
    struct Case
    {
        const char *name;
        QByteArray file;
        bool replace;     // the answer to the question that says what is skipped
        QString said;     // the box after the two questions; empty: none
        QStringList kept; // the draws afterwards
    };
    const Case cases[] = {
        {"NUL bytes only", QByteArray(10000, '\0'), true, refused, old},
        {"UTF-16 LE with its BOM", utf16, true, refused, old},
        {"a binary file", binary, true, refused, old},
        {"one endless line", joined, true, refused, old},
        {"a draw padded past the line ceiling", padded, true, refused, old},
        {"a GBK file with one draw among garbage, answered no", gbk, false, skipping, old},
        {"a GBK file with one draw among garbage, answered yes", gbk, true, skipping, {u"2026001 123"_s}},
        {"draws only",
         TextFile::encodeGbk(u"2026001 3 8 1\r\n\r\n2026002 555\r\n"_s),
         true,
         {},
         {u"2026001 381"_s, u"2026002 555"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(store.clearLottery(kPl3));
        QList<DrawEntry> entries;
        for (const QString &line : old)
            entries.append({line.section(u' ', 0, 0), line.section(u' ', 1)});
        ASSERT_TRUE(store.appendDraws(kPl3, entries));
        ASSERT_TRUE(dir.write(u"in.txt"_s, c.file));
        files.openAnswers = {dir.file(u"in.txt"_s)};
        msgs.shown.clear();
        msgs.answers = {true, true, c.replace};
        TF_DataGL w(&store, &settings);
        w.prepare(Load_Lottery(store, kPl3).valueOr({}), dir.path(), QString());
        w.importDraws();
        ASSERT_GE(msgs.shown.size(), 2);
        EXPECT_EQ(msgs.shown[0].buttons, Msg::Buttons::YesNo);
        EXPECT_TRUE(msgs.shown[0].text.startsWith(u"用文件中的开奖数据覆盖当前数据吗?"_s))
            << msgs.shown[0].text.toStdString();
        EXPECT_EQ(msgs.shown[1].caption, u"询问"_s);
        EXPECT_EQ(msgs.shown[1].text, u"本次导入将覆盖当前数据 确定吗?"_s);
        EXPECT_EQ(msgs.shown[1].buttons, Msg::Buttons::OkCancel);
        if (c.said.isEmpty()) {
            EXPECT_EQ(msgs.shown.size(), 2); // every line a draw: nothing more to ask
        } else {
            ASSERT_GE(msgs.shown.size(), 3);
            EXPECT_EQ(msgs.shown[2].text, c.said);
            EXPECT_EQ(msgs.shown[2].buttons, c.said == refused ? Msg::Buttons::Ok : Msg::Buttons::OkCancel);
            // Yes to skipping: once done, what was skipped is said again.
            EXPECT_EQ(msgs.shown.size(), c.said == skipping && c.replace ? 4 : 3);
            if (msgs.shown.size() == 4) {
                EXPECT_TRUE(msgs.shown[3].text.startsWith(u"已导入 1 期, 跳过了 4 行"_s))
                    << msgs.shown[3].text.toStdString();
            }
        }
        EXPECT_EQ(stored(kPl3), c.kept);
        EXPECT_EQ(w.drawLines(), c.kept);
        EXPECT_EQ(w.changed(), c.kept != old);
        store.closeThreadConnection();
    }

    // What is imported exports as it is stored.
    TF_DataGL w(&store, &settings);
    w.prepare(Load_Lottery(store, kPl3).valueOr({}), dir.path(), QString());
    files.saveAnswers = {dir.file(u"out"_s)};
    w.exportDraws();
    EXPECT_EQ(dir.read(u"out.txt"_s), QByteArray("2026001 381\r\n2026002 555\r\n"));
}

// 清空 asks first; no leaves every draw.
TEST_F(LotteryWindows, ClearingAsksFirst)
{
    ASSERT_TRUE(store.appendDraws(kPl3, {{u"2026001"_s, u"123"_s}, {u"2026002"_s, u"456"_s}}));
    TF_DataGL w(&store, &settings);
    w.prepare(Load_Lottery(store, kPl3).valueOr({}), dir.path(), QString());
    for (const bool yes : {false, true}) {
        msgs.shown.clear();
        msgs.answers = {yes};
        w.clearAllDraws();
        ASSERT_EQ(msgs.shown.size(), 1);
        EXPECT_EQ(msgs.shown[0].text, u"将删除 体彩排列3 的全部 2 期开奖数据, 确定吗?"_s);
        EXPECT_EQ(stored(kPl3).size(), yes ? 0 : 2);
        EXPECT_EQ(w.isEmpty(), yes);
        EXPECT_EQ(w.changed(), yes);
    }
}

// 追加, the default, adds what is newer than the newest draw with the checks
// of a download: a draw the player typed stays, a gap stops the file there.
TEST_F(LotteryWindows, ImportAppendsOnlyNewerDrawsAndKeepsTypedOnes)
{
    ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("2026223"), QStringLiteral("111")},
                                         {QStringLiteral("2026224"), QStringLiteral("222")}}));
    struct Case
    {
        const char *name;
        const char16_t *file;
        QStringList stored;
        const char16_t *told; // in the box
    };
    const Case cases[] = {
        {"newer draws, the typed one differs",
         u"2026223 999\r\n2026224 2 2 2\r\n2026225 333\r\n2026226 444\r\n",
         {u"2026223 111"_s, u"2026224 222"_s, u"2026225 333"_s, u"2026226 444"_s},
         u"与已存数据不同"},
        {"a gap",
         u"2026224 222\r\n2026226 444\r\n",
         {u"2026223 111"_s, u"2026224 222"_s},
         u"缺少 2026225 期"},
        {"the published columns",
         u"2026225 2026-08-23 3 3 3 0 0\r\n",
         {u"2026223 111"_s, u"2026224 222"_s, u"2026225 333"_s},
         u"新增 1 期"},
        {"a wrong digit count", u"2026225 33\r\n", {u"2026223 111"_s, u"2026224 222"_s}, u"文件未能导入"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(QStringLiteral("in.txt"), TextFile::encodeGbk(QString::fromUtf16(c.file)));
        files.openAnswers = {dir.file(QStringLiteral("in.txt"))};
        msgs.shown.clear();
        msgs.answers = {false}; // not replacing: 追加, the default
        TF_DataGL w(&store, &settings);
        w.prepare(Load_Lottery(store, kPl3).valueOr({}), dir.path(), QString());
        w.importDraws();
        EXPECT_EQ(stored(kPl3), c.stored);
        EXPECT_EQ(w.drawLines(), c.stored);
        EXPECT_TRUE(msgs.texts().last().contains(QString::fromUtf16(c.told)))
            << msgs.texts().last().toStdString();
        store.closeThreadConnection();
        ASSERT_TRUE(store.clearLottery(kPl3));
        ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("2026223"), QStringLiteral("111")},
                                             {QStringLiteral("2026224"), QStringLiteral("222")}}));
    }
}

// The update's progress names the source it reads as the settings have
// it: shown as plain text.
TEST_F(LotteryWindows, TheUpdatesProgressShowsAsItStands)
{
    TF_DataGL w(&store, &settings);
    EXPECT_EQ(control<QLabel>(w, "Wait_Label")->textFormat(), Qt::PlainText);
}

TEST_F(LotteryWindows, OnlineUpdateStoresOnlyNewDrawsAndSaysWhatHappened)
{
    TestSupport::HttpTestServer server;
    ASSERT_TRUE(settings.writeString(kSourcesSection, kPl3.name,
                                     QStringLiteral("列表 %1down/体彩排列3.txt").arg(server.baseUrl())));
    ASSERT_TRUE(store.appendDrawRecords(
        kPl3, {{QStringLiteral("2024001"), QStringLiteral("123"), QStringLiteral("2024-01-01"), QString()}}));
    TF_DataGL w(&store, &settings);
    w.prepare(Load_Lottery(store, kPl3).valueOr({}), dir.path(), server.baseUrl());
    QSignalSpy done(&w, &TF_DataGL::onlineUpdateFinished);

    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n");
    w.downloadNewDraws();
    ASSERT_TRUE(done.wait(30000));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].caption, QStringLiteral("网上更新"));
    EXPECT_EQ(msgs.shown[0].text, QStringLiteral("体彩排列3: 已是最新, 最新一期 2024001 (2024-01-01)。"));
    EXPECT_FALSE(w.changed());
    EXPECT_EQ(stored(kPl3).size(), 1);

    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024001 123\r\n2024002 4 5 6\r\n");
    msgs.shown.clear();
    w.downloadNewDraws();
    ASSERT_TRUE(done.wait(30000));
    EXPECT_TRUE(msgs.texts().value(0).contains(QStringLiteral("新增 1 期 (2024002 至 2024002), 来自 列表")))
        << msgs.texts().join(u'|').toStdString();
    EXPECT_EQ(w.drawLines(), (QStringList{QStringLiteral("2024001 123"), QStringLiteral("2024002 456")}));
    EXPECT_EQ(stored(kPl3), w.drawLines());
    EXPECT_TRUE(w.changed());
    // The date of the draw shown stays beside it when new draws arrive.
    EXPECT_EQ(control<StringGrid>(w, "View_SG")->cell(1, TF_DataGL::DateCol), QStringLiteral("2024-01-01"));

    // A copy that cannot be written is reported; the draws still arrive.
    server.setBody(QStringLiteral("down/体彩排列3.txt"), "2024002 456\r\n2024003 789\r\n");
    msgs.shown.clear();
    TestSupport::failWrites(dir.file(QStringLiteral("~tmp_m.txt")));
    w.downloadNewDraws();
    const bool finished = done.wait(30000);
    TestSupport::failWrites({});
    ASSERT_TRUE(finished);
    ASSERT_EQ(msgs.shown.size(), 2) << msgs.texts().join(u'|').toStdString();
    EXPECT_TRUE(msgs.shown[0].text.startsWith(QStringLiteral("无法保存下载的开奖数据副本:")));
    EXPECT_TRUE(msgs.shown[0].text.contains(QStringLiteral("磁盘空间不足")));
    EXPECT_EQ(stored(kPl3).size(), 3);

    // Every source failing: each one's reason and where to change them.
    server.setStatus(QStringLiteral("down/体彩排列3.txt"), 404);
    msgs.shown.clear();
    w.downloadNewDraws();
    ASSERT_TRUE(done.wait(30000));
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].icon, Msg::Icon::Warning);
    EXPECT_TRUE(msgs.shown[0].text.contains(QStringLiteral("404"))) << msgs.shown[0].text.toStdString();
    EXPECT_TRUE(msgs.shown[0].text.contains(QStringLiteral("数据管理 → 数据源")));
    EXPECT_TRUE(msgs.shown[0].text.contains(QStringLiteral("[数据源]")));

    // Sources the settings hold in a form that cannot be read: said, nothing asked.
    ASSERT_TRUE(settings.writeString(kSourcesSection, kPl3.name, QStringLiteral("网页 http://x/")));
    msgs.shown.clear();
    const qsizetype asked = server.requests().size();
    w.downloadNewDraws();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].icon, Msg::Icon::Critical);
    EXPECT_EQ(server.requests().size(), asked);
}

// 数据管理 shows each draw's date and test number, empty where unknown, and
// keeps them through a deletion, a change and the way back to the main
// window; the export keeps its "issue number" lines.
TEST_F(LotteryWindows, TheGridShowsDatesAndTestNumbersAndKeepsThem)
{
    ASSERT_TRUE(store.appendDrawRecords(kPl3, {{u"2020148"_s, u"123"_s, u"2020-05-30"_s, u"456"_s},
                                               {u"2020149"_s, u"234"_s, QString(), QString()},
                                               {u"2020150"_s, u"345"_s, u"2020-06-01"_s, QString()}}));
    const Result<DrawHistory> history = Load_Lottery(store, kPl3);
    ASSERT_TRUE(history) << history.error().toStdString();
    TF_DataGL w(&store, &settings);
    w.prepare(*history, dir.path(), QString());
    const QStringList captions = {u"期号"_s, u"开奖号码"_s, u"日期"_s, u"试机号"_s};
    for (int c = 0; c < TF_DataGL::ColumnCount; ++c)
        EXPECT_EQ(control<StringGrid>(w, "View_SG")->cell(0, c), captions.at(c));
    EXPECT_EQ(w.drawHistory().records(), store.loadDrawRecords(kPl3).valueOr({}));
    EXPECT_TRUE(control<StringGrid>(w, "View_SG")->cell(2, TF_DataGL::DateCol).isEmpty());

    // The last draw is of 2020: 新增 offers the first issue of this year.
    onNextModal([](QWidget *d) {
        auto *add = qobject_cast<TF_DataAdd *>(d);
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(control<QLineEdit>(*add, "Qhao")->text(),
                  QString::number(QDate::currentDate().year()) + u"001"_s);
        add->reject();
    });
    w.enterNewDraw();

    ASSERT_TRUE(control<StringGrid>(w, "View_SG")->setCurrentCell(2, 0));
    w.deleteSelectedDraw();
    ASSERT_TRUE(control<StringGrid>(w, "View_SG")->setCurrentCell(2, 0));
    onNextModal([](QWidget *d) {
        auto *change = qobject_cast<TF_DataAdd *>(d);
        ASSERT_NE(change, nullptr);
        control<QLineEdit>(*change, "K_Haom")->setText(u"999"_s);
        change->storeDraw();
    });
    w.changeSelectedDraw();
    const QList<DrawRecord> shown = {{u"2020148"_s, u"123"_s, u"2020-05-30"_s, u"456"_s},
                                     {u"2020150"_s, u"999"_s, u"2020-06-01"_s, QString()}};
    EXPECT_TRUE(w.changed());
    EXPECT_EQ(w.drawHistory().records(), shown);
    EXPECT_EQ(store.loadDrawRecords(kPl3).valueOr({}), shown);

    files.saveAnswers = {dir.file(u"out.txt"_s)};
    w.exportDraws();
    EXPECT_EQ(dir.read(u"out.txt"_s), QByteArray("2020148 123\r\n2020150 999\r\n"));
}

// Every caption and the widest contents are shown whole, on an ordinary
// screen and on one of double density: the text a cell shows is as wide
// as the same text drawn without a cell around it.
TEST_F(LotteryWindows, TheGridsColumnsFitTheirTextsAtScalesOneAndTwo)
{
    for (const LotteryInfo &l : {kPl3, kPl5}) {
        SCOPED_TRACE(l.name.toStdString());
        const QString number = l.digits == 5 ? u"88888"_s : u"888"_s;
        DrawHistory history{l, {u"2026224 "_s + number}};
        history.details.insert(2026224, {u"2028-08-28"_s, number});
        TF_DataGL w(&store, &settings);
        w.prepare(history, dir.path(), QString());
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QFont bold = w.font();
        bold.setBold(true);
        const QPoint origin = control<StringGrid>(w, "View_SG")->viewport()->pos();
        for (const qreal ratio : {1.0, 2.0}) {
            QImage shot(control<StringGrid>(w, "View_SG")->size() * ratio,
                        QImage::Format_ARGB32_Premultiplied);
            shot.setDevicePixelRatio(ratio);
            shot.fill(Qt::white);
            control<StringGrid>(w, "View_SG")->render(&shot);
            for (int row = 0; row < 2; ++row)
                for (int col = 0; col < TF_DataGL::ColumnCount; ++col) {
                    const QString text = control<StringGrid>(w, "View_SG")->cell(row, col);
                    ASSERT_FALSE(text.isEmpty()) << row << "," << col;
                    const QRect cell =
                        control<StringGrid>(w, "View_SG")->cellRect(row, col).translated(origin);
                    // Placed as in the cell (captions centred), in a box
                    // 200 pixels wider: whole, at the same fraction of a pixel.
                    QImage alone(QSize(cell.width() + 200, cell.height()) * ratio,
                                 QImage::Format_ARGB32_Premultiplied);
                    alone.setDevicePixelRatio(ratio);
                    alone.fill(Qt::white);
                    {
                        QPainter p(&alone);
                        p.setFont(bold);
                        p.drawText(QRect(2, 0, cell.width() - 4 + 200, cell.height()),
                                   Qt::AlignVCenter | (row == 0 ? Qt::AlignHCenter : Qt::AlignLeft), text);
                    }
                    EXPECT_EQ(inkWidth(shot, scaled(cell, ratio)), inkWidth(alone, alone.rect()))
                        << text.toStdString() << " at scale " << ratio;
                }
        }
    }
}

TEST_F(LotteryWindows, TheEntryHintShowsAsManyDigitsAsTheLotteryHas)
{
    for (const auto &[lottery, hint] : {std::pair(kPl3, u"格式: 123   (输入后 直接按 Enter)"_s),
                                        std::pair(kPl5, u"格式: 12345   (输入后 直接按 Enter)"_s)}) {
        TF_DataAdd entry(&store, lottery, TF_DataAdd::Mode::Add, nullptr, nullptr);
        EXPECT_EQ(control<QLabel>(entry, "Hint_Label")->text(), hint);
        EXPECT_EQ(entry.findChild<QLabel *>(u"Hint_Label"_s), control<QLabel>(entry, "Hint_Label"));
    }
}
