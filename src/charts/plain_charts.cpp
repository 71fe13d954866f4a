#include "charts/plain_charts.h"

#include "attributes/get_fun_class.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>

namespace Charts {

namespace Plain {

using F = Get_Fun_Class;

const QString kAllDigits = QStringLiteral("0123456789");

// Marks a cell with its column caption.
void mark(GridData &grid, int row, int col)
{
    grid.setCell(row, col, grid.cell(1, col));
}

void markDigits(GridData &grid, int row, int firstCol, const Triple &d)
{
    for (int v : d)
        mark(grid, row, firstCol + v);
}

Triple sorted(Triple d)
{
    std::sort(d.begin(), d.end());
    return d;
}

// Runs mark(row, digits) for every draw row with a complete number.
template <typename Fn> void forEachDraw(GridData &grid, Fn &&fn)
{
    for (int r = kFirstDrawRow; r <= lastDrawRow(grid); ++r)
        if (const auto d = rowDigits(grid, r))
            fn(r, *d);
}

// --- chart 1 -------------------------------------------------------------

void buildPositions(GridData &grid, const ChartLayout &)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        mark(grid, r, 5 + d[0]);
        mark(grid, r, 15 + d[1]);
        mark(grid, r, 25 + d[2]);
        if (d[0] == d[1] && d[1] == d[2])
            mark(grid, r, 35);
        else if (d[0] == d[1] || d[0] == d[2] || d[1] == d[2])
            mark(grid, r, 37);
        else
            mark(grid, r, 39);
        static const QStringList shapes = {QStringLiteral("豹子"), QStringLiteral("组三"),
                                           QStringLiteral("顺子"), QStringLiteral("半顺")};
        const std::vector<qint8> digits = {qint8(d[0]), qint8(d[1]), qint8(d[2])};
        const qsizetype shape = shapes.indexOf(F::Get_Shape_Name(digits));
        mark(grid, r, 40 + int(shape < 0 ? 4 : shape));
    });
}

// --- chart 2 -------------------------------------------------------------

void buildSortedDigits(GridData &grid, const ChartLayout &)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        markDigits(grid, r, 5, d);
        const Triple s = sorted(d);
        mark(grid, r, 15 + s[0]);
        mark(grid, r, 25 + s[1]);
        mark(grid, r, 35 + s[2]);
    });
}

// --- charts 3, 4, 5: two classes per digit --------------------------------

bool inClassY(int mode, int v)
{
    switch (mode) {
    case 1: return v >= 5;
    case 2: return v % 2 != 0;
    default: return v == 1 || v == 2 || v == 3 || v == 5 || v == 7;
    }
}

void buildTwoClass(GridData &grid, const ChartLayout &layout)
{
    // Position of each pattern (百 十 个, Y = 1) in the order NNN, NNY,
    // NYN, YNN, NYY, YNY, YYN, YYY.
    static const std::array<int, 8> patternNumber = {1, 2, 3, 5, 4, 6, 7, 8};
    forEachDraw(grid, [&](int r, const Triple &d) {
        int yes = 0, bits = 0;
        for (int i = 0; i < 3; ++i) {
            const bool y = inClassY(layout.variant, d[size_t(i)]);
            mark(grid, r, 5 * (i + 1) + (y ? 1 : 3));
            yes += y ? 1 : 0;
            bits = bits * 2 + (y ? 1 : 0);
        }
        mark(grid, r, 20 + yes);
        mark(grid, r, 23 + patternNumber[size_t(bits)]);
    });
}

// --- chart 6 -------------------------------------------------------------

void buildSum(GridData &grid, const ChartLayout &)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        const int s = d[0] + d[1] + d[2];
        mark(grid, r, 5 + s);
        mark(grid, r, s % 2 != 0 ? 34 : 36);
        mark(grid, r, 39 + s % 3);
    });
}

// --- charts 7, 8: one value 0 … 9 per draw --------------------------------

void buildValueDetail(GridData &grid, const ChartLayout &layout)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        const Triple s = sorted(d);
        const int v = layout.variant == 7 ? (d[0] + d[1] + d[2]) % 10 : s[2] - s[0];
        mark(grid, r, 5 + v);
        mark(grid, r, v >= 5 ? 16 : 18);
        mark(grid, r, v % 2 != 0 ? 21 : 23);
        mark(grid, r, inClassY(3, v) ? 26 : 28);
        mark(grid, r, v >= 7 ? 30 : v >= 3 ? 31 : 32);
        mark(grid, r, 33 + v % 3);
    });
}

// --- charts 9, 10 ----------------------------------------------------------

void buildOrderOrRun(GridData &grid, const ChartLayout &layout)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        markDigits(grid, r, 5, d);
        const std::vector<qint8> digits = {qint8(d[0]), qint8(d[1]), qint8(d[2])};
        const int k = layout.variant == 9 ? F::Get_Order_Code(digits).at(0).unicode() - u'0'
                                          : F::Get_Shape_Code(digits);
        mark(grid, r, 15 + k);
    });
}

// --- charts 11, 12: three classes per digit, counted ----------------------

// Counts of the classes written together ("120") → a / b / c column.
int shapeOfCounts(const QString &counts)
{
    return counts.contains(u'3') ? 0 : counts.contains(u'2') ? 1 : 2;
}

void buildRoads(GridData &grid, const ChartLayout &)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        mark(grid, r, 5 + d[0] % 3);
        mark(grid, r, 8 + d[1] % 3);
        mark(grid, r, 11 + d[2] % 3);
        const QString number = rowNumber(grid, r);
        const int r0 = F::Count_In_Set(number, u"0369"), r1 = F::Count_In_Set(number, u"147"),
                  r2 = F::Count_In_Set(number, u"258");
        mark(grid, r, 14 + r0);
        mark(grid, r, 18 + r1);
        mark(grid, r, 22 + r2);
        mark(grid, r, 26 + shapeOfCounts(QString::number(r0) + QString::number(r1) + QString::number(r2)));
        const std::vector<qint8> digits = {qint8(d[0]), qint8(d[1]), qint8(d[2])};
        const QString letter = F::Get_Road_Shape(digits);
        if (!letter.isEmpty())
            mark(grid, r, 29 + (letter.at(0).unicode() - u'A'));
    });
}

