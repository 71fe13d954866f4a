#include "shell/ui/main_window.h"

#include "shell/version_check.h"

#include "common/app_folders.h"
#include "common/ini_file.h"
#include "common/server_urls.h"
#include "common/text_file.h"
#include "common/ui/full_screen.h"
#include "common/ui/msg.h"
#include "common/ui/shell_open.h"
#include "session/draw_grid.h"
#include "session/session.h"
#include "support/http_test_server.h"
#include "support/previous_release.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTcpServer>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Stage = TF_Main::StartStage;

// Only a guard against a hung test; nothing here is timed.
constexpr int kWaitMs = 30000;

// A small catalogue: two three-digit lotteries, a five-digit one and one
// without draws.
const LotteryInfo kPl3{u"体彩排列3"_s, u"体彩"_s, 1, 3};
const LotteryInfo kFc3d{u"福彩3D"_s, u"福彩"_s, 2, 3};
const LotteryInfo kPl5{u"体彩排列5"_s, u"体彩"_s, 3, 5};
// Listed in the catalogue but given no draws by smallDatabase(), for the case of a lottery that
// has no forecast.
const LotteryInfo kEmpty{u"新彩票"_s, u"体彩"_s, 4, 3};
constexpr int kDrawCount = 30;

// Makes the same draws on every call, so the database and the expected values agree without
// sharing data. The state starts from the lottery's id and wraps at 32 bits: id 2 starts at
// 5308871522 - 4294967296 = 1013904226. Different ids thus give different numbers. Issues run from
// 2024001 to 2024030.
QList<DrawEntry> drawsOf(const LotteryInfo &lottery)
{
    QList<DrawEntry> draws;
    quint32 x = quint32(lottery.id) * 2654435761u;
    for (int i = 0; i < kDrawCount; ++i) {
        QString number;
        for (int d = 0; d < lottery.digits; ++d) {
            x = x * 1103515245u + 12345u;
            // The low bits of such a generator repeat after very few steps, so the digit is taken
            // from bit 16 upwards; the remainder keeps it within 0 to 9.
            number += QChar(u'0' + int((x >> 16) % 10));
        }
        draws.append({QString::number(2024001 + i), number});
    }
    return draws;
}

// The draws as the text lines buildDrawGrid() takes: issue, one space, number.
QStringList linesOf(const LotteryInfo &lottery)
{
    QStringList lines;
    for (const DrawEntry &d : drawsOf(lottery))
        lines.append(d.first + u' ' + d.second);
    return lines;
}

// The expected grid is built from this list and the shown one from the seeds read out of the
// database, so a change in order or a dropped second "00000" on the way through the database can
// show up as a difference.
const QStringList kSeeds = {u"00000"_s, u"38105"_s, u"90512"_s, u"00000"_s};

// The small database, made once for all tests of this program.
QString smallDatabase()
{
    // Lives until the program ends, because the path returned below points into it. It must be
    // declared before path, whose initialiser uses it.
    static TestSupport::TempFolder folder;
    static const QString path = [] {
        const QString db = folder.file(u"MDB.db"_s);
        // ADD_FAILURE instead of an ASSERT macro: those return without a value, which a lambda
        // returning a path does not allow.
        if (const Status created = DrawStore::createDatabase(db); !created)
            ADD_FAILURE() << created.error().toStdString();
        DrawStore store(db);
        EXPECT_TRUE(store.open());
        for (const LotteryInfo &l : {kPl3, kFc3d, kPl5, kEmpty}) {
            EXPECT_TRUE(store.addLottery(l));
            if (l.id != kEmpty.id) {
                EXPECT_TRUE(store.appendDraws(l, drawsOf(l)));
            }
        }
        for (const QString &seed : kSeeds)
            EXPECT_TRUE(store.addSeed(seed));
        // The finished file is copied by ProgramFolder, so the connection that wrote it is closed
        // before the path is handed out.
        store.closeThreadConnection();
        return db;
    }();
    return path;
}

// A temporary program folder with the small database and the built
// program's settings; the picture folders are the built ones (only read),
// linked rather than copied to keep every test's set-up quick. Its
// settings point at a local version service.
class ProgramFolder : public TestSupport::TempFolder
{
  public:
    // Googletest's ASSERT macros cannot be used in a constructor, hence EXPECT throughout. The
    // server member already exists when this body runs, so its address can go into the settings.
    ProgramFolder()
    {
        const QString built = TestSupport::builtProgramFolder();
        for (const QString &dir : {u"Qiu"_s, u"Image"_s})
            EXPECT_TRUE(QFile::link(built + dir, file(dir)));
        QDir().mkpath(file(u"Data"_s));
        // A copy for each folder, so that a test may change or even delete its database without
        // touching the shared one.
        EXPECT_TRUE(QFile::copy(smallDatabase(), file(u"Data/MDB.db"_s)));
        EXPECT_TRUE(QFile::copy(built + u"Sys_Set.ini"_s, file(u"Sys_Set.ini"_s)));
        // QFile::copy carries the permissions of the source over, and the source may be read-only.
        // Both files are made writable before the settings below are written.
        QFile::setPermissions(file(u"Sys_Set.ini"_s), QFile::ReadOwner | QFile::WriteOwner);
        QFile::setPermissions(file(u"Data/MDB.db"_s), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(settings().writeString(u"软件版本号"_s, u"软件编号"_s, u"NMY3"_s).ok());
        EXPECT_TRUE(settings().writeString(u"软件版本号"_s, u"版本号"_s, u"1.0"_s).ok());
        setDataServer(server.baseUrl());
        // Same version as in the settings, so a start is left without an update unless a test sets
        // another answer.
        server.setBody(u"Soft_Ban_Bencheck.asp"_s, "1.0");
    }

    IniFile settings() const { return IniFile(file(u"Sys_Set.ini"_s)); }
    // Takes effect at the next start, which loads the lottery named here, so call it before
    // start().
    void setLottery(const QString &name) const
    {
        EXPECT_TRUE(settings().writeString(u"DangQianCp"_s, u"Cpname"_s, name).ok());
    }
    void setDataServer(const QString &url) const
    {
        EXPECT_TRUE(settings().writeString(u"服务器"_s, u"数据服务器"_s, url).ok());
    }
    // A program that leaves a mark when it is started.
    void writeStub(const QString &name) const
    {
        // The script gets the absolute path of its mark in single quotes, so it works from any
        // current folder and with spaces in the path.
        const QString mark = file(name + u".started"_s);
        write(name, "#!/bin/sh\necho started > '" + mark.toUtf8() + "'\n");
        // A freshly written file is not executable; the owner's execute right is added to the
        // rights it already has.
        QFile::setPermissions(file(name), QFile::permissions(file(name)) | QFileDevice::ExeOwner);
    }
    bool stubStarted(const QString &name) const { return QFileInfo::exists(file(name + u".started"_s)); }

    TestSupport::HttpTestServer server;
};

class MainWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override { QApplication::setQuitOnLastWindowClosed(false); }

