#include "filter/ui/set_pages.h"

#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "filter/ui/filter_window.h"
#include "filter/ui/set_dialogs.h"
#include "session/session.h"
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

const QStringList kForecast = {u"381"_s, u"159"_s, u"000"_s, u"907"_s, u"246"_s, u"555"_s};

// Draw lines whose Vennor forecast (without seeds) is the given one. The
// forecast of group g adds the last draw and the last values of levels
// 1 … 5 + 2g; so the last draw is forecast 0, every last value is 0 but
// those of levels 5 + 2g, which step from one group's forecast to the
// next, and the draws are rebuilt from these last values.
QStringList drawsWithForecast(const QStringList &forecast)
{
    constexpr int kDraws = 17; // deep enough for the sixth group's level
    QStringList numbers(kDraws, QString(3, u'0'));
    for (int c = 0; c < 3; ++c) {
        std::vector<int> last(kDraws, 0); // last[j]: j-th difference at the newest draw
        last[0] = forecast[0][c].digitValue();
        for (int g = 1; g < forecast.size(); ++g)
            last[size_t(5 + 2 * g)] = forecast[g][c].digitValue() - forecast[g - 1][c].digitValue();
        for (int i = 0; i < kDraws; ++i) {
            long long value = 0, binomial = 1;
            for (int j = 0; j <= i; ++j) {
                value += (j % 2 ? -binomial : binomial) * last[size_t(j)];
                binomial = binomial * (i - j) / (j + 1);
            }
            numbers[kDraws - 1 - i][c] = QChar(u'0' + int((value % 10 + 10) % 10));
        }
    }
    QStringList lines;
    for (int i = 0; i < kDraws; ++i)
        lines.append(QString::number(2024001 + i) + u' ' + numbers[i]);
    return lines;
}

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
    template <typename T> T *find(const char *name)
    {
        auto *found = w.findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // 直选大底交集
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
    QGroupBox *drawNumberGroup = find<QGroupBox>("GroupBox_Kjhm");
    QPlainTextEdit *drawNumberMemo = find<QPlainTextEdit>("Kjhm_Memo");
    QComboBox *drawNumberColumns = find<QComboBox>("Kj_hm_List");
    QPushButton *drawNumberStageButton = find<QPushButton>("Add_ZanCun");
    // the memos' pop-up
    QMenu *memoMenu = find<QMenu>("Memo_PopupMenu");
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
        w = std::make_unique<TF_ZuHaoSuoShui>(*session, noPictures, *base);
        QObject::connect(w.get(), &TF_ZuHaoSuoShui::printRequested,
                         [this](const QStringList &numbers, bool betList) {
                             printed.append(numbers.join(u' ') + (betList ? u" (bets)"_s : QString()));
                         });
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        ui = std::make_unique<Controls>(*w);
    }

    SetPages &sets() { return w->sets(); }
    // The window's controls, found by their object names.
    template <typename T> T *control(const char *name)
    {
        auto *found = w->findChild<T *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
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
    void confirmBase(const QString &name = {})
    {
        whenShown<TF_Jiaoji_Frm>([name](TF_Jiaoji_Frm &d) {
            if (!name.isNull())
                d.nameCombo->setCurrentText(name);
            d.okButton->click();
        });
    }

    static void contextMenu(QPlainTextEdit *memo)
    {
        const QPoint p(5, 5);
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, memo->viewport()->mapToGlobal(p));
        QApplication::sendEvent(memo->viewport(), &event);
    }

    QAction *action(const char *name)
    {
        auto *a = w->findChild<QAction *>(QLatin1String(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }

    TestSupport::TempFolder folder;
    Msg::Recorder msgs;
    Dialogs::Recorder dialogs;
    std::unique_ptr<Session> session;
    Get_Bmp_Inf noPictures;
    std::unique_ptr<TF_Jiaoji_Frm> base;
    std::unique_ptr<TF_ZuHaoSuoShui> w;
    std::unique_ptr<Controls> ui;
    QStringList printed;
};

} // namespace

