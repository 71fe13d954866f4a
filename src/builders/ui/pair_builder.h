#pragma once

#include "builders/ui/builder_window.h"

class TF_TjcanShu;

// The position-pair and skew builder (KindBuilder::Pair): rows of 位和,
// 位合, 任意位合, 位差 and 偏态. Their values are mostly picked in the
// value chooser, which opens when the user enters a value edit; the
// 任意位合 page shows the 复隔中 sets of the pair-sum tails of the latest
// draws.
class TF_GuoL_FuZhu_3 : public BuilderWindow
{
    Q_OBJECT
  public:
    // drawGrid: the main window's draw grid; chooser: fills the value edits.
    TF_GuoL_FuZhu_3(const Get_Bmp_Inf &pictures, const GridData &drawGrid, TF_TjcanShu &chooser,
                    QWidget *parent = nullptr);
};
