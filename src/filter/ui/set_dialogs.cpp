#include "filter/ui/set_dialogs.h"

#include "common/ui/centre.h"
#include "common/ui/msg.h"
#include "filter/number_sets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Starts at 0 without gaps, so currentIndex() can be used as the category without a lookup.
QStringList categoryItems()
{
    QStringList items;
    for (int k = 0; k <= kMaxVennorCategory; ++k)
        items.append(categoryText(k));
    return items;
}

QComboBox *newCategoryCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("Jiao_Ji_LeiBie"));
    combo->addItems(categoryItems());
    // Enough for categories 0 to 18 to show without scrolling.
    combo->setMaxVisibleItems(19);
    return combo;
}

} // namespace

TF_Jiaoji_Frm::TF_Jiaoji_Frm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Jiaoji_Frm"));
    setWindowTitle(QStringLiteral("大底交集"));
    setModal(true);

    m_nameLabel = new QLabel(QStringLiteral("交集名称："), this);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameCombo = new QComboBox(this);
    m_nameCombo->setObjectName(QStringLiteral("Jiao_Ji_Name"));
    m_nameCombo->setEditable(true);
    m_nameCombo->setInsertPolicy(QComboBox::NoInsert);
    m_nameCombo->addItems(nameItems());
    m_nameCombo->setMaxVisibleItems(16);
    m_nameCombo->setMinimumWidth(170);
    m_categoryLabel = new QLabel(QStringLiteral("Vennor参数："), this);
    m_categoryLabel->setObjectName(QStringLiteral("categoryLabel"));
    m_categoryCombo = newCategoryCombo(this);
    m_countLabel = new QLabel(QStringLiteral("共: 0 注"), this);
    m_countLabel->setObjectName(QStringLiteral("zhu_shu_value"));
    m_countLabel->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;"));
    auto *okButton = new QPushButton(QStringLiteral("确定"), this);
    okButton->setObjectName(QStringLiteral("Btn_Ok"));
    okButton->setDefault(true);
    auto *cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("Btn_Cancel"));
    cancelButton->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->addWidget(m_nameLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(m_nameCombo, 0, 1);
    grid->addWidget(m_categoryLabel, 1, 0, Qt::AlignRight);
    grid->addWidget(m_categoryCombo, 1, 1);
    grid->addWidget(m_countLabel, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 10);
    v->addLayout(grid);
    v->addSpacing(6);
    v->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    // Enter is the dialog's, not the combo's: the combo would put the text
    // of its current item back in place of the name shown.
    m_nameCombo->lineEdit()->installEventFilter(this);
    connect(m_categoryCombo, &QComboBox::activated, this, &TF_Jiaoji_Frm::categoryChosen);
    connect(okButton, &QPushButton::clicked, this, &TF_Jiaoji_Frm::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The "D" names come first so that item k belongs to category k; categoryChosen() and
// SetPages::addBetListToIntersection() rely on this. New presets belong at the end.
QStringList TF_Jiaoji_Frm::nameItems()
{
    QStringList items;
    for (int k = 0; k <= kMaxVennorCategory; ++k)
        items.append(QStringLiteral("D") + QString::number(k));
    // Number tables players keep as bases; only names, the numbers come
    // from the bet list or a file.
    items += {QStringLiteral("直选1000注表"), QStringLiteral("组六120注表"), QStringLiteral("组三90注表"),
              QStringLiteral("豹子10注表"),   QStringLiteral("对子270注表"), QStringLiteral("杂六720注表"),
              QStringLiteral("顺子8注表"),    QStringLiteral("大小注表"),    QStringLiteral("奇偶注表"),
              QStringLiteral("质合注表"),     QStringLiteral("和值注表")};
    return items;
}

void TF_Jiaoji_Frm::proposeName(const QString &name)
{
    // The current item follows the name, so that nothing the combo does
    // with its current item brings back an earlier name.
    m_nameCombo->setCurrentIndex(m_nameCombo->findText(name));
    m_nameCombo->setEditText(name);
}

bool TF_Jiaoji_Frm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_nameCombo->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirm();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Jiaoji_Frm::setCount(qsizetype count)
{
    m_countLabel->setText(QStringLiteral("共: ") + QString::number(count) + QStringLiteral(" 注"));
}

void TF_Jiaoji_Frm::setStaging(bool staging)
{
    setWindowTitle(staging ? QStringLiteral("转入暂存区") : QStringLiteral("大底交集"));
    m_nameLabel->setText(staging ? QStringLiteral("名称") : QStringLiteral("交集名称："));
    m_categoryLabel->setVisible(!staging);
    m_categoryCombo->setVisible(!staging);
}

bool TF_Jiaoji_Frm::ask(QWidget *over)
{
    execOver(this, over);
    return m_confirmed;
}

QString TF_Jiaoji_Frm::categoryText() const
{
    return ::categoryText(m_categoryCombo->currentIndex());
}

void TF_Jiaoji_Frm::setCategory(int index)
{
    m_categoryCombo->setCurrentIndex(index);
}

void TF_Jiaoji_Frm::setCategoryEnabled(bool enabled)
{
    m_categoryCombo->setEnabled(enabled);
}

void TF_Jiaoji_Frm::categoryChosen(int index)
{
    if (index >= 0 && index < m_nameCombo->count())
        m_nameCombo->setCurrentIndex(index);
}

void TF_Jiaoji_Frm::confirm()
{
    const QString name = m_nameCombo->currentText().trimmed();
    if (name.isEmpty()) {
        Msg::info(this, QStringLiteral("请输入 交集名称"));
        return;
    }
    m_name = name;
    m_confirmed = true;
    accept();
}

void TF_Jiaoji_Frm::showEvent(QShowEvent *event)
{
    m_confirmed = false;
    QDialog::showEvent(event);
    // After the window manager has activated the dialog.
    QTimer::singleShot(0, m_nameCombo, [this] {
        m_nameCombo->setFocus();
        m_nameCombo->lineEdit()->selectAll();
    });
}

TF_VennorConvert::TF_VennorConvert(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_VennorConvert"));
    setWindowTitle(QStringLiteral("生成开奖号码"));
    setModal(true);

    auto *label = new QLabel(QStringLiteral("Vennor参数："), this);
    m_categoryCombo = newCategoryCombo(this);
    auto *generateButton = new QPushButton(QStringLiteral("生成"), this);
    generateButton->setObjectName(QStringLiteral("Guo_Lv_Btn"));
    generateButton->setDefault(true);
    // Shown whole, wrapped to the dialog's width.
    auto *helpText =
        new QLabel(QStringLiteral("生成开奖号码：系统根据Vennor参数和Vennor号码智能搜索到开奖号码"
                                  "（生成的结果会自动显示在 开奖号码 区）"),
                   this);
    helpText->setObjectName(QStringLiteral("Memo1"));
    helpText->setWordWrap(true);
    helpText->setStyleSheet(QStringLiteral("color: rgb(22, 77, 137);"));

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_categoryCombo, 1);
    row->addWidget(generateButton);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 8);
    v->addLayout(row);
    v->addWidget(helpText);
    // As high as the wrapped explanation needs at the dialog's width.
    setFixedWidth(kWidth);
    setFixedHeight(v->totalHeightForWidth(kWidth));

    connect(generateButton, &QPushButton::clicked, this, &TF_VennorConvert::generateNumbers);
}

void TF_VennorConvert::generateNumbers()
{
    if (m_generate && m_generate(m_categoryCombo->currentIndex()))
        accept();
}
