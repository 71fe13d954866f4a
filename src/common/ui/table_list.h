#pragma once

#include <QStringList>

class QTreeWidget;
class QWidget;

// A read-only list of rows under column headers, as the lists of sets and
// entries show them: whole rows selected one at a time, no tree lines,
// columns fixed in place with their headers centred. The caller sets the
// column widths and anything it needs otherwise (several rows selectable,
// columns that may shrink to nothing).
QTreeWidget *newTableList(const char *name, const QStringList &headers, QWidget *parent);
