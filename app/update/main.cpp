#include "common/ui/fonts.h"

#include <QApplication>
#include <QLabel>

// The updater's window; fetching releases comes with the updater itself.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Fonts::install();
    QLabel w(QStringLiteral("Numyra 升级程序"));
    w.setWindowTitle(QStringLiteral("软件升级"));
    w.setAlignment(Qt::AlignCenter);
    w.resize(360, 120);
    w.show();
    return app.exec();
}
