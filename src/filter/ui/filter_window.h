#pragma once

#include "filter/row_basis.h"

#include "filter/condition_kind.h"
#include "filter/condition_row.h"
#include "filter/filter_run.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <functional>

class QLabel;
class QSplitter;
class QTabWidget;
class BetListPanel;
class ConditionListPanel;
class DigitSelectionPanel;
class DrawNumberPage;
class IntersectionPage;
class StagingPage;
class Get_Bmp_Inf;
class Session;
class TF_Jiaoji_Frm;
class TF_VennorConvert;

// The filter window "Vennor缩水": the step captions over three parts side by
// side, each a panel with one job:
//   DigitSelectionPanel  选号: digits per position, bet type, "投注";
//   the page control     the condition list (ConditionListPanel) and the
//                        pages 直选大底交集 (IntersectionPage), 奖号暂存区
//                        (StagingPage) and 开奖号码 (DrawNumberPage);
//   BetListPanel         the bet list and its files.
// The panels know nothing of each other; the window connects them: "投注"
// hands the selection to the bet list, "过滤" the conditions and 总容错,
// the bet list's hand-offs go to the set pages and to printing, and the
// set pages' numbers go from one page to the next and to the bet list.
class TF_ZuHaoSuoShui : public QWidget
{
    Q_OBJECT
  public:
    static constexpr int kWidth = 900;
    static constexpr int kHeight = 600;
    static constexpr int kPageControlWidth = 375;

    // session: the program folder (working copy, flag pictures), the main
    // draw grid (已出号码 reads it) and the Vennor forecast (bases of a
    // Vennor category are turned into draw numbers with it). valuePictures:
    // the value pictures of the digit grids. baseDialog: names every set
    // the window adds. drawNumberDialog: the generator 生成开奖号码, asked
    // for when the bet list opens it (it may be made on its first use).
    TF_ZuHaoSuoShui(Session &session, const Get_Bmp_Inf &valuePictures, TF_Jiaoji_Frm &baseDialog,
                    std::function<TF_VennorConvert &()> drawNumberDialog, RowRenewer renewRows,
                    QWidget *parent = nullptr);
    ~TF_ZuHaoSuoShui() override;

    // Centres the window the first time it is shown.
    void setVisible(bool visible) override;

    // --- condition list ----------------------------------------------
    QString workingCopyPath() const;
    const ConditionList &conditions() const;
    void setConditions(const ConditionList &rows);
    void appendCondition(const ConditionRow &row);
    void replaceCondition(int row, const ConditionRow &condition);
    // Shutdown: the conditions to the given file; failures are shown.
    bool Save_Condition_File(const QString &path);
    bool Load_Condition_File(const QString &path);
    // 总容错 as the run reads it: off, or on with its range.
    TotalTolerance totalTolerance() const;
    void setTotalTolerance(const TotalTolerance &total);
    // Shutdown, after saving: frees the flag pictures, the bases and the
    // staged sets.
    void release();

    // --- bet list ----------------------------------------------------
    QStringList betNumbers() const;
    void setBetNumbers(const QStringList &numbers);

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
    // "跟踪此方案": the list, saved at path, to be tracked with this 总容错.
    void trackSchemeRequested(const QString &path, const TotalTolerance &total);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *buildPageControl(std::function<TF_VennorConvert &()> drawNumberDialog, RowRenewer renewRows);
    // The set pages join the page control, each handing on what it makes.
    void addSetPages(std::function<TF_VennorConvert &()> drawNumberDialog);
    void placeStepLabels();
    void updatePageCaption(int index);
    void showBetCount(int count);
    // "投注": the selection's digits and type into the bet list.
    void generateBets();
    // "过滤": the conditions over the bet list.
    void runFilter();

    Session &m_session;
    TF_Jiaoji_Frm &m_baseDialog;
    QPixmap m_flagOn;  // "1.bmp"
    QPixmap m_flagOff; // "0.bmp"
    DigitSelectionPanel *m_selection = nullptr;
    QWidget *m_pagePanel = nullptr;
    QTabWidget *m_pageTabs = nullptr;
    ConditionListPanel *m_conditions = nullptr;
    IntersectionPage *m_intersection = nullptr;
    StagingPage *m_staging = nullptr;
    DrawNumberPage *m_drawNumbers = nullptr;
    BetListPanel *m_betList = nullptr;
    QSplitter *m_splitter = nullptr;
    QLabel *m_selectStepLabel = nullptr;
    QLabel *m_filterStepLabel = nullptr;
    QLabel *m_resultStepLabel = nullptr;
    QLabel *m_betCountLabel = nullptr;
    bool m_centred = false;
};
