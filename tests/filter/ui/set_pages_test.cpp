#include "builders/row_renewal.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "filter/ui/filter_window.h"
#include "filter/ui/set_dialogs.h"
#include "session/session.h"
#include "support/controls.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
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

// Entry g is the forecast behind the category Vennor(g + 1): 159 serves Vennor2, while Vennor9 and
// Vennor18 have none and are refused. A number becomes a draw number by adding the forecast digit
// by digit without carry: with 159, 951 becomes 000 and 500 becomes 659.
const QStringList kForecast = {u"381"_s, u"159"_s, u"000"_s, u"907"_s, u"246"_s, u"555"_s};

// Draw lines whose Vennor forecast (without seeds) is the given one. The
// forecast of group g adds the last draw and the last values of levels
// 1 … 5 + 2g; so the last draw is forecast 0, every last value is 0 but
// those of levels 5 + 2g, which step from one group's forecast to the
// next, and the draws are rebuilt from these last values.
QStringList drawsWithForecast(const QStringList &forecast)
{
    // The sixth group, g = 5, sets index 5 + 2 * 5 = 15, which has to stay below kDraws. A seventh
    // forecast would write index 17, past the end of last, so kDraws has to grow with the list.
    constexpr int kDraws = 17; // deep enough for the sixth group's level
    QStringList numbers(kDraws, QString(3, u'0'));
    for (int c = 0; c < 3; ++c) {
        std::vector<int> last(kDraws, 0); // last[j]: j-th difference at the newest draw
        // For the first digits 3, 1, 0, 9, 2, 5 this gives last[0] = 3, last[7] = -2, last[9] =
        // -1, last[11] = 9, last[13] = -7 and last[15] = 3. Summed up to level 7 they make 1, up
        // to level 9 they make 0, as the forecast asks.
        last[0] = forecast[0][c].digitValue();
        for (int g = 1; g < forecast.size(); ++g)
            last[size_t(5 + 2 * g)] = forecast[g][c].digitValue() - forecast[g - 1][c].digitValue();
        // The draw i steps before the newest is the sum of (-1)^j * C(i, j) * last[j]. No level
        // from 1 to 6 is set, so the newest seven draws all read 381; the eighth begins with 3 + 2
        // = 5.
        for (int i = 0; i < kDraws; ++i) {
            long long value = 0, binomial = 1;
            for (int j = 0; j <= i; ++j) {
                value += (j % 2 ? -binomial : binomial) * last[size_t(j)];
                // Steps from C(i, j) to C(i, j + 1). Multiplying before dividing keeps the integer
                // division exact.
                binomial = binomial * (i - j) / (j + 1);
            }
            // The sum can be negative and % keeps the sign, hence the second modulo: -7 becomes 3.
            // The index is reversed because i counts back from the newest draw, which goes last.
            numbers[kDraws - 1 - i][c] = QChar(u'0' + int((value % 10 + 10) % 10));
        }
    }
    QStringList lines;
    // Issues run from 2024001 to 2024017, oldest first.
    for (int i = 0; i < kDraws; ++i)
        lines.append(QString::number(2024001 + i) + u' ' + numbers[i]);
    return lines;
}

// The row must exist, since topLevelItem gives null beyond the end; callers make sure of the row
// count first.
QStringList rowTexts(QTreeWidget *list, int row)
{
    QStringList out;
    for (int c = 0; c < list->columnCount(); ++c)
        out.append(list->topLevelItem(row)->text(c));
    return out;
}

