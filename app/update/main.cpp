#include "common/standard_streams.h"
#include "common/text_file.h"
#include "common/ui/fonts.h"
#include "common/ui/msg.h"
#include "common/ui/screen_fit.h"
#include "common/ui/translations.h"
#include "updater/ui/update_window.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

int main(int argc, char *argv[])
{
    // Before anything is opened: a program file being replaced must never
    // take a closed descriptor 2, where Qt's warnings go.
    StandardStreams::openClosedOnDevNull();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Update"));
    Fonts::install();
    Translations::install(app);
    ScreenFit::install(app);
    if (!TextFile::gbkAvailable()) {
        Msg::critical(nullptr, QStringLiteral("系统缺少 GBK 编码支持, 无法读写数据文件。"));
        return 1;
    }
    // The updater lives in the program folder it updates.
    const QString appPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    UpdateWindow w(appPath);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = w.frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        w.move(frame.topLeft());
    }
    w.show();
    return app.exec();
}
