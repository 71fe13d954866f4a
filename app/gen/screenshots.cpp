#include "backtest/ui/backtest_window.h"
#include "builders/builder_choices.h"
#include "builders/digit_sets.h"
#include "builders/row_renewal.h"
#include "builders/ui/common_builder.h"
#include "charts/chart_grid.h"
#include "charts/ui/chart_window.h"
#include "charts/ui/statistics_page.h"
#include "common/ini_file.h"
#include "common/settings_keys.h"
#include "common/ui/msg.h"
#include "common/ui/translations.h"
#include "filter/condition_file.h"
#include "filter/ui/filter_window.h"
#include "generator.h"
#include "root/ui/composition_root.h"
#include "session/draw_grid.h"
#include "session/session.h"
#include "shell/auto_update_data.h"
#include "shell/ui/main_window.h"
#include "store/draw_sources.h"
#include "store/draw_store.h"
#include "tracking/scheme_tracker.h"
#include "tracking/ui/scheme_tracking_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <memory>
#include <unordered_set>

// The pictures of the user manual, taken of the real windows offscreen on a
// throw-away copy of the program folder, so the manual always shows the
// program as it is built and the user's own folder is never touched.
namespace Gen {

namespace {

// A picture with fewer colours than this shows an empty or unpainted
// window, not what the manual describes.
constexpr int kMinColours = 24;
// Waits for the program (start, grid rebuild, background refresh) end
// here; the sanitizer build is several times slower than a normal one.
constexpr int kWaitMs = 60000;

const QString kLottery = QStringLiteral("福彩3D");

// Answers every request with 404 on 127.0.0.1, so the version check fails
// at once without going out to the network; a draw list (down/…) is
// answered with the list set, so that the background refresh finds the
// draws up to date and the status bar says so the same way at every build.
class OfflineServer
{
  public:
    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    void setDrawList(const QByteArray &list) { m_drawList = list; }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort()); }

    OfflineServer()
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Answered once the request's header is complete.
                    const QByteArray received = socket->property("request").toByteArray() + socket->readAll();
                    socket->setProperty("request", received);
                    if (!received.contains("\r\n\r\n"))
                        return;
                    if (received.startsWith("GET /down/") && !m_drawList.isEmpty())
                        socket->write(
                            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(m_drawList.size()) +
                            "\r\nConnection: close\r\n\r\n" + m_drawList);
                    else
                        socket->write(
                            "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
    }

  private:
    QTcpServer m_server;
    QByteArray m_drawList;
};

// Every message box of the run is recorded instead of shown: a box would
// wait for a click that never comes. Any box fails the step.
class MessageCatcher : public Msg::Handler, public Dialogs::Handler
{
  public:
    MessageCatcher()
    {
        Msg::setHandler(this);
        Dialogs::setHandler(this);
    }
    ~MessageCatcher() override
    {
        Msg::setHandler(nullptr);
        Dialogs::setHandler(nullptr);
    }
    bool show(QWidget *, Msg::Icon, const QString &, const QString &text, Msg::Buttons) override
    {
        shown.append(text);
        return false; // "否"/"取消": never the destructive choice
    }
    QString openFile(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        shown.append(caption);
        return {};
    }
    QString saveFile(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        shown.append(caption);
        return {};
    }
    QStringList shown;
};

// The offscreen platform says for every window that it cannot do what a
// window manager does (size hints, raise); that is expected here and would
// only bury the build's real messages.
QtMessageHandler g_previousHandler = nullptr;