    // Shows the window and waits until the start has finished.
    TF_Main &start(Stage until = Stage::Running)
    {
        // The window is built on *session, so the session must exist first and outlast it. A test
        // that starts again calls main.reset() beforehand, because this assignment destroys the
        // previous session.
        session = std::make_unique<Session>(folder.path());
        main = std::make_unique<TF_Main>(*session);
        main->show();
        // EXPECT, not ASSERT, since the function has to return a window. After a failed wait the
        // test goes on and its own checks run against whatever stage was reached.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return main->startStage() == until; }, kWaitMs));
        return *main;
    }

    // The grids and buttons are found by object name, so renaming one in the window makes these
    // lookups return null.
    StringGrid *grid() const { return main->findChild<StringGrid *>(u"M_Grid"_s); }
    StringGrid *picker() const { return main->findChild<StringGrid *>(u"View_SG"_s); }
    QWidget *pickPanel() const { return main->pickerPanel(); }
    int forecastRow() const { return DrawGrid::forecastRow(grid()->data()); }

    // Clicks the middle of a cell as a user would. A cell scrolled out of view has an empty
    // rectangle and fails the test here, so scroll it into view first. The assertion leaves only
    // this helper, not the calling test.
    void clickCell(StringGrid *g, int row, int col)
    {
        const QRect r = g->cellRect(row, col);
        ASSERT_FALSE(r.isEmpty()) << "cell " << row << "," << col << " not visible";
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    void clickButton(const QString &name)
    {
        auto *button = main->findChild<QPushButton *>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The forecast row's cells for one digit position, counted from 1: index 0 is the draw's own
    // group, index g is Vennor group g. With six Vennor groups the list has seven entries.
    QStringList forecastCellsAt(int position) const
    {
        QStringList cells;
        for (int g = 0; g <= kVennorGroups; ++g)
            cells.append(grid()->cell(forecastRow(), Group_First_Col(g) + position - 1));
        return cells;
    }

    // Declaration order matters: destruction runs backwards, so the window goes before its
    // session, and both before the recorder and the folder with its server.
    ProgramFolder folder;
    Msg::Recorder messages;
    std::unique_ptr<Session> session;
    std::unique_ptr<TF_Main> main;
};

TEST_F(MainWindowTest, StartShowsTheCurrentLotteryWithItsVennorGroups)
{
    folder.setLottery(kFc3d.name);
    TF_Main &w = start();

    // The cells are exactly what the grid logic makes of these draws and
    // the seeds read from the database.
    GridData expected;
    VennorResult vennor;
    buildDrawGrid(expected, linesOf(kFc3d), 3, kSeeds, vennor);
    const GridData &shown = session->drawGrid();
    // Rows 0 to 2 are headings, the 30 draws fill rows 3 to 32, the forecast is row 33 and two
    // more rows follow, which makes 36.
    ASSERT_EQ(shown.rowCount(), kDrawCount + 6);
    // One column for the issue and five for each of the seven groups: 1 + 7 * 5 = 36. The groups
    // keep five columns for a three-digit lottery too.
    ASSERT_EQ(shown.colCount(), 36);
    for (int r = 0; r < shown.rowCount(); ++r)
        for (int c = 0; c < shown.colCount(); ++c)
            ASSERT_EQ(shown.cell(r, c), expected.cell(r, c)) << "cell " << r << "," << c;
    EXPECT_EQ(session->vennor().Vennor_Forecast, vennor.Vennor_Forecast);
    EXPECT_EQ(shown.cell(3, 0), u"2024001"_s);
    EXPECT_EQ(shown.cell(kDrawCount + 3, 0), u"下期预测"_s);

    const DrawEntry last = drawsOf(kFc3d).last();
    EXPECT_EQ(w.statusText(0), u"福彩3D"_s);
    EXPECT_EQ(w.statusText(1), u"第"_s + last.first + u"期 "_s + last.second);
    EXPECT_EQ(w.statusText(2), u"共: 30 期"_s);
    EXPECT_EQ(session->history().lottery.id, kFc3d.id);

    // Scrolled to the end, nothing asked of the user, the lottery remembered.
    EXPECT_EQ(grid()->row(), shown.rowCount() - 1);
    // A non-empty rectangle means the cell is in view; the current row alone would not prove that
    // the grid had scrolled.
    EXPECT_FALSE(grid()->cellRect(shown.rowCount() - 1, 6).isEmpty());
    EXPECT_FALSE(pickPanel()->isVisible());
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(folder.settings().readString(u"DangQianCp"_s, u"Cpname"_s), u"福彩3D"_s);
    EXPECT_FALSE(w.qiuPictures().buckets().empty());
    EXPECT_FALSE(w.Get_GuoLv_Bmp(u"y5"_s).isNull());
}

TEST_F(MainWindowTest, StartLoadsTheDefaultOrFirstLottery)
{
    struct Case
    {
        // The preparations return nothing, so ASSERT may be used in them, but a failure there ends
        // the preparation and not the test.
        std::function<void(ProgramFolder &)> prepare;
        QString loaded;
    };
    const Case cases[] = {
        // No lottery remembered: 体彩排列3.
        {[](ProgramFolder &f) {
             Result<QStringList> lines = TextFile::readLines(f.file(u"Sys_Set.ini"_s));
             ASSERT_TRUE(lines.ok());
             // Takes the key out altogether instead of emptying it, so the start meets a settings
             // file that has no current lottery.
             lines->removeIf([](const QString &l) { return l.startsWith(u"Cpname"_s); });
             ASSERT_TRUE(TextFile::writeLines(f.file(u"Sys_Set.ini"_s), *lines).ok());
         },
         kPl3.name},
        // A lottery that was deleted meanwhile: the first of the catalogue.
        {[](ProgramFolder &f) { f.setLottery(u"已删除"_s); }, kPl3.name},
        {[](ProgramFolder &f) { f.setLottery(kPl5.name); }, kPl5.name},
    };
    for (const Case &c : cases) {
        c.prepare(folder);
        start();
        EXPECT_EQ(session->history().lottery.name, c.loaded);
        // The start also writes back what it loaded, so a missing or outdated name is replaced.
        // This leaves the key in place again for the next case, which works on the same folder.
        EXPECT_EQ(folder.settings().readString(u"DangQianCp"_s, u"Cpname"_s), c.loaded);
        // The old window must be gone before the next start() replaces the session it was built
        // on.
        main.reset();
    }
}

// Every status panel shows its whole text, the five-digit number of the
// newest draw with its date and test number and a long lottery name
// included.
TEST_F(MainWindowTest, StatusPanelsShowTheirWholeText)
{
    DrawStore store(folder.file(u"Data/MDB.db"_s));
    ASSERT_TRUE(store.appendDrawRecords(kPl5, {{u"2024031"_s, u"98765"_s, u"2024-02-01"_s, u"01234"_s}}));
    store.closeThreadConnection();
    folder.setLottery(kPl5.name);
    TF_Main &w = start();
    for (int i = 0; i < 3; ++i) {
        auto *panel = w.findChild<QLabel *>(u"Status_Panel_%1"_s.arg(i));
        ASSERT_NE(panel, nullptr);
        QApplication::processEvents();
        const int needed = panel->fontMetrics().horizontalAdvance(panel->text()) +
                           panel->contentsMargins().left() + panel->contentsMargins().right() +
                           2 * panel->frameWidth();
        EXPECT_GE(panel->width(), needed) << panel->text().toStdString();
    }
    EXPECT_EQ(w.statusText(1), u"第2024031期 98765  2024-02-01  试机号 01234"_s);
}

// What the status bar shows of a lottery, a draw and a server's answer
// shows as it stands: the panels take plain text, and the refresh's tool
// tip, which Qt would read as rich text, reads back as the story it was
// given, lines and blanks included.
TEST_F(MainWindowTest, OutsideTextInTheStatusBarShowsAsItStands)
{
    TF_Main &w = start();
    const QString text = u"更新失败: <h1>BIG</h1><b>bold</b> 1 2 3"_s;
    const QString details = u"列表 http://x/: <html><body>502</body></html>\n  第二行 &amp; <b>粗</b>"_s;
    w.showRefreshStatus(text, details);
    for (const QString &name :
         {u"Status_Panel_0"_s, u"Status_Panel_1"_s, u"Status_Panel_2"_s, u"Refresh_Panel"_s}) {
        auto *panel = w.findChild<QLabel *>(name);
        ASSERT_NE(panel, nullptr) << name.toStdString();
        EXPECT_EQ(panel->textFormat(), Qt::PlainText) << name.toStdString();
    }
    auto *refresh = w.findChild<QLabel *>(u"Refresh_Panel"_s);
    EXPECT_EQ(refresh->text(), text);
    const QString tip = refresh->toolTip();
    EXPECT_TRUE(Qt::mightBeRichText(tip)); // as Qt decides for a tool tip
    QTextDocument shown;
    shown.setHtml(tip);
    EXPECT_EQ(shown.toPlainText(), details);
    // No story, no tool tip.
    w.showRefreshStatus(QString(), QString());
    EXPECT_TRUE(refresh->toolTip().isEmpty());
}

// The tracking note takes a panel of its own beside the refresh line; in
// the window's own width the panels never cover each other, whatever
// their lines, and the whole note is the panel's tool tip.
TEST_F(MainWindowTest, TheTrackingNoteSharesTheStatusBarWithoutCoveringAPanel)
{
    TF_Main &w = start();
    auto *note = w.findChild<QLabel *>(u"Tracking_Panel"_s);
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    const QString text = u"方案跟踪: 4/5 个方案保留了 2026224 期"_s;
    w.showRefreshStatus(u"自动更新开奖数据已关闭，可在数据管理中打开"_s, QString());
    w.showTrackingNote(text);
    QApplication::processEvents();
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(w.trackingNote(), text);
    EXPECT_FALSE(note->toolTip().isEmpty());
    QList<QLabel *> panels;
    for (QLabel *panel : w.statusBar()->findChildren<QLabel *>())
        if (panel->isVisible())
            panels.append(panel);
    ASSERT_GE(panels.size(), 6);
    EXPECT_EQ(w.width(), TF_Main::kClientWidth);
    for (QLabel *a : panels) {
        EXPECT_TRUE(w.statusBar()->rect().contains(a->geometry())) << a->objectName().toStdString();
        for (QLabel *b : panels) {
            if (a == b)
                continue;
            EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                << a->objectName().toStdString() << " " << b->objectName().toStdString();
        }
    }
    w.showTrackingNote(QString());
    EXPECT_FALSE(note->isVisible());
}

TEST_F(MainWindowTest, PickerWritesTheWhatIfIntoEveryGroup)
{
    folder.setLottery(kPl3.name);
    TF_Main &w = start();
    const int row = forecastRow();

    struct Case
    {
        int group, position;
    };
    // First, middle and last group, each with a different position, so that a mix-up of group and
    // position would show.
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{6, 3}}) {
        // Positions count from 1, so the first one lies in the group's first column. With groups
        // starting at columns 1, 6, 11 and so on, group 3 and position 2 give 16 + 2 - 1 = 17.
        const int col = Group_First_Col(c.group) + c.position - 1;
        clickCell(grid(), row, col);
        ASSERT_TRUE(pickPanel()->isVisible()) << c.group << "/" << c.position;
        // Placed under the cell it serves.
        const QPoint cellBottom = grid()->viewport()->mapTo(&w, grid()->cellRect(row, col).bottomLeft());
        EXPECT_GT(pickPanel()->geometry().top(), cellBottom.y());

        // The picker has one row whose column number is the digit. A cell reads "Y" plus the digit
        // when chosen and "N" plus the digit otherwise.
        clickCell(picker(), 0, 0);
        EXPECT_EQ(picker()->cell(0, 0), u"Y0"_s);
        EXPECT_EQ(picker()->cell(0, 1), u"N1"_s);
        const std::optional<VennorWhatIf> q = Vennor_WhatIf(session->vennor(), c.group, c.position, 0);
        ASSERT_TRUE(q);
        // Same order as forecastCellsAt(): the draw's digit first, then groups 1 to 6, which
        // groupDigits stores from index 0.
        QStringList expected = {QString::number(q->drawDigit)};
        for (int h = 1; h <= kVennorGroups; ++h)
            expected.append(QString::number(q->groupDigits[size_t(h - 1)]));
        EXPECT_EQ(forecastCellsAt(c.position), expected);
        // The chosen digit stands in its own group, and 0 there is that
        // group's own forecast.
        EXPECT_EQ(forecastCellsAt(c.position)[c.group], u"0"_s);
        // mid() counts from 0 and Vennor_Forecast holds group 1 at index 0, so both the group and
        // the position are lowered by one.
        EXPECT_EQ(forecastCellsAt(c.position)[0],
                  session->vennor().Vennor_Forecast[c.group - 1].mid(c.position - 1, 1));

        // Another digit replaces the pick; one "Y" at most.
        clickCell(picker(), 0, 7);
        EXPECT_EQ(picker()->cell(0, 0), u"N0"_s);
        EXPECT_EQ(picker()->cell(0, 7), u"Y7"_s);
        EXPECT_EQ(forecastCellsAt(c.position)[c.group], u"7"_s);

        // "空" empties this position in every group, nothing else.
        const QStringList before = forecastCellsAt(c.position == 1 ? 2 : 1);
        clickButton(u"Clear_Btn"_s);
        // Seven empty cells: the draw's own group and the six Vennor groups.
        EXPECT_EQ(forecastCellsAt(c.position), QStringList(7, QString()));
        EXPECT_EQ(forecastCellsAt(c.position == 1 ? 2 : 1), before);
        clickButton(u"Close_Btn"_s);
        EXPECT_FALSE(pickPanel()->isVisible());
    }

