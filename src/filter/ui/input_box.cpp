/*
 * Asks for one line of text, through the installed handler if there is one and otherwise in a
 * modal Qt dialog.
 */
#include "filter/ui/input_box.h"

#include <QInputDialog>

namespace InputBox {

namespace {
// Not owned; it must stay alive until another handler or nullptr is set.
Handler *g_handler = nullptr;
}

void setHandler(Handler *handler)
{
    g_handler = handler;
}

std::optional<QString> ask(QWidget *parent, const QString &caption, const QString &prompt,
                           const QString &initial)
{
    if (g_handler)
        return g_handler->ask(parent, caption, prompt, initial);
    QInputDialog dialog(parent);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    // Set here so that the buttons read Chinese without Qt's translations.
    dialog.setOkButtonText(QStringLiteral("确定"));
    dialog.setCancelButtonText(QStringLiteral("取消"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // May be empty: confirming an empty line differs from cancelling, which gives nullopt.
    return dialog.textValue();
}

} // namespace InputBox
