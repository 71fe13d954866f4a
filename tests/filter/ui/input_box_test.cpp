/*
 * Answers the real input box from inside its own modal loop, once with OK and once with cancel,
 * and checks the prompt, the button captions and whether the typed text or nothing comes back.
 */
#include "filter/ui/input_box.h"

#include "support/modal.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <gtest/gtest.h>

TEST(InputBox, RealBoxShowsChineseButtonsAndReturnsTheTextOrNothing)
{
    for (const bool accept : {true, false}) {
        SCOPED_TRACE(accept ? "ok" : "cancel");
        QStringList buttons;
        QString prompt;
        // Has to be set up before ask(), which returns only after the box is closed. Any other
        // window is closed too, so that ask() can return.
        TestSupport::onNextModal([&](QWidget *w) {
            auto *dialog = qobject_cast<QInputDialog *>(w);
            if (!dialog) {
                w->close();
                FAIL() << "no input box";
            }
            prompt = dialog->labelText();
            if (auto *box = dialog->findChild<QDialogButtonBox *>())
                for (QAbstractButton *b : box->buttons())
                    buttons.append(b->text());
            dialog->setTextValue(QStringLiteral("1-2-3"));
            accept ? dialog->accept() : dialog->reject();
        });
        const std::optional<QString> answer = InputBox::ask(
            nullptr, QStringLiteral("输入"), QStringLiteral("请输入号码:"), QStringLiteral("0"));
        EXPECT_EQ(prompt, QStringLiteral("请输入号码:"));
        // Both lists are sorted because the order of dialog buttons depends on the platform.
        buttons.sort();
        QStringList expected = {QStringLiteral("确定"), QStringLiteral("取消")};
        expected.sort();
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(answer, accept ? std::optional<QString>(QStringLiteral("1-2-3")) : std::nullopt);
    }
}
