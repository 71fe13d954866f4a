#pragma once

#include <QStringList>

class QTableWidget;
class QTreeWidget;
class QWidget;

// A read-only list of rows under column headers, as the lists of sets and
// entries show them: whole rows selected one at a time, no tree lines,
// columns fixed in place with their headers centred. The caller sets the
// column widths and anything it needs otherwise (several rows selectable,
// columns that may shrink to nothing).
QTreeWidget *newTableList(const char *name, const QStringList &headers, QWidget *parent);

// A read-only table of figures under its captions, as the backtest's advice
// and the scheme tracking show them: whole rows selected one at a time, no
// row numbers, rows as high as a line of its font, the last column taking
// the rest of the width.
QTableWidget *newFigureTable(const QString &objectName, const QStringList &captions, QWidget *parent);
