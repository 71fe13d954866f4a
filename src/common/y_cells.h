#pragma once

#include "common/grid_data.h"

#include <QString>

// Value grids show each value as a picture named "Y" + value (chosen) or
// "N" + value (not chosen). These read and set the choice in the texts.

// Every non-empty cell becomes "Y" + its value when the value is one of
// the blank-separated words of values, else "N" + its value (the value is
// the text after the first character).
void Mark_Y_Cells(GridData &grid, const QString &values);

// The values of the chosen cells, row by row, each followed by separator.
QString Collect_Y_Cells(const GridData &grid, const QString &separator);
