#include "charts/ui/chart_window.h"
#include "charts/ui/quick_locate.h"
#include "charts/ui/statistics_page.h"

#include "charts/chart_catalogue.h"
#include "charts/slant_chart.h"
#include "common/ini_file.h"
#include "common/ui/fonts.h"
#include "common/ui/full_screen.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "common/ui/string_grid.h"
#include "session/session.h"
#include "support/controls.h"
#include "support/print_to.h"
#include "support/synthetic_draws.h"
#include "support/test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using TestSupport::control;
using namespace Charts;

namespace {

// Draws 2024001 … with numbers from a fixed pseudo-random sequence.
QStringList drawLines(int count, int digits, quint32 seed = 7)
{
    return syntheticDraws(count, digits, seed, 2024001);
}

// A program folder with the built pictures and database (help texts).
class ChartFolder : public TestSupport::TempFolder
{
  public:
    ChartFolder()
    {
        const QString built = TestSupport::builtProgramFolder();
        for (const QString &dir : {u"Qiu"_s, u"Image"_s})
            EXPECT_TRUE(QFile::link(built + dir, file(dir)));
        QDir().mkpath(file(u"Data"_s));
        EXPECT_TRUE(QFile::copy(built + u"Data/MDB.db"_s, file(u"Data/MDB.db"_s)));
        QFile::setPermissions(file(u"Data/MDB.db"_s), QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(QFile::copy(built + u"Sys_Set.ini"_s, file(u"Sys_Set.ini"_s)));
        QFile::setPermissions(file(u"Sys_Set.ini"_s), QFile::ReadOwner | QFile::WriteOwner);
    }
};

class ChartWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        session = std::make_unique<Session>(folder.path());
        ASSERT_TRUE(session->openDatabase());
        pictures.load(folder.file(u"Qiu/"_s));
    }

    TF_TuBiao &open(int drawCount, int digits = 3, TF_TuBiao::Page page = TF_TuBiao::Page::Charts)
    {
        session->showHistory({{u"测试彩票"_s, u"福彩"_s, 99, digits}, drawLines(drawCount, digits)});
        window = std::make_unique<TF_TuBiao>(*session, pictures);
        window->resize(1280, 900);
        window->Open_Chart_Window(1, u"开奖号码"_s, u"测试彩票"_s);
        window->showPage(page);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return *window;
    }
    QComboBox *combo(const QString &name) const { return window->findChild<QComboBox *>(name); }
    QTreeWidgetItem *topNode(const QString &caption) const
    {
        QTreeWidget *tree = window->catalogueTree();
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0) == caption)
                return tree->topLevelItem(i);
        return nullptr;
    }
    QTreeWidgetItem *leaf(const QString &caption) const
    {
        const QList<QTreeWidgetItem *> found =
            window->catalogueTree()->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Chooses a leaf the way a click does.
    void choose(const QString &caption)
    {
        QTreeWidgetItem *item = leaf(caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        window->catalogueTree()->setCurrentItem(item);
        // The chart scrolls to its newest rows once more after the layout.
        QCoreApplication::processEvents();
    }
    void clickCell(int row, int col)
    {
        StringGrid *g = window->chartGrid();
        g->scrollToCell(row, col);
        const QRect r = g->cellRect(row, col);
        ASSERT_FALSE(r.isEmpty()) << "cell " << row << "," << col << " not visible";
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }

    ChartFolder folder;
    Msg::Recorder messages;
    Get_Bmp_Inf pictures;
    std::unique_ptr<Session> session;
    std::unique_ptr<TF_TuBiao> window;
};

} // namespace

TEST_F(ChartWindowTest, OpensOnTheLastThousandDraws)
{
    TF_TuBiao &w = open(1500);
    EXPECT_EQ(w.range(), (DrawRange{500, 1499}));
    EXPECT_EQ(w.windowTitle(), u"『Numyra』图表分析"_s);
    EXPECT_EQ(w.statusText(0), u"测试彩票"_s);
    EXPECT_EQ(w.statusText(1), u"第2025500期 "_s + w.drawList().last().section(u' ', 1));
    EXPECT_EQ(w.statusText(2), u"共:1500期 当前统计：1000期"_s);
    EXPECT_EQ(w.findChild<QLabel *>(u"Label9"_s)->text(), u"开奖号码"_s);
    // Before a chart is chosen the introduction picture is shown.
    EXPECT_EQ(w.Current_Chart(), kPictureMode);
    EXPECT_TRUE(w.isPictureShown());

    open(800);
    EXPECT_EQ(window->range(), (DrawRange{0, 799}));
    EXPECT_EQ(window->statusText(2), u"共:800期 当前统计：800期"_s);
}