TEST_F(SetPagesTest, PagesAndStepLabel)
{
    ASSERT_EQ(pageTabs()->count(), 4);
    const QString captions[] = {u"条件过滤"_s, u"直选大底交集"_s, u"奖号暂存区"_s, u"开奖号码"_s};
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
        proposed =
            d.nameCombo->currentText() + u' ' + d.categoryCombo->currentText() + u' ' + d.countLabel->text();
        d.okButton->click();
    });
    control<QPushButton>("Tou_zhu_Cmd_D0")->click();
    EXPECT_EQ(proposed, u"D2 Vennor2 共: 2 注"_s);
    EXPECT_EQ(pageTabs()->currentIndex(), 1);
    ASSERT_EQ(ui->baseList->topLevelItemCount(), 1);
    EXPECT_EQ(rowTexts(ui->baseList, 0),
              (QStringList{u"1"_s, u"1"_s, u"D2"_s, u"Vennor2"_s, u"2"_s, u"1"_s, u"0"_s}));

    // An empty name is refused and the dialog stays; cancelling adds nothing.
    w->setConditions({});
    w->setBetNumbers({});
    whenShown<TF_Jiaoji_Frm>([&](TF_Jiaoji_Frm &d) {
        EXPECT_EQ(d.nameCombo->currentText(), u"D0"_s);
        d.nameCombo->setCurrentText(u"   "_s);
        d.okButton->click();
        EXPECT_TRUE(d.isVisible());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    control<QPushButton>("Tou_zhu_Cmd_D0")->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"请输入 交集名称"_s});
    EXPECT_EQ(sets().bases().size(), 1);

    // An empty bet list still makes a base; intersecting with it gives nothing.
    confirmBase(u" 空底 "_s);
    control<QPushButton>("Tou_zhu_Cmd_D0")->click();
    ASSERT_EQ(sets().bases().size(), 2);
    EXPECT_EQ(sets().bases()[1].name, u"空底"_s);
    EXPECT_EQ(rowTexts(ui->baseList, 1)[4], u"0"_s);
    sets().runIntersection();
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
                proposed.append(d.nameCombo->currentText());
                if (!typed.isEmpty())
                    QTest::keyClicks(d.nameCombo->lineEdit(), typed);
                QTest::keyClick(d.nameCombo->lineEdit(), Qt::Key_Return);
                EXPECT_FALSE(d.isVisible()) << "Enter left the dialog open";
                if (d.isVisible())
                    d.reject();
            });
        });
    };
    w->setBetNumbers({u"123"_s, u"456"_s});
    for (const QString &typed : {u"MyBase"_s, QString(), QString()}) {
        pressEnter(typed);
        control<QPushButton>("Tou_zhu_Cmd_D0")->click();
    }
    EXPECT_EQ(proposed, (QStringList{u"D0"_s, u"D0"_s, u"D0-2"_s}));
    ASSERT_EQ(sets().bases().size(), 3);
    EXPECT_EQ(sets().bases()[0].name, u"MyBase"_s);
    EXPECT_EQ(sets().bases()[1].name, u"D0"_s);
    EXPECT_EQ(sets().bases()[2].name, u"D0-2"_s);

    proposed.clear();
    sets().runIntersection();
    pressEnter();
    ui->intersectionStageButton->click();
    // A staged set removed leaves its number to the one after the last.
    sets().Add_Staged_Set(u"奖号大底2"_s, {u"123"_s});
    sets().Remove_Staged_Set(0);
    pressEnter();
    ui->intersectionStageButton->click();
    EXPECT_EQ(proposed, (QStringList{u"奖号大底1"_s, u"奖号大底3"_s}));
    ASSERT_EQ(sets().stagedSets().size(), 2);
    EXPECT_EQ(sets().stagedSets()[0].name, u"奖号大底2"_s);
    EXPECT_EQ(sets().stagedSets()[1].name, u"奖号大底3"_s);
}

TEST_F(SetPagesTest, IntersectionWithFlagsAndCategories)
{
    sets().Add_Intersection_Base(u"A"_s, u"开奖号码"_s, {u"001"_s, u"002"_s, u"003"_s});
    sets().Add_Intersection_Base(u"B"_s, u"Vennor2"_s, {u"000"_s, u"951"_s, u"843"_s}); // 159, 000, 902
    pageTabs()->setCurrentIndex(1);

    // Switch B's 保留 off with a click on its picture: A minus B.
    QTreeWidget *list = ui->baseList;
    const QRect item = list->visualItemRect(list->topLevelItem(1));
    const QPoint p(list->header()->sectionViewportPosition(SetPages::BKeep) +
                       list->header()->sectionSize(SetPages::BKeep) / 2,
                   item.center().y());
    QTest::mouseMove(list->viewport(), p);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(sets().bases()[1].keep, u"0"_s);
    EXPECT_EQ(list->topLevelItem(1)->text(SetPages::BKeep), u"0"_s);
    ui->intersectButton->click();
    EXPECT_EQ(ui->intersectionMemo->toPlainText(), u"001 002 003 "_s);
    sets().Add_Intersection_Base(u"C"_s, u"开奖号码"_s, {u"000"_s});
    sets().Add_Intersection_Base(u"C"_s, u"开奖号码"_s, {u"000"_s});
    sets().Remove_Intersection_Base(2);
    EXPECT_EQ(rowTexts(list, 2)[0], u"3"_s) << "renumbered";
    sets().Remove_Intersection_Base(2);

    // Both kept: 159 and 000 are not in A, so nothing; a category without a
    // forecast is refused and the last result stays.
    sets().Add_Intersection_Base(u"D9"_s, u"Vennor9"_s, {u"123"_s});
    ui->intersectButton->click();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].text.contains(u"Vennor9"_s));
    EXPECT_EQ(ui->intersectionMemo->toPlainText(), u"001 002 003 "_s);

    // Nothing enabled.
    msgs.shown.clear();
    sets().clearBases();
    EXPECT_EQ(list->topLevelItemCount(), 0);
    ui->intersectButton->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"请选择要交集的组合"_s});
}

