#pragma once

#include "charts/missing_stats.h"
#include "common/ui/text_layout_cache.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class StringGrid;
class TF_LeiXinDWei;

// The statistics page of the chart window ("遗漏查询"): items ticked on
// five tabs, "查询" computing their blocks over the window's range into
// Ms_Grid, header clicks sorting a block, the quick locate window and a
// full-screen view of the table. The range and the computing live in
// MissingStats::Statistics; this page only gathers the choice and shows.
class StatisticsPage : public QWidget
{
    Q_OBJECT
  public:
    StatisticsPage(MissingStats::Statistics &statistics, QWidget *parent = nullptr);
    ~StatisticsPage() override;

    // The quick locate window this page fills and follows (made once for
    // the whole run by the composition root).
    void setQuickLocate(TF_LeiXinDWei *locate);

    // After the range changed: the table goes back to two empty rows.
    void rangeLoaded();
    // The query of "查询"; false when nothing was ticked.
    bool runQuery();
    // Sorts the block whose header row is headerRow by a column (the
    // direction alternates, descending first), as a header click does.
    void sortByHeader(int headerRow, int column);
    // The item names ticked, tab by tab, in the order of the boxes.
    QStringList tickedNames() const;
    void setTicked(const QString &name, bool ticked);
    // Shows the chart window's range bar above the item tabs.
    void holdRangeBar(QWidget *bar);
    // When the chart window closes, and before the table goes full screen.
    void closeQuickLocate();
    // Closes the quick locate window and shows the table full screen.
    void showTableFullScreen();

  signals:
    // The window's gauge: shown while a query runs, 0 … 100.
    void queryRunning(bool running);
    void queryProgress(int percent);

  private:
    void buildItemTabs();
    void buildButtons();
    void buildTable();
    void buildHints();
    void layOut();
    void onBoxToggled(int tab);
    void tickActiveTab(bool ticked);
    void updateTabCaption(int tab);
    void fillTable();
    void writeValues(const MissingStats::Tj_Inf &item);
    // The block of the last query that holds a row, or -1.
    int blockOfRow(int row) const;
    void onMouseOverCell(int row, int col, QPoint pos);
    void onCellClicked(int row, int col);
    void drawCell(QPainter &painter, int row, int col, const QRect &rect, int state);
    void refreshQuickLocate();

    MissingStats::Statistics &m_statistics;
    QTabWidget *m_itemTabs = nullptr;          // PageCon_Tj_Cmd_1_01
    QList<QList<QCheckBox *>> m_itemBoxes;     // Tj_1_01 … Tj_5_16, per tab
    QPushButton *m_tickAllButton = nullptr;    // B_All_1 "全选"
    QPushButton *m_clearAllButton = nullptr;   // B_nulAll_1 "全清"
    QPushButton *m_queryButton = nullptr;      // Exec_Tu "查询"
    QPushButton *m_locateButton = nullptr;     // Btn_Find
    QPushButton *m_fullScreenButton = nullptr; // Btn_Screen
    StringGrid *m_table = nullptr;             // Ms_Grid
    QLabel *m_sortHint = nullptr;              // Grid_Hint
    QLineEdit *m_focusSink = nullptr;          // Edit1
    QPointer<TF_LeiXinDWei> m_locate;
    QStringList m_tabBaseCaptions;
    TextLayoutCache m_titleText;
    QFont m_boldFont;
    bool m_running = false;
    bool m_descending = true; // the next sort's direction, for the whole table
    int m_hoverRow = -1;      // the sortable header cell under the mouse
    int m_hoverCol = -1;
};
