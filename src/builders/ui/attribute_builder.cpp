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
    buildKindPages(KindBuilder::Attribute, [this, &setsPages](ConditionKind kind, QBoxLayout *page) {
        if (kind == K::SumTail)
            sub(kind, 0).grid->setObjectName(QStringLiteral("Tj_01_Grid_1"));
        if (kind == K::Span)
            sub(kind, 0).grid->setObjectName(QStringLiteral("Tj_02_Grid_1"));
        for (const SetsPage &p : setsPages)
            // The combo is always selectable: the sets shown are what a
            // new row is written with, whichever sub-conditions are checked.
            if (p.kind == kind)
                addSetsPanel(kind, page, p.names, p.labels, p.combo);
    });
    Setup_For_Kind(K::SumTail);
}