TEST_F(ChartWindowTest, ALotteryWithoutDrawsShowsEmptyCharts)
{
    TF_TuBiao &w = open(0);
    EXPECT_EQ(w.statusText(2), u"共:0期 当前统计：0期"_s);
    choose(u"大小参数"_s);
    EXPECT_EQ(w.Current_Chart(), 3);
    EXPECT_EQ(w.chartGrid()->rowCount(), 10);
    EXPECT_EQ(w.chartGrid()->cell(1, 6), u"大"_s);
    // The folding buttons: the tree and the help list go and come back.
    auto *treeButton = w.findChild<QToolButton *>(u"bsSkinSpeedButton1"_s);
    treeButton->click();
    EXPECT_FALSE(w.catalogueTree()->isVisible());
    EXPECT_EQ(treeButton->text(), u">"_s);
    treeButton->click();
    EXPECT_TRUE(w.catalogueTree()->isVisible());
    EXPECT_GE(w.catalogueTree()->width(), 100);
    auto *helpButton = w.findChild<QToolButton *>(u"bsSkinSpeedButton2"_s);
    helpButton->click();
    EXPECT_FALSE(w.helpList()->isVisible());
    helpButton->click();
    EXPECT_TRUE(w.helpList()->isVisible());
    EXPECT_GE(w.helpList()->height(), 48);
}

