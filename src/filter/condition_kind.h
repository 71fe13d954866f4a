#pragma once

#include "filter/sub_condition.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <span>
#include <string_view>

// The kinds of condition a row of the filter's list can be, and the one
// table of what each kind is. The filter run, the backtest, the builders,
// the filter window's buttons and the composition root all ask this table;
// a kind's sub-conditions are rows of it too, from which the content
// grammar, the builders' pages and the test samples are made. Only a
// kind's evaluator tokens and a builder page with controls of its own
// know more about it.
//
// A kind's value is its number 1 … 25, the number the builders' hint labels
// ("Label_Hint_25") and the filter window's first buttons ("Tj_Cmd_1_24")
// are named by. Condition files and the list store the kind's name (条件名);
// a name that is none of these reads as no kind (Kind_Of_Name), and such a
// row travels unchanged until the filter run refuses it.
enum class ConditionKind : quint8 {
    GroupType = 1,        // 组选类型
    SortedDigits = 2,     // 顺序排序
    BigSmall = 3,         // 大小参数
    OddEven = 4,          // 奇偶参数
    PrimeComposite = 5,   // 质合参数
    Sum = 6,              // 和值
    Positions = 7,        // 定位号码
    PositionEntries = 8,  // 定位复式
    DigitGroups = 9,      // 号码组
    SumTail = 10,         // 合值
    Span = 11,            // 跨度
    OrderCode = 12,       // 群号
    Runs = 13,            // 连号
    Routes = 14,          // 012路
    BigMiddleSmall = 15,  // 大中小
    FuGeZhong = 16,       // 复隔中
    LinGuChuan = 17,      // 邻孤传
    ReWenLeng = 18,       // 热温冷
    PairSums = 19,        // 位和
    PairSumTails = 20,    // 位合
    AnyPairSumTails = 21, // 任意位合
    PairDifferences = 22, // 位差
    Skew = 23,            // 偏态
    TwoDigitCodes = 24,   // 二码过滤
    RecentDraws = 25,     // 已出号码
};

inline constexpr int kKindCount = 25;

// A number that is no kind, as a damaged row or a caller's mistake may
// carry: no name, no builder, no sub-conditions.
inline constexpr ConditionKind kNoKind = ConditionKind(0);

constexpr int kindNumber(ConditionKind kind)
{
    return static_cast<int>(kind);
}

// The digit sets a kind's content ends with (set1 "^" set2 "^" set3, maybe
// "%" category), computed by the builders from the draws of its Vennor
// category (src/builders/digit_sets.h).
enum class SetsKind : quint8 {
    None,
    FuGeZhong,   // 复 隔 中
    LinGuChuan,  // 邻 孤 传
    ReWenLeng,   // 热 温 冷
    PairSumTail, // 复 隔 中 of the pair-sum tails (任意位合)
};

// The builder window that composes rows of a kind. The composition root
// maps these to its windows; None only for a number that is no kind.
enum class KindBuilder : quint8 {
    None,
    Common,    // TF_GuoL_FuZhu: 常用参数
    Attribute, // TF_GuoL_FuZhu_2: 十细分参数
    Pair,      // TF_GuoL_FuZhu_3: 两位参数, 高级参数
};

// The tabs of the filter window's kind buttons, in tab order.
enum class KindButtonPage : quint8 {
    Common,      // 常用参数
    Tenth,       // 十细分参数
    TwoPosition, // 两位参数
    Advanced,    // 高级参数
};
inline constexpr int kKindButtonPages = 4;

struct ConditionKindFacts
{
    ConditionKind kind{};
    // 条件名: the row's name cell, the caption of its button and the title
    // of its builder.
    const char16_t *name = u"";
    // One record whose tolerance is the row's own 容错 cell; the kind has
    // no in-row tolerance (本级容错).
    bool single = false;

