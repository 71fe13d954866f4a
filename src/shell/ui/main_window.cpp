#include "shell/ui/main_window.h"

#include "common/server_urls.h"
#include "common/settings_keys.h"
#include "common/ui/fonts.h"
#include "common/ui/full_screen.h"
#include "common/ui/msg.h"
#include "common/ui/plain_text.h"
#include "common/ui/shell_open.h"
#include "session/draw_grid.h"
#include "session/session.h"
#include "shell/ui/draw_grid_painter.h"
#include "shell/version_check.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace {

// Colours of the panels, as the grid's.
const QColor &kPanelColor = DrawGridPainter::kPanelColor; // tool bar
// Both are references, not copies: the colours are constructed in another source file, whose
// static objects may be set up later than this one's. Binding a reference reads no value, so the
// order does not matter.
const QColor &kFixedColor = DrawGridPainter::kFixedColor; // picker panel

constexpr int kPickerGap = 6; // between the forecast cell and the picker
constexpr int kPickerCellWidth = 22;
constexpr int kPickerCellHeight = 27;

QString creditLine()
{
    return QStringLiteral("Numyra 数字3 缩水工作台");
}

// The most room the refresh line claims for itself in the status bar.
constexpr int kRefreshPanelMaxMinimum = 130;
// The narrowest the last draw's panel is.
constexpr int kDrawPanelWidth = 120;

// A panel at least width wide that grows with its text: a five-digit
// number or a long lottery name is never cut. Plain text: the panels show
// lottery names, draws and what a server answered.
QLabel *statusPanel(QWidget *parent, int width, const QString &name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(width);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setContentsMargins(3, 0, 3, 0);
    return label;
}

} // namespace

TF_Main::TF_Main(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TF_Main"));
    setWindowTitle(QStringLiteral("Numyra数字3『Numyra』Vennor版 V1.0"));
    setFont(Fonts::song(14));

    buildMenus();
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildToolBar(central);
    buildGrid(central);
    setCentralWidget(central);
    buildStatusBar();
    buildPicker();

    m_adTimer = new QTimer(this);
    m_adTimer->setInterval(kAdIntervalMs);
    connect(m_adTimer, &QTimer::timeout, this, &TF_Main::showNextAdPicture);

    m_versionCheck = new VersionChecker(this);
    connect(m_versionCheck, &VersionChecker::finished, this, &TF_Main::onVersionAnswer);
    m_versionCheckWait = new QTimer(this);
    m_versionCheckWait->setSingleShot(true);
    m_versionCheckWait->setInterval(kVersionCheckWaitMs);
    connect(m_versionCheckWait, &QTimer::timeout, this, &TF_Main::startVersionCheck);
    // Queued: whoever waits for the first paint hears of it first (a start
    // that ends there never asks the network).
    connect(this, &TF_Main::drawGridFirstPainted, this, &TF_Main::startVersionCheck, Qt::QueuedConnection);

    connect(&m_session, &Session::rebuildStarted, this, &TF_Main::showRebuildStarted);
    // The gauge repaints at each value: it follows a rebuild only once that
    // has run long enough to be seen.
    connect(&m_session, &Session::rebuildProgress, m_gauge, [this](int percent) {
        if (m_rebuildRunning.hasExpired(Session::kQuietRebuildMs))
            m_gauge->setValue(percent);
    });
    connect(&m_session, &Session::drawsChanged, this, &TF_Main::showRebuiltGrid);
    connect(&m_session, &Session::forecastChanged, this, &TF_Main::showForecastRow);

    resize(kClientWidth, kClientHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + std::max(0, (area.width() - kClientWidth) / 2),
             area.top() + std::max(0, (area.height() - kClientHeight) / 2));
    }
}

TF_Main::~TF_Main()
{
    // Covers a window that is destroyed without having been closed, where closeEvent() has not
    // stopped the check.
    m_versionCheck->abort();
}

// ---------------------------------------------------------------------
// Construction

