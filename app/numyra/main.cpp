// Numyra, the main program.
//
//   Numyra                      the program
//   Numyra --quit-after-start   starts as usual and ends with status 0 once
//                               the draw grid has first been painted with
//                               the current lottery (for start-up timing
//                               and install checks); a start that fails
//                               ends with 1. Its messages go to stderr
//                               instead of boxes, so that it never waits.
#include "common/app_folders.h"
#include "common/standard_streams.h"
#include "common/text_file.h"
#include "common/ui/fonts.h"
#include "common/ui/msg.h"
#include "common/ui/screen_fit.h"
#include "common/ui/translations.h"
#include "root/ui/composition_root.h"
#include "session/session.h"
#include "shell/instance_lock.h"
#include "shell/ui/app_start.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"

#include <QDir>
#include <QIcon>
#include <cstdio>
#include <memory>

namespace {

// The boxes of a start without anyone to answer them: each says its text
// on stderr; an error ends the start as failed, the first question is
// answered no.
class StartMessages : public Msg::Handler
{
  public:
    StartMessages() { Msg::setHandler(this); }
    ~StartMessages() override { Msg::setHandler(nullptr); }
    bool show(QWidget *, Msg::Icon icon, const QString &caption, const QString &text, Msg::Buttons) override
    {
        std::fprintf(stderr, "Numyra: %s: %s\n", qUtf8Printable(caption), qUtf8Printable(text));
        if (icon == Msg::Icon::Critical && !failed) {
            failed = true;
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        }
        return false;
    }
    bool failed = false;
};

} // namespace

int main(int argc, char *argv[])
{
    // Before anything is opened: the database or the lock must never take
    // a closed descriptor 2, where Qt's warnings and the start's messages go.
    StandardStreams::openClosedOnDevNull();
    NumyraApplication app(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    QApplication::setStyle(new HintTimingStyle);
    const bool quitAfterStart = QCoreApplication::arguments().contains(QStringLiteral("--quit-after-start"));
    std::unique_ptr<StartMessages> startMessages;
    if (quitAfterStart)
        startMessages = std::make_unique<StartMessages>();
    Fonts::install();
    Translations::install(app);
    ScreenFit::install(app);
    if (!TextFile::gbkAvailable()) {
        Msg::critical(nullptr, QStringLiteral("系统缺少 GBK 编码支持, 无法读写数据文件。"));
        return 1;
    }
    // Which folder holds the shipped files and which one takes what
    // Numyra writes, decided once for the whole run.
    const Result<AppFolders> folders = AppFolders::settle(AppFolders::system());
    if (!folders) {
        Msg::critical(nullptr, folders.error());
        return 1;
    }
    const QString appPath = folders->programFolder();
    // File dialogs without a folder of their own open in the current one,
    // which a menu entry sets to the program folder: the user's own folder
    // is where those exports can go.
    if (folders->isPerUser() && !QDir::setCurrent(folders->dataFolder())) {
        Msg::critical(nullptr, QStringLiteral("无法进入个人数据文件夹 %1").arg(folders->dataFolder()));
        return 1;
    }
    // Before anything is read or written: a second window on the folder
    // would save over the first one's conditions at shutdown.
    InstanceLock instanceLock(folders->dataFolder());
    if (const Status locked = instanceLock.acquire(); !locked) {
        Msg::warning(nullptr, locked.error());
        return 1;
    }
    // The same picture as the desktop entry's, for the task bar.
    QApplication::setWindowIcon(QIcon(appPath + QStringLiteral("Image/numyra.png")));

    // The splash, painted before the windows are made.
    auto *splash = new TF_LoginPic(appPath);
    splash->show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();

    Session session(*folders);
    CompositionRoot root(session);
    root.mainWindow().setSplash(splash);
    if (quitAfterStart) {
        if (startMessages->failed)
            return 1;
        // Through the normal shutdown, as when the user closes the window.
        QObject::connect(&root.mainWindow(), &TF_Main::drawGridFirstPainted, &root.mainWindow(), [&] {
            root.mainWindow().close();
            QCoreApplication::exit(startMessages->failed ? 1 : 0);
        });
    }

    // Showing the main window runs the rest of the start.
    root.mainWindow().show();
    return app.exec();
}
