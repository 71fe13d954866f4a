#include "backtest/ui/advice_table.h"

#include "common/ui/table_list.h"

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
    QTableWidget *table = newFigureTable(objectName, captions, parent);
    table->setSortingEnabled(true);
    return table;
}

} // namespace AdviceTable
