/*
 * Builds a tree widget set up as a flat table, owned by parent through Qt's object tree.
 */
#include "common/ui/table_list.h"

#include <QHeaderView>
#include <QTreeWidget>

QTreeWidget *newTableList(const char *name, const QStringList &headers, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    // The view takes one row's height for all rows, so rows of differing heights would be laid out
    // wrongly.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    // Adds a column per label, which the alignment loop below then walks.
    list->setHeaderLabels(headers);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(false);
    for (int c = 0; c < headers.size(); ++c)
        list->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    return list;
}
