#include "charts/ui/quick_locate.h"

#include "common/ui/fonts.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 171;
constexpr int kHeight = 257;

} // namespace

TF_LeiXinDWei::TF_LeiXinDWei(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("F_LeiXinDWei"));
    setWindowTitle(QStringLiteral("快速定位"));
    setFixedSize(kWidth, kHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_itemList = new QListWidget(this);
    m_itemList->setObjectName(QStringLiteral("Lei_Xin"));
    m_itemList->setFrameShape(QFrame::NoFrame);
    m_itemList->setFont(Fonts::song(14));
    m_itemList->setUniformItemSizes(true);
    layout->addWidget(m_itemList);
    connect(m_itemList, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int i = m_itemList->row(item);
        if (i >= 0 && i < m_firstRows.size())
            emit locateRow(m_firstRows.at(i));
    });
}

void TF_LeiXinDWei::Refresh_Locate_List(const QList<MissingStats::Tj_Inf> &results)
{
    m_itemList->clear();
    m_firstRows.clear();
    for (const MissingStats::Tj_Inf &item : results) {
        m_itemList->addItem(item.name);
        m_firstRows.append(item.firstRow);
    }
}

void TF_LeiXinDWei::showAtScreenEdge()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last column inside the area, hence the + 1: with an area from 0 to
        // 1919 and a frame 171 wide, x becomes 1749.
        move(area.right() + 1 - frameGeometry().width(), area.top() + (area.height() - height()) / 2);
    }
    show();
    raise();
}
