#include "attributes/vennor.h"

#include <algorithm>

namespace {

// Forwards progress only when the value moves, so that a gauge is not
// repainted thousands of times for the same percentage.
class ProgressReporter
{
  public:
    explicit ProgressReporter(const VennorProgress &hooks)
        : m_hooks(hooks)
    {}
    void set(int percent)
    {
        if (percent != m_last && m_hooks.progress) {
            m_last = percent;
            m_hooks.progress(percent);
        }
    }
    void processEvents() const
    {
        if (m_hooks.processEvents)
            m_hooks.processEvents();
    }

  private:
    const VennorProgress &m_hooks;
    int m_last = -1;
};

// The usable digits of a seed, or false when the seed cannot serve.
bool seedDigits(const QString &seed, int digitCount, qint8 *out)
{
    const QString t = seed.trimmed();
    if (t.size() < digitCount)
        return false;
    for (int c = 0; c < digitCount; ++c) {
        const QChar ch = t.at(c);
        if (ch < u'0' || ch > u'9')
            return false;
        out[c] = qint8(ch.unicode() - u'0');
    }
    return true;
}

void drawDigits(const QString &number, int digitCount, qint8 *out)
{
    for (int c = 0; c < digitCount; ++c) {
        const QChar ch = c < number.size() ? number.at(c) : QChar(u'0');
        out[c] = (ch >= u'0' && ch <= u'9') ? qint8(ch.unicode() - u'0') : qint8(0);
    }
}

QString digitString(const qint8 *d, int count)
{
    QString s(count, Qt::Uninitialized);
    for (int c = 0; c < count; ++c)
        s[c] = QChar(u'0' + d[c]);
    return s;
}

// Digit c of a stored last value; an empty (or damaged) entry counts as 0.
int lastDigit(const QString &value, int c)
{
    if (c >= value.size())
        return 0;
    const QChar ch = value.at(c);
    return (ch >= u'0' && ch <= u'9') ? ch.unicode() - u'0' : 0;
}

// The sequence the levels are made from: the seeds, then every draw but
// the first; the last seed stands where the first draw would be. Returns
// how many seeds stand before the draws (1 when none could serve and the
// table starts at the first draw).
int buildSequence(const QStringList &seeds, const QStringList &draws, int d, ProgressReporter &report,
                  std::vector<qint8> &seq)
{
    const int n = int(draws.size());
    const int inputRows = int(seeds.size()) + n;
    seq.reserve(size_t(seeds.size() + n) * size_t(d));
    int row = 0;
    int seedCount = 0;
    for (const QString &seed : seeds) {
        seq.resize(seq.size() + size_t(d));
        if (seedDigits(seed, d, seq.data() + seq.size() - size_t(d)))
            ++seedCount;
        else
            seq.resize(seq.size() - size_t(d));
        if (row % 100 == 0)
            report.processEvents();
        report.set(row * 10 / inputRows);
        ++row;
    }
    int firstDraw = 1;
    if (seedCount == 0) {
        // Nothing stands before the first draw: start the table at it.
        seedCount = 1;
        firstDraw = 0;
    }
    for (int i = firstDraw; i < n; ++i) {
        seq.resize(seq.size() + size_t(d));
        drawDigits(draws.at(i), d, seq.data() + seq.size() - size_t(d));
        if (row % 100 == 0)
            report.processEvents();
        report.set(row * 10 / inputRows);
        ++row;
    }
    return seedCount;
}

// Level by level in place: walking downwards, entry i still holds the
// previous level when entry i + 1 needs it. Level k has values at
// indexes k + 1 … N − 1 only; what lies below is stale and never read.
// Keeps the shown levels and the last value of every level.
void buildLevels(std::vector<qint8> &level, int d, int levels, int groupCount, ProgressReporter &report,
                 std::vector<std::vector<qint8>> &shownLevels, std::vector<qint8> &lastValues)
{
    const int count = int(level.size()) / d; // N
    for (int k = 0; k < levels; ++k) {
        for (int i = count - 1; i >= k + 1; --i) {
            qint8 *cur = level.data() + size_t(i) * size_t(d);
            const qint8 *prev = cur - d;
            for (int c = 0; c < d; ++c) {
                const int v = cur[c] - prev[c];
                cur[c] = qint8(v < 0 ? v + 10 : v);
            }
        }
        if (count - 1 >= k + 1)
            std::copy_n(level.data() + size_t(count - 1) * size_t(d), d,
                        lastValues.data() + size_t(k) * size_t(d));
        if (k >= 5 && (k - 5) % 2 == 0 && (k - 5) / 2 < groupCount)
            shownLevels[size_t((k - 5) / 2)] = level;
        if (k > 0) {
            if (k % 10 == 0)
                report.processEvents();
            report.set(10 + k * 40 / (levels - 1));
        }
    }
}

// The shown groups' digits, row by row, from their levels.
void fillShownDigits(VennorResult &out, const std::vector<std::vector<qint8>> &shownLevels,
                     int firstShownIndex, int levels, ProgressReporter &report)
{
    const int d = out.digitCount;
    const int n = out.drawCount;
    const int groupCount = out.groupCount;
    out.shownDigits.assign(size_t(n) * size_t(groupCount) * size_t(d), -1);
    for (int g = 0; g < groupCount; ++g) {
        const int k = vennorShownLevel(g);
        const std::vector<qint8> &values = shownLevels[size_t(g)];
        for (int r = 0; r < n; ++r) {
            const int i = firstShownIndex + r;
            if (i >= k + 1) {
                std::copy_n(values.data() + size_t(i) * size_t(d), d,
                            out.shownDigits.data() +
                                (size_t(r) * size_t(groupCount) + size_t(g)) * size_t(d));
            }
            if (r % 100 == 0)
                report.processEvents();
        }
        report.set(50 + k * 50 / (levels - 1));
    }
}

// The last value of every level and the forecast of every group.
void fillLastAndForecast(VennorResult &out, const QString &lastDraw, const std::vector<qint8> &lastValues,
                         int levels)
{
    const int d = out.digitCount;
    const int groupCount = out.groupCount;
    out.lastDraw.resize(size_t(d));
    drawDigits(lastDraw, d, out.lastDraw.data());
    for (int k = 0; k < levels; ++k) {
        const qint8 *v = lastValues.data() + size_t(k) * size_t(d);
        out.Vennor_Last.append(v[0] < 0 ? QString() : digitString(v, d));
    }
    // The forecast keeps the next difference of its level at 0: the next
    // value of every lower level is its last value plus the one above.
    for (int g = 0; g < groupCount; ++g) {
        std::vector<qint8> digits(static_cast<size_t>(d));
        for (int c = 0; c < d; ++c) {
            int sum = out.lastDraw[size_t(c)];
            for (int j = 0; j < vennorShownLevel(g); ++j)
                sum += std::max<int>(lastValues[size_t(j) * size_t(d) + size_t(c)], 0);
            digits[size_t(c)] = qint8(sum % 10);
        }
        out.Vennor_Forecast.append(digitString(digits.data(), d));
    }
}

} // namespace

