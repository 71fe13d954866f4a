#include "store/ui/select_lottery.h"

#include "common/ui/msg.h"
#include "common/ui/named_button.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The values are the tree's column indexes and must keep the order of the header labels.
enum Column { ColNumber, ColName, ColCategory, ColId, ColDigits };

// Running number in small grey, the other columns bold.
class CatalogueDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the option from the model, so it comes first; run later, it could
        // overwrite the font and colour set here.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == ColNumber) {
            option->font.setPointSize(10);
            option->palette.setColor(QPalette::Text, QColor(128, 128, 128));
        } else {
            option->font.setBold(true);
        }
    }
};

} // namespace

TF_SelectCP::TF_SelectCP(DrawStore *store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("TF_SelectCP"));
    setWindowTitle(QStringLiteral("彩票选择"));
    m_lotteryList = new QTreeWidget(this);
    m_lotteryList->setObjectName(QStringLiteral("ListView_Tj"));
    m_lotteryList->setRootIsDecorated(false);
    m_lotteryList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lotteryList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lotteryList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lotteryList->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("彩票名称"),
                                    QStringLiteral("类别"), QStringLiteral("唯1标识码"),
                                    QStringLiteral("号码个数")});
    m_lotteryList->setItemDelegate(new CatalogueDelegate(m_lotteryList));
    m_lotteryList->setColumnWidth(ColNumber, 40);
    m_lotteryList->setColumnWidth(ColName, 180);
    m_lotteryList->setColumnWidth(ColCategory, 60);
    m_lotteryList->hideColumn(ColId);
    m_lotteryList->hideColumn(ColDigits);
    m_lotteryList->headerItem()->setTextAlignment(ColName, Qt::AlignCenter);
    m_lotteryList->headerItem()->setTextAlignment(ColCategory, Qt::AlignCenter);
    connect(m_lotteryList, &QTreeWidget::itemDoubleClicked, this, [this] { openSelectedLottery(); });

    auto *ok = namedButton(QStringLiteral("确认"), "Btn_Ok", this);
    auto *add = namedButton(QStringLiteral("新增"), "Btn_Add", this);
    auto *del = namedButton(QStringLiteral("删除"), "Btn_Delete", this);
    auto *cancel = namedButton(QStringLiteral("取消"), "Btn_Cancel", this);
    connect(ok, &QPushButton::clicked, this, &TF_SelectCP::openSelectedLottery);
    connect(add, &QPushButton::clicked, this, &TF_SelectCP::askNewLottery);
    connect(del, &QPushButton::clicked, this, &TF_SelectCP::deleteSelectedLottery);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lotteryList);
    layout->addLayout(buttons);
    resize(340, 300);
}

// The name is set before fillList, which uses it to pick the row to select. Resetting m_chosen
// keeps an earlier choice from surviving a dialog that is cancelled this time.
void TF_SelectCP::prepare(const QString &currentName)
{
    m_currentName = currentName;
    m_chosen.reset();
    fillList();
}

void TF_SelectCP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_lotteryList->setFocus();
}

void TF_SelectCP::appendItem(const LotteryInfo &info, bool withDigits)
{
    auto *item = new QTreeWidgetItem(m_lotteryList);
    item->setText(ColNumber, QString::number(m_lotteryList->topLevelItemCount()));
    item->setText(ColName, info.name);
    item->setText(ColCategory, info.category);
    item->setText(ColId, QString::number(info.id));
    if (withDigits)
        item->setText(ColDigits, QString::number(info.digits));
    item->setTextAlignment(ColName, Qt::AlignCenter);
    item->setTextAlignment(ColCategory, Qt::AlignCenter);
}

void TF_SelectCP::fillList()
{
    m_lotteryList->clear();
    const Result<QList<LotteryInfo>> rows = m_store->listCatalogue();
    if (!rows) {
        Msg::critical(this, rows.error());
        return;
    }
    for (const LotteryInfo &row : *rows)
        appendItem(row, true);
    for (int i = 0; i < m_lotteryList->topLevelItemCount(); ++i) {
        if (m_lotteryList->topLevelItem(i)->text(ColName) == m_currentName) {
            m_lotteryList->setCurrentItem(m_lotteryList->topLevelItem(i));
            break;
        }
    }
}

