#pragma once

#include "attributes/get_fun_class.h"
#include "attributes/vennor.h"
#include "common/ini_file.h"
#include "common/ui/string_grid.h"
#include "shell/chart_words.h"
#include "shell/ui/picture_sets.h"
#include "store/draw_history.h"
#include "store/draw_store.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class VersionChecker;

// The main window: the draw grid of the current lottery beside its Vennor
// groups and forecast row, the number picker, tool bar, menus and status
// bar. It owns what every other window reads: the program folder, the
// settings, the database, the current lottery's draws, the Vennor results,
// the picture sets and the draw grid.
//
// Start: showing the window for the first time runs the rest of the
// program's start (settings, pictures, database, the current lottery), then
// checks for a newer release without blocking; when the check has answered
// or failed the start finishes (outside "Ad" program, splash removed,
// background refresh). Closing the window is the program's shutdown.
class TF_Main : public QMainWindow
{
    Q_OBJECT
  public:
    enum class StartStage {
        NotStarted,      // not shown yet
        CheckingVersion, // draws shown, waiting for the version service
        Running,         // start finished
        HandedOver,      // a newer release: the updater was started, closing
        Closed,          // shut down
    };

    // What a click on "图表" or "遗漏" asks the chart window for.
    struct ChartRequest
    {
        int firstCol = 1;           // first grid column of the series
        QString source;             // "开奖号码" or "Vennor" + g
        QString status;             // the current lottery's name
        DrawGrid::ChartWord word{}; // which of the two words
    };

    // Where the windows that come with later features plug in. Each hook is
    // empty until its window exists; an empty hook makes its button or menu
    // item do nothing, and shutdown skips it.
    struct Hooks
    {
        std::function<void()> selectLottery; // "选择彩票" (modal lottery selection)
        std::function<void()> manageData;    // "数据管理" (modal; reload + Show_Draws on changes)
        std::function<void()> showFilter;    // "Vennor缩水" (modeless filter window)
        std::function<void()> addDraw;       // "新增奖号" (draw entry)
        std::function<void()> setStatistics; // "集合统计" (modeless, created on first use)
        std::function<void()> stakePlan;     // "倍投计算" (modal, created on first use)
        std::function<void(const ChartRequest &)> openChart; // chart words of the grid
        // Start: last step, once the version check let the start finish.
        std::function<void()> startBackgroundRefresh;
        // Shutdown, in this order.
        std::function<void(const QString &conditionFile)> saveConditions;
        std::function<void()> releaseChart;
        std::function<void()> releaseFilter;
    };

    static constexpr int kClientWidth = 893;
    static constexpr int kClientHeight = 620;
    static constexpr int kToolBarHeight = 41;
    static constexpr int kAdIntervalMs = 6000;

    explicit TF_Main(const QString &appPath, QWidget *parent = nullptr);
    ~TF_Main() override;

    Hooks &hooks() { return m_hooks; }
    // The splash to remove when the start is done (it may close earlier
    // when the user clicks it).
    void setSplash(QWidget *splash) { m_splash = splash; }
    StartStage startStage() const { return m_stage; }

    // --- what the other windows read ----------------------------------
    Get_Fun_Class *funClass() { return &m_fun; }
    const QString &App_Path() const { return m_fun.App_Path; }
    IniFile &settings() { return m_settings; }
    // Base URLs of the data server and the web site (each ending with '/').
    const QString &dataServerUrl() const { return m_dataServer; }
    const QString &webSiteUrl() const { return m_webSite; }
    DrawStore &store() { return m_store; }
    const DrawHistory &history() const { return m_history; }
    DrawHistory &history() { return m_history; }
    const QStringList &seeds() const { return m_seeds; }
    // Vennor_Last and Vennor_Forecast of the shown lottery.
    const VennorResult &vennor() const { return m_vennor; }
    const GridData &drawGrid() const { return M_Grid->data(); }
    StringGrid *drawGridWidget() const { return M_Grid; }
    const Get_Bmp_Inf &qiuPictures() const { return m_qiu; }
    const Get_Bmp_Inf &guoLvPictures() const { return m_guoLv; }
    QPixmap Get_Qiu_Bmp(QStringView name) const { return m_qiu.picture(name); }
    QPixmap Get_GuoLv_Bmp(QStringView name) const { return m_guoLv.picture(name); }
    QString statusText(int panel) const;

