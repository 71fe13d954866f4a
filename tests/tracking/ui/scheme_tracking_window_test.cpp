#include "tracking/ui/scheme_tracking_window.h"

#include "common/text_file.h"
#include "common/ui/msg.h"
#include "filter/condition_file.h"
#include "session/session.h"
#include "support/controls.h"
#include "support/print_to.h"
#include "support/test_support.h"
#include "tracking/hand_worked.h"
#include "tracking/scheme_tracker.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestSupport::control;

namespace {
constexpr int kWaitMs = 30000;

using HandWorked::kDigitSetRows;
using HandWorked::kHistory;
using HandWorked::kToleranceRows;
using HandWorked::row;

QStringList rowTexts(const QTableWidget &table, int r)
{
    QStringList texts;
    for (int c = 0; c < table.columnCount(); ++c)
        texts.append(table.item(r, c) ? table.item(r, c)->text() : QString());
    return texts;
}

class SchemeTrackingWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        LotteryInfo lottery;
        lottery.name = u"福彩3D"_s;
        session.showHistory({lottery, kHistory});
        ASSERT_TRUE(writeConditionFile(tolerancePath, kToleranceRows));
        ASSERT_TRUE(writeConditionFile(digitsPath, kDigitSetRows));
    }

    TestSupport::TempFolder folder;
    Session session{folder.path()};
    SchemeTracker tracker{folder.file(u"FangAnGenZong.txt"_s), [this] { return session.drawGrid(); }};
    Msg::Recorder msgs;
    Dialogs::Recorder dialogs;
    QString tolerancePath = folder.file(u"容错方案.ag"_s);
    QString digitsPath = folder.file(u"复隔中方案.ag"_s);
};

// Every figure as the table shows it (tested 2026002 … 2026006, so the
// 30 and the 100 draws are the same five): the chance of 4 kept of 5 at
// p is 5p⁴(1-p) + p⁵, 0.695883 at p = 0.78 and 0.050216 at p = 0.343.
// A file from the dialog is tracked without 总容错.
TEST_F(SchemeTrackingWindowTest, ShowsEveryFigureAndTheLastDrawsOfTheSchemeSelected)
{
    ASSERT_TRUE(tracker.add({u"容错方案"_s, tolerancePath, {true, 0, 1}}));
    SchemeTrackingWindow w(session, tracker);
    w.show();
    dialogs.openAnswers = {digitsPath};
    control<QPushButton>(w, "addButton")->click();
    EXPECT_TRUE(msgs.shown.isEmpty()) << msgs.texts().join(u'\n').toStdString();
    ASSERT_EQ(control<QTableWidget>(w, "schemeTable")->rowCount(), 2);
    EXPECT_EQ(tracker.schemes().at(1).total.enabled, false);

    EXPECT_EQ(rowTexts(*control<QTableWidget>(w, "schemeTable"), 0),
              (QStringList{u"容错方案"_s, u"780"_s, u"2026006 780 中（容错: 第2条）"_s, u"连中 2 期"_s,
                           u"4/5 80.0%"_s, u"69.6%"_s, u"4/5 80.0%"_s, u"69.6%"_s, u"780.0"_s, u"780"_s}));
    EXPECT_EQ(rowTexts(*control<QTableWidget>(w, "schemeTable"), 1),
              (QStringList{u"复隔中方案"_s, u"343"_s, u"2026006 780 中"_s, u"连中 3 期"_s, u"4/5 80.0%"_s,
                           u"5.0%"_s, u"4/5 80.0%"_s, u"5.0%"_s, u"343.0"_s, u"343"_s}));
    EXPECT_EQ(control<QLabel>(w, "stateLabel")->text(), u"方案跟踪: 2/2 个方案保留了 2026006 期"_s);

    w.selectScheme(1);
    ASSERT_EQ(control<QTableWidget>(w, "recentTable")->rowCount(), 5);
    EXPECT_EQ(control<QLabel>(w, "recentLabel")->text(), u"复隔中方案：最近 5 期"_s);
    EXPECT_EQ(rowTexts(*control<QTableWidget>(w, "recentTable"), 1),
              (QStringList{u"2026003"_s, u"456"_s, u"未中"_s, u"343"_s, u"第1条"_s}));
    EXPECT_EQ(rowTexts(*control<QTableWidget>(w, "recentTable"), 4),
              (QStringList{u"2026006"_s, u"780"_s, u"中"_s, u"343"_s, QString()}));

    // The exports are the backtest's report of the scheme selected.
    dialogs.saveAnswers = {folder.file(u"out"_s)};
    w.exportText();
    const Result<QStringList> lines = TextFile::readLines(folder.file(u"out.txt"_s));
    ASSERT_TRUE(lines) << lines.error().toStdString();
    EXPECT_EQ(lines->at(0), u"彩种：福彩3D"_s);
    EXPECT_TRUE(lines->contains(u"2026003\t456\t未中\t343\t第1条"_s));
    EXPECT_TRUE(folder.read(u"out.txt"_s).contains("\r\n"));
    dialogs.saveAnswers = {folder.file(u"out.xlsx"_s)};
    w.exportExcel();
    EXPECT_TRUE(folder.read(u"out.xlsx"_s).startsWith("PK"));
}