QString VennorResult::shown(int row, int group) const
{
    QString s(digitCount, Qt::Uninitialized);
    for (int c = 0; c < digitCount; ++c) {
        const int v = shownDigit(row, group, c);
        if (v < 0)
            return QString();
        s[c] = QChar(u'0' + v);
    }
    return s;
}

bool Build_Vennor(const QStringList &seeds, const QStringList &draws, int digitCount, int groupCount,
                  VennorResult &result, const VennorProgress &progress)
{
    if (draws.isEmpty() || digitCount < 1 || groupCount < 1)
        return false;
    const int d = digitCount;
    const int levels = vennorLevelCount(groupCount);
    const int n = int(draws.size());
    ProgressReporter report(progress);

    // The sequence, which then becomes each level in turn.
    std::vector<qint8> level;
    const int seedCount = buildSequence(seeds, draws, d, report, level);
    const int firstShownIndex = seedCount - 1;

    std::vector<std::vector<qint8>> shownLevels(static_cast<size_t>(groupCount));
    std::vector<qint8> lastValues(size_t(levels) * size_t(d), -1);
    buildLevels(level, d, levels, groupCount, report, shownLevels, lastValues);

    VennorResult out;
    out.digitCount = d;
    out.groupCount = groupCount;
    out.drawCount = n;
    fillShownDigits(out, shownLevels, firstShownIndex, levels, report);
    fillLastAndForecast(out, draws.last(), lastValues, levels);
    result = std::move(out);
    return true;
}

std::optional<VennorWhatIf> Vennor_WhatIf(const VennorResult &result, int group, int pos, int digit)
{
    const int levels = int(result.Vennor_Last.size());
    const int d = result.digitCount;
    if (group < 1 || group > result.groupCount || pos < 1 || pos > d || digit < 0 || digit > 9 ||
        levels != vennorLevelCount(result.groupCount) || int(result.lastDraw.size()) != d)
        return std::nullopt;
    const int c = pos - 1;
    const int k = vennorShownLevel(group - 1);
    std::vector<int> q(static_cast<size_t>(levels));
    q[size_t(k)] = digit;
    for (int j = k - 1; j >= 0; --j)
        q[size_t(j)] = (lastDigit(result.Vennor_Last.at(j), c) + q[size_t(j + 1)]) % 10;
    for (int j = k + 1; j < levels; ++j)
        q[size_t(j)] = (q[size_t(j - 1)] - lastDigit(result.Vennor_Last.at(j - 1), c) + 10) % 10;

    VennorWhatIf out;
    for (int h = 0; h < result.groupCount; ++h)
        out.groupDigits.push_back(q[size_t(vennorShownLevel(h))]);
    out.drawDigit = (result.lastDraw[size_t(c)] + q[0]) % 10;
    return out;
}

namespace Vennor {

QStringList defaultSeeds()
{
    // Zero seeds stand for "nothing before the first draw": their
    // differences are all 0, so the early rows show the draws' own
    // differences. Seventeen of them give every one of the 16 levels a
    // value at the last index even when a lottery has a single draw, so
    // every forecast is defined from the start.
    return QStringList(17, QStringLiteral("00000"));
}

} // namespace Vennor