    // What the row reads of the draw history, besides the number tested.
    // 已出号码: the last N values of its category in the main draw grid (N
    // is in the content).
    bool readsDrawGrid = false;
    // The digit sets the content ends with, made from the latest
    // setsLatest numbers of its category; a backtest tests a draw only
    // when setsLeastBefore draws came before it.
    SetsKind sets = SetsKind::None;
    int setsLatest = 0;
    int setsLeastBefore = 1;
    // The sets are read only by some sub-conditions, and only a row with
    // one of them carries a category (任意位合): a row without a category
    // reads no sets, and a backtest leaves them as written.
    bool setsNeedCategory = false;

    // The builder window and its page (objectName, tab caption).
    KindBuilder builder = KindBuilder::None;
    const char *builderPage = "";
    const char16_t *builderTab = u"";
    // The filter window's button that opens the builder for a new row.
    KindButtonPage buttonPage = KindButtonPage::Common;
    const char *button = "";

    // The sub-conditions, in the order of the builder page.
    std::span<const KindSub> subs = {};

    constexpr bool hasSetsPiece() const { return sets != SetsKind::None; }
    // Rows that read the history name the Vennor category they read.
    constexpr bool carriesCategory() const { return readsDrawGrid || hasSetsPiece(); }
};

// The sub-conditions of each kind, in page order.
namespace KindSubRows {

using Tok = ConditionContent::Tok;
using Test = ConditionContent::Test;

inline constexpr ValueRange kDigitValues{0, 9};
inline constexpr ValueRange kSumValues{0, 27};
inline constexpr ValueRange kPairSumValues{0, 18};
inline constexpr ValueRange kSignedDifferences{-9, 9};
inline constexpr ValueRange kTwoDigits{0, 99, nullptr, true};
inline constexpr ValueRange kTwoDifferentDigits{
    0, -1,
    u"01 02 03 04 05 06 07 08 09 12 13 14 15 16 17 18 19 23 24 25 26 27 28 29 34 35 36 37 "
    u"38 39 45 46 47 48 49 56 57 58 59 67 68 69 78 79 89",
    true};
inline constexpr ValueRange kAnyTwoDigits{
    0, -1,
    u"00 01 02 03 04 05 06 07 08 09 11 12 13 14 15 16 17 18 19 22 23 24 25 26 27 28 29 33 34 35 36 "
    u"37 38 39 44 45 46 47 48 49 55 56 57 58 59 66 67 68 69 77 78 79 88 89 99",
    true};
inline constexpr const char16_t *kCounts = u"0 1 2 3";
inline constexpr const char16_t *kShapes = u"a b c";

inline constexpr KindSub kGroupType[] = {
    {.name = u"组选类型",
     .tok = Tok::GroupType,
     .test = Test::Substring,
     .anyName = true,
     .form = ValueForm::GroupType,
     .captions = u"(A)豹子号 (B)组三 带连号 不带连号 组六 (C)顺子 (D)半顺 (E)杂六",
     .objectName = "Tz_L_Baozj"},
};
inline constexpr KindSub kSortedDigits[] = {
    {.name = u"最小号", .tok = Tok::SortedDigit, .param = 0, .values = kDigitValues},
    {.name = u"中间号", .tok = Tok::SortedDigit, .param = 1, .values = kDigitValues},
    {.name = u"最大号", .tok = Tok::SortedDigit, .param = 2, .values = kDigitValues},
};
// 大小, 奇偶, 质合: the counted classes, then the classes per position.
inline constexpr KindSub kBigSmall[] = {
    {.name = u"组选大小",
     .tok = Tok::TwoClass,
     .param = 1,
     .counted = true,
     .form = ValueForm::Captions,
     .captions = u"A.3小 B.2小1大 C.2大1小 D.3大"},
    {.name = u"直选大小",
     .tok = Tok::TwoClass,
     .param = 1,
     .anyName = true,
     .form = ValueForm::Captions,
     .captions = u"1.小小小 2.小小大 3.小大小 4.大小小 5.小大大 6.大小大 7.大大小 8.大大大"},
};
inline constexpr KindSub kOddEven[] = {
    {.name = u"组选奇偶",
     .tok = Tok::TwoClass,
     .param = 2,
     .counted = true,
     .form = ValueForm::Captions,
     .captions = u"A.3偶 B.2偶1奇 C.2奇1偶 D.3奇"},
    {.name = u"直选奇偶",
     .tok = Tok::TwoClass,
     .param = 2,
     .anyName = true,
     .form = ValueForm::Captions,
     .captions = u"1.偶偶偶 2.偶偶奇 3.偶奇偶 4.奇偶偶 5.偶奇奇 6.奇偶奇 7.奇奇偶 8.奇奇奇"},
};
inline constexpr KindSub kPrimeComposite[] = {
    {.name = u"组选质合",
     .tok = Tok::TwoClass,
     .param = 3,
     .counted = true,
     .form = ValueForm::Captions,
     .captions = u"A.3合 B.2合1质 C.2质1合 D.3质"},
    {.name = u"直选质合",
     .tok = Tok::TwoClass,
     .param = 3,
     .anyName = true,
     .form = ValueForm::Captions,
     .captions = u"1.合合合 2.合合质 3.合质合 4.质合合 5.合质质 6.质合质 7.质质合 8.质质质"},
};
inline constexpr KindSub kSum[] = {
    {.name = u"和值", .tok = Tok::Sum, .anyName = true, .values = kSumValues},
};
inline constexpr KindSub kPositions[] = {
    {.name = u"百位", .tok = Tok::Digit, .param = 0, .values = kDigitValues},
    {.name = u"十位", .tok = Tok::Digit, .param = 1, .values = kDigitValues},
    {.name = u"个位", .tok = Tok::Digit, .param = 2, .values = kDigitValues},
};
inline constexpr KindSub kPositionEntries[] = {
    {.name = u"按位复式",
     .tok = Tok::Sum,
     .test = Test::PositionHits,
     .anyName = true,
     .form = ValueForm::Entries,
     .entryFields = 5},
};
inline constexpr KindSub kDigitGroups[] = {
    {.name = u"号码组",
     .tok = Tok::Sum,
     .test = Test::GroupHits,
     .anyName = true,
     .form = ValueForm::Entries,
     .entryFields = 6},
};
// 合值 and 跨度: the value, three radio pairs and two sets of boxes; the
// token's param is its suffix (ConditionContent::ValueSuffix).
inline constexpr KindSub kSumTail[] = {
    {.name = u"合值", .tok = Tok::Value, .param = 0, .values = kDigitValues},
    {.name = u"合值大小", .tok = Tok::Value, .param = 1, .form = ValueForm::Choice, .captions = u"大数 小数"},
    {.name = u"合值奇偶", .tok = Tok::Value, .param = 2, .form = ValueForm::Choice, .captions = u"奇数 偶数"},
    {.name = u"合值质合", .tok = Tok::Value, .param = 3, .form = ValueForm::Choice, .captions = u"质数 合数"},
    {.name = u"合值大中小",
     .tok = Tok::Value,
     .param = 4,
     .form = ValueForm::Captions,
     .captions = u"大 中 小"},
    {.name = u"合值012路",
     .tok = Tok::Value,
     .param = 5,
     .form = ValueForm::Captions,
     .captions = u"0路 1路 2路"},
};
inline constexpr KindSub kSpan[] = {
    {.name = u"跨度", .tok = Tok::Value, .param = 0, .values = kDigitValues},
    {.name = u"跨度大小", .tok = Tok::Value, .param = 1, .form = ValueForm::Choice, .captions = u"大数 小数"},
    {.name = u"跨度奇偶", .tok = Tok::Value, .param = 2, .form = ValueForm::Choice, .captions = u"奇数 偶数"},
    {.name = u"跨度质合", .tok = Tok::Value, .param = 3, .form = ValueForm::Choice, .captions = u"质数 合数"},
    {.name = u"跨度大中小",
     .tok = Tok::Value,
     .param = 4,
     .form = ValueForm::Captions,
     .captions = u"大 中 小"},
    {.name = u"跨度012路",
     .tok = Tok::Value,
     .param = 5,
     .form = ValueForm::Captions,
     .captions = u"0路 1路 2路"},
};
inline constexpr KindSub kOrderCode[] = {
    {.name = u"群号",
     .tok = Tok::OrderCode,
     .test = Test::Substring,
     .anyName = true,
     .form = ValueForm::Captions,
     .captions = u"0号 1号 2号 3号 4号 5号 6号 7号 8号 9号"},
};
inline constexpr KindSub kRuns[] = {
    {.name = u"连号",
     .tok = Tok::ShapeCodeName,
     .test = Test::Substring,
     .anyName = true,
     .form = ValueForm::Captions,
     .captions = u"0.豹子 1.顺子 2.偶点半顺组六 3.奇点半顺组六 4.偶点杂六 5.奇点杂六 6.偶点连号组三 "
                 u"7.奇点连号组三 8.偶点不连组三 9.奇点不连组三"},
};
inline constexpr KindSub kRoutes[] = {
    {.name = u"0路个数", .tok = Tok::RoadCount, .param = 0, .form = ValueForm::Captions, .captions = kCounts},
    {.name = u"1路个数", .tok = Tok::RoadCount, .param = 1, .form = ValueForm::Captions, .captions = kCounts},
    {.name = u"2路个数", .tok = Tok::RoadCount, .param = 2, .form = ValueForm::Captions, .captions = kCounts},
    {.name = u"组选排列",
     .tok = Tok::RoadCounts,
     .form = ValueForm::Captions,
     .captions = u"300 210 201 120 111 102 030 021 012 003",
     .captionForm = CaptionForm::Lettered},
    {.name = u"直选排列",
     .tok = Tok::RoadPositions,
     .form = ValueForm::Captions,
     .captions = u"0 1 2",
     .captionForm = CaptionForm::Ordered},
    {.name = u"形态", .tok = Tok::RoadShape, .form = ValueForm::Captions, .captions = kShapes},
};
inline constexpr KindSub kBigMiddleSmall[] = {
    {.name = u"大数个数",
     .tok = Tok::SizeCount,
     .param = 0,
     .form = ValueForm::Captions,
     .captions = kCounts,
     .defaultBox = 0},
    {.name = u"中数个数",
     .tok = Tok::SizeCount,
     .param = 1,
     .form = ValueForm::Captions,
     .captions = kCounts},
    {.name = u"小数个数",
     .tok = Tok::SizeCount,
     .param = 2,
     .form = ValueForm::Captions,
     .captions = kCounts},
    {.name = u"形态", .tok = Tok::SizeShape, .form = ValueForm::Captions, .captions = kShapes},
    {.name = u"组选排列",
     .tok = Tok::SizeCounted,
     .form = ValueForm::Captions,
     .captions = u"3小 1中2小 2中1小 3中 1大2小 1大1中1小 1大2中 2大1小 2大1中 3大",
     .captionForm = CaptionForm::Lettered},
    {.name = u"直选排列",
     .tok = Tok::SizePositions,
     .form = ValueForm::Captions,
     .captions = u"小 中 大",
     .captionForm = CaptionForm::Ordered},
};
// 复隔中, 邻孤传, 热温冷: how many digits of each of the three sets, 形态,
// 组选排列 and 直选排列 of the three classes.
constexpr std::array<KindSub, 6> digitClassSubs(const char16_t *x, const char16_t *y, const char16_t *z,
                                                const char16_t *classes)
{
    return {{
        {.name = x,
         .tok = Tok::SetCount,
         .param = 0,
         .form = ValueForm::Captions,
         .captions = kCounts,
         .usesSets = true},
        {.name = y,
         .tok = Tok::SetCount,
         .param = 1,
         .form = ValueForm::Captions,
         .captions = kCounts,
         .usesSets = true},
        {.name = z,
         .tok = Tok::SetCount,
         .param = 2,
         .form = ValueForm::Captions,
         .captions = kCounts,
         .usesSets = true},
        {.name = u"形态",
         .tok = Tok::ClassShape,
         .form = ValueForm::Captions,
         .captions = kShapes,
         .usesSets = true},
        {.name = u"组选排列",
         .tok = Tok::ClassCounted,
         .form = ValueForm::Captions,
         .captions = classes,
         .captionForm = CaptionForm::ClassPatterns,
         .usesSets = true},
        {.name = u"直选排列",
         .tok = Tok::ClassOrdered,
         .anyName = true,
         .form = ValueForm::Captions,
         .captions = classes,
         .captionForm = CaptionForm::Ordered,
         .usesSets = true},
    }};
}
inline constexpr auto kFuGeZhong = digitClassSubs(u"复码个数", u"隔码个数", u"中码个数", u"复 隔 中");
inline constexpr auto kLinGuChuan = digitClassSubs(u"邻码个数", u"孤码个数", u"传码个数", u"邻 孤 传");
inline constexpr auto kReWenLeng = digitClassSubs(u"热码个数", u"温码个数", u"冷码个数", u"热 温 冷");
inline constexpr KindSub kPairSums[] = {
    {.name = u"百+十", .tok = Tok::PairSum, .param = 0, .form = ValueForm::Text, .values = kPairSumValues},
    {.name = u"百+个", .tok = Tok::PairSum, .param = 1, .form = ValueForm::Text, .values = kPairSumValues},
    {.name = u"十+个", .tok = Tok::PairSum, .param = 2, .form = ValueForm::Text, .values = kPairSumValues},
    {.name = u"任意两码和",
     .tok = Tok::Sum,
     .test = Test::MultiValue,
     .param = ConditionContent::PairSums,
     .form = ValueForm::Counted,
     .captions = kCounts,
     .values = kPairSumValues,
     .defaultBox = 1},
};
inline constexpr KindSub kPairSumTails[] = {
    {.name = u"百+十(位合)",
     .tok = Tok::PairSumMod,
     .param = 0,
     .form = ValueForm::Text,
     .values = kDigitValues},
    {.name = u"百+个(位合)",
     .tok = Tok::PairSumMod,
     .param = 1,
     .form = ValueForm::Text,
     .values = kDigitValues},
    {.name = u"十+个(位合)",
     .tok = Tok::PairSumMod,
     .param = 2,
     .form = ValueForm::Text,
     .values = kDigitValues},
};
// 任意位合: the pair-sum tails as values and as codes, then their classes
// against the 复隔中 sets of the pair-sum tails.
inline constexpr KindSub kAnyPairSumTails[] = {
    {.name = u"任意位合",
     .tok = Tok::Sum,
     .test = Test::MultiValue,
     .param = ConditionContent::PairSumModsSorted,
     .form = ValueForm::Counted,
     .captions = kCounts,
     .values = kDigitValues},
    {.name = u"任意位合二码",
     .tok = Tok::Sum,
     .test = Test::PairCodes,
     .param = 0,
     .form = ValueForm::Text,
     .values = kTwoDifferentDigits},
    {.name = u"复隔中",
     .tok = Tok::ClassCounted,
     .form = ValueForm::Captions,
     .captions = u"复 隔 中",
     .captionForm = CaptionForm::ClassPatterns,
     .usesSets = true},
    {.name = u"复码个数",
     .tok = Tok::SetCount,
     .param = 0,
     .form = ValueForm::Captions,
     .captions = kCounts,
     .usesSets = true},
    {.name = u"隔码个数",
     .tok = Tok::SetCount,
     .param = 1,
     .form = ValueForm::Captions,
     .captions = kCounts,
     .usesSets = true},
    {.name = u"中码个数",
     .tok = Tok::SetCount,
     .param = 2,
     .form = ValueForm::Captions,
     .captions = kCounts,
     .usesSets = true},
    {.name = u"形态",
     .tok = Tok::ClassShape,
     .form = ValueForm::Captions,
     .captions = kShapes,
     .usesSets = true},
};
inline constexpr KindSub kPairDifferences[] = {
    {.name = u"任意位差",
     .tok = Tok::Sum,
     .test = Test::MultiValue,
     .param = ConditionContent::AbsDifferences,
     .form = ValueForm::Counted,
     .captions = kCounts,
     .values = kDigitValues},
    {.name = u"百-十",
     .tok = Tok::Difference,
     .param = 0,
     .form = ValueForm::Text,
     .values = kSignedDifferences},
    {.name = u"百-个",
     .tok = Tok::Difference,
     .param = 1,
     .form = ValueForm::Text,
     .values = kSignedDifferences},
    {.name = u"十-个",
     .tok = Tok::Difference,
     .param = 2,
     .form = ValueForm::Text,
     .values = kSignedDifferences},
    {.name = u"百-十(绝对值)",
     .tok = Tok::AbsDifference,
     .param = 0,
     .form = ValueForm::Text,
     .values = kDigitValues},
    {.name = u"百-个(绝对值)",
     .tok = Tok::AbsDifference,
     .param = 1,
     .form = ValueForm::Text,
     .values = kDigitValues},
    {.name = u"十-个(绝对值)",
     .tok = Tok::AbsDifference,
     .param = 2,
     .form = ValueForm::Text,
     .values = kDigitValues},
};
inline constexpr KindSub kSkew[] = {
    {.name = u"二细分", .tok = Tok::BiasTwo, .form = ValueForm::Choice, .captions = u"W.偏假 V.真正"},
    {.name = u"三细分",
     .tok = Tok::BiasThree,
     .form = ValueForm::Captions,
     .captions = u"P.偏态 B.假对子 V.真正"},
    {.name = u"偏态细分",
     .tok = Tok::BiasClass,
     .anyName = true,
     .form = ValueForm::Captions,
     .captions = u"E.三重偏 F.两重偏 D.偏大 X.偏小 J.偏奇 O.偏偶 Z.偏质 H.偏合 M.假质 N.假合 Q.假对子05 "
                 u"I.假对子16 T.假对子27 K.假对子38 R.假对子49 V.真正"},
};
inline constexpr KindSub kTwoDigitCodes[] = {
    {.name = u"百十", .tok = Tok::PairText, .param = 0, .form = ValueForm::Text, .values = kTwoDigits},
    {.name = u"百个", .tok = Tok::PairText, .param = 1, .form = ValueForm::Text, .values = kTwoDigits},
    {.name = u"十个", .tok = Tok::PairText, .param = 2, .form = ValueForm::Text, .values = kTwoDigits},
    {.name = u"任意二码",
     .tok = Tok::Sum,
     .test = Test::PairCodes,
     .param = 1,
     .anyName = true,
     .form = ValueForm::Text,
     .values = kAnyTwoDigits},
};
inline constexpr KindSub kRecentDraws[] = {
    {.name = u"已出号码", .tok = Tok::Sum, .anyName = true, .form = ValueForm::Recent},
};

} // namespace KindSubRows