// The pages' controls, found by their object names.
struct Controls
{
    explicit Controls(QWidget &window)
        : w(window)
    {}
    QWidget &w;
    template <typename T> T *find(const char *name) { return TestSupport::control<T>(w, name); }
    // 直选大底交集
    QWidget *intersectionPage = find<QWidget>("TabSheet_JiaoJi");
    QTreeWidget *baseList = find<QTreeWidget>("Jiao_Ji_ListView");
    QPushButton *intersectButton = find<QPushButton>("JiaoJi_Btn");
    QCheckBox *intersectionToleranceCheck = find<QCheckBox>("Jiao_Ji_ErrCuo");
    QSpinBox *intersectionToleranceFrom = find<QSpinBox>("JJi_ECuo_BegValue");
    QSpinBox *intersectionToleranceTo = find<QSpinBox>("JJi_ECuo_EndValue");
    QGroupBox *intersectionResultGroup = find<QGroupBox>("GroupBox_JjResult");
    QPlainTextEdit *intersectionMemo = find<QPlainTextEdit>("Jiao_Ji_JieGuo");
    QComboBox *intersectionColumns = find<QComboBox>("JiaoJi_List");
    QPushButton *intersectionStageButton = find<QPushButton>("AddJj_ZanCun");
    QLabel *openBaseLink = find<QLabel>("Label9");
    QLabel *deleteBaseLink = find<QLabel>("Label10");
    QLabel *clearBasesLink = find<QLabel>("Label11");
    // 奖号暂存区
    QTreeWidget *stagedList = find<QTreeWidget>("Zan_Cun_Listview");
    QPushButton *moveToIntersectionButton = find<QPushButton>("Jiang_Hao_ZhuanCun");
    QGroupBox *stagedResultGroup = find<QGroupBox>("GroupBox_ZcResult");
    QPlainTextEdit *stagedMemo = find<QPlainTextEdit>("Zan_C_Memo");
    QComboBox *stagedColumns = find<QComboBox>("ZanCun_List");
    QLabel *openStagedLink = find<QLabel>("Label15");
    QLabel *deleteStagedLink = find<QLabel>("Label17");
    QLabel *clearStagedLink = find<QLabel>("Label18");
    // 开奖号码
    QWidget *drawNumberPage = find<QWidget>("TabSheet_Kjhm");
    QGroupBox *drawNumberGroup = find<QGroupBox>("GroupBox_Kjhm");
    QPlainTextEdit *drawNumberMemo = find<QPlainTextEdit>("Kjhm_Memo");
    QComboBox *drawNumberColumns = find<QComboBox>("Kj_hm_List");
    QPushButton *drawNumberStageButton = find<QPushButton>("Add_ZanCun");
    // under the bet list
    QPushButton *addToIntersectionButton = find<QPushButton>("Tou_zhu_Cmd_D0");
    QPushButton *generateDrawNumbersButton = find<QPushButton>("bsSkinSpeedButton1");
};

// The base dialog's controls.
struct BaseDialog
{
    explicit BaseDialog(TF_Jiaoji_Frm &dialog)
        : d(dialog)
    {}
    TF_Jiaoji_Frm &d;
    template <typename T> T *find(const char *objectName) { return TestSupport::control<T>(d, objectName); }
    QLabel *nameLabel = find<QLabel>("nameLabel");
    QComboBox *name = find<QComboBox>("Jiao_Ji_Name");
    QComboBox *category = find<QComboBox>("Jiao_Ji_LeiBie");
    QLabel *count = find<QLabel>("zhu_shu_value");
    QPushButton *ok = find<QPushButton>("Btn_Ok");
};

class SetPagesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(folder.copyBuilt({u"0.bmp"_s, u"1.bmp"_s}));
        session = std::make_unique<Session>(folder.path());
        session->showHistory({LotteryInfo{u"福彩3D"_s, u"福彩"_s, 1, 3}, drawsWithForecast(kForecast)});
        ASSERT_EQ(session->vennor().Vennor_Forecast, kForecast);
        base = std::make_unique<TF_Jiaoji_Frm>();
        generator = std::make_unique<TF_VennorConvert>();
        w = std::make_unique<TF_ZuHaoSuoShui>(
            *session, noPictures, *base, [this]() -> TF_VennorConvert & { return *generator; }, renewRows);
        QObject::connect(w.get(), &TF_ZuHaoSuoShui::printRequested,
                         [this](const QStringList &numbers, bool betList) {
                             printed.append(numbers.join(u' ') + (betList ? u" (bets)"_s : QString()));
                         });
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ui = std::make_unique<Controls>(*w);
    }

    template <typename T> T *control(const char *name) { return TestSupport::control<T>(*w, name); }
    QTabWidget *pageTabs() { return control<QTabWidget>("bsSkinPageControl2"); }

    // Acts on the modal dialog a command opens, once it is up.
    template <typename Dialog> void whenShown(std::function<void(Dialog &)> act)
    {
        QTimer::singleShot(0, [act] {
            auto *d = qobject_cast<Dialog *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr) << "no dialog";
            act(*d);
        });
    }
    // Answers the base dialog with 确定, after choosing the category (when
    // not negative) and typing the name (when not null).
    void confirmBase(const QString &name = {}, int category = -1)
    {
        whenShown<TF_Jiaoji_Frm>([name, category](TF_Jiaoji_Frm &d) {
            BaseDialog dialog(d);
            if (category >= 0)
                dialog.category->setCurrentIndex(category);
            if (!name.isNull())
                dialog.name->setCurrentText(name);
            dialog.ok->click();
        });
    }
    static void click(QLabel *link) { QTest::mouseClick(link, Qt::LeftButton); }
    // A number file opened with the link: the user picks it and names it.
    void openFile(QLabel *link, const QStringList &numbers, const QString &name, int category = -1)
    {
        ASSERT_TRUE(folder.write(u"opened.txt"_s, numbers.join(u' ').toLatin1() + "\r\n"));
        dialogs.openAnswers = {folder.file(u"opened.txt"_s)};
        confirmBase(name, category);
        click(link);
    }
    // A base of the category (0 开奖号码, k Vennor k), opened from a file.
    void addBase(const QString &name, int category, const QStringList &numbers)
    {
        openFile(ui->openBaseLink, numbers, name, category);
    }
    void addStagedSet(const QString &name, const QStringList &numbers)
    {
        openFile(ui->openStagedLink, numbers, name);
    }
    void intersect() { ui->intersectButton->click(); }

    // The column of a list under its caption.
    static int column(QTreeWidget *list, const QString &caption)
    {
        for (int c = 0; c < list->columnCount(); ++c)
            if (list->headerItem()->text(c) == caption)
                return c;
        ADD_FAILURE() << "no column " << caption.toStdString();
        return 0;
    }
    // A click on a flag picture of the list.
    static void clickFlag(QTreeWidget *list, int row, const QString &caption)
    {
        const int c = column(list, caption);
        const QPoint p(list->header()->sectionViewportPosition(c) + list->header()->sectionSize(c) / 2,
                       list->visualItemRect(list->topLevelItem(row)).center().y());
        QTest::mouseMove(list->viewport(), p);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    }
    // The names in a list (the third column of both).
    static QStringList names(QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out.append(list->topLevelItem(i)->text(2));
        return out;
    }

    // The event goes to the viewport, the child that receives mouse and menu events for the text
    // area. The position is given both in viewport and in screen coordinates.
    static void contextMenu(QPlainTextEdit *memo)
    {
        const QPoint p(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, memo->viewport()->mapToGlobal(p));
        QApplication::sendEvent(memo->viewport(), &event);
    }

    QAction *action(const char *name) { return control<QAction>(name); }

    TestSupport::TempFolder folder;
    Msg::Recorder msgs;
    Dialogs::Recorder dialogs;
    std::unique_ptr<Session> session;
    Get_Bmp_Inf noPictures;
    std::unique_ptr<TF_Jiaoji_Frm> base;
    std::unique_ptr<TF_VennorConvert> generator;
    std::unique_ptr<TF_ZuHaoSuoShui> w;
    std::unique_ptr<Controls> ui;
    QStringList printed;
};

} // namespace

TEST_F(SetPagesTest, PagesAndStepLabel)
{
    ASSERT_EQ(pageTabs()->count(), 4);
    const QString captions[] = {u"条件过滤"_s, u"直选大底交集"_s, u"奖号暂存区"_s, u"开奖号码"_s};
    // QTabWidget signals only a change of index. Counting down makes page 0 a real change from
    // page 1, so its special step text is checked after a switch as well.
    for (int i = 3; i >= 0; --i) {
        EXPECT_EQ(pageTabs()->tabText(i), captions[i]);
        pageTabs()->setCurrentIndex(i);
        EXPECT_EQ(control<QLabel>("Label_Step2")->text(), i == 0 ? u"二：（过滤）"_s : captions[i]);
    }
    for (QComboBox *c : {ui->intersectionColumns, ui->stagedColumns, ui->drawNumberColumns}) {
        EXPECT_EQ(c->count(), 10);
        EXPECT_EQ(c->currentText(), u"10"_s);
    }
    EXPECT_FALSE(ui->intersectionToleranceFrom->isEnabled());
    ui->intersectionToleranceCheck->setChecked(true);
    EXPECT_TRUE(ui->intersectionToleranceFrom->isEnabled());
    EXPECT_TRUE(ui->intersectionToleranceTo->isEnabled());
    EXPECT_TRUE(ui->intersectionToleranceCheck->font().bold());

    // Link labels turn bold under the pointer.
    for (QLabel *l : {ui->openBaseLink, ui->deleteBaseLink, ui->clearBasesLink, ui->openStagedLink,
                      ui->deleteStagedLink, ui->clearStagedLink}) {
        // The events are sent directly, so the result does not depend on where the real pointer
        // is.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(l, &enter);
        EXPECT_TRUE(l->font().bold()) << l->text().toStdString();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(l, &leave);
        EXPECT_FALSE(l->font().bold());
    }
}

