#include "common/ui/msg.h"

#include "support/modal.h"
#include "support/test_support.h"

#include <QAbstractButton>
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// One real box shown through Msg without a handler: the button texts it
// must show and the button the user presses.
struct BoxCase
{
    const char *name;
    // Opens the box and blocks until it is answered, then returns that answer.
    std::function<bool()> show;
    QStringList buttons; // in any order
    QString press;
    bool answer;
};

// Shows the box, reads its buttons, presses `press`; returns the answer.
bool pressOnRealBox(const BoxCase &c, QStringList &seen)
{
    // Registered before c.show(), which does not return while the box is open. The handler runs
    // during that call, so the references it captures are still valid.
    TestSupport::onNextModal([&c, &seen](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            // The window is closed before the failure is recorded, because FAIL leaves the handler
            // at once and an open window would keep c.show() from returning.
            w->close();
            FAIL() << "no message box";
        }
        // The button is only noted inside the loop and clicked after it, so that all texts are
        // read before the box is answered.
        QAbstractButton *pressed = nullptr;
        for (QAbstractButton *b : box->buttons()) {
            seen.append(b->text());
            if (b->text() == c.press)
                pressed = b;
        }
        if (pressed)
            pressed->click();
        else
            box->reject();
    });
    const bool answer = c.show();
    // The order of the buttons depends on the platform's style, so the texts are sorted here and
    // the expected ones by the caller.
    seen.sort();
    return answer;
}

} // namespace

TEST(MsgBox, ButtonsReadChineseAndAnswerAsPressed)
{
    const QString ok = QStringLiteral("确定"), cancel = QStringLiteral("取消");
    const QString yes = QStringLiteral("是"), no = QStringLiteral("否");
    const QString text = QStringLiteral("您确定要删除吗?");
    const auto ask = [text](Msg::Buttons b) {
        return [text, b] { return Msg::question(nullptr, text, QStringLiteral("提示"), b); };
    };
    using Say = void (*)(QWidget *, const QString &, const QString &);
    // These functions return nothing, so the wrapper returns true to fit BoxCase::show. The title
    // is spelled out because a call through a function pointer cannot use default arguments.
    const auto say = [](Say f) {
        return [f] {
            f(nullptr, QStringLiteral("完成"), QStringLiteral("提示"));
            return true;
        };
    };
    const BoxCase cases[] = {
        {"info", say(Msg::info), {ok}, ok, true},
        {"warning", say(Msg::warning), {ok}, ok, true},
        {"critical", say(Msg::critical), {ok}, ok, true},
        {"yes", ask(Msg::Buttons::YesNo), {no, yes}, yes, true},
        {"no", ask(Msg::Buttons::YesNo), {no, yes}, no, false},
        {"ok", ask(Msg::Buttons::OkCancel), {cancel, ok}, ok, true},
        {"cancel", ask(Msg::Buttons::OkCancel), {cancel, ok}, cancel, false},
    };
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList expected = c.buttons;
        expected.sort();
        QStringList seen;
        EXPECT_EQ(pressOnRealBox(c, seen), c.answer);
        EXPECT_EQ(seen, expected);
    }
}

// A message quoting a file or a server shows its text as it stands: markup
// there never turns the box into rich text, and the text is laid out as
// any other.
TEST(MsgBox, MarkupInATextShowsLiterally)
{
    const QString texts[] = {
        u"<h1>BIG</h1><b>bold</b> 1 2 3"_s,
        u"第2024001期: <a href=\"http://x/\">点这里</a> &amp; <br>"_s,
        u"<!DOCTYPE html><html><body><p>502 Bad Gateway</p></body></html>"_s,
    };
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        TestSupport::onNextModal([&](QWidget *w) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (!box) {
                w->close();
                FAIL() << "no message box";
            }
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            auto *label = box->findChild<QLabel *>(u"qt_msgbox_label"_s);
            EXPECT_NE(label, nullptr);
            if (label) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
                QString shown = label->text();
                EXPECT_EQ(shown.replace(u'\n', u' ').remove(u' '), QString(text).remove(u' '));
            }
            box->buttons().value(0)->click();
        });
        Msg::warning(nullptr, text);
    }
}

