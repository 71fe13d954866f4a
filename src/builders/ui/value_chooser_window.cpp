#include "builders/ui/value_chooser_window.h"

#include "builders/value_chooser.h"
#include "common/ui/msg.h"

#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 8;
constexpr int kItemWidth = 52;
constexpr int kItemHeight = 20;

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter would click one
    // of them; with this off, Enter triggers none.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TF_TjcanShu::TF_TjcanShu(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("F_TjcanShu"));
    setWindowTitle(QStringLiteral("请选择"));
    setModal(true);

    auto *group = new QGroupBox(QStringLiteral("选择号码"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    m_valueList = new QListWidget(group);
    m_valueList->setObjectName(QStringLiteral("M_List"));
    // Eight columns of check boxes, filled row by row.
    m_valueList->setViewMode(QListView::ListMode);
    m_valueList->setFlow(QListView::LeftToRight);
    m_valueList->setWrapping(true);
    m_valueList->setResizeMode(QListView::Adjust);
    m_valueList->setGridSize(QSize(kItemWidth, kItemHeight));
    // Each item sized by its own text: with one size for all, Qt elides
    // the wider signed values ("-9") to nothing.
    m_valueList->setUniformItemSizes(false);
    m_valueList->setSelectionMode(QAbstractItemView::NoSelection);
    m_valueList->setFixedSize(kColumns * kItemWidth + 24, 13 * kItemHeight + 6);
    auto *gv = new QVBoxLayout(group);
    gv->addWidget(m_valueList);

    m_selectAllButton = button(QStringLiteral("全选"), "Btn_01", this);
    m_selectNoneButton = button(QStringLiteral("全不选"), "Btn_03", this);
    m_invertButton = button(QStringLiteral("反选"), "Btn_02", this);
    m_okButton = button(QStringLiteral("确定"), "Btn_Ok", this);
    m_cancelButton = button(QStringLiteral("取消"), "Btn_Close", this);

    auto *rangePanel = new QWidget(this);
    rangePanel->setObjectName(QStringLiteral("Panel1"));
    auto *rh = new QHBoxLayout(rangePanel);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->addWidget(new QLabel(QStringLiteral("范围："), rangePanel));
    m_rangeStart = new QComboBox(rangePanel);
    m_rangeStart->setObjectName(QStringLiteral("box_Beg_M"));
    m_rangeEnd = new QComboBox(rangePanel);
    m_rangeEnd->setObjectName(QStringLiteral("box_End_m"));
    for (QComboBox *box : {m_rangeStart, m_rangeEnd})
        box->setMinimumWidth(64);
    rh->addWidget(m_rangeStart);
    rh->addWidget(new QLabel(QStringLiteral("至"), rangePanel));
    rh->addWidget(m_rangeEnd);
    m_countLabel = new QLabel(QStringLiteral("0 条"), rangePanel);
    m_countLabel->setObjectName(QStringLiteral("Label3"));
    rh->addSpacing(12);
    rh->addWidget(m_countLabel);
    rh->addStretch(1);

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_selectAllButton, m_selectNoneButton, m_invertButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto *v = new QVBoxLayout(this);
    v->addWidget(group);
    v->addWidget(rangePanel);
    v->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_selectAllButton, &QPushButton::clicked, this, [this] { setAllTicks(true); });
    connect(m_selectNoneButton, &QPushButton::clicked, this, [this] { setAllTicks(false); });
    connect(m_invertButton, &QPushButton::clicked, this, &TF_TjcanShu::invertTicks);
    connect(m_okButton, &QPushButton::clicked, this, &TF_TjcanShu::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_rangeStart, &QComboBox::currentIndexChanged, this, &TF_TjcanShu::tickRange);
    connect(m_rangeEnd, &QComboBox::currentIndexChanged, this, &TF_TjcanShu::tickRange);
    connect(m_valueList, &QListWidget::itemChanged, this, &TF_TjcanShu::updateCount);
}

