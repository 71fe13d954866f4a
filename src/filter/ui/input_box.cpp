#include "filter/ui/input_box.h"

#include <QInputDialog>

namespace InputBox {

namespace {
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
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

} // namespace InputBox