TEST_F(SetPagesTest, BetListJoinsTheIntersection)
{
    w->setBetNumbers({u"123"_s, u"456"_s});
    // A row of the Vennor2 category: the dialog proposes D2 / Vennor2.
    w->setConditions({{u"1"_s, kindName(ConditionKind::FuGeZhong), u"1|0|无设置"_s, u"1"_s, u"0"_s,
                       u"x~1~1~0&0^1^2%2"_s}});
    QString proposed;
    whenShown<TF_Jiaoji_Frm>([&](TF_Jiaoji_Frm &d) {
        BaseDialog dialog(d);
        proposed =
            dialog.name->currentText() + u' ' + dialog.category->currentText() + u' ' + dialog.count->text();
        dialog.ok->click();
    });
    ui->addToIntersectionButton->click();
    EXPECT_EQ(proposed, u"D2 Vennor2 共: 2 注"_s);
    EXPECT_EQ(pageTabs()->currentIndex(), 1);
    ASSERT_EQ(ui->baseList->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(ui->baseList, 0),
              (QStringList{u"1"_s, u"1"_s, u"D2"_s, u"Vennor2"_s, u"2"_s, u"1"_s, u"0"_s}));

    // An empty name is refused and the dialog stays; cancelling adds nothing.
    w->setConditions({});
    w->setBetNumbers({});
    whenShown<TF_Jiaoji_Frm>([&](TF_Jiaoji_Frm &d) {
        BaseDialog dialog(d);
        EXPECT_EQ(dialog.name->currentText(), u"D0"_s);
        dialog.name->setCurrentText(u"   "_s);
        dialog.ok->click();
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    ui->addToIntersectionButton->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"请输入 交集名称"_s});
    EXPECT_EQ(ui->baseList->topLevelItemCount(), 1);

    // An empty bet list still makes a base; intersecting with it gives nothing.
    confirmBase(u" 空底 "_s);
    ui->addToIntersectionButton->click();
    ASSERT_EQ(ui->baseList->topLevelItemCount(), 2);
    EXPECT_EQ(rowTexts(ui->baseList, 1)[2], u"空底"_s);
    EXPECT_EQ(rowTexts(ui->baseList, 1)[4], u"0"_s);
    intersect();
    EXPECT_TRUE(ui->intersectionMemo->toPlainText().isEmpty());
    EXPECT_EQ(ui->intersectionResultGroup->title(), u"交集结果为开奖号码 (共:0注)"_s);
}

// The name box proposes a name no set holds yet, and Enter takes the name
// it shows, whatever was named in the dialog before.
TEST_F(SetPagesTest, ProposedNamesAreFreeAndEnterTakesTheNameShown)
{
    QStringList proposed;
    // Answers the next base dialog with Enter, after typing typed if given.
    const auto pressEnter = [&](const QString &typed = {}) {
        whenShown<TF_Jiaoji_Frm>([&proposed, typed](TF_Jiaoji_Frm &d) {
            // Once the dialog has put the focus in the box, as the user finds it.
            QTimer::singleShot(0, &d, [&proposed, typed, &d] {
                QComboBox *name = BaseDialog(d).name;
                proposed.append(name->currentText());
                if (!typed.isEmpty())
                    QTest::keyClicks(name->lineEdit(), typed);
                QTest::keyClick(name->lineEdit(), Qt::Key_Return);
                EXPECT_FALSE(d.isVisible()) << "Enter left the dialog open";
                if (d.isVisible())
                    d.reject();
            });
        });
    };
    w->setBetNumbers({u"123"_s, u"456"_s});
    for (const QString &typed : {u"MyBase"_s, QString(), QString()}) {
        pressEnter(typed);
        ui->addToIntersectionButton->click();
    }
    EXPECT_EQ(proposed, (QStringList{u"D0"_s, u"D0"_s, u"D0-2"_s}));
    EXPECT_EQ(names(ui->baseList), (QStringList{u"MyBase"_s, u"D0"_s, u"D0-2"_s}));

    proposed.clear();
    intersect();
    pressEnter();
    ui->intersectionStageButton->click();
    // A staged set removed leaves its number to the one after the last.
    addStagedSet(u"奖号大底2"_s, {u"123"_s});
    ui->stagedList->setCurrentItem(ui->stagedList->topLevelItem(0));
    click(ui->deleteStagedLink);
    pressEnter();
    ui->intersectionStageButton->click();
    EXPECT_EQ(proposed, (QStringList{u"奖号大底1"_s, u"奖号大底3"_s}));
    EXPECT_EQ(names(ui->stagedList), (QStringList{u"奖号大底2"_s, u"奖号大底3"_s}));
}