// The help list is as high as its lines, at most a fifth of the column
// beside the catalogue: a window as high as a maximised one at scale 1.5
// gives its draw rows the room. Dragged, it keeps the player's height.
TEST_F(ChartWindowTest, TheHelpListLeavesTheRoomToTheDrawRows)
{
    TF_TuBiao &w = open(1000);
    auto *column = w.findChild<QSplitter *>(u"bsSkinSplitter1"_s);
    ASSERT_NE(column, nullptr);
    QListWidget *help = w.helpList();
    for (const int height : {690, 900}) {
        SCOPED_TRACE(height);
        w.resize(1280, height);
        choose(u"常规参数"_s);
        ASSERT_TRUE(QTest::qWaitFor([&] { return help->count() > 0 && column->height() < height; }));
        QCoreApplication::processEvents();
        const int lines = help->count() * help->sizeHintForRow(0);
        EXPECT_LE(help->height(), std::max(48, column->height() / 5));
        EXPECT_GE(help->height(), std::min(lines, column->height() / 5 - 6));
    }
    column->setSizes({column->height() - 300, 300});
    emit column->splitterMoved(column->height() - 300, 1);
    w.resize(1280, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(help->height(), 300);
}

TEST_F(ChartWindowTest, RangeRulesAndTheLastDraws)
{
    TF_TuBiao &w = open(300);
    choose(u"常规参数"_s);
    ASSERT_EQ(w.Current_Chart(), 1);
    const int jin2000 = int(lastDrawChoices().indexOf(u"2000"_s));
    w.chooseLastDraws(jin2000);
    EXPECT_EQ(w.range(), (DrawRange{0, 299}));
    EXPECT_EQ(w.chartGrid()->rowCount(), 310);
    w.chooseLastDraws(int(lastDrawChoices().indexOf(u"20"_s)));
    EXPECT_EQ(w.range(), (DrawRange{280, 299}));
    EXPECT_EQ(w.chartGrid()->rowCount(), 30);
    EXPECT_EQ(w.statusText(2), u"当前统计：20期"_s);
    EXPECT_EQ(w.chartGrid()->cell(2, 0), u"2024281"_s);
    w.chooseLastDraws(0);
    EXPECT_EQ(w.range(), (DrawRange{0, 299}));
    EXPECT_TRUE(messages.shown.isEmpty());

    // Beg equal to End, then Beg after End: refused, nothing rebuilt, and
    // the boxes show again the range of the chart on screen.
    w.chooseLastDraws(int(lastDrawChoices().indexOf(u"20"_s)));
    combo(u"TjFanWei_Beg"_s)->setCurrentIndex(299);
    w.applyRange();
    EXPECT_EQ(w.range(), (DrawRange{280, 299}));
    combo(u"TjFanWei_Beg"_s)->setCurrentIndex(200);
    combo(u"TjFanWei_End"_s)->setCurrentIndex(100);
    w.applyRange();
    ASSERT_EQ(messages.texts(), (QStringList{u"请正常设置范围!"_s, u"请正常设置范围!"_s}));
    EXPECT_EQ(messages.shown.first().caption, u"提示"_s);
    EXPECT_EQ(w.range(), (DrawRange{280, 299}));
    EXPECT_EQ(w.chartGrid()->rowCount(), 30);
    EXPECT_EQ(w.chartGrid()->cell(2, 0), u"2024281"_s);
}

// The two range lists offer every issue and are wide enough to show the
// longest one whole, be the issues short or long.
TEST_F(ChartWindowTest, TheRangeListsShowEveryIssueWhole)
{
    for (const QString &lastIssue : {u"2024300"_s, u"2024300-long"_s}) {
        QStringList lines = drawLines(300, 3);
        lines.last() = lastIssue + u" 123"_s;
        session->showHistory({{u"测试彩票"_s, u"福彩"_s, 99, 3}, lines});
        window = std::make_unique<TF_TuBiao>(*session, pictures);
        window->Open_Chart_Window(1, u"开奖号码"_s, u"测试彩票"_s);
        window->showPage(TF_TuBiao::Page::Charts);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (const QString &name : {u"TjFanWei_Beg"_s, u"TjFanWei_End"_s}) {
            QComboBox *c = combo(name);
            ASSERT_EQ(c->count(), 300) << name.toStdString();
            EXPECT_EQ(c->itemText(299), lastIssue);
            QStyleOptionComboBox option;
            option.initFrom(c);
            option.editable = c->isEditable();
            const QRect text =
                c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
            EXPECT_GE(text.width(), c->fontMetrics().horizontalAdvance(lastIssue))
                << name.toStdString() << " " << lastIssue.toStdString();
        }
    }
}

TEST_F(ChartWindowTest, PictureLeavesAndChartLeaves)
{
    TF_TuBiao &w = open(50);
    choose(u"和值-对照表"_s);
    EXPECT_EQ(w.Current_Chart(), kPictureMode);
    EXPECT_TRUE(w.isPictureShown());
    EXPECT_FALSE(w.isChartAreaShown());
    const QLabel *picture = w.findChild<QLabel *>(u"Img_Piction"_s);
    ASSERT_FALSE(picture->pixmap().isNull());
    EXPECT_GT(picture->pixmap().width(), 200);
    // Every reference table is shipped, readable, under its caption.
    for (const QString &caption : fixedPictureCaptions()) {
        const QImage table(folder.file(u"Image/"_s + caption + u".jpg"_s));
        EXPECT_GT(table.width(), 200) << caption.toStdString();
        EXPECT_GT(table.height(), 200) << caption.toStdString();
    }

    choose(u"组选参数"_s);
    EXPECT_EQ(w.Current_Chart(), 2);
    EXPECT_TRUE(w.isChartAreaShown());
    EXPECT_FALSE(w.isPictureShown());
    EXPECT_EQ(w.chartGrid()->colCount(), 45);
    // The help text of the chart, in display lines.
    ASSERT_GT(w.helpList()->count(), 0);
    EXPECT_TRUE(w.helpList()->item(0)->text().startsWith(u"“(0-9)组选分布图”"_s));
    for (int i = 0; i < w.helpList()->count(); ++i)
        EXPECT_LE(w.helpList()->fontMetrics().horizontalAdvance(w.helpList()->item(i)->text()),
                  w.helpList()->viewport()->width());

    // A caption without a help text, and no picture of that name: the
    // previous picture stays, the help says so.
    w.chooseCaption(u"没有这张表"_s);
    EXPECT_EQ(w.Current_Chart(), kPictureMode);
    ASSERT_EQ(w.helpList()->count(), 1);
    EXPECT_EQ(w.helpList()->item(0)->text(), u"无帮助"_s);
    w.chooseCaption(u"组选参数"_s);

    // A range change rebuilds the chart last chosen.
    w.chooseLastDraws(int(lastDrawChoices().indexOf(u"20"_s)));
    EXPECT_EQ(w.Current_Chart(), 2);
    EXPECT_EQ(w.chartGrid()->rowCount(), 30);
}

TEST_F(ChartWindowTest, CatalogueFollowsTheDigitCount)
{
    open(30, 3);
    QTreeWidgetItem *advanced = topNode(u"高级参数分析"_s);
    ASSERT_NE(advanced, nullptr);
    ASSERT_EQ(advanced->childCount(), 1);
    EXPECT_EQ(advanced->child(0)->text(0), u"偏态细分"_s);
    EXPECT_EQ(window->catalogueTree()->topLevelItemCount(), 5);
    EXPECT_EQ(topNode(u"固定图表"_s)->childCount(), 15);
    EXPECT_EQ(topNode(u"十细分参数分析"_s)->childCount(), 14);

    // The same window opened on a five-digit lottery gets the slant charts back.
    session->showHistory({{u"排列5"_s, u"体彩"_s, 98, 5}, drawLines(30, 5)});
    window->Open_Chart_Window(1, u"开奖号码"_s, u"排列5"_s);
    ASSERT_EQ(advanced->childCount(), 4);
    EXPECT_EQ(advanced->child(1)->text(0), u"百位斜线参数分析"_s);
    EXPECT_EQ(advanced->child(3)->text(0), u"个位斜线参数分析"_s);
    // Charts of five-digit draws use the first three digits.
    choose(u"常规参数"_s);
    EXPECT_EQ(window->chartGrid()->cell(2, 1), window->drawList().first().section(u' ', 1).left(3));
}

TEST_F(ChartWindowTest, PredictionClicksOfChartsOneAndTwo)
{
    TF_TuBiao &w = open(40);
    choose(u"常规参数"_s);
    const int p = predictionRow(w.chartGrid()->data());
    clickCell(p, 7);
    clickCell(p, 9);
    QStringList marked;
    for (int c = 5; c <= 14; ++c)
        if (!w.chartGrid()->cell(p, c).isEmpty())
            marked.append(QString::number(c));
    EXPECT_EQ(marked, (QStringList{u"9"_s}));

    choose(u"组选参数"_s);
    clickCell(p, 7);
    clickCell(p, 9);
    EXPECT_EQ(w.chartGrid()->cell(p, 7), u"2"_s);
    EXPECT_EQ(w.chartGrid()->cell(p, 9), u"4"_s);
    clickCell(p, 7);
    EXPECT_EQ(w.chartGrid()->cell(p, 7), QString());
    EXPECT_EQ(w.chartGrid()->cell(p, 9), u"4"_s);

    // The hand shows over the prediction row's value columns only.
    StringGrid *g = w.chartGrid();
    QTest::mouseMove(g->viewport(), g->cellRect(p, 9).center());
    EXPECT_EQ(g->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseMove(g->viewport(), g->cellRect(p - 1, 9).center());
    EXPECT_EQ(g->viewport()->cursor().shape(), Qt::ArrowCursor);
}

// Whether a trend line crosses the empty cells between two marks of the
// 百位 group of chart 1 that are three or more columns apart, in what the
// grid shows now.
bool lineSeenBetweenMarks(StringGrid *g, QString *why)
{
    const GridData &data = g->data();
    const QImage shot = g->viewport()->grab().toImage();
    for (int r = lastDrawRow(data) - 1; r >= g->topRow(); --r) {
        int a = -1, b = -1;
        for (int c = 5; c <= 14; ++c) {
            if (!data.cell(r, c).isEmpty())
                a = c;
            if (!data.cell(r + 1, c).isEmpty())
                b = c;
        }
        if (std::abs(a - b) < 3)
            continue;
        const QRect from = g->cellRect(r, a), to = g->cellRect(r + 1, b);
        if (from.isEmpty() || to.isEmpty())
            continue;
        const QPoint mid = (from.center() + to.center()) / 2;
        for (int dy = -4; dy <= 4; ++dy)
            if (qGray(shot.pixel(mid.x(), mid.y() + dy)) < 60)
                return true;
        *why = u"no line between rows %1 and %2"_s.arg(r).arg(r + 1);
        return false;
    }
    *why = u"no two marks far enough apart in view"_s;
    return false;
}

// The chart as a player sees it: balls in their columns, grey missing
// counts, and black lines joining the balls of one group from draw to draw.
TEST_F(ChartWindowTest, FullScreenKeepsTheLinesAndThePicks)
{
    TF_TuBiao &w = open(200);
    choose(u"常规参数"_s);
    StringGrid *g = w.chartGrid();
    QWidget *home = g->parentWidget();
    bool checked = false;
    QTimer::singleShot(0, [&] {
        QWidget *full = g->window();
        EXPECT_NE(full, &w);
        QCoreApplication::processEvents();
        QString why;
        EXPECT_TRUE(lineSeenBetweenMarks(g, &why)) << why.toStdString();
        // Scrolled up by a page the lines follow.
        g->setTopRow(g->topRow() - 20);
        EXPECT_TRUE(lineSeenBetweenMarks(g, &why)) << why.toStdString();
        const int p = predictionRow(g->data());
        clickCell(p, 6);
        EXPECT_EQ(g->cell(p, 6), u"1"_s);
        checked = true;
        QTest::mouseClick(full->findChild<FullScreenTool *>()->exitButton(), Qt::LeftButton);
    });
    w.fullScreenAction()->trigger();
    EXPECT_TRUE(checked);
    EXPECT_EQ(g->parentWidget(), home);
    EXPECT_EQ(g->window(), &w);
    EXPECT_TRUE(w.fullScreenAction()->isEnabled());
}

TEST_F(ChartWindowTest, ChartWithTrendLinesAsSeen)
{
    TF_TuBiao &w = open(60);
    choose(u"常规参数"_s);
    StringGrid *g = w.chartGrid();
    if (qEnvironmentVariableIsSet("NUMYRA_SHOTS"))
        w.grab().save(qEnvironmentVariable("NUMYRA_SHOTS") + u"/chart1.png"_s);
    QString why;
    EXPECT_TRUE(lineSeenBetweenMarks(g, &why)) << why.toStdString();

    // A mark is a ball picture, an empty cell a grey missing count on the
    // group's pale background.
    const GridData &data = g->data();
    const int r = lastDrawRow(data);
    const QImage shot = g->viewport()->grab().toImage();
    for (int c = 5; c <= 14; ++c) {
        const QRect cell = g->cellRect(r, c);
        ASSERT_FALSE(cell.isEmpty());
        int dark = 0, grey = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                const QColor px = shot.pixelColor(x, y);
                dark += qGray(px.rgb()) < 120 ? 1 : 0;
                grey += std::abs(px.red() - px.blue()) < 12 && px.red() > 150 && px.red() < 215 ? 1 : 0;
            }
        if (data.cell(r, c).isEmpty())
            EXPECT_GT(grey, 3) << "column " << c; // the missing count
        else
            EXPECT_GT(dark, 60) << "column " << c; // a dark green ball
    }
    // The pick in the prediction row is joined to the last draw's mark.
    const int p = predictionRow(data);
    int last = -1;
    for (int c = 5; c <= 14; ++c)
        if (!data.cell(r, c).isEmpty())
            last = c;
    const int pick = last <= 9 ? 14 : 5;
    clickCell(p, pick);
    const QImage picked = g->viewport()->grab().toImage();
    const QPoint mid = (g->cellRect(r, last).center() + g->cellRect(p, pick).center()) / 2;
    int dark = 0;
    for (int dy = -4; dy <= 4; ++dy)
        dark += qGray(picked.pixel(mid.x(), mid.y() + dy)) < 60 ? 1 : 0;
    EXPECT_GT(dark, 0);
}

// Over a long range the counts have four digits: every figure of the
// statistics rows fits its column, the columns whose figures fit keep
// their width, and the rows are as tall as their text.
TEST_F(ChartWindowTest, StatisticsFiguresOfALongRangeStayReadable)
{
    TF_TuBiao &w = open(2300);
    w.chooseLastDraws(0);
    ASSERT_EQ(w.range(), (DrawRange{0, 2299}));
    const QFontMetrics label(Fonts::songPt(11));
    const QFontMetrics small(Fonts::songPt(10));
    const QFontMetrics tiny(Fonts::songPt(8));
    int fourDigits = 0, keptWidth = 0;
    for (const QString &caption : {u"大小参数"_s, u"常规参数"_s}) {
        choose(caption);
        StringGrid *g = w.chartGrid();
        const int rows = g->rowCount();
        for (int c = kFixedCols; c < g->colCount(); ++c) {
            bool fits = true;
            for (int r = rows - 6; r <= rows - 2; ++r) {
                const QString &text = g->cell(r, c);
                fourDigits += text.size() >= 4 ? 1 : 0;
                const int need = (text.size() < 3 ? small : tiny).horizontalAdvance(text);
                EXPECT_GE(g->colWidth(c), need)
                    << caption.toStdString() << " " << r << "," << c << " " << text.toStdString();
                fits = fits && tiny.horizontalAdvance(text) + 2 <= kValueColWidth &&
                       (text.size() >= 3 || small.horizontalAdvance(text) + 2 <= kValueColWidth);
            }
            keptWidth += fits && g->colWidth(c) == kValueColWidth ? 1 : 0;
        }
        for (int r = rows - 6; r <= rows - 2; ++r) {
            EXPECT_GE(g->rowHeight(r), label.height()) << r;
            EXPECT_GE(g->rowHeight(r), small.height()) << r;
        }
    }
    EXPECT_GT(fourDigits, 0);
    EXPECT_GT(keptWidth, 0);
}

// The catalogue opens wide enough for its longest caption.
TEST_F(ChartWindowTest, TheCatalogueShowsEveryCaptionWhole)
{
    TF_TuBiao &w = open(300, 5);
    QTreeWidget *tree = w.catalogueTree();
    tree->expandAll();
    QCoreApplication::processEvents();
    const QFontMetrics fm(tree->font());
    int leaves = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QRect r = tree->visualItemRect(*it);
        EXPECT_LE(r.left() + 16 + fm.horizontalAdvance((*it)->text(0)) + 8, tree->viewport()->width())
            << (*it)->text(0).toStdString();
        leaves += (*it)->childCount() == 0 ? 1 : 0;
    }
    EXPECT_GT(leaves, 30);
}