    // Reopened on a cell holding a digit, the picker shows that digit.
    clickCell(grid(), row, Group_First_Col(2));
    clickCell(picker(), 0, 4);
    clickCell(grid(), row, Group_First_Col(4));
    const QString shown = grid()->cell(row, Group_First_Col(4));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(picker()->cell(0, shown.toInt()), u"Y"_s + shown);

    // Any other cell hides it.
    clickCell(grid(), row - 1, Group_First_Col(2));
    // The row above the forecast is the newest draw, which takes no what-if.
    EXPECT_FALSE(pickPanel()->isVisible());
}

TEST_F(MainWindowTest, PickerOnlyForPositionsTheLotteryHas)
{
    struct Case
    {
        LotteryInfo lottery;
        int position;
        bool shown;
    };
    // The grid has five columns per group for each lottery, so positions 4 and 5 can be clicked
    // for a three-digit one but must not open the picker. The lottery without draws has no
    // forecast, so even position 1 stays closed.
    const Case cases[] = {
        {kPl3, 3, true}, {kPl3, 4, false}, {kPl3, 5, false},
        {kPl5, 4, true}, {kPl5, 5, true},  {kEmpty, 1, false},
    };
    for (const Case &c : cases) {
        folder.setLottery(c.lottery.name);
        start();
        clickCell(grid(), forecastRow(), Group_First_Col(2) + c.position - 1);
        EXPECT_EQ(pickPanel()->isVisible(), c.shown) << c.lottery.name.toStdString() << " " << c.position;
        main.reset();
    }
}