void TF_Main::buildMenus()
{
    QMenu *system = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    system->setObjectName(QStringLiteral("Menu_System"));
    connect(system->addAction(QStringLiteral("退出系统")), &QAction::triggered, this, &QWidget::close);

    QMenu *tools = menuBar()->addMenu(QStringLiteral("工具(&T)"));
    tools->setObjectName(QStringLiteral("Menu_Tools"));
    connect(tools->addAction(QStringLiteral("集合统计")), &QAction::triggered, this,
            &TF_Main::setStatisticsRequested);
    connect(tools->addAction(QStringLiteral("倍投计算")), &QAction::triggered, this,
            &TF_Main::stakePlanRequested);
    connect(tools->addAction(QStringLiteral("方案跟踪")), &QAction::triggered, this,
            &TF_Main::schemeTrackingRequested);
    connect(tools->addAction(QStringLiteral("计算器")), &QAction::triggered, this,
            [this] { Shell_Open(calculatorTarget()); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("使用帮助(&H)"));
    help->setObjectName(QStringLiteral("Menu_Help"));
    connect(help->addAction(QStringLiteral("软件帮助")), &QAction::triggered, this,
            [this] { openHelp(this); });
    connect(help->addAction(QStringLiteral("联系我们")), &QAction::triggered, this,
            [this] { Shell_Open(m_session.webSiteUrl() + QStringLiteral("lxwm.asp")); });
    connect(help->addAction(QStringLiteral("快乐吧")), &QAction::triggered, this,
            [this] { Shell_Open(m_session.webSiteUrl() + QStringLiteral("klb.asp")); });
    connect(help->addAction(QStringLiteral("留言版")), &QAction::triggered, this,
            [this] { Shell_Open(m_session.dataServerUrl() + QStringLiteral("BBS/Liao/index.asp")); });
    help->addSeparator();
    connect(help->addAction(QStringLiteral("公司主页")), &QAction::triggered, this,
            [this] { Shell_Open(m_session.webSiteUrl()); });
}

void TF_Main::buildToolBar(QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("Tool_Panel"));
    panel->setFixedHeight(kToolBarHeight);
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, kPanelColor);
    panel->setPalette(pal);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(2);

    struct Button
    {
        const char16_t *caption;
        const char *name;
        QStyle::StandardPixmap icon;
        void (TF_Main::*action)();
    };
    const Button buttons[] = {
        {u"选择彩票", "Select_Btn", QStyle::SP_DirOpenIcon, &TF_Main::selectLotteryRequested},
        {u"数据管理", "Data_Btn", QStyle::SP_FileDialogDetailedView, &TF_Main::manageDataRequested},
        {u"Vennor缩水", "Filter_Btn", QStyle::SP_FileDialogContentsView, &TF_Main::filterRequested},
        {u"新增奖号", "Add_Btn", QStyle::SP_FileDialogNewFolder, &TF_Main::addDrawRequested},
        {u"退出    ", "Exit_Btn", QStyle::SP_DialogCloseButton, nullptr},
    };
    for (const Button &b : buttons) {
        auto *button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf16(b.caption));
        button->setIcon(style()->standardIcon(b.icon));
        button->setIconSize(QSize(18, 18));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setFixedHeight(kToolBarHeight - 6);
        button->setCursor(Qt::PointingHandCursor);
        // The exit button is the one entry with a null action. It closes the window and so takes
        // the same way through closeEvent() as the menu item and the window frame.
        if (b.action)
            connect(button, &QToolButton::clicked, this, b.action);
        else
            connect(button, &QToolButton::clicked, this, &QWidget::close);
        row->addWidget(button);
    }
    row->addStretch(1);

    m_adPicture = new QLabel(panel);
    m_adPicture->setObjectName(QStringLiteral("Ad_Picture"));
    m_adPicture->setFixedSize(320, kToolBarHeight);
    m_adPicture->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so eventFilter() watches for the mouse release. The two
    // linked status panels work the same way.
    m_adPicture->installEventFilter(this);
    row->addWidget(m_adPicture);

    static_cast<QBoxLayout *>(parent->layout())->addWidget(panel);
}

void TF_Main::buildGrid(QWidget *parent)
{
    // The grid sits alone in its home container, so that full screen can
    // take it out and put it back in the same place.
    m_gridHome = new QWidget(parent);
    m_gridHome->setObjectName(QStringLiteral("Grid_Home"));
    auto *home = new QVBoxLayout(m_gridHome);
    home->setContentsMargins(0, 0, 0, 0);

    m_drawGrid = new StringGrid(m_gridHome);
    m_drawGrid->setObjectName(QStringLiteral("M_Grid"));
    m_gridPainter.attach(*m_drawGrid);
    m_drawGrid->setRangeSelect(true);
    m_drawGrid->setThumbTracking(true);
    connect(m_drawGrid, &StringGrid::mouseMovedOverCell, this,
            [this](int row, int col, QPoint) { hoverDrawCell(row, col); });
    connect(m_drawGrid, &StringGrid::cellPressed, this,
            [this](int row, int col, Qt::MouseButton button, QPoint) { pressDrawCell(row, col, button); });
    connect(m_drawGrid, &StringGrid::cellSelected, this, &TF_Main::showPickerForCell);

    m_gridMenu = new QMenu(m_drawGrid);
    m_fullScreenAction = m_gridMenu->addAction(QStringLiteral("全屏显示"));
    m_fullScreenAction->setObjectName(QStringLiteral("FullScreen_Item"));
    connect(m_fullScreenAction, &QAction::triggered, this,
            [this] { Show_Full_Screen(m_drawGrid, m_gridHome, true); });
    // The state is set anew each time the menu opens, since full screen may have been entered or
    // left since the last time.
    connect(m_gridMenu, &QMenu::aboutToShow, this,
            [this] { m_fullScreenAction->setEnabled(!isFullScreenShown()); });
    m_drawGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_drawGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_gridMenu->popup(m_drawGrid->mapToGlobal(pos)); });

    // Until a lottery is loaded the grid shows its captions.
    m_drawGrid->setData(m_session.drawGrid());
    m_drawGrid->setFixedRows(DrawGrid::kHeaderRows);
    // Column 0 and the whole winning-number group stay in view while the Vennor groups scroll
    // sideways.
    m_drawGrid->setFixedCols(1 + DrawGrid::kGroupWidth);

    home->addWidget(m_drawGrid);
    static_cast<QBoxLayout *>(parent->layout())->addWidget(m_gridHome, 1);
    // Its first paint with the start's lottery (drawGridFirstPainted).
    m_drawGrid->viewport()->installEventFilter(this);
}

