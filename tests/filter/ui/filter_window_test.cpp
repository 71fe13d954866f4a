#include "builders/row_renewal.h"
#include "filter/ui/filter_window.h"

#include "filter/ui/condition_list_panel.h"
#include "filter/ui/digit_selection_panel.h"

#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "common/ui/string_grid.h"
#include "filter/condition_file.h"
#include "filter/filter_run.h"
#include "filter/number_sets.h"
#include "filter/ui/input_box.h"
#include "filter/ui/set_dialogs.h"
#include "session/session.h"
#include "support/controls.h"
#include "support/print_to.h"
#include "support/test_support.h"
#include "support/value_pictures.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The rows' renewal the composition root hands the filter window.
bool renewRows(ConditionList &rows, const QString &lottery, const GridData &drawGrid)
{
    return !Builders::renewFollowingRows(rows, lottery, drawGrid).changed.isEmpty();
}

using Col = ConditionListPanel::Column;

// Two rows: sum 6 … 10, hundreds 1 … 3.
const QByteArray kScheme = TextFile::encodeGbk(u"Begin_Tianjiao\r\n"
                                               u"1~和值~1|0|无设置~1~0\r\n"
                                               u"和值~6 7 8 9 10~1~0\r\n"
                                               u"End_Tianjiao\r\n"
                                               u"Begin_Tianjiao\r\n"
                                               u"1~定位号码~1|0|无设置~1~0\r\n"
                                               u"百位~1 2 3~1~0\r\n"
                                               u"End_Tianjiao\r\n"_s);

// The rows as a condition file gives them back: without a final "&".
ConditionList conditionsWithoutFinalAmpersand(ConditionList rows)
{
    for (ConditionRow &r : rows)
        r.content.chop(r.content.endsWith(u'&') ? 1 : 0);
    return rows;
}

// The sums are separated by blanks: "6 7" gives the content "和值~6 7~1~0&". Passing "0" for use
// makes a row that is present but not ticked.
ConditionRow sumRow(const QString &sums, const QString &use = u"1"_s)
{
    return {use, u"和值"_s, u"1|0|无设置"_s, u"1"_s, u"0"_s, u"和值~"_s + sums + u"~1~0&"_s};
}

// The window's controls, found by their object names.
template <typename T> T *find(TF_ZuHaoSuoShui &w, const char *name)
{
    auto *control = w.findChild<T *>(QLatin1String(name));
    // An EXPECT, because a function that returns a value cannot use ASSERT. A missing control is
    // named in the output and the null pointer still goes back to the caller.
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// Looks up all controls at once when it is built, so a renamed control shows up in every test that
// uses it. The pointers belong to the window and end with it.
struct Controls
{
    explicit Controls(TF_ZuHaoSuoShui &window)
        : w(window)
    {}
    // Has to stay the first member: the lookups below are initialisers that use it, and members
    // are initialised in the order of declaration.
    TF_ZuHaoSuoShui &w;
    // 选号
    StringGrid *hundredsGrid = find<StringGrid>(w, "Grid_B");
    StringGrid *tensGrid = find<StringGrid>(w, "Grid_S");
    StringGrid *unitsGrid = find<StringGrid>(w, "Grid_G");
    QComboBox *hundredsQuickSelection = find<QComboBox>(w, "Bai_Box_Style");
    QComboBox *tensQuickSelection = find<QComboBox>(w, "Shi_Box_Style");
    QComboBox *unitsQuickSelection = find<QComboBox>(w, "Ge_Box_Style");
    QPushButton *selectAllButton = find<QPushButton>(w, "B_All");
    QPushButton *clearAllButton = find<QPushButton>(w, "B_nulAll");
    QRadioButton *group3Radio = find<QRadioButton>(w, "Tz_L_1");
    QRadioButton *group6Radio = find<QRadioButton>(w, "Tz_L_2");
    QRadioButton *allCombinationsRadio = find<QRadioButton>(w, "Tz_L_3");
    QPushButton *betButton = find<QPushButton>(w, "Tou_Zhu_Btn");
    // 条件过滤
    QWidget *pagePanel = find<QWidget>(w, "PagePanel");
    QTabWidget *pageTabs = find<QTabWidget>(w, "bsSkinPageControl2");
    QTabWidget *kindTabs = find<QTabWidget>(w, "bsSkinPageControl1");
    QTreeWidget *conditionList = find<QTreeWidget>(w, "ListView_Tj");
    QMenu *conditionMenu = find<QMenu>(w, "ListView_Tj_PopupMenu");
    QPushButton *conditionMenuButton = find<QPushButton>(w, "Tj_Menu_Btn");
    QPushButton *filterButton = find<QPushButton>(w, "Guo_Lv_Btn");
    QCheckBox *totalToleranceCheck = find<QCheckBox>(w, "Z_RCuo");
    QSpinBox *totalToleranceFrom = find<QSpinBox>(w, "Z_Err_Beg_m");
    QSpinBox *totalToleranceTo = find<QSpinBox>(w, "Z_Err_End_m");
    // 投注结果
    QTreeWidget *betList = find<QTreeWidget>(w, "TZ_List");
    QPushButton *saveBetListButton = find<QPushButton>(w, "Tou_zhu_Cmd_01");
    QPushButton *openBetListButton = find<QPushButton>(w, "Tou_zhu_Cmd_02");
    QPushButton *clearBetListButton = find<QPushButton>(w, "Tou_zhu_Cmd_05");
    QPushButton *addToIntersectionButton = find<QPushButton>(w, "Tou_zhu_Cmd_D0");
    QPushButton *generateDrawNumbersButton = find<QPushButton>(w, "bsSkinSpeedButton1");
    // the step captions
    QGroupBox *selectionGroup = find<QGroupBox>(w, "GroupBox9");
    QLabel *filterStepLabel = find<QLabel>(w, "Label_Step2");
    QLabel *resultStepLabel = find<QLabel>(w, "Label_Step3");
    QLabel *betCountLabel = find<QLabel>(w, "Label8");
};

class FilterWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Tests close and reopen windows; without this, closing the last one would ask the
        // application to quit.
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(folder.copyBuilt({u"0.bmp"_s, u"1.bmp"_s}));
        // The file is only put in place here; a test loads it by queueing its path for the open
        // dialog.
        ASSERT_TRUE(folder.write(u"scheme.ag"_s, kScheme));
    }

    // The window as the program makes it: created, then shown.
    std::unique_ptr<TF_ZuHaoSuoShui> open()
    {
        auto w = std::make_unique<TF_ZuHaoSuoShui>(
            session, TestSupport::valuePictures(), base, [this]() -> TF_VennorConvert & { return generator; },
            renewRows);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    }

    // The digits the selection panel holds for a position (0 百, 1 十, 2 个).
    static QString selectedDigits(TF_ZuHaoSuoShui &w, int position)
    {
        return TestSupport::control<DigitSelectionPanel>(w, "GroupBox9")->selectedDigits(position);
    }

    // Fetches a menu command so that a test can trigger it directly, without opening the menu.
    static QAction *action(TF_ZuHaoSuoShui &w, const char *name)
    {
        auto *a = w.findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    static QTreeWidget *conditionList(TF_ZuHaoSuoShui &w) { return find<QTreeWidget>(w, "ListView_Tj"); }

    static void select(TF_ZuHaoSuoShui &w, int row)
    {
        conditionList(w)->setCurrentItem(conditionList(w)->topLevelItem(row));
    }

    // Viewport point of a condition list cell, dx pixels from the column's
    // left edge.
    static QPoint cellPoint(TF_ZuHaoSuoShui &w, int row, int column, int dx)
    {
        QTreeWidget *list = conditionList(w);
        // The rectangle is in viewport coordinates, as are the header position and the mouse
        // events, so no conversion is needed.
        const QRect item = list->visualItemRect(list->topLevelItem(row));
        return {list->header()->sectionViewportPosition(column) + dx, item.center().y()};
    }

    static int iconOffset(TF_ZuHaoSuoShui &w, int column)
    {
        // The flag picture is 12 pixels wide and centred: in a column of 32 pixels it starts at 10
        // and covers 10 to 21.
        return qRound((conditionList(w)->header()->sectionSize(column) - 12) / 2.0);
    }

    static void clickCell(StringGrid *grid, int row, int col)
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(row, col).center());
    }

    TestSupport::TempFolder folder;
    Session session{folder.path()};
    TF_Jiaoji_Frm base;
    TF_VennorConvert generator;
    Msg::Recorder msgs;
    Dialogs::Recorder dialogs;
    InputBox::Recorder input;
};

