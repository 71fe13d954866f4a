#include "backtest/ui/advice_table.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QTableWidget>

namespace AdviceTable {

SortItem::SortItem(const QString &text, double key)
    : QTableWidgetItem(text)
{
    setData(Qt::UserRole, key);
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

bool SortItem::operator<(const QTableWidgetItem &other) const
{
    return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
}

QTableWidget *make(const QString &objectName, const QStringList &captions, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(captions.size()), parent);
    table->setObjectName(objectName);
    table->setHorizontalHeaderLabels(captions);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setDefaultSectionSize(QFontMetrics(table->font()).height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setSortingEnabled(true);
    return table;
}

} // namespace AdviceTable
