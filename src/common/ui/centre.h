#pragma once

class QDialog;
class QWidget;

// Centres a dialog over the window it serves. The long-lived dialogs are
// owned by the main window but are opened from others (the filter
// window); without this they would appear over the main window.
void centreOver(QWidget *dialog, const QWidget *over);

// Tells the window manager that dialog belongs to opener's window (its
// transient parent), whoever owns it: the dialog stays above that window,
// and raising it no longer lifts the main window that owns it over the
// window it was opened from.
void keepAbove(QWidget *dialog, const QWidget *opener);

// After a dialog opened from opener has closed: opener's window is raised
// and active again, so the next click lands on it.
void giveBackTo(QWidget *opener);

// Runs dialog modally over opener: keepAbove, centreOver, exec() and
// giveBackTo. Returns what exec() returned.
int execOver(QDialog *dialog, QWidget *opener);