// Opened straight on the statistics page (a 遗漏 word) or through its
// button, the tick boxes keep their height and the table takes the rest.
TEST_F(ChartWindowTest, TheTickBoxesKeepTheirHeightHoweverTheStatisticsPageOpens)
{
    TF_TuBiao &w = open(300, 3, TF_TuBiao::Page::Statistics);
    StatisticsPage &page = *w.statisticsPage();
    QCoreApplication::processEvents();
    const int straight = control<QTabWidget>(page, "PageCon_Tj_Cmd_1_01")->height();
    EXPECT_LE(straight, control<QTabWidget>(page, "PageCon_Tj_Cmd_1_01")->sizeHint().height());
    EXPECT_GT(control<StringGrid>(page, "Ms_Grid")->height(), page.height() / 2);
    w.showPage(TF_TuBiao::Page::Charts);
    w.showPage(TF_TuBiao::Page::Statistics);
    QCoreApplication::processEvents();
    EXPECT_EQ(control<QTabWidget>(page, "PageCon_Tj_Cmd_1_01")->height(), straight);
}

// Esc, 关闭 and the title bar's close all take 快速定位 along.
TEST_F(ChartWindowTest, EveryWayOfClosingClosesQuickLocate)
{
    TF_LeiXinDWei locate;
    const std::function<void(TF_TuBiao &)> closings[] = {
        [](TF_TuBiao &w) { QTest::keyClick(&w, Qt::Key_Escape); },
        [](TF_TuBiao &w) { w.findChild<QPushButton *>(u"bsSkinSpeedButton4"_s)->click(); },
        [](TF_TuBiao &w) { w.close(); },
    };
    int way = 0;
    for (const auto &close : closings) {
        TF_TuBiao &w = open(300, 3, TF_TuBiao::Page::Statistics);
        w.setQuickLocate(&locate);
        StatisticsPage &page = *w.statisticsPage();
        page.setTicked(u"和值"_s, true);
        ASSERT_TRUE(page.runQuery());
        control<QPushButton>(page, "Btn_Find")->click();
        ASSERT_TRUE(locate.isVisible());
        close(w);
        EXPECT_FALSE(w.isVisible()) << way;
        EXPECT_FALSE(locate.isVisible()) << way;
        w.setQuickLocate(nullptr);
        ++way;
    }
}

