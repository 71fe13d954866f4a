#pragma once

#include "filter/number_sets.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QPixmap;
class QSpinBox;
class QTreeWidget;
class NumberMemo;
class TF_Jiaoji_Frm;
struct VennorResult;

// The page "直选大底交集": the bases, each a named number set of a Vennor
// category with its flags (使用, 保留, 容错), and their intersection (交集)
// with the optional 总容错. The bases live in memory only; 另存为 keeps the
// result. What it needs of others it asks by signal.
class IntersectionPage : public QWidget
{
    Q_OBJECT
  public:
    // vennor: the forecast that turns a Vennor category into draw numbers;
    // nameDialog: names every base that joins; flagOn/flagOff: the flag
    // pictures, the window's.
    IntersectionPage(const VennorResult &vennor, TF_Jiaoji_Frm &nameDialog, const QPixmap *flagOn,
                     const QPixmap *flagOff, QWidget *parent = nullptr);

    // 加入交集区: the bet list joins as a base of the Vennor category the
    // conditions carry (-1 when none does), under the name the user gives.
    void addBets(const QStringList &numbers, int vennorCategory);
    // 转入交集区: bases from the staging area join as they are;
    // "共转入 n 个奖号大底".
    void addStagedBases(const QList<IntersectionBase> &bases);
    // Shutdown: every base goes.
    void release();

  signals:
    // Bases joined from elsewhere (加入交集区, 转入交集区): the page wants
    // to be shown.
    void showRequested();
    // 转入暂存区: the result's numbers, to be named in the staging area.
    void stageRequested(const QStringList &numbers);
    void betNumbersOffered(const QStringList &words); // 结果过滤
    void printRequested(const QStringList &numbers);  // 打印

  private:
    enum Column { ColNo, ColUse, ColName, ColCategory, ColCount, ColKeep, ColTolerant };

    QHBoxLayout *buildRun();
    void addBase(const QString &name, const QString &category, const QStringList &numbers);
    void syncList();
    void toggleFlag(int row, int column);
    QStringList names() const;
    void openBase();           // 打开
    void deleteSelectedBase(); // 删除
    void clearBases();         // 清空
    void toleranceToggled();
    void intersect();   // 交集
    void stageResult(); // 转入暂存区

    const VennorResult &m_vennor;
    TF_Jiaoji_Frm &m_nameDialog;
    const QPixmap *m_flagOn;
    const QPixmap *m_flagOff;
    QList<IntersectionBase> m_bases;

    QTreeWidget *m_baseList = nullptr;
    QCheckBox *m_toleranceCheck = nullptr;
    QSpinBox *m_toleranceFrom = nullptr;
    QSpinBox *m_toleranceTo = nullptr;
    NumberMemo *m_result = nullptr;
};
