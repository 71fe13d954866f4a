#include "common/ui/centre.h"

#include <QDialog>
#include <QWidget>
#include <QWindow>

void centreOver(QWidget *dialog, const QWidget *over)
{
    if (!dialog || !over || !over->isVisible())
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    dialog->move(frame.topLeft());
}

void keepAbove(QWidget *dialog, const QWidget *opener)
{
    if (!dialog || !opener)
        return;
    const QWidget *owner = opener->window();
    if (owner == dialog || !owner->windowHandle())
        return;
    // The native windows must exist for the relation; Qt sets the owner
    // as transient parent when it makes them and keeps what is set here.
    dialog->winId();
    if (QWindow *handle = dialog->windowHandle())
        handle->setTransientParent(owner->windowHandle());
}

void giveBackTo(QWidget *opener)
{
    if (!opener || !opener->isVisible())
        return;
    QWidget *owner = opener->window();
    owner->raise();
    owner->activateWindow();
}

int execOver(QDialog *dialog, QWidget *opener)
{
    keepAbove(dialog, opener);
    centreOver(dialog, opener);
    const int result = dialog->exec();
    giveBackTo(opener);
    return result;
}