void dropPlatformNotices(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

class PlatformNoticeFilter
{
  public:
    PlatformNoticeFilter() { g_previousHandler = qInstallMessageHandler(dropPlatformNotices); }
    ~PlatformNoticeFilter() { qInstallMessageHandler(g_previousHandler); }
    PlatformNoticeFilter(const PlatformNoticeFilter &) = delete;
    PlatformNoticeFilter &operator=(const PlatformNoticeFilter &) = delete;
};

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > kWaitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

// Copies what Numyra reads at start from the program folder: pictures,
// the theoretical counts and the database. The settings are written fresh,
// so the pictures do not depend on what a user set in the build's folder.
Status copyProgramFolder(const QString &from, const QString &to, const QString &serverUrl)
{
    for (const QString &dir : {QStringLiteral("Qiu"), QStringLiteral("Image")}) {
        QDirIterator it(from + dir, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = it.next();
            const QString target = to + source.mid(from.size());
            if (Status made = makeFolder(QFileInfo(target).absolutePath()); !made)
                return made;
            if (!QFile::copy(source, target))
                return Failure(QStringLiteral("无法复制 %1").arg(source));
        }
    }
    if (Status made = makeFolder(to + QStringLiteral("Data")); !made)
        return made;
    for (const QString &file : {QStringLiteral("YiLouCanShu.ini"), QStringLiteral("0.bmp"),
                                QStringLiteral("1.bmp"), QStringLiteral("Data/MDB.db")}) {
        if (!QFile::copy(from + file, to + file))
            return Failure(QStringLiteral("无法复制 %1").arg(from + file));
        QFile::setPermissions(to + file, QFile::ReadOwner | QFile::WriteOwner);
    }
    if (Status written = writeDefaultSettings(to); !written)
        return written;
    IniFile settings(to + kSettingsFileName);
    if (Status written = settings.writeString(kLotterySection, kLotteryKey, kLottery); !written)
        return written;
    // The public sources are never asked while the pictures are taken:
    // every lottery's draws come from the local server, which has none.
    for (const QString &lottery :
         {QStringLiteral("福彩3D"), QStringLiteral("体彩排列3"), QStringLiteral("体彩排列5")}) {
        if (Status written = settings.writeString(kSourcesSection, lottery,
                                                  sourceListText({dataServerSource(lottery, serverUrl)}));
            !written)
            return written;
    }
    return settings.writeString(kServerSection, kDataServerKey, serverUrl);
}

// The program as a user starts it, on the copy.
struct Program
{
    Session session;
    CompositionRoot root;

    explicit Program(const QString &folder)
        : session(folder)
        , root(session)
    {}
};

// --- the pictures -------------------------------------------------------
// Each brings its window into view and returns it, or says why it could
// not.

using Prepare = std::function<Result<QWidget *>(Program &)>;

// With a what-if pick in the forecast row, so it shows what it is for.
Result<QWidget *> showMainWindow(Program &program)
{
    const int digits[] = {3, 5, 8};
    for (int position = 0; position < 3; ++position) {
        if (!program.session.pickForecast(Group_First_Col(1) + position, digits[position]))
            return Failure(QStringLiteral("预测行不接受选择"));
    }
    return &program.root.mainWindow();
}

Result<QWidget *> showChart(Program &program, TF_TuBiao::Page page)
{
    TF_TuBiao &chart = program.root.chartWindow();
    chart.Open_Chart_Window(1, QStringLiteral("开奖号码"), program.session.history().lottery.name);
    chart.showPage(page);
    chart.show();
    settle();
    // The last 100 draws, chosen in 近 as a user does.
    auto *lastDraws = chart.findChild<QComboBox *>(QStringLiteral("Jin_Qshu"));
    const int hundred = int(Charts::lastDrawChoices().indexOf(QStringLiteral("100")));
    if (!lastDraws || hundred < 0)
        return Failure(QStringLiteral("图表窗口没有 \"近\" 期数选择"));
    lastDraws->setCurrentIndex(hundred);
    emit lastDraws->activated(hundred);
    if (page == TF_TuBiao::Page::Charts) {
        chart.chooseCaption(QStringLiteral("常规参数"));
        if (chart.Current_Chart() != 1)
            return Failure(QStringLiteral("图表窗口没有打开走势图 1 (常规参数)"));
    } else {
        StatisticsPage &statistics = *chart.statisticsPage();
        for (const QString &item : {QStringLiteral("和值"), QStringLiteral("跨度")})
            statistics.setTicked(item, true);
        if (!statistics.runQuery())
            return Failure(QStringLiteral("遗漏查询没有运行"));
    }
    return &chart;
}

Result<QWidget *> showTrendChart(Program &program)
{
    return showChart(program, TF_TuBiao::Page::Charts);
}

Result<QWidget *> showMissingStatistics(Program &program)
{
    return showChart(program, TF_TuBiao::Page::Statistics);
}

void leaveChartWindow(Program &program)
{
    program.root.chartWindow().hide();
}

// A small scheme: no leopards, sums 8 … 19, neither all small/big nor all
// odd/even digits.
Result<ConditionList> sampleScheme()
{
    using namespace Builders;
    ConditionList rows;
    QString refused;
    const auto add = [&](ConditionKind kind, const std::function<void(Choices &)> &choose) {
        Choices choices = defaultChoices(kind);
        choose(choices);
        const Written written = writeRow({choices, Recount_Conditions(choices), kindName(kind), rows, -1});
        if (!written.row) {
            refused = kindName(kind) + QStringLiteral(": ") + written.refusal.text;
            return false;
        }
        rows.append(*written.row);
        return true;
    };
    const auto excludeExtremes = [](Choices &c) {
        c.subs[0].checked = true;
        c.subs[0].keep = false;
        c.subs[0].boxes = {true, false, false, true};
    };
    const bool ok = add(ConditionKind::GroupType,
                        [](Choices &c) {
                            c.subs[0].checked = true;
                            c.subs[0].boxes[kPair] = true;
                            c.subs[0].boxes[kSix] = true;
                        }) &&
                    add(ConditionKind::Sum,
                        [](Choices &c) {
                            c.subs[0].checked = true;
                            c.subs[0].values = QStringLiteral("8 9 10 11 12 13 14 15 16 17 18 19");
                        }) &&
                    add(ConditionKind::BigSmall, excludeExtremes) &&
                    add(ConditionKind::OddEven, excludeExtremes);
    if (!ok)
        return Failure(refused);
    return rows;
}

Result<QWidget *> showFilteredScheme(Program &program)
{
    const Result<ConditionList> scheme = sampleScheme();
    if (!scheme)
        return Failure(scheme.error());
    emit program.root.mainWindow().filterRequested();
    TF_ZuHaoSuoShui &filter = program.root.filterWindow();
    settle();
    filter.setConditions(*scheme);
    // 所有组合, 投注 and 过滤, clicked as a user does.
    auto *allCombinations = filter.findChild<QRadioButton *>(QStringLiteral("Tz_L_3"));
    auto *bet = filter.findChild<QPushButton *>(QStringLiteral("Tou_Zhu_Btn"));
    auto *run = filter.findChild<QPushButton *>(QStringLiteral("Guo_Lv_Btn"));
    if (!allCombinations || !bet || !run)
        return Failure(QStringLiteral("过滤窗口没有 \"所有组合\", \"投注\" 或 \"过滤\""));
    allCombinations->click();
    bet->click();
    run->click();
    if (filter.betNumbers().isEmpty() || filter.betNumbers().size() >= 1000)
        return Failure(QStringLiteral("过滤没有缩减投注列表"));
    return &filter;
}

Result<QWidget *> showSumBuilder(Program &program)
{
    TF_GuoL_FuZhu &builder = program.root.commonBuilder();
    builder.prepareNew(ConditionKind::Sum, kindName(ConditionKind::Sum),
                       program.root.filterWindow().conditions());
    Builders::Choices choices = Builders::defaultChoices(ConditionKind::Sum);
    choices.subs[0].checked = true;
    choices.subs[0].values = QStringLiteral("8 9 10 11 12 13 14 15 16 17 18 19");
    builder.showChoices(choices);
    builder.show();
    return &builder;
}

// The filter's scheme tested on the last 300 draws, from 命令 → 方案回测.
Result<QWidget *> showBacktest(Program &program)
{
    emit program.root.filterWindow().backtestRequested();
    BacktestWindow *window = program.root.backtestWindow();
    if (!window)
        return Failure(QStringLiteral("方案回测窗口没有打开"));
    settle();
    // 回测期数 set as the player sets it, in its box.
    auto *drawCount = window->findChild<QSpinBox *>(QStringLiteral("drawCountSpin"));
    if (!drawCount)
        return Failure(QStringLiteral("方案回测窗口没有回测期数"));
    drawCount->setValue(300);
    window->startBacktest();
    if (!waitFor([window] { return !window->isRunning(); }) || !window->report() ||
        window->report()->draws.size() != 300)
        return Failure(QStringLiteral("回测没有完成 300 期"));
    return window;
}

// 容错分析 of the same scheme with every row marked 容错 and 总容错 0-1, from
// the same window: the ranges' table beside the chart, the range in use
// chosen.
Result<QWidget *> showToleranceAdvice(Program &program)
{
    TF_ZuHaoSuoShui &filter = program.root.filterWindow();
    ConditionList rows = filter.conditions();
    for (ConditionRow &row : rows)
        row.tolerant = QStringLiteral("1");
    filter.setConditions(rows);
    filter.setTotalTolerance({true, 0, 1});
    if (Result<QWidget *> shown = showBacktest(program); !shown)
        return shown;
    BacktestWindow *window = program.root.backtestWindow();
    if (!window->report()->advice || window->report()->advice->tolerantRows != rows.size())
        return Failure(QStringLiteral("容错分析没有列出全部容错条件"));
    window->showPage(BacktestWindow::TolerancePage);
    window->chooseRange(1); // 0-1, the range in use
    return window;
}

// 工具 → 方案跟踪 with three schemes tracked: the sample scheme, the same
// with every row marked 容错 under 总容错 0-1, and one 复隔中 row (no digit
// of the latest draw) whose sets follow the draws.
Result<QWidget *> showSchemeTracking(Program &program)
{
    const Result<ConditionList> sample = sampleScheme();
    if (!sample)
        return Failure(sample.error());
    ConditionList tolerant = *sample;
    for (ConditionRow &row : tolerant)
        row.tolerant = QStringLiteral("1");
    const Result<QStringList> series = Builders::drawSeries(program.session.drawGrid(), 0);
    const std::optional<Result<Builders::DigitSets>> sets =
        series ? Builders::computeSets(SetsKind::FuGeZhong, *series) : std::nullopt;
    if (!sets || !*sets)
        return Failure(QStringLiteral("无法计算复隔中的号码集合"));
    // As the builder writes it today, following the draws of the lottery.
    ConditionRow digit{QStringLiteral("1"),
                       QStringLiteral("复隔中"),
                       QStringLiteral("1|0|无设置"),
                       QStringLiteral("1"),
                       QStringLiteral("0"),
                       QStringLiteral("复码个数~0~1~0&") + (*sets)->joined() + QStringLiteral("%0")};
    digit.basis = {program.session.history().lottery.name, newestIssue(program.session.drawGrid()), true};
    const ConditionList digits = {digit};
    const QString folder = program.session.dataFolder();
    const struct
    {
        QString name;
        const ConditionList &rows;
        TotalTolerance total;
    } schemes[] = {{QStringLiteral("四条基本条件"), *sample, {}},
                   {QStringLiteral("四条全容错"), tolerant, {true, 0, 1}},
                   {QStringLiteral("不出上期号码"), digits, {}}};
    SchemeTracker &tracker = program.root.schemeTracker();
    for (const auto &scheme : schemes) {
        const QString path = folder + scheme.name + QStringLiteral(".ag");
        if (const Status written = writeConditionFile(path, scheme.rows); !written)
            return Failure(written.error());
        if (const Status added = tracker.add({scheme.name, path, scheme.total}); !added)
            return Failure(added.error());
    }
    emit program.root.mainWindow().schemeTrackingRequested();
    SchemeTrackingWindow *window = program.root.schemeTrackingWindow();
    if (!window || !waitFor([&] { return !tracker.isRenewing() && tracker.figures().size() == 3; }))
        return Failure(QStringLiteral("方案跟踪没有算完三个方案"));
    for (const Tracking::SchemeFigures &f : tracker.figures())
        if (!f.ok())
            return Failure(f.scheme.name + QStringLiteral(": ") + f.error);
    window->selectScheme(1);
    return window;
}

struct Shot
{
    const char *name; // Help/<name>.png
    QSize size;       // empty: the window's own fixed size
    Prepare prepare;
    // Puts away what the picture opened, before the next one.
    std::function<void(Program &)> putAway = {};
};

// The pictures, in the order they are taken. A new picture is one more row;
// its window comes from the composition root like the others'.
const QList<Shot> &shots()
{
    static const QList<Shot> list = {
        {"main", {900, 700}, showMainWindow},
        {"chart", {1100, 800}, showTrendChart, leaveChartWindow},
        {"missing", {1100, 700}, showMissingStatistics, leaveChartWindow},
        {"filter", {1000, 640}, showFilteredScheme},
        {"builder", {}, showSumBuilder, [](Program &p) { p.root.commonBuilder().hide(); }},
        {"backtest", {900, 640}, showBacktest, [](Program &p) { p.root.backtestWindow()->hide(); }},
        {"backtest_advice",
         {1100, 640},
         showToleranceAdvice,
         [](Program &p) {
             p.root.backtestWindow()->showPage(BacktestWindow::DrawsPage);
             p.root.backtestWindow()->hide();
         }},
        {"tracking",
         {1100, 600},
         showSchemeTracking,
         [](Program &p) { p.root.schemeTrackingWindow()->hide(); }},
    };
    return list;
}

int distinctColours(const QImage &image)
{
    std::unordered_set<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        colours.insert(line, line + rgb.width());
        if (int(colours.size()) >= kMinColours)
            break;
    }
    return int(colours.size());
}