// 大 7–9 → 0, 中 3–6 → 1, 小 0–2 → 2 (the order of the column blocks).
int sizeClass(int v)
{
    return v >= 7 ? 0 : v >= 3 ? 1 : 2;
}

void buildSizes(GridData &grid, const ChartLayout &)
{
    static const QStringList keys = {QStringLiteral("003"), QStringLiteral("012"), QStringLiteral("021"),
                                     QStringLiteral("030"), QStringLiteral("102"), QStringLiteral("111"),
                                     QStringLiteral("120"), QStringLiteral("201"), QStringLiteral("210"),
                                     QStringLiteral("300")};
    forEachDraw(grid, [&](int r, const Triple &d) {
        std::array<int, 3> counts{};
        for (int i = 0; i < 3; ++i) {
            const int cls = sizeClass(d[size_t(i)]);
            mark(grid, r, 5 + 3 * i + cls);
            ++counts[size_t(cls)];
        }
        mark(grid, r, 14 + counts[0]);
        mark(grid, r, 18 + counts[1]);
        mark(grid, r, 22 + counts[2]);
        const QString key =
            QString::number(counts[0]) + QString::number(counts[1]) + QString::number(counts[2]);
        mark(grid, r, 27 + shapeOfCounts(key));
        mark(grid, r, 31 + int(keys.indexOf(key)));
    });
}

// --- relation charts 13 … 15 and 18 … 20 ----------------------------------

constexpr int kHeatWindow = 7;

// Per-digit classes 0 (复/邻/热), 1 (隔/孤/温), 2 (中/传/冷) of the draw at
// range index i, and the three code lists a draw at index i could fall
// into, from the draws before it.
struct RelationRow
{
    bool known = false; // false: too few earlier draws (heat)
    Triple classes{};
    std::array<QString, 3> lists;
};

RelationRow relationAt(const QStringList &numbers, int i, int kind, const QString &number)
{
    RelationRow out;
    const QString previous = i >= 1 ? numbers.at(i - 1) : QString();
    const QString beforePrevious = i >= 2 ? numbers.at(i - 2) : QString();
    QString pattern;
    switch (kind) {
    case Repeat: {
        pattern = F::Get_Repeat_Pattern(number, previous, beforePrevious, false);
        out.lists[0] = F::Keep_In_Set(previous, kAllDigits);
        for (QChar c : beforePrevious)
            if (!previous.contains(c) && !out.lists[1].contains(c))
                out.lists[1] += c;
        out.lists[2] = F::Drop_In_Set(QString(out.lists[0] + out.lists[1]), kAllDigits);
        break;
    }
    case Neighbour: {
        pattern = F::Get_Neighbour_Pattern(number, previous, false);
        out.lists[2] = F::Keep_In_Set(previous, kAllDigits);
        out.lists[0] = F::Drop_In_Set(previous, F::Keep_In_Set(F::Get_Neighbours(previous), kAllDigits));
        out.lists[1] = F::Drop_In_Set(QString(out.lists[0] + out.lists[2]), kAllDigits);
        break;
    }
    default: {
        if (i < kHeatWindow)
            return out;
        const QStringList earlier = numbers.mid(i - kHeatWindow, kHeatWindow);
        pattern = F::Get_Heat_Pattern(number, earlier, false);
        for (QChar digit : kAllDigits) {
            qsizetype n = 0;
            for (const QString &draw : earlier)
                n += draw.count(digit);
            out.lists[n > 2 ? 0 : n == 2 ? 1 : 2] += digit;
        }
        break;
    }
    }
    out.known = true;
    static const std::array<QString, 3> names[3] = {
        {QStringLiteral("复"), QStringLiteral("隔"), QStringLiteral("中")},
        {QStringLiteral("邻"), QStringLiteral("孤"), QStringLiteral("传")},
        {QStringLiteral("热"), QStringLiteral("温"), QStringLiteral("冷")},
    };
    for (int p = 0; p < 3 && p < pattern.size(); ++p)
        for (int k = 0; k < 3; ++k)
            if (pattern.at(p) == names[kind][size_t(k)].at(0))
                out.classes[size_t(p)] = k;
    return out;
}

// Runs fn(row, digits, relation) for every draw row and then writes the
// code lists of the next draw into the prediction row.
template <typename Fn> void forEachRelation(GridData &grid, int kind, int firstList, Fn &&fn)
{
    QStringList numbers;
    for (int r = kFirstDrawRow; r <= lastDrawRow(grid); ++r)
        numbers.append(rowNumber(grid, r));
    for (int i = 0; i < numbers.size(); ++i) {
        const int r = kFirstDrawRow + i;
        const auto d = rowDigits(grid, r);
        if (!d)
            continue;
        const RelationRow rel = relationAt(numbers, i, kind, numbers.at(i));
        if (!rel.known)
            continue;
        for (int k = 0; k < 3; ++k)
            grid.setCell(r, firstList + k, rel.lists[size_t(k)]);
        fn(r, *d, rel);
    }
    const RelationRow next = relationAt(numbers, int(numbers.size()), kind, QString());
    if (next.known)
        for (int k = 0; k < 3; ++k)
            grid.setCell(predictionRow(grid), firstList + k, next.lists[size_t(k)]);
}

