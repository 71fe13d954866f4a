#include "common/ui/msg.h"

#include <QFileDialog>
#include <QMessageBox>

namespace Msg {

namespace {
Handler *g_handler = nullptr;

bool showBox(QWidget *parent, Icon icon, const QString &caption, const QString &text, bool ask)
{
    if (g_handler)
        return g_handler->show(parent, icon, caption, text, ask);
    if (ask)
        return QMessageBox::question(parent, caption, text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::No) == QMessageBox::Yes;
    switch (icon) {
    case Icon::Warning: QMessageBox::warning(parent, caption, text); break;
    case Icon::Critical: QMessageBox::critical(parent, caption, text); break;
    default: QMessageBox::information(parent, caption, text); break;
    }
    return true;
}
} // namespace

void setHandler(Handler *handler)
{
    g_handler = handler;
}

void info(QWidget *parent, const QString &text, const QString &caption)
{
    showBox(parent, Icon::Information, caption, text, false);
}

void warning(QWidget *parent, const QString &text, const QString &caption)
{
    showBox(parent, Icon::Warning, caption, text, false);
}

void critical(QWidget *parent, const QString &text, const QString &caption)
{
    showBox(parent, Icon::Critical, caption, text, false);
}

bool question(QWidget *parent, const QString &text, const QString &caption)
{
    return showBox(parent, Icon::Question, caption, text, true);
}

} // namespace Msg

namespace Dialogs {

namespace {
Handler *g_handler = nullptr;
}

void setHandler(Handler *handler)
{
    g_handler = handler;
}

QString openFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_handler)
        return g_handler->openFile(parent, caption, dir, filter);
    return QFileDialog::getOpenFileName(parent, caption, dir, filter);
}

QString saveFile(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    if (g_handler)
        return g_handler->saveFile(parent, caption, dir, filter);
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

} // namespace Dialogs
