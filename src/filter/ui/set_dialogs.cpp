#include "filter/ui/set_dialogs.h"

#include "common/ui/centre.h"
#include "common/ui/msg.h"
#include "filter/number_sets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QStringList categoryItems()
{
    QStringList items;
    for (int k = 0; k <= kMaxVennorCategory; ++k)
        items.append(categoryText(k));
    return items;
}

QComboBox *categoryCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("Jiao_Ji_LeiBie"));
    combo->addItems(categoryItems());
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

    Label_Name = new QLabel(QStringLiteral("交集名称："), this);
    Jiao_Ji_Name = new QComboBox(this);
    Jiao_Ji_Name->setObjectName(QStringLiteral("Jiao_Ji_Name"));
    Jiao_Ji_Name->setEditable(true);
    Jiao_Ji_Name->setInsertPolicy(QComboBox::NoInsert);
    Jiao_Ji_Name->addItems(nameItems());
    Jiao_Ji_Name->setMaxVisibleItems(16);
    Jiao_Ji_Name->setMinimumWidth(170);
    Label_LeiBie = new QLabel(QStringLiteral("Vennor参数："), this);
    Jiao_Ji_LeiBie = categoryCombo(this);
    zhu_shu_value = new QLabel(QStringLiteral("共: 0 注"), this);
    zhu_shu_value->setObjectName(QStringLiteral("zhu_shu_value"));
    zhu_shu_value->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0); font-weight: bold;"));
    Btn_Ok = new QPushButton(QStringLiteral("确定"), this);
    Btn_Ok->setObjectName(QStringLiteral("Btn_Ok"));
    Btn_Ok->setDefault(true);
    Btn_Cancel = new QPushButton(QStringLiteral("取消"), this);
    Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    Btn_Cancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->addWidget(Label_Name, 0, 0, Qt::AlignRight);
    grid->addWidget(Jiao_Ji_Name, 0, 1);
    grid->addWidget(Label_LeiBie, 1, 0, Qt::AlignRight);
    grid->addWidget(Jiao_Ji_LeiBie, 1, 1);
    grid->addWidget(zhu_shu_value, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btn_Ok);
    buttons->addWidget(Btn_Cancel);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 10);
    v->addLayout(grid);
    v->addSpacing(6);
    v->addLayout(buttons);
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));

    connect(Jiao_Ji_LeiBie, &QComboBox::activated, this, &TF_Jiaoji_Frm::Jiao_Ji_LeiBieChange);
    connect(Btn_Ok, &QPushButton::clicked, this, &TF_Jiaoji_Frm::Btn_OkClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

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

void TF_Jiaoji_Frm::setCount(qsizetype count)
{
    zhu_shu_value->setText(QStringLiteral("共: ") + QString::number(count) + QStringLiteral(" 注"));
}

void TF_Jiaoji_Frm::setStaging(bool staging)
{
    setWindowTitle(staging ? QStringLiteral("转入暂存区") : QStringLiteral("大底交集"));
    Label_Name->setText(staging ? QStringLiteral("名称") : QStringLiteral("交集名称："));
    Label_LeiBie->setVisible(!staging);
    Jiao_Ji_LeiBie->setVisible(!staging);
}

bool TF_Jiaoji_Frm::ask(QWidget *over)
{
    centreOver(this, over);
    exec();
    return m_confirmed;
}

QString TF_Jiaoji_Frm::categoryText() const
{
    return ::categoryText(Jiao_Ji_LeiBie->currentIndex());
}

void TF_Jiaoji_Frm::Jiao_Ji_LeiBieChange(int index)
{
    if (index >= 0 && index < Jiao_Ji_Name->count())
        Jiao_Ji_Name->setCurrentIndex(index);
}

void TF_Jiaoji_Frm::Btn_OkClick()
{
    const QString name = Jiao_Ji_Name->currentText().trimmed();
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
    QTimer::singleShot(0, Jiao_Ji_Name, [this] {
        Jiao_Ji_Name->setFocus();
        Jiao_Ji_Name->lineEdit()->selectAll();
    });
}

TF_VennorConvert::TF_VennorConvert(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_VennorConvert"));
    setWindowTitle(QStringLiteral("生成开奖号码"));
    setModal(true);

    auto *label = new QLabel(QStringLiteral("Vennor参数："), this);
    Jiao_Ji_LeiBie = categoryCombo(this);
    Guo_Lv_Btn = new QPushButton(QStringLiteral("生成"), this);
    Guo_Lv_Btn->setObjectName(QStringLiteral("Guo_Lv_Btn"));
    Guo_Lv_Btn->setDefault(true);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->viewport()->setAutoFillBackground(false);
    Memo1->setPlainText(QStringLiteral("生成开奖号码：系统根据Vennor参数和Vennor号码智能搜索到开\n"
                                       "奖号码（生成的结果会自动显示在 开奖号码 区）"));
    Memo1->setStyleSheet(QStringLiteral("color: rgb(22, 77, 137);"));
    Memo1->setFixedHeight(48);
    Memo1->setFocusPolicy(Qt::NoFocus);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(Jiao_Ji_LeiBie, 1);
    row->addWidget(Guo_Lv_Btn);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(12, 12, 12, 8);
    v->addLayout(row);
    v->addWidget(Memo1);
    setFixedSize(400, sizeHint().height());

    connect(Guo_Lv_Btn, &QPushButton::clicked, this, &TF_VennorConvert::Guo_Lv_BtnClick);
}

void TF_VennorConvert::Guo_Lv_BtnClick()
{
    if (m_generate && m_generate(Jiao_Ji_LeiBie->currentIndex()))
        accept();
}