TEST_F(FilterWindowTest, LayoutAsDesigned)
{
    auto w = open();
    const Controls ui(*w);
    EXPECT_EQ(w->windowTitle(), u"Vennor缩水"_s);
    EXPECT_EQ(w->width(), TF_ZuHaoSuoShui::kWidth);
    EXPECT_EQ(ui.betCountLabel->text(), u"共：0注"_s);
    EXPECT_EQ(ui.pageTabs->count(), 4);
    EXPECT_EQ(ui.pageTabs->tabText(0), u"条件过滤"_s);
    EXPECT_GE(ui.pageTabs->width(), TF_ZuHaoSuoShui::kPageControlWidth);
    const QStringList pages = {u"常用参数"_s, u"十细分参数"_s, u"两位参数"_s, u"高级参数"_s};
    ASSERT_EQ(ui.kindTabs->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ui.kindTabs->tabText(i), pages[i]);

    ASSERT_EQ(ui.conditionList->columnCount(), 8);
    EXPECT_TRUE(ui.conditionList->isColumnHidden(Col::ColContent));
    EXPECT_TRUE(ui.conditionList->isColumnHidden(Col::ColBasis)); // no row is marked
    EXPECT_EQ(ui.conditionList->headerItem()->text(Col::ColCounts), u"条件数|容错数|本级容错"_s);
    EXPECT_EQ(ui.betList->columnCount(), 2);
    EXPECT_EQ(ui.betList->columnWidth(0), 35);
    EXPECT_EQ(ui.betList->columnWidth(1), 60);

    for (QComboBox *box : {ui.hundredsQuickSelection, ui.tensQuickSelection, ui.unitsQuickSelection})
        EXPECT_EQ(box->count(), 16);
    EXPECT_TRUE(ui.allCombinationsRadio->isChecked());
    EXPECT_TRUE(ui.allCombinationsRadio->font().bold());
    EXPECT_FALSE(ui.group3Radio->font().bold());
    ui.group3Radio->click();
    EXPECT_TRUE(ui.group3Radio->font().bold());
    EXPECT_FALSE(ui.allCombinationsRadio->font().bold());

    EXPECT_EQ(ui.addToIntersectionButton->toolTip(), u"将当前的投注结果加入交集列表区"_s);
    EXPECT_EQ(ui.generateDrawNumbersButton->toolTip(), u"将Vennor条件过滤的结果生成开奖号码"_s);
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(selectedDigits(*w, p), u"0123456789"_s);

    // The step labels follow the selection group and the page panel.
    EXPECT_EQ(ui.filterStepLabel->x(), ui.selectionGroup->width() + 20);
    EXPECT_EQ(ui.betCountLabel->x(), ui.resultStepLabel->x() + 120);
    EXPECT_EQ(ui.resultStepLabel->x(), ui.selectionGroup->width() + ui.pagePanel->width() + 20);
    EXPECT_EQ(ui.pagePanel->width(), TF_ZuHaoSuoShui::kPageControlWidth);
    ui.pageTabs->setCurrentIndex(0);
    EXPECT_EQ(ui.filterStepLabel->text(), u"二：（过滤）"_s);
}

// Maximised, the room goes to the condition list; the bet list and its
// buttons keep their width.
TEST_F(FilterWindowTest, ALargerWindowWidensTheConditionList)
{
    auto w = open();
    const Controls ui(*w);
    const int pages = ui.pagePanel->width();
    const int list = ui.conditionList->width();
    const int buttons = ui.saveBetListButton->width();
    w->resize(TF_ZuHaoSuoShui::kWidth + 700, TF_ZuHaoSuoShui::kHeight + 200);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.pagePanel->width() > pages; }));
    EXPECT_EQ(ui.pagePanel->width(), pages + 700);
    EXPECT_EQ(ui.conditionList->width(), list + 700);
    EXPECT_EQ(ui.saveBetListButton->width(), buttons);
}