void TF_TjcanShu::Fill_Chooser(int start, int end, const QString &list, bool pad, const QString &current)
{
    const QStringList values = Builders::chooserItems(start, end, list, pad);
    const QList<bool> ticks = Builders::chooserTicks(values, current);
    {
        const QSignalBlocker blockList(m_valueList);
        const QSignalBlocker blockStart(m_rangeStart);
        const QSignalBlocker blockEnd(m_rangeEnd);
        m_valueList->clear();
        for (int i = 0; i < values.size(); ++i) {
            auto *item = new QListWidgetItem(values.at(i), m_valueList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(ticks.at(i) ? Qt::Checked : Qt::Unchecked);
        }
        for (QComboBox *box : {m_rangeStart, m_rangeEnd}) {
            box->clear();
            box->addItems(values);
            // No range chosen yet: the ticks of current stay.
            box->setCurrentIndex(-1);
        }
    }
    updateCount();
}

// exec() blocks until the dialog closes, and its return code is not needed: m_result is emptied on
// show and set only by confirm(), which refuses an empty choice. An empty return therefore means
// that the user cancelled.
QString TF_TjcanShu::choose(int start, int end, const QString &list, bool pad, const QString &current)
{
    Fill_Chooser(start, end, list, pad, current);
    exec();
    return m_result;
}

QStringList TF_TjcanShu::items() const
{
    QStringList out;
    for (int i = 0; i < m_valueList->count(); ++i)
        out.append(m_valueList->item(i)->text());
    return out;
}

QStringList TF_TjcanShu::tickedItems() const
{
    QStringList out;
    for (int i = 0; i < m_valueList->count(); ++i)
        if (m_valueList->item(i)->checkState() == Qt::Checked)
            out.append(m_valueList->item(i)->text());
    return out;
}

void TF_TjcanShu::setAllTicks(bool ticked)
{
    const QSignalBlocker block(m_valueList);
    for (int i = 0; i < m_valueList->count(); ++i)
        m_valueList->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    updateCount();
}

void TF_TjcanShu::invertTicks()
{
    const QSignalBlocker block(m_valueList);
    for (int i = 0; i < m_valueList->count(); ++i) {
        QListWidgetItem *item = m_valueList->item(i);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
    updateCount();
}

void TF_TjcanShu::tickRange()
{
    const int from = m_rangeStart->currentIndex();
    const int to = m_rangeEnd->currentIndex();
    if (from < 0 || to < 0)
        return;
    const QSignalBlocker block(m_valueList);
    for (int i = 0; i < m_valueList->count(); ++i)
        m_valueList->item(i)->setCheckState(i >= from && i <= to ? Qt::Checked : Qt::Unchecked);
    updateCount();
}

void TF_TjcanShu::confirm()
{
    // Ticked values 3, 5 and 7 become "3 5 7". With nothing ticked the string is empty, and the
    // dialog stays open after the message.
    const QString chosen = tickedItems().join(u' ');
    if (chosen.isEmpty()) {
        Msg::info(this, QStringLiteral("请选择值!"));
        return;
    }
    m_result = chosen;
    accept();
}

void TF_TjcanShu::updateCount()
{
    m_countLabel->setText(QString::number(tickedItems().size()) + QStringLiteral(" 条"));
}

void TF_TjcanShu::showEvent(QShowEvent *event)
{
    m_result.clear();
    QDialog::showEvent(event);
}

void TF_TjcanShu::setVisible(bool visible)
{
    // Centred before the show, so that the fit to the screen that every
    // window gets as it is shown (ScreenFit) comes after it.
    if (visible)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    QDialog::setVisible(visible);
}

void TF_TjcanShu::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+Q closes without a result, as 取消 does.
    if (event->key() == Qt::Key_Q && event->modifiers().testFlag(Qt::ControlModifier)) {
        reject();
        return;
    }
    // Other keys keep QDialog's handling, so Escape still rejects.
    QDialog::keyPressEvent(event);
}