void buildRelation(GridData &grid, const ChartLayout &layout)
{
    forEachRelation(grid, layout.variant, 27, [&](int r, const Triple &d, const RelationRow &rel) {
        markDigits(grid, r, 5, d);
        std::array<int, 3> counts{};
        for (int cls : rel.classes)
            ++counts[size_t(cls)];
        mark(grid, r, 15 + counts[0]);
        mark(grid, r, 19 + counts[1]);
        mark(grid, r, 23 + counts[2]);
        const bool three = std::find(counts.begin(), counts.end(), 3) != counts.end();
        const bool oneEach = counts[0] == 1 && counts[1] == 1 && counts[2] == 1;
        mark(grid, r, three ? 31 : oneEach ? 33 : 32);
        // 3X, 2X1Y, 2X1Z, 1X2Y, 1X1Y1Z, 1X2Z, 3Y, 2Y1Z, 1Y2Z, 3Z
        static const std::map<std::array<int, 3>, int> letters = {
            {{3, 0, 0}, 0}, {{2, 1, 0}, 1}, {{2, 0, 1}, 2}, {{1, 2, 0}, 3}, {{1, 1, 1}, 4},
            {{1, 0, 2}, 5}, {{0, 3, 0}, 6}, {{0, 2, 1}, 7}, {{0, 1, 2}, 8}, {{0, 0, 3}, 9},
        };
        mark(grid, r, 35 + letters.at(counts));
    });
}

void buildRelationDirect(GridData &grid, const ChartLayout &layout)
{
    forEachRelation(grid, layout.variant, 24, [&](int r, const Triple &d, const RelationRow &rel) {
        markDigits(grid, r, 5, d);
        for (int i = 0; i < 3; ++i)
            mark(grid, r, 15 + 3 * i + rel.classes[size_t(i)]);
        mark(grid, r, 27 + 9 * rel.classes[0] + 3 * rel.classes[1] + rel.classes[2]);
    });
}

// --- charts 16, 17: three classes per digit, kept in position -------------

void buildClassDirect(GridData &grid, const ChartLayout &layout)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        markDigits(grid, r, 5, d);
        Triple cls{};
        for (int i = 0; i < 3; ++i) {
            const int v = d[size_t(i)];
            if (layout.variant == 16) {
                cls[size_t(i)] = v % 3;
                grid.setCell(r, 15 + 3 * i + v % 3, QString::number(v));
            } else {
                // Blocks run 大 中 小; the pattern list counts 小 as 0.
                cls[size_t(i)] = 2 - sizeClass(v);
                mark(grid, r, 15 + 3 * i + sizeClass(v));
            }
        }
        mark(grid, r, 24 + 9 * cls[0] + 3 * cls[1] + cls[2]);
    });
}

// --- two-position charts 21 … 36 ------------------------------------------

Triple pairSums(const Triple &d)
{
    return {d[0] + d[1], d[0] + d[2], d[1] + d[2]};
}

Triple pairDiffs(const Triple &d)
{
    return {d[0] - d[1], d[0] - d[2], d[1] - d[2]};
}

// Chart 21: every pair sum in one block, then each pair in its own.
void buildPairSums(GridData &grid, const ChartLayout &)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        const Triple s = pairSums(d);
        for (int i = 0; i < 3; ++i) {
            mark(grid, r, 5 + s[size_t(i)]);
            mark(grid, r, 24 + 19 * i + s[size_t(i)]);
        }
    });
}

// Charts 22 … 24: the sum of one pair (variant 0, 1, 2) with its classes.
void buildPairSumDetail(GridData &grid, const ChartLayout &layout)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        const int s = pairSums(d)[size_t(layout.variant)];
        mark(grid, r, 5 + s);
        mark(grid, r, s % 2 != 0 ? 25 : 27);
        mark(grid, r, 29 + s % 3);
    });
}

// Charts 25 and 33: the three pair values together, then each pair.
void buildPairValues(GridData &grid, const ChartLayout &layout)
{
    const PairValue kind = layout.variant == 0 ? PairValue::SumMod10 : PairValue::AbsoluteDiff;
    forEachDraw(grid, [&](int r, const Triple &d) {
        const Triple v = pairValues(d, kind);
        for (int i = 0; i < 3; ++i) {
            mark(grid, r, 5 + v[size_t(i)]);
            mark(grid, r, 15 + 10 * i + v[size_t(i)]);
        }
    });
}

// Charts 26 … 28 and 34 … 36: one pair's value with its classes; variant
// is the pair (0, 1, 2) plus 3 for the absolute differences.
void buildPairClass(GridData &grid, const ChartLayout &layout)
{
    const PairValue kind = layout.variant >= 3 ? PairValue::AbsoluteDiff : PairValue::SumMod10;
    const size_t pair = size_t(layout.variant % 3);
    forEachDraw(grid, [&](int r, const Triple &d) {
        const int v = pairValues(d, kind)[pair];
        mark(grid, r, 5 + v);
        mark(grid, r, v % 2 != 0 ? 16 : 18);
        mark(grid, r, v >= 5 ? 21 : 23);
        mark(grid, r, inClassY(3, v) ? 26 : 28);
        mark(grid, r, 31 + sizeClass(v));
        mark(grid, r, 36 + v % 3);
    });
}

QString digitText(const Triple &v)
{
    QString out;
    for (int x : v)
        out += QChar(u'0' + x);
    return out;
}

// Chart 30: the pair 合 values, their parity columns and the pairs of
// two different values among them.
void buildAnyPairSum(GridData &grid, const ChartLayout &)
{
    // The pair columns by their two digits, either order ("O" is 0).
    std::array<std::array<int, 10>, 10> pairColumn{};
    for (int c = 26; c < grid.colCount(); ++c) {
        const QString caption = grid.cell(1, c);
        if (caption.size() != 2)
            continue;
        auto digit = [](QChar ch) { return ch == u'O' ? 0 : ch.unicode() - u'0'; };
        const int x = digit(caption.at(0)), y = digit(caption.at(1));
        if (x < 0 || x > 9 || y < 0 || y > 9)
            continue;
        pairColumn[size_t(x)][size_t(y)] = c;
        pairColumn[size_t(y)][size_t(x)] = c;
    }
    forEachDraw(grid, [&](int r, const Triple &d) {
        const Triple m = pairValues(d, PairValue::SumMod10);
        grid.setCell(r, 5, digitText(m));
        for (int v : m) {
            mark(grid, r, 6 + v);
            mark(grid, r, v % 2 == 0 ? 16 + v / 2 : 21 + v / 2);
        }
        const Triple s = sorted(m);
        for (const auto &[i, j] : {std::pair{0, 1}, std::pair{0, 2}, std::pair{1, 2}}) {
            const int x = s[size_t(i)], y = s[size_t(j)];
            if (x != y && pairColumn[size_t(x)][size_t(y)] > 0)
                mark(grid, r, pairColumn[size_t(x)][size_t(y)]);
        }
    });
}