inline constexpr std::array<ConditionKindFacts, kKindCount> kConditionKinds = {{
    {.kind = ConditionKind::GroupType,
     .name = u"组选类型",
     .single = true,
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_01",
     .builderTab = u"组选类型",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_01",
     .subs = KindSubRows::kGroupType},
    {.kind = ConditionKind::SortedDigits,
     .name = u"顺序排序",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_02",
     .builderTab = u"顺序排序",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_02",
     .subs = KindSubRows::kSortedDigits},
    {.kind = ConditionKind::BigSmall,
     .name = u"大小参数",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_03",
     .builderTab = u"大小参数",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_03",
     .subs = KindSubRows::kBigSmall},
    {.kind = ConditionKind::OddEven,
     .name = u"奇偶参数",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_04",
     .builderTab = u"单双参数",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_04",
     .subs = KindSubRows::kOddEven},
    {.kind = ConditionKind::PrimeComposite,
     .name = u"质合参数",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_05",
     .builderTab = u"质合参数",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_05",
     .subs = KindSubRows::kPrimeComposite},
    {.kind = ConditionKind::Sum,
     .name = u"和值",
     .single = true,
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_06",
     .builderTab = u"和值",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_06",
     .subs = KindSubRows::kSum},
    {.kind = ConditionKind::Positions,
     .name = u"定位号码",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_07",
     .builderTab = u"定位号码",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_07",
     .subs = KindSubRows::kPositions},
    {.kind = ConditionKind::PositionEntries,
     .name = u"定位复式",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_08",
     .builderTab = u"定位复式",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_08",
     .subs = KindSubRows::kPositionEntries},
    {.kind = ConditionKind::DigitGroups,
     .name = u"号码组",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_09",
     .builderTab = u"号码组",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_09",
     .subs = KindSubRows::kDigitGroups},
    {.kind = ConditionKind::SumTail,
     .name = u"合值",
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_01",
     .builderTab = u"合值",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_01",
     .subs = KindSubRows::kSumTail},
    {.kind = ConditionKind::Span,
     .name = u"跨度",
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_02",
     .builderTab = u"跨度",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_02",
     .subs = KindSubRows::kSpan},
    {.kind = ConditionKind::OrderCode,
     .name = u"群号",
     .single = true,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_03",
     .builderTab = u"群号",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_03",
     .subs = KindSubRows::kOrderCode},
    {.kind = ConditionKind::Runs,
     .name = u"连号",
     .single = true,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_04",
     .builderTab = u"连号",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_04",
     .subs = KindSubRows::kRuns},
    {.kind = ConditionKind::Routes,
     .name = u"012路",
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_05",
     .builderTab = u"012路",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_05",
     .subs = KindSubRows::kRoutes},
    {.kind = ConditionKind::BigMiddleSmall,
     .name = u"大中小",
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_06",
     .builderTab = u"大中小",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_06",
     .subs = KindSubRows::kBigMiddleSmall},
    // 复: the latest number's digits, 隔: the previous one's others.
    {.kind = ConditionKind::FuGeZhong,
     .name = u"复隔中",
     .sets = SetsKind::FuGeZhong,
     .setsLatest = 2,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_07",
     .builderTab = u"复隔中",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_07",
     .subs = KindSubRows::kFuGeZhong},
    // 传: the latest number's digits, 邻 their neighbours.
    {.kind = ConditionKind::LinGuChuan,
     .name = u"邻孤传",
     .sets = SetsKind::LinGuChuan,
     .setsLatest = 1,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_08",
     .builderTab = u"邻孤传",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_08",
     .subs = KindSubRows::kLinGuChuan},
    // How often each digit came in the latest seven numbers.
    {.kind = ConditionKind::ReWenLeng,
     .name = u"热温冷",
     .sets = SetsKind::ReWenLeng,
     .setsLatest = 7,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_10",
     .builderTab = u"热温冷",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_09",
     .subs = KindSubRows::kReWenLeng},
    {.kind = ConditionKind::PairSums,
     .name = u"位和",
     .builder = KindBuilder::Pair,
     .builderPage = "P_Cmd_3_01",
     .builderTab = u"位和",
     .buttonPage = KindButtonPage::TwoPosition,
     .button = "Tj_Cmd_3_01",
     .subs = KindSubRows::kPairSums},
    {.kind = ConditionKind::PairSumTails,
     .name = u"位合",
     .builder = KindBuilder::Pair,
     .builderPage = "P_Cmd_3_02",
     .builderTab = u"位合",
     .buttonPage = KindButtonPage::TwoPosition,
     .button = "Tj_Cmd_3_02",
     .subs = KindSubRows::kPairSumTails},
    // 复隔中 of the pair-sum tails of the latest two numbers: none before
    // the second draw.
    {.kind = ConditionKind::AnyPairSumTails,
     .name = u"任意位合",
     .sets = SetsKind::PairSumTail,
     .setsLatest = 2,
     .setsLeastBefore = 2,
     .setsNeedCategory = true,
     .builder = KindBuilder::Pair,
     .builderPage = "P_Cmd_3_03",
     .builderTab = u"任意位合",
     .buttonPage = KindButtonPage::TwoPosition,
     .button = "Tj_Cmd_3_03",
     .subs = KindSubRows::kAnyPairSumTails},
    {.kind = ConditionKind::PairDifferences,
     .name = u"位差",
     .builder = KindBuilder::Pair,
     .builderPage = "P_Cmd_3_04",
     .builderTab = u"位差",
     .buttonPage = KindButtonPage::TwoPosition,
     .button = "Tj_Cmd_3_04",
     .subs = KindSubRows::kPairDifferences},
    {.kind = ConditionKind::Skew,
     .name = u"偏态",
     .builder = KindBuilder::Pair,
     .builderPage = "P_Cmd_3_05",
     .builderTab = u"偏态",
     .buttonPage = KindButtonPage::Advanced,
     .button = "Tj_Cmd_4_01",
     .subs = KindSubRows::kSkew},
    {.kind = ConditionKind::TwoDigitCodes,
     .name = u"二码过滤",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_10",
     .builderTab = u"二码过滤",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_24",
     .subs = KindSubRows::kTwoDigitCodes},
    {.kind = ConditionKind::RecentDraws,
     .name = u"已出号码",
     .single = true,
     .readsDrawGrid = true,
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_11",
     .builderTab = u"已出号码过滤",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_25",
     .subs = KindSubRows::kRecentDraws},
}};

