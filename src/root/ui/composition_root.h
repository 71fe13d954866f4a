#pragma once

#include "filter/condition_kind.h"

#include <QObject>
#include <QPointer>
#include <memory>

class Auto_update_Data;
class BackgroundRefresh;
class BacktestWindow;
class BuilderWindow;
class Session;
class SchemeTracker;
class SchemeTrackingWindow;
class SourceListDialog;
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
namespace Tracking {
struct TrackedScheme;
}

// The one place where Numyra's windows are made and connected. Every
// window gets the session and the few windows it works with through its
// constructor; the main window's requests (tool bar, menus, chart words,
// start and shutdown) are answered here.
//
// The start makes the main window only: everything its first paint does
// not need waits. Every other window is made on its first use, through its
// accessor below, and kept, owned by the main window. A window made then
// shows the session as it is at that moment, as the chart window copies
// its series and the filter window reads the grid when it runs. Windows
// that rely on others ask for them through their accessors, so that they
// come in the order in which they rely on each other:
//   the filter window     after the base dialog that names its sets;
//   quick locate          with the chart window, as its child;
//   the builders          after the value chooser they share;
//   the draw-number generator and the backtest: when the filter window
//                         first asks for them;
//   the print window      when the filter window or 集合统计 first prints.
//
// A new window: an accessor that makes it on first use, giving it what it
// reads through its constructor and connecting its requests; when it must
// do something at shutdown, that step joins connectShutdown() at the place
// in the order where it belongs and does nothing for a window never made.
class CompositionRoot : public QObject
{
    Q_OBJECT
  public:
    explicit CompositionRoot(Session &session);
    ~CompositionRoot() override;

    Session &session() { return m_session; }
    TF_Main &mainWindow() { return *m_main; }
    Auto_update_Data &refresher();
    // Made when 数据管理 first asks for it.
    SourceListDialog *sourceListDialog() const;
    BackgroundRefresh &backgroundRefresh() { return *m_backgroundRefresh; }
    // Made on first use and kept.
    TF_Jiaoji_Frm &baseDialog();
    TF_TjcanShu &valueChooser();
    TF_TuBiao &chartWindow();
    // Made with the chart window, its parent.
    TF_LeiXinDWei &quickLocate();
    TF_ZuHaoSuoShui &filterWindow();
    TF_VennorConvert &drawNumberDialog();
    TF_print &printWindow();
    TF_GuoL_FuZhu &commonBuilder();
    // Null until 集合统计 is first asked for.
    TF_Jhentool *setStatisticsWindow() const;
    StakePlanWindow *stakePlanWindow() const;
    // Null until 方案回测 is first asked for in the filter window.
    BacktestWindow *backtestWindow() const;
    // The tracked schemes, made with the root; they read their list when
    // first used and renew their figures from the end of the start on,
    // after every change of the draws.
    SchemeTracker &schemeTracker() { return *m_tracker; }
    // Null until 方案跟踪 is first asked for.
    SchemeTrackingWindow *schemeTrackingWindow() const;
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
    void connectTracking();
    void showSchemeTracking();
    // 投注 and 回测 of the tracking window: the scheme into the filter
    // window; false when it could not be read (the user was told).
    bool loadTrackedScheme(const Tracking::TrackedScheme &scheme);

    Session &m_session;
    std::unique_ptr<TF_Main> m_main;
    QPointer<TF_Jiaoji_Frm> m_baseDialog;
    QPointer<TF_TjcanShu> m_valueChooser;
    QPointer<TF_TuBiao> m_chart;
    QPointer<TF_LeiXinDWei> m_quickLocate;
    QPointer<TF_ZuHaoSuoShui> m_filter;
    QPointer<TF_VennorConvert> m_drawNumberDialog;
    BackgroundRefresh *m_backgroundRefresh = nullptr;
    UpdateNotice *m_updateNotice = nullptr;
    bool m_refreshStoreFailureShown = false;
    QPointer<TF_SelectCP> m_selection;
    QPointer<TF_DataGL> m_management;
    QPointer<SourceListDialog> m_sourceList;
    QPointer<TF_print> m_printWindow;
    QPointer<TF_GuoL_FuZhu> m_commonBuilder;
    QPointer<TF_Jhentool> m_setStatistics;
    QPointer<StakePlanWindow> m_stakePlan;
    QPointer<BacktestWindow> m_backtest;
    SchemeTracker *m_tracker = nullptr;
    bool m_trackingStarted = false; // the start has finished: draws renew the figures
    QPointer<SchemeTrackingWindow> m_tracking;
    QPointer<TF_GuoL_FuZhu_2> m_attributeBuilder;
    QPointer<TF_GuoL_FuZhu_3> m_pairBuilder;
};