// Chart 31: the repeat classes of chart 13 over the sorted triple of pair
// 合 values. Unlike chart 13, the 隔码 list keeps Q's values as they stand
// (repeats included), since it lists values rather than digits.
struct PairRepeatLists
{
    QString repeat, skip, middle;
};

PairRepeatLists pairRepeatLists(const QString &p, const QString &q)
{
    PairRepeatLists out;
    out.repeat = F::Keep_In_Set(p, kAllDigits);
    for (QChar c : q)
        if (!p.contains(c))
            out.skip += c;
    out.middle = F::Drop_In_Set(QString(out.repeat + out.skip), kAllDigits);
    return out;
}

void buildAnyPairSumRepeat(GridData &grid, const ChartLayout &)
{
    static const QStringList keys = {QStringLiteral("300"), QStringLiteral("210"), QStringLiteral("201"),
                                     QStringLiteral("120"), QStringLiteral("111"), QStringLiteral("102"),
                                     QStringLiteral("030"), QStringLiteral("021"), QStringLiteral("012"),
                                     QStringLiteral("003")};
    QStringList triples;
    for (int r = kFirstDrawRow; r <= lastDrawRow(grid); ++r) {
        const auto d = rowDigits(grid, r);
        triples.append(d ? digitText(sorted(pairValues(*d, PairValue::SumMod10))) : QString());
    }
    auto writeLists = [&](int r, int i) {
        const PairRepeatLists lists =
            pairRepeatLists(i >= 1 ? triples.at(i - 1) : QString(), i >= 2 ? triples.at(i - 2) : QString());
        grid.setCell(r, 28, lists.repeat);
        grid.setCell(r, 29, lists.skip);
        grid.setCell(r, 30, lists.middle);
    };
    for (int i = 0; i < triples.size(); ++i) {
        const QString &t = triples.at(i);
        if (t.isEmpty())
            continue;
        const int r = kFirstDrawRow + i;
        writeLists(r, i);
        grid.setCell(r, 5, t);
        const QString p = i >= 1 ? triples.at(i - 1) : QString();
        const QString q = i >= 2 ? triples.at(i - 2) : QString();
        int rep = 0, skip = 0, middle = 0;
        for (QChar c : t) {
            mark(grid, r, 6 + (c.unicode() - u'0'));
            if (p.contains(c))
                ++rep;
            else if (q.contains(c))
                ++skip;
            else
                ++middle;
        }
        // Without two earlier triples there is nothing to be 隔 or 中 to.
        if (i < 2)
            skip = middle = 0;
        mark(grid, r, 16 + rep);
        mark(grid, r, 20 + skip);
        mark(grid, r, 24 + middle);
        const QString key = QString::number(rep) + QString::number(skip) + QString::number(middle);
        mark(grid, r, 32 + shapeOfCounts(key));
        const qsizetype letter = keys.indexOf(key);
        if (letter >= 0)
            mark(grid, r, 36 + int(letter));
    }
    if (!triples.isEmpty())
        writeLists(predictionRow(grid), int(triples.size()));
}

// Chart 32: the signed differences of the three pairs.
void buildPairDiffs(GridData &grid, const ChartLayout &)
{
    forEachDraw(grid, [&](int r, const Triple &d) {
        const Triple v = pairDiffs(d);
        for (int i = 0; i < 3; ++i)
            mark(grid, r, 5 + 19 * i + v[size_t(i)] + 9);
    });
}

// --- the layouts ---------------------------------------------------------

const QString kDistribution = QStringLiteral("(0-9)组选分布图");
const QString kTenDigits = QStringLiteral("0,1,2,3,4,5,6,7,8,9");
const QString kLetters27 = QStringLiteral("A,B,C,D,E,F,G,H,I,J,K,L,M,N,O,P,Q,R,S,T,U,V,W,X,Y,Z,#");

std::vector<MarkPicture> sizePictures()
{
    return {{QStringLiteral("大"), QStringLiteral("qin_d")},
            {QStringLiteral("中"), QStringLiteral("qin_zh")},
            {QStringLiteral("小"), QStringLiteral("qin_x")}};
}

ChartLayout chart1()
{
    ChartLayout l;
    l.columns = QStringLiteral(",,,,,") + kTenDigits + u',' + kTenDigits + u',' + kTenDigits +
                QStringLiteral(",A,,B,,C,A,B,C,D,E");
    l.groups = {ballGroup(5, 14, QStringLiteral("百位号分布图"), 1, QStringLiteral("B_GreenD_")),
                ballGroup(15, 24, QStringLiteral("十位号分布图"), 2, QStringLiteral("BlueD_")),
                ballGroup(25, 34, QStringLiteral("个位号分布图"), 3, QStringLiteral("Green_")),
                ballGroup(35, 39, QStringLiteral("类型(三)细分"), 4, QStringLiteral("LanSe_")),
                ballGroup(40, 44, QStringLiteral("类型(五)细分"), 4, QStringLiteral("LanSe_"))};
    l.leftDividers = {15, 25, 35, 40};
    l.build = buildPositions;
    return l;
}

ChartLayout chart2()
{
    ChartLayout l;
    l.columns =
        QStringLiteral(",,,,,") + kTenDigits + u',' + kTenDigits + u',' + kTenDigits + u',' + kTenDigits;
    l.groups = {lookGroup(5, 14, kDistribution, 1, MarkLook::RepeatedDigit),
                ballGroup(15, 24, QStringLiteral("最小号分布图"), 2, QStringLiteral("BlueD_")),
                ballGroup(25, 34, QStringLiteral("中间号分布图"), 3, QStringLiteral("Green_")),
                ballGroup(35, 44, QStringLiteral("最大号分布图"), 4, QStringLiteral("Qin_"))};
    l.leftDividers = {15, 25, 35};
    l.extraRightDivider = 44;
    l.build = buildSortedDigits;
    return l;
}