// Every kind has its row, at its number.
static_assert([] {
    for (size_t i = 0; i < kConditionKinds.size(); ++i)
        if (kindNumber(kConditionKinds[i].kind) != int(i) + 1)
            return false;
    return true;
}());

// Every kind has sub-conditions; a record name finds one of them: names
// differ within a kind and at most one takes any other name. An entry
// list is the kind's only sub-condition.
static_assert([] {
    for (const ConditionKindFacts &facts : kConditionKinds) {
        if (facts.subs.empty())
            return false;
        int anyName = 0;
        for (size_t i = 0; i < facts.subs.size(); ++i) {
            const KindSub &sub = facts.subs[i];
            anyName += sub.anyName ? 1 : 0;
            if (sub.form == ValueForm::Entries && (facts.subs.size() != 1 || sub.entryFields < 3))
                return false;
            for (size_t j = 0; j < i; ++j)
                if (std::u16string_view(facts.subs[j].name) == std::u16string_view(sub.name))
                    return false;
        }
        if (anyName > 1)
            return false;
    }
    return true;
}());

// What a number that is no kind reads as: no name, no builder, no history,
// no sub-conditions.
inline constexpr ConditionKindFacts kNoKindFacts{};

constexpr bool isKnownKind(ConditionKind kind)
{
    return kindNumber(kind) >= 1 && kindNumber(kind) <= kKindCount;
}

// The facts of kind; kNoKindFacts for a number that is no kind.
constexpr const ConditionKindFacts &kindFacts(ConditionKind kind)
{
    return isKnownKind(kind) ? kConditionKinds[size_t(kindNumber(kind) - 1)] : kNoKindFacts;
}

constexpr bool isSingleKind(ConditionKind kind)
{
    return kindFacts(kind).single;
}

constexpr bool hasSetsPiece(ConditionKind kind)
{
    return kindFacts(kind).hasSetsPiece();
}

// The kind of a name (exact comparison); nothing for any other text.
std::optional<ConditionKind> Kind_Of_Name(const QString &name);
// The name of a kind; empty for a number that is no kind.
QString kindName(ConditionKind kind);