// A new draw reaches the window when the tracker is renewed: 208 is kept
// by both 和值 rows and dropped by 复隔中 (the eve's 复 is 780). A scheme
// file that became unreadable shows why in its row; the other row and
// the list file stay as they were.
TEST_F(SchemeTrackingWindowTest, FollowsNewDrawsAndShowsASchemeThatCannotBeRead)
{
    ASSERT_TRUE(tracker.add({u"容错方案"_s, tolerancePath, {true, 0, 1}}));
    ASSERT_TRUE(tracker.add({u"复隔中方案"_s, digitsPath, {}}));
    SchemeTrackingWindow w(session, tracker);
    w.show();
    w.selectScheme(1);

    session.showDraws(kHistory + QStringList{u"2026007 208"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.isRebuilding(); }, kWaitMs));
    tracker.renew();
    EXPECT_EQ(rowTexts(*control<QTableWidget>(w, "schemeTable"), 0).mid(1, 4),
              (QStringList{u"780"_s, u"2026007 208 中"_s, u"连中 3 期"_s, u"5/6 83.3%"_s}));
    EXPECT_EQ(rowTexts(*control<QTableWidget>(w, "schemeTable"), 1).mid(1, 4),
              (QStringList{u"343"_s, u"2026007 208 未中"_s, u"连错 1 期"_s, u"4/6 66.7%"_s}));
    EXPECT_EQ(w.selectedScheme(), 1); // the selection stays
    EXPECT_EQ(control<QTableWidget>(w, "recentTable")->rowCount(), 6);
    EXPECT_EQ(control<QLabel>(w, "stateLabel")->text(), u"方案跟踪: 1/2 个方案保留了 2026007 期"_s);

    const QStringList tolerance = rowTexts(*control<QTableWidget>(w, "schemeTable"), 0);
    const QByteArray list = folder.read(u"FangAnGenZong.txt"_s);
    ASSERT_TRUE(QFile::remove(digitsPath));
    tracker.renew();
    EXPECT_EQ(rowTexts(*control<QTableWidget>(w, "schemeTable"), 0), tolerance);
    const QString shown = control<QTableWidget>(w, "schemeTable")->item(1, 1)->text();
    EXPECT_TRUE(shown.startsWith(u"无法计算："_s)) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(digitsPath))) << shown.toStdString();
    EXPECT_EQ(control<QTableWidget>(w, "recentTable")->rowCount(), 0);
    EXPECT_FALSE(control<QPushButton>(w, "exportTextButton")->isEnabled());
    EXPECT_EQ(folder.read(u"FangAnGenZong.txt"_s), list);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// 回测 and 投注 ask for the scheme selected; 移除 asks first and keeps the
// condition file.
TEST_F(SchemeTrackingWindowTest, AsksForTheSchemeSelectedAndRemovesItAfterAsking)
{
    const Tracking::TrackedScheme digits{u"复隔中方案"_s, digitsPath, {}};
    ASSERT_TRUE(tracker.add({u"容错方案"_s, tolerancePath, {true, 0, 1}}));
    ASSERT_TRUE(tracker.add(digits));
    SchemeTrackingWindow w(session, tracker);
    QList<Tracking::TrackedScheme> backtests, bets;
    QObject::connect(&w, &SchemeTrackingWindow::backtestRequested,
                     [&](const Tracking::TrackedScheme &s) { backtests.append(s); });
    QObject::connect(&w, &SchemeTrackingWindow::betRequested,
                     [&](const Tracking::TrackedScheme &s) { bets.append(s); });
    w.selectScheme(1);
    control<QPushButton>(w, "backtestButton")->click();
    control<QPushButton>(w, "betButton")->click();
    EXPECT_EQ(backtests, QList<Tracking::TrackedScheme>{digits});
    EXPECT_EQ(bets, QList<Tracking::TrackedScheme>{digits});

    msgs.answers = {false};
    control<QPushButton>(w, "removeButton")->click();
    EXPECT_EQ(control<QTableWidget>(w, "schemeTable")->rowCount(), 2);
    msgs.answers = {true};
    control<QPushButton>(w, "removeButton")->click();
    ASSERT_EQ(control<QTableWidget>(w, "schemeTable")->rowCount(), 1);
    EXPECT_EQ(control<QTableWidget>(w, "schemeTable")->item(0, 0)->text(), u"容错方案"_s);
    EXPECT_TRUE(QFile::exists(digitsPath));
    EXPECT_EQ(Tracking::readTrackedList(tracker.listPath()).value().size(), 1);
}

} // namespace