ChartLayout twoClassChart(int mode, const QString &yes, const QString &no, const QString &yesPicture,
                          const QString &noPicture, const QString &directTitle)
{
    ChartLayout l;
    const QString block = QStringLiteral(",%1,,%2,").arg(yes, no);
    l.columns = QStringLiteral(",,,,,") + block + u',' + block + u',' + block +
                QStringLiteral(",a,b,c,d,1,2,3,4,5,6,7,8");
    const std::vector<MarkPicture> pictures = {{yes, yesPicture}, {no, noPicture}};
    l.groups = {fixedGroup(5, 9, QStringLiteral("百位号"), 1, pictures),
                fixedGroup(10, 14, QStringLiteral("十位号"), 1, pictures),
                fixedGroup(15, 19, QStringLiteral("个位号"), 1, pictures),
                ballGroup(20, 23, QStringLiteral("组选细分"), 2, QStringLiteral("Qinx_")),
                ballGroup(24, 31, directTitle, 3, QStringLiteral("BlueD_"))};
    l.leftDividers = {10, 15, 20, 24};
    l.build = buildTwoClass;
    l.variant = mode;
    return l;
}

ChartLayout chart6()
{
    ChartLayout l;
    QString sums;
    for (int s = 0; s <= 27; ++s)
        sums += u',' + QString::number(s);
    l.columns = QStringLiteral(",,,,") + sums + QStringLiteral(",,奇,,偶,,,0,1,2,");
    l.groups = {ballGroup(5, 32, QStringLiteral("和数值"), 1, QStringLiteral("B_GreenD_")),
                fixedGroup(33, 37, QStringLiteral("和值奇偶"), 2,
                           {{QStringLiteral("奇"), QStringLiteral("qin_Dm")},
                            {QStringLiteral("偶"), QStringLiteral("qin_S")}}),
                ballGroup(38, 42, QStringLiteral("和值012路"), 4, QStringLiteral("BlueD_"))};
    l.leftDividers = {33, 38};
    l.build = buildSum;
    return l;
}

ChartLayout valueDetailChart(int chart, const QString &name)
{
    ChartLayout l;
    l.columns =
        QStringLiteral(",,,,,") + kTenDigits + QStringLiteral(",,大,,小,,,奇,,偶,,,质,,合,,大,中,小,0,1,2");
    l.groups = {ballGroup(5, 14, name, 1, QStringLiteral("BlueD_")),
                fixedGroup(15, 19, name + QStringLiteral("大小"), 2,
                           {{QStringLiteral("大"), QStringLiteral("qin_d")},
                            {QStringLiteral("小"), QStringLiteral("qin_x")}}),
                fixedGroup(20, 24, name + QStringLiteral("奇偶"), 2,
                           {{QStringLiteral("奇"), QStringLiteral("qin_Dm")},
                            {QStringLiteral("偶"), QStringLiteral("qin_S")}}),
                fixedGroup(25, 29, name + QStringLiteral("质合"), 2,
                           {{QStringLiteral("质"), QStringLiteral("Qin_Z")},
                            {QStringLiteral("合"), QStringLiteral("Qin_H")}}),
                fixedGroup(30, 32, name, 2, sizePictures()),
                ballGroup(33, 35, name, 2, QStringLiteral("Qin_"))};
    l.leftDividers = {15, 20, 25, 30, 33};
    l.build = buildValueDetail;
    l.variant = chart;
    return l;
}

ChartLayout orderOrRunChart(int chart)
{
    ChartLayout l;
    l.columns = QStringLiteral(",,,,,") + kTenDigits + u',' + kTenDigits;
    l.groups = {lookGroup(5, 14, kDistribution, 1, MarkLook::RepeatedDigit)};
    if (chart == 9) {
        l.groups.push_back(ballGroup(15, 15, QStringLiteral("豹"), 2, QStringLiteral("Qin_")));
        l.groups.push_back(ballGroup(16, 21, QStringLiteral("组六细分"), 2, QStringLiteral("Qin_")));
        l.groups.push_back(ballGroup(22, 24, QStringLiteral("组三细分"), 2, QStringLiteral("Qin_")));
    } else {
        l.groups.push_back(ballGroup(15, 24, QStringLiteral("连号细分图"), 2, QStringLiteral("Qin_")));
    }
    l.leftDividers = {15};
    l.build = buildOrderOrRun;
    l.variant = chart;
    return l;
}

ChartLayout chart11()
{
    ChartLayout l;
    l.columns = QStringLiteral(",,,,,0,1,2,0,1,2,0,1,2,0,1,2,3,0,1,2,3,0,1,2,3,a,b,c,A,B,C,D,E,F,G,H,I,J");
    l.groups = {ballGroup(5, 7, QStringLiteral("百位号"), 1, QStringLiteral("B_GreenD_")),
                ballGroup(8, 10, QStringLiteral("十位号"), 1, QStringLiteral("BlueD_")),
                ballGroup(11, 13, QStringLiteral("个位号"), 1, QStringLiteral("Green_")),
                ballGroup(14, 17, QStringLiteral("0路个数"), 2, QStringLiteral("B_GreenD_")),
                ballGroup(18, 21, QStringLiteral("1路个数"), 2, QStringLiteral("BlueD_")),
                ballGroup(22, 25, QStringLiteral("2路个数"), 2, QStringLiteral("Green_")),
                ballGroup(26, 28, QStringLiteral("形态细分"), 4, QStringLiteral("Qinx_")),
                ballGroup(29, 38, QStringLiteral("012路组选细分图"), 3, QStringLiteral("LanSe_"))};
    l.leftDividers = {14, 26, 29};
    l.build = buildRoads;
    return l;
}

