/*
 * Holds one static table of charts and answers lookups over it by chart number, by caption and by
 * column. Column groups are kept in the table as text and become ColumnRange values when
 * parseRanges reads them, so a mistyped piece drops out at run time instead of failing to compile.
 * entryOf is the way from a number to its row, and isFreeColumn builds on it. The node and caption
 * lists reuse the table's own strings where they can, because captions are matched by exact text.
 */
#include "charts/chart_catalogue.h"

#include <algorithm>

namespace Charts {

std::vector<ColumnRange> parseRanges(const QString &text)
{
    std::vector<ColumnRange> out;
    // "5 14,15 24" gives {5, 14} and {15, 24}; an empty text has no pieces and gives an empty
    // vector, which is how a chart without groups is expressed.
    for (const QString &piece : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList ends = piece.split(u' ', Qt::SkipEmptyParts);
        if (ends.size() != 2)
            continue;
        bool ok1 = false, ok2 = false;
        const int first = ends.at(0).toInt(&ok1), last = ends.at(1).toInt(&ok2);
        // A reversed piece such as "9 5" is dropped like a malformed one, so the ranges returned
        // hold at least one column. A group of a single column has to be written with both ends,
        // as "5 5".
        if (ok1 && ok2 && first <= last)
            out.push_back({first, last});
    }
    return out;
}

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

// Built on the first call and shared afterwards, so references and the pointers from entryOf stay
// valid while the program runs. Chart numbers have gaps (29 and 37), so a chart's number is not
// its position in the vector. A number must be unique, since entryOf stops at the first match, and
// must stay below kCaptionTableSize, since Chart_Captions uses it as an index.
const std::vector<CatalogueEntry> &catalogue()
{
    // chart, top node, caption, line groups, pick groups, free columns,
    // free from column, five digits only, built
    static const std::vector<CatalogueEntry> table = {
        {1, kCommon, u"常规参数", u"5 14,15 24,25 34,35 39,40 44", u"5 14,15 24,25 34,35 39,40 44", kNone, 0,
         false, true},
        {2, kCommon, u"组选参数", u"15 24,25 34,35 44", u"15 24,25 34,35 44", kDigitsFree, 0, false, true},
        {3, kCommon, u"大小参数", kTwoClassLines, kTwoClassPicks, kNone, 0, false, true},
        {4, kCommon, u"奇偶参数", kTwoClassLines, kTwoClassPicks, kNone, 0, false, true},
        {5, kCommon, u"质合参数", kTwoClassLines, kTwoClassPicks, kNone, 0, false, true},
        {6, kCommon, u"和值参数", u"5 32,34 36,39 41", u"5 32,33 37,39 41", kNone, 0, false, true},
        {7, kTenfold, u"合值细分", kDetailLines, kDetailLines, kNone, 0, false, true},
        {8, kTenfold, u"跨度细分", kDetailLines, kDetailLines, kNone, 0, false, true},
        {9, kTenfold, u"群号细分", u"15 24", u"15 24", kDigitsFree, 0, false, true},
        {10, kTenfold, u"连号细分", u"15 24", u"15 24", kDigitsFree, 0, false, true},
        {11, kTenfold, u"０１２路细分", u"5 7,8 10,11 13,14 17,18 21,22 25,26 28,29 38",
         u"5 7,8 10,11 13,14 17,18 21,22 25,26 28,29 38", kNone, 0, false, true},
        {12, kTenfold, u"大中小细分", u"5 7,8 10,11 13,14 17,18 21,22 25,27 29,31 40",
         u"5 7,8 10,11 13,14 17,18 21,22 25,27 29,31 40", kNone, 0, false, true},
        {13, kTenfold, u"复隔中细分", kRelationLines, kRelationLines, kDigitsFree, 0, false, true},
        {14, kTenfold, u"邻孤传细分", kRelationLines, kRelationLines, kDigitsFree, 0, false, true},
        {15, kTenfold, u"热温冷细分", kRelationLines, kRelationLines, kDigitsFree, 0, false, true},
        {16, kTenfold, u"０１２路直选细分", kRoadDirectLines, kRoadDirectLines, kDigitsFree, 0, false, true},
        {17, kTenfold, u"大中小直选细分", kRoadDirectLines, kRoadDirectLines, kDigitsFree, 0, false, true},
        {18, kTenfold, u"复隔中直选细分", kRelationDirectLines, kRelationDirectLines, kDigitsFree, 0, false,
         true},
        {19, kTenfold, u"邻孤传直选细分", kRelationDirectLines, kRelationDirectLines, kDigitsFree, 0, false,
         true},
        {20, kTenfold, u"热温冷直选细分", kRelationDirectLines, kRelationDirectLines, kDigitsFree, 0, false,
         true},
        {21, kTwoPos, u"位和参数", u"24 42,43 61,62 80", u"24 42,43 61,62 80", {5, 23}, 0, false, true},
        {22, kTwoPos, u"（百＋十）位和细分", kPairSumLines, kPairSumLines, kNone, 0, false, true},
        {23, kTwoPos, u"（百＋个）位和细分", kPairSumLines, kPairSumLines, kNone, 0, false, true},
        {24, kTwoPos, u"（十＋个）位和细分", kPairSumLines, kPairSumLines, kNone, 0, false, true},
        {25, kTwoPos, u"位合参数", u"15 24,25 34,35 44", u"15 24,25 34,35 44", kDigitsFree, 0, false, true},
        {26, kTwoPos, u"（百＋十）位合细分", kPairLines, kPairLines, kNone, 0, false, true},
        {27, kTwoPos, u"（百＋个）位合细分", kPairLines, kPairLines, kNone, 0, false, true},
        {28, kTwoPos, u"（十＋个）位合细分", kPairLines, kPairLines, kNone, 0, false, true},
        {30, kTwoPos, u"任意位合（二码组合）参数", u"", u"", kNone, 6, false, true},
        {31,
         kTwoPos,
         u"任意位合（复隔中）参数",
         u"16 19,20 23,24 27,32 34,36 45",
         u"16 19,20 23,24 27,32 34,36 45",
         {6, 15},
         0,
         false,
         true},
        {32, kTwoPos, u"位差参数", u"5 23,24 42,43 61", u"5 23,24 42,43 61", kNone, 0, false, true},
        {33, kTwoPos, u"位差绝对值", u"15 24,25 34,35 44", u"15 24,25 34,35 44", kDigitsFree, 0, false, true},
        {34, kTwoPos, u"（百－十）参数", kPairLines, kPairLines, kNone, 0, false, true},
        {35, kTwoPos, u"（百－个）参数", kPairLines, kPairLines, kNone, 0, false, true},
        {36, kTwoPos, u"（十－个）参数", kPairLines, kPairLines, kNone, 0, false, true},
        {38, kAdvanced, u"偏态细分", u"5 8,9 12,13 16,17 18,19 21,22 37", u"5 8,9 12,13 16,17 18,19 21,22 37",
         kNone, 0, false, false},
        {39, kAdvanced, u"百位斜线参数分析", kSlantLines, u"", kNone, 0, true, false},
        {40, kAdvanced, u"十位斜线参数分析", kSlantLines, u"", kNone, 0, true, false},
        {41, kAdvanced, u"个位斜线参数分析", kSlantLines, u"", kNone, 0, true, false},
    };
    return table;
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
    // Starts with 43 empty strings, so the numbers without a chart (29, 37 and 42) keep an empty
    // caption.
    QStringList captions(kCaptionTableSize);
    for (const CatalogueEntry &e : catalogue())
        captions[e.chart] = QString::fromUtf16(e.caption);
    // Has to follow the loop, because entry 1 is still empty before it.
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

bool isFreeColumn(int chart, int col)
{
    const CatalogueEntry *e = entryOf(chart);
    if (!e)
        return false;
    // Chart 30 has 6 here, so column 6 and everything to its right is free, while column 5 falls
    // through to its empty freeColumns and is not. There is no upper limit, so the caller checks
    // col against the grid's width, as applyPredictionClick does.
    if (e->freeToLastColumn > 0 && col >= e->freeToLastColumn)
        return true;
    return e->freeColumns.contains(col);
}

} // namespace Charts
