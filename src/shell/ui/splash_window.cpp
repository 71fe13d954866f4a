#include "shell/ui/splash_window.h"

#include "common/ui/fonts.h"
#include "common/ui/msg.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

TF_LoginPic::TF_LoginPic(const QString &appPath, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_appPath(appPath)
{
    setObjectName(QStringLiteral("TF_LoginPic"));
    // close() deletes the object, so it must be created with new, and a plain pointer to it
    // dangles after a click.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(kWidth, kHeight);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(227, 238, 253));
    setPalette(pal);
    setAutoFillBackground(true);
}

void TF_LoginPic::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
        // It stays on top: a box of the start must not open under it.
        Msg::setSplash(this);
    }
    QWidget::showEvent(event);
}

void TF_LoginPic::FormShow()
{
    // No separator is added here, so m_appPath has to end with one.
    const QString path = m_appPath + QStringLiteral("Image/login.jpg");
    if (QFileInfo(path).isFile() && m_picture.load(path) && !m_picture.isNull())
        resize(m_picture.size());
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // left() and top() matter on a screen that does not start at 0: with an area 1920 wide
        // from x = 1920, a window 543 wide lands at 1920 + 688 = 2608.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

void TF_LoginPic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_picture.isNull()) {
        p.drawPixmap(0, 0, m_picture);
        return;
    }
    // Without the picture the name of the program stands in for it.
    p.setPen(QColor(22, 77, 137));
    p.setFont(Fonts::song(28, true));
    p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Numyra 数字3"));
}

void TF_LoginPic::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    close();
}