ChartLayout chart12()
{
    ChartLayout l;
    l.columns =
        QStringLiteral(",,,,,大,中,小,大,中,小,大,中,小,0,1,2,3,0,1,2,3,0,1,2,3,,a,b,c,,A,B,C,D,E,F,G,H,I,J");
    l.groups = {fixedGroup(5, 7, QStringLiteral("百位号"), 1, sizePictures()),
                fixedGroup(8, 10, QStringLiteral("十位号"), 1, sizePictures()),
                fixedGroup(11, 13, QStringLiteral("个位号"), 1, sizePictures()),
                ballGroup(14, 17, QStringLiteral("大号个数"), 2, QStringLiteral("B_GreenD_")),
                ballGroup(18, 21, QStringLiteral("中号个数"), 2, QStringLiteral("BlueD_")),
                ballGroup(22, 25, QStringLiteral("小号个数"), 2, QStringLiteral("Green_")),
                ballGroup(26, 30, QStringLiteral("分类形态"), 3, QStringLiteral("Qinx_")),
                ballGroup(31, 40, QStringLiteral("大中小组选形态"), 3, QStringLiteral("LanSe_"))};
    l.leftDividers = {14, 26, 31};
    l.build = buildSizes;
    return l;
}

struct RelationNames
{
    QString x, y, z;
    std::array<int, 3> widths;
    std::array<QString, 3> pictures;
};

const RelationNames &relationNames(int kind)
{
    static const std::array<RelationNames, 3> names = {{
        {QStringLiteral("复"),
         QStringLiteral("隔"),
         QStringLiteral("中"),
         {32, 32, 60},
         {QStringLiteral("Qin_fu"), QStringLiteral("qin_ge"), QStringLiteral("qin_zh")}},
        {QStringLiteral("邻"),
         QStringLiteral("孤"),
         QStringLiteral("传"),
         {50, 50, 32},
         {QStringLiteral("Qin_Lin"), QStringLiteral("Qin_Gu"), QStringLiteral("Qin_Chuan")}},
        {QStringLiteral("热"),
         QStringLiteral("温"),
         QStringLiteral("冷"),
         {50, 50, 50},
         {QStringLiteral("Qin_Re"), QStringLiteral("qin_Weng"), QStringLiteral("Qin_Leng")}},
    }};
    return names[size_t(kind)];
}

ChartLayout relationChart(int kind)
{
    const RelationNames &n = relationNames(kind);
    const QString xyz = n.x + n.y + n.z;
    const QString code = QStringLiteral("码");
    ChartLayout l;
    l.columns = QStringLiteral(",,,,,") + kTenDigits + QStringLiteral(",0,1,2,3,0,1,2,3,0,1,2,3,") + n.x +
                code + u',' + n.y + code + u',' + n.z + code + QStringLiteral(",,a,b,c,,A,B,C,D,E,F,G,H,I,J");
    l.groups = {lookGroup(5, 14, kDistribution, 1, MarkLook::CodeListClass),
                ballGroup(15, 18, n.x + QStringLiteral("码个数"), 2, QStringLiteral("B_GreenD_")),
                ballGroup(19, 22, n.y + QStringLiteral("码个数"), 2, QStringLiteral("BlueD_")),
                ballGroup(23, 26, n.z + QStringLiteral("码个数"), 2, QStringLiteral("Green_")),
                lookGroup(27, 29, xyz + QStringLiteral("号码"), 3, MarkLook::CodeList),
                ballGroup(30, 34, xyz + QStringLiteral("形态"), 2, QStringLiteral("Qinx_")),
                ballGroup(35, 44, xyz + QStringLiteral("组选形态"), 2, QStringLiteral("LanSe_"))};
    l.leftDividers = {15, 27, 30, 35};
    for (int k = 0; k < 3; ++k)
        l.widths.push_back({27 + k, n.widths[size_t(k)]});
    l.firstCodeList = 27;
    l.build = buildRelation;
    l.variant = kind;
    return l;
}

ChartLayout classDirectChart(int chart)
{
    const bool roads = chart == 16;
    ChartLayout l;
    l.columns =
        QStringLiteral(",,,,,") + kTenDigits +
        (roads ? QStringLiteral(",0,1,2,0,1,2,0,1,2,") : QStringLiteral(",大,中,小,大,中,小,大,中,小,")) +
        kLetters27;
    ColumnGroup digits = lookGroup(5, 14, kDistribution, 1, MarkLook::DigitClass);
    digits.redDigits = roads ? QStringLiteral("0369") : QStringLiteral("012");
    digits.greenDigits = roads ? QStringLiteral("147") : QStringLiteral("3456");
    l.groups = {digits};
    if (roads) {
        l.groups.push_back(ballGroup(15, 17, QStringLiteral("百位数"), 2, QStringLiteral("BlueD_")));
        l.groups.push_back(ballGroup(18, 20, QStringLiteral("十位数"), 2, QStringLiteral("Green_")));
        l.groups.push_back(ballGroup(21, 23, QStringLiteral("个位数"), 2, QStringLiteral("B_GreenD_")));
    } else {
        l.groups.push_back(fixedGroup(15, 17, QStringLiteral("百位数"), 2, sizePictures()));
        l.groups.push_back(fixedGroup(18, 20, QStringLiteral("十位数"), 2, sizePictures()));
        l.groups.push_back(fixedGroup(21, 23, QStringLiteral("个位数"), 2, sizePictures()));
    }
    l.groups.push_back(ballGroup(24, 50,
                                 roads ? QStringLiteral("012直选细分图") : QStringLiteral("大中小直选细分图"),
                                 3, QStringLiteral("LanSe_")));
    l.leftDividers = {15, 24};
    l.build = buildClassDirect;
    l.variant = chart;
    return l;
}