TEST_F(SetPagesTest, IntersectionWithFlagsAndCategories)
{
    addBase(u"A"_s, 0, {u"001"_s, u"002"_s, u"003"_s});
    addBase(u"B"_s, 2, {u"000"_s, u"951"_s, u"843"_s}); // 159, 000, 902
    pageTabs()->setCurrentIndex(1);
    QTreeWidget *list = ui->baseList;
    EXPECT_EQ(rowTexts(list, 1), (QStringList{u"2"_s, u"1"_s, u"B"_s, u"Vennor2"_s, u"3"_s, u"1"_s, u"0"_s}));

    // Switch B's 保留 off with a click on its picture: A minus B.
    clickFlag(list, 1, u"保留"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(column(list, u"保留"_s)), u"0"_s);
    intersect();
    EXPECT_EQ(ui->intersectionMemo->toPlainText(), u"001 002 003 "_s);
    addBase(u"C"_s, 0, {u"000"_s});
    addBase(u"C"_s, 0, {u"000"_s});
    list->setCurrentItem(list->topLevelItem(2));
    click(ui->deleteBaseLink);
    EXPECT_EQ(rowTexts(list, 2)[0], u"3"_s) << "renumbered";
    list->setCurrentItem(list->topLevelItem(2));
    click(ui->deleteBaseLink);
    ASSERT_EQ(list->topLevelItemCount(), 2);

    // Both kept: 159 and 000 are not in A, so nothing; a category without a
    // forecast is refused and the last result stays.
    addBase(u"D9"_s, 9, {u"123"_s});
    intersect();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].text.contains(u"Vennor9"_s));
    EXPECT_EQ(ui->intersectionMemo->toPlainText(), u"001 002 003 "_s);

    // Nothing enabled.
    msgs.shown.clear();
    click(ui->clearBasesLink);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    intersect();
    EXPECT_EQ(msgs.texts(), QStringList{u"请选择要交集的组合"_s});
}

TEST_F(SetPagesTest, StagingAndBack)
{
    // Nothing to stage yet.
    ui->intersectionStageButton->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"没有号码"_s});
    msgs.shown.clear();

    addBase(u"A"_s, 0, {u"100"_s, u"200"_s, u"300"_s, u"400"_s});
    intersect();
    QString seen;
    whenShown<TF_Jiaoji_Frm>([&](TF_Jiaoji_Frm &d) {
        BaseDialog dialog(d);
        seen = d.windowTitle() + u'|' + dialog.nameLabel->text() + u'|' + dialog.name->currentText() + u'|' +
               dialog.count->text() + u'|' + (dialog.category->isVisible() ? u"shown"_s : u"hidden"_s);
        dialog.ok->click();
    });
    ui->intersectionStageButton->click();
    EXPECT_EQ(seen, u"转入暂存区|名称|奖号大底1|共: 4 注|hidden"_s);
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    BaseDialog d(*base);
    EXPECT_EQ(base->windowTitle(), u"大底交集"_s) << "labels restored";
    EXPECT_EQ(d.nameLabel->text(), u"交集名称："_s);
    EXPECT_FALSE(d.category->isHidden());
    EXPECT_EQ(pageTabs()->currentIndex(), 2);
    ASSERT_EQ(ui->stagedList->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(ui->stagedList, 0), (QStringList{u"1"_s, u"1"_s, u"奖号大底1"_s, u"4"_s}));

    // Selecting it shows its numbers with the page's column count.
    ui->stagedColumns->setCurrentIndex(2);
    ui->stagedList->setCurrentItem(ui->stagedList->topLevelItem(0));
    EXPECT_EQ(ui->stagedMemo->toPlainText(), u"100 200 300\n400 "_s);
    EXPECT_EQ(ui->stagedResultGroup->title(), u"暂存号码 (共:4注)"_s);

    // A file joins the staging area with the category fixed to draw numbers.
    ASSERT_TRUE(folder.write(u"base.txt"_s, "1 2 3\r\n456 789\r\n"));
    dialogs.openAnswers = {folder.file(u"base.txt"_s)};
    bool categoryEnabled = true;
    whenShown<TF_Jiaoji_Frm>([&](TF_Jiaoji_Frm &dd) {
        BaseDialog dialog(dd);
        categoryEnabled = dialog.category->isEnabled();
        EXPECT_EQ(dialog.name->currentText(), u"奖号大底2"_s);
        dialog.ok->click();
    });
    click(ui->openStagedLink);
    EXPECT_FALSE(categoryEnabled);
    EXPECT_TRUE(d.category->isEnabled());
    ASSERT_EQ(ui->stagedList->topLevelItemCount(), 2);
    ui->stagedColumns->setCurrentIndex(9);
    ui->stagedList->setCurrentItem(ui->stagedList->topLevelItem(1));
    EXPECT_EQ(ui->stagedMemo->toPlainText(), u"123 456 789 "_s);

    // Only the staged sets in use move on, as draw-number bases.
    click(ui->clearBasesLink);
    addStagedSet(u"off"_s, {u"999"_s});
    ui->stagedList->setCurrentItem(ui->stagedList->topLevelItem(0));
    click(ui->deleteStagedLink);
    QTreeWidget *list = ui->stagedList;
    ASSERT_EQ(names(list), (QStringList{u"奖号大底2"_s, u"off"_s}));
    clickFlag(list, 1, u"使用"_s);
    EXPECT_EQ(rowTexts(list, 1)[column(list, u"使用"_s)], u"0"_s);
    msgs.shown.clear();
    ui->moveToIntersectionButton->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"共转入 1 个奖号大底"_s});
    EXPECT_EQ(pageTabs()->currentIndex(), 1);
    ASSERT_EQ(ui->baseList->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(ui->baseList, 0),
              (QStringList{u"1"_s, u"1"_s, u"奖号大底2"_s, u"开奖号码"_s, u"3"_s, u"1"_s, u"0"_s}));
    // None in use: nothing moves, nothing is said.
    clickFlag(list, 0, u"使用"_s);
    msgs.shown.clear();
    pageTabs()->setCurrentIndex(2);
    ui->moveToIntersectionButton->click();
    EXPECT_TRUE(msgs.shown.isEmpty());
    EXPECT_EQ(pageTabs()->currentIndex(), 2);
    EXPECT_EQ(ui->baseList->topLevelItemCount(), 1);

    // Shutdown frees everything.
    w->release();
    EXPECT_EQ(ui->baseList->topLevelItemCount(), 0);
    EXPECT_EQ(ui->stagedList->topLevelItemCount(), 0);
}