Status takeShot(Program &program, const Shot &shot, const QString &target, const MessageCatcher &messages)
{
    const QString name = QString::fromLatin1(shot.name);
    const Result<QWidget *> prepared = shot.prepare(program);
    if (!prepared)
        return Failure(QStringLiteral("截图 %1: %2").arg(name, prepared.error()));
    QWidget *window = *prepared;
    if (shot.size.isValid())
        window->resize(shot.size);
    window->show();
    settle();
    if (!messages.shown.isEmpty())
        return Failure(QStringLiteral("截图 %1 时程序显示了消息: %2").arg(name, messages.shown.join(u'\n')));
    if (shot.size.isValid() && window->size() != shot.size)
        return Failure(QStringLiteral("截图 %1: 窗口大小是 %2×%3, 不是 %4×%5")
                           .arg(name)
                           .arg(window->width())
                           .arg(window->height())
                           .arg(shot.size.width())
                           .arg(shot.size.height()));
    const QImage image = window->grab().toImage();
    if (distinctColours(image) < kMinColours)
        return Failure(QStringLiteral("截图 %1 几乎是空白的, 窗口没有画出来").arg(name));
    if (Status saved = savePicture(image, target, "PNG", -1); !saved)
        return saved;
    if (shot.putAway)
        shot.putAway(program);
    settle();
    return success();
}

} // namespace

