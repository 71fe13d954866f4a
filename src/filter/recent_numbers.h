#pragma once

#include "filter/tolerance.h"

#include <QtGlobal>
#include <algorithm>
#include <array>
#include <vector>

// The numbers among the last `periods` values of a series before a point
// that moves forward through it: what 已出号码 reads on each eve of a
// backtest. Each step adds the value coming in and drops the one going
// out, so a run over the whole series costs one step per value, whatever
// the period. Values below 0 (no number) are passed over.
class RecentNumbers
{
  public:
    RecentNumbers(std::vector<int> series, qint64 periods)
        : m_series(std::move(series))
        , m_periods(std::max<qint64>(periods, 0))
    {}

    // The numbers among series[before - periods … before - 1] (before past
    // the series' end stands for its end); before is meant to grow from
    // one call to the next (a smaller one counts again from the start).
    const NumberSet &before(qint64 before)
    {
        before = std::clamp<qint64>(before, 0, qint64(m_series.size()));
        if (before < m_end) {
            m_count.fill(0);
            m_numbers.reset();
            m_begin = m_end = 0;
        }
        for (; m_end < before; ++m_end)
            add(m_series[size_t(m_end)], 1);
        for (; m_begin < before - m_periods; ++m_begin)
            add(m_series[size_t(m_begin)], -1);
        return m_numbers;
    }

  private:
    void add(int value, int step)
    {
        if (value < 0 || value > 999)
            return;
        int &c = m_count[size_t(value)];
        c += step;
        m_numbers.set(size_t(value), c > 0);
    }

    std::vector<int> m_series;
    qint64 m_periods = 0;
    std::array<int, 1000> m_count{};
    NumberSet m_numbers;
    qint64 m_begin = 0; // the window is series[m_begin … m_end - 1]
    qint64 m_end = 0;
};