TEST_F(SetPagesTest, StagingAndBack)
{
    // Nothing to stage yet.
    ui->intersectionStageButton->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"没有号码"_s});
    msgs.shown.clear();

    sets().Add_Intersection_Base(u"A"_s, u"开奖号码"_s, {u"100"_s, u"200"_s, u"300"_s, u"400"_s});
    sets().runIntersection();
    QString seen;
    whenShown<TF_Jiaoji_Frm>([&](TF_Jiaoji_Frm &d) {
        seen = d.windowTitle() + u'|' + d.nameLabel->text() + u'|' + d.nameCombo->currentText() + u'|' +
               d.countLabel->text() + u'|' + (d.categoryCombo->isVisible() ? u"shown"_s : u"hidden"_s);
        d.okButton->click();
    });
    ui->intersectionStageButton->click();
    EXPECT_EQ(seen, u"转入暂存区|名称|奖号大底1|共: 4 注|hidden"_s);
    TF_Jiaoji_Frm *d = QApplication::activeModalWidget() ? nullptr : base.get();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), u"大底交集"_s) << "labels restored";
    EXPECT_EQ(d->nameLabel->text(), u"交集名称："_s);
    EXPECT_FALSE(d->categoryCombo->isHidden());
    EXPECT_EQ(pageTabs()->currentIndex(), 2);
    ASSERT_EQ(sets().stagedSets().size(), 1);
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
        categoryEnabled = dd.categoryCombo->isEnabled();
        EXPECT_EQ(dd.nameCombo->currentText(), u"奖号大底2"_s);
        dd.okButton->click();
    });
    sets().openStagedSet();
    EXPECT_FALSE(categoryEnabled);
    EXPECT_TRUE(d->categoryCombo->isEnabled());
    ASSERT_EQ(sets().stagedSets().size(), 2);
    EXPECT_EQ(sets().stagedSets()[1].numbers, (QStringList{u"123"_s, u"456"_s, u"789"_s}));

    // Only the staged sets in use move on, as draw-number bases.
    sets().clearBases();
    sets().Add_Staged_Set(u"off"_s, {u"999"_s});
    sets().Remove_Staged_Set(0);
    QList<SetPages::StagedSet> before = sets().stagedSets();
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before[1].name, u"off"_s);
    QTreeWidget *list = ui->stagedList;
    const QPoint p(list->header()->sectionViewportPosition(SetPages::SUse) +
                       list->header()->sectionSize(SetPages::SUse) / 2,
                   list->visualItemRect(list->topLevelItem(1)).center().y());
    QTest::mouseMove(list->viewport(), p);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, p);
    EXPECT_EQ(sets().stagedSets()[1].use, u"0"_s);
    msgs.shown.clear();
    ui->moveToIntersectionButton->click();
    EXPECT_EQ(msgs.texts(), QStringList{u"共转入 1 个奖号大底"_s});
    EXPECT_EQ(pageTabs()->currentIndex(), 1);
    ASSERT_EQ(sets().bases().size(), 1);
    EXPECT_EQ(sets().bases()[0].name, u"奖号大底2"_s);
    EXPECT_EQ(sets().bases()[0].category, u"开奖号码"_s);

    // Shutdown frees everything.
    w->release();
    EXPECT_TRUE(sets().bases().isEmpty());
    EXPECT_TRUE(sets().stagedSets().isEmpty());
    EXPECT_EQ(ui->baseList->topLevelItemCount(), 0);
    EXPECT_EQ(ui->stagedList->topLevelItemCount(), 0);
}

// The explanation is shown whole, without scrolling.
TEST_F(SetPagesTest, DrawNumberGeneratorShowsItsWholeExplanation)
{
    TF_VennorConvert generator;
    generator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&generator));
    const QLabel *text = generator.helpText;
    EXPECT_GE(text->height(), text->heightForWidth(text->width()));
    EXPECT_LE(text->geometry().bottom(), generator.rect().bottom());
    EXPECT_EQ(generator.width(), TF_VennorConvert::kWidth);
}