TEST_F(MainWindowTest, ChartWordsOpenTheChartWindowOnTheirSeries)
{
    folder.setLottery(kFc3d.name);
    TF_Main &w = start();
    QList<TF_Main::ChartRequest> asked;
    QObject::connect(&w, &TF_Main::chartRequested, [&](const TF_Main::ChartRequest &r) { asked.append(r); });

    struct Case
    {
        int col;
        bool opens;
        int firstCol;
        QString source;
        DrawGrid::ChartWord word;
    };
    // firstCol is where the clicked word's group begins, not the clicked column: column 10 is the
    // last of the group in columns 6 to 10 and reports 6. Column 3 carries no word; its remaining
    // fields are not looked at.
    const Case cases[] = {
        {2, true, 1, u"开奖号码"_s, DrawGrid::ChartWord::Chart},
        {3, false, 0, {}, {}},
        {10, true, 6, u"Vennor1"_s, DrawGrid::ChartWord::Missing},
        {31, true, 31, u"Vennor6"_s, DrawGrid::ChartWord::Chart},
    };
    for (const Case &c : cases) {
        asked.clear();
        const QPoint at = grid()->cellRect(0, c.col).center();
        // The cursor shape follows the mouse, so the pointer is moved onto the cell before the
        // shape is read.
        QTest::mouseMove(grid()->viewport(), at);
        // The hand has to appear on just those cells that react to a click, so both are checked
        // for each column.
        EXPECT_EQ(grid()->viewport()->cursor().shape(), c.opens ? Qt::PointingHandCursor : Qt::ArrowCursor)
            << c.col;
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, at);
        ASSERT_EQ(asked.size(), c.opens ? 1 : 0) << c.col;
        if (c.opens) {
            EXPECT_EQ(asked[0].firstCol, c.firstCol);
            EXPECT_EQ(asked[0].source, c.source);
            EXPECT_EQ(asked[0].status, u"福彩3D"_s);
            EXPECT_EQ(asked[0].word, c.word);
        }
    }
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(MainWindowTest, FullScreenAndBack)
{
    folder.setLottery(kPl3.name);
    TF_Main &w = start();
    int chartsOpened = 0;
    QObject::connect(&w, &TF_Main::chartRequested, [&](const TF_Main::ChartRequest &) { ++chartsOpened; });
    QWidget *home = grid()->parentWidget();
    clickCell(grid(), forecastRow(), Group_First_Col(1));
    ASSERT_TRUE(pickPanel()->isVisible());
    ASSERT_TRUE(w.fullScreenAction()->isEnabled());

    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget *full = grid()->window();
        EXPECT_NE(full, &w);
        EXPECT_TRUE(w.isFullScreenShown());
        EXPECT_EQ(pickPanel()->window(), full);
        EXPECT_TRUE(pickPanel()->isVisible());
        EXPECT_FALSE(w.fullScreenAction()->isEnabled());
        // The picker follows its cell into the full screen.
        QCoreApplication::processEvents();
        const QRect cell = grid()->cellRect(grid()->row(), grid()->col());
        EXPECT_EQ(pickPanel()->geometry().top(),
                  grid()->viewport()->mapTo(full, cell.bottomLeft()).y() + 1 + 6);

        auto *tool = full->findChild<FullScreenTool *>();
        ASSERT_NE(tool, nullptr);
        EXPECT_TRUE(tool->isVisible());
        EXPECT_EQ(tool->windowTitle(), u"全屏显示"_s);
        EXPECT_TRUE(tool->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // No minimise, maximise or close buttons beside its title, which
        // they cut to "全… 示".
        for (Qt::WindowType button :
             {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
            EXPECT_FALSE(tool->windowFlags().testFlag(button));
        tool->close(); // its own close box does nothing
        EXPECT_TRUE(tool->isVisible());

        // The chart words are refused while full screen.
        grid()->scrollToRow(0);
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, grid()->cellRect(0, 1).center());
        ASSERT_EQ(messages.shown.size(), 1);
        EXPECT_EQ(messages.shown[0].text, u"请退出全屏后 再调用!"_s);
        EXPECT_EQ(messages.shown[0].caption, u"提示"_s);
        EXPECT_EQ(messages.shown[0].icon, Msg::Icon::Information);
        EXPECT_EQ(chartsOpened, 0);

        checked = true;
        QTest::mouseClick(tool->exitButton(), Qt::LeftButton);
    });
    w.fullScreenAction()->trigger();

    EXPECT_TRUE(checked);
    EXPECT_EQ(grid()->parentWidget(), home);
    EXPECT_EQ(grid()->window(), &w);
    EXPECT_EQ(pickPanel()->parentWidget(), &w);
    EXPECT_TRUE(w.fullScreenAction()->isEnabled());
    EXPECT_FALSE(w.isFullScreenShown());
    EXPECT_TRUE(grid()->isVisible());
    EXPECT_TRUE(w.findChildren<FullScreenTool *>().isEmpty());
    // Back beside its cell, which is in view again (below it, or above it
    // when the window has no room below).
    const QRect cell = grid()->cellRect(grid()->row(), grid()->col());
    ASSERT_FALSE(cell.isEmpty());
    EXPECT_TRUE(pickPanel()->isVisible());
    const QRect shown(grid()->viewport()->mapTo(&w, cell.topLeft()), cell.size());
    const QRect panel = pickPanel()->geometry();
    EXPECT_TRUE(panel.top() == shown.bottom() + 1 + 6 || panel.bottom() + 1 + 6 == shown.top())
        << panel.top() << " " << panel.bottom() << " cell " << shown.top() << " " << shown.bottom();
    EXPECT_LE(panel.bottom(), w.height());
}

