#pragma once

#include "charts/missing_stats.h"

#include <QWidget>

class QListWidget;

// "快速定位": the item blocks of the statistics table by name; a click
// asks the table to scroll to that block. Made once for the whole run,
// shown by the statistics page, on top while shown.
class TF_LeiXinDWei : public QWidget
{
    Q_OBJECT
  public:
    explicit TF_LeiXinDWei(QWidget *parent = nullptr);

    // The names of the last query's blocks, in table order.
    void Refresh_Locate_List(const QList<MissingStats::Tj_Inf> &results);
    // Shown at the right edge of the screen, centred vertically.
    void showAtScreenEdge();

  signals:
    // The row the table should show on top: the chosen block's title.
    void locateRow(int row);

  private:
    QListWidget *m_itemList = nullptr; // Lei_Xin
    QList<int> m_firstRows;
};