TEST(MsgBox, RecorderKeepsTheButtonsAndAnswersOnlyQuestions)
{
    Msg::Recorder rec;
    // One answer for two questions. The info box does not use it up, so the first question gets
    // false; with the list empty, the second gets true.
    rec.answers = {false};
    Msg::info(nullptr, QStringLiteral("完成"));
    EXPECT_FALSE(
        Msg::question(nullptr, QStringLiteral("删除?"), QStringLiteral("提示"), Msg::Buttons::OkCancel));
    EXPECT_TRUE(Msg::question(nullptr, QStringLiteral("导入?")));
    ASSERT_EQ(rec.shown.size(), 3);
    EXPECT_EQ(rec.shown[0].buttons, Msg::Buttons::Ok);
    EXPECT_EQ(rec.shown[1].buttons, Msg::Buttons::OkCancel);
    // Asked without naming any buttons, a question offers yes and no.
    EXPECT_EQ(rec.shown[2].buttons, Msg::Buttons::YesNo);
    EXPECT_EQ(rec.shown[1].icon, Msg::Icon::Question);
}

// The lines Msg lays a long text out in: none wider than asked when its
// words allow, none a lone word, a number with its measure word, nothing
// lost but the blanks at the breaks.
TEST(MsgBox, LongTextsBreakIntoEvenLinesWithoutALoneWord)
{
    const QFontMetrics fm(QApplication::font());
    // Each text holds something that must not be torn apart: "5个" and "3 个" with their measure
    // word, the name Vennor12, and the number 1.5.
    const QString tolerance = u"请检查您设置的本级容错,容错最大值为: 5个  允许容错的条件为：3 个"_s;
    const QString named = u"Vennor12 的号码未在开奖号码表中显示，无法过滤已出号码"_s;
    const QString decimal = u"已出号码的期数“1.5”不是正整数，请输入近几期的期数，例如 10"_s;
    for (const QString &text : {tolerance, named, decimal}) {
        // The limits are shares of the text's own width and not fixed pixels, so the test does not
        // hang on one font. Even at 0.9 the text needs a second line.
        const int full = fm.horizontalAdvance(text);
        for (const double share : {0.4, 0.55, 0.7, 0.9}) {
            const int limit = int(full * share);
            const QStringList lines = Msg::layoutLines(text, fm, limit).split(u'\n');
            SCOPED_TRACE(text.toStdString() + " at " + std::to_string(limit));
            EXPECT_GT(lines.size(), 1);
            QString joined;
            int widest = 0, narrowest = full;
            for (const QString &line : lines) {
                EXPECT_LE(fm.horizontalAdvance(line), limit) << line.toStdString();
                EXPECT_GE(line.size(), 4) << line.toStdString();
                EXPECT_FALSE(line.startsWith(u'个')) << line.toStdString();
                // A break inside 1.5 would leave "1." at the end of one line or "5" at the start
                // of the next. The check runs on all three texts, so "5个" in the first may not
                // open a line either.
                EXPECT_FALSE(line.endsWith(u"1."_s) || line.startsWith(u'5')) << line.toStdString();
                EXPECT_FALSE(line.endsWith(u"Vennor"_s)) << line.toStdString();
                widest = std::max(widest, fm.horizontalAdvance(line));
                narrowest = std::min(narrowest, fm.horizontalAdvance(line));
                joined += line;
            }
            // Even: the last line is not a stub of the others.
            EXPECT_GE(narrowest * 3, widest);
            // Blanks inside a line stay and those at a break go, so they are taken out of both
            // sides. What is left has to match character by character.
            QString compact = text;
            compact.remove(u' ');
            joined.remove(u' ');
            EXPECT_EQ(joined, compact);
        }
        // Short enough: as it is.
        EXPECT_EQ(Msg::layoutLines(text, fm, full), text);
    }
    // Breaks already in the text are kept, even where the limit asks for none.
    EXPECT_EQ(Msg::layoutLines(u"第一行\n第二行"_s, fm, 1000), u"第一行\n第二行"_s);
}

// A real box shows the text in those lines and Qt does not wrap them
// again.
TEST(MsgBox, ARealBoxKeepsTheLinesItIsGiven)
{
    const QString text = u"请检查您设置的本级容错,容错最大值为: 5个  允许容错的条件为：3 个。"_s
                         u"请检查您设置的本级容错,容错最大值为: 5个  允许容错的条件为：3 个"_s;
    QString shown;
    // Starts as true, and shown as empty, so that the checks below fail if the handler does not
    // find the label.
    bool wraps = true;
    TestSupport::onNextModal([&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        // Qt gives the text label of a QMessageBox this object name, which is the way to reach it
        // from outside.
        if (auto *label = box ? box->findChild<QLabel *>(u"qt_msgbox_label"_s) : nullptr) {
            shown = label->text();
            wraps = label->wordWrap();
        }
        w->close();
    });
    Msg::info(nullptr, text);
    EXPECT_TRUE(shown.contains(u'\n')) << shown.toStdString();
    EXPECT_FALSE(wraps);
    for (const QString &line : shown.split(u'\n'))
        EXPECT_GE(line.size(), 4) << line.toStdString();
}

