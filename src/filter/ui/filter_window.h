#pragma once

#include "common/grid_data.h"
#include "filter/bet_list.h"
#include "filter/condition_row.h"
#include "filter/filter_run.h"

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class FlagColumns;
class SetPages;
class StringGrid;
class Get_Bmp_Inf;
class Session;
class TF_Jiaoji_Frm;
class TF_VennorConvert;
struct ConditionFileReport;

// The filter window "Vennor缩水": digit selection, the condition list with
// the filter run, and the bet list the run narrows down.
//
// The condition list is kept in memory as a ConditionList and mirrored in
// conditionList; every change of it is written to the working copy
// "~tmp_tj.ag" at once, so that a crash does not lose the user's
// conditions.
class TF_ZuHaoSuoShui : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 600;
    static constexpr int kPageControlWidth = 375;

    // Condition list columns; 条件内容 is never shown.
    enum ConditionColumn { ColNo, ColUse, ColName, ColCounts, ColKeep, ColTolerant, ColContent, ColCount };

    // session: the program folder (working copy, flag pictures), the main
    // draw grid (已出号码 reads it) and the Vennor forecast (bases of a
    // Vennor category are turned into draw numbers with it). valuePictures:
    // the value pictures of the digit grids. baseDialog: names every set
    // the window adds.
    TF_ZuHaoSuoShui(Session &session, const Get_Bmp_Inf &valuePictures, TF_Jiaoji_Frm &baseDialog,
                    QWidget *parent = nullptr);
    ~TF_ZuHaoSuoShui() override;

    // The intersection, staging and draw-number pages.
    SetPages &sets() { return *m_sets; }
    QString workingCopyPath() const;

    // --- condition list ----------------------------------------------
    const ConditionList &conditions() const { return m_rows; }
    void setConditions(const ConditionList &rows);
    void appendCondition(const ConditionRow &row);
    void replaceCondition(int row, const ConditionRow &condition);
    // 0-based, -1 when none is selected.
    int selectedCondition() const;
    VennorCategoryHit findVennorCategory(int skipRow) const { return Find_Vennor_Category(m_rows, skipRow); }
    // Shutdown: the conditions to the given file; failures are shown.
    bool Save_Condition_File(const QString &path);
    bool Load_Condition_File(const QString &path);
    // Shutdown, after saving: frees the flag pictures, the bases and the
    // staged sets.
    void release();

    // --- bet list ----------------------------------------------------
    QStringList betNumbers() const;
    void setBetNumbers(const QStringList &numbers);
    BetType betType() const;
    QString selectedDigits(int position) const; // 0 百位, 1 十位, 2 个位
    void Show_Bet_Count();

    // 总容错 as the run reads it: off, or on with its range.
    TotalTolerance totalTolerance() const;

    // --- handlers (public so that tests drive them as the buttons do) --
    void runFilter();
    void totalToleranceToggled();
    void editCurrentCondition();
    void deleteCurrentCondition();                      // N16
    void deleteAllConditions();                         // N17
    void setAllFlags(int column, const QString &value); // N19/N20/N22/N23
    void saveSchemeAs();                                // N25
    void importScheme();                                // N26
    // A kind button: asks for the builder of kind.
    void openConditionBuilder(ConditionKind kind);
    void generateBets();
    void setAllDigits(bool select); // 全选 / 全清
    void applyQuickSelection(int position, int item);
    void saveBetList();        // 另存为
    void openBetList();        // 打开
    void clearBetList();       // 清空
    void addBetNumber();       // 新增号码
    void deleteSelectedBets(); // 删除号码

    // Flag cell rules of the condition list (viewport coordinates).
    bool Hover_Flag_Cell(const QPoint &pos);
    bool Toggle_Flag_Cell();

    // --- controls ------------------------------------------------------
    QGroupBox *selectionGroup = nullptr;
    StringGrid *hundredsGrid = nullptr;
    StringGrid *tensGrid = nullptr;
    StringGrid *unitsGrid = nullptr;
    QComboBox *hundredsQuickSelection = nullptr;
    QComboBox *tensQuickSelection = nullptr;
    QComboBox *unitsQuickSelection = nullptr;
    QPushButton *selectAllButton = nullptr;
    QPushButton *clearAllButton = nullptr;
    QRadioButton *group3Radio = nullptr;
    QRadioButton *group6Radio = nullptr;
    QRadioButton *allCombinationsRadio = nullptr;
    QPushButton *betButton = nullptr;

    QWidget *m_pagePanel = nullptr;
    QTabWidget *pageTabs = nullptr;
    QTabWidget *kindTabs = nullptr;
    QTreeWidget *conditionList = nullptr;
    QMenu *conditionMenu = nullptr;
    QPushButton *filterButton = nullptr;
    QPushButton *conditionMenuButton = nullptr;
    QCheckBox *totalToleranceCheck = nullptr;
    QSpinBox *totalToleranceFrom = nullptr;
    QSpinBox *totalToleranceTo = nullptr;
    QSplitter *m_splitter = nullptr;

    QGroupBox *m_resultGroup = nullptr;
    QTreeWidget *betList = nullptr;
    QMenu *betListMenu = nullptr;
    QPushButton *saveBetListButton = nullptr;
    QPushButton *openBetListButton = nullptr;
    QPushButton *clearBetListButton = nullptr;
    QPushButton *addToIntersectionButton = nullptr;
    QPushButton *generateDrawNumbersButton = nullptr;
    QPushButton *printBetListButton = nullptr;

    QLabel *selectStepLabel = nullptr;
    QLabel *filterStepLabel = nullptr;
    QLabel *resultStepLabel = nullptr;
    QLabel *betCountLabel = nullptr;

  signals:
    // What the windows of other features answer (the composition root
    // connects them); nothing happens while no one listens.
    // A kind button: the builder of that kind, for a new row.
    void newConditionRequested(ConditionKind kind);
    // Double click / "修改当前条件": the builder of the kind for row
    // (0-based), which it rewrites through replaceCondition().
    void editConditionRequested(ConditionKind kind, int row);
    // "打印" under the bet list (betList true: an empty list is refused
    // there) and under the memos of the set pages.
    void printRequested(const QStringList &numbers, bool betList);
    // "方案回测" in the 命令 menu: the backtest of the current scheme.
    void backtestRequested();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    // Start: the conditions of the working copy; an unreadable one is moved
    // aside and the user told where.
    void loadWorkingCopy();
    QWidget *buildSelectionGroup();
    QWidget *buildPageControl();
    QWidget *buildConditionPage();
    QWidget *buildResultGroup();
    StringGrid *buildDigitGrid(const char *name);
    void placeStepLabels();
    void updatePageCaption(int index);
    void updateBetTypeFonts();

    StringGrid *gridOf(int position) const;
    QComboBox *quickSelectionOf(int position) const;
    void drawDigitCell(StringGrid *grid, QPainter &painter, int row, int col, const QRect &rect);
    void flipDigitCell(StringGrid *grid, int row, int col);

    // Shows m_rows in conditionList (selection kept where it can be) and
    // writes the working copy.
    void conditionsChanged();
    void syncConditionList();
    void saveWorkingCopy();
    void toggleConditionFlag(int row, int column);
    QString cellText(const ConditionRow &row, int column) const;
    void setCellText(ConditionRow &row, int column, const QString &value);
    void showConditionMenu(const QPoint &globalPos);
    // A condition file's blocks that could not be read are named, so that
    // the user knows what is missing before the working copy replaces it.
    void reportSkippedBlocks(const ConditionFileReport &report);

    void fillBetList(const QStringList &numbers);

    Session &m_session;
    const Get_Bmp_Inf &m_valuePictures;
    TF_Jiaoji_Frm &m_baseDialog;
    ConditionList m_rows;
    QPixmap m_flagOn;  // "1.bmp"
    QPixmap m_flagOff; // "0.bmp"
    FlagColumns *m_conditionFlags = nullptr;
    SetPages *m_sets = nullptr;
    bool m_workingCopyFailed = false;
    bool m_keepUnreadableCopy = false;
    bool m_released = false;
    bool m_centred = false;
};