// The explanation is shown whole, without scrolling.
TEST_F(SetPagesTest, DrawNumberGeneratorShowsItsWholeExplanation)
{
    generator->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(generator.get()));
    const QLabel *text = TestSupport::control<QLabel>(*generator, "Memo1");
    ASSERT_NE(text, nullptr);
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_LE(text->geometry().bottom(), generator->rect().bottom());
    EXPECT_EQ(generator->width(), TF_VennorConvert::kWidth);
}

TEST_F(SetPagesTest, DrawNumberGenerator)
{
    w->setBetNumbers({u"951"_s, u"000"_s, u"500"_s});
    QComboBox *category = TestSupport::control<QComboBox>(*generator, "Jiao_Ji_LeiBie");
    EXPECT_EQ(category->count(), 19);
    EXPECT_TRUE(TestSupport::control<QLabel>(*generator, "Memo1")
                    ->text()
                    .contains(u"生成开奖号码：系统根据Vennor参数"_s));

    // A category beyond the forecasts: refused, the dialog stays open.
    whenShown<TF_VennorConvert>([&](TF_VennorConvert &d) {
        QPushButton *generate = TestSupport::control<QPushButton>(d, "Guo_Lv_Btn");
        category->setCurrentIndex(18);
        generate->click();
        EXPECT_TRUE(d.isVisible());
        category->setCurrentIndex(2);
        generate->click();
    });
    ui->generateDrawNumbersButton->click();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].text.contains(u"Vennor18"_s));
    EXPECT_FALSE(generator->isVisible());
    EXPECT_EQ(ui->drawNumberMemo->toPlainText(), u"000 159 659 "_s);
    EXPECT_EQ(pageTabs()->currentIndex(), 3);
    EXPECT_EQ(ui->drawNumberGroup->title(), u"开奖号码 (共:3注)"_s);

    // The draw numbers join the staging area under the name given.
    QString title;
    whenShown<TF_Jiaoji_Frm>([&](TF_Jiaoji_Frm &d) {
        title = d.windowTitle();
        BaseDialog(d).ok->click();
    });
    ui->drawNumberStageButton->click();
    EXPECT_EQ(title, u"转入暂存区"_s);
    EXPECT_EQ(pageTabs()->currentIndex(), 2);
    ASSERT_EQ(ui->stagedList->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(ui->stagedList, 0), (QStringList{u"1"_s, u"1"_s, u"奖号大底1"_s, u"3"_s}));
}