void TF_SelectCP::openSelectedLottery()
{
    QTreeWidgetItem *item = m_lotteryList->currentItem();
    if (!item || !item->isSelected()) {
        Msg::info(this, QStringLiteral("请选择 要调出的彩种!"));
        return;
    }
    LotteryInfo info{item->text(ColName), item->text(ColCategory), item->text(ColId).toLongLong(), 3};
    if (item->text(ColDigits).isEmpty()) {
        // Added since the list was filled: the catalogue row holds the
        // digit count the database gave it (three stays when it cannot be read).
        const Result<std::optional<LotteryInfo>> stored = m_store->lookupLottery(info.name);
        if (stored && stored->has_value())
            info.digits = (*stored)->digits;
    } else {
        info.digits = item->text(ColDigits).toInt();
    }
    m_chosen = info;
    accept();
}

void TF_SelectCP::askNewLottery()
{
    if (!m_add)
        m_add = new TF_Cpadd(this);
    m_add->askNew();
}

void TF_SelectCP::deleteSelectedLottery()
{
    QTreeWidgetItem *item = m_lotteryList->currentItem();
    if (!item || !item->isSelected()) {
        Msg::info(this, QStringLiteral("没有选择任何 需要删除的数据"));
        return;
    }
    if (!Msg::question(this, QStringLiteral("您确定要删除吗?"), QStringLiteral("提示"),
                       Msg::Buttons::OkCancel))
        return;
    const LotteryInfo info{item->text(ColName), item->text(ColCategory), item->text(ColId).toLongLong(), 3};
    if (const Status deleted = m_store->deleteLottery(info); !deleted) {
        Msg::critical(this, deleted.error());
        return;
    }
    delete item; // the other running numbers stay as they are
}

bool TF_SelectCP::nameListed(const QString &name) const
{
    for (int i = 0; i < m_lotteryList->topLevelItemCount(); ++i)
        if (m_lotteryList->topLevelItem(i)->text(ColName) == name)
            return true;
    return false;
}

bool TF_SelectCP::addLottery(const QString &name, const QString &category)
{
    qint64 id = m_lotteryList->topLevelItemCount();
    for (;;) {
        const Result<bool> used = m_store->idExists(id);
        if (!used) {
            Msg::critical(this, used.error());
            return false;
        }
        if (!*used)
            break;
        ++id;
    }
    if (const Status added = m_store->addLottery(name, category, id); !added) {
        Msg::critical(this, added.error());
        return false;
    }
    appendItem({name, category, id, 3}, false);
    return true;
}

TF_Cpadd::TF_Cpadd(TF_SelectCP *owner)
    : QDialog(owner)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("TF_Cpadd"));
    setWindowTitle(QStringLiteral("新增彩票"));
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("Cp_Name"));
    m_nameEdit->setMaxLength(20);
    m_categoryCombo = new QComboBox(this);
    m_categoryCombo->setObjectName(QStringLiteral("Cp_LeiBie"));
    m_categoryCombo->addItems({QStringLiteral("体彩"), QStringLiteral("福彩")});
    auto *ok = namedButton(QStringLiteral("确定"), "Btn_Ok", this);
    auto *cancel = namedButton(QStringLiteral("取消"), "Btn_Cancel", this);
    connect(ok, &QPushButton::clicked, this, &TF_Cpadd::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("彩票名称："), m_nameEdit);
    form->addRow(QStringLiteral("类别："), m_categoryCombo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TF_Cpadd::askNew()
{
    m_nameEdit->clear();
    exec();
}

void TF_Cpadd::confirm()
{
    const QString name = m_nameEdit->text();
    if (name.isEmpty()) {
        Msg::info(this, QStringLiteral("请输入 彩票名称!"));
        return;
    }
    if (m_owner->nameListed(name)) {
        Msg::info(this, QStringLiteral("彩票名称 有重复!"), QStringLiteral("提醒"));
        return;
    }
    if (m_owner->addLottery(name, m_categoryCombo->currentText()))
        accept();
}
