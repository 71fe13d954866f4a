#include "common/ui/flag_columns.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

class FlagDelegate : public QStyledItemDelegate
{
  public:
    FlagDelegate(FlagColumns *flags, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_flags(flags)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!m_flags->isFlagColumn(index.column())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        opt.text.clear();
        opt.widget->style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const bool on = index.data().toString() != u"0";
        const QRect icon = m_flags->iconRect(index.column(), option.rect);
        const QPixmap *picture = m_flags->picture(on);
        if (picture && !picture->isNull()) {
            // Interpolated on a high-density screen rather than blown up
            // pixel by pixel.
            painter->save();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(icon.topLeft(), *picture);
            painter->restore();
            return;
        }
        // Without the pictures (removed from the program folder) the flag
        // must still be visible: a plain box, filled when set.
        painter->save();
        painter->setPen(QColor(64, 64, 64));
        painter->setBrush(on ? QColor(22, 77, 137) : QColor(Qt::white));
        painter->drawRect(icon.adjusted(0, 0, -1, -1));
        painter->restore();
    }

  private:
    FlagColumns *m_flags;
};

} // namespace

FlagColumns::FlagColumns(QTreeWidget *list, QList<int> columns, const QPixmap *on, const QPixmap *off,
                         std::function<void(int, int)> toggled)
    : QObject(list)
    , m_list(list)
    , m_viewport(list->viewport())
    , m_columns(std::move(columns))
    , m_on(on)
    , m_off(off)
    , m_toggled(std::move(toggled))
{
    list->setItemDelegate(new FlagDelegate(this, list));
    list->setMouseTracking(true);
    m_viewport->setMouseTracking(true);
    m_viewport->installEventFilter(this);
    // The list says destroyed() when only its QWidget part is left, before
    // it deletes its viewport and this object; the viewport still gets
    // events while it goes (its Destroy event among them), and none of
    // them may reach the half-destroyed list.
    connect(list, &QObject::destroyed, this, [this] {
        if (m_viewport)
            m_viewport->removeEventFilter(this);
        m_list = nullptr;
    });
}

void FlagColumns::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    m_handShown = false;
    if (m_viewport) {
        m_viewport->unsetCursor();
        m_viewport->update();
    }
}

QRect FlagColumns::iconRect(int column, const QRect &cellRect) const
{
    const int left = m_list->header()->sectionViewportPosition(column);
    const int width = m_list->header()->sectionSize(column);
    const int x = left + qRound((width - kIconSize) / 2.0);
    return QRect(x, cellRect.top() + 1, kIconSize, kIconSize);
}

bool FlagColumns::hover(const QPoint &pos)
{
    QTreeWidgetItem *item = m_list->itemAt(pos);
    const int column = item ? m_list->header()->logicalIndexAt(pos.x()) : -1;
    bool hand = false;
    if (item && isFlagColumn(column)) {
        const QRect icon = iconRect(column, m_list->visualItemRect(item));
        hand = pos.x() >= icon.left() && pos.x() < icon.left() + kIconSize;
    }
    m_handShown = hand;
    if (hand) {
        m_point = pos;
        m_list->viewport()->setCursor(Qt::PointingHandCursor);
    } else {
        m_list->viewport()->unsetCursor();
    }
    return hand;
}

bool FlagColumns::toggle()
{
    if (!m_handShown)
        return false;
    QTreeWidgetItem *item = m_list->itemAt(m_point);
    const int column = m_list->header()->logicalIndexAt(m_point.x());
    if (!item || !isFlagColumn(column))
        return false;
    const int row = m_list->indexOfTopLevelItem(item);
    if (row < 0)
        return false;
    m_toggled(row, column);
    return true;
}

bool FlagColumns::eventFilter(QObject *watched, QEvent *event)
{
    // While the list is being destroyed, before destroyed(), at most a Leave
    // comes (the pointer leaving the list), and it touches the viewport only.
    if (m_list && watched == m_viewport) {
        switch (event->type()) {
        case QEvent::MouseMove: hover(static_cast<QMouseEvent *>(event)->position().toPoint()); break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // The press itself may land where no move was seen first.
                hover(static_cast<QMouseEvent *>(event)->position().toPoint());
                toggle();
            }
            break;
        case QEvent::Leave:
            m_handShown = false;
            m_viewport->unsetCursor();
            break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