// The 大小 and 修改日期 columns read Chinese whatever the system's locale,
// and are wide enough for what they show.
TEST(FileDialogs, SizesAndDatesAreChineseAndWhole)
{
    TestSupport::TempFolder folder;
    ASSERT_TRUE(folder.write(QStringLiteral("方案.txt"), QByteArray(1234, 'x')));
    QString size;
    QString date;
    int sizeWidth = 0;
    int sizeNeeds = 0;
    TestSupport::onNextModal([&](QWidget *w) {
        auto *view = w->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        QAbstractItemModel *model = view->model();
        QModelIndex file;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            const QModelIndex root = view->rootIndex();
            for (int row = 0; row < model->rowCount(root); ++row)
                if (model->index(row, 0, root).data().toString() == QStringLiteral("方案.txt"))
                    file = model->index(row, 0, root);
            return file.isValid();
        }));
        size = file.siblingAtColumn(1).data().toString();
        date = file.siblingAtColumn(3).data().toString();
        sizeWidth = view->header()->sectionSize(1);
        sizeNeeds = view->fontMetrics().horizontalAdvance(size);
        w->close();
    });
    EXPECT_TRUE(
        Dialogs::openFile(nullptr, QStringLiteral("打开"), folder.path(), QStringLiteral("*.txt")).isEmpty());
    EXPECT_EQ(size, QStringLiteral("1.21 kB"));
    const QDateTime modified = QFileInfo(folder.file(QStringLiteral("方案.txt"))).lastModified();
    EXPECT_EQ(date, modified.toString(QStringLiteral("yyyy/M/d HH:mm")));
    EXPECT_GT(sizeWidth, sizeNeeds);
}

TEST(FileDialogs, AreQtsOwnWithChineseLabels)
{
    struct Case
    {
        const char *name;
        // Opens the dialog and returns the chosen path, which is empty when the user cancels.
        std::function<QString()> show;
        QString accept;
    };
    const Case cases[] = {
        {"open",
         [] { return Dialogs::openFile(nullptr, QStringLiteral("导入"), {}, QStringLiteral("*.txt")); },
         QStringLiteral("打开")},
        {"save",
         [] { return Dialogs::saveFile(nullptr, QStringLiteral("导出"), {}, QStringLiteral("*.txt")); },
         QStringLiteral("保存")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList buttons;
        // Stays false if the window is no QFileDialog, so the check after the call also catches a
        // handler that skipped everything inside the branch.
        bool ownDialog = false;
        TestSupport::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QFileDialog *>(w);
            if (dialog) {
                // The labels and buttons read below belong to Qt's own dialog; the platform's
                // native one would not show them.
                ownDialog = dialog->testOption(QFileDialog::DontUseNativeDialog);
                EXPECT_EQ(dialog->labelText(QFileDialog::FileName), QStringLiteral("文件名:"));
                EXPECT_EQ(dialog->labelText(QFileDialog::FileType), QStringLiteral("文件类型:"));
                EXPECT_EQ(dialog->labelText(QFileDialog::LookIn), QStringLiteral("查找范围:"));
                // Qt words the 类型 column itself, in English.
                ASSERT_NE(dialog->iconProvider(), nullptr);
                EXPECT_EQ(dialog->iconProvider()->type(QFileInfo(QDir::tempPath())),
                          QStringLiteral("文件夹"));
                // The test does not create this file, so the wording has to come from the suffix,
                // put in capitals.
                EXPECT_EQ(dialog->iconProvider()->type(QFileInfo(QStringLiteral("/tmp/方案.txt"))),
                          QStringLiteral("TXT 文件"));
                if (auto *box = dialog->findChild<QDialogButtonBox *>())
                    for (QAbstractButton *b : box->buttons())
                        buttons.append(b->text());
            }
            w->close();
        });
        EXPECT_TRUE(c.show().isEmpty()); // closed: cancelled
        EXPECT_TRUE(ownDialog);
        buttons.sort();
        QStringList expected = {c.accept, QStringLiteral("取消")};
        expected.sort();
        EXPECT_EQ(buttons, expected);
    }
}