// Wherever the user scrolled in full screen, the window comes back with
// the newest draws and the forecast row in view, and with the picker as the
// user left it: opened in full screen, it is open afterwards.
TEST_F(MainWindowTest, LeavingFullScreenShowsTheNewestRowsAndThePicker)
{
    folder.setLottery(kPl3.name);
    TF_Main &w = start();
    ASSERT_FALSE(pickPanel()->isVisible());
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget *full = grid()->window();
        ASSERT_NE(full, &w);
        QCoreApplication::processEvents();
        // clickCell() needs the forecast row in view, so the grid goes to its end before the
        // picker is opened.
        grid()->scrollToRow(DrawGrid::lastRow(grid()->data()));
        clickCell(grid(), forecastRow(), Group_First_Col(2));
        EXPECT_TRUE(pickPanel()->isVisible()) << "opened in full screen";
        // Moves the forecast row away again, so that finding it in view after the return proves
        // the window scrolled back.
        grid()->scrollToRow(0);
        checked = true;
        QTest::mouseClick(full->findChild<FullScreenTool *>()->exitButton(), Qt::LeftButton);
    });
    w.fullScreenAction()->trigger();
    ASSERT_TRUE(checked);
    QCoreApplication::processEvents();

    const GridData &shown = grid()->data();
    for (int row : {DrawGrid::newestDrawRow(shown), DrawGrid::forecastRow(shown)})
        EXPECT_FALSE(grid()->cellRect(row, Group_First_Col(2)).isEmpty()) << "row " << row;
    EXPECT_TRUE(pickPanel()->isVisible());
    EXPECT_EQ(pickPanel()->parentWidget(), &w);
}

// Settings without the release keys: Numyra asks for the product and
// compares the version the updater would assume, so nothing is handed over.
TEST_F(MainWindowTest, MissingReleaseKeysTakeTheSharedDefaults)
{
    // Empties the whole settings file, the server address included, which is why the address is
    // written again in the next step.
    ASSERT_TRUE(folder.write(u"Sys_Set.ini"_s, QByteArray()));
    folder.setDataServer(folder.server.baseUrl());
    TF_Main &w = start();
    ASSERT_EQ(folder.server.requests().size(), 1);
    EXPECT_EQ(folder.server.requests()[0].target, u"Soft_Ban_Bencheck.asp?Hao=NMY3"_s);
    EXPECT_EQ(w.startStage(), Stage::Running);
}

