#pragma once

#include "builders/ui/builder_window.h"

// The attribute and digit-class builder (KindBuilder::Attribute): rows of
// 合值 … 热温冷, one page per kind. The pages of 复隔中, 邻孤传 and 热温冷 show
// the digit sets of the latest draws of the category chosen there.
class TF_GuoL_FuZhu_2 : public BuilderWindow
{
    Q_OBJECT
  public:
    // drawGrid: the main window's draw grid, read for the digit sets.
    TF_GuoL_FuZhu_2(const Get_Bmp_Inf &pictures, const GridData &drawGrid, QWidget *parent = nullptr);
};
