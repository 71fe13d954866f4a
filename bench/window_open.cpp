// The first opening of a window after the start: Numyra's start as main()
// runs it, on the program folder given, and once the start has finished
// and settled, one request for a window as the player makes it ("图表" over
// the drawn numbers, "遗漏" over them, or "Vennor缩水"). Prints the time from
// the request to the end of the window's first paint, in milliseconds, and
// ends through the normal shutdown. Run by bench/startup_bench.py, one
// process per opening, so that every opening is a first one.
//
//     bench_window_open <program folder> chart|statistics|filter
#include "common/ui/fonts.h"
#include "common/ui/msg.h"
#include "common/ui/translations.h"
#include "root/ui/composition_root.h"
#include "session/chart_words.h"
#include "session/draw_grid.h"
#include "session/session.h"
#include "shell/auto_update_data.h"
#include "shell/ui/app_start.h"
#include "shell/ui/main_window.h"

#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Boxes say their text on stderr and count as a failed measurement.
class StderrMessages : public Msg::Handler
{
  public:
    StderrMessages() { Msg::setHandler(this); }
    ~StderrMessages() override { Msg::setHandler(nullptr); }
    bool show(QWidget *, Msg::Icon, const QString &caption, const QString &text, Msg::Buttons) override
    {
        std::fprintf(stderr, "bench_window_open: %s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        shown = true;
        return false;
    }
    bool shown = false;
};

// Sees the first paint of the window of that object name (whichever widget
// of it paints first) and reports once that paint has ended.
class FirstPaint : public QObject
{
  public:
    FirstPaint(QString windowName, std::function<void()> painted)
        : m_windowName(std::move(windowName))
        , m_painted(std::move(painted))
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window()->objectName() == m_windowName) {
            m_seen = true;
            QMetaObject::invokeMethod(this, m_painted, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QString m_windowName;
    std::function<void()> m_painted;
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    NumyraApplication app(argc, argv);
    QApplication::setStyle(new HintTimingStyle);
    const QStringList args = QCoreApplication::arguments();
    const QString which = args.value(2);
    if (args.size() != 3 || !QStringList{u"chart"_s, u"statistics"_s, u"filter"_s}.contains(which)) {
        std::fprintf(stderr, "usage: bench_window_open <program folder> chart|statistics|filter\n");
        return 2;
    }
    StderrMessages messages;
    Fonts::install();
    Translations::install(app);
    QApplication::setQuitOnLastWindowClosed(false);

    Session session(args[1].endsWith(u'/') ? args[1] : args[1] + u'/');
    CompositionRoot root(session);
    TF_Main &main = root.mainWindow();

    QElapsedTimer clock;
    FirstPaint firstPaint(which == u"filter"_s ? u"TF_ZuHaoSuoShui"_s : u"F_TuBiao"_s, [&] {
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        std::printf("%.1f\n", ms);
        main.close();
        QCoreApplication::exit(messages.shown ? 1 : 0);
    });

    auto open = [&] {
        app.installEventFilter(&firstPaint);
        clock.start();
        if (which == u"filter"_s) {
            emit main.filterRequested();
            return;
        }
        // What a click on the word over the drawn numbers asks for.
        TF_Main::ChartRequest request;
        request.firstCol = Group_First_Col(0);
        request.source = DrawGrid::chartSourceLabel(0);
        request.status = session.history().lottery.name;
        request.word = which == u"chart"_s ? DrawGrid::ChartWord::Chart : DrawGrid::ChartWord::Missing;
        emit main.chartRequested(request);
    };
    // The player asks once the start has finished and the program is idle:
    // the version check answered and the background refresh ended.
    QTimer idle;
    idle.setInterval(50);
    QObject::connect(&idle, &QTimer::timeout, &main, [&] {
        if (main.startStage() != TF_Main::StartStage::Running || root.refresher().isBusy())
            return;
        idle.stop();
        QTimer::singleShot(200, &main, open);
    });
    QObject::connect(&main, &TF_Main::drawGridFirstPainted, &idle, qOverload<>(&QTimer::start));
    main.show();
    return app.exec();
}