ChartLayout relationDirectChart(int kind)
{
    const RelationNames &n = relationNames(kind);
    const QString xyz = n.x + n.y + n.z;
    const QString code = QStringLiteral("码");
    const QString block = n.x + u',' + n.y + u',' + n.z;
    ChartLayout l;
    l.columns = QStringLiteral(",,,,,") + kTenDigits + u',' + block + u',' + block + u',' + block + u',' +
                n.x + code + u',' + n.y + code + u',' + n.z + code + u',' + kLetters27;
    const std::vector<MarkPicture> pictures = {
        {n.x, n.pictures[0]}, {n.y, n.pictures[1]}, {n.z, n.pictures[2]}};
    l.groups = {lookGroup(5, 14, kDistribution, 1, MarkLook::CodeListClass),
                fixedGroup(15, 17, QStringLiteral("百位数"), 2, pictures),
                fixedGroup(18, 20, QStringLiteral("十位数"), 2, pictures),
                fixedGroup(21, 23, QStringLiteral("个位数"), 2, pictures),
                lookGroup(24, 26, xyz + QStringLiteral("号码"), 3, MarkLook::CodeList),
                ballGroup(27, 53, xyz + QStringLiteral("直选细分图"), 2, QStringLiteral("LanSe_"))};
    l.leftDividers = {15, 24, 27};
    for (int k = 0; k < 3; ++k)
        l.widths.push_back({24 + k, n.widths[size_t(k)]});
    l.firstCodeList = 24;
    l.build = buildRelationDirect;
    l.variant = kind;
    return l;
}

QString runsOf(int first, int last, int times)
{
    QString out;
    for (int k = 0; k < times; ++k)
        for (int v = first; v <= last; ++v)
            out += u',' + QString::number(v);
    return out;
}

const std::vector<MarkPicture> &parityPictures()
{
    static const std::vector<MarkPicture> p = {{QStringLiteral("奇"), QStringLiteral("qin_Dm")},
                                               {QStringLiteral("偶"), QStringLiteral("qin_S")}};
    return p;
}

ChartLayout chart21()
{
    ChartLayout l;
    l.columns = QStringLiteral(",,,,") + runsOf(0, 18, 4);
    const QString prefix = QStringLiteral("B_GreenD_");
    l.groups = {ballGroup(5, 23, QStringLiteral("位和分布图"), 2, prefix),
                ballGroup(24, 42, QStringLiteral("（百位＋十位）位和分布图"), 1, prefix),
                ballGroup(43, 61, QStringLiteral("（百位＋个位）位和分布图"), 2, prefix),
                ballGroup(62, 80, QStringLiteral("（十位＋个位）位和分布图"), 3, prefix)};
    l.leftDividers = {24, 43, 62};
    l.build = buildPairSums;
    return l;
}

ChartLayout pairSumDetailChart(int pair, const QString &title)
{
    ChartLayout l;
    l.columns = QStringLiteral(",,,,") + runsOf(0, 18, 1) + QStringLiteral(",,奇,,偶,,0,1,2");
    l.groups = {ballGroup(5, 23, title, 1, QStringLiteral("B_GreenD_")),
                fixedGroup(24, 28, QStringLiteral("奇偶类型"), 2, parityPictures()),
                ballGroup(29, 31, QStringLiteral("012路"), 2, QStringLiteral("BlueD_"))};
    l.leftDividers = {24, 29};
    l.build = buildPairSumDetail;
    l.variant = pair;
    return l;
}

ChartLayout pairValuesChart(PairValue kind, const QStringList &titles)
{
    ChartLayout l;
    l.columns =
        QStringLiteral(",,,,,") + kTenDigits + u',' + kTenDigits + u',' + kTenDigits + u',' + kTenDigits;
    ColumnGroup all = lookGroup(5, 14, titles.at(0), 1, MarkLook::RepeatedPairValue);
    all.pairValue = kind;
    l.groups = {all, ballGroup(15, 24, titles.at(1), 2, QStringLiteral("BlueD_")),
                ballGroup(25, 34, titles.at(2), 3, QStringLiteral("Green_")),
                ballGroup(35, 44, titles.at(3), 4, QStringLiteral("Qin_"))};
    l.leftDividers = {15, 25, 35};
    l.build = buildPairValues;
    l.variant = kind == PairValue::SumMod10 ? 0 : 1;
    return l;
}

ChartLayout pairClassChart(int pair, PairValue kind, const QString &title)
{
    ChartLayout l;
    l.columns = QStringLiteral(",,,,,") + kTenDigits +
                QStringLiteral(",,奇,,偶,,,大,,小,,,质,,合,,,大,中,小,,,0,1,2,");
    l.groups = {ballGroup(5, 14, title, 1, QStringLiteral("BlueD_")),
                fixedGroup(15, 19, QStringLiteral("奇偶类型"), 2, parityPictures()),
                fixedGroup(20, 24, QStringLiteral("大小类型"), 4,
                           {{QStringLiteral("大"), QStringLiteral("qin_d")},
                            {QStringLiteral("小"), QStringLiteral("qin_x")}}),
                fixedGroup(25, 29, QStringLiteral("质合类型"), 2,
                           {{QStringLiteral("质"), QStringLiteral("Qin_Z")},
                            {QStringLiteral("合"), QStringLiteral("Qin_H")}}),
                fixedGroup(30, 34, QStringLiteral("大中小类型"), 4, sizePictures()),
                ballGroup(35, 39, QStringLiteral("012路类型"), 2, QStringLiteral("BlueD_"))};
    l.leftDividers = {15, 20, 25, 30, 35};
    l.build = buildPairClass;
    l.variant = pair + (kind == PairValue::AbsoluteDiff ? 3 : 0);
    return l;
}

// Column 5 of charts 30 and 31 holds the triple as text under the title of
// the distribution beside it.
ColumnGroup tripleTextGroup(const QString &title)
{
    ColumnGroup g = lookGroup(5, 5, title, 1, MarkLook::Text);
    g.titleLast = 15;
    return g;
}

