#include "common/text_file.h"
#include "common/ui/fonts.h"
#include "common/ui/msg.h"
#include "shell/ui/app_start.h"
#include "shell/ui/lottery_hooks.h"
#include "shell/ui/main_window.h"
#include "shell/ui/splash_window.h"

#include <QDir>

int main(int argc, char *argv[])
{
    NumyraApplication app(argc, argv);
    QApplication::setApplicationName(applicationTitle());
    QApplication::setStyle(new HintTimingStyle);
    Fonts::install();
    if (!TextFile::gbkAvailable()) {
        Msg::critical(nullptr, QStringLiteral("系统缺少 GBK 编码支持, 无法读写数据文件。"));
        return 1;
    }
    const QString appPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');

    // The main window first: it holds the program folder and everything
    // the other windows read.
    TF_Main main(appPath);

    // The splash, painted before the rest is created.
    auto *splash = new TF_LoginPic(appPath);
    splash->show();
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    main.setSplash(splash);

    createLongLivedWindows(main);
    installLotteryWindows(main);

    // Showing the main window runs the rest of the start.
    main.show();
    return app.exec();
}
