#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>

class QPixmap;
class QTreeWidget;
class QWidget;

// Flag cells ("1"/"0") of a list: drawn as the pictures 1.bmp/0.bmp and
// toggled by a click on the picture only, with the hand cursor while the
// pointer is over one. A click elsewhere in the row just selects it, so a
// row can be picked without switching it on or off by accident.
class FlagColumns : public QObject
{
  public:
    static constexpr int kIconSize = 12;

    // toggled(row, column) changes the flag in the caller's data and the
    // list item; the pictures belong to the caller (they may be released).
    FlagColumns(QTreeWidget *list, QList<int> columns, const QPixmap *on, const QPixmap *off,
                std::function<void(int row, int column)> toggled);

    // A flag column while the flags are active.
    bool isFlagColumn(int column) const { return m_active && m_columns.contains(column); }
    // Inactive flag columns show their text ("1"/"0") and do not toggle: a
    // list whose flags mean nothing in some mode (the set statistics'
    // union) switches them off.
    void setActive(bool active);
    bool isActive() const { return m_active; }
    // The picture's place in a cell of the column (viewport coordinates).
    QRect iconRect(int column, const QRect &cellRect) const;
    // Pointer at pos: shows the hand over a picture; true when it is.
    bool hover(const QPoint &pos);
    // A press where hover() last showed the hand flips that flag.
    bool toggle();

    const QPixmap *picture(bool on) const { return on ? m_on : m_off; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    // Null once the list is being destroyed.
    QTreeWidget *m_list;
    QPointer<QWidget> m_viewport;
    QList<int> m_columns;
    const QPixmap *m_on;
    const QPixmap *m_off;
    std::function<void(int, int)> m_toggled;
    bool m_handShown = false;
    bool m_active = true;
    QPoint m_point;
};