void TF_Main::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("Status_Bar"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(21);
    const int widths[3] = {100, kDrawPanelWidth, 90};
    for (int i = 0; i < 3; ++i) {
        m_statusPanels[i] = statusPanel(bar, widths[i], QStringLiteral("Status_Panel_%1").arg(i));
        bar->addWidget(m_statusPanels[i]);
    }
    m_gauge = new QProgressBar(bar);
    m_gauge->setObjectName(QStringLiteral("Gauge"));
    m_gauge->setRange(0, 100);
    m_gauge->setFixedWidth(203);
    m_gauge->setFixedHeight(16);
    m_gauge->setTextVisible(false);
    bar->addWidget(m_gauge);
    m_gauge->hide();

    // Takes the room left: the longest line (a failed refresh with its
    // reason) is cut at the edge, and its tool tip holds the whole story.
    m_refreshPanel = statusPanel(bar, 0, QStringLiteral("Refresh_Panel"));
    m_refreshPanel->setMinimumWidth(0);
    m_refreshPanel->setMaximumWidth(QWIDGETSIZE_MAX);
    m_refreshPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_refreshPanel, 1);

    // Shares the room the refresh line leaves beyond its own least width,
    // cut when the window is narrow, its whole line in the tool tip.
    m_trackingPanel = statusPanel(bar, 0, QStringLiteral("Tracking_Panel"));
    m_trackingPanel->setMinimumWidth(0);
    m_trackingPanel->setMaximumWidth(QWIDGETSIZE_MAX);
    m_trackingPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_trackingPanel, 1);
    m_trackingPanel->hide();

    m_boardPanel = statusPanel(bar, 68, QStringLiteral("Board_Panel"));
    m_boardPanel->setText(QStringLiteral("留言版"));
    m_boardPanel->setAlignment(Qt::AlignCenter);
    m_boardPanel->setToolTip(QStringLiteral("到留言版提问或留言"));
    m_boardPanel->setCursor(Qt::PointingHandCursor);
    m_boardPanel->installEventFilter(this);
    bar->addPermanentWidget(m_boardPanel);

    m_creditPanel = statusPanel(bar, 0, QStringLiteral("Credit_Panel"));
    m_creditPanel->setText(creditLine());
    // As wide as its line, so that what the refresh says has the room.
    m_creditPanel->setMinimumWidth(m_creditPanel->fontMetrics().horizontalAdvance(creditLine()) + 24);
    m_creditPanel->setAlignment(Qt::AlignCenter);
    m_creditPanel->setCursor(Qt::PointingHandCursor);
    m_creditPanel->installEventFilter(this);
    bar->addPermanentWidget(m_creditPanel);
}

void TF_Main::buildPicker()
{
    m_pickPanel = new QFrame(this);
    m_pickPanel->setObjectName(QStringLiteral("Pick_Panel"));
    m_pickPanel->setFrameShape(QFrame::Box);
    m_pickPanel->setAutoFillBackground(true);
    QPalette pal = m_pickPanel->palette();
    pal.setColor(QPalette::Window, kFixedColor);
    m_pickPanel->setPalette(pal);
    auto *row = new QHBoxLayout(m_pickPanel);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(3);

    m_picker = new StringGrid(m_pickPanel);
    m_picker->setObjectName(QStringLiteral("View_SG"));
    m_picker->setFrameShape(QFrame::NoFrame);
    m_picker->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_picker->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_picker->setRowCount(1);
    m_picker->setColCount(10);
    m_picker->setDefaultColWidth(kPickerCellWidth);
    m_picker->setDefaultRowHeight(kPickerCellHeight);
    m_picker->setGridLineColor(kFixedColor);
    m_picker->setFixedSize(230, 28);
    m_picker->setDefaultDrawing(false);
    m_picker->setSelectionVisible(false);
    m_picker->viewport()->setCursor(Qt::PointingHandCursor);
    m_picker->setDrawCell([this](QPainter &p, int cellRow, int col, const QRect &rect,
                                 StringGrid::CellState) { paintPickerCell(p, cellRow, col, rect); });
    connect(m_picker, &StringGrid::cellClicked, this, [this](int, int col) { pickDigit(col); });
    row->addWidget(m_picker);

    m_clearPickButton = new QPushButton(QStringLiteral("空"), m_pickPanel);
    m_clearPickButton->setObjectName(QStringLiteral("Clear_Btn"));
    m_closePickerButton = new QPushButton(QStringLiteral("关"), m_pickPanel);
    m_closePickerButton->setObjectName(QStringLiteral("Close_Btn"));
    for (QPushButton *b : {m_clearPickButton, m_closePickerButton}) {
        b->setFixedSize(26, 26);
        b->setFocusPolicy(Qt::NoFocus);
        row->addWidget(b);
    }
    connect(m_clearPickButton, &QPushButton::clicked, this, &TF_Main::clearPick);
    connect(m_closePickerButton, &QPushButton::clicked, m_pickPanel, &QWidget::hide);
    m_pickPanel->adjustSize();
    m_pickPanel->hide();
}

