#include "charts/chart_layouts.h"

#include "attributes/get_fun_class.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace Charts {

QString rowNumber(const GridData &grid, int row)
{
    const QString &n = grid.cell(row, 1);
    if (n.size() != 3 || !n.at(0).isDigit() || !n.at(1).isDigit() || !n.at(2).isDigit())
        return QString();
    return n;
}

// An empty result means the row has no number, and callers pass over such rows. A nonempty number
// must hold at least three decimal digits, because characters 0 to 2 are read directly; "407"
// gives {4, 0, 7}.
std::optional<Triple> rowDigits(const GridData &grid, int row)
{
    const QString n = rowNumber(grid, row);
    if (n.isEmpty())
        return std::nullopt;
    return Triple{n.at(0).unicode() - u'0', n.at(1).unicode() - u'0', n.at(2).unicode() - u'0'};
}

std::pair<int, int> titleSpan(const ColumnGroup &group)
{
    // A negative end means that the title ends with the group on that side; the two ends are
    // decided independently.
    return {group.titleFirst < 0 ? group.first : group.titleFirst,
            group.titleLast < 0 ? group.last : group.titleLast};
}

// Returns values from 0 to 9 for digits from 0 to 9, in the pair order of pairSums. The draw 7 5 8
// gives 2, 5, 3 for SumMod10 and 2, 1, 3 for the absolute differences.
std::array<int, 3> pairValues(const std::array<int, 3> &d, PairValue kind)
{
    if (kind == PairValue::SumMod10)
        return {(d[0] + d[1]) % 10, (d[0] + d[2]) % 10, (d[1] + d[2]) % 10};
    return {std::abs(d[0] - d[1]), std::abs(d[0] - d[2]), std::abs(d[1] - d[2])};
}

// A group may name a column of the same row as the source of the digits; by default they come from
// the drawn number.
QString highlightedDigits(const ColumnGroup &group, const GridData &grid, int row)
{
    if (group.highlightFrom >= 0)
        return grid.cell(row, group.highlightFrom);
    return rowNumber(grid, row);
}

// The first group containing the column wins, so groups should not overlap. The pointer refers
// into layout.groups and lasts only as long as that vector is unchanged; columns outside the
// groups give nullptr.
const ColumnGroup *groupOf(const ChartLayout &layout, int col)
{
    for (const ColumnGroup &g : layout.groups)
        if (col >= g.first && col <= g.last)
            return &g;
    return nullptr;
}

// The spans may leave gaps, for which the result is nullptr. The pointer belongs to the vector
// passed in.
const TitledSpan *spanOf(const std::vector<TitledSpan> &spans, int col)
{
    for (const TitledSpan &s : spans)
        if (col >= s.first && col <= s.last)
            return &s;
    return nullptr;
}

bool dividerLeftOf(const ChartLayout &layout, int col)
{
    return std::find(layout.leftDividers.begin(), layout.leftDividers.end(), col) !=
           layout.leftDividers.end();
}

bool dividerRightOf(const ChartLayout &layout, int col)
{
    // Checked before the groups, so it can add a divider where no group would give one, such as
    // after the last group or after the fixed columns.
    if (col == layout.extraRightDivider)
        return true;
    // A group whose title runs on over the next group has no divider of
    // its own.
    for (size_t i = 0; i + 1 < layout.groups.size(); ++i)
        if (layout.groups[i].last == col && titleSpan(layout.groups[i]).second == col)
            return true;
    return false;
}

// Returns the picture's name without loading it; an empty string means the cell has no picture.
// The layout must be the one the grid was built with, because columns are interpreted through its
// groups.
QString markPicture(const ChartLayout &layout, const GridData &grid, int row, int col)
{
    const QString &text = grid.cell(row, col);
    const ColumnGroup *g = groupOf(layout, col);
    // A cell needs text, a group and a caption in row 1. This test also guarantees that text.at(0)
    // exists in the cases below.
    if (text.isEmpty() || !g || !grid.hasText(1, col))
        return QString();
    switch (g->look) {
    // For example, the mark A in a group with the prefix "LanSe_" gives "LanSe_A".
    case MarkLook::Prefix: return g->prefix + text;
    case MarkLook::FixedByMark:
        for (const MarkPicture &p : g->fixed)
            if (p.mark == text)
                return p.picture;
        return QString();
    case MarkLook::RepeatedDigit: {
        const QString number = rowNumber(grid, row);
        // A digit that occurs at least twice in the number is red. In 727 the single mark 7
        // becomes red and 2 stays blue.
        return QString::fromUtf16(number.count(text) >= 2 ? kRed : kBlue) + text;
    }
    case MarkLook::CodeListClass: {
        // The order of the tests decides the colour: the first list gives red, the second green,
        // and a digit in neither is blue. The lists come from the same row, so the builder must
        // have written them already.
        const QChar digit = text.at(0);
        const char16_t *prefix = grid.cell(row, layout.firstCodeList).contains(digit)       ? kRed
                                 : grid.cell(row, layout.firstCodeList + 1).contains(digit) ? kGreen
                                                                                            : kBlue;
        return QString::fromUtf16(prefix) + text;
    }
    case MarkLook::DigitClass: {
        const QChar digit = text.at(0);
        // The red set is tested first, so a digit present in both sets would be red.
        const char16_t *prefix = g->redDigits.contains(digit)     ? kRed
                                 : g->greenDigits.contains(digit) ? kGreen
                                                                  : kBlue;
        return QString::fromUtf16(prefix) + text;
    }
    case MarkLook::RepeatedPairValue: {
        // Works from the drawn number because the grid holds only one mark for a repeated value.
        // For 9 9 0 with SumMod10 the values are 8, 9 and 9, so 9 is red and 8 blue. A row without
        // a number counts zero and gives blue.
        const auto d = rowDigits(grid, row);
        int times = 0;
        if (d)
            for (int v : pairValues(*d, g->pairValue))
                times += QString::number(v) == text ? 1 : 0;
        return QString::fromUtf16(times >= 2 ? kRed : kBlue) + text;
    }
    // Cells with these looks have no picture, so the caller gets an empty name for them even when
    // they contain text.
    case MarkLook::CodeList:
    case MarkLook::Text:
    case MarkLook::PairText: return QString();
    }
    return QString();
}

ColumnGroup ballGroup(int first, int last, const QString &title, int back, const QString &prefix)
{
    // markPicture joins the prefix and the cell's text, so a picture must exist under that name
    // for each text a builder can write in these columns.
    ColumnGroup g;
    g.first = first;
    g.last = last;
    g.title = title;
    g.background = back;
    g.look = MarkLook::Prefix;
    g.prefix = prefix;
    return g;
}

ColumnGroup fixedGroup(int first, int last, const QString &title, int back, std::vector<MarkPicture> pictures)
{
    // The mark's text is looked up among the pictures, so their order does not matter, but a text
    // missing from them gets no picture.
    ColumnGroup g;
    g.first = first;
    g.last = last;
    g.title = title;
    g.background = back;
    g.look = MarkLook::FixedByMark;
    g.fixed = std::move(pictures);
    return g;
}

ColumnGroup lookGroup(int first, int last, const QString &title, int back, MarkLook look)
{
    // Some looks need more than this sets: DigitClass reads the two digit sets, RepeatedPairValue
    // the kind of value, and CodeListClass the layout's firstCodeList. Callers fill those in
    // afterwards.
    ColumnGroup g;
    g.first = first;
    g.last = last;
    g.title = title;
    g.background = back;
    g.look = look;
    return g;
}

} // namespace Charts
