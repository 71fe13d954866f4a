#pragma once

// The real 福彩3D history the benchmarks measure on, as the main window
// shows it. The including target defines NUMYRA_SOURCE_DIR.

#include "attributes/vennor.h"
#include "common/text_file.h"
#include "session/draw_grid.h"

#include <QtGlobal>

namespace BenchHistory {

inline const GridData &realGrid()
{
    static const GridData grid = [] {
        const Result<QStringList> lines =
            TextFile::readLines(QStringLiteral(NUMYRA_SOURCE_DIR "/data/draws/fc3d.txt"));
        // Timings of an empty history would look fine and mean nothing.
        if (!lines)
            qFatal("%s", qPrintable(lines.error()));
        GridData g;
        VennorResult vennor;
        buildDrawGrid(g, *lines, 3, Vennor::defaultSeeds(), vennor);
        return g;
    }();
    return grid;
}

} // namespace BenchHistory
