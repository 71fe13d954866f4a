#pragma once

#include "filter/condition_kind.h"
#include "filter/condition_row.h"
#include "filter/filter_run.h"
#include "filter/row_basis.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QMenu;
class QPixmap;
class QPoint;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class FlagColumns;
class GridData;
struct ConditionFileReport;

// The filter window's page "条件过滤": the kind buttons, the condition list
// with its popup menu (修改, 删除, 使用 / 容错 for all rows, 另存为 / 导入
// a scheme, 方案回测), "过滤", "命令" and the 总容错 range.
//
// 删除所有行 asks first (default 否), since the working copy is emptied at
// once; its rows are kept for one 撤销删除所有行, which puts them back in
// the list and the working copy until the list changes in another way.
//
// The list is kept in memory as a ConditionList and mirrored in the list
// control; every change of it is written to the working copy "~tmp_tj.ag"
// at once, so that a crash does not lose the user's conditions. What the
// panel cannot do itself it asks for by signal: a builder for a new or an
// edited row, the filter run over the bet list, the backtest.
class ConditionListPanel : public QWidget
{
    Q_OBJECT
  public:
    // List columns; 条件内容 is never shown. 基于 shows only while a row is
    // marked (basisMark): a row of another lottery, or one whose
    // draw-made values are not the newest draws'; it is no cell of the row.
    enum Column { ColNo, ColUse, ColName, ColCounts, ColKeep, ColTolerant, ColBasis, ColContent, ColCount };

    // workingCopy: the file every change is written to. flagOn, flagOff:
    // the flag pictures, owned by the window (released at shutdown).
    // renewRows: renews the rows that follow the draws (none: no row is
    // renewed).
    ConditionListPanel(const QString &workingCopy, const QPixmap *flagOn, const QPixmap *flagOff,
                       RowRenewer renewRows, QWidget *parent = nullptr);

    // Start: the conditions of the working copy; an unreadable one is moved
    // aside and the user told where.
    void loadWorkingCopy();
    const QString &workingCopyPath() const { return m_workingCopy; }

    const ConditionList &conditions() const { return m_rows; }
    void setConditions(const ConditionList &rows);
    void appendCondition(const ConditionRow &row);
    void replaceCondition(int row, const ConditionRow &condition);
    // 0-based, -1 when none is selected.
    int selectedCondition() const;
    VennorCategoryHit findVennorCategory(int skipRow) const { return Find_Vennor_Category(m_rows, skipRow); }
    // The conditions to the given file; failures are shown.
    bool Save_Condition_File(const QString &path);
    bool Load_Condition_File(const QString &path);
    // Shutdown, after saving: no change is written any more.
    void release() { m_released = true; }

    // The lottery shown and its main draw grid (nullptr while it is being
    // rebuilt): the rows that follow its draws are renewed from it
    // (the renewer it was made with), now and whenever rows come from a
    // file, setConditions or 撤销删除所有行, and the working copy is saved
    // when any changed; the marks are
    // shown against it. The grid must outlive the panel or the next call.
    void setDraws(const QString &lottery, const GridData *drawGrid);

    // 总容错 as the run reads it: off, or on with its range.
    TotalTolerance totalTolerance() const;
    // Sets 总容错 as the user would: the range first, then the check, whose
    // toggle enables the range boxes.
    void setTotalTolerance(const TotalTolerance &total);

  signals:
    // A kind button: the builder of that kind, for a new row.
    void newConditionRequested(ConditionKind kind);
    // Double click / "修改当前条件": the builder of the kind for row
    // (0-based), which it rewrites through replaceCondition().
    void editConditionRequested(ConditionKind kind, int row);
    // "过滤": the run of the conditions over the bet list.
    void filterRequested();
    // "方案回测" in the 命令 menu.
    void backtestRequested();
    // "跟踪此方案" in the 命令 menu: the list was saved under path first.
    void trackRequested(const QString &path);

  private:
    QTabWidget *buildKindTabs(QWidget *parent);
    void buildConditionList(QWidget *parent, const QPixmap *flagOn, const QPixmap *flagOff);
    void buildConditionMenu();

    // Shows m_rows in the list (selection kept where it can be) and writes
    // the working copy.
    void conditionsChanged();
    void syncConditionList();
    void saveWorkingCopy();
    // The rows that follow the shown draws made from them; true when any
    // changed.
    bool renewRows();
    void toggleConditionFlag(int row, int column);
    QString cellText(const ConditionRow &row, int column) const;
    void setCellText(ConditionRow &row, int column, const QString &value);
    void showConditionMenu(const QPoint &globalPos);
    // A condition file's blocks that could not be read are named, so that
    // the user knows what is missing before the working copy replaces it.
    void reportSkippedBlocks(const ConditionFileReport &report);

    void totalToleranceToggled();
    void editCurrentCondition();
    void deleteCurrentCondition(); // N16
    void deleteAllConditions();    // N17
    void undoDeleteAll();
    // Any change other than 删除所有行 ends the chance to undo it.
    void forgetDeletedRows();
    void setAllFlags(int column, const QString &value); // N19/N20/N22/N23
    void saveSchemeAs();                                // N25
    void importScheme();                                // N26
    // 跟踪此方案: saves the list under a name, then asks for its tracking.
    void trackScheme();
    // A kind button: asks for the builder of kind.
    void openConditionBuilder(ConditionKind kind);

    QString m_workingCopy;
    ConditionList m_rows;
    QString m_lottery;
    const GridData *m_drawGrid = nullptr;
    QTabWidget *m_kindTabs = nullptr;
    QTreeWidget *m_conditionList = nullptr;
    FlagColumns *m_conditionFlags = nullptr;
    QMenu *m_conditionMenu = nullptr;
    QAction *m_undoDeleteAllAction = nullptr;
    // The rows 删除所有行 removed, while 撤销删除所有行 can restore them.
    std::optional<ConditionList> m_deletedRows;
    QPushButton *m_filterButton = nullptr;
    QPushButton *m_conditionMenuButton = nullptr;
    QCheckBox *m_totalToleranceCheck = nullptr;
    QSpinBox *m_totalToleranceFrom = nullptr;
    QSpinBox *m_totalToleranceTo = nullptr;
    bool m_workingCopyFailed = false;
    bool m_keepUnreadableCopy = false;
    bool m_released = false;
    RowRenewer m_renewRows;
};
