#include "shell/ui/update_notice.h"

#include <QLabel>
#include <QVBoxLayout>

UpdateNotice::UpdateNotice(QWidget *parent)
    : QGroupBox(QStringLiteral("自动更新提示"), parent)
{
    setObjectName(QStringLiteral("ShiShi_update_hint"));
    setFixedSize(353, 176);
    // The caption sits inside the border, on the notice's own background:
    // in the margin above the border, where a group box puts it, it was
    // drawn straight over the draw grid.
    setStyleSheet(QStringLiteral(
        "QGroupBox#ShiShi_update_hint { background: rgb(227,238,253); border: 1px solid rgb(144,180,228); "
        "margin-top: 0; padding-top: 1.4em; font-weight: bold; }"
        "QGroupBox#ShiShi_update_hint::title { subcontrol-origin: padding; subcontrol-position: top left; "
        "left: 8px; top: 4px; background: rgb(227,238,253); }"));
    auto *text = new QLabel(QStringLiteral("最新数据已更新"), this);
    QFont f = text->font();
    f.setPixelSize(32);
    f.setBold(true);
    text->setFont(f);
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: rgb(22,77,137);"));
    auto *close = new QLabel(QStringLiteral("<a href=\"#\">关闭</a>"), this);
    close->setObjectName(QStringLiteral("Close_Label"));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QLabel::linkActivated, this, &QWidget::hide);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text, 1);
    layout->addWidget(close, 0, Qt::AlignRight | Qt::AlignBottom);
    m_timer.setSingleShot(true);
    m_timer.setInterval(kShowMs);
    connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void UpdateNotice::showCentred()
{
    const QWidget *p = parentWidget();
    // Child positions are relative to the parent, which must not be null here. In a parent 1000
    // wide, x is (1000 - 353) / 2 = 323.
    move((p->width() - width()) / 2, (p->height() - height()) / 2);
    show();
    raise();
    // Starting a running timer restarts it, so a repeated call gives the notice its full time
    // again.
    m_timer.start();
}
