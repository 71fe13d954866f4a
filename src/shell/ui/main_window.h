#pragma once

#include "common/ui/picture_sets.h"
#include "common/ui/string_grid.h"
#include "session/chart_words.h"
#include "shell/ui/draw_grid_painter.h"
#include "store/draw_store.h"

#include <QElapsedTimer>
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;
class Session;
class VersionChecker;

// The main window: a view of the session's draw grid (the current
// lottery beside its Vennor groups and forecast row), the number picker,
// tool bar, menus and status bar. It holds the picture sets the windows
// draw with. Its buttons and menu items only ask for other windows through
// signals; the composition root answers them.
//
// Start: showing the window for the first time runs the rest of the
// program's start (settings, pictures, database, the current lottery), then
// checks for a newer release without blocking, once the grid has first been
// painted with the start's draws (at once when there are none to paint);
// when the check has answered or failed the start finishes (outside "Ad"
// program, splash removed, background refresh). Closing the window is the
// program's shutdown.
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

    static constexpr int kClientWidth = 893;
    static constexpr int kClientHeight = 620;
    static constexpr int kToolBarHeight = 41;
    static constexpr int kAdIntervalMs = 6000;
    // The version check waits for the first paint of the start's draws, but
    // no longer than this for a window that does not paint (started
    // minimised, say).
    static constexpr int kVersionCheckWaitMs = 3000;

    explicit TF_Main(Session &session, QWidget *parent = nullptr);
    ~TF_Main() override;

    // The splash to remove when the start is done (it may close earlier
    // when the user clicks it).
    void setSplash(QWidget *splash) { m_splash = splash; }
    StartStage startStage() const { return m_stage; }

    // --- what the other windows draw with ------------------------------
    const Get_Bmp_Inf &qiuPictures() const { return m_qiu; }
    const Get_Bmp_Inf &guoLvPictures() const { return m_guoLv; }
    QPixmap Get_Qiu_Bmp(QStringView name) const { return m_qiu.picture(name); }
    QPixmap Get_GuoLv_Bmp(QStringView name) const { return m_guoLv.picture(name); }
    StringGrid *drawGridWidget() const { return m_drawGrid; }
    QString statusText(int panel) const;
    // What the last refresh of the draws did, in the status bar; the whole
    // story shows as its tool tip.
    void showRefreshStatus(const QString &text, const QString &details);
    QString refreshStatus() const;
    // What the tracked schemes did on the newest draw ("方案跟踪: 3/5 个方案
    // 保留了 2027003 期"), in a panel of its own; hidden while empty.
    void showTrackingNote(const QString &text);
    QString trackingNote() const;

    // --- operations ----------------------------------------------------
    // Shows grid full screen until the user leaves it; home is the
    // container it returns to. withPicker takes the number picker along.
    void Show_Full_Screen(StringGrid *grid, QWidget *home, bool withPicker);
    bool isFullScreenShown() const { return m_drawGrid->window() != this; }

    QAction *fullScreenAction() const { return m_fullScreenAction; }
    QWidget *pickerPanel() const;
    // The calculator and help targets as found in the program folder.
    QString calculatorTarget() const;
    QString helpTarget() const;
    // Opens the manual; when nothing can open it, parent tells the user
    // where it is.
    void openHelp(QWidget *parent);

  signals:
    void startStageChanged(TF_Main::StartStage stage);
    // The start finished (the version check let it): the background work
    // may begin.
    void startFinished();
    // Once per run: the draw grid has been painted for the first time with
    // the lottery the start loaded (emitted after that paint has ended).
    void drawGridFirstPainted();
    // The tool bar and the menus ask for the other windows.
    void selectLotteryRequested();                             // "选择彩票"
    void manageDataRequested();                                // "数据管理"
    void filterRequested();                                    // "Vennor缩水"
    void addDrawRequested();                                   // "新增奖号"
    void setStatisticsRequested();                             // "集合统计"
    void stakePlanRequested();                                 // "倍投计算"
    void schemeTrackingRequested();                            // "方案跟踪"
    void chartRequested(const TF_Main::ChartRequest &request); // chart words of the grid
    // The window is closing: the program's shutdown steps are connected
    // here, in the order they must run (receivers run in connection order).
    // The picture sets are freed after them.
    void shuttingDown();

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

    void startProgram();
    // Loads the remembered lottery into the session and remembers it as
    // the current one; a failure is shown and nothing changes then.
    bool showStartLottery();
    void loadPictureSets();
    void startVersionCheck();
    void onVersionAnswer(const QString &answer);
    void tellPackagedRelease(const QString &answer);
    void finishStart();
    void setStage(StartStage stage);
    void removeSplash();
    void setStatusTexts(const QStringList &texts);

    // Session changes shown in the grid.
    void showRebuildStarted();
    void showRebuiltGrid();
    void showForecastRow();

    void hoverDrawCell(int row, int col);
    void pressDrawCell(int row, int col, Qt::MouseButton button);
    void showPickerForCell(int row, int col);
    void updateWordCells(const DrawGrid::WordSpot &spot);
    void placePicker(int row, int col);
    void paintPickerCell(QPainter &painter, int row, int col, const QRect &rect);
    void pickDigit(int col);
    void clearPick();
    void resetPicker();
    void showNextAdPicture();
    void showAdPicture(int counter);

    Session &m_session;
    Get_Bmp_Inf m_qiu;
    Get_Bmp_Inf m_guoLv;

    // Start and shutdown
    StartStage m_stage = StartStage::NotStarted;
    // The settings file could not be read at start and the user was told.
    bool m_settingsReported = false;
    bool m_showHandled = false;
    // The start loaded its lottery; the next paint of the grid shows it.
    bool m_startLotteryShown = false;
    bool m_firstPaintReported = false;
    QPointer<QWidget> m_splash;
    VersionChecker *m_versionCheck = nullptr;
    QUrl m_versionCheckUrl;
    bool m_versionCheckStarted = false;
    QTimer *m_versionCheckWait = nullptr;

    // Widgets
    StringGrid *m_drawGrid = nullptr; // "M_Grid"
    QWidget *m_gridHome = nullptr;
    QMenu *m_gridMenu = nullptr;
    QAction *m_fullScreenAction = nullptr;
    QFrame *m_pickPanel = nullptr;
    StringGrid *m_picker = nullptr;             // "View_SG"
    QPushButton *m_clearPickButton = nullptr;   // "Clear_Btn"
    QPushButton *m_closePickerButton = nullptr; // "Close_Btn"
    QLabel *m_statusPanels[3] = {};
    QProgressBar *m_gauge = nullptr;
    QElapsedTimer m_rebuildRunning; // since the rebuild the gauge shows began
    QLabel *m_refreshPanel = nullptr;
    QLabel *m_trackingPanel = nullptr;
    QLabel *m_boardPanel = nullptr;
    QLabel *m_creditPanel = nullptr;
    QLabel *m_adPicture = nullptr;
    QTimer *m_adTimer = nullptr;
    int m_adCounter = 1;

    DrawGridPainter m_gridPainter;
};