Status writeScreenshots(const QString &programDir)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return Failure(QStringLiteral("无法创建临时文件夹: %1").arg(scratch.errorString()));
    const QString folder = scratch.path() + QLatin1Char('/');
    OfflineServer server;
    if (!server.listen())
        return Failure(QStringLiteral("无法在 127.0.0.1 上开启本地服务"));
    if (Status copied = copyProgramFolder(programDir, folder, server.baseUrl()); !copied)
        return copied;
    {
        // The newest stored draw, which the refresh then finds again.
        DrawStore store(folder + kDatabaseFileName);
        const Result<std::optional<LotteryInfo>> lottery = store.lookupLottery(kLottery);
        if (lottery && *lottery) {
            const Result<QList<DrawRecord>> newest = store.newestDraws(**lottery, 1);
            if (newest && !newest->isEmpty())
                server.setDrawList(
                    (newest->first().issue + QLatin1Char(' ') + newest->first().number).toUtf8() + "\r\n");
        }
        store.closeThreadConnection();
    }
    if (Status made = makeFolder(programDir + QStringLiteral("Help")); !made)
        return made;
    // Qt's own texts in Chinese, as the program shows them.
    (void)Translations::install(*QCoreApplication::instance());
    MessageCatcher messages;
    const PlatformNoticeFilter notices;
    const bool quitOnClose = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);

    Status taken;
    {
        Program program(folder);
        TF_Main &main = program.root.mainWindow();
        main.resize(shots().first().size);
        main.show();
        // The start has finished and the refresh it begins has failed
        // against the local server: nothing changes the windows any more.
        if (!waitFor([&] {
                return main.startStage() == TF_Main::StartStage::Running && !program.session.isRebuilding() &&
                       !program.root.refresher().isBusy();
            }))
            taken = Failure(QStringLiteral("截图: Numyra 没有在 %1 秒内启动完成").arg(kWaitMs / 1000));
        else if (program.session.history().lottery.name != kLottery)
            taken = Failure(QStringLiteral("截图: 数据库中没有 %1 的开奖号码").arg(kLottery));
        for (const Shot &shot : shots()) {
            if (!taken)
                break;
            taken =
                takeShot(program, shot,
                         programDir + QStringLiteral("Help/%1.png").arg(QLatin1String(shot.name)), messages);
        }
        // The program's own shutdown, then the windows go before the session.
        main.close();
        settle();
    }
    settle();
    QApplication::setQuitOnLastWindowClosed(quitOnClose);
    return taken;
}

} // namespace Gen