QWidget *TF_Main::pickerPanel() const
{
    return m_pickPanel;
}

// ---------------------------------------------------------------------
// Start

void TF_Main::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A window gets a show event each time it becomes visible again, but the start must be queued
    // once only.
    if (!m_showHandled) {
        m_showHandled = true;
        // After the show has completed: the rebuild may process events.
        QMetaObject::invokeMethod(this, &TF_Main::startProgram, Qt::QueuedConnection);
    }
}

void TF_Main::startProgram()
{
    if (m_stage != StartStage::NotStarted)
        return;
    // Said once here: every later write of a setting is refused for the same reason.
    if (const Status settings = m_session.settings().check(); !settings) {
        m_settingsReported = true;
        Msg::warning(this, settings.error());
    }
    m_session.readServerAddresses();
    loadPictureSets();
    resetPicker();
    if (const Status opened = m_session.openDatabase(); !opened)
        Msg::critical(this, opened.error());
    // Said once here: the draws still show, and a later write of a date is
    // refused for the same reason.
    if (const Status migrated = m_session.store().migration(); !migrated)
        Msg::warning(this, migrated.error());
    if (m_session.isStoreOpen()) {
        m_startLotteryShown = showStartLottery();
        if (m_startLotteryShown)
            m_drawGrid->viewport()->update();
    } else
        setStatusTexts(m_session.history().statusTexts());
    m_adCounter = 1;
    showAdPicture(m_adCounter);
    m_adTimer->start();

    // The version check answers later; the window is usable meanwhile.
    setStage(StartStage::CheckingVersion);
    const QString product = m_session.settings().readString(kVersionSection, kProductKey, kDefaultProduct);
    m_versionCheckUrl = versionCheckUrl(m_session.dataServerUrl(), product);
    // Its connection (with https, the TLS library loaded and set up on this
    // thread) waits until the grid shows the draws, so that it never holds
    // up their first paint; and so does the background refresh, which
    // follows its answer.
    if (m_startLotteryShown)
        m_versionCheckWait->start();
    else
        startVersionCheck();
}

// Three ways lead here: the first paint of the draws, the waiting timer, and startProgram() itself
// when no lottery is shown. Whichever comes first starts the check and stops the timer; the flag
// turns the others away. The stage test drops a queued call that arrives after the window was
// closed.
void TF_Main::startVersionCheck()
{
    if (m_versionCheckStarted || m_stage != StartStage::CheckingVersion)
        return;
    m_versionCheckStarted = true;
    m_versionCheckWait->stop();
    m_versionCheck->start(m_versionCheckUrl);
}

void TF_Main::loadPictureSets()
{
    QStringList failed;
    // Both sets add to the same list, so the user gets one message for all missing pictures. It
    // names at most ten: with 12 failures, ten names and an ellipsis.
    m_qiu.load(m_session.App_Path() + QStringLiteral("Qiu/"), &failed);
    m_guoLv.load(m_session.App_Path() + QStringLiteral("Qiu/GuoLv/"), &failed);
    if (!failed.isEmpty()) {
        Msg::critical(this, QStringLiteral("无法读取图片:\n") + failed.mid(0, 10).join(u'\n') +
                                (failed.size() > 10 ? QStringLiteral("\n…") : QString()));
    }
}