// The statistics page follows the range bar: a new range loads its draws
// and drops what the last range computed.
TEST_F(ChartWindowTest, StatisticsFollowTheRange)
{
    TF_TuBiao &w = open(300);
    w.showPage(TF_TuBiao::Page::Statistics);
    EXPECT_EQ(w.windowTitle(), u"『Numyra』遗漏查询"_s);
    // The range bar is at hand on this page too.
    EXPECT_TRUE(combo(u"TjFanWei_Beg"_s)->isVisible());
    EXPECT_EQ(w.statistics().drawCount(), 300);
    StatisticsPage &page = *w.statisticsPage();
    page.setTicked(u"和值"_s, true);
    ASSERT_TRUE(page.runQuery());
    ASSERT_EQ(w.statistics().Stat_Results().size(), 1);
    EXPECT_GT(control<StringGrid>(page, "Ms_Grid")->rowCount(), 2);

    w.chooseLastDraws(int(lastDrawChoices().indexOf(u"20"_s)));
    EXPECT_EQ(w.statistics().drawCount(), 20);
    EXPECT_TRUE(w.statistics().Stat_Results().isEmpty());
    EXPECT_EQ(control<StringGrid>(page, "Ms_Grid")->rowCount(), 2);
    ASSERT_TRUE(page.runQuery());
    int occurrences = 0;
    for (const MissingStats::ValueStats &v : w.statistics().Stat_Results()[0].values)
        occurrences += v.occurrences;
    EXPECT_EQ(occurrences, 20);

    w.showPage(TF_TuBiao::Page::Charts);
    EXPECT_TRUE(combo(u"TjFanWei_Beg"_s)->isVisible());
    EXPECT_FALSE(page.isVisible());
}