TEST_F(MainWindowTest, VersionCheckHandsOverOnlyForAnotherVersion)
{
    struct Case
    {
        const char *answer; // nullptr: the service is down
        bool update;
    };
    // The line break at the end of an answer does not count as a difference, and a service that
    // cannot be reached counts as no update.
    const Case cases[] = {{"1.0", false}, {"1.0\r\n", false}, {nullptr, false}, {"1.1\r\n", true}};
    for (const Case &c : cases) {
        // Each case gets its own folder, since a hand-over leaves a mark in the settings that
        // would influence the next start.
        ProgramFolder f;
        f.writeStub(u"Update"_s);
        f.writeStub(u"Ad"_s);
        // A space and an ampersand in the product number: the server must receive them as part of
        // the value, not as the start of another parameter.
        ASSERT_TRUE(f.settings().writeString(u"软件版本号"_s, u"软件编号"_s, u"NMY 3&x"_s).ok());
        if (c.answer) {
            f.server.setBody(u"Soft_Ban_Bencheck.asp"_s, c.answer);
        } else {
            // Takes a free port from the system and gives it back when this block ends, so that a
            // connection to it is refused at once instead of running into a time limit.
            QTcpServer closed;
            ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
            f.setDataServer(u"http://127.0.0.1:%1/"_s.arg(closed.serverPort()));
        }
        Msg::Recorder shown;
        // Made with true, the recorder notes the target and the program is started as well; the
        // stub's mark awaited below depends on it.
        ShellOpen::Recorder opened(true);
        int refreshes = 0;
        Session s(f.path());
        TF_Main w(s);
        // Connected before show(), so that no signal of the start is missed.
        QObject::connect(&w, &TF_Main::startFinished, [&] { ++refreshes; });
        w.show();
        // The window is up and shows the draws while the service answers.
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.startStage() != Stage::NotStarted; }, kWaitMs));
        // The draws are in the grid as soon as the stage has left NotStarted, whatever the service
        // will answer.
        EXPECT_EQ(s.drawGrid().rowCount(), kDrawCount + 6);

        const Stage end = c.update ? Stage::Closed : Stage::Running;
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.startStage() == end; }, kWaitMs));
        if (c.answer) {
            ASSERT_EQ(f.server.requests().size(), 1);
            EXPECT_EQ(f.server.requests()[0].target, u"Soft_Ban_Bencheck.asp?Hao=NMY 3&x"_s);
        }
        if (c.update) {
            ASSERT_EQ(shown.shown.size(), 1);
            EXPECT_EQ(shown.shown[0].text, u"软件有新版本,准备为您更新!"_s);
            EXPECT_EQ(shown.shown[0].caption, u"提示"_s);
            EXPECT_EQ(opened.opened, QStringList{f.file(u"Update"_s)});
            EXPECT_FALSE(w.isVisible());
            // A start that ends in a hand-over does not report itself finished, so whatever waits
            // for startFinished stays idle.
            EXPECT_EQ(refreshes, 0);
            EXPECT_TRUE(QTest::qWaitFor([&] { return f.stubStarted(u"Update"_s); }, kWaitMs));
            EXPECT_EQ(f.settings().readString(u"软件版本号"_s, u"未完成升级版本"_s), u"1.1"_s);
        } else {
            EXPECT_TRUE(shown.shown.isEmpty()) << c.answer;
            // A start that goes on opens Ad; one that hands over opens Update and nothing else.
            EXPECT_EQ(opened.opened, QStringList{f.file(u"Ad"_s)});
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(refreshes, 1);
        }
    }
}

// A new version marks itself unfinished before the hand-over, so an
// updater that cannot finish never makes every start close; an updater
// that cannot even be started leaves a working window and says why.
TEST_F(MainWindowTest, AnUpdaterThatCannotStartLeavesAWorkingWindow)
{
    ProgramFolder f;
    f.server.setBody(u"Soft_Ban_Bencheck.asp"_s, "1.1\r\n");
    Msg::Recorder shown;
    ShellOpen::Recorder opened;
    opened.fails = true;
    int refreshes = 0;
    Session s(f.path());
    TF_Main w(s);
    QObject::connect(&w, &TF_Main::startFinished, [&] { ++refreshes; });
    w.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return refreshes == 1; }, kWaitMs));
    EXPECT_EQ(w.startStage(), Stage::Running);
    EXPECT_TRUE(w.isVisible());
    // Two messages in order: the announcement of the new version, then the report that Update
    // could not be started.
    ASSERT_EQ(shown.shown.size(), 2);
    EXPECT_EQ(shown.shown[1].text, u"无法启动升级程序 Update, 本次继续使用当前版本, 下次启动时再试。"_s);
    EXPECT_EQ(opened.opened.first(), f.file(u"Update"_s));
    // The mark was written before the attempt and is still there after it failed.
    EXPECT_EQ(f.settings().readString(u"软件版本号"_s, u"未完成升级版本"_s), u"1.1"_s);
}

// Without the unfinished mark on disk a failing updater would be started
// at every start, so a mark that cannot be written stops the hand-over.
TEST_F(MainWindowTest, AnUpdateMarkThatCannotBeSavedKeepsTheWindowAndSaysWhy)
{
    ProgramFolder f;
    f.writeStub(u"Update"_s);
    f.server.setBody(u"Soft_Ban_Bencheck.asp"_s, "1.1\r\n");
    Msg::Recorder shown;
    ShellOpen::Recorder opened(true);
    int refreshes = 0;
    Session s(f.path());
    TF_Main w(s);
    QObject::connect(&w, &TF_Main::startFinished, [&] { ++refreshes; });
    TestSupport::failWrites(f.file(u"Sys_Set.ini"_s));
    w.show();
    const bool started = QTest::qWaitFor([&] { return refreshes == 1; }, kWaitMs);
    TestSupport::failWrites({});
    ASSERT_TRUE(started);
    EXPECT_EQ(w.startStage(), Stage::Running);
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(opened.opened.contains(f.file(u"Update"_s)));
    const QStringList texts = shown.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith(u"无法保存升级状态, 本次不升级"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.last().contains(u"磁盘空间不足"_s));
    EXPECT_EQ(f.settings().readString(u"软件版本号"_s, u"未完成升级版本"_s), QString());
}