TEST_F(SetPagesTest, DrawNumberMemoCommands)
{
    pageTabs()->setCurrentIndex(3);
    QPlainTextEdit *memo = ui->drawNumberMemo;
    memo->setPlainText(u"321 123\n312"_s);
    action("Kj_hm_menu_05")->trigger(); // 单变组
    EXPECT_EQ(memo->toPlainText(), u"123 "_s);
    EXPECT_EQ(ui->drawNumberGroup->title(), u"开奖号码 (共:1注)"_s);

    memo->setPlainText(u"112 122 123"_s);
    action("Kj_hm_menu_04")->trigger(); // 组变单
    EXPECT_EQ(memo->toPlainText(), u"112 121 122 123 132 211 212 213 221 231\n312 321 "_s);

    // Three per line, same order.
    ui->drawNumberColumns->setCurrentIndex(2);
    emit ui->drawNumberColumns->activated(2);
    EXPECT_EQ(memo->toPlainText().split(u'\n').first(), u"112 121 122"_s);
    EXPECT_EQ(memo->toPlainText().split(u'\n').size(), 4);

    // 结果过滤 takes every word, even those that are no number.
    memo->setPlainText(u"12 345"_s);
    action("Kj_hm_menu_03")->trigger();
    EXPECT_EQ(w->betNumbers(), (QStringList{u"12"_s, u"345"_s}));
    EXPECT_EQ(control<QLabel>("Label8")->text(), u"共: 2 注"_s);
    EXPECT_EQ(msgs.texts(), QStringList{u"已导入投注区"_s});

    // 打印 hands the memo's numbers over, 另存为 writes its lines.
    action("Kj_hm_menu_02")->trigger();
    EXPECT_EQ(printed, QStringList{u"345"_s});
    dialogs.saveAnswers = {folder.file(u"kjhm"_s)};
    memo->setPlainText(u"001 002\n003 "_s);
    action("Kj_hm_menu_01")->trigger();
    EXPECT_EQ(folder.read(u"kjhm.txt"_s), QByteArray("001 002\r\n003 \r\n"));

    // Memo pop-up: copy, then clear.
    QWidget &page = *ui->drawNumberPage;
    QMenu *menu = TestSupport::control<QMenu>(page, "Memo_PopupMenu");
    QAction *copy = TestSupport::control<QAction>(page, "N3");
    QAction *clear = TestSupport::control<QAction>(page, "N1");
    msgs.shown.clear();
    contextMenu(memo);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    copy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), u"001 002\n003 "_s);
    EXPECT_EQ(msgs.texts(), QStringList{u"已复制"_s});
    clear->trigger();
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // An empty memo: the pop-up offers nothing, the commands do nothing.
    contextMenu(memo);
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_FALSE(copy->isEnabled());
    menu->hide();
    ui->drawNumberStageButton->click();
    EXPECT_EQ(ui->stagedList->topLevelItemCount(), 0);
}

// The memos' commands on the intersection and staging pages act on their
// own memo and hand the numbers on as the draw numbers' do.
TEST_F(SetPagesTest, EachMemoHandsOnItsOwnNumbers)
{
    addBase(u"A"_s, 0, {u"100"_s, u"200"_s});
    intersect();
    ui->drawNumberMemo->setPlainText(u"999"_s);
    control<QPushButton>("bsSkinSpeedButton5")->click(); // 打印
    EXPECT_EQ(printed, QStringList{u"100 200"_s});
    control<QPushButton>("JiaoJi_GuoLV")->click(); // 结果过滤
    EXPECT_EQ(w->betNumbers(), (QStringList{u"100"_s, u"200"_s}));
    dialogs.saveAnswers = {folder.file(u"jj"_s)};
    control<QPushButton>("Jiao_Ji_OutputTxt")->click(); // 另存为
    EXPECT_EQ(folder.read(u"jj.txt"_s), QByteArray("100 200 \r\n"));

    addStagedSet(u"S"_s, {u"300"_s});
    ui->stagedList->setCurrentItem(ui->stagedList->topLevelItem(0));
    control<QPushButton>("bsSkinSpeedButton6")->click();
    EXPECT_EQ(printed, (QStringList{u"100 200"_s, u"300"_s}));
    control<QPushButton>("bsSkinSpeedButton3")->click();
    EXPECT_EQ(w->betNumbers(), QStringList{u"300"_s});
    dialogs.saveAnswers = {folder.file(u"zc"_s)};
    control<QPushButton>("ZanCun_OutputTxt")->click();
    EXPECT_EQ(folder.read(u"zc.txt"_s), QByteArray("300 \r\n"));
    EXPECT_EQ(msgs.texts(), (QStringList{u"已导入投注区"_s, u"已导入投注区"_s}));

    // The pop-up of one memo clears that memo only.
    contextMenu(ui->stagedMemo);
    QMenu *menu = TestSupport::control<QMenu>(*ui->stagedResultGroup, "Memo_PopupMenu");
    menu->hide();
    TestSupport::control<QAction>(*ui->stagedResultGroup, "N1")->trigger();
    EXPECT_TRUE(ui->stagedMemo->toPlainText().isEmpty());
    EXPECT_EQ(ui->intersectionMemo->toPlainText(), u"100 200 "_s);
    EXPECT_EQ(ui->drawNumberMemo->toPlainText(), u"999"_s);
}

