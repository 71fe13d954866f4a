/*
 * Works in frame geometry because move() places the frame's corner, and leaves the dialog where it
 * is when over is hidden.
 */
#include "common/ui/centre.h"

#include <QWidget>

void centreOver(QWidget *dialog, const QWidget *over)
{
    if (!dialog || !over || !over->isVisible())
        return;
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(over->frameGeometry().center());
    dialog->move(frame.topLeft());
}
