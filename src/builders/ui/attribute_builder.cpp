#include "builders/ui/attribute_builder.h"

#include "common/ui/string_grid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

TF_GuoL_FuZhu_2::TF_GuoL_FuZhu_2(const Get_Bmp_Inf &pictures, const GridData &drawGrid, QWidget *parent)
    : BuilderWindow(pictures, parent)
{
    setObjectName(QStringLiteral("TF_GuoL_FuZhu_2"));
    rangeLabel->setObjectName(QStringLiteral("Label13"));
    setDrawGrid(&drawGrid);

    buildKindPage(10, "P_Cmd_2_01", QStringLiteral("合值"))->addStretch(1);
    sub(10, 0).grid->setObjectName(QStringLiteral("Tj_01_Grid_1"));
    buildKindPage(11, "P_Cmd_2_02", QStringLiteral("跨度"))->addStretch(1);
    sub(11, 0).grid->setObjectName(QStringLiteral("Tj_02_Grid_1"));
    buildKindPage(12, "P_Cmd_2_03", QStringLiteral("群号"))->addStretch(1);
    buildKindPage(13, "P_Cmd_2_04", QStringLiteral("连号"))->addStretch(1);
    buildKindPage(14, "P_Cmd_2_05", QStringLiteral("012路"))->addStretch(1);
    buildKindPage(15, "P_Cmd_2_06", QStringLiteral("大中小"))->addStretch(1);

    struct SetsPage
    {
        int kind;
        const char *page;
        const char *tab;
        QStringList names;
        QStringList labels;
        const char *combo;
    };
    const SetsPage setsPages[] = {
        {16,
         "P_Cmd_2_07",
         "复隔中",
         {QStringLiteral("FuGeZh_Fu"), QStringLiteral("FuGeZh_Ge"), QStringLiteral("FuGeZh_Zh")},
         {QStringLiteral("复码："), QStringLiteral("隔码："), QStringLiteral("中码：")},
         "Vennor_FuGeZhong"},
        {17,
         "P_Cmd_2_08",
         "邻孤传",
         {QStringLiteral("LinGuCh_Lin"), QStringLiteral("LinGuCh_Gu"), QStringLiteral("LinGuCh_Ch")},
         {QStringLiteral("邻码："), QStringLiteral("孤码："), QStringLiteral("传码：")},
         "Vennor_LinGuChuan"},
        {18,
         "P_Cmd_2_10",
         "热温冷",
         {QStringLiteral("ReWenLin_Re"), QStringLiteral("ReWenLin_Wen"), QStringLiteral("ReWenLin_Lin")},
         {QStringLiteral("热码："), QStringLiteral("温码："), QStringLiteral("冷码：")},
         "Vennor_RWL"},
    };
    for (const SetsPage &p : setsPages) {
        QBoxLayout *page = buildKindPage(p.kind, p.page, QString::fromUtf8(p.tab));
        // The combo is always selectable: the sets shown are what a new row
        // is written with, whichever sub-conditions are checked.
        addSetsPanel(p.kind, page, p.names, p.labels, p.combo);
        page->addStretch(1);
    }
    Setup_For_Kind(10);
}