// A program folder the user cannot write is the package manager's: a newer
// release is told once per version (remembered in the user's own settings),
// Update is never started, and the installed release is the one the
// package shipped, whatever the user's copy of the settings says.
TEST_F(MainWindowTest, UnderAPackageManagerANewerReleaseIsToldOncePerVersion)
{
    ProgramFolder f;
    f.writeStub(u"Update"_s);
    TestSupport::TempFolder xdg;
    const QString program = f.path();
    const Result<AppFolders> folders =
        AppFolders::settle({program, xdg.path(), xdg.path(),
                            [program](const QString &candidate) { return candidate != program; }});
    ASSERT_TRUE(folders.ok()) << folders.error().toStdString();
    ASSERT_TRUE(folders->isPerUser());
    IniFile userSettings(folders->dataFolder() + u"Sys_Set.ini"_s);
    // An old copy: the shipped settings say 1.0.
    ASSERT_TRUE(userSettings.writeString(u"软件版本号"_s, u"版本号"_s, u"0.9"_s).ok());

    struct Case
    {
        const char *answer;
        bool told;
    };
    const Case cases[] = {{"1.0\r\n", false}, {"1.1\r\n", true}, {"1.1\r\n", false}, {"1.2\r\n", true}};
    for (const Case &c : cases) {
        f.server.setBody(u"Soft_Ban_Bencheck.asp"_s, c.answer);
        Msg::Recorder shown;
        ShellOpen::Recorder opened;
        Session s(*folders);
        TF_Main w(s);
        w.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.startStage() == Stage::Running; }, kWaitMs)) << c.answer;
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(opened.opened.contains(f.file(u"Update"_s))) << c.answer;
        if (c.told) {
            ASSERT_EQ(shown.shown.size(), 1) << c.answer;
            EXPECT_TRUE(shown.shown[0].text.contains(u"软件包管理器"_s)) << shown.shown[0].text.toStdString();
            EXPECT_TRUE(shown.shown[0].text.contains(versionFromAnswer(QString::fromLatin1(c.answer))));
        } else {
            EXPECT_TRUE(shown.shown.isEmpty()) << c.answer << shown.texts().join(u'|').toStdString();
        }
        EXPECT_EQ(userSettings.readString(u"软件版本号"_s, u"未完成升级版本"_s), QString());
    }
    EXPECT_EQ(userSettings.readString(u"软件版本号"_s, u"已告知版本"_s), u"1.2"_s);
    EXPECT_EQ(f.settings().readString(u"软件版本号"_s, u"已告知版本"_s), QString());
    EXPECT_FALSE(f.stubStarted(u"Update"_s));
}

// What `Numyra --quit-after-start` waits for: said once, after the grid was
// painted with the start's lottery, never for a repaint.
TEST_F(MainWindowTest, TheFirstPaintOfTheStartsDrawsIsAnnouncedOnce)
{
    folder.setLottery(kFc3d.name);
    // Built by hand instead of through start(), because the signal has to be connected between
    // construction and show().
    session = std::make_unique<Session>(folder.path());
    main = std::make_unique<TF_Main>(*session);
    int painted = 0;
    // -1 cannot be mistaken for a count of draws, so a signal sent before the draws were loaded
    // would be seen as 0 and a missing one as -1.
    int drawsWhenPainted = -1;
    QObject::connect(main.get(), &TF_Main::drawGridFirstPainted, [&] {
        ++painted;
        drawsWhenPainted = int(session->history().draws.size());
    });
    main->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return painted > 0; }, kWaitMs));
    EXPECT_EQ(drawsWhenPainted, kDrawCount);
    // Forces a second paint at once; the count below must not move because of it.
    grid()->viewport()->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main->startStage() == Stage::Running; }, kWaitMs));
    // Delivers events still waiting, so that a late second announcement would be counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(painted, 1);
}

// The version check (with https, the TLS library loaded and set up on the
// window's thread) and the background refresh after its answer wait for
// the first paint of the start's draws; a grid that does not paint still
// has the check made, a little later.
TEST_F(MainWindowTest, TheVersionCheckWaitsForTheFirstPaintOfTheDraws)
{
    for (const bool onScreen : {true, false}) {
        ProgramFolder f;
        Session s(f.path());
        TF_Main w(s);
        const auto *check = w.findChild<VersionChecker *>();
        ASSERT_NE(check, nullptr);
        // Stays empty if the signal does not come, which tells "not painted" apart from "painted
        // and not asked too early".
        std::optional<bool> askedBeforePaint;
        QObject::connect(&w, &TF_Main::drawGridFirstPainted, [&] {
            // Evaluated at the moment of the first paint: the stage must already be
            // CheckingVersion, but the checker must not be running yet.
            askedBeforePaint = check->isRunning() || w.startStage() != Stage::CheckingVersion;
        });
        int finished = 0;
        QObject::connect(&w, &TF_Main::startFinished, [&] { ++finished; });
        // A grid out of sight, as in a window started minimised, never paints.
        if (!onScreen)
            w.findChild<StringGrid *>(u"M_Grid"_s)->hide();
        w.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.startStage() == Stage::Running; }, kWaitMs)) << onScreen;
        if (onScreen) {
            ASSERT_TRUE(askedBeforePaint.has_value());
            EXPECT_FALSE(*askedBeforePaint);
        } else {
            EXPECT_FALSE(askedBeforePaint.has_value());
        }
        // With or without a paint, the service is asked exactly once; the later fallback must not
        // add a second request.
        ASSERT_EQ(f.server.requests().size(), 1) << onScreen;
        EXPECT_TRUE(f.server.requests()[0].target.startsWith(u"Soft_Ban_Bencheck.asp"_s));
        EXPECT_EQ(finished, 1);
        w.close();
    }
}

// The steps themselves and their order are the composition root's; the
// main window announces the shutdown once, in the closed stage.
TEST_F(MainWindowTest, ClosingAnnouncesTheShutdownOnce)
{
    TF_Main &w = start();
    // Records the stage at the moment of each signal. One entry, Closed, proves both the count and
    // that the stage was set before the signal went out, even with close() called twice.
    QList<Stage> stages;
    QObject::connect(&w, &TF_Main::shuttingDown, [&] { stages.append(w.startStage()); });
    w.close();
    w.close();
    EXPECT_EQ(stages, QList<Stage>{Stage::Closed});
    EXPECT_EQ(w.startStage(), Stage::Closed);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MainWindowTest, MissingDatabaseIsReportedAndTheWindowStillWorks)
{
    // Removed before the start, so the session finds no database when it first looks for one.
    QFile::remove(folder.file(u"Data/MDB.db"_s));
    TF_Main &w = start();

    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(messages.shown[0].icon, Msg::Icon::Critical);
    EXPECT_TRUE(messages.shown[0].text.contains(u"MDB.db"_s)) << messages.shown[0].text.toStdString();
    // Opening a missing SQLite file can create an empty one, which would hide the loss at the next
    // start. The file must still be absent.
    EXPECT_FALSE(QFileInfo::exists(folder.file(u"Data/MDB.db"_s)));

    // No draws leave the six fixed rows: the forecast moves up to row 3, directly under the
    // headings, which are still filled in.
    EXPECT_EQ(session->drawGrid().rowCount(), 6);
    EXPECT_EQ(session->drawGrid().cell(3, 0), u"下期预测"_s);
    EXPECT_EQ(session->drawGrid().cell(1, 6), u"Vennor1(Y1)"_s);
    EXPECT_EQ(w.statusText(2), u"共: 0 期"_s);
    clickCell(grid(), 3, Group_First_Col(1));
    EXPECT_FALSE(pickPanel()->isVisible());

    w.close();
    EXPECT_EQ(w.startStage(), Stage::Closed);
    // Closing without a database adds no further message to the one from the start.
    EXPECT_EQ(messages.shown.size(), 1);
}

