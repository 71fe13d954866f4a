#pragma once

class QWidget;

// Centres a dialog over the window it serves. The long-lived dialogs are
// owned by the main window but are opened from others (the filter
// window); without this they would appear over the main window.
void centreOver(QWidget *dialog, const QWidget *over);