// Runs through the buttons twice: once by their captions and once by object name against fixed
// kind numbers.
TEST_F(FilterWindowTest, KindButtonsAskForTheirBuilder)
{
    auto w = open();
    const Controls ui(*w);
    QList<int> asked;
    // The connection is kept so that the end of the test can cut it and try a click with no
    // listener.
    const QMetaObject::Connection builder =
        QObject::connect(w.get(), &TF_ZuHaoSuoShui::newConditionRequested,
                         [&](ConditionKind kind) { asked.append(kindNumber(kind)); });
    const QList<QPushButton *> buttons = ui.kindTabs->findChildren<QPushButton *>();
    ASSERT_EQ(buttons.size(), 25);
    for (QPushButton *b : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        asked.clear();
        b->click();
        // Exactly one request per click; a button wired twice would pass a mere check for the
        // kind.
        ASSERT_EQ(asked.size(), 1);
        // The caption and the kind asked for have to name the same thing, which catches buttons
        // whose wiring was swapped.
        EXPECT_EQ(kindName(ConditionKind(asked.first())), b->text());
    }
    struct Case
    {
        const char *name;
        int kind;
    };
    // The object names do not count straight through: page 1 holds 1 to 9 but also 24 and 25, page
    // 2 starts at 10, page 3 at 19 and page 4 at 23. The cases sit at these edges.
    for (const Case &c : {Case{"Tj_Cmd_1_01", 1}, Case{"Tj_Cmd_1_09", 9}, Case{"Tj_Cmd_1_24", 24},
                          Case{"Tj_Cmd_1_25", 25}, Case{"Tj_Cmd_2_01", 10}, Case{"Tj_Cmd_2_09", 18},
                          Case{"Tj_Cmd_3_01", 19}, Case{"Tj_Cmd_3_04", 22}, Case{"Tj_Cmd_4_01", 23}}) {
        asked.clear();
        auto *b = w->findChild<QPushButton *>(QLatin1String(c.name));
        ASSERT_NE(b, nullptr) << c.name;
        b->click();
        EXPECT_EQ(asked, QList<int>{c.kind}) << c.name;
    }
    // Without a builder nothing happens.
    QObject::disconnect(builder);
    w->findChild<QPushButton *>(u"Tj_Cmd_1_06"_s)->click();
    // A click that nobody listens to has to stay silent, without an error message.
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(FilterWindowTest, GeneratesEachBetType)
{
    auto w = open();
    const Controls ui(*w);
    struct Case
    {
        QRadioButton *radio;
        int count;
        const char16_t *first;
        const char16_t *last;
    };
    // All digits are selected, so the counts follow from arithmetic: 10 x 10 x 10 = 1000, pairs 10
    // x 9 x 3 = 270, all different 10 x 9 x 8 = 720. The ten triples such as 000 belong to the
    // first type alone, so the pair list starts at 001 and ends at 998.
    for (const Case &c :
         {Case{ui.allCombinationsRadio, 1000, u"000", u"999"}, Case{ui.group3Radio, 270, u"001", u"998"},
          Case{ui.group6Radio, 720, u"012", u"987"}}) {
        SCOPED_TRACE(c.radio->text().toStdString());
        c.radio->click();
        ui.betButton->click();
        const QStringList bets = w->betNumbers();
        ASSERT_EQ(bets.size(), c.count);
        EXPECT_EQ(bets.first(), QString::fromUtf16(c.first));
        EXPECT_EQ(bets.last(), QString::fromUtf16(c.last));
        EXPECT_EQ(ui.betCountLabel->text(), betCountText(c.count));
        // Row numbers start at 1, so the last row shows the count itself.
        EXPECT_EQ(ui.betList->topLevelItem(c.count - 1)->text(0), QString::number(c.count));
    }
    EXPECT_TRUE(msgs.shown.isEmpty());
}

TEST_F(FilterWindowTest, GenerationNeedsEveryPosition)
{
    auto w = open();
    const Controls ui(*w);
    ui.betButton->click();
    ASSERT_EQ(w->betNumbers().size(), 1000);
    emit ui.tensQuickSelection->activated(quickSelectionItems().indexOf(u"全清"_s));
    EXPECT_EQ(selectedDigits(*w, 1), QString());
    ui.betButton->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"请正确选择"_s});
    EXPECT_EQ(msgs.shown.first().caption, u"提示"_s);
    EXPECT_EQ(w->betNumbers().size(), 1000) << "the list stays";

    // One digit each, 组6直选: nothing left, and the count says so.
    for (QComboBox *box : {ui.hundredsQuickSelection, ui.tensQuickSelection, ui.unitsQuickSelection})
        emit box->activated(quickSelectionItems().indexOf(u"全清"_s));
    clickCell(ui.hundredsGrid, 0, 1);
    clickCell(ui.tensGrid, 0, 1);
    clickCell(ui.unitsGrid, 0, 1);
    EXPECT_EQ(ui.hundredsGrid->cell(0, 1), u"Y1"_s);
    ui.group6Radio->click();
    ui.betButton->click();
    EXPECT_TRUE(w->betNumbers().isEmpty());
    EXPECT_EQ(ui.betCountLabel->text(), betCountText(0));
}

