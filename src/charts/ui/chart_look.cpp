#include "charts/ui/chart_look.h"

#include "charts/skew_chart.h"
#include "charts/slant_chart.h"

using namespace Charts;

const ChartLook *ChartLook::lookOf(const ChartFamily &family)
{
    // The looks are listed here rather than registered by their files: the
    // windows are a static library, whose files nothing else calls into
    // would be left out of the program.
    struct Row
    {
        const ChartFamily &(*family)();
        const ChartLook &(*look)();
    };
    static const Row rows[] = {
        {skewFamily, skewLook},
        {slantFamily, slantLook},
    };
    for (const Row &row : rows)
        if (&row.family() == &family)
            return &row.look();
    return nullptr;
}
