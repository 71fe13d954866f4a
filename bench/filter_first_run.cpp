// The first filter run of a process against the warm runs after it: the
// every-kind scheme over 000 … 999, timed once as the process's first run
// and then 50 times warm. Prints "first warm extra" in microseconds, extra
// being the first run less the fastest warm one. One process measures one
// first run; take the median of many, pinned to one core:
//
//   for i in $(seq 21); do taskset -c 3 build/bench/bench_filter_first_run; done | sort -n -k3
//
// --settle-heap first asks the allocator for one large block: glibc gathers
// the small blocks freed before (here by making the draw grid) at the first
// large request, about 0.2 ms that the first run would otherwise pay for
// whatever the process did before it.

#include "filter_scheme.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace FilterBench;

namespace {

using Clock = std::chrono::steady_clock;

double microseconds(Clock::time_point from)
{
    return std::chrono::duration<double, std::micro>(Clock::now() - from).count();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool settleHeap = argc > 1 && std::strcmp(argv[1], "--settle-heap") == 0;
    const ConditionList rows = everyKind();
    const QStringList bets = allNumbers();
    const GridData &grid = drawGrid();
    if (settleHeap) {
        void *volatile block = std::malloc(4096);
        std::free(block);
    }
    const Clock::time_point start = Clock::now();
    const FilterOutcome first = filterNumbers(rows, bets, {}, grid);
    const double firstRun = microseconds(start);
    if (first.status != FilterOutcome::Status::Done) {
        std::fputs("the run refuses the scheme: it would measure nothing\n", stderr);
        return 1;
    }
    double warm = firstRun;
    for (int i = 0; i < 50; ++i) {
        const Clock::time_point s = Clock::now();
        const FilterOutcome out = filterNumbers(rows, bets, {}, grid);
        warm = std::min(warm, microseconds(s));
        if (out.kept.size() != first.kept.size())
            return 1;
    }
    std::printf("%.1f %.1f %.1f\n", firstRun, warm, firstRun - warm);
    return 0;
}