TEST_F(FilterWindowTest, QuickSelectionsAndCellClicks)
{
    auto w = open();
    const Controls ui(*w);
    auto choose = [&](QComboBox *box, const QString &item) {
        const int index = quickSelectionItems().indexOf(item);
        ASSERT_GE(index, 0);
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    choose(ui.tensQuickSelection, u"奇数"_s);
    EXPECT_EQ(selectedDigits(*w, 1), u"13579"_s);
    choose(ui.tensQuickSelection, u"反选"_s);
    EXPECT_EQ(selectedDigits(*w, 1), u"02468"_s);
    EXPECT_EQ(selectedDigits(*w, 0), u"0123456789"_s) << "other positions keep theirs";
    EXPECT_EQ(selectedDigits(*w, 2), u"0123456789"_s);
    EXPECT_EQ(ui.tensGrid->cell(0, 1), u"N1"_s);
    EXPECT_EQ(ui.tensGrid->cell(1, 3), u"Y8"_s);

    struct Case
    {
        const char16_t *item;
        const char16_t *digits;
    };
    for (const Case &c : {Case{u"0路", u"0369"}, Case{u"中号", u"3456"}, Case{u"选号", u""},
                          Case{u"全选", u"0123456789"}, Case{u"反选", u""}}) {
        choose(ui.unitsQuickSelection, QString::fromUtf16(c.item));
        EXPECT_EQ(selectedDigits(*w, 2), QString::fromUtf16(c.digits))
            << QString::fromUtf16(c.item).toStdString();
    }

    // A click flips one digit; 全选 / 全清 work on all three grids.
    clickCell(ui.unitsGrid, 1, 2);
    EXPECT_EQ(selectedDigits(*w, 2), u"7"_s);
    clickCell(ui.unitsGrid, 1, 2);
    EXPECT_EQ(selectedDigits(*w, 2), QString());
    ui.selectAllButton->click();
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(selectedDigits(*w, p), u"0123456789"_s);
    ui.clearAllButton->click();
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(selectedDigits(*w, p), QString());
}

// A combo names the quick selection only while its grid shows it: a click
// in that grid, 全选 or 全清 bring it back to "选号".
TEST_F(FilterWindowTest, QuickSelectionCombosFollowTheGrids)
{
    auto w = open();
    const Controls ui(*w);
    QComboBox *const boxes[3] = {ui.hundredsQuickSelection, ui.tensQuickSelection, ui.unitsQuickSelection};
    auto choose = [&](QComboBox *box, const QString &item) {
        box->setCurrentIndex(quickSelectionItems().indexOf(item));
        emit box->activated(box->currentIndex());
    };
    auto shown = [&] {
        QStringList texts;
        for (QComboBox *box : boxes)
            texts.append(box->currentText());
        return texts;
    };

    choose(boxes[0], u"合数"_s);
    choose(boxes[2], u"奇数"_s);
    clickCell(ui.unitsGrid, 0, 1);
    EXPECT_EQ(shown(), (QStringList{u"合数"_s, u"选号"_s, u"选号"_s})) << "only the clicked grid's combo";
    EXPECT_EQ(selectedDigits(*w, 2), u"3579"_s);

    for (QPushButton *button : {ui.selectAllButton, ui.clearAllButton}) {
        choose(boxes[0], u"合数"_s);
        choose(boxes[1], u"大号"_s);
        button->click();
        EXPECT_EQ(shown(), (QStringList{u"选号"_s, u"选号"_s, u"选号"_s})) << button->text().toStdString();
    }
}

// Also pins when the count caption and the row numbers are refreshed: adding and deleting single
// numbers leave them as they were.
TEST_F(FilterWindowTest, AddAndDeleteNumbers)
{
    auto w = open();
    const Controls ui(*w);
    w->setBetNumbers({u"555"_s});
    // Three answers for four requests; the fourth finds none and so stands for a cancelled input
    // box.
    input.answers = {u"1-2-3"_s, u"12"_s, u""_s};
    action(*w, "N4")->trigger();
    // The dashes of "1-2-3" are dropped and the number is added at the end.
    EXPECT_EQ(w->betNumbers(), (QStringList{u"555"_s, u"123"_s}));
    EXPECT_EQ(ui.betList->topLevelItem(1)->text(0), u"2"_s);
    EXPECT_EQ(input.asked, QStringList{u"提示|请输入投注号码"_s});
    EXPECT_EQ(ui.betCountLabel->text(), betCountText(1)) << "adding does not recount";

    action(*w, "N4")->trigger();
    // "12" leaves only two digits, so it is refused with a message.
    EXPECT_EQ(msgs.texts(), QStringList{u"投注号码格式不正确!"_s});
    action(*w, "N4")->trigger(); // empty answer
    action(*w, "N4")->trigger(); // cancelled
    // Still the one message from before: an empty or cancelled input is passed over in silence.
    EXPECT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(w->betNumbers().size(), 2);

    // Deleting works on the selected row, so one has to be chosen first.
    ui.betList->setCurrentItem(ui.betList->topLevelItem(0));
    action(*w, "PDel_Tz_List")->trigger();
    EXPECT_EQ(w->betNumbers(), QStringList{u"123"_s});
    EXPECT_EQ(ui.betList->topLevelItem(0)->text(0), u"2"_s) << "renumbered by the next count only";

    ui.clearBetListButton->click();
    EXPECT_TRUE(w->betNumbers().isEmpty());
    EXPECT_EQ(ui.betCountLabel->text(), betCountText(0));
}

// Goes full circle: save, clear, load, and then the two ways in which loading leaves the list
// alone.
TEST_F(FilterWindowTest, SavesAndLoadsBetLists)
{
    auto w = open();
    const Controls ui(*w);
    w->setBetNumbers({u"012"_s, u"987"_s});
    // The name has no extension, and the check reads "bets.txt", so the window has to add one.
    dialogs.saveAnswers = {folder.file(u"bets"_s)};
    ui.saveBetListButton->click();
    // Digits are separated by blanks and lines end in CR LF, compared byte for byte because the
    // file is meant to be exchanged as it is.
    EXPECT_EQ(folder.read(u"bets.txt"_s), QByteArray("0 1 2\r\n9 8 7\r\n"));

    dialogs.saveAnswers = {folder.file(u"bets.lst"_s)};
    ui.saveBetListButton->click();
    // A name that brings its own extension keeps it.
    EXPECT_TRUE(QFile::exists(folder.file(u"bets.lst"_s)));

    ui.clearBetListButton->click();
    dialogs.openAnswers = {folder.file(u"bets.txt"_s)};
    ui.openBetListButton->click();
    // Loading joins the spaced digits again, and unlike adding a number it brings the count up to
    // date.
    EXPECT_EQ(w->betNumbers(), (QStringList{u"012"_s, u"987"_s}));
    EXPECT_EQ(ui.betCountLabel->text(), betCountText(2));

    // Cancelled: the list stays.
    ui.openBetListButton->click();
    EXPECT_EQ(w->betNumbers().size(), 2);
    EXPECT_TRUE(msgs.shown.isEmpty());

    // A file that cannot be read is said so, and the list stays.
    dialogs.openAnswers = {u"/dev/zero"_s};
    // Reading this device would go on without end, so the load has to give up by itself and report
    // it.
    ui.openBetListButton->click();
    EXPECT_EQ(w->betNumbers().size(), 2);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].icon, Msg::Icon::Critical);
}

