#include "builders/builder_choices.h"
#include "builders/entry_lists.h"
#include "builders/value_chooser.h"
#include "filter/evaluators.h"
#include "session/draw_grid.h"
#include "support/print_to.h"
#include "support/reference_evaluator.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace Builders;

namespace {

// Builds a row from the four cells the tests vary. The first and fourth cells, read elsewhere as
// use and keep, are fixed at "1", so exclusion can be expressed only inside the content.
ConditionRow row(const QString &name, const QString &counts, const QString &tolerant, const QString &content)
{
    return {u"1"_s, name, counts, u"1"_s, tolerant, content};
}

// --- writing -------------------------------------------------------------

struct WriteCase
{
    // Shown as the case's name in failure output. The table fills these members by position, so
    // inserting or reordering one shifts the meaning of the existing entries.
    const char *what;
    ConditionKind kind;
    // Applied to fresh default choices, so a case states only what differs from the defaults. It
    // is called again by the round-trip and filter tests and must give the same result each time.
    std::function<void(Choices &)> choose;
    // The rows already present in the condition area, against which a category conflict is looked
    // for.
    ConditionList rows = {};
    // Zero-based index into rows of the row being edited; -1 means a new row is written. Refusal
    // texts number the rows from 1 instead.
    int editedRow = -1;
    // Expected: either a row (counts, tolerant, content) or a refusal.
    QString counts = {};
    QString tolerant = {};
    QString content = {};
    // Selects the branch of the test: when it is non-empty a refusal is expected and the three
    // cells above are ignored; when it is empty a row must be written.
    QString refusal = {};
    QString refusalCaption = u"提示"_s;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WriteCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const WriteCase &c, std::ostream *os)
{
    *os << c.what;
}

class WriteRowTest : public ::testing::TestWithParam<WriteCase>
{
};

TEST_P(WriteRowTest, WritesTheRowOrRefusesIt)
{
    const WriteCase &c = GetParam();
    Choices choices = defaultChoices(c.kind);
    c.choose(choices);
    // The counts are taken after choose has run, since they go into the row's counts cell and
    // limit the in-kind tolerance. The grid argument is omitted here; the draw grid test further
    // down passes one.
    const Written w = writeRow({choices, Recount_Conditions(choices), kindName(c.kind), c.rows, c.editedRow});
    if (!c.refusal.isEmpty()) {
        ASSERT_FALSE(w.row.has_value());
        EXPECT_EQ(w.refusal.text, c.refusal);
        EXPECT_EQ(w.refusal.caption, c.refusalCaption);
        return;
    }
    // Has to be an ASSERT: the lines below dereference the row, and an EXPECT would carry on with
    // an empty optional. The refusal text is streamed so that an unexpected refusal explains
    // itself.
    ASSERT_TRUE(w.row.has_value()) << w.refusal.text.toStdString();
    EXPECT_EQ(w.row->use, u"1"_s);
    EXPECT_EQ(w.row->name, kindName(c.kind));
    EXPECT_EQ(w.row->counts, c.counts);
    // The row's own keep cell is "1" even when a condition excludes numbers. Exclusion is carried
    // by the flag in the content, as in 中间号~3 4 5~0~0&.
    EXPECT_EQ(w.row->keep, u"1"_s);
    EXPECT_EQ(w.row->tolerant, c.tolerant);
    EXPECT_EQ(w.row->content, c.content);
}

// Row 1 has no "%" suffix and so no category; row 2 ends in %3. That is why conflicts against this
// list name 条件序号2 and Vennor3. These lists are copied into the case table during static
// initialisation, which runs from top to bottom, so they must stay defined above it.
const ConditionList kCategory3 = {row(u"和值"_s, u"1|0|无设置"_s, u"0"_s, u"和值~1~1~0&"_s),
                                  row(u"复隔中"_s, u"1|0|无设置"_s, u"0"_s, u"形态~a~1~0&01^2^3%3"_s)};
// Category 0 stands for the draws themselves, which the refusal calls 正常号码 rather than Vennor0.
const ConditionList kCategory0 = {row(u"已出号码"_s, u"1|0|无设置"_s, u"0"_s, u"已出号码~10^0~0~0&%0"_s)};

// n boxes, those at the given indices checked.
QList<bool> boxesAt(int n, std::initializer_list<int> on)
{
    // The list is not grown, so each index must be below n. For example, boxesAt(3, {0, 2}) gives
    // true, false, true.
    QList<bool> b(n, false);
    for (int i : on)
        b[i] = true;
    return b;
}

// In both constants the three strings split the ten digits without overlap. Their order matters,
// because they are written as first^second^third.
const DigitSets kSets358{u"358"_s, u"17"_s, u"02469"_s};
const DigitSets kTailSets{u"138"_s, u"26"_s, u"04579"_s};

const WriteCase kWriteCases[] = {
    {"nothing checked", ConditionKind::SortedDigits, [](Choices &) {}, {}, -1, {}, {}, {}, u"请选择条件"_s},
    {"middle digits excluded",
     ConditionKind::SortedDigits,
     [](Choices &c) {
         c.subs[1] = {true, false, false, u"3 4 5 "_s, {}};
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"0"_s,
     u"中间号~3 4 5~0~0&"_s},
    {"the first empty value stops the build",
     ConditionKind::SortedDigits,
     [](Choices &c) {
         c.subs[0].checked = true;
         c.subs[2].checked = true;
     },
     {},
     -1,
     {},
     {},
     {},
     u"请限定 最小号 条件值"_s},
    {"a box set without a checked box",
     ConditionKind::BigSmall,
     [](Choices &c) { c.subs[0].checked = true; },
     {},
     -1,
     {},
     {},
     {},
     u"请限定 组选大小 条件值"_s},
    {"both box sets",
     ConditionKind::BigSmall,
     [](Choices &c) {
         c.subs[0] = {true, true, false, {}, {true, true, false, false}};
         c.subs[1] = {true, false, true, {}, {false, true, false, false, false, false, false, false}};
     },
     {},
     -1,
     u"2|1|无设置"_s,
     u"0"_s,
     u"组选大小~3小 2小1大~1~0&直选大小~小小大~0~1&"_s},
    {"in-kind tolerance above the tolerant count",
     ConditionKind::Positions,
     [](Choices &c) {
         c.subs[0] = {true, true, true, u"1"_s, {}};
         c.subs[1] = {true, true, false, u"2"_s, {}};
         c.rangeOn = true;
         c.rangeEnd = 2;
     },
     {},
     -1,
     {},
     {},
     {},
     u"请检查您设置的本级容错,容错最大值为: 2个  允许容错的条件为：1 个"_s},
    {"in-kind tolerance within the tolerant count",
     ConditionKind::Positions,
     [](Choices &c) {
         c.subs[0] = {true, true, true, u"1"_s, {}};
         c.subs[1] = {true, true, false, u"2"_s, {}};
         c.rangeOn = true;
         c.rangeBeg = 0;
         c.rangeEnd = 1;
     },
     {},
     -1,
     u"2|1|0-1"_s,
     u"0"_s,
     u"百位~1~1~1&十位~2~1~0&"_s},
    {"group type: the words of the nested boxes",
     ConditionKind::GroupType,
     [](Choices &c) {
         c.subs[0].checked = true;
         c.subs[0].tolerant = true;
         c.subs[0].boxes = {true, true, false, true, true, true, false, true};
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"1"_s,
     u"组选类型~豹子号 组三_不连 顺子 杂六~1~1&"_s},
    {"group type: pair sub-boxes count only with (B)",
     ConditionKind::GroupType,
     [](Choices &c) {
         c.subs[0].checked = true;
         c.subs[0].boxes = {false, false, true, true, false, true, true, true};
     },
     {},
     -1,
     {},
     {},
     {},
     u"请限定 组选类型 条件值"_s},
    {"sum with the row's own tolerance",
     ConditionKind::Sum,
     [](Choices &c) {
         c.subs[0] = {true, true, true, u"9 10 11 "_s, {}};
         c.rangeOn = true; // hidden for single kinds: not written
         c.rangeEnd = 5;
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"1"_s,
     u"和值~9 10 11~1~1&"_s},
    {"another Vennor category",
     ConditionKind::RecentDraws,
     [](Choices &c) {
         c.subs[0].checked = true;
         c.subs[0].values = u"30"_s;
     },
     kCategory3,
     -1,
     {},
     {},
     {},
     u"您的过滤条件区已经存在其它Vennor参数 条件序号2 为Vennor3"_s,
     u"条件区不允许有不同的Vennor参数"_s},
    {"the same Vennor category", ConditionKind::RecentDraws,
     [](Choices &c) {
         c.subs[0].checked = true;
         c.subs[0].values = u"30"_s;
         c.category = 3;
     },
     kCategory3, -1, u"1|0|无设置"_s, u"0"_s, u"已出号码~30^3~0~0&%3"_s},
    {"the draws themselves elsewhere",
     ConditionKind::RecentDraws,
     [](Choices &c) {
         c.subs[0].checked = true;
         c.category = 2;
     },
     kCategory0,
     -1,
     {},
     {},
     {},
     u"您的过滤条件区已经存在其它Vennor参数  条件序号1 为正常号码"_s,
     u"条件区不允许有不同的Vennor参数"_s},
    {"the edited row itself is skipped", ConditionKind::RecentDraws,
     [](Choices &c) {
         c.subs[0].checked = true;
         c.subs[0].values = u"30"_s;
         c.category = 2;
     },
     kCategory0, 0, u"1|0|无设置"_s, u"0"_s, u"已出号码~30^2~0~0&%2"_s},
    {"an empty period is refused",
     ConditionKind::RecentDraws,
     [](Choices &c) {
         c.subs[0].checked = true;
         c.category = 2;
     },
     {},
     -1,
     {},
     {},
     {},
     u"请限定 已出号码 条件值"_s},
    {"a period that is not a whole number is refused",
     ConditionKind::RecentDraws,
     [](Choices &c) {
         c.subs[0].checked = true;
         c.subs[0].values = u"12a"_s;
     },
     {},
     -1,
     {},
     {},
     {},
     u"已出号码的期数“12a”不是正整数，请输入近几期的期数，例如 10"_s},
    {"entries, used or not",
     ConditionKind::PositionEntries,
     [](Choices &c) {
         c.entries = {{u"1"_s, u"012/345/678"_s, u"23"_s, u"1"_s, u"0"_s},
                      {u"0"_s, u"89/0123/5"_s, u"3"_s, u"0"_s, u"1"_s}};
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"0"_s,
     u"按位复式~1^012/345/678^23~1~0&按位复式~0^89/0123/5^3~0~1&"_s},
    {"no entry in use",
     ConditionKind::DigitGroups,
     [](Choices &c) {
         c.entries = {{u"0"_s, u"0123"_s, u"12"_s, u"1"_s, u"1"_s, u"0"_s}};
     },
     {},
     -1,
     {},
     {},
     {},
     u"请选择条件"_s},
    {"group entries",
     ConditionKind::DigitGroups,
     [](Choices &c) {
         c.entries = {{u"1"_s, u"0123"_s, u"12"_s, u"1"_s, u"1"_s, u"1"_s}};
     },
     {},
     -1,
     u"1|1|无设置"_s,
     u"0"_s,
     u"号码组~1^0123^12^1~1~1&"_s},
    {"two-digit codes",
     ConditionKind::TwoDigitCodes,
     [](Choices &c) {
         c.subs[3] = {true, true, false, u"01 12"_s, {}};
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"0"_s,
     u"任意二码~01 12~1~0&"_s},
    {"sum tails with a radio pair",
     ConditionKind::SumTail,
     [](Choices &c) {
         c.subs[0] = {true, true, false, u"1 6 "_s, {}};
         c.subs[1] = {true, false, true, {}, {false, true}};
     },
     {},
     -1,
     u"2|1|无设置"_s,
     u"0"_s,
     u"合值~1 6~1~0&合值大小~小数~0~1&"_s},
    {"span classes",
     ConditionKind::Span,
     [](Choices &c) {
         c.subs[3] = {true, true, false, {}, {true, false}};
         c.subs[5] = {true, true, true, {}, boxesAt(3, {0, 2})};
         c.rangeOn = true;
         c.rangeBeg = 0;
         c.rangeEnd = 1;
     },
     {},
     -1,
     u"2|1|0-1"_s,
     u"0"_s,
     u"跨度质合~质数~1~0&跨度012路~0路 2路~1~1&"_s},
    {"order codes without a box",
     ConditionKind::OrderCode,
     [](Choices &c) { c.subs[0].checked = true; },
     {},
     -1,
     {},
     {},
     {},
     u"请限定 群号 条件值"_s},
    {"order codes, the row tolerant",
     ConditionKind::OrderCode,
     [](Choices &c) {
         c.subs[0] = {true, true, true, {}, boxesAt(10, {0, 5})};
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"1"_s,
     u"群号~0号 5号~1~1&"_s},
    {"run shapes excluded",
     ConditionKind::Runs,
     [](Choices &c) {
         c.subs[0] = {true, false, false, {}, boxesAt(10, {0, 4})};
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"0"_s,
     u"连号~豹子 偶点杂六~0~0&"_s},
    {"the 27th ordered word",
     ConditionKind::Routes,
     [](Choices &c) {
         c.subs[4] = {true, true, false, {}, boxesAt(27, {26})};
         c.subs[2] = {true, true, true, {}, boxesAt(4, {1, 2})};
     },
     {},
     -1,
     u"2|1|无设置"_s,
     u"0"_s,
     u"2路个数~1 2~1~1&直选排列~222~1~0&"_s},
    {"big-digit count starts on 0",
     ConditionKind::BigMiddleSmall,
     [](Choices &c) { c.subs[0].checked = true; },
     {},
     -1,
     u"1|0|无设置"_s,
     u"0"_s,
     u"大数个数~0~1~0&"_s},
    {"repeat-gap-middle with its sets",
     ConditionKind::FuGeZhong,
     [](Choices &c) {
         c.subs[0] = {true, true, false, {}, boxesAt(4, {1, 2})};
         c.sets = kSets358;
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"0"_s,
     u"复码个数~1 2~1~0&358^17^02469%0"_s},
    {"repeat-gap-middle under another category",
     ConditionKind::FuGeZhong,
     [](Choices &c) {
         c.subs[3] = {true, true, false, {}, boxesAt(3, {0})};
         c.sets = kSets358;
     },
     kCategory3,
     -1,
     {},
     {},
     {},
     u"您的过滤条件区已经存在其它Vennor参数 条件序号2 为Vennor3"_s,
     u"条件区不允许有不同的Vennor参数"_s},
    {"neighbour classes under the same category", ConditionKind::LinGuChuan,
     [](Choices &c) {
         c.subs[4] = {true, false, false, {}, boxesAt(10, {0, 4})};
         c.sets = {u"1358"_s, u"267"_s, u"049"_s};
         c.category = 3;
     },
     kCategory3, -1, u"1|0|无设置"_s, u"0"_s, u"组选排列~3邻 1邻1孤1传~0~0&1358^267^049%3"_s},
    {"hot classes with an empty set",
     ConditionKind::ReWenLeng,
     [](Choices &c) {
         c.subs[5] = {true, true, false, {}, boxesAt(27, {0, 13})};
         c.sets = {u""_s, u"7"_s, u"012345689"_s};
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"0"_s,
     u"直选排列~热热热 温温温~1~0&^7^012345689%0"_s},
    {"any pair sum without counts",
     ConditionKind::PairSums,
     [](Choices &c) {
         c.subs[3] = {true, true, false, u"9 10"_s, boxesAt(4, {})};
     },
     {},
     -1,
     {},
     {},
     {},
     u"条件 任意两码和 限定不合法"_s},
    {"any pair sum without values",
     ConditionKind::PairSums,
     [](Choices &c) { c.subs[3].checked = true; },
     {},
     -1,
     {},
     {},
     {},
     u"条件 任意两码和 限定不合法"_s},
    {"position sums and any pair sum counting repeats",
     ConditionKind::PairSums,
     [](Choices &c) {
         c.subs[0] = {true, true, false, u"9 10"_s, {}};
         c.subs[3].checked = true;
         c.subs[3].values = u"3 4"_s;
         c.subs[3].once = false;
     },
     {},
     -1,
     u"2|0|无设置"_s,
     u"0"_s,
     u"百+十~9 10~1~0&任意两码和~3 4^1 ^0~1~0&"_s},
    {"position sum tails",
     ConditionKind::PairSumTails,
     [](Choices &c) {
         c.subs[2] = {true, false, true, u"0 9"_s, {}};
     },
     {},
     -1,
     u"1|1|无设置"_s,
     u"0"_s,
     u"十+个(位合)~0 9~0~1&"_s},
    {"any pair tail: sets, no category", ConditionKind::AnyPairSumTails,
     [](Choices &c) {
         c.subs[0] = {true, true, false, u"2 5"_s, boxesAt(4, {1})};
         c.sets = kTailSets;
     },
     kCategory3, -1, u"1|0|无设置"_s, u"0"_s, u"任意位合~2 5^1 ^1~1~0&138^26^04579"_s},
    {"any pair tail codes only", ConditionKind::AnyPairSumTails,
     [](Choices &c) {
         c.subs[1] = {true, true, false, u"01 89"_s, {}};
         c.sets = kTailSets;
     },
     kCategory3, -1, u"1|0|无设置"_s, u"0"_s, u"任意位合二码~01 89~1~0&138^26^04579"_s},
    {"any pair tail repeat count carries the category",
     ConditionKind::AnyPairSumTails,
     [](Choices &c) {
         c.subs[3] = {true, true, false, {}, boxesAt(4, {1})};
         c.sets = kTailSets;
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"0"_s,
     u"复码个数~1~1~0&138^26^04579%0"_s},
    {"any pair tail classes under another category",
     ConditionKind::AnyPairSumTails,
     [](Choices &c) {
         c.subs[2] = {true, true, false, {}, boxesAt(10, {1})};
         c.sets = kTailSets;
     },
     kCategory3,
     -1,
     {},
     {},
     {},
     u"您的过滤条件区已经存在其它Vennor参数 条件序号2 为Vennor3"_s,
     u"条件区不允许有不同的Vennor参数"_s},
    {"signed difference excluded",
     ConditionKind::PairDifferences,
     [](Choices &c) {
         c.subs[1] = {true, false, false, u"-3 0 3"_s, {}};
     },
     {},
     -1,
     u"1|0|无设置"_s,
     u"0"_s,
     u"百-十~-3 0 3~0~0&"_s},
    {"any difference and an absolute one",
     ConditionKind::PairDifferences,
     [](Choices &c) {
         c.subs[0] = {true, true, true, u"0"_s, boxesAt(4, {0, 3})};
         c.subs[6] = {true, true, false, u"1 2"_s, {}};
     },
     {},
     -1,
     u"2|1|无设置"_s,
     u"0"_s,
     u"任意位差~0^0 3 ^1~1~1&十-个(绝对值)~1 2~1~0&"_s},
    {"skew classes",
     ConditionKind::Skew,
     [](Choices &c) {
         c.subs[0] = {true, true, false, {}, {false, true}};
         c.subs[2] = {true, false, false, {}, boxesAt(16, {2, 11})};
     },
     {},
     -1,
     u"2|0|无设置"_s,
     u"0"_s,
     u"二细分~真正~1~0&偏态细分~偏大 假对子16~0~0&"_s},
    // Rows that, run alone, keep all of 000 … 999 are refused; those that
    // reject even a few are written.
    {"a lone tolerant sub-condition inside its own in-kind tolerance",
     ConditionKind::Positions,
     [](Choices &c) {
         c.subs[0] = {true, true, true, u"1"_s, {}};
         c.rangeOn = true;
         c.rangeBeg = 0;
         c.rangeEnd = 1;
     },
     {},
     -1,
     {},
     {},
     {},
     u"此条件不会过滤任何号码"_s},
    {"every sum kept",
     ConditionKind::Sum,
     [](Choices &c) {
         QStringList all;
         for (int v = 0; v <= 27; ++v)
             all.append(QString::number(v));
         c.subs[0] = {true, true, false, all.join(u' '), {}};
     },
     {},
     -1,
     {},
     {},
     {},
     u"此条件不会过滤任何号码"_s},
    {"every position digit kept, one excluded digit",
     ConditionKind::Positions,
     [](Choices &c) {
         c.subs[0] = {true, true, false, u"0 1 2 3 4 5 6 7 8 9"_s, {}};
         c.subs[2] = {true, false, false, u"7"_s, {}};
     },
     {},
     -1,
     u"2|0|无设置"_s,
     u"0"_s,
     u"百位~0 1 2 3 4 5 6 7 8 9~1~0&个位~7~0~0&"_s},
    {"a lone tolerant sub-condition that must miss once",
     ConditionKind::Positions,
     [](Choices &c) {
         c.subs[0] = {true, true, true, u"1"_s, {}};
         c.rangeOn = true;
         c.rangeBeg = 1;
         c.rangeEnd = 1;
     },
     {},
     -1,
     u"1|1|1-1"_s,
     u"0"_s,
     u"百位~1~1~1&"_s},
};

// Feeds the table to the fixture; two of the load tests below walk the same table directly.
INSTANTIATE_TEST_SUITE_P(Cases, WriteRowTest, ::testing::ValuesIn(kWriteCases));

// --- loading -------------------------------------------------------------

TEST(LoadConditionTest, GroupTypeFollowsTheWordsAndTheRowsToleranceCell)
{
    Choices c = defaultChoices(ConditionKind::GroupType);
    loadChoices(c, row(u"组选类型"_s, u"1|0|无设置"_s, u"0"_s, u"组选类型~豹子号 组三_不连~1~1&"_s));
    ASSERT_EQ(c.subs.size(), 1);
    const SubChoice &s = c.subs[0];
    EXPECT_TRUE(s.checked);
    EXPECT_EQ(s.boxes, (QList<bool>{true, true, false, true, false, true, true, true}));
    EXPECT_TRUE(s.keep);
    EXPECT_FALSE(s.tolerant); // the record says 1, the row's cell 0

    // Loaded over the result of the first load on purpose. Parent box 1 goes off, but boxes 2 and
    // 3 below it still hold the false and true set before, as the words say nothing about them.
    loadChoices(c, row(u"组选类型"_s, u"1|0|无设置"_s, u"1"_s, u"组选类型~半顺~0~0&"_s));
    EXPECT_EQ(c.subs[0].boxes, (QList<bool>{false, false, false, true, true, false, true, false}));
    EXPECT_FALSE(c.subs[0].keep);
    EXPECT_TRUE(c.subs[0].tolerant);
}

TEST(LoadConditionTest, SubConditionKindsReplaceOnlyWhatTheContentNames)
{
    Choices c = defaultChoices(ConditionKind::SortedDigits);
    // State left from before: the load must uncheck this sub-condition, since the content does not
    // name it, but leave its values alone.
    c.subs[0] = {true, true, true, u"7 8"_s, {}};
    c.subs[2].values = u"9"_s;
    // The range cell 0-1 turns the range on and fills both ends. The content lacks its final "&"
    // and must still be read.
    loadChoices(c, row(u"顺序排序"_s, u"1|1|0-1"_s, u"0"_s, u"中间号~3 4 5~0~1"_s));
    EXPECT_FALSE(c.subs[0].checked);
    EXPECT_EQ(c.subs[0].values, u"7 8"_s); // absent: its grid keeps its marks
    EXPECT_TRUE(c.subs[1].checked);
    EXPECT_EQ(c.subs[1].values, u"3 4 5"_s);
    EXPECT_FALSE(c.subs[1].keep);
    EXPECT_TRUE(c.subs[1].tolerant);
    EXPECT_TRUE(c.rangeOn);
    EXPECT_EQ(c.rangeBeg, 0);
    EXPECT_EQ(c.rangeEnd, 1);

    Choices z = defaultChoices(ConditionKind::PrimeComposite);
    // Switched on beforehand to prove that 无设置 turns the range off, instead of leaving the old
    // setting.
    z.rangeOn = true;
    loadChoices(z, row(u"质合参数"_s, u"1|0|无设置"_s, u"0"_s, u"直选质合~合合质 质质质~1~0&"_s));
    EXPECT_FALSE(z.rangeOn);
    EXPECT_FALSE(z.subs[0].checked);
    // The words map back to indices with 合 as 0 and 质 as 1: 合合质 is 1 and 质质质 is 7.
    EXPECT_EQ(z.subs[1].boxes, (QList<bool>{false, true, false, false, false, false, false, true}));
}

TEST(LoadConditionTest, RecentDrawsAndEntries)
{
    Choices r = defaultChoices(ConditionKind::RecentDraws);
    loadChoices(r, row(u"已出号码"_s, u"1|0|无设置"_s, u"1"_s, u"已出号码~30^2~0~0&%2"_s));
    EXPECT_EQ(r.subs[0].values, u"30"_s);
    EXPECT_EQ(r.category, 2);
    EXPECT_FALSE(r.subs[0].keep);
    // The content flag says 0, but the row's cell says 1, and the cell decides for this kind.
    EXPECT_TRUE(r.subs[0].tolerant);

    Choices e = defaultChoices(ConditionKind::DigitGroups);
    // An older entry that must be replaced, not added to.
    e.entries = {{u"1"_s, u"9"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s}};
    // As a condition file gives it back: without the final "&".
    loadChoices(e, row(u"号码组"_s, u"2|1|1-1"_s, u"0"_s, u"号码组~1^0123^12^1~1~0&号码组~0^89^0^0~0~1"_s));
    EXPECT_EQ(e.entries, (QList<QStringList>{{u"1"_s, u"0123"_s, u"12"_s, u"1"_s, u"1"_s, u"0"_s},
                                             {u"0"_s, u"89"_s, u"0"_s, u"0"_s, u"0"_s, u"1"_s}}));
    // The counts come from the entries, not from the row's 2|1 cell: the second entry is unused,
    // so its tolerant flag does not count, leaving 1 and 0.
    const Counts n = Recount_Conditions(e);
    EXPECT_EQ(n.n, 1);
    EXPECT_EQ(n.m, 0);
}

// Hand-edited files: whatever the content, loading sets what it can.
TEST(LoadConditionTest, ContentOutsideTheSyntaxNeverFails)
{
    const QString contents[] = {u""_s,
                                u"&&&"_s,
                                u"~~~"_s,
                                u"百位"_s,
                                u"百位~~"_s,
                                u"已出号码~abc^x~1"_s,
                                u"按位复式~1~"_s,
                                u"组选类型"_s,
                                u"和值~5 6~1~1~9~9&%"_s};
    using K = ConditionKind;
    for (ConditionKind kind : {K::GroupType, K::SortedDigits, K::BigSmall, K::Sum, K::Positions,
                               K::PositionEntries, K::DigitGroups, K::TwoDigitCodes, K::RecentDraws}) {
        // Each content is tried on each kind, so most names do not fit the page. The following
        // write may accept or refuse; its result is discarded because reaching the end is the
        // point.
        for (const QString &content : contents) {
            Choices c = defaultChoices(kind);
            loadChoices(c, row(kindName(kind), u"x|y"_s, u"1"_s, content));
            // The pages rely on a fixed number of sub-conditions per kind, so loading must neither
            // add nor drop any.
            EXPECT_EQ(c.subs.size(), defaultChoices(kind).subs.size());
            (void)writeRow({c, Recount_Conditions(c), kindName(kind), {}, -1});
        }
    }
    Choices c = defaultChoices(ConditionKind::Positions);
    // A bare name still checks its sub-condition. The range cell "-" has no numbers but is not 无设置
    // either, so the range is switched on.
    loadChoices(c, row(u"定位号码"_s, u"1|0|-"_s, u"0"_s, u"百位"_s));
    EXPECT_TRUE(c.subs[0].checked);
    EXPECT_TRUE(c.subs[0].keep); // no flags given: as before
    EXPECT_TRUE(c.rangeOn);
}

// The category comes from the row, the sets do not; each record's flags
// land on its own sub-condition.
TEST(LoadConditionTest, DigitClassRowsAndTheirFlags)
{
    Choices fgz = defaultChoices(ConditionKind::FuGeZhong);
    // Differs from the 99^88^77 in the row, so the later check shows that the stored sets are
    // ignored while %3 is taken over.
    fgz.sets = {u"1"_s, u"2"_s, u"3"_s};
    loadChoices(fgz, row(u"复隔中"_s, u"1|0|无设置"_s, u"0"_s, u"形态~a c~0~1&99^88^77%3"_s));
    EXPECT_EQ(fgz.category, 3);
    EXPECT_EQ(fgz.sets, (DigitSets{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_TRUE(fgz.subs[3].checked);
    EXPECT_EQ(fgz.subs[3].boxes, (QList<bool>{true, false, true}));
    EXPECT_FALSE(fgz.subs[3].keep);
    EXPECT_TRUE(fgz.subs[3].tolerant);

    Choices run = defaultChoices(ConditionKind::Runs);
    loadChoices(run, row(u"连号"_s, u"1|0|无设置"_s, u"1"_s, u"连号~顺子~0~0&"_s));
    EXPECT_FALSE(run.subs[0].keep);
    EXPECT_TRUE(run.subs[0].tolerant); // the row's 容错 cell
    EXPECT_EQ(run.subs[0].boxes, boxesAt(10, {1}));

    Choices route = defaultChoices(ConditionKind::Routes);
    loadChoices(route, row(u"012路"_s, u"1|1|无设置"_s, u"0"_s, u"2路个数~1~1~1&"_s));
    EXPECT_TRUE(route.subs[2].tolerant);
    EXPECT_FALSE(route.subs[0].tolerant);
    EXPECT_FALSE(route.subs[0].checked);

    Choices tail = defaultChoices(ConditionKind::AnyPairSumTails);
    tail.category = 5;
    loadChoices(tail, row(u"任意位合"_s, u"1|0|无设置"_s, u"0"_s, u"任意位合~2 5^1 3^0~1~0&138^26^04579"_s));
    // A row without the suffix must not reset the category to 0.
    EXPECT_EQ(tail.category, 5); // no "%": the combo keeps its choice
    EXPECT_EQ(tail.subs[0].values, u"2 5"_s);
    // Counts are read back to the boxes with those indices, here 1 and 3, and the final 0 clears
    // once.
    EXPECT_EQ(tail.subs[0].boxes, boxesAt(4, {1, 3}));
    EXPECT_FALSE(tail.subs[0].once);

    Choices skew = defaultChoices(ConditionKind::Skew);
    loadChoices(skew, row(u"偏态"_s, u"1|0|无设置"_s, u"0"_s, u"二细分~偏假~1~0&"_s));
    EXPECT_EQ(skew.subs[0].boxes, (QList<bool>{true, false}));
    // Loading the other word must clear the first box as well, as the two exclude each other.
    loadChoices(skew, row(u"偏态"_s, u"1|0|无设置"_s, u"0"_s, u"二细分~真正~1~0&"_s));
    EXPECT_EQ(skew.subs[0].boxes, (QList<bool>{false, true}));
}

// The pages offer exactly the words the rows are made of.
TEST(KindSpecTest, CaptionsOfThePatternBoxes)
{
    const QStringList ordered15 = kindSpec(ConditionKind::BigMiddleSmall)->subs.at(5).captions;
    // Three classes in three ordered places give 27 words. The letters a to z label 26 of them, so
    // the last one needs the sign ＆.
    ASSERT_EQ(ordered15.size(), 27);
    EXPECT_EQ(ordered15.first(), u"a.小小小"_s);
    EXPECT_EQ(ordered15.at(1), u"b.小小中"_s);
    EXPECT_EQ(ordered15.at(25), u"z.大大中"_s);
    EXPECT_EQ(ordered15.last(), u"＆.大大大"_s);
    EXPECT_EQ(kindSpec(ConditionKind::Routes)->subs.at(4).captions.last(), u"＆.222"_s);
    EXPECT_EQ(kindSpec(ConditionKind::BigMiddleSmall)->subs.at(4).captions,
              QStringList({u"A.3小"_s, u"B.1中2小"_s, u"C.2中1小"_s, u"D.3中"_s, u"E.1大2小"_s,
                           u"F.1大1中1小"_s, u"G.1大2中"_s, u"H.2大1小"_s, u"I.2大1中"_s, u"J.3大"_s}));
    EXPECT_EQ(kindSpec(ConditionKind::FuGeZhong)->subs.at(4).captions,
              kindSpec(ConditionKind::AnyPairSumTails)->subs.at(2).captions);
    // These defaults matter to the write cases: a count of 1 is preselected for pairs, so checking
    // that sub-condition without values fails on the values, not on the count.
    EXPECT_EQ(defaultChoices(ConditionKind::PairSums).subs.at(3).boxes, boxesAt(4, {1}));
    EXPECT_EQ(defaultChoices(ConditionKind::SumTail).subs.at(1).boxes, (QList<bool>{true, false}));
}

// Written, loaded into a window in any earlier state, and written again:
// the same cells.
TEST(LoadConditionTest, WrittenRowsLoadBackToTheSameRow)
{
    for (const WriteCase &wc : kWriteCases) {
        if (!wc.refusal.isEmpty())
            continue;
        Choices choices = defaultChoices(wc.kind);
        wc.choose(choices);
        const Written first =
            writeRow({choices, Recount_Conditions(choices), kindName(wc.kind), wc.rows, wc.editedRow});
        ASSERT_TRUE(first.row.has_value()) << wc.what;
        // Starts from the defaults instead of the first choices, so whatever the row fails to
        // carry shows up as a difference in the second write.
        Choices loaded = defaultChoices(wc.kind);
        loadChoices(loaded, *first.row);
        // The window computes the sets again from the same draws.
        loaded.sets = choices.sets;
        // Uses the same other rows and edited index as the first write, so the category check runs
        // under the same conditions.
        const Written again =
            writeRow({loaded, Recount_Conditions(loaded), kindName(wc.kind), wc.rows, wc.editedRow});
        ASSERT_TRUE(again.row.has_value()) << wc.what;
        EXPECT_EQ(*again.row, *first.row) << wc.what;
    }
}

// What the builders write, the filter engine reads and agrees with the
// plain reading of the rules on every number.
TEST(LoadConditionTest, WrittenRowsFilterAsThePlainRulesSay)
{
    for (const WriteCase &wc : kWriteCases) {
        if (!wc.refusal.isEmpty())
            continue;
        Choices choices = defaultChoices(wc.kind);
        wc.choose(choices);
        const Written w =
            writeRow({choices, Recount_Conditions(choices), kindName(wc.kind), wc.rows, wc.editedRow});
        ASSERT_TRUE(w.row.has_value()) << wc.what;
        const QString range = rangeTextOf(*w.row);
        const Result<PreparedCondition, ConditionProblem> engine =
            PreparedCondition::prepare(wc.kind, range, w.row->content, noDrawsGrid());
        ASSERT_TRUE(engine) << wc.what << " " << engine.error().detail.toStdString();
        const std::optional<NumberSet> reference =
            referenceNumbers(wc.kind, range, w.row->content, noDrawsGrid());
        ASSERT_TRUE(reference.has_value()) << wc.what;
        EXPECT_EQ(engine->numbers(), *reference) << wc.what;
    }
}

// 已出号码 reads the main grid: a category whose group the grid does not
// show is refused by name; one it shows is written.
TEST(WriteRowTest, RecentDrawsOnlyOfACategoryTheDrawGridShows)
{
    // Two draws, the Vennor groups 1 … 6 beside them.
    GridData shown;
    VennorResult vennor;
    buildDrawGrid(shown, {u"2024001 123"_s, u"2024002 456"_s}, 3, Vennor::defaultSeeds(), vennor);
    const ConditionList rows;
    for (const int category : {0, 3, 6, 7, 12, 18}) {
        Choices choices = defaultChoices(ConditionKind::RecentDraws);
        choices.subs[0].checked = true;
        choices.subs[0].values = u"10"_s;
        choices.category = category;
        const Written w = writeRow({choices, Recount_Conditions(choices), u"已出号码"_s, rows, -1, &shown});
        if (category <= kVennorGroups) {
            ASSERT_TRUE(w.row.has_value()) << category << " " << w.refusal.text.toStdString();
            EXPECT_EQ(w.row->content, u"已出号码~10^%1~0~0&%%1"_s.arg(category));
        } else {
            EXPECT_FALSE(w.row.has_value()) << category;
            EXPECT_EQ(w.refusal.text,
                      u"Vennor%1 的号码未在开奖号码表中显示，无法过滤已出号码"_s.arg(category));
        }
    }
}

TEST(StatusTextTest, CountsAreReadBackFromThePanels)
{
    EXPECT_EQ(conditionStatusText(3), u"条件: 3条"_s);
    EXPECT_EQ(toleranceStatusText(12), u"容错: 12个"_s);
    EXPECT_EQ(countFromStatusText(conditionStatusText(12)), 12);
    EXPECT_EQ(countFromStatusText(toleranceStatusText(0)), 0);
    // A single kind's ticked 容错 is the row's flag: said, and no count.
    EXPECT_EQ(toleranceStatusText(Counts{1, 0, true}), u"容错: 整条"_s);
    EXPECT_EQ(toleranceStatusText(Counts{2, 1, false}), u"容错: 1个"_s);
    EXPECT_EQ(countFromStatusText(toleranceStatusText(Counts{1, 0, true})), 0);
    EXPECT_EQ(countFromStatusText(u"条件"_s), 0);
}

// --- entries -------------------------------------------------------------

TEST(EntryTest, EntriesAndTheirRefusals)
{
    // The three digit strings are joined by "/", a new entry starts as used, and the two booleans
    // become keep and tolerant. This is the cell order that the writer joins into the content.
    EXPECT_EQ(positionEntry(u"012"_s, u"345"_s, u"678"_s, u"23"_s, true, false).value(),
              (QStringList{u"1"_s, u"012/345/678"_s, u"23"_s, u"1"_s, u"0"_s}));
    // An empty digit string and empty positions are told apart by their messages.
    EXPECT_EQ(positionEntry(u"0"_s, u""_s, u"1"_s, u"2"_s, true, false).error(), u"复式输入格式不正确!"_s);
    EXPECT_EQ(positionEntry(u"0"_s, u"1"_s, u"2"_s, u""_s, true, false).error(), u"请设置中出位置!"_s);
    EXPECT_EQ(groupEntry(u"0123"_s, u"12"_s, true, false, true).value(),
              (QStringList{u"1"_s, u"0123"_s, u"12"_s, u"1"_s, u"0"_s, u"1"_s}));
    EXPECT_EQ(groupEntry(u"0123"_s, u""_s, true, true, true).error(), u"号码组输入格式不正确!"_s);
    // The trailing space is part of the result, which is why the writer has to accept values such
    // as "3 4 5 ".
    EXPECT_EQ(Spread_Chars(u"012"_s), u"0 1 2 "_s);
}

// --- value chooser -------------------------------------------------------

TEST(ValueChooserTest, ItemsTicksAndResult)
{
    const QStringList padded = chooserItems(0, 99, {}, true);
    ASSERT_EQ(padded.size(), 100);
    EXPECT_EQ(padded.first(), u"00"_s);
    EXPECT_EQ(padded.at(9), u"09"_s);
    EXPECT_EQ(padded.at(10), u"10"_s);
    // Ticking a text and reading the ticks back gives the same words, joined by single spaces with
    // none at the end.
    EXPECT_EQ(chooserResult(padded, chooserTicks(padded, u"07 13"_s)), u"07 13"_s);

    const QStringList signedItems = chooserItems(-9, 9, {}, false);
    ASSERT_EQ(signedItems.size(), 19);
    EXPECT_EQ(signedItems.first(), u"-9"_s);
    // Whole words only: "-3" does not tick "3" and the other way round.
    EXPECT_EQ(chooserResult(signedItems, chooserTicks(signedItems, u"-3 3"_s)), u"-3 3"_s);
    EXPECT_EQ(chooserResult(signedItems, chooserTicks(signedItems, u"3"_s)), u"3"_s);

    // Reversed bounds give no items instead of an error.
    EXPECT_TRUE(chooserItems(5, 4, {}, true).isEmpty());
    // When a list of words is given it replaces the range, and padding is not applied to it: 7
    // stays 7.
    EXPECT_EQ(chooserItems(0, 99, u"7 08"_s, true), (QStringList{u"7"_s, u"08"_s}));
    const QStringList pairs = anyTwoDigitCodes().split(u' ');
    // Pairs regardless of order, with repeats: 10 + 9 + ... + 1 = 55. The codes 00 to 09 take the
    // first ten places, so index 10 is 11; 10 is absent because it equals 01.
    EXPECT_EQ(pairs.size(), 55);
    EXPECT_EQ(pairs.at(10), u"11"_s);
    EXPECT_EQ(pairs.last(), u"99"_s);
}

} // namespace
