#pragma once

#include <QStringList>
#include <QTableWidgetItem>

class QTableWidget;
class QWidget;

// What the two advice pages of the backtest window share: their tables.
namespace AdviceTable {

// A cell that sorts by the number behind its text ("35.0%" by 0.35).
class SortItem : public QTableWidgetItem
{
  public:
    SortItem(const QString &text, double key);
    bool operator<(const QTableWidgetItem &other) const override;
};

// A read-only table of whole rows, one chosen at a time, sortable by its
// columns' captions.
QTableWidget *make(const QString &objectName, const QStringList &captions, QWidget *parent);

} // namespace AdviceTable