// Follows the normal path from loading a scheme through generating all numbers to filtering, then
// compares the list with the engine's own result.
TEST_F(FilterWindowTest, FilterRunKeepsWhatTheEngineKeeps)
{
    auto w = open();
    const Controls ui(*w);
    dialogs.openAnswers = {folder.file(u"scheme.ag"_s)};
    action(*w, "N26")->trigger();
    ASSERT_EQ(w->conditions().size(), 2);
    EXPECT_EQ(ui.conditionList->topLevelItem(1)->text(Col::ColName), u"定位号码"_s);
    // The second row shows number 2, so numbers come from the position in the list.
    EXPECT_EQ(ui.conditionList->topLevelItem(1)->text(Col::ColNo), u"2"_s);

    ui.betButton->click();
    ui.filterButton->click();
    // The same file is read again outside the window, so the expected result does not depend on
    // what the window stored.
    const Result<ConditionFileContents> read = readConditionFile(folder.file(u"scheme.ag"_s));
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const ConditionList &rows = read->rows;
    const FilterOutcome expected = filterNumbers(rows, allNumberTexts(), {}, nullptr);
    ASSERT_EQ(expected.status, FilterOutcome::Status::Done);
    EXPECT_EQ(w->betNumbers(), expected.kept);
    // 105 has the sum 6 and the hundreds digit 1, so it meets both rows. Below, 005 fails on its
    // sum 5 and its hundreds digit 0, and 199 on its sum 19.
    EXPECT_TRUE(w->betNumbers().contains(u"105"_s));
    EXPECT_FALSE(w->betNumbers().contains(u"005"_s));
    EXPECT_FALSE(w->betNumbers().contains(u"199"_s));
    EXPECT_EQ(ui.betCountLabel->text(), betCountText(expected.kept.size()));
    // The remaining numbers are counted from 1 again and do not keep their places from the full
    // list.
    EXPECT_EQ(ui.betList->topLevelItem(0)->text(0), u"1"_s);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// Covers both the controls and the arithmetic: the bounds can be edited only while the box is
// ticked, and only then do they count.
TEST_F(FilterWindowTest, TotalToleranceWeighsRowMisses)
{
    auto w = open();
    const Controls ui(*w);
    EXPECT_FALSE(ui.totalToleranceFrom->isEnabled());
    EXPECT_EQ(ui.totalToleranceTo->maximum(), 100);
    ui.totalToleranceCheck->click();
    EXPECT_TRUE(ui.totalToleranceFrom->isEnabled());
    EXPECT_TRUE(ui.totalToleranceTo->isEnabled());
    EXPECT_TRUE(ui.totalToleranceCheck->font().bold());

    // Two tolerant rows; exactly one of them must miss.
    ConditionRow a = sumRow(u"1"_s);
    ConditionRow b = sumRow(u"2"_s);
    // Both rows are marked tolerant, so that their misses are weighed against the total and do not
    // reject at once.
    a.tolerant = b.tolerant = u"1"_s;
    w->setConditions({a, b});
    ui.totalToleranceFrom->setValue(1);
    ui.totalToleranceTo->setValue(1);
    // 001 meets the first row and misses the second, 002 the reverse, so each has one miss. 003
    // and 000 miss both, and two misses lie outside 1 to 1.
    w->setBetNumbers({u"001"_s, u"002"_s, u"003"_s, u"000"_s});
    ui.filterButton->click();
    EXPECT_EQ(w->betNumbers(), (QStringList{u"001"_s, u"002"_s}));
    const TotalTolerance total{true, 1, 1};
    // The starting list is passed again, since the window has already replaced its own with the
    // result.
    EXPECT_EQ(w->betNumbers(),
              filterNumbers({a, b}, {u"001"_s, u"002"_s, u"003"_s, u"000"_s}, total, nullptr).kept);

    ui.totalToleranceCheck->click();
    EXPECT_FALSE(ui.totalToleranceFrom->isEnabled());
    EXPECT_FALSE(ui.totalToleranceCheck->font().bold());
    // Runs on the two numbers that are left. Each still misses one row, and without the total that
    // is enough to drop it.
    ui.filterButton->click();
    EXPECT_TRUE(w->betNumbers().isEmpty()) << "unchecked: every miss rejects";
}

// Covers the three reasons for not filtering: no rows, no ticked rows, and a row that cannot be
// read. The numbers stay in place each time.
TEST_F(FilterWindowTest, RunMessages)
{
    auto w = open();
    const Controls ui(*w);
    w->setBetNumbers({u"123"_s});
    ui.filterButton->click();
    // The row exists but is not ticked, which calls for a different hint from the one for an empty
    // list.
    w->setConditions({sumRow(u"6"_s, u"0"_s)});
    ui.filterButton->click();
    EXPECT_EQ(msgs.texts(), (QStringList{u"没有可供过滤的条件"_s, u"请选择条件"_s}));
    for (const Msg::Shown &s : msgs.shown) {
        EXPECT_EQ(s.caption, u"提示"_s);
        EXPECT_EQ(s.icon, Msg::Icon::Information);
    }
    EXPECT_EQ(w->betNumbers(), QStringList{u"123"_s});

    // A row the engine cannot read stops the run with the engine's words.
    ConditionRow bad = sumRow(u"6"_s);
    // The record has lost its value and flags, so it no longer splits into four fields.
    bad.content = u"和值"_s;
    w->setConditions({bad});
    // Drops the two hints from above, so that the count that follows sees this run alone.
    msgs.shown.clear();
    ui.filterButton->click();
    ASSERT_EQ(msgs.shown.size(), 1);
    // The expected words are taken from the engine itself and not written out, so a change of
    // wording there does not break the test.
    EXPECT_EQ(msgs.shown.first().text, filterNumbers({bad}, {u"123"_s}, {}, nullptr).message());
    EXPECT_EQ(w->betNumbers(), QStringList{u"123"_s});
}

TEST_F(FilterWindowTest, FlagsToggleOnlyInsideTheIcon)
{
    auto w = open();
    const Controls ui(*w);
    w->setConditions({sumRow(u"6"_s), sumRow(u"7"_s)});
    struct Case
    {
        int column;
        int dx; // from the icon's left edge
        bool toggles;
    };
    // The picture covers offsets 0 to 11, so 0 and 11 are its edge pixels and -1 and 12 lie just
    // outside. The name, counts and number columns have nothing to toggle.
    const Case cases[] = {
        {Col::ColUse, 0, true},   {Col::ColUse, 11, true},    {Col::ColUse, -1, false},
        {Col::ColUse, 12, false}, {Col::ColKeep, 5, true},    {Col::ColTolerant, 5, true},
        {Col::ColName, 5, false}, {Col::ColCounts, 5, false}, {Col::ColNo, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "column " << c.column << " dx " << c.dx);
        // Taken anew for each case, because the toggles of earlier cases stay in effect.
        const ConditionList before = w->conditions();
        const QPoint p = cellPoint(*w, 1, c.column, iconOffset(*w, c.column) + c.dx);
        // Built by hand with no button pressed, since the pointer shape has to change on hovering
        // alone.
        QMouseEvent move(QEvent::MouseMove, p, ui.conditionList->viewport()->mapToGlobal(p), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(ui.conditionList->viewport(), &move);
        EXPECT_EQ(ui.conditionList->viewport()->cursor().shape(),
                  c.toggles ? Qt::PointingHandCursor : Qt::ArrowCursor);
        // Clicks the very point that was hovered, so the pointer's promise and the effect are
        // checked together.
        QTest::mouseClick(ui.conditionList->viewport(), Qt::LeftButton, {}, p);
        ConditionList after = before;
        if (c.toggles) {
            // Picks the one field that should change; comparing the complete lists afterwards
            // shows that nothing else did.
            QString &cell = c.column == Col::ColUse    ? after[1].use
                            : c.column == Col::ColKeep ? after[1].keep
                                                       : after[1].tolerant;
            cell = cell == u"0" ? u"1"_s : u"0"_s;
        }
        EXPECT_EQ(w->conditions(), after);
        EXPECT_EQ(ui.conditionList->topLevelItem(1)->text(Col::ColUse), after[1].use);
        EXPECT_EQ(ui.conditionList->topLevelItem(1)->text(Col::ColKeep), after[1].keep);
        EXPECT_EQ(ui.conditionList->topLevelItem(1)->text(Col::ColTolerant), after[1].tolerant);
        EXPECT_EQ(w->conditions()[0], sumRow(u"6"_s)) << "the other row stays";
    }
    // The toggles reached the working copy.
    const Result<ConditionFileContents> read = readConditionFile(w->workingCopyPath());
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const ConditionList &saved = read->rows;
    EXPECT_EQ(saved.size(), 2);
    // The use flag was toggled twice and is back at "1", while keep was toggled once and now reads
    // "0", so the keep comparison is the one that would notice a missing save.
    EXPECT_EQ(saved[1].use, w->conditions()[1].use);
    EXPECT_EQ(saved[1].keep, w->conditions()[1].keep);
}

// 删除所有行 asks first; its rows come back with 撤销删除所有行, in the
// list and in the working copy, until the list changes in another way.
TEST_F(FilterWindowTest, DeletingAllRowsAsksAndCanBeUndone)
{
    auto w = open();
    const Controls ui(*w);
    const ConditionList two = {sumRow(u"1"_s), sumRow(u"2"_s)};
    w->setConditions(two);
    QAction *undo = action(*w, "Undo_N17");
    const auto workingCopy = [&] {
        const Result<ConditionFileContents> read = readConditionFile(w->workingCopyPath());
        EXPECT_TRUE(read.ok()) << read.error().toStdString();
        return read.ok() ? read->rows : ConditionList{};
    };
    // The two rows as the working copy holds them.
    const ConditionList saved = workingCopy();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_FALSE(undo->isEnabled());

    // 否 keeps everything.
    msgs.answers = {false};
    action(*w, "N17")->trigger();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown[0].icon, Msg::Icon::Question);
    EXPECT_EQ(msgs.shown[0].buttons, Msg::Buttons::YesNo);
    EXPECT_TRUE(msgs.shown[0].text.contains(u"删除所有 2 行"_s));
    EXPECT_EQ(w->conditions(), two);
    EXPECT_EQ(workingCopy(), saved);
    EXPECT_FALSE(undo->isEnabled());

    // 是 empties the list and the working copy; 撤销 restores both, once.
    msgs.answers = {true};
    action(*w, "N17")->trigger();
    EXPECT_TRUE(w->conditions().isEmpty());
    EXPECT_TRUE(workingCopy().isEmpty());
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(w->conditions(), two);
    EXPECT_EQ(ui.conditionList->topLevelItemCount(), 2);
    EXPECT_EQ(workingCopy(), saved);
    EXPECT_FALSE(undo->isEnabled());

    // A row added after the deletion ends the undo: it would be lost.
    msgs.answers = {true};
    action(*w, "N17")->trigger();
    w->appendCondition(sumRow(u"9"_s));
    EXPECT_FALSE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(w->conditions(), ConditionList{sumRow(u"9"_s)});

    // An empty list is not asked about.
    w->setConditions({});
    msgs.shown.clear();
    action(*w, "N17")->trigger();
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(FilterWindowTest, PopupCommands)
{
    auto w = open();
    const Controls ui(*w);
    const ConditionList three = {sumRow(u"1"_s), sumRow(u"2"_s), sumRow(u"3"_s)};
    w->setConditions(three);

    select(*w, 1);
    action(*w, "N16")->trigger();
    ASSERT_EQ(w->conditions().size(), 2);
    EXPECT_EQ(w->conditions()[1], three[2]);
    EXPECT_EQ(ui.conditionList->topLevelItem(1)->text(Col::ColNo), u"2"_s);

    action(*w, "N20")->trigger();
    for (const ConditionRow &r : w->conditions())
        EXPECT_EQ(r.use, u"0"_s);
    action(*w, "N19")->trigger();
    for (const ConditionRow &r : w->conditions())
        EXPECT_EQ(r.use, u"1"_s);
    action(*w, "N22")->trigger();
    for (const ConditionRow &r : w->conditions())
        EXPECT_EQ(r.tolerant, u"1"_s);
    action(*w, "N23")->trigger();
    for (const ConditionRow &r : w->conditions())
        EXPECT_EQ(r.tolerant, u"0"_s);
    EXPECT_EQ(ui.conditionList->topLevelItem(0)->text(Col::ColTolerant), u"0"_s);

    // 另存为当前方案: ".ag" only when the name has no dot.
    dialogs.saveAnswers = {folder.file(u"plan"_s), folder.file(u"plan.txt"_s), QString()};
    action(*w, "N25")->trigger();
    action(*w, "N25")->trigger();
    action(*w, "N25")->trigger(); // cancelled
    const Result<ConditionFileContents> read = readConditionFile(folder.file(u"plan.ag"_s));
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    const ConditionList &saved = read->rows;
    EXPECT_EQ(saved.size(), 2);
    EXPECT_TRUE(QFile::exists(folder.file(u"plan.txt"_s)));
    EXPECT_FALSE(QFile::exists(folder.file(u"plan.txt.ag"_s)));

    action(*w, "N17")->trigger(); // answered 是
    EXPECT_TRUE(w->conditions().isEmpty());
    EXPECT_EQ(ui.conditionList->topLevelItemCount(), 0);
    msgs.shown.clear();

    dialogs.openAnswers = {folder.file(u"plan.ag"_s), folder.file(u"missing.ag"_s)};
    action(*w, "N26")->trigger();
    EXPECT_EQ(w->conditions().size(), 2);
    EXPECT_TRUE(msgs.shown.isEmpty());
    action(*w, "N26")->trigger(); // unreadable: reported, list unchanged
    EXPECT_EQ(w->conditions().size(), 2);
    EXPECT_EQ(msgs.shown.size(), 1);

    // 删除当前行 without a selection does nothing.
    ui.conditionList->clearSelection();
    action(*w, "N16")->trigger();
    EXPECT_EQ(w->conditions().size(), 2);

    // "命令" opens the same menu.
    ui.conditionMenuButton->click();
    EXPECT_TRUE(ui.conditionMenu->isVisible());
    ui.conditionMenu->hide();
}

// The window itself opens no builder: it announces the kind and row, and takes the result back
// through replaceCondition and appendCondition.
TEST_F(FilterWindowTest, EditAsksForTheBuilderOfTheRow)
{
    auto w = open();
    const Controls ui(*w);
    ConditionRow unknown = sumRow(u"6"_s);
    // No kind has this name, so there is nothing to edit the row with and the request has to be
    // dropped.
    unknown.name = u"自定义"_s;
    w->setConditions({sumRow(u"6"_s), unknown});
    QList<std::pair<int, int>> asked;
    QObject::connect(w.get(), &TF_ZuHaoSuoShui::editConditionRequested, [&](ConditionKind kind, int row) {
        asked.append({kindNumber(kind), row});
    });

    // Nothing is selected yet, so this must not announce anything; the list of requests is checked
    // after the next attempt as well.
    action(*w, "Edit_Tj_Selct")->trigger(); // nothing selected
    select(*w, 1);
    action(*w, "Edit_Tj_Selct")->trigger(); // no kind
    EXPECT_TRUE(asked.isEmpty());

    select(*w, 0);
    action(*w, "Edit_Tj_Selct")->trigger();
    const QRect rect = ui.conditionList->visualItemRect(ui.conditionList->topLevelItem(0));
    // Five pixels into the name column, away from the flag pictures, where a press would toggle
    // something.
    const QPoint p(ui.conditionList->header()->sectionViewportPosition(Col::ColName) + 5, rect.center().y());
    // A double click starts with a press on the same row.
    QTest::mousePress(ui.conditionList->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(ui.conditionList->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(ui.conditionList->viewport(), Qt::LeftButton, {}, p);
    // One request comes from the menu and one from the double click; the press and release before
    // it add none. 和值 is kind 6, and the row index counts from 0.
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{6, 0}, {6, 0}}));

    // The builder writes through the window.
    w->replaceCondition(0, sumRow(u"9"_s));
    w->appendCondition(sumRow(u"10"_s));
    EXPECT_EQ(ui.conditionList->topLevelItemCount(), 3);
    // The appended row is numbered straight away.
    EXPECT_EQ(ui.conditionList->topLevelItem(2)->text(Col::ColNo), u"3"_s);
    // The builder's row replaces the old one with its content unchanged.
    EXPECT_EQ(w->conditions()[0].content, u"和值~9~1~0&"_s);
}

// Each window lives in its own block, so it is gone before the next one opens and the file is all
// that remains.
TEST_F(FilterWindowTest, WorkingCopySurvivesRestartAndCrash)
{
    // Has to be written before the window is made, because the window loads the working copy while
    // opening.
    ASSERT_TRUE(folder.write(u"~tmp_tj.ag"_s, kScheme));
    {
        auto w = open();
        ASSERT_EQ(w->conditions().size(), 2);
        EXPECT_EQ(w->conditions()[0].name, u"和值"_s);
        // Makes three rows of the two in the file, so the next window can show whether the
        // addition was kept.
        w->appendCondition(sumRow(u"5"_s));
        // Shutdown as the main window does it.
        EXPECT_TRUE(w->Save_Condition_File(w->workingCopyPath()));
        w->release();
    }
    {
        auto w = open();
        ASSERT_EQ(w->conditions().size(), 3);
        EXPECT_EQ(w->conditions()[2].name, u"和值"_s);
        // A crash: changed, then gone without any shutdown.
        select(*w, 0);
        // No save is called for these two changes. If they are there in the next window, each
        // change was written when it was made.
        action(*w, "N16")->trigger();
        action(*w, "N20")->trigger();
    }
    auto w = open();
    // Three rows less the deleted first one; 定位号码 has moved to the top, and its tick is gone.
    ASSERT_EQ(w->conditions().size(), 2);
    EXPECT_EQ(w->conditions()[0].name, u"定位号码"_s);
    EXPECT_EQ(w->conditions()[0].use, u"0"_s);
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// New draws renew the rows that follow them and the working copy is saved;
// a fixed row and a row of another lottery stay as they are, marked beside
// their cells, with a tooltip that says what the mark means.
TEST_F(FilterWindowTest, NewDrawsRenewFollowingRowsAndMarkTheOthers)
{
    const QStringList draws = {u"2026223 468"_s, u"2026224 112"_s};
    session.showHistory({{u"福彩3D"_s, u"福彩"_s, 1, 3}, draws});
    const auto setsRow = [](const QString &lottery, bool follows) {
        return ConditionRow{u"1"_s,
                            u"复隔中"_s,
                            u"1|0|无设置"_s,
                            u"1"_s,
                            u"0"_s,
                            u"复码个数~0~1~0&12^468^03579%0"_s,
                            {lottery, u"2026224"_s, follows}};
    };
    const ConditionList built = conditionsWithoutFinalAmpersand(
        {setsRow(u"福彩3D"_s, true), setsRow(u"福彩3D"_s, false), setsRow(u"排列5"_s, true), sumRow(u"6"_s)});
    ASSERT_TRUE(writeConditionFile(folder.file(u"~tmp_tj.ag"_s), built));
    auto w = open();
    const Controls ui(*w);
    const auto marks = [&] {
        QStringList out;
        for (int i = 0; i < ui.conditionList->topLevelItemCount(); ++i)
            out.append(ui.conditionList->topLevelItem(i)->text(Col::ColBasis));
        return out;
    };
    EXPECT_EQ(w->conditions(), built); // built on the newest draw: nothing to renew
    EXPECT_EQ(marks(), (QStringList{QString(), QString(), u"排列5"_s, QString()}));
    EXPECT_EQ(ui.conditionList->headerItem()->text(Col::ColBasis), u"基于"_s);
    EXPECT_FALSE(ui.conditionList->isColumnHidden(Col::ColBasis));

    session.showDraws(draws + QStringList{u"2026225 135"_s}); // 新增奖号
    ASSERT_EQ(w->conditions().size(), 4);
    EXPECT_EQ(w->conditions()[0].content, u"复码个数~0~1~0&135^2^046789%0"_s);
    EXPECT_EQ(w->conditions()[0].basis, (RowBasis{u"福彩3D"_s, u"2026225"_s, true}));
    for (int i : {1, 2, 3})
        EXPECT_EQ(w->conditions()[i], built[i]) << i;
    const Result<ConditionFileContents> saved = readConditionFile(w->workingCopyPath());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->rows, w->conditions());

    EXPECT_EQ(marks(), (QStringList{QString(), u"2026224期"_s, u"排列5"_s, QString()}));
    QTreeWidgetItem *fixed = ui.conditionList->topLevelItem(1);
    EXPECT_EQ(fixed->text(Col::ColName), u"复隔中"_s); // the data cells stay data
    EXPECT_TRUE(fixed->toolTip(Col::ColName).startsWith(u"基于 2026224 期\n固定条件"_s));
    EXPECT_TRUE(ui.conditionList->topLevelItem(2)->toolTip(Col::ColBasis).contains(u"排列5"_s));
    EXPECT_TRUE(msgs.shown.isEmpty());
}

// A damaged block costs that block alone: the good ones are loaded and a warning says where the
// bad one is.
TEST_F(FilterWindowTest, IncompleteBlocksAreNamed)
{
    // The third block's cell line has only three fields.
    ASSERT_TRUE(folder.write(u"~tmp_tj.ag"_s, kScheme + TextFile::encodeGbk(u"Begin_Tianjiao\r\n"
                                                                            u"1~和值~1|0|无设置\r\n"
                                                                            u"和值~6~1~0\r\n"
                                                                            u"End_Tianjiao\r\n"_s)));
    auto w = open();
    EXPECT_EQ(w->conditions().size(), 2);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_EQ(msgs.shown.first().icon, Msg::Icon::Warning);
    EXPECT_TRUE(msgs.shown.first().text.contains(u"第 9 行"_s)) << msgs.shown.first().text.toStdString();
}

// A working copy that cannot be read is moved aside, byte for byte, before
// the window starts empty, so the shutdown's empty working copy cannot
// overwrite the user's conditions; a set-aside copy from before is kept too.
TEST_F(FilterWindowTest, UnreadableWorkingCopyIsKeptAside)
{
    QByteArray random;
    // Repeatable, although it looks random: 97 is odd, so the formula passes through all 256 byte
    // values once, zero bytes and invalid sequences included.
    for (int i = 0; i < 256; ++i)
        random.append(char((i * 97 + 13) % 256));
    const QString schemeText = TextFile::decode(kScheme);
    // The two bytes are the little-endian UTF-16 mark, and the text follows in memory order, two
    // bytes for each unit.
    QByteArray utf16("\xff\xfe");
    utf16.append(reinterpret_cast<const char *>(schemeText.utf16()), schemeText.size() * 2);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QByteArray earlierBad; // an earlier set-aside copy, when not empty
        qsizetype rows;
        const char16_t *keptAs; // empty: nothing moved aside
    };
    // The first five cases hold bytes that yield no row and have to be set aside. The last two are
    // legitimate, and an empty file is just what an empty list saves as.
    const Case cases[] = {
        {"UTF-16 text", utf16, {}, 0, u"~tmp_tj.ag.bad"},
        {"random bytes", random, {}, 0, u"~tmp_tj.ag.bad"},
        {"text without a block",
         TextFile::encodeGbk(u"条件列表\r\n和值~6~1~0\r\n"),
         {},
         0,
         u"~tmp_tj.ag.bad"},
        {"only incomplete blocks",
         TextFile::encodeGbk(u"Begin_Tianjiao\r\n1~和值~1|0\r\n和值~6\r\nEnd_Tianjiao\r\n"),
         {},
         0,
         u"~tmp_tj.ag.bad"},
        {"a second unreadable copy", random, "earlier", 0, u"~tmp_tj.ag.bad.1"},
        {"a valid copy", kScheme, {}, 2, u""},
        {"an empty copy", {}, {}, 0, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Msg::Recorder &shown = msgs;
        // The recorder lasts for the whole test, so messages of the previous case have to go.
        shown.shown.clear();
        const QString path = folder.file(u"~tmp_tj.ag"_s);
        // The cases share one folder; a copy left by the previous case would push the next one on
        // to another name.
        for (const QString &name : {u"~tmp_tj.ag"_s, u"~tmp_tj.ag.bad"_s, u"~tmp_tj.ag.bad.1"_s})
            QFile::remove(folder.file(name));
        ASSERT_TRUE(folder.write(u"~tmp_tj.ag"_s, c.bytes));
        // Occupies the first set-aside name, so the new copy has to move on to ".bad.1".
        if (!c.earlierBad.isEmpty()) {
            ASSERT_TRUE(folder.write(u"~tmp_tj.ag.bad"_s, c.earlierBad));
        }

        auto w = open();
        EXPECT_EQ(w->conditions().size(), c.rows);
        const QString keptAs = QString::fromUtf16(c.keptAs);
        if (keptAs.isEmpty()) {
            EXPECT_TRUE(shown.shown.isEmpty()) << shown.texts().join(u'|').toStdString();
            // A copy that could be used stays where it is, with its bytes untouched by merely
            // opening the window.
            EXPECT_EQ(folder.read(u"~tmp_tj.ag"_s), c.bytes);
            EXPECT_FALSE(QFile::exists(folder.file(u"~tmp_tj.ag.bad"_s)));
            continue;
        }
        ASSERT_EQ(shown.shown.size(), 1) << shown.texts().join(u'|').toStdString();
        EXPECT_EQ(shown.shown[0].icon, Msg::Icon::Warning);
        // The message has to name both the old path and the new one, in the form the platform
        // shows to users.
        EXPECT_TRUE(shown.shown[0].text.contains(QDir::toNativeSeparators(path)));
        EXPECT_TRUE(shown.shown[0].text.contains(QDir::toNativeSeparators(folder.file(keptAs))))
            << shown.shown[0].text.toStdString();
        // Moved, not copied: the original name is free again for the window's own working copy.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(folder.read(keptAs), c.bytes);
        if (!c.earlierBad.isEmpty()) {
            // The copy from the earlier accident has to survive beside the new one.
            EXPECT_EQ(folder.read(u"~tmp_tj.ag.bad"_s), c.earlierBad);
        }

        // Shutdown as the main window does it: the empty list is written,
        // the kept copy is left alone.
        EXPECT_TRUE(w->Save_Condition_File(w->workingCopyPath()));
        w->release();
        // The empty list becomes an empty file, which at the next start counts as an ordinary
        // empty copy and is not set aside.
        EXPECT_EQ(folder.read(u"~tmp_tj.ag"_s), QByteArray());
        EXPECT_EQ(folder.read(keptAs), c.bytes);
    }
}

TEST_F(FilterWindowTest, NoWorkingCopyStartsEmpty)
{
    auto w = open();
    EXPECT_TRUE(w->conditions().isEmpty());
    // Opening alone leaves no file, so its presence means that something was changed.
    EXPECT_FALSE(QFile::exists(w->workingCopyPath())) << "nothing written before a change";
}

// From 14 rows on the list's vertical scroll bar shows; the columns then
// share what it leaves of the list's width, so that 容错 never hides behind
// it and no horizontal scroll bar appears, at the window's own size.
TEST_F(FilterWindowTest, ConditionColumnsFitBesideTheScrollBar)
{
    auto w = open();
    const Controls ui(*w);
    QTreeWidget *list = ui.conditionList;
    QHeaderView *header = list->header();
    // The pixel sums below hold for the designed size; a window resized by the platform would make
    // them meaningless.
    ASSERT_EQ(w->size(), QSize(TF_ZuHaoSuoShui::kWidth, TF_ZuHaoSuoShui::kHeight));
    struct Case
    {
        int rows;
        bool scrolls;
    };
    // Goes from many rows to few and back, so the columns have to give way, spread out again and
    // give way once more.
    for (const Case &c : {Case{20, true}, Case{3, false}, Case{20, true}}) {
        SCOPED_TRACE(c.rows);
        w->setConditions(ConditionList(c.rows, sumRow(u"6"_s)));
        // The scroll bar appears or goes in a later pass of the event loop, so its state is waited
        // for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->verticalScrollBar()->isVisible() == c.scrolls; }));
        // Lets the column widths settle after the bar's change before they are measured.
        QApplication::processEvents();
        EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
        // Equality rules out both an overflow that would call for a horizontal bar and an empty
        // strip beside the last column.
        EXPECT_EQ(header->length(), list->viewport()->width());
        const QRect viewport = list->viewport()->rect();
        for (int column :
             {Col::ColNo, Col::ColUse, Col::ColName, Col::ColCounts, Col::ColKeep, Col::ColTolerant}) {
            SCOPED_TRACE(column);
            const int left = header->sectionViewportPosition(column);
            EXPECT_GE(left, viewport.left());
            // QRect::right() is the last pixel inside, hence the 1 added for comparing it with the
            // edge behind the column.
            EXPECT_LE(left + header->sectionSize(column), viewport.right() + 1);
        }
        // Only the counts column gives way; the flag columns keep room for
        // their picture.
        EXPECT_EQ(header->sectionSize(Col::ColNo), 30);
        EXPECT_EQ(header->sectionSize(Col::ColUse), 32);
        EXPECT_EQ(header->sectionSize(Col::ColName), 64);
        EXPECT_EQ(header->sectionSize(Col::ColKeep), 32);
        EXPECT_EQ(header->sectionSize(Col::ColTolerant), 32);
        // The fixed columns take 30 + 32 + 64 + 32 + 32 = 190 pixels, and this one gets the rest,
        // with the scroll bar or without it.
        EXPECT_GE(header->sectionSize(Col::ColCounts), 120);
    }
}

// The look, for a person to check: the window with a scheme and a
// filtered list. Written only when NUMYRA_FILTER_SHOT names a file.
TEST_F(FilterWindowTest, Picture)
{
    auto w = open();
    const Controls ui(*w);
    dialogs.openAnswers = {folder.file(u"scheme.ag"_s)};
    action(*w, "N26")->trigger();
    ui.betButton->click();
    ui.filterButton->click();
    // Ticked after the run, so the picture shows the tolerance controls enabled without their
    // having affected the list.
    ui.totalToleranceCheck->click();
    const QPixmap shot = w->grab();
    // Checked on every run, so the test also has something to say when no picture is asked for.
    EXPECT_EQ(shot.width(), TF_ZuHaoSuoShui::kWidth);
    const QString path = qEnvironmentVariable("NUMYRA_FILTER_SHOT");
    if (!path.isEmpty()) {
        EXPECT_TRUE(shot.save(path));
    }
}

} // namespace
