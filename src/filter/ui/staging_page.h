#pragma once

#include "filter/number_sets.h"

#include <QWidget>

class QPixmap;
class QTreeWidget;
class NumberMemo;
class TF_Jiaoji_Frm;

// The page "奖号暂存区": named sets of draw numbers put aside from the
// intersection result, the draw numbers or a file, each in use or not;
// the sets in use go on to the intersection as bases of draw numbers. The
// sets live in memory only.
class StagingPage : public QWidget
{
    Q_OBJECT
  public:
    // nameDialog: names every set that joins; flagOn/flagOff: the flag
    // pictures, the window's.
    StagingPage(TF_Jiaoji_Frm &nameDialog, const QPixmap *flagOn, const QPixmap *flagOff,
                QWidget *parent = nullptr);

    // 转入暂存区: numbers join under the name the user gives.
    void stage(const QStringList &numbers);
    // Shutdown: every set goes.
    void release();

  signals:
    // A set joined from another page (转入暂存区): the page wants to be
    // shown.
    void showRequested();
    // 转入交集区: the sets in use, as bases of draw numbers.
    void intersectionRequested(const QList<IntersectionBase> &bases);
    void betNumbersOffered(const QStringList &words); // 结果过滤
    void printRequested(const QStringList &numbers);  // 打印

  private:
    enum Column { ColNo, ColUse, ColName, ColCount };

    struct StagedSet
    {
        QString name;
        QStringList numbers;
        QString use = QStringLiteral("1");
    };

    void addSet(const QString &name, const QStringList &numbers);
    void syncList();
    void toggleFlag(int row);
    // The name a new set is proposed, one no set holds.
    QString freeName() const;
    void openSet();           // 打开
    void deleteSelectedSet(); // 删除
    void clearSets();         // 清空
    void rowSelected(int row);
    void moveToIntersection(); // 转入交集区

    TF_Jiaoji_Frm &m_nameDialog;
    const QPixmap *m_flagOn;
    const QPixmap *m_flagOff;
    QList<StagedSet> m_sets;

    QTreeWidget *m_list = nullptr;
    NumberMemo *m_memo = nullptr;
};