TEST_F(SetPagesTest, OpenedBaseTakesTheLastCategory)
{
    ASSERT_TRUE(folder.write(u"d.txt"_s, "123 456\r\n"));
    dialogs.openAnswers = {folder.file(u"d.txt"_s)};
    whenShown<TF_Jiaoji_Frm>([](TF_Jiaoji_Frm &d) {
        BaseDialog dialog(d);
        EXPECT_EQ(dialog.name->currentText(), u"交集1"_s);
        EXPECT_EQ(dialog.count->text(), u"共: 2 注"_s);
        // As a choice of the user: the name follows the category.
        dialog.category->setCurrentIndex(4);
        emit dialog.category->activated(4);
        EXPECT_EQ(dialog.name->currentText(), u"D4"_s);
        dialog.ok->click();
    });
    click(ui->openBaseLink);
    dialogs.openAnswers = {folder.file(u"d.txt"_s)};
    whenShown<TF_Jiaoji_Frm>([](TF_Jiaoji_Frm &d) {
        BaseDialog dialog(d);
        EXPECT_EQ(dialog.name->currentText(), u"交集2"_s);
        EXPECT_EQ(dialog.category->currentText(), u"Vennor4"_s);
        dialog.ok->click();
    });
    click(ui->openBaseLink);
    ASSERT_EQ(ui->baseList->topLevelItemCount(), 2);
    EXPECT_EQ(rowTexts(ui->baseList, 1),
              (QStringList{u"2"_s, u"1"_s, u"交集2"_s, u"Vennor4"_s, u"2"_s, u"1"_s, u"0"_s}));
    ui->baseList->setCurrentItem(ui->baseList->topLevelItem(0));
    click(ui->deleteBaseLink);
    EXPECT_EQ(names(ui->baseList), QStringList{u"交集2"_s});

    // A file that cannot be read is named and adds nothing; a cancelled
    // choice adds nothing either.
    dialogs.openAnswers = {folder.file(u"missing.txt"_s)};
    click(ui->openBaseLink);
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].text.contains(u"missing.txt"_s));
    click(ui->openBaseLink);
    EXPECT_EQ(ui->baseList->topLevelItemCount(), 1);
}

// Not a test: a helper that writes the look of the pages for a person to
// check, to files named by the prefix in NUMYRA_SETS_SHOT. ctest leaves
// "Tool" suites out (tests/CMakeLists.txt says how to run it).
using SetPagesTool = SetPagesTest;

TEST_F(SetPagesTool, WritesPictures)
{
    const QString prefix = qEnvironmentVariable("NUMYRA_SETS_SHOT");
    if (prefix.isEmpty())
        GTEST_SKIP() << "set NUMYRA_SETS_SHOT to write the pictures";
    QStringList bets;
    for (int n = 0; n < 1000; n += 7)
        bets.append(u"%1"_s.arg(n, 3, 10, QLatin1Char('0')));
    w->setBetNumbers(bets);
    addBase(u"D0"_s, 0, bets);
    addBase(u"D2"_s, 2, bets.mid(0, 60));
    addBase(u"组六120注表"_s, 0, bets.mid(20, 90));
    ui->intersectionToleranceCheck->setChecked(true);
    ui->intersectionToleranceTo->setValue(1);
    addStagedSet(u"奖号大底1"_s, bets.mid(0, 40));
    addStagedSet(u"奖号大底2"_s, bets.mid(40, 25));
    intersect();
    whenShown<TF_VennorConvert>([](TF_VennorConvert &d) {
        TestSupport::control<QComboBox>(d, "Jiao_Ji_LeiBie")->setCurrentIndex(1);
        TestSupport::control<QPushButton>(d, "Guo_Lv_Btn")->click();
    });
    ui->generateDrawNumbersButton->click();
    for (int tab = 1; tab <= 3; ++tab) {
        pageTabs()->setCurrentIndex(tab);
        if (tab == 2)
            ui->stagedList->setCurrentItem(ui->stagedList->topLevelItem(0));
        QApplication::processEvents();
        w->grab().save(prefix + QString::number(tab) + u".png"_s);
    }
}
