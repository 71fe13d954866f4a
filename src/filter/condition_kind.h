#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

// The kinds of condition a row of the filter's list can be, and the one
// table of what each kind is. The filter run, the backtest, the builders,
// the filter window's buttons and the composition root all ask this table;
// only a kind's evaluator, its content grammar and its builder page know
// more about it.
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

    constexpr bool hasSetsPiece() const { return sets != SetsKind::None; }
    // Rows that read the history name the Vennor category they read.
    constexpr bool carriesCategory() const { return readsDrawGrid || hasSetsPiece(); }
};

inline constexpr std::array<ConditionKindFacts, kKindCount> kConditionKinds = {{
    {.kind = ConditionKind::GroupType,
     .name = u"组选类型",
     .single = true,
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_01",
     .builderTab = u"组选类型",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_01"},
    {.kind = ConditionKind::SortedDigits,
     .name = u"顺序排序",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_02",
     .builderTab = u"顺序排序",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_02"},
    {.kind = ConditionKind::BigSmall,
     .name = u"大小参数",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_03",
     .builderTab = u"大小参数",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_03"},
    {.kind = ConditionKind::OddEven,
     .name = u"奇偶参数",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_04",
     .builderTab = u"单双参数",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_04"},
    {.kind = ConditionKind::PrimeComposite,
     .name = u"质合参数",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_05",
     .builderTab = u"质合参数",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_05"},
    {.kind = ConditionKind::Sum,
     .name = u"和值",
     .single = true,
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_06",
     .builderTab = u"和值",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_06"},
    {.kind = ConditionKind::Positions,
     .name = u"定位号码",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_07",
     .builderTab = u"定位号码",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_07"},
    {.kind = ConditionKind::PositionEntries,
     .name = u"定位复式",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_08",
     .builderTab = u"定位复式",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_08"},
    {.kind = ConditionKind::DigitGroups,
     .name = u"号码组",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_09",
     .builderTab = u"号码组",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_09"},
    {.kind = ConditionKind::SumTail,
     .name = u"合值",
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_01",
     .builderTab = u"合值",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_01"},
    {.kind = ConditionKind::Span,
     .name = u"跨度",
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_02",
     .builderTab = u"跨度",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_02"},
    {.kind = ConditionKind::OrderCode,
     .name = u"群号",
     .single = true,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_03",
     .builderTab = u"群号",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_03"},
    {.kind = ConditionKind::Runs,
     .name = u"连号",
     .single = true,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_04",
     .builderTab = u"连号",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_04"},
    {.kind = ConditionKind::Routes,
     .name = u"012路",
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_05",
     .builderTab = u"012路",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_05"},
    {.kind = ConditionKind::BigMiddleSmall,
     .name = u"大中小",
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_06",
     .builderTab = u"大中小",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_06"},
    // 复: the latest number's digits, 隔: the previous one's others.
    {.kind = ConditionKind::FuGeZhong,
     .name = u"复隔中",
     .sets = SetsKind::FuGeZhong,
     .setsLatest = 2,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_07",
     .builderTab = u"复隔中",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_07"},
    // 传: the latest number's digits, 邻 their neighbours.
    {.kind = ConditionKind::LinGuChuan,
     .name = u"邻孤传",
     .sets = SetsKind::LinGuChuan,
     .setsLatest = 1,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_08",
     .builderTab = u"邻孤传",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_08"},
    // How often each digit came in the latest seven numbers.
    {.kind = ConditionKind::ReWenLeng,
     .name = u"热温冷",
     .sets = SetsKind::ReWenLeng,
     .setsLatest = 7,
     .builder = KindBuilder::Attribute,
     .builderPage = "P_Cmd_2_10",
     .builderTab = u"热温冷",
     .buttonPage = KindButtonPage::Tenth,
     .button = "Tj_Cmd_2_09"},
    {.kind = ConditionKind::PairSums,
     .name = u"位和",
     .builder = KindBuilder::Pair,
     .builderPage = "P_Cmd_3_01",
     .builderTab = u"位和",
     .buttonPage = KindButtonPage::TwoPosition,
     .button = "Tj_Cmd_3_01"},
    {.kind = ConditionKind::PairSumTails,
     .name = u"位合",
     .builder = KindBuilder::Pair,
     .builderPage = "P_Cmd_3_02",
     .builderTab = u"位合",
     .buttonPage = KindButtonPage::TwoPosition,
     .button = "Tj_Cmd_3_02"},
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
     .button = "Tj_Cmd_3_03"},
    {.kind = ConditionKind::PairDifferences,
     .name = u"位差",
     .builder = KindBuilder::Pair,
     .builderPage = "P_Cmd_3_04",
     .builderTab = u"位差",
     .buttonPage = KindButtonPage::TwoPosition,
     .button = "Tj_Cmd_3_04"},
    {.kind = ConditionKind::Skew,
     .name = u"偏态",
     .builder = KindBuilder::Pair,
     .builderPage = "P_Cmd_3_05",
     .builderTab = u"偏态",
     .buttonPage = KindButtonPage::Advanced,
     .button = "Tj_Cmd_4_01"},
    {.kind = ConditionKind::TwoDigitCodes,
     .name = u"二码过滤",
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_10",
     .builderTab = u"二码过滤",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_24"},
    {.kind = ConditionKind::RecentDraws,
     .name = u"已出号码",
     .single = true,
     .readsDrawGrid = true,
     .builder = KindBuilder::Common,
     .builderPage = "PCTj_Cmd_1_11",
     .builderTab = u"已出号码过滤",
     .buttonPage = KindButtonPage::Common,
     .button = "Tj_Cmd_1_25"},
}};

// Every kind has its row, at its number.
static_assert([] {
    for (size_t i = 0; i < kConditionKinds.size(); ++i)
        if (kindNumber(kConditionKinds[i].kind) != int(i) + 1)
            return false;
    return true;
}());

// What a number that is no kind reads as: no name, no builder, no history.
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
