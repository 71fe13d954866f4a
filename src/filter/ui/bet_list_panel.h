#pragma once

#include "filter/bet_list.h"
#include "filter/condition_row.h"
#include "filter/filter_run.h"

#include <QGroupBox>

class QMenu;
class QPushButton;
class QTreeWidget;
class GridData;

// The filter window's "投注结果" group: the bet list with its files (另存为,
// 打开, 清空), its popup menu (新增号码, 删除号码), the bets made from a digit
// selection and the filter run that narrows the list. 加入交集区, 生成开奖号码
// and 打印 are hand-offs: the panel only asks (the signals below) and the
// window passes the request on to the set pages or the print window.
class BetListPanel : public QGroupBox
{
    Q_OBJECT
  public:
    explicit BetListPanel(QWidget *parent = nullptr);

    QStringList numbers() const;
    // Replaces the list and counts it.
    void setNumbers(const QStringList &numbers);
    // The count label's text and the running numbers "1".."n".
    void Show_Bet_Count();

    // "投注": every number of the digits of each position of the type;
    // "请正确选择" when a position has no digit.
    void generateBets(const QString &hundreds, const QString &tens, const QString &units, BetType type);
    // "过滤": the list becomes what the rows keep of it; the run's refusals
    // and its summary are shown.
    void runFilter(const ConditionList &rows, const TotalTolerance &total, const GridData &drawGrid);

  signals:
    // After every count: the window's count label ("共: n 注").
    void betCountChanged(int count);
    void addToIntersectionRequested();               // 加入交集区
    void drawNumbersRequested();                     // 生成开奖号码
    void printRequested(const QStringList &numbers); // 打印

  private:
    void fillBetList(const QStringList &numbers);
    // Replaces the list with the repaint held back (a run fills 1000 rows).
    void showNumbers(const QStringList &numbers);
    void saveBetList();        // 另存为
    void openBetList();        // 打开
    void clearBetList();       // 清空
    void addBetNumber();       // 新增号码
    void deleteSelectedBets(); // 删除号码

    QTreeWidget *m_betList = nullptr;
    QMenu *m_betListMenu = nullptr;
    QPushButton *m_saveBetListButton = nullptr;
    QPushButton *m_openBetListButton = nullptr;
    QPushButton *m_clearBetListButton = nullptr;
    QPushButton *m_addToIntersectionButton = nullptr;
    QPushButton *m_generateDrawNumbersButton = nullptr;
    QPushButton *m_printBetListButton = nullptr;
};