    // --- operations ----------------------------------------------------
    // Loads a lottery (with an empty category: looked up by name) into the
    // history, shows its status texts and draws and remembers it as the
    // current lottery. A database error is shown; nothing changes then.
    bool Load_Lottery(const LotteryInfo &lottery);
    // Rebuilds the grid from the history. Safe to call while a rebuild is
    // running (events are processed during long rebuilds): the running one
    // then starts over with the newest history.
    void Show_Draws();
    // Replaces the current lottery's draws (after the draw management or a
    // draw entry), updates the status texts and rebuilds the grid.
    void showDraws(const QStringList &draws);
    bool isRebuilding() const { return m_rebuilding; }
    // Shows grid full screen until the user leaves it; home is the
    // container it returns to. withPicker takes the number picker along.
    void Show_Full_Screen(StringGrid *grid, QWidget *home, bool withPicker);
    bool isFullScreenShown() const { return M_Grid->window() != this; }

    QAction *fullScreenAction() const { return m_fullScreenAction; }
    QWidget *pickerPanel() const;
    // The calculator and help targets as found in the program folder.
    QString calculatorTarget() const;
    QString helpTarget() const;

  signals:
    void startStageChanged(TF_Main::StartStage stage);
    // After every rebuild of the grid.
    void drawsShown();

  protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildMenus();
    void buildToolBar(QWidget *parent);
    void buildStatusBar();
    void buildGrid(QWidget *parent);
    void buildPicker();

    void FormShow();
    void loadPictureSets();
    void openDatabase();
    void onVersionAnswer(const QString &answer);
    void finishStart();
    void setStage(StartStage stage);
    void removeSplash();
    void setStatusTexts(const QStringList &texts);
    void callHook(const std::function<void()> &hook);

    void M_GridDrawCell(QPainter &painter, int row, int col, const QRect &rect, StringGrid::CellState state);
    void drawCellText(QPainter &painter, const QRect &rect, const QString &text, const QColor &color);
    void M_GridMouseMove(int row, int col);
    void M_GridMouseDown(int row, int col, Qt::MouseButton button);
    void M_GridSelectCell(int row, int col);
    void updateWordCells(const DrawGrid::WordSpot &spot);
    void placePicker(int row, int col);
    void View_SGDrawCell(QPainter &painter, int row, int col, const QRect &rect);
    void View_SGClick(int col);
    void Clear_BtnClick();
    void Close_BtnClick();
    void resetPicker();
    void Ad_TimerTimer();
    void showAdPicture(int counter);

    // Owned data
    Get_Fun_Class m_fun;
    IniFile m_settings;
    QString m_dataServer;
    QString m_webSite;
    DrawStore m_store;
    bool m_storeOpen = false;
    DrawHistory m_history;
    QStringList m_seeds;
    VennorResult m_vennor;
    Get_Bmp_Inf m_qiu;
    Get_Bmp_Inf m_guoLv;
    Hooks m_hooks;

    // Start and shutdown
    StartStage m_stage = StartStage::NotStarted;
    bool m_showHandled = false;
    QPointer<QWidget> m_splash;
    VersionChecker *m_versionCheck = nullptr;

    // Widgets
    StringGrid *M_Grid = nullptr;
    QWidget *m_gridHome = nullptr;
    QMenu *m_gridMenu = nullptr;
    QAction *m_fullScreenAction = nullptr;
    QFrame *m_pickPanel = nullptr;
    StringGrid *View_SG = nullptr;
    QPushButton *Clear_Btn = nullptr;
    QPushButton *Close_Btn = nullptr;
    QLabel *m_statusPanels[3] = {};
    QProgressBar *m_gauge = nullptr;
    QLabel *m_boardPanel = nullptr;
    QLabel *m_creditPanel = nullptr;
    QLabel *m_adPicture = nullptr;
    QTimer *m_adTimer = nullptr;
    int m_adCounter = 1;

    // Grid drawing state, prepared once (painting allocates nothing per cell)
    QFont m_cellFont;
    QFont m_captionFont;
    DrawGrid::WordSpot m_hover;
    bool m_rebuilding = false;
    bool m_rebuildAgain = false;
};
