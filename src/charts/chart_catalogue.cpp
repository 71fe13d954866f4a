#include "charts/chart_catalogue.h"

#include "charts/plain_charts.h"
#include "charts/skew_chart.h"
#include "charts/slant_chart.h"

#include <algorithm>

namespace Charts {

namespace {

// The last column lies below the first, so contains() is false for any column.
constexpr ColumnRange kNone{0, -1};
constexpr ColumnRange kDigitsFree{5, 14};

const char16_t *const kCommon = u"常用参数分析";
const char16_t *const kTenfold = u"十细分参数分析";
const char16_t *const kTwoPos = u"两位参数分析";
const char16_t *const kAdvanced = u"高级参数分析";

// Narrower than the pick groups below: column 5 or 9 can be picked in the group "5 9", but a mark
// there lies outside the line group "6 8" and starts no trend line.
const char16_t *const kTwoClassLines = u"6 8,11 13,16 18,20 23,24 31";
const char16_t *const kTwoClassPicks = u"5 9,10 14,15 19,20 23,24 31";
const char16_t *const kDetailLines = u"5 14,16 18,21 23,26 28,30 32,33 35";
const char16_t *const kRelationLines = u"15 18,19 22,23 26,31 33,35 44";
const char16_t *const kRoadDirectLines = u"15 17,18 20,21 23,24 50";
const char16_t *const kRelationDirectLines = u"15 17,18 20,21 23,27 53";
const char16_t *const kPairLines = u"5 14,16 18,21 23,26 28,31 33,36 38";
const char16_t *const kPairSumLines = u"5 23,25 27,29 31";
const char16_t *const kSlantLines = u"15 19,20 42,43 48,49 58";

} // namespace

const std::vector<CatalogueEntry> &catalogue()
{
    using namespace Plain;
    const ChartFamily *const plain = &plainFamily();
    const ChartFamily *const skew = &skewFamily();
    const ChartFamily *const slant = &slantFamily();
    // chart, top node, caption, family, layout, line groups, pick groups,
    // free columns, free from column, five digits only
    static const std::vector<CatalogueEntry> table = {
        {1, kCommon, u"常规参数", plain, chart1(), u"5 14,15 24,25 34,35 39,40 44",
         u"5 14,15 24,25 34,35 39,40 44", kNone, 0, false},
        {2, kCommon, u"组选参数", plain, chart2(), u"15 24,25 34,35 44", u"15 24,25 34,35 44", kDigitsFree, 0,
         false},
        {3, kCommon, u"大小参数", plain,
         twoClassChart(1, QStringLiteral("大"), QStringLiteral("小"), QStringLiteral("qin_d"),
                       QStringLiteral("qin_x"), QStringLiteral("大小直选细分")),
         kTwoClassLines, kTwoClassPicks, kNone, 0, false},
        {4, kCommon, u"奇偶参数", plain,
         twoClassChart(2, QStringLiteral("奇"), QStringLiteral("偶"), QStringLiteral("qin_Dm"),
                       QStringLiteral("qin_S"), QStringLiteral("奇偶直选细分")),
         kTwoClassLines, kTwoClassPicks, kNone, 0, false},
        {5, kCommon, u"质合参数", plain,
         twoClassChart(3, QStringLiteral("质"), QStringLiteral("合"), QStringLiteral("Qin_Z"),
                       QStringLiteral("Qin_H"), QStringLiteral("质合直选细分")),
         kTwoClassLines, kTwoClassPicks, kNone, 0, false},
        {6, kCommon, u"和值参数", plain, chart6(), u"5 32,34 36,39 41", u"5 32,33 37,39 41", kNone, 0, false},
        {7, kTenfold, u"合值细分", plain, valueDetailChart(7, QStringLiteral("合值")), kDetailLines,
         kDetailLines, kNone, 0, false},
        {8, kTenfold, u"跨度细分", plain, valueDetailChart(8, QStringLiteral("跨度")), kDetailLines,
         kDetailLines, kNone, 0, false},
        {9, kTenfold, u"群号细分", plain, orderOrRunChart(9), u"15 24", u"15 24", kDigitsFree, 0, false},
        {10, kTenfold, u"连号细分", plain, orderOrRunChart(10), u"15 24", u"15 24", kDigitsFree, 0, false},
        {11, kTenfold, u"０１２路细分", plain, chart11(), u"5 7,8 10,11 13,14 17,18 21,22 25,26 28,29 38",
         u"5 7,8 10,11 13,14 17,18 21,22 25,26 28,29 38", kNone, 0, false},
        {12, kTenfold, u"大中小细分", plain, chart12(), u"5 7,8 10,11 13,14 17,18 21,22 25,27 29,31 40",
         u"5 7,8 10,11 13,14 17,18 21,22 25,27 29,31 40", kNone, 0, false},
        {13, kTenfold, u"复隔中细分", plain, relationChart(Repeat), kRelationLines, kRelationLines,
         kDigitsFree, 0, false},
        {14, kTenfold, u"邻孤传细分", plain, relationChart(Neighbour), kRelationLines, kRelationLines,
         kDigitsFree, 0, false},
        {15, kTenfold, u"热温冷细分", plain, relationChart(Heat), kRelationLines, kRelationLines, kDigitsFree,
         0, false},
        {16, kTenfold, u"０１２路直选细分", plain, classDirectChart(16), kRoadDirectLines, kRoadDirectLines,
         kDigitsFree, 0, false},
        {17, kTenfold, u"大中小直选细分", plain, classDirectChart(17), kRoadDirectLines, kRoadDirectLines,
         kDigitsFree, 0, false},
        {18, kTenfold, u"复隔中直选细分", plain, relationDirectChart(Repeat), kRelationDirectLines,
         kRelationDirectLines, kDigitsFree, 0, false},
        {19, kTenfold, u"邻孤传直选细分", plain, relationDirectChart(Neighbour), kRelationDirectLines,
         kRelationDirectLines, kDigitsFree, 0, false},
        {20, kTenfold, u"热温冷直选细分", plain, relationDirectChart(Heat), kRelationDirectLines,
         kRelationDirectLines, kDigitsFree, 0, false},
        {21,
         kTwoPos,
         u"位和参数",
         plain,
         chart21(),
         u"24 42,43 61,62 80",
         u"24 42,43 61,62 80",
         {5, 23},
         0,
         false},
        {22, kTwoPos, u"（百＋十）位和细分", plain,
         pairSumDetailChart(0, QStringLiteral("（百＋十）位和分布图")), kPairSumLines, kPairSumLines, kNone,
         0, false},
        {23, kTwoPos, u"（百＋个）位和细分", plain,
         pairSumDetailChart(1, QStringLiteral("（百＋个）位和分布图")), kPairSumLines, kPairSumLines, kNone,
         0, false},
        {24, kTwoPos, u"（十＋个）位和细分", plain,
         pairSumDetailChart(2, QStringLiteral("（十＋个）位和分布图")), kPairSumLines, kPairSumLines, kNone,
         0, false},
        {25, kTwoPos, u"位合参数", plain,
         pairValuesChart(PairValue::SumMod10,
                         {QStringLiteral("位合分布图"), QStringLiteral("（百＋十）位合分布图"),
                          QStringLiteral("（百＋个）位合分布图"), QStringLiteral("（十＋个）位合分布图")}),
         u"15 24,25 34,35 44", u"15 24,25 34,35 44", kDigitsFree, 0, false},
        {26, kTwoPos, u"（百＋十）位合细分", plain,
         pairClassChart(0, PairValue::SumMod10, QStringLiteral("(百＋十)位合分布图")), kPairLines, kPairLines,
         kNone, 0, false},
        {27, kTwoPos, u"（百＋个）位合细分", plain,
         pairClassChart(1, PairValue::SumMod10, QStringLiteral("(百＋个)位合分布图")), kPairLines, kPairLines,
         kNone, 0, false},
        {28, kTwoPos, u"（十＋个）位合细分", plain,
         pairClassChart(2, PairValue::SumMod10, QStringLiteral("(十＋个)位合分布图")), kPairLines, kPairLines,
         kNone, 0, false},
        {30, kTwoPos, u"任意位合（二码组合）参数", plain, chart30(), u"", u"", kNone, 6, false},
        {31,
         kTwoPos,
         u"任意位合（复隔中）参数",
         plain,
         chart31(),
         u"16 19,20 23,24 27,32 34,36 45",
         u"16 19,20 23,24 27,32 34,36 45",
         {6, 15},
         0,
         false},
        {32, kTwoPos, u"位差参数", plain, chart32(), u"5 23,24 42,43 61", u"5 23,24 42,43 61", kNone, 0,
         false},
        {33, kTwoPos, u"位差绝对值", plain,
         pairValuesChart(PairValue::AbsoluteDiff,
                         {QStringLiteral("位差绝对值分布图"), QStringLiteral("百位减十位绝对值分布图"),
                          QStringLiteral("百位减个位绝对值分布图"),
                          QStringLiteral("十位减个位绝对值分布图")}),
         u"15 24,25 34,35 44", u"15 24,25 34,35 44", kDigitsFree, 0, false},
        {34, kTwoPos, u"（百－十）参数", plain,
         pairClassChart(0, PairValue::AbsoluteDiff, QStringLiteral("(百-十)绝对值")), kPairLines, kPairLines,
         kNone, 0, false},
        {35, kTwoPos, u"（百－个）参数", plain,
         pairClassChart(1, PairValue::AbsoluteDiff, QStringLiteral("(百-个)绝对值")), kPairLines, kPairLines,
         kNone, 0, false},
        {36, kTwoPos, u"（十－个）参数", plain,
         pairClassChart(2, PairValue::AbsoluteDiff, QStringLiteral("(十-个)绝对值")), kPairLines, kPairLines,
         kNone, 0, false},
        {38, kAdvanced, u"偏态细分", skew, skewLayout(), u"5 8,9 12,13 16,17 18,19 21,22 37",
         u"5 8,9 12,13 16,17 18,19 21,22 37", kNone, 0, false},
        {39, kAdvanced, u"百位斜线参数分析", slant, slantLayout(0), kSlantLines, u"", kNone, 0, true},
        {40, kAdvanced, u"十位斜线参数分析", slant, slantLayout(1), kSlantLines, u"", kNone, 0, true},
        {41, kAdvanced, u"个位斜线参数分析", slant, slantLayout(2), kSlantLines, u"", kNone, 0, true},
    };
    return table;
}

const std::vector<const ChartFamily *> &families()
{
    static const std::vector<const ChartFamily *> all = [] {
        std::vector<const ChartFamily *> out;
        for (const CatalogueEntry &e : catalogue())
            if (std::find(out.begin(), out.end(), e.family) == out.end())
                out.push_back(e.family);
        return out;
    }();
    return all;
}

// A linear search, which is enough for a few dozen rows. Numbers in the gaps, 0 and kPictureMode
// give nullptr, so the result has to be tested before use.
const CatalogueEntry *entryOf(int chart)
{
    for (const CatalogueEntry &e : catalogue())
        if (e.chart == chart)
            return &e;
    return nullptr;
}

const QStringList &topNodes()
{
    // The order matters: fixedChartsNode takes the last element, so a new top node has to go
    // before it.
    static const QStringList nodes = {QString::fromUtf16(kCommon), QString::fromUtf16(kTenfold),
                                      QString::fromUtf16(kTwoPos), QString::fromUtf16(kAdvanced),
                                      QStringLiteral("固定图表")};
    return nodes;
}

QString fixedChartsNode()
{
    return topNodes().last();
}

QString advancedNode()
{
    return QString::fromUtf16(kAdvanced);
}

// None of these equals a caption in the table, so chartNumberOf returns 0 for them; a caption
// shared with a chart would resolve to that chart instead.
const QStringList &fixedPictureCaptions()
{
    static const QStringList captions = {
        QStringLiteral("和值号码-细分表"),  QStringLiteral("合值号码-细分表"),
        QStringLiteral("奇偶-大小-细分表"), QStringLiteral("大小-奇偶-细分表"),
        QStringLiteral("胆拖号码-细分表"),  QStringLiteral("除三余数值-细分表"),
        QStringLiteral("连号组合-细分表"),  QStringLiteral("跨度组合-细分表"),
        QStringLiteral("二码和值-细分表"),  QStringLiteral("二码合值-细分表"),
        QStringLiteral("二码差值-细分表"),  QStringLiteral("号码群号-细分表"),
        QStringLiteral("和值-对照表"),      QStringLiteral("偏态号码-细分表"),
        QStringLiteral("合值-跨度-细分表"),
    };
    return captions;
}

QStringList Chart_Captions()
{
    int size = kCaptionTableSize;
    for (const CatalogueEntry &e : catalogue())
        size = std::max(size, e.chart + 1);
    QStringList captions(size);
    for (const CatalogueEntry &e : catalogue())
        captions[e.chart] = QString::fromUtf16(e.caption);
    captions[0] = captions[1];
    return captions;
}

int chartNumberOf(const QString &caption)
{
    // Unused numbers have an empty caption in Chart_Captions, and such an entry stands for no
    // chart.
    if (caption.isEmpty())
        return 0;
    for (const CatalogueEntry &e : catalogue())
        if (caption == QStringView(e.caption))
            return e.chart;
    return 0;
}

const ChartLayout *layoutOf(int chart)
{
    const CatalogueEntry *e = entryOf(chart);
    return e ? &e->layout : nullptr;
}

bool canBuild(int chart)
{
    return entryOf(chart) != nullptr;
}

std::optional<GridData> buildChartGrid(int chart, const QStringList &drawList, const DrawRange &range)
{
    const CatalogueEntry *e = entryOf(chart);
    if (!e || range.beg < 0 || range.end >= drawList.size())
        return std::nullopt;
    return e->family->build(*e, drawList, range);
}

Draw_Data drawDataFor(int chart)
{
    const CatalogueEntry *e = entryOf(chart);
    return e ? lineGroupsOf(*e) : Draw_Data();
}

} // namespace Charts
