#pragma once

#include "filter/number_sets.h"

#include <QLabel>
#include <QObject>
#include <functional>
#include <optional>

class FlagColumns;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QMenu;
class QPixmap;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;
class TF_Jiaoji_Frm;
class TF_VennorConvert;

// A link-like label ("打开", "删除", "清空"): bold while the pointer is
// over it, acts on a left click.
class LinkLabel : public QLabel
{
  public:
    LinkLabel(const QString &text, const QString &name, std::function<void()> onClick,
              QWidget *parent = nullptr);

  protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    void setBold(bool bold);
    std::function<void()> m_onClick;
};

// The filter window's pages beside the condition list: the intersection
// of bases ("直选大底交集"), the staging area ("奖号暂存区") and the
// draw numbers ("开奖号码"). Bases, staged sets and memos live in memory
// only; 另存为 keeps them.
class SetPages : public QObject
{
  public:
    enum Tab { TabConditions = 0, TabIntersection = 1, TabStaging = 2, TabDrawNumbers = 3 };
    enum BaseColumn { BNo, BUse, BName, BCategory, BCount, BKeep, BTolerant, BColumnCount };
    enum StagedColumn { SNo, SUse, SName, SCount, SColumnCount };

    struct StagedSet
    {
        QString name;
        QStringList numbers;
        QString use = QStringLiteral("1");
    };

    // What the pages get from their window; they know it by nothing else,
    // so the window's own controls stay its own.
    struct Env
    {
        std::function<QStringList()> forecast; // Vennor_Forecast of the shown lottery
        std::function<void(const QStringList &numbers)> print;
        TF_Jiaoji_Frm *baseDialog = nullptr;                           // the program's base dialog
        std::function<QStringList()> betNumbers;                       // the bet list's numbers
        std::function<void(const QStringList &numbers)> setBetNumbers; // 结果过滤 fills the bet list
        // The Vennor category the conditions carry, -1 when none does.
        std::function<int()> vennorCategory;
    };

    // window parents the pages' menus and messages; pageTabs is the page
    // control the three pages join (after the condition page).
    SetPages(QWidget *window, QTabWidget *pageTabs, Env env, const QPixmap *flagOn, const QPixmap *flagOff);

    // The draw-number generator, asked for when it is opened: it is made
    // on its first use.
    void setDrawNumberDialog(std::function<TF_VennorConvert &()> dialog)
    {
        m_drawNumberDialog = std::move(dialog);
    }

    // Adds the three pages to the window's page control.
    void addPages();

    const QList<IntersectionBase> &bases() const { return m_bases; }
    const QList<StagedSet> &stagedSets() const { return m_staged; }
    void Add_Intersection_Base(const QString &name, const QString &category, const QStringList &numbers);
    void Remove_Intersection_Base(int index);
    void Add_Staged_Set(const QString &name, const QStringList &numbers);
    void Remove_Staged_Set(int index);
    static void Layout_Numbers(const QStringList &numbers, QPlainTextEdit *memo, int perLine);
    static QStringList memoLines(const QPlainTextEdit *memo);
    // Shutdown: every base and staged set goes.
    void release();

    // --- commands (public so that tests drive them as the controls do) --
    void addBetListToIntersection(); // 加入交集区, from the bet list
    void openBase();                 // 打开 a base
    void deleteSelectedBase();       // 删除 the selected base
    void clearBases();               // 清空 the bases
    void runIntersection();          // 交集
    void intersectionToleranceToggled();
    void resultImport();                  // 结果过滤, from the current page's memo
    void saveMemo(QPlainTextEdit *memo);  // 另存为
    void printMemo(QPlainTextEdit *memo); // 打印
    void stageIntersectionResult();       // 转入暂存区 from the intersection result
    void stageDrawNumbers();              // 转入暂存区 from the draw numbers
    void openStagedSet();                 // 打开 a staged set
    void deleteSelectedStagedSet();       // 删除 the selected staged set
    void clearStagedSets();               // 清空 the staged sets
    void stagedRowSelected(int row);
    void moveStagedToIntersection(); // 转入交集区
    void columnCountClicked(QComboBox *combo, QPlainTextEdit *memo);
    void drawNumbersToStraight(); // 组变单
    void drawNumbersToGroup();    // 单变组
    // 生成开奖号码: opens the generator, whose "生成" calls generateDrawNumbers.
    void openDrawNumberGenerator();
    bool generateDrawNumbers(int category);