// A database of the previous release that cannot be upgraded (here a
// damaged table of 体彩) shows its draws; the start says why once.
TEST_F(MainWindowTest, AnOldDatabaseThatCannotBeUpgradedIsToldOnceAndShown)
{
    const QString path = folder.file(u"Data/MDB.db"_s);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(TestSupport::makePreviousReleaseDatabase(
        path,
        {{kFc3d.name, kFc3d.category, kFc3d.id, 3, linesOf(kFc3d)}, {kPl3.name, kPl3.category, kPl3.id, 3}}));
    ASSERT_TRUE(TestSupport::damageTable(path, u"TiCai_Table"_s));
    folder.setLottery(kFc3d.name);
    TF_Main &w = start();

    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(messages.shown[0].icon, Msg::Icon::Warning);
    for (const QString &said : {u"未能升级"_s, u"已损坏"_s, u"文件未作改动"_s})
        EXPECT_TRUE(messages.shown[0].text.contains(said)) << messages.shown[0].text.toStdString();
    EXPECT_EQ(session->history().draws, linesOf(kFc3d));
    EXPECT_EQ(w.statusText(2), u"共: 30 期"_s);
    w.close();
    EXPECT_EQ(messages.shown.size(), 1);
}

TEST_F(MainWindowTest, UnreadableSettingsAreReportedOnceAtStart)
{
    TestSupport::failReads(folder.file(u"Sys_Set.ini"_s));
    session = std::make_unique<Session>(folder.path());
    main = std::make_unique<TF_Main>(*session);
    main->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->startStage() != Stage::NotStarted; }, kWaitMs));
    TestSupport::failReads({});

    QStringList warnings;
    for (const Msg::Shown &shown : messages.shown)
        if (shown.text.contains(u"Sys_Set.ini"_s))
            warnings.append(shown.text);
    ASSERT_EQ(warnings.size(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(warnings[0].contains(u"无法读取设置文件"_s));
    main->close();
}

TEST_F(MainWindowTest, MenusAndLinksUseTheConfiguredAddresses)
{
    ASSERT_TRUE(folder.settings().writeString(u"服务器"_s, u"网站"_s, u"http://web.test/"_s).ok());
    folder.write(u"Help.html"_s, "<html></html>");
    TF_Main &w = start();
    ShellOpen::Recorder opened;
    const QString data = folder.server.baseUrl();

    // Finds an entry by its visible text in any menu and stops at the first match. An unknown text
    // is reported as a failure, so a renamed entry does not pass unnoticed.
    const auto trigger = [&](const QString &text) {
        for (QAction *menu : w.menuBar()->actions())
            for (QAction *item : menu->menu()->actions())
                if (item->text() == text) {
                    item->trigger();
                    return;
                }
        ADD_FAILURE() << "no menu item " << text.toStdString();
    };
    struct Case
    {
        QString item;
        QString target;
    };
    // Two base addresses are in play: the message board is on the data server, the other pages on
    // the web site. Help is a file in the program folder.
    const Case cases[] = {
        {u"联系我们"_s, u"http://web.test/lxwm.asp"_s}, {u"快乐吧"_s, u"http://web.test/klb.asp"_s},
        {u"留言版"_s, data + u"BBS/Liao/index.asp"_s},  {u"公司主页"_s, u"http://web.test/"_s},
        {u"软件帮助"_s, folder.file(u"Help.html"_s)},
    };
    for (const Case &c : cases) {
        opened.opened.clear();
        trigger(c.item);
        EXPECT_EQ(opened.opened, QStringList{c.target}) << c.item.toStdString();
    }
    opened.opened.clear();
    // The labels act as links, so they have to react to a plain click and open the same addresses
    // as the menu.
    QTest::mouseClick(w.findChild<QLabel *>(u"Credit_Panel"_s), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QLabel *>(u"Board_Panel"_s), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QLabel *>(u"Ad_Picture"_s), Qt::LeftButton);
    EXPECT_EQ(opened.opened,
              (QStringList{u"http://web.test/"_s, data + u"BBS/Liao/index.asp"_s, u"http://web.test/"_s}));

    // A manual nothing opens, or none at all: the user learns where it is
    // and what opens it.
    messages.shown.clear();
    opened.fails = true;
    // First the file exists but nothing can open it, then it is gone. The two cases must give
    // different messages, in this order.
    trigger(u"软件帮助"_s);
    ASSERT_TRUE(QFile::remove(folder.file(u"Help.html"_s)));
    trigger(u"软件帮助"_s);
    const QString place = QDir::toNativeSeparators(folder.file(u"Help.html"_s));
    EXPECT_EQ(
        messages.texts(),
        (QStringList{u"没有找到可以打开此文件的程序。文件保存在：\n"_s + place +
                         u"\n请用网页浏览器（如 Firefox 或 Chromium）打开它：在文件管理器中找到该文件，"_s
                         u"右键选择“打开方式”。"_s,
                     u"找不到文件：\n"_s + place}));

    // The buttons of windows still to come do nothing until they are
    // plugged in; "退出" closes.
    int lotterySelections = 0;
    QObject::connect(&w, &TF_Main::selectLotteryRequested, [&] { ++lotterySelections; });
    // Only Select_Btn has a receiver here, and it is the test's own counter. Data_Btn has none, so
    // its click must leave the window as it is.
    QTest::mouseClick(w.findChild<QWidget *>(u"Select_Btn"_s), Qt::LeftButton);
    QTest::mouseClick(w.findChild<QWidget *>(u"Data_Btn"_s), Qt::LeftButton);
    EXPECT_EQ(lotterySelections, 1);
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(w.findChild<QWidget *>(u"Exit_Btn"_s), Qt::LeftButton);
    EXPECT_EQ(w.startStage(), Stage::Closed);
}

} // namespace
