#include "shell/ui/main_window.h"

#include "common/ui/fonts.h"

#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

TF_Main::TF_Main(const QString &appPath, QWidget *parent)
    : QMainWindow(parent)
    , m_fun(appPath)
{
    setObjectName(QStringLiteral("TF_Main"));
    setWindowTitle(QStringLiteral("Numyra数字3『Numyra』Vennor版 V1.0"));
    resize(893, 620);

    QMenu *sys = menuBar()->addMenu(QStringLiteral("系统(&S)"));
    QAction *quit = sys->addAction(QStringLiteral("退出系统"));
    connect(quit, &QAction::triggered, this, &QWidget::close);

    auto *label = new QLabel(QStringLiteral("Numyra 数字3 缩水工作台 —— 福彩3D · 体彩排列3 · 排列5"), this);
    label->setObjectName(QStringLiteral("Welcome_Label"));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(Fonts::song(20, true));
    setCentralWidget(label);
    statusBar()->showMessage(QStringLiteral("就绪"));
}