  private:
    QWidget *buildIntersectionPage();
    QWidget *buildStagingPage();
    QWidget *buildDrawNumberPage();
    QPlainTextEdit *buildMemo(const char *name);
    QComboBox *buildColumnCombo(const char *name, QPlainTextEdit *memo);
    // A memo with the "列数：" combo and the page's buttons below it.
    static QGroupBox *resultGroup(const QString &title, const char *name, QPlainTextEdit *memo,
                                  QComboBox *combo, std::initializer_list<QPushButton *> buttons);
    void showMemoMenu(QPlainTextEdit *memo, const QPoint &globalPos);
    QPlainTextEdit *currentMemo() const;
    static int columnCount(const QComboBox *combo);
    void setDrawNumberResult(const QStringList &numbers);

    void syncBases();
    void syncStaged();
    void toggleBaseFlag(int row, int column);
    void toggleStagedFlag(int row, int column);
    static int selectedRow(const QTreeWidget *list);
    TF_Jiaoji_Frm *dialog() const { return m_env.baseDialog; }
    // The names in use, which a new base or staged set is not proposed.
    QStringList baseNames() const;
    QStringList stagedNames() const;
    // The memo's numbers join the staging area under a name the user gives.
    void stageMemo(const QPlainTextEdit *memo);
    // A number text file the user picks; nothing when cancelled.
    std::optional<QStringList> openNumberFile();

    QWidget *m_window;
    QTabWidget *m_pageTabs;
    Env m_env;
    const QPixmap *m_flagOn;
    const QPixmap *m_flagOff;
    QList<IntersectionBase> m_bases;
    QList<StagedSet> m_staged;
    std::function<TF_VennorConvert &()> m_drawNumberDialog;
    QPlainTextEdit *m_menuMemo = nullptr;

    // The pages' controls; tests find them by their object names.
    QTreeWidget *m_baseList = nullptr;
    QPushButton *m_intersectButton = nullptr;
    QCheckBox *m_intersectionToleranceCheck = nullptr;
    QSpinBox *m_intersectionToleranceFrom = nullptr;
    QSpinBox *m_intersectionToleranceTo = nullptr;
    QGroupBox *m_intersectionResultGroup = nullptr;
    QPlainTextEdit *m_intersectionMemo = nullptr;
    QComboBox *m_intersectionColumns = nullptr;
    QPushButton *m_intersectionImportButton = nullptr;
    QPushButton *m_intersectionSaveButton = nullptr;
    QPushButton *m_intersectionPrintButton = nullptr;
    QPushButton *m_intersectionStageButton = nullptr;
    LinkLabel *m_openBaseLink = nullptr;
    LinkLabel *m_deleteBaseLink = nullptr;
    LinkLabel *m_clearBasesLink = nullptr;

    QTreeWidget *m_stagedList = nullptr;
    QPushButton *m_moveToIntersectionButton = nullptr;
    QGroupBox *m_stagedResultGroup = nullptr;
    QPlainTextEdit *m_stagedMemo = nullptr;
    QComboBox *m_stagedColumns = nullptr;
    QPushButton *m_stagedImportButton = nullptr;
    QPushButton *m_stagedSaveButton = nullptr;
    QPushButton *m_stagedPrintButton = nullptr;
    LinkLabel *m_openStagedLink = nullptr;
    LinkLabel *m_deleteStagedLink = nullptr;
    LinkLabel *m_clearStagedLink = nullptr;

    QGroupBox *m_drawNumberGroup = nullptr;
    QPlainTextEdit *m_drawNumberMemo = nullptr;
    QComboBox *m_drawNumberColumns = nullptr;
    QPushButton *m_drawNumberMenuButton = nullptr; // 结果处理
    QMenu *m_drawNumberMenu = nullptr;
    QPushButton *m_drawNumberStageButton = nullptr;

    QMenu *m_memoMenu = nullptr;
};