// A table of theoretical counts that is there but cannot be read is named
// to the user once; the statistics count the figures themselves instead.
TEST_F(ChartWindowTest, AnUnreadableTableOfCountsIsShownAndCountedInstead)
{
    ASSERT_TRUE(folder.write(u"YiLouCanShu.ini"_s, "[\xe5\x92\x8c\xe5\x80\xbc]\r\n13=7\r\n"));
    TestSupport::failReads(folder.file(u"YiLouCanShu.ini"_s));
    TF_TuBiao &w = open(300);
    w.chooseLastDraws(int(lastDrawChoices().indexOf(u"20"_s)));
    TestSupport::failReads(QString());
    ASSERT_EQ(messages.shown.size(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(messages.shown[0].icon, Msg::Icon::Warning);
    EXPECT_TRUE(messages.shown[0].text.contains(u"YiLouCanShu.ini"_s))
        << messages.shown[0].text.toStdString();

    w.showPage(TF_TuBiao::Page::Statistics);
    w.statisticsPage()->setTicked(u"和值"_s, true);
    ASSERT_TRUE(w.statisticsPage()->runQuery());
    ASSERT_EQ(w.statistics().Stat_Results().size(), 1);
}

// Chart 31 as seen: the triple of pair 合 values as blue text under the
// title it shares with its distribution, and the code lists with the
// triple's values (not the draw's digits) highlighted.
TEST_F(ChartWindowTest, AnyPairSumChartsAsSeen)
{
    TF_TuBiao &w = open(60);
    choose(u"任意位合（复隔中）参数"_s);
    StringGrid *g = w.chartGrid();
    if (qEnvironmentVariableIsSet("NUMYRA_SHOTS"))
        w.grab().save(qEnvironmentVariable("NUMYRA_SHOTS") + u"/chart31.png"_s);
    const GridData &data = g->data();
    ASSERT_EQ(data.colCount(), 46);
    const int r = lastDrawRow(data);
    g->scrollToCell(r, 5);
    QImage shot = g->viewport()->grab().toImage();
    auto count = [&](const QRect &cell, auto &&test) {
        int n = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                n += test(shot.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    const QRect text = g->cellRect(r, 5);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_GT(count(text, [](const QColor &c) { return c.blue() > 120 && c.red() < 90 && c.green() < 90; }),
              10);

    // A code list holding a value of the row's triple shows the highlight.
    const QString triple = data.cell(r, 5);
    int highlighted = -1, plain = -1;
    for (int c = 28; c <= 30; ++c) {
        const QString &list = data.cell(r, c);
        const bool hit = std::any_of(list.begin(), list.end(), [&](QChar d) { return triple.contains(d); });
        (hit ? highlighted : plain) = c;
    }
    auto red = [](const QColor &c) { return c.red() > 200 && c.green() < 90 && c.blue() < 60; };
    ASSERT_GE(highlighted, 0);
    EXPECT_GT(count(g->cellRect(r, highlighted), red), 5);
    if (plain >= 0 && !data.cell(r, plain).isEmpty()) {
        EXPECT_EQ(count(g->cellRect(r, plain), red), 0);
    }

    // Chart 30: a pair mark is its text on the band colour.
    choose(u"任意位合（二码组合）参数"_s);
    g->scrollToCell(r, 26);
    shot = g->viewport()->grab().toImage();
    int pair = -1;
    for (int c = 26; c < g->data().colCount() && pair < 0; ++c)
        if (!g->data().cell(r, c).isEmpty() && !g->cellRect(r, c).isEmpty())
            pair = c;
    if (pair >= 0) {
        const QRect cell = g->cellRect(r, pair);
        EXPECT_GT(count(cell, [](const QColor &c) { return qGray(c.rgb()) < 80; }), 8);
        EXPECT_EQ(shot.pixelColor(cell.left() + 1, cell.top() + 1), QColor(232, 240, 249));
    }
}

// The skew chart shows on its own grid, takes letter picks in its
// prediction row, and gives M_Grid back for the next chart.
TEST_F(ChartWindowTest, SkewChartOnItsOwnGrid)
{
    TF_TuBiao &w = open(60);
    choose(u"偏态细分"_s);
    StringGrid *g = w.chartGrid();
    ASSERT_EQ(g->objectName(), u"PianTai_Fx_Grid"_s);
    EXPECT_TRUE(g->isVisible());
    EXPECT_FALSE(w.findChild<StringGrid *>(u"M_Grid"_s)->isVisible());
    EXPECT_EQ(g->fixedRows(), 4);
    if (qEnvironmentVariableIsSet("NUMYRA_SHOTS")) {
        g->scrollToCell(0, 5);
        w.grab().save(qEnvironmentVariable("NUMYRA_SHOTS") + u"/chart38.png"_s);
        g->scrollToRow(g->rowCount() - 1);
    }
    const GridData &data = g->data();
    EXPECT_EQ(data.rowCount(), 60 + 12);
    // A mark is a lettered ball, an empty cell a grey missing count.
    const int r = lastDrawRow(data);
    g->scrollToCell(r, 5);
    const QImage shot = g->viewport()->grab().toImage();
    for (int c = 5; c <= 8; ++c) {
        const QRect cell = g->cellRect(r, c);
        ASSERT_FALSE(cell.isEmpty());
        int dark = 0;
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                dark += qGray(shot.pixel(x, y)) < 120 ? 1 : 0;
        if (data.cell(r, c).isEmpty())
            EXPECT_LT(dark, 30) << c;
        else
            EXPECT_GT(dark, 60) << c;
    }
    const int p = predictionRow(data);
    g->scrollToCell(p, 26);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(p, 26).center());
    EXPECT_EQ(g->data().cell(p, 26), u"J"_s);
    g->scrollToCell(p, 30);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(p, 30).center());
    EXPECT_EQ(g->data().cell(p, 26), QString());
    EXPECT_EQ(g->data().cell(p, 30), u"M"_s);

    choose(u"常规参数"_s);
    EXPECT_EQ(w.chartGrid()->objectName(), u"M_Grid"_s);
    EXPECT_TRUE(w.chartGrid()->isVisible());
    EXPECT_FALSE(g->isVisible());
}

// A slant chart of a five-digit lottery shows on Xie_Line_Grid; a click on
// a prediction list shows the hint naming its class.
TEST_F(ChartWindowTest, SlantChartOnItsOwnGrid)
{
    TF_TuBiao &w = open(60, 5);
    choose(u"十位斜线参数分析"_s);
    StringGrid *g = w.chartGrid();
    ASSERT_EQ(g->objectName(), u"Xie_Line_Grid"_s);
    EXPECT_TRUE(g->isVisible());
    EXPECT_EQ(g->fixedCols(), 11);
    EXPECT_EQ(g->data().rowCount(), 60 + 5);
    EXPECT_EQ(g->colWidth(0), 60);
    EXPECT_GE(g->colWidth(14), 22);
    EXPECT_GT(g->colWidth(14), g->colWidth(15)); // "合值" is wider than "五"
    const int p = slantPredictionRow(60);
    // The prediction lists ("1234689" beside "057") are whole in their
    // columns, in the font they are painted in.
    const QFontMetrics lists(Fonts::songPt(10));
    for (int c = kSlantFixedCols; c < g->colCount(); ++c)
        EXPECT_LT(lists.horizontalAdvance(g->data().cell(p, c)), g->colWidth(c)) << "column " << c;
    int col = 15;
    while (col <= 19 && g->data().cell(p, col).isEmpty())
        ++col;
    ASSERT_LE(col, 19);
    g->scrollToCell(p, col);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(p, col).center());
    QLabel *hint = g->findChild<QLabel *>(u"Xie_Line_hint"_s);
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->text(), u" "_s + g->data().cell(1, col) + u"= "_s + g->data().cell(p, col));
    if (qEnvironmentVariableIsSet("NUMYRA_SHOTS"))
        w.grab().save(qEnvironmentVariable("NUMYRA_SHOTS") + u"/chart40.png"_s);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->cellRect(p - 1, col).center());
    EXPECT_FALSE(hint->isVisible());

    // Lines join draw rows only, up to the last draw.
    Draw_Data lines = drawDataFor(40);
    lines.lastStartRow = 60;
    for (const TrendSegment &s : trendSegments(g->data(), lines, 0, 1000, 0, 1000))
        EXPECT_LE(s.nextRow, 61);
}

