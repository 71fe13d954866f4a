#include "builders/ui/attribute_builder.h"

#include "common/ui/string_grid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>

TF_GuoL_FuZhu_2::TF_GuoL_FuZhu_2(const Get_Bmp_Inf &pictures, const GridData &drawGrid, QWidget *parent)
    : BuilderWindow(pictures, parent)
{
    setObjectName(QStringLiteral("TF_GuoL_FuZhu_2"));
    rangeLabel()->setObjectName(QStringLiteral("Label13"));
    setDrawGrid(&drawGrid);

    using K = ConditionKind;
    buildKindPage(K::SumTail)->addStretch(1);
    sub(K::SumTail, 0).grid->setObjectName(QStringLiteral("Tj_01_Grid_1"));
    buildKindPage(K::Span)->addStretch(1);
    sub(K::Span, 0).grid->setObjectName(QStringLiteral("Tj_02_Grid_1"));
    buildKindPage(K::OrderCode)->addStretch(1);
    buildKindPage(K::Runs)->addStretch(1);
    buildKindPage(K::Routes)->addStretch(1);
    buildKindPage(K::BigMiddleSmall)->addStretch(1);

    struct SetsPage
    {
        ConditionKind kind;
        QStringList names;
        QStringList labels;
        const char *combo;
    };
    const SetsPage setsPages[] = {
        {K::FuGeZhong,
         {QStringLiteral("FuGeZh_Fu"), QStringLiteral("FuGeZh_Ge"), QStringLiteral("FuGeZh_Zh")},
         {QStringLiteral("复码："), QStringLiteral("隔码："), QStringLiteral("中码：")},
         "Vennor_FuGeZhong"},
        {K::LinGuChuan,
         {QStringLiteral("LinGuCh_Lin"), QStringLiteral("LinGuCh_Gu"), QStringLiteral("LinGuCh_Ch")},
         {QStringLiteral("邻码："), QStringLiteral("孤码："), QStringLiteral("传码：")},
         "Vennor_LinGuChuan"},
        {K::ReWenLeng,
         {QStringLiteral("ReWenLin_Re"), QStringLiteral("ReWenLin_Wen"), QStringLiteral("ReWenLin_Lin")},
         {QStringLiteral("热码："), QStringLiteral("温码："), QStringLiteral("冷码：")},
         "Vennor_RWL"},
    };
    for (const SetsPage &p : setsPages) {
        QBoxLayout *page = buildKindPage(p.kind);
        // The combo is always selectable: the sets shown are what a new row
        // is written with, whichever sub-conditions are checked.
        addSetsPanel(p.kind, page, p.names, p.labels, p.combo);
        page->addStretch(1);
    }
    Setup_For_Kind(K::SumTail);
}
