#include "filter/ui/set_pages.h"

#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/table_list.h"
#include "filter/bet_list.h"
#include "filter/number_file.h"
#include "filter/number_sets.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

LinkLabel::LinkLabel(const QString &text, const QString &name, std::function<void()> onClick, QWidget *parent)
    : QLabel(text, parent)
    , m_onClick(std::move(onClick))
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: rgb(22, 77, 137);"));
}

void LinkLabel::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    setBold(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setBold(false);
    QLabel::leaveEvent(event);
}

// Acts on the press, not the release. A callback such as openBase() runs modal dialogs, so the
// base handler is reached only after they have closed.
void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_onClick)
        m_onClick();
    QLabel::mousePressEvent(event);
}

// --- the memo -------------------------------------------------------------

NumberMemo::NumberMemo(const QString &title, const char *name, const char *memoName, const char *columnsName,
                       QWidget *parent)
    : QGroupBox(title, parent)
{
    setObjectName(QLatin1String(name));

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QLatin1String(memoName));
    m_memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f = m_memo->font();
    f.setPointSize(10);
    m_memo->setFont(f);
    m_memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_memo, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showMenu(m_memo->viewport()->mapToGlobal(pos)); });

    m_columns = new QComboBox(this);
    m_columns->setObjectName(QLatin1String(columnsName));
    for (int k = 1; k <= 10; ++k)
        m_columns->addItem(QString::number(k));
    m_columns->setCurrentIndex(9);
    m_columns->setFixedWidth(46);
    connect(m_columns, &QComboBox::activated, this, &NumberMemo::columnsChosen);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("Memo_PopupMenu"));
    QAction *clear = m_menu->addAction(QStringLiteral("清空"));
    clear->setObjectName(QStringLiteral("N1"));
    connect(clear, &QAction::triggered, m_memo, &QPlainTextEdit::clear);
    QAction *copy = m_menu->addAction(QStringLiteral("全部复制"));
    copy->setObjectName(QStringLiteral("N3"));
    connect(copy, &QAction::triggered, this, [this] {
        QApplication::clipboard()->setText(m_memo->toPlainText());
        Msg::info(window(), QStringLiteral("已复制"));
    });

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    v->addWidget(m_memo, 1);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(3);
    m_buttons->addWidget(new QLabel(QStringLiteral("列数："), this));
    m_buttons->addWidget(m_columns);
    m_buttons->addStretch();
    v->addLayout(m_buttons);
}

void NumberMemo::addButton(QPushButton *button)
{
    m_buttons->addWidget(button);
}

QStringList NumberMemo::lines() const
{
    const QString text = m_memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

bool NumberMemo::isEmpty() const
{
    return lines().isEmpty();
}

QStringList NumberMemo::numbers() const
{
    return Numbers_Of_Memo(lines());
}

int NumberMemo::columns() const
{
    return m_columns->currentText().toInt();
}

void NumberMemo::layOut(const QStringList &numbers, int perLine)
{
    m_memo->setPlainText(Write_Number_Lines(numbers, perLine).join(QLatin1Char('\n')));
}

void NumberMemo::showNumbers(const QStringList &numbers, const QString &caption, int perLine)
{
    layOut(numbers, perLine);
    setTitle(caption + QStringLiteral(" (共:") + QString::number(numbers.size()) + QStringLiteral("注)"));
}

void NumberMemo::columnsChosen()
{
    if (!isEmpty())
        layOut(numbers(), columns());
}

void NumberMemo::showMenu(const QPoint &globalPos)
{
    const bool hasText = !m_memo->toPlainText().isEmpty();
    for (QAction *a : m_menu->actions())
        a->setEnabled(hasText);
    m_menu->popup(globalPos);
}

void NumberMemo::save()
{
    const QString chosen = Dialogs::saveFile(window(), QStringLiteral("另存为"), QString(),
                                             QStringLiteral("文本文件*.txt (*.txt)"));
    if (chosen.isEmpty())
        return;
    if (const Status written = TextFile::writeLines(betFileName(chosen), lines()); !written)
        Msg::critical(window(), written.error());
}

void NumberMemo::print()
{
    emit printRequested(numbers());
}

void NumberMemo::offerToBetList()
{
    const QStringList memoLines = lines();
    if (memoLines.isEmpty())
        return;
    emit betNumbersOffered(wordsOfMemo(memoLines));
    Msg::info(window(), QStringLiteral("已导入投注区"));
}

// --- pieces -----------------------------------------------------------------

namespace SetPage {

QVBoxLayout *pageLayout(QWidget *page, const char *name)
{
    page->setObjectName(QLatin1String(name));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    return layout;
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumHeight(24);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 12);
    return b;
}

// "[caption]" on the left, the link labels on the right.
QHBoxLayout *linkRow(const QString &caption, std::initializer_list<LinkLabel *> labels)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addStretch();
    for (LinkLabel *l : labels) {
        row->addWidget(l);
        row->addSpacing(6);
    }
    return row;
}

QTreeWidget *setList(const char *name, const QStringList &headers, std::initializer_list<int> widths,
                     QWidget *parent)
{
    QTreeWidget *list = newTableList(name, headers, parent);
    list->header()->setMinimumSectionSize(0);
    int c = 0;
    for (int w : widths)
        list->setColumnWidth(c++, w);
    return list;
}

// Adds or drops rows at the end and rewrites the texts instead of clearing the list, so the
// remaining items keep their selection. If the second of four sets is removed, the fourth item
// goes and the texts of the last two sets move up one row.
void syncRows(QTreeWidget *list, const QList<QStringList> &rows)
{
    // takeTopLevelItem() hands the item over to the caller, so it has to be deleted here.
    while (list->topLevelItemCount() > rows.size())
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
    while (list->topLevelItemCount() < rows.size()) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < list->columnCount(); ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
        list->addTopLevelItem(item);
    }
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows[i].size(); ++c)
            list->topLevelItem(i)->setText(c, rows[i][c]);
}

int selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

// Whatever is not "0" counts as on: "1" becomes "0", and so does an empty flag.
QString flipped(const QString &flag)
{
    return flag != u"0" ? QStringLiteral("0") : QStringLiteral("1");
}

std::optional<QStringList> openNumberFile(QWidget *parent)
{
    const QString chosen =
        Dialogs::openFile(parent, QStringLiteral("打开"), QString(), QStringLiteral("*.txt (*.txt)"));
    if (chosen.isEmpty())
        return std::nullopt;
    Result<QStringList> numbers = Read_Number_File(chosen);
    if (!numbers) {
        Msg::critical(parent, numbers.error());
        return std::nullopt;
    }
    return std::move(*numbers);
}

} // namespace SetPage
