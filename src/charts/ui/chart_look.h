#pragma once

#include "charts/chart_family.h"
#include "common/ui/string_grid.h"

#include <QRect>

class ChartPainter;
class QPainter;

// How the charts of one family are painted on the chart grid: each cell,
// and the block of cells a merged caption covers. The plain charts' look
// is the painter's own; a family whose charts paint differently has its
// look in a file of its own (skew_look.cpp, slant_look.cpp), drawn with
// the painter's fonts, colours and pictures, and one row in lookOf.
class ChartLook
{
  public:
    virtual ~ChartLook() = default;

    virtual void paintCell(const ChartPainter &painter, QPainter &p, const StringGrid &grid, int row, int col,
                           const QRect &rect) const = 0;
    // The block one merged caption covers (columns x, rows y), or an empty
    // rectangle.
    virtual QRect mergedBlock(const ChartPainter &painter, const GridData &grid, int row, int col) const = 0;

    // The look of family's charts; nullptr: the plain charts' look.
    static const ChartLook *lookOf(const Charts::ChartFamily &family);
};

// The looks of the families that paint differently, each in its file.
const ChartLook &skewLook();
const ChartLook &slantLook();