// Past the stage test, every path ends in finishStart() except a successful hand-over to the
// updater, which closes the window instead. A path added here must do one of the two, or the
// splash stays up and startFinished() never comes.
void TF_Main::onVersionAnswer(const QString &answer)
{
    if (m_stage != StartStage::CheckingVersion)
        return;
    IniFile &settings = m_session.settings();
    // A program folder Numyra cannot write belongs to the system's package
    // manager: the installed release is the one it shipped, and only it
    // can bring another.
    const bool packaged = m_session.folders().isPerUser();
    // For a packaged program the version comes from the settings file in the program folder, not
    // from the user's own one, which a package update does not touch and which could therefore
    // name an older release.
    const QString installed = packaged ? IniFile(m_session.App_Path() + kSettingsFileName)
                                             .readString(kVersionSection, kVersionKey, kDefaultVersion)
                                       : settings.readString(kVersionSection, kVersionKey, kDefaultVersion);
    if (!VersionCheck::isNewVersion(answer, installed)) {
        finishStart();
        return;
    }
    if (packaged) {
        tellPackagedRelease(answer);
        finishStart();
        return;
    }
    // The last update to this version was incomplete: start normally once
    // (the user keeps working) and retry the update at the next start.
    if (versionFromAnswer(answer) == settings.readString(kVersionSection, kUnfinishedVersionKey)) {
        // Left standing, the mark would skip the update at every start.
        if (const Status cleared = settings.writeString(kVersionSection, kUnfinishedVersionKey, QString());
            !cleared)
            Msg::warning(this,
                         QStringLiteral("无法保存升级状态, 下次启动时不会再试升级:\n") + cleared.error());
        finishStart();
        return;
    }
    Msg::info(this, QStringLiteral("软件有新版本,准备为您更新!"));
    // Marked before handing over: when the updater cannot finish (no list,
    // no server, killed), the next start runs normally and the one after
    // tries again, instead of closing on every start. A complete update
    // clears the mark.
    const QString announced = versionFromAnswer(answer);
    // Without the mark an updater that cannot finish would be started again
    // at every start, closing Numyra each time: no mark, no hand-over.
    if (const Status marked = settings.writeString(kVersionSection, kUnfinishedVersionKey, announced);
        !marked) {
        Msg::warning(this,
                     QStringLiteral("无法保存升级状态, 本次不升级, 继续使用当前版本:\n") + marked.error());
        finishStart();
        return;
    }
    if (!Shell_Open(m_session.App_Path() + QStringLiteral("Update"))) {
        Msg::warning(this, QStringLiteral("无法启动升级程序 Update, 本次继续使用当前版本, 下次启动时再试。"));
        finishStart();
        return;
    }
    removeSplash();
    // HandedOver is not Closed, so the close queued below still runs the whole of closeEvent(). A
    // further answer is turned away by the stage test at the top.
    setStage(StartStage::HandedOver);
    // Through the normal shutdown, once this answer has been handled.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TF_Main::tellPackagedRelease(const QString &answer)
{
    // Once per release: the user cannot act on it before the package
    // manager offers it, and a box at every start would only be in the way.
    const QString announced = versionFromAnswer(answer);
    IniFile &settings = m_session.settings();
    // Compared for equality, not order: with 1.1 remembered, an answer announcing 1.1 stays
    // silent, while 1.2 shows the box and replaces the remembered value.
    if (settings.readString(kVersionSection, kToldVersionKey) == announced)
        return;
    Msg::info(this, QStringLiteral("软件有新版本 %1。\n"
                                   "本软件由系统的软件包管理器安装, 新版本也将通过软件包管理器提供, "
                                   "请用它更新。您可以继续使用当前版本。")
                        .arg(announced));
    if (const Status told = settings.writeString(kVersionSection, kToldVersionKey, announced);
        !told && !m_settingsReported)
        Msg::warning(this, QStringLiteral("无法保存已告知的版本, 下次启动时会再次提示:\n") + told.error());
}

// The file named Ad is optional and is opened only when present. The stage changes before
// startFinished() is emitted, so a receiver already sees Running.
void TF_Main::finishStart()
{
    const QString ad = m_session.App_Path() + QStringLiteral("Ad");
    if (QFileInfo(ad).isFile())
        Shell_Open(ad);
    removeSplash();
    setStage(StartStage::Running);
    emit startFinished();
}

void TF_Main::setStage(StartStage stage)
{
    if (m_stage == stage)
        return;
    // Stored before the signal goes out, so that receivers who ask for the stage get the new one.
    // Setting the same stage again emits nothing.
    m_stage = stage;
    emit startStageChanged(stage);
}

void TF_Main::removeSplash()
{
    if (m_splash)
        m_splash->close();
    // Cleared so that a later call does nothing; closeEvent() calls this again after a normal
    // start has already removed the splash.
    m_splash = nullptr;
}

// ---------------------------------------------------------------------
// Shutdown

void TF_Main::closeEvent(QCloseEvent *event)
{
    // A second close, for instance one that was queued while the first was handled, is accepted at
    // once. The steps below and shuttingDown() therefore run a single time.
    if (m_stage == StartStage::Closed) {
        event->accept();
        return;
    }
    // First everything is stopped that could call back into the window by itself: the waiting
    // timer, the running check and the picture timer.
    m_versionCheckWait->stop();
    m_versionCheck->abort();
    m_adTimer->stop();
    removeSplash();
    // Stops a rebuild that is running; the steps below see the end state.
    setStage(StartStage::Closed);
    emit shuttingDown();
    // The pictures go after shuttingDown(), so receivers called directly by that signal still find
    // them.
    m_qiu.clear();
    m_guoLv.clear();
    event->accept();
}

// ---------------------------------------------------------------------
// Lottery and grid

QString TF_Main::statusText(int panel) const
{
    return panel >= 0 && panel < 3 ? m_statusPanels[panel]->text() : QString();
}

void TF_Main::showRefreshStatus(const QString &text, const QString &details)
{
    m_refreshPanel->setText(text);
    m_refreshPanel->setToolTip(plainToolTip(details));
    // A short line ("新增 3 期", "已是最新 (…)") is shown whole; a long one
    // (a failure and its reason) takes the room left and is cut, its whole
    // story in the tool tip.
    m_refreshPanel->setMinimumWidth(
        std::min(m_refreshPanel->fontMetrics().horizontalAdvance(text) + 12, kRefreshPanelMaxMinimum));
}

QString TF_Main::refreshStatus() const
{
    return m_refreshPanel->text();
}

void TF_Main::showTrackingNote(const QString &text)
{
    m_trackingPanel->setText(text);
    m_trackingPanel->setToolTip(plainToolTip(text));
    m_trackingPanel->setVisible(!text.isEmpty());
}

QString TF_Main::trackingNote() const
{
    return m_trackingPanel->text();
}

void TF_Main::setStatusTexts(const QStringList &texts)
{
    for (int i = 0; i < 3; ++i)
        m_statusPanels[i]->setText(texts.value(i));
    // The last draw with its date and test number is never cut: the
    // refresh line gives way first.
    m_statusPanels[1]->setMinimumWidth(
        std::max(kDrawPanelWidth, m_statusPanels[1]->fontMetrics().horizontalAdvance(texts.value(1)) + 12));
}

bool TF_Main::showStartLottery()
{
    if (const Status loaded = m_session.Load_Lottery(m_session.rememberedLottery()); !loaded) {
        Msg::critical(this, loaded.error());
        return false;
    }
    if (const Status remembered = m_session.rememberCurrentLottery(); !remembered && !m_settingsReported)
        Msg::critical(this, remembered.error());
    return true;
}

void TF_Main::showRebuildStarted()
{
    m_rebuildRunning.start();
    m_gauge->setValue(0);
    m_gauge->show();
}

void TF_Main::showRebuiltGrid()
{
    m_gauge->hide();
    setStatusTexts(m_session.history().statusTexts());
    // The rows may have moved under the picker and the hovered word, so both are dropped before
    // the new cells go in.
    m_pickPanel->hide();
    m_gridPainter.setHover({});
    m_drawGrid->viewport()->unsetCursor();
    m_drawGrid->setData(m_session.drawGrid());
    // Taken from the grid after setData(), so it is the last row of the new cells.
    const int last = DrawGrid::lastRow(m_drawGrid->data());
    // The user's column is kept where possible. Column 0 lies in the fixed part and becomes the
    // first scrolling column; column 40 in a grid that now has 30 columns becomes 29.
    const int col = std::max(m_drawGrid->col(), m_drawGrid->fixedCols());
    if (!m_drawGrid->setCurrentCell(last, std::min(col, m_drawGrid->colCount() - 1)))
        m_drawGrid->scrollToRow(last);
    m_drawGrid->scrollToRow(last);
}

// Copies just the one row into the shown grid. Unlike showRebuiltGrid() it leaves the scroll
// position, the current cell and the open picker alone, so the user can go on picking. It relies
// on both grids having the same shape, as a change of the draws goes through the full rebuild.
void TF_Main::showForecastRow()
{
    const GridData &source = m_session.drawGrid();
    const int row = DrawGrid::forecastRow(source);
    GridData &shown = m_drawGrid->data();
    for (int c = 0; c < source.colCount(); ++c)
        shown.setCell(row, c, source.cell(row, c));
    m_drawGrid->viewport()->update();
}

void TF_Main::updateWordCells(const DrawGrid::WordSpot &spot)
{
    if (!spot.isWord())
        return;
    // The caption is drawn across the whole group, so all its cells in row 0 have to be repainted.
    // Columns scrolled out of view add nothing, and if none is visible no repaint is asked for.
    QRect area;
    for (int c = spot.groupFirstCol; c <= spot.groupLastCol; ++c)
        area |= m_drawGrid->cellRect(0, c);
    if (!area.isEmpty())
        m_drawGrid->viewport()->update(area);
}

void TF_Main::hoverDrawCell(int row, int col)
{
    const DrawGrid::WordSpot spot = DrawGrid::chartWordAt(row, col);
    // Mouse moves come in great number; comparing with the last spot keeps those within one word
    // from repainting anything.
    if (spot != m_gridPainter.hover()) {
        const DrawGrid::WordSpot old = m_gridPainter.hover();
        // The new spot is stored before either repaint is requested. The old word is then drawn in
        // its plain colour and the new one in the hover colour.
        m_gridPainter.setHover(spot);
        updateWordCells(old);
        updateWordCells(spot);
    }
    // The hand cursor appears over the forecast row from group 1 onward, not over column 0 or the
    // winning-number group. The test for row >= 0 keeps a negative row from counting as a match.
    const bool forecastCell =
        row >= 0 && row == DrawGrid::forecastRow(m_drawGrid->data()) && col >= Group_First_Col(1);
    if (spot.isWord() || forecastCell)
        m_drawGrid->viewport()->setCursor(Qt::PointingHandCursor);
    else
        m_drawGrid->viewport()->unsetCursor();
}

void TF_Main::pressDrawCell(int row, int col, Qt::MouseButton button)
{
    // Other buttons are left out so that a right click for the context menu opens neither a chart
    // nor the picker.
    if (button != Qt::LeftButton)
        return;
    const DrawGrid::WordSpot spot = DrawGrid::chartWordAt(row, col);
    if (spot.isWord()) {
        if (isFullScreenShown()) {
            // The message belongs to the window the grid is in at the moment, which is the full
            // screen one here; with the main window as its parent it could open behind the grid.
            Msg::info(m_drawGrid->window(), QStringLiteral("请退出全屏后 再调用!"));
            return;
        }
        ChartRequest request;
        request.firstCol = Group_First_Col(spot.group);
        request.source = DrawGrid::chartSourceLabel(spot.group);
        request.status = m_session.history().lottery.name;
        request.word = spot.word;
        emit chartRequested(request);
        return;
    }
    // A second click on the forecast cell brings back a closed picker.
    if (row == m_drawGrid->row() && col == m_drawGrid->col() && !m_pickPanel->isVisible())
        showPickerForCell(row, col);
}

// ---------------------------------------------------------------------
// Number picker and forecast row

void TF_Main::showPickerForCell(int row, int col)
{
    const GridData &grid = m_drawGrid->data();
    // Position 0 means that nothing can be picked in this column for a lottery with this many
    // digits.
    const int position = DrawGrid::pickPosition(col, m_session.history().lottery.digits);
    // The picker opens only on the forecast row, in a column that can be picked, and with at least
    // one draw in the history. Selecting another cell closes it, so an open picker refers to the
    // grid's current cell.
    if (row != DrawGrid::forecastRow(grid) || DrawGrid::drawCount(grid) < 1 || position == 0) {
        m_pickPanel->hide();
        return;
    }
    // All ten digits are first set to plain, then the one in the cell is marked: a cell holding
    // "7" puts "Y7" into column 7. An empty cell leaves all of them plain.
    resetPicker();
    const QString &digit = grid.cell(row, col);
    if (digit.size() == 1 && digit.at(0).isDigit())
        m_picker->setCell(0, digit.at(0).digitValue(), QStringLiteral("Y") + digit);
    // Placed before it is shown, so that it does not appear for a moment at its former position.
    placePicker(row, col);
    m_pickPanel->show();
    m_pickPanel->raise();
}

// Works in the coordinates of the panel's present parent, which is asked for at each call because
// full screen can give the panel another one. Without a parent, or with the cell out of view, the
// panel stays where it is.
void TF_Main::placePicker(int row, int col)
{
    QWidget *parent = m_pickPanel->parentWidget();
    const QRect cell = m_drawGrid->cellRect(row, col);
    if (!parent || cell.isEmpty())
        return;
    const QSize size = m_pickPanel->sizeHint().expandedTo(m_pickPanel->minimumSizeHint());
    const QPoint bottomLeft = m_drawGrid->viewport()->mapTo(parent, QPoint(cell.left(), cell.bottom() + 1));
    const QPoint topLeft = m_drawGrid->viewport()->mapTo(parent, cell.topLeft());
    int x = bottomLeft.x() - size.width() / 2 + 10;
    // With the cell from y 480 to 500, a panel 36 high and a parent 540 high, y is first 506. As
    // 506 + 36 passes 540, the panel goes above the cell, to 480 - 6 - 36 = 438.
    int y = bottomLeft.y() + kPickerGap;
    // Keep it whole inside the window; above the cell when there is no
    // room below.
    if (y + size.height() > parent->height())
        y = topLeft.y() - kPickerGap - size.height();
    // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow.
    // In a parent narrower than the panel, x becomes 0.
    x = std::clamp(x, 0, std::max(0, parent->width() - size.width()));
    m_pickPanel->setGeometry(QRect(QPoint(x, y), size));
}

void TF_Main::resetPicker()
{
    // Written straight into the data, followed by one repaint request for all ten cells.
    for (int c = 0; c < 10; ++c)
        m_picker->data().setCell(0, c, QStringLiteral("N") + QString::number(c));
    m_picker->viewport()->update();
}

void TF_Main::paintPickerCell(QPainter &painter, int row, int col, const QRect &rect)
{
    // Filled first, so a cell whose name is empty or has no loaded picture shows the plain panel
    // colour.
    painter.fillRect(rect, kFixedColor);
    const QString &name = m_picker->cell(row, col);
    if (name.isEmpty())
        return;
    const QPixmap *picture = m_guoLv.loaded(name);
    if (!picture || picture->isNull())
        return;
    painter.drawPixmap(rect.left() + (rect.width() - picture->width()) / 2,
                       rect.top() + (rect.height() - picture->height()) / 2, *picture);
}

void TF_Main::pickDigit(int col)
{
    if (col < 0 || col > 9)
        return;
    // Cleared before the new mark is set, so that at most one digit is marked.
    resetPicker();
    m_picker->setCell(0, col, QStringLiteral("Y") + QString::number(col));
    // The column clicked in the picker is the digit, while the grid's current column says where it
    // goes. The forecast row itself is redrawn through forecastChanged, which the Session emits
    // when the pick changed something.
    m_session.pickForecast(m_drawGrid->col(), col);
}

void TF_Main::clearPick()
{
    m_session.clearForecastPick(m_drawGrid->col());
    // Nothing is picked any more at this position.
    resetPicker();
}

// ---------------------------------------------------------------------
// Full screen

void TF_Main::Show_Full_Screen(StringGrid *grid, QWidget *home, bool withPicker)
{
    // Does its work in two halves around runFullScreen(), which returns when full screen has
    // ended. The picker is handed over only if asked for; other grids pass through here without it
    // and without touching the menu item or the scroll position.
    const bool ownGrid = grid == m_drawGrid;
    if (ownGrid)
        m_fullScreenAction->setEnabled(false);
    // The cell moves with the grid: the picker follows it there and back.
    const auto followCell = [this] {
        if (!m_pickPanel->isVisible())
            return;
        // The scroll comes first because a cell out of view has an empty rectangle and the picker
        // could not be placed by it. If the cell still cannot be seen, the picker is hidden rather
        // than left pointing at nothing.
        m_drawGrid->scrollToCell(m_drawGrid->row(), m_drawGrid->col());
        if (m_drawGrid->cellRect(m_drawGrid->row(), m_drawGrid->col()).isEmpty())
            m_pickPanel->hide();
        else
            placePicker(m_drawGrid->row(), m_drawGrid->col());
    };
    runFullScreen(grid, home, withPicker ? m_pickPanel : nullptr, this,
                  withPicker ? std::function<void()>(followCell) : nullptr);
    if (ownGrid) {
        m_fullScreenAction->setEnabled(true);
        // Back with the newest draws and the forecast row in view, wherever
        // the user scrolled meanwhile.
        m_drawGrid->scrollToRow(DrawGrid::lastRow(m_drawGrid->data()));
    }
    // Must come after the scroll above, which moves the cell the picker belongs to.
    if (withPicker)
        followCell();
}

// ---------------------------------------------------------------------
// Tool bar picture, status bar links, outside programs

void TF_Main::showNextAdPicture()
{
    // Runs 1, 2, 3 and back to 1, as 3 % 3 + 1 is 1. These are the numbers of the picture files.
    m_adCounter = m_adCounter % 3 + 1;
    showAdPicture(m_adCounter);
}

void TF_Main::showAdPicture(int counter)
{
    const QString path = m_session.App_Path() + QStringLiteral("Image/ad/%1.jpg").arg(counter);
    // A missing or unreadable picture leaves the one before it on the tool bar.
    if (!QFileInfo(path).isFile())
        return;
    QPixmap picture;
    if (picture.load(path))
        m_adPicture->setPixmap(picture);
}

bool TF_Main::eventFilter(QObject *watched, QEvent *event)
{
    // A long history's grid comes from a worker: the first paint that
    // counts is the one with its draws.
    if (event->type() == QEvent::Paint && watched == m_drawGrid->viewport() && m_startLotteryShown &&
        !m_session.isRebuilding() && !m_firstPaintReported) {
        m_firstPaintReported = true;
        // Queued: said once the paint this event starts has ended.
        QMetaObject::invokeMethod(this, &TF_Main::drawGridFirstPainted, Qt::QueuedConnection);
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_adPicture || watched == m_creditPanel) {
            Shell_Open(m_session.webSiteUrl());
            return true;
        }
        if (watched == m_boardPanel) {
            Shell_Open(m_session.dataServerUrl() + QStringLiteral("BBS/Liao/index.asp"));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// A calculator in the program folder comes first, then the first of the listed programs found on
// the search path. If there is none, the path in the program folder is returned although no file
// is there, so the caller always has a target to try.
QString TF_Main::calculatorTarget() const
{
    const QString own = m_session.App_Path() + QStringLiteral("Calc");
    if (QFileInfo(own).isFile())
        return own;
    for (const char *name :
         {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "xcalc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return own;
}

QString TF_Main::helpTarget() const
{
    const QString html = m_session.App_Path() + QStringLiteral("Help.html");
    const QString chm = m_session.App_Path() + QStringLiteral("Help.chm");
    // The CHM file is chosen only when it is there and the HTML one is not. With both or neither
    // present the HTML path is returned.
    return !QFileInfo(html).isFile() && QFileInfo(chm).isFile() ? chm : html;
}

void TF_Main::openHelp(QWidget *parent)
{
    // The target's ending also decides which kind of reader is named in the text handed to
    // openFileOrTell().
    const QString target = helpTarget();
    openFileOrTell(parent, target,
                   target.endsWith(QStringLiteral(".chm"), Qt::CaseInsensitive)
                       ? QStringLiteral("CHM 阅读器（如 xCHM）")
                       : QStringLiteral("网页浏览器（如 Firefox 或 Chromium）"));
}
