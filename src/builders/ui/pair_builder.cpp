#include "builders/ui/pair_builder.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTabWidget>

TF_GuoL_FuZhu_3::TF_GuoL_FuZhu_3(const Get_Bmp_Inf &pictures, const GridData &drawGrid, TF_TjcanShu &chooser,
                                 QWidget *parent)
    : BuilderWindow(pictures, parent)
{
    setObjectName(QStringLiteral("TF_GuoL_FuZhu_3"));
    rangeLabel->setObjectName(QStringLiteral("Label13"));
    setDrawGrid(&drawGrid);
    setValueChooser(&chooser);

    buildKindPage(19, "P_Cmd_3_01", QStringLiteral("位和"))->addStretch(1);
    buildKindPage(20, "P_Cmd_3_02", QStringLiteral("位合"))->addStretch(1);
    QBoxLayout *anyTail = buildKindPage(21, "P_Cmd_3_03", QStringLiteral("任意位合"));
    // The combo is always selectable: the sets are written into every
    // 任意位合 row, the category only with the 复隔中-type conditions.
    addSetsPanel(
        21, anyTail, {QStringLiteral("Fugezh_Fu"), QStringLiteral("Fugezh_Ge"), QStringLiteral("Fugezh_zh")},
        {QStringLiteral("复码："), QStringLiteral("隔码："), QStringLiteral("中码：")}, "Vennor_FuGeZhong");
    anyTail->addWidget(hintLabel(
        21, QStringLiteral("提示：只要号码的任意位合中含有一个组合在其中，便符合条件"), page(21)->widget(0)));
    anyTail->addStretch(1);
    buildKindPage(22, "P_Cmd_3_04", QStringLiteral("位差"))->addStretch(1);
    buildKindPage(23, "P_Cmd_3_05", QStringLiteral("偏态"))->addStretch(1);
    Setup_For_Kind(19);
}