TEST_F(SetPagesTest, DrawNumberGenerator)
{
    w->setBetNumbers({u"951"_s, u"000"_s, u"500"_s});
    TF_VennorConvert generator;
    sets().setDrawNumberDialog([&]() -> TF_VennorConvert & { return generator; });
    EXPECT_EQ(generator.categoryCombo->count(), 19);
    EXPECT_TRUE(generator.helpText->text().contains(u"生成开奖号码：系统根据Vennor参数"_s));

    // A category beyond the forecasts: refused, the dialog stays open.
    whenShown<TF_VennorConvert>([&](TF_VennorConvert &d) {
        d.categoryCombo->setCurrentIndex(18);
        d.generateButton->click();
        EXPECT_TRUE(d.isVisible());
        d.categoryCombo->setCurrentIndex(2);
        d.generateButton->click();
    });
    control<QPushButton>("bsSkinSpeedButton1")->click();
    ASSERT_EQ(msgs.shown.size(), 1);
    EXPECT_TRUE(msgs.shown[0].text.contains(u"Vennor18"_s));
    EXPECT_FALSE(generator.isVisible());
    EXPECT_EQ(ui->drawNumberMemo->toPlainText(), u"000 159 659 "_s);
    EXPECT_EQ(pageTabs()->currentIndex(), 3);
    EXPECT_EQ(ui->drawNumberGroup->title(), u"开奖号码 (共:3注)"_s);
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
    sets().columnCountClicked(ui->drawNumberColumns, memo);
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
    msgs.shown.clear();
    contextMenu(memo);
    ui->memoMenu->hide();
    action("N3")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), u"001 002\n003 "_s);
    EXPECT_EQ(msgs.texts(), QStringList{u"已复制"_s});
    action("N1")->trigger();
    EXPECT_TRUE(memo->toPlainText().isEmpty());
    // An empty memo: the pop-up offers nothing, the commands do nothing.
    ui->memoMenu->hide();
    contextMenu(memo);
    EXPECT_FALSE(action("N1")->isEnabled());
    EXPECT_FALSE(action("N3")->isEnabled());
    ui->memoMenu->hide();
    ui->drawNumberStageButton->click();
    EXPECT_TRUE(sets().stagedSets().isEmpty());
}

TEST_F(SetPagesTest, OpenedBaseTakesTheLastCategory)
{
    ASSERT_TRUE(folder.write(u"d.txt"_s, "123 456\r\n"));
    dialogs.openAnswers = {folder.file(u"d.txt"_s)};
    whenShown<TF_Jiaoji_Frm>([](TF_Jiaoji_Frm &d) {
        EXPECT_EQ(d.nameCombo->currentText(), u"交集1"_s);
        EXPECT_EQ(d.countLabel->text(), u"共: 2 注"_s);
        d.categoryCombo->setCurrentIndex(4);
        d.categoryChosen(4); // as a choice of the user does
        EXPECT_EQ(d.nameCombo->currentText(), u"D4"_s);
        d.okButton->click();
    });
    sets().openBase();
    dialogs.openAnswers = {folder.file(u"d.txt"_s)};
    whenShown<TF_Jiaoji_Frm>([](TF_Jiaoji_Frm &d) {
        EXPECT_EQ(d.nameCombo->currentText(), u"交集2"_s);
        EXPECT_EQ(d.categoryCombo->currentText(), u"Vennor4"_s);
        d.okButton->click();
    });
    sets().openBase();
    ASSERT_EQ(sets().bases().size(), 2);
    EXPECT_EQ(sets().bases()[1].category, u"Vennor4"_s);
    EXPECT_EQ(sets().bases()[1].numbers, (QStringList{u"123"_s, u"456"_s}));
    ui->baseList->setCurrentItem(ui->baseList->topLevelItem(0));
    sets().deleteSelectedBase();
    EXPECT_EQ(rowTexts(ui->baseList, 0)[2], u"交集2"_s);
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
    sets().Add_Intersection_Base(u"D0"_s, u"开奖号码"_s, bets);
    sets().Add_Intersection_Base(u"D2"_s, u"Vennor2"_s, bets.mid(0, 60));
    sets().Add_Intersection_Base(u"组六120注表"_s, u"开奖号码"_s, bets.mid(20, 90));
    ui->intersectionToleranceCheck->setChecked(true);
    ui->intersectionToleranceTo->setValue(1);
    sets().Add_Staged_Set(u"奖号大底1"_s, bets.mid(0, 40));
    sets().Add_Staged_Set(u"奖号大底2"_s, bets.mid(40, 25));
    sets().runIntersection();
    sets().generateDrawNumbers(1);
    for (int tab = 1; tab <= 3; ++tab) {
        pageTabs()->setCurrentIndex(tab);
        if (tab == 2)
            ui->stagedList->setCurrentItem(ui->stagedList->topLevelItem(0));
        QApplication::processEvents();
        w->grab().save(prefix + QString::number(tab) + u".png"_s);
    }
}