ChartLayout chart30()
{
    ChartLayout l;
    l.columns = QStringLiteral(",,,,,任意位合,") + kTenDigits +
                QStringLiteral(",0,2,4,6,8,1,3,5,7,9,O2,O4,O6,O8,24,26,28,46,48,68,O1,O3,O5,O7,O9,"
                               "21,23,25,27,29,41,43,45,47,49,61,63,65,67,69,81,83,85,87,89,"
                               "13,15,17,19,35,37,39,57,59,79");
    const QString title = QStringLiteral("任意位合组选分布");
    ColumnGroup values = lookGroup(6, 15, title, 1, MarkLook::RepeatedPairValue);
    values.titleFirst = 5;
    ColumnGroup parity = lookGroup(16, 25, QStringLiteral("位合奇偶分布"), 2, MarkLook::RepeatedPairValue);
    l.groups = {tripleTextGroup(title), values, parity,
                lookGroup(26, 70, QStringLiteral("任意位合（二码组合）分布图"), 1, MarkLook::PairText)};
    l.leftDividers = {16, 26};
    l.widths = {{5, 60}};
    l.build = buildAnyPairSum;
    return l;
}

ChartLayout chart31()
{
    ChartLayout l;
    l.columns = QStringLiteral(",,,,,任意位合,") + kTenDigits +
                QStringLiteral(",0,1,2,3,0,1,2,3,0,1,2,3,复码,隔码,中码,,a,b,c,,A,B,C,D,E,F,G,H,I,J");
    const QString title = QStringLiteral("任意位合组选分布图");
    ColumnGroup values = lookGroup(6, 15, title, 1, MarkLook::CodeListClass);
    values.titleFirst = 5;
    ColumnGroup lists = lookGroup(28, 30, QStringLiteral("复隔中号码"), 3, MarkLook::CodeList);
    lists.highlightFrom = 5;
    l.groups = {tripleTextGroup(title),
                values,
                ballGroup(16, 19, QStringLiteral("复码个数"), 2, QStringLiteral("BlueD_")),
                ballGroup(20, 23, QStringLiteral("隔码个数"), 2, QStringLiteral("Green_")),
                ballGroup(24, 27, QStringLiteral("中码个数"), 2, QStringLiteral("B_GreenD_")),
                lists,
                ballGroup(31, 35, QStringLiteral("复隔中形态"), 2, QStringLiteral("Qinx_")),
                ballGroup(36, 45, QStringLiteral("复隔中组选形态"), 2, QStringLiteral("LanSe_"))};
    l.leftDividers = {16, 28, 31, 36};
    l.widths = {{5, 60}, {28, 32}, {29, 32}, {30, 60}};
    l.firstCodeList = 28;
    l.build = buildAnyPairSumRepeat;
    return l;
}

ChartLayout chart32()
{
    ChartLayout l;
    l.columns = QStringLiteral(",,,,") + runsOf(-9, 9, 3);
    const QString prefix = QStringLiteral("qin_wz");
    l.groups = {ballGroup(5, 23, QStringLiteral("百位减十位分布图"), 1, prefix),
                ballGroup(24, 42, QStringLiteral("百位减个位分布图"), 2, prefix),
                ballGroup(43, 61, QStringLiteral("十位减个位分布图"), 3, prefix)};
    l.leftDividers = {24, 43};
    l.build = buildPairDiffs;
    return l;
}

} // namespace Plain

namespace {

class PlainFamily final : public ChartFamily
{
  public:
    QString gridName() const override { return QStringLiteral("M_Grid"); }
    GridData build(const CatalogueEntry &chart, const QStringList &drawList,
                   const DrawRange &range) const override
    {
        GridData grid = fillDrawRows(drawList, range);
        const ChartLayout &layout = chart.layout;
        Set_Columns(grid, layout.columns);
        for (const auto &[col, width] : layout.widths)
            grid.setColWidth(col, width);
        Clear_Marks(grid);
        if (layout.build)
            layout.build(grid, layout);
        Fill_Stat_Rows(grid);
        return grid;
    }
    int fixedRows() const override { return kFixedRows; }
    int fixedCols() const override { return kFixedCols; }
    RowRange drawRows(const CatalogueEntry &, const GridData &grid) const override
    {
        return {kFirstDrawRow, lastDrawRow(grid)};
    }
    int predictionRow(const CatalogueEntry &, const GridData &grid) const override
    {
        return Charts::predictionRow(grid);
    }
    RowRange statisticsRows(const CatalogueEntry &, const GridData &grid) const override
    {
        return {firstStatRow(grid), grid.rowCount() - 2};
    }
    PredictionClick click(const CatalogueEntry &chart, GridData &grid, int row, int col) const override
    {
        // Free columns toggle; in a pick group the clicked caption
        // replaces the group's pick.
        if (row != Charts::predictionRow(grid) || row < kFirstDrawRow || col < kFixedCols ||
            col >= grid.colCount())
            return {};
        const QString &caption = grid.cell(1, col);
        const bool free =
            (chart.freeToLastColumn > 0 && col >= chart.freeToLastColumn) || chart.freeColumns.contains(col);
        if (free) {
            grid.setCell(row, col, !grid.hasText(row, col) ? caption : QString());
            return {ColumnRange{col, col}, {}};
        }
        if (caption.isEmpty())
            return {};
        return {pickInGroup(chart, grid, row, col, caption), {}};
    }
    bool isPickCell(const CatalogueEntry &, const GridData &grid, int row, int col) const override
    {
        return row == Charts::predictionRow(grid) && row >= kFirstDrawRow && col >= kFixedCols &&
               grid.hasText(1, col);
    }
    // The balls' columns show missing counts in their empty cells; code
    // lists show none.
    void fitColumns(const CatalogueEntry &chart, GridData &grid, const MissingCounts &missing,
                    const TextWidths &widths) const override
    {
        const auto showsCounts = [&](int col) {
            const ColumnGroup *group = groupOf(chart.layout, col);
            return group && group->look != MarkLook::CodeList && grid.hasText(1, col);
        };
        fitFigures(grid, kFixedCols, statisticsRows(chart, grid), missing, showsCounts, widths);
    }
};

} // namespace

const ChartFamily &plainFamily()
{
    static const PlainFamily family;
    return family;
}

} // namespace Charts