namespace {

QStringList g_warnings;

void recordWarning(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(text);
}

// Collects Qt's warnings while it lives.
class WarningRecorder
{
  public:
    WarningRecorder()
    {
        g_warnings.clear();
        m_previous = qInstallMessageHandler(recordWarning);
    }
    ~WarningRecorder() { qInstallMessageHandler(m_previous); }
    WarningRecorder(const WarningRecorder &) = delete;
    WarningRecorder &operator=(const WarningRecorder &) = delete;

  private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace

// The charts on grids of their own paint every title with its words: a
// title formatted without them would warn for each cell painted.
TEST_F(ChartWindowTest, AdvancedChartsPaintWithoutWarnings)
{
    TF_TuBiao &w = open(60, 5);
    {
        WarningRecorder recorder;
        for (const QString &caption :
             {u"偏态细分"_s, u"百位斜线参数分析"_s, u"十位斜线参数分析"_s, u"个位斜线参数分析"_s}) {
            choose(caption);
            StringGrid *g = w.chartGrid();
            g->scrollToCell(0, g->colCount() - 1);
            (void)g->viewport()->grab();
            g->scrollToCell(g->rowCount() - 1, g->fixedCols());
            (void)g->viewport()->grab();
        }
    }
    EXPECT_EQ(g_warnings, QStringList());
}

// Not a test: pictures of every chart on the real histories, to compare a
// build with the one before it (the painter must draw the same pixels):
//   NUMYRA_CHART_SHOTS=/tmp/charts QT_QPA_PLATFORM=offscreen build/tests/test_charts_ui
//      --gtest_filter='ChartPicturesTool.*'
// Each chart of 福彩3D, 排列3 and 排列5 is grabbed maximised on its last
// 1000 draws: the newest rows at the left and at the right end, and the
// first rows with the titles.
class ChartPicturesTool : public ChartWindowTest
{
};

TEST_F(ChartPicturesTool, EveryChart)
{
    const QString target = qEnvironmentVariable("NUMYRA_CHART_SHOTS");
    if (target.isEmpty())
        GTEST_SKIP() << "NUMYRA_CHART_SHOTS names the folder of the pictures";
    QDir().mkpath(target);
    struct History
    {
        const char *file;
        int digits;
    };
    for (const History &h : {History{"fc3d", 3}, History{"pl3", 3}, History{"pl5", 5}}) {
        QFile file(TestSupport::sourceFolder() + u"data/draws/"_s + QLatin1String(h.file) + u".txt"_s);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines;
        for (const QByteArray &line : file.readAll().split('\n'))
            if (!line.trimmed().isEmpty())
                lines.append(QString::fromLatin1(line.trimmed()));
        session->showHistory({{u"测试彩票"_s, u"福彩"_s, 99, h.digits}, lines});
        window = std::make_unique<TF_TuBiao>(*session, pictures);
        window->resize(1900, 1000);
        window->Open_Chart_Window(1, u"开奖号码"_s, u"测试彩票"_s);
        window->showPage(TF_TuBiao::Page::Charts);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        for (QTreeWidgetItemIterator it(window->catalogueTree()); *it; ++it) {
            const QString caption = (*it)->text(0);
            const int chart = chartNumberOf(caption);
            if (chart == 0)
                continue;
            choose(caption);
            StringGrid *g = window->chartGrid();
            const QString name =
                target + u"/%1-%2-"_s.arg(QLatin1String(h.file)).arg(chart, 2, 10, QChar(u'0'));
            const int last = g->rowCount() - 1;
            g->scrollToCell(last, g->fixedCols());
            g->grab().save(name + u"end-left.png"_s);
            g->scrollToCell(last, g->colCount() - 1);
            g->grab().save(name + u"end-right.png"_s);
            // The first row below the fixed ones: row 0 is always shown.
            g->scrollToCell(g->fixedRows(), g->fixedCols());
            g->grab().save(name + u"top.png"_s);
        }
    }
}
