#include "common/text_file.h"
#include "common/ui/fonts.h"
#include "common/ui/msg.h"
#include "shell/ui/main_window.h"

#include <QApplication>
#include <QDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Numyra数字3『Numyra』Vennor版"));
    Fonts::install();
    if (!TextFile::gbkAvailable()) {
        Msg::critical(nullptr, QStringLiteral("系统缺少 GBK 编码支持, 无法读写数据文件。"));
        return 1;
    }
    const QString appPath = QDir(QCoreApplication::applicationDirPath()).absolutePath() + QLatin1Char('/');
    TF_Main w(appPath);
    w.show();
    return app.exec();
}
