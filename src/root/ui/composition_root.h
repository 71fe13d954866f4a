#pragma once

#include "filter/condition_kind.h"

#include <QObject>
#include <QPointer>
#include <memory>

class Auto_update_Data;
class BacktestWindow;
class BuilderWindow;
class Session;
class TF_DataGL;
class TF_GuoL_FuZhu;
class TF_Jhentool;
class StakePlanWindow;
class TF_GuoL_FuZhu_2;
class TF_GuoL_FuZhu_3;
class TF_Jiaoji_Frm;
class TF_Main;
class TF_SelectCP;
class TF_TjcanShu;
class TF_TuBiao;
class TF_LeiXinDWei;
class TF_VennorConvert;
class TF_ZuHaoSuoShui;
class TF_print;
class UpdateNotice;

// The one place where Numyra's windows are made and connected. Every
// window gets the session and the few windows it works with through its
// constructor; the main window's requests (tool bar, menus, chart words,
// start and shutdown) are answered here.
//
// The long-lived windows are made in the order in which they rely on each
// other, all owned by the main window:
//   1. TF_Jiaoji_Frm    base dialog
//   2. TF_TjcanShu      value chooser
//   3. TF_TuBiao        chart window
//   4. TF_LeiXinDWei    quick locate of the statistics
//   5. TF_ZuHaoSuoShui  filter window
//   6. TF_VennorConvert draw-number generator
// The lottery selection, the draw management, the print window, the
// condition builders, the tools (集合统计, 倍投方案) and the filter
// window's backtest (方案回测, owned by the filter window) are made on first
// use and kept.
//
// A new window: make it in the constructor (or on first use), give it what
// it reads through its constructor, connect its requests here, and, when
// it must do something at shutdown, connect that to TF_Main::shuttingDown
// at the place in the order where it belongs.
class CompositionRoot : public QObject
{
    Q_OBJECT
  public:
    explicit CompositionRoot(Session &session);
    ~CompositionRoot() override;

    Session &session() { return m_session; }
    TF_Main &mainWindow() { return *m_main; }
    TF_Jiaoji_Frm &baseDialog() { return *m_baseDialog; }
    TF_TjcanShu &valueChooser() { return *m_valueChooser; }
    TF_TuBiao &chartWindow() { return *m_chart; }
    TF_LeiXinDWei &quickLocate() { return *m_quickLocate; }
    TF_ZuHaoSuoShui &filterWindow() { return *m_filter; }
    TF_VennorConvert &drawNumberDialog() { return *m_drawNumberDialog; }
    Auto_update_Data &refresher() { return *m_refresher; }
    // Made on first use and kept.
    TF_print &printWindow();
    TF_GuoL_FuZhu &commonBuilder();
    // Null until 集合统计 is first asked for.
    TF_Jhentool *setStatisticsWindow() const;
    StakePlanWindow *stakePlanWindow() const;
    // Null until 方案回测 is first asked for in the filter window.
    BacktestWindow *backtestWindow() const;
    TF_GuoL_FuZhu_2 &attributeBuilder();
    TF_GuoL_FuZhu_3 &pairBuilder();
    // The builder window the kind table names for kind (nullptr for a
    // number that is no kind).
    BuilderWindow *builderFor(ConditionKind kind);

  private:
    void connectLotteryWindows();
    void connectShutdown();
    void selectLottery();
    void manageData();
    void addDraw();
    void refreshDraws();
    void showFilterWindow();
    // The builder of kind for a new row (row -1) or for rewriting the
    // filter's row; what it writes goes into the filter's list.
    void openBuilder(ConditionKind kind, int row);
    void showChartWindow(int firstCol, const QString &source, const QString &status, bool statistics);
    void print(const QStringList &numbers, bool betList);
    void connectTools();
    void showSetStatistics();
    void showStakePlan();
    void showBacktest();

    Session &m_session;
    std::unique_ptr<TF_Main> m_main;
    TF_Jiaoji_Frm *m_baseDialog = nullptr;
    TF_TjcanShu *m_valueChooser = nullptr;
    TF_TuBiao *m_chart = nullptr;
    TF_LeiXinDWei *m_quickLocate = nullptr;
    TF_ZuHaoSuoShui *m_filter = nullptr;
    TF_VennorConvert *m_drawNumberDialog = nullptr;
    Auto_update_Data *m_refresher = nullptr;
    UpdateNotice *m_updateNotice = nullptr;
    bool m_refreshStoreFailureShown = false;
    QPointer<TF_SelectCP> m_selection;
    QPointer<TF_DataGL> m_management;
    QPointer<TF_print> m_printWindow;
    QPointer<TF_GuoL_FuZhu> m_commonBuilder;
    QPointer<TF_Jhentool> m_setStatistics;
    QPointer<StakePlanWindow> m_stakePlan;
    QPointer<BacktestWindow> m_backtest;
    QPointer<TF_GuoL_FuZhu_2> m_attributeBuilder;
    QPointer<TF_GuoL_FuZhu_3> m_pairBuilder;
};
