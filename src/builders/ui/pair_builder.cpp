#include "builders/ui/pair_builder.h"

#include <QBoxLayout>
#include <QLabel>
#include <QTabWidget>

TF_GuoL_FuZhu_3::TF_GuoL_FuZhu_3(const Get_Bmp_Inf &pictures, const GridData &drawGrid, TF_TjcanShu &chooser,
                                 QWidget *parent)
    : BuilderWindow(pictures, parent)
{
    setObjectName(QStringLiteral("TF_GuoL_FuZhu_3"));
    rangeLabel()->setObjectName(QStringLiteral("Label13"));
    setDrawGrid(&drawGrid);
    setValueChooser(&chooser);

    using K = ConditionKind;
    buildKindPages(KindBuilder::Pair, [this](ConditionKind kind, QBoxLayout *page) {
        if (kind != K::AnyPairSumTails)
            return;
        // The combo is always selectable: the sets are written into every
        // 任意位合 row, the category only with the 复隔中-type conditions.
        addSetsPanel(kind, page,
                     {QStringLiteral("Fugezh_Fu"), QStringLiteral("Fugezh_Ge"), QStringLiteral("Fugezh_zh")},
                     {QStringLiteral("复码："), QStringLiteral("隔码："), QStringLiteral("中码：")},
                     "Vennor_FuGeZhong");
        page->addWidget(hintLabel(kind,
                                  QStringLiteral("提示：只要号码的任意位合中含有一个组合在其中，便符合条件"),
                                  this->page(kind)->widget(0)));
    });
    Setup_For_Kind(K::PairSums);
}
