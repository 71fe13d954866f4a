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

enum Column { ColNumber, ColName, ColCategory, ColId, ColDigits };

// Running number in small grey, the other columns bold.
class CatalogueDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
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
    ListView_Tj = new QTreeWidget(this);
    ListView_Tj->setObjectName(QStringLiteral("ListView_Tj"));
    ListView_Tj->setRootIsDecorated(false);
    ListView_Tj->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView_Tj->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView_Tj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView_Tj->setHeaderLabels({QStringLiteral("序号"), QStringLiteral("彩票名称"), QStringLiteral("类别"),
                                  QStringLiteral("唯1标识码"), QStringLiteral("号码个数")});
    ListView_Tj->setItemDelegate(new CatalogueDelegate(ListView_Tj));
    ListView_Tj->setColumnWidth(ColNumber, 40);
    ListView_Tj->setColumnWidth(ColName, 180);
    ListView_Tj->setColumnWidth(ColCategory, 60);
    ListView_Tj->hideColumn(ColId);
    ListView_Tj->hideColumn(ColDigits);
    ListView_Tj->headerItem()->setTextAlignment(ColName, Qt::AlignCenter);
    ListView_Tj->headerItem()->setTextAlignment(ColCategory, Qt::AlignCenter);
    connect(ListView_Tj, &QTreeWidget::itemDoubleClicked, this, [this] { Btn_OkClick(); });

    auto *ok = namedButton(QStringLiteral("确认"), "Btn_Ok", this);
    auto *add = namedButton(QStringLiteral("新增"), "Btn_Add", this);
    auto *del = namedButton(QStringLiteral("删除"), "Btn_Delete", this);
    auto *cancel = namedButton(QStringLiteral("取消"), "Btn_Cancel", this);
    connect(ok, &QPushButton::clicked, this, &TF_SelectCP::Btn_OkClick);
    connect(add, &QPushButton::clicked, this, &TF_SelectCP::Btn_AddClick);
    connect(del, &QPushButton::clicked, this, &TF_SelectCP::Btn_DeleteClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(add);
    buttons->addWidget(del);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListView_Tj);
    layout->addLayout(buttons);
    resize(340, 300);
}

void TF_SelectCP::prepare(const QString &currentName)
{
    m_currentName = currentName;
    m_chosen.reset();
    fillList();
}

void TF_SelectCP::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ListView_Tj->setFocus();
}

void TF_SelectCP::appendItem(const LotteryInfo &info, bool withDigits)
{
    auto *item = new QTreeWidgetItem(ListView_Tj);
    item->setText(ColNumber, QString::number(ListView_Tj->topLevelItemCount()));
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
    ListView_Tj->clear();
    const Result<QList<LotteryInfo>> rows = m_store->listCatalogue();
    if (!rows) {
        Msg::critical(this, rows.error());
        return;
    }
    for (const LotteryInfo &row : *rows)
        appendItem(row, true);
    for (int i = 0; i < ListView_Tj->topLevelItemCount(); ++i) {
        if (ListView_Tj->topLevelItem(i)->text(ColName) == m_currentName) {
            ListView_Tj->setCurrentItem(ListView_Tj->topLevelItem(i));
            break;
        }
    }
}

void TF_SelectCP::Btn_OkClick()
{
    QTreeWidgetItem *item = ListView_Tj->currentItem();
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

void TF_SelectCP::Btn_AddClick()
{
    if (!m_add)
        m_add = new TF_Cpadd(this);
    m_add->Cp_Name->clear();
    m_add->exec();
}

void TF_SelectCP::Btn_DeleteClick()
{
    QTreeWidgetItem *item = ListView_Tj->currentItem();
    if (!item || !item->isSelected()) {
        Msg::info(this, QStringLiteral("没有选择任何 需要删除的数据"));
        return;
    }
    if (!Msg::question(this, QStringLiteral("您确定要删除吗?")))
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
    for (int i = 0; i < ListView_Tj->topLevelItemCount(); ++i)
        if (ListView_Tj->topLevelItem(i)->text(ColName) == name)
            return true;
    return false;
}

bool TF_SelectCP::addLottery(const QString &name, const QString &category)
{
    qint64 id = ListView_Tj->topLevelItemCount();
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
    Cp_Name = new QLineEdit(this);
    Cp_Name->setObjectName(QStringLiteral("Cp_Name"));
    Cp_Name->setMaxLength(20);
    Cp_LeiBie = new QComboBox(this);
    Cp_LeiBie->setObjectName(QStringLiteral("Cp_LeiBie"));
    Cp_LeiBie->addItems({QStringLiteral("体彩"), QStringLiteral("福彩")});
    auto *ok = namedButton(QStringLiteral("确定"), "Btn_Ok", this);
    auto *cancel = namedButton(QStringLiteral("取消"), "Btn_Cancel", this);
    connect(ok, &QPushButton::clicked, this, &TF_Cpadd::Btn_OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("彩票名称："), Cp_Name);
    form->addRow(QStringLiteral("类别："), Cp_LeiBie);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
}

void TF_Cpadd::Btn_OkClick()
{
    const QString name = Cp_Name->text();
    if (name.isEmpty()) {
        Msg::info(this, QStringLiteral("请输入 彩票名称!"));
        return;
    }
    if (m_owner->nameListed(name)) {
        Msg::info(this, QStringLiteral("彩票名称 有重复!"), QStringLiteral("提醒"));
        return;
    }
    if (m_owner->addLottery(name, Cp_LeiBie->currentText()))
        accept();
}
