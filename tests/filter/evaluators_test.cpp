#include "attributes/vennor.h"
#include "filter/condition_row.h"
#include "filter/evaluators.h"
#include "filter/recent_numbers.h"
#include "session/draw_grid.h"
#include "support/condition_samples.h"
#include "support/print_to.h"
#include "support/reference_evaluator.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// A record is four fields joined by "~" and closed by "&", so rec("和值", "3") gives "和值~3~1~0&". A
// keep of 1 accepts the numbers that match and 0 accepts the others. A tol of 1 lets a miss be
// counted against the row's range instead of failing the row. Nothing is escaped, so a "~" or "&"
// inside a name or value would change the number of fields.
QString rec(const QString &name, const QString &value, const QString &keep = u"1"_s,
            const QString &tol = u"0"_s)
{
    return name + u'~' + value + u'~' + keep + u'~' + tol + u'&';
}

// Pads with zeros to three digits, so 7 becomes "007". The positional kinds need the leading
// zeros, because the hundreds digit of 7 is 0 and not absent.
QString num(int n)
{
    return u"%1"_s.arg(n, 3, 10, QLatin1Char('0'));
}

// The defaults suit rows that set no tolerance range and look at no draws. The result has three
// states: true, false, and empty when the row can't be read, so callers compare with
// std::optional<bool> instead of testing for truth.
std::optional<bool> eval(ConditionKind kind, const QString &number, const QString &content,
                         const QString &range = u"无设置"_s, const GridData &grid = noDrawsGrid())
{
    const std::vector<qint8> d = toDigits(number);
    return evaluateCondition(kind, Digits(d), range, content, grid);
}

// The tables below name kinds by their numbers (ConditionKind's values).
struct Case
{
    int kind;
    // The full text of the row: one or more records, followed by the sets piece for the kinds that
    // have one.
    QString content;
    QString number;
    // The answer for a row that can be read. A refused row equals neither true nor false, so it
    // fails the example either way.
    bool holds;
};

// Three digit sets divided by "^", in the order 复, 隔, 中. For 124 the digits 1 and 2 are in the
// first set and 4 is in the second, which gives 复复隔 by position and 2复1隔 by count.
const QString kSets16 = u"123^456^7890%0"_s;

// Worked examples of every kind: what the builders write and which numbers
// must pass.
const Case kExamples[] = {
    // 1 组选类型: 组三 split by whether its two digits are neighbours (9 and 0 are).
    Case{1, rec(u"组选类型"_s, u"组三_连 "_s), u"112"_s, true},
    Case{1, rec(u"组选类型"_s, u"组三_连"_s), u"990"_s, true},
    Case{1, rec(u"组选类型"_s, u"组三_连"_s), u"113"_s, false},
    Case{1, rec(u"组选类型"_s, u"组三_连"_s), u"111"_s, false},
    Case{1, rec(u"组选类型"_s, u"豹子号"_s), u"777"_s, true},
    Case{1, rec(u"组选类型"_s, u"组三_不连"_s), u"113"_s, true},
    Case{1, rec(u"组选类型"_s, u"组三_不连"_s), u"112"_s, false},
    Case{1, rec(u"组选类型"_s, u"顺子 半顺"_s), u"091"_s, true},
    Case{1, rec(u"组选类型"_s, u"杂六"_s), u"159"_s, true},
    Case{1, rec(u"组选类型"_s, u"杂六"_s), u"156"_s, false},
    // 2 顺序排序
    Case{2, rec(u"最小号"_s, u"0"_s) + rec(u"最大号"_s, u"9"_s), u"509"_s, true},
    Case{2, rec(u"最小号"_s, u"0"_s) + rec(u"最大号"_s, u"9"_s), u"900"_s, true},
    Case{2, rec(u"最小号"_s, u"0"_s) + rec(u"最大号"_s, u"9"_s), u"519"_s, false},
    Case{2, rec(u"中间号"_s, u"3 4 5"_s, u"0"_s), u"141"_s, true},
    Case{2, rec(u"中间号"_s, u"3 4 5"_s, u"0"_s), u"349"_s, false},
    // 3, 4, 5: counted and positional forms
    Case{3, rec(u"组选大小"_s, u"2大1小"_s), u"857"_s, false},
    Case{3, rec(u"组选大小"_s, u"2大1小"_s), u"850"_s, true},
    Case{3, rec(u"直选大小"_s, u"大小大"_s), u"509"_s, true},
    Case{3, rec(u"直选大小"_s, u"大小大"_s), u"590"_s, false},
    Case{4, rec(u"组选奇偶"_s, u"2奇1偶"_s), u"132"_s, true},
    Case{4, rec(u"直选奇偶"_s, u"奇奇偶"_s), u"132"_s, true},
    Case{4, rec(u"直选奇偶"_s, u"奇奇偶"_s), u"123"_s, false},
    Case{5, rec(u"组选质合"_s, u"3合"_s), u"049"_s, true},
    Case{5, rec(u"组选质合"_s, u"3合"_s), u"149"_s, false},
    Case{5, rec(u"直选质合"_s, u"质合质"_s), u"107"_s, true},
    // 6 和值: whole words, so 1 is not found in "10 11"
    Case{6, rec(u"和值"_s, u"10 11"_s), u"055"_s, true}, Case{6, rec(u"和值"_s, u"10 11"_s), u"001"_s, false},
    Case{6, rec(u"和值"_s, u"27"_s), u"999"_s, true},
    // 7 定位号码
    Case{7, rec(u"百位"_s, u"1 2"_s) + rec(u"个位"_s, u"9"_s), u"239"_s, true},
    Case{7, rec(u"百位"_s, u"1 2"_s) + rec(u"个位"_s, u"9"_s), u"339"_s, false},
    // 8 定位复式
    Case{8, rec(u"按位复式"_s, u"1^0123/456/789^3"_s), u"048"_s, true},
    Case{8, rec(u"按位复式"_s, u"1^0123/456/789^3"_s), u"041"_s, false},
    Case{8, rec(u"按位复式"_s, u"1^0123/456/789^23"_s), u"041"_s, true},
    Case{8, rec(u"按位复式"_s, u"1^0123/456/789^2 3"_s), u"041"_s, true},
    Case{8, rec(u"按位复式"_s, u"0^0123/456/789^3"_s), u"999"_s, true},
    // 9 号码组
    Case{9, rec(u"号码组"_s, u"1^12^2^1"_s), u"112"_s, true},
    Case{9, rec(u"号码组"_s, u"1^12^2^0"_s), u"112"_s, false},
    Case{9, rec(u"号码组"_s, u"1^12^3^0"_s), u"112"_s, true},
    // 10 合值, 11 跨度
    Case{10, rec(u"合值012路"_s, u"0路"_s), u"127"_s, true},
    Case{10, rec(u"合值012路"_s, u"0路"_s), u"128"_s, false},
    Case{10, rec(u"合值"_s, u"0"_s), u"055"_s, true}, Case{10, rec(u"合值大小"_s, u"大数"_s), u"018"_s, true},
    Case{10, rec(u"合值奇偶"_s, u"奇数"_s), u"018"_s, true},
    Case{10, rec(u"合值质合"_s, u"质数"_s), u"001"_s, true},
    Case{10, rec(u"合值大中小"_s, u"中"_s), u"006"_s, true},
    Case{10, rec(u"合值大中小"_s, u"中"_s), u"007"_s, false},
    Case{11, rec(u"跨度"_s, u"0"_s), u"444"_s, true}, Case{11, rec(u"跨度"_s, u"0"_s), u"445"_s, false},
    Case{11, rec(u"跨度大小"_s, u"大数"_s), u"190"_s, true},
    Case{11, rec(u"跨度012路"_s, u"2路"_s), u"139"_s, true},
    // 12 群号, 13 连号
    Case{12, rec(u"群号"_s, u"1号"_s), u"123"_s, true}, Case{12, rec(u"群号"_s, u"6号"_s), u"321"_s, true},
    Case{12, rec(u"群号"_s, u"0号 8号"_s), u"121"_s, true},
    Case{12, rec(u"群号"_s, u"0号 8号"_s), u"112"_s, false},
    Case{13, rec(u"连号"_s, u"顺子"_s), u"123"_s, true}, Case{13, rec(u"连号"_s, u"顺子"_s), u"321"_s, true},
    Case{13, rec(u"连号"_s, u"顺子"_s), u"089"_s, true}, Case{13, rec(u"连号"_s, u"顺子"_s), u"124"_s, false},
    Case{13, rec(u"连号"_s, u"奇点连号组三"_s), u"009"_s, true},
    // 14 012路
    Case{14, rec(u"形态"_s, u"a"_s), u"036"_s, true}, Case{14, rec(u"形态"_s, u"a"_s), u"012"_s, false},
    Case{14, rec(u"组选排列"_s, u"201"_s), u"032"_s, true},
    Case{14, rec(u"直选排列"_s, u"012"_s), u"312"_s, true},
    Case{14, rec(u"1路个数"_s, u"2"_s), u"147"_s, false}, Case{14, rec(u"1路个数"_s, u"3"_s), u"147"_s, true},
    // 15 大中小
    Case{15, rec(u"直选排列"_s, u"大小中"_s), u"705"_s, true},
    Case{15, rec(u"直选排列"_s, u"大小中"_s), u"075"_s, false},
    Case{15, rec(u"组选排列"_s, u"1大1中1小"_s), u"705"_s, true},
    Case{15, rec(u"组选排列"_s, u"3小"_s), u"012"_s, true},
    Case{15, rec(u"组选排列"_s, u"1中2小"_s), u"013"_s, true},
    Case{15, rec(u"形态"_s, u"c"_s), u"705"_s, true}, Case{15, rec(u"大数个数"_s, u"2"_s), u"789"_s, false},
    // 16 复隔中 against the sets 123, 456, 7890
    Case{16, rec(u"组选排列"_s, u"2复1隔"_s) + kSets16, u"124"_s, true},
    Case{16, rec(u"直选排列"_s, u"复复隔"_s) + kSets16, u"124"_s, true},
    Case{16, rec(u"直选排列"_s, u"复复隔"_s) + kSets16, u"142"_s, false},
    Case{16, rec(u"形态"_s, u"c"_s) + kSets16, u"147"_s, true},
    Case{16, rec(u"形态"_s, u"a"_s) + kSets16, u"789"_s, true},
    Case{16, rec(u"中码个数"_s, u"2"_s) + kSets16, u"701"_s, true},
    // a digit in two sets is counted in both, classed by the first
    Case{16, rec(u"复码个数"_s, u"1"_s) + rec(u"隔码个数"_s, u"1"_s) + u"1^1^%0"_s, u"199"_s, true},
    Case{17, rec(u"组选排列"_s, u"1邻1孤1传"_s) + u"1^2^3%0"_s, u"123"_s, true},
    Case{18, rec(u"直选排列"_s, u"冷热温"_s) + u"1^2^3%0"_s, u"312"_s, true},
    // 19 位和
    Case{19, rec(u"任意两码和"_s, u"3^1^1"_s), u"121"_s, true},
    Case{19, rec(u"任意两码和"_s, u"3^1^1"_s), u"111"_s, false},
    Case{19, rec(u"任意两码和"_s, u"3^2^0"_s), u"121"_s, true},
    Case{19, rec(u"百+个"_s, u"18"_s), u"909"_s, true},
    // 20 位合
    Case{20, rec(u"百+十(位合)"_s, u"0"_s), u"550"_s, true},
    Case{20, rec(u"十+个(位合)"_s, u"1"_s), u"056"_s, true},
    // 21 任意位合: pair sums mod 10 of 123 are 3, 4, 5
    Case{21, rec(u"任意位合"_s, u"3 5^2^0"_s) + u"^^"_s, u"123"_s, true},
    Case{21, rec(u"任意位合二码"_s, u"35"_s) + u"^^"_s, u"123"_s, true},
    Case{21, rec(u"任意位合二码"_s, u"53"_s) + u"^^"_s, u"123"_s, false},
    Case{21, rec(u"复隔中"_s, u"1复1隔1中"_s) + u"3^4^%2"_s, u"123"_s, true},
    Case{21, rec(u"复码个数"_s, u"1"_s) + u"3^4^%2"_s, u"123"_s, true},
    Case{21, rec(u"形态"_s, u"c"_s) + u"3^4^%2"_s, u"123"_s, true},
    // 22 位差
    Case{22, rec(u"百-十"_s, u"-3"_s), u"365"_s, true}, Case{22, rec(u"百-十"_s, u"-3"_s), u"635"_s, false},
    Case{22, rec(u"百-十(绝对值)"_s, u"3"_s), u"635"_s, true},
    Case{22, rec(u"任意位差"_s, u"0^3^0"_s), u"777"_s, true},
    Case{22, rec(u"任意位差"_s, u"0^1^1"_s), u"777"_s, true},
    // 23 偏态
    Case{23, rec(u"二细分"_s, u"偏假"_s), u"666"_s, true},
    Case{23, rec(u"三细分"_s, u"假对子"_s), u"061"_s, true},
    Case{23, rec(u"偏态细分"_s, u"假对子16"_s), u"061"_s, true},
    Case{23, rec(u"三细分"_s, u"偏态"_s), u"061"_s, false},
    // 24 二码过滤
    Case{24, rec(u"任意二码"_s, u"12"_s), u"215"_s, true},
    Case{24, rec(u"任意二码"_s, u"12"_s), u"912"_s, true},
    Case{24, rec(u"任意二码"_s, u"12"_s), u"135"_s, false},
    Case{24, rec(u"百个"_s, u"15 16"_s), u"196"_s, true},
    Case{24, rec(u"百个"_s, u"15 16"_s), u"691"_s, false}};

TEST(Evaluators, WorkedExamplesOfEveryKind)
{
    // The kind, content and number are printed on failure because the examples share one assertion
    // and its line alone would not tell which one broke.
    for (const Case &c : kExamples)
        EXPECT_EQ(eval(ConditionKind(c.kind), c.number, c.content), std::optional<bool>(c.holds))
            << c.kind << " " << c.content.toStdString() << " @" << c.number.toStdString();
}

// Conditions checked over all 1000 numbers against a plain reading of
// what they mean.
TEST(Evaluators, WholeRangeAgainstPlainMeaning)
{
    struct Check
    {
        int kind;
        QString content;
        // Takes the hundreds, tens and units digits in that order and restates the condition as
        // arithmetic, without using the evaluator under test.
        std::function<bool(int, int, int)> expected;
    };
    // The values are picked to reach the ends of a range or a wrap-around: sums 0 and 27,
    // differences -9 and 9, and pair sums such as 5 + 5 that count as 0 modulo 10.
    const Check checks[] = {
        {6, rec(u"和值"_s, u"0 13 27"_s),
         [](int a, int b, int c) {
             const int s = a + b + c;
             return s == 0 || s == 13 || s == 27;
         }},
        {11, rec(u"跨度"_s, u"0"_s), [](int a, int b, int c) { return a == b && b == c; }},
        {10, rec(u"合值012路"_s, u"0路"_s), [](int a, int b, int c) { return (a + b + c) % 10 % 3 == 0; }},
        {12, rec(u"群号"_s, u"1号"_s), [](int a, int b, int c) { return a < b && b < c; }},
        {14, rec(u"直选排列"_s, u"120"_s),
         [](int a, int b, int c) { return a % 3 == 1 && b % 3 == 2 && c % 3 == 0; }},
        {19, rec(u"百+十"_s, u"10"_s), [](int a, int b, int) { return a + b == 10; }},
        {20, rec(u"百+个(位合)"_s, u"0"_s), [](int a, int, int c) { return (a + c) % 10 == 0; }},
        {22, rec(u"十-个"_s, u"-9 9"_s), [](int, int b, int c) { return std::abs(b - c) == 9; }},
        {24, rec(u"十个"_s, u"00 11"_s), [](int, int b, int c) { return b == c && b <= 1; }},
        {2, rec(u"最小号"_s, u"0"_s) + rec(u"最大号"_s, u"9"_s),
         [](int a, int b, int c) {
             return std::min({a, b, c}) == 0 && std::max({a, b, c}) == 9;
         }},
        {21, rec(u"任意位合"_s, u"0^1 2^1"_s) + u"^^"_s,
         [](int a, int b, int c) { return (a + b) % 10 == 0 || (a + c) % 10 == 0 || (b + c) % 10 == 0; }},
        {9, rec(u"号码组"_s, u"1^5^0^1"_s), [](int a, int b, int c) { return a != 5 && b != 5 && c != 5; }},
    };
    // Each condition runs over the full range, so a rule that is right for a few examples but
    // wrong at an edge still shows up.
    for (const Check &check : checks) {
        int disagreements = 0;
        for (int n = 0; n < 1000; ++n) {
            const std::optional<bool> got = eval(ConditionKind(check.kind), num(n), check.content);
            // The value is read on the next line, so a refused row has to end the test here;
            // dereferencing an empty optional is undefined.
            ASSERT_TRUE(got.has_value()) << check.content.toStdString();
            // Splits n by place: 507 gives 5, 0 and 7. These are the digits that num(n) writes as
            // text, so both sides judge the same number.
            if (*got != check.expected(n / 100, n / 10 % 10, n % 10))
                ++disagreements;
        }
        // Disagreements are counted and reported once per condition, since a broken rule could
        // otherwise print up to 1000 failures.
        EXPECT_EQ(disagreements, 0) << check.kind << " " << check.content.toStdString();
    }
    // 二细分 "偏假" keeps every number whose bias class is not 真正.
    for (int n = 0; n < 1000; ++n) {
        const std::vector<qint8> d = toDigits(num(n));
        // The expected side asks the bias classifier directly, so this ties the record's wording
        // to the class: 偏假 must hold exactly where the class is something other than 真正.
        EXPECT_EQ(eval(ConditionKind::Skew, num(n), rec(u"二细分"_s, u"偏假"_s)),
                  std::optional<bool>(Get_Fun_Class::Get_Bias_Class(Digits(d)) != u"真正"_s))
            << n;
    }
}

// Switching a record to 排除 accepts exactly the numbers it rejected before.
TEST(Evaluators, ExcludingRecordIsTheComplement)
{
    // One record for each kind from 1 to 24, cut off after the value. The loop below adds the keep
    // and tolerance fields, so the two rows it compares differ in the keep field alone. Kind 25 is
    // left out here because it needs draws; its complement is checked with the history grid.
    const std::pair<int, QString> records[] = {
        {1, u"组选类型~组三_连 杂六"_s},
        {2, u"中间号~3 4"_s},
        {3, u"直选大小~大小大 小小小"_s},
        {4, u"组选奇偶~3奇"_s},
        {5, u"直选质合~合合合"_s},
        {6, u"和值~9 10 11"_s},
        {7, u"十位~0 5"_s},
        {8, u"按位复式~1^01/23/45^12"_s},
        {9, u"号码组~1^123^1^0"_s},
        {10, u"合值大中小~大"_s},
        {11, u"跨度奇偶~奇数"_s},
        {12, u"群号~3号 7号"_s},
        {13, u"连号~偶点杂六"_s},
        {14, u"形态~b"_s},
        {15, u"组选排列~2大1小 3中"_s},
        {16, u"形态~b"_s},
        {17, u"孤码个数~0 1"_s},
        {18, u"直选排列~热热冷"_s},
        {19, u"任意两码和~9 10^0^0"_s},
        {20, u"十+个(位合)~3 4"_s},
        {21, u"任意位合二码~01 23"_s},
        {22, u"任意位差~1^1 2^1"_s},
        {23, u"三细分~真正"_s},
        {24, u"百十~12 34 56"_s},
    };
    for (const auto &[number, record] : records) {
        const ConditionKind kind = ConditionKind(number);
        // Kinds with a sets piece are refused without one, so they get two filled sets and an
        // empty third after the "&" that closes the record. The other kinds get the closing "&"
        // alone.
        const QString tail = hasSetsPiece(kind) ? u"&135^2468^%1"_s : u"&"_s;
        int flips = 0;
        for (int n = 0; n < 1000; ++n) {
            // The tolerance flag stays 0 in both rows. With a single strict record the row's
            // answer is the record's own answer, so flipping the keep field has to flip the row.
            const std::optional<bool> kept = eval(kind, num(n), record + u"~1~0"_s + tail);
            const std::optional<bool> dropped = eval(kind, num(n), record + u"~0~0"_s + tail);
            ASSERT_TRUE(kept && dropped) << record.toStdString();
            flips += *kept != *dropped ? 1 : 0;
        }
        // A total of 1000 means that each number is accepted by exactly one of the two rows. A
        // number accepted by both or by neither would lower it.
        EXPECT_EQ(flips, 1000) << record.toStdString();
    }
}

// The in-row tolerance: tolerant misses are counted into the row's range,
// a miss of a non-tolerant record fails the row at once.
TEST(Evaluators, InRowToleranceCountsTolerantMisses)
{
    // Three tolerant records on the three positions: misses = positions
    // that are not 0.
    const QString tolerant = rec(u"百位"_s, u"0"_s, u"1"_s, u"1"_s) + rec(u"十位"_s, u"0"_s, u"1"_s, u"1"_s) +
                             rec(u"个位"_s, u"0"_s, u"1"_s, u"1"_s);
    // Same three records, but the units record has tolerance 0. It shows that one strict record
    // decides the row whatever the range allows for the others.
    const QString strictUnits = rec(u"百位"_s, u"0"_s, u"1"_s, u"1"_s) +
                                rec(u"十位"_s, u"0"_s, u"1"_s, u"1"_s) +
                                rec(u"个位"_s, u"0"_s, u"1"_s, u"0"_s);
    for (int n = 0; n < 1000; ++n) {
        // Each comparison adds 0 or 1. For 507 the hundreds and units digits differ from 0 and the
        // tens digit does not, so there are 2 misses.
        const int misses = (n / 100 != 0) + (n / 10 % 10 != 0) + (n % 10 != 0);
        // Both ends of the range count, and the lower end is a real demand: 000 matches all three
        // records, has 0 misses, and so fails a range of 1-2.
        EXPECT_EQ(eval(ConditionKind::Positions, num(n), tolerant, u"1-2"_s),
                  std::optional<bool>(misses == 1 || misses == 2))
            << n;
        // With 无设置 the tolerance flags give no leeway: the row holds for 000 alone.
        EXPECT_EQ(eval(ConditionKind::Positions, num(n), tolerant, u"无设置"_s),
                  std::optional<bool>(misses == 0))
            << n;
        // A reversed range can be read but no count fits it, so the answer is false and not an
        // empty optional.
        EXPECT_EQ(eval(ConditionKind::Positions, num(n), tolerant, u"2-1"_s), std::optional<bool>(false))
            << n;
        // The two tolerant records can miss at most twice, which 0-2 always admits, so the units
        // digit alone decides: 570 passes and 005 fails.
        EXPECT_EQ(eval(ConditionKind::Positions, num(n), strictUnits, u"0-2"_s),
                  std::optional<bool>(n % 10 == 0))
            << n;
    }
    // Entries switched off neither match nor miss.
    const QString entries = rec(u"按位复式"_s, u"0^9/9/9^3"_s) + rec(u"按位复式"_s, u"1^0/0/0^3"_s);
    // The leading 0 switches the first entry off. If it were tested, 000 would miss 9/9/9 and this
    // strict row would fail.
    EXPECT_EQ(eval(ConditionKind::PositionEntries, u"000"_s, entries), std::optional<bool>(true));
    // The switched-off entry would match 999, but that match does not make up for the miss of the
    // entry that is on.
    EXPECT_EQ(eval(ConditionKind::PositionEntries, u"999"_s, entries), std::optional<bool>(false));
}

// Single kinds test their first record only and ignore the row's range
// and the record's tolerance flag.
TEST(Evaluators, SingleKindsIgnoreRangeAndRecordTolerance)
{
    // The two records ask for different sums, so the answers tell which one was read. The first
    // also carries tolerance 1, which would matter if a single kind counted misses.
    const QString content = rec(u"和值"_s, u"3"_s, u"1"_s, u"1"_s) + rec(u"和值"_s, u"4"_s);
    // A counted row with 0 misses would fail a range of 5-9; here the sum 3 matches and the number
    // passes.
    EXPECT_EQ(eval(ConditionKind::Sum, u"003"_s, content, u"5-9"_s), std::optional<bool>(true));
    // 004 matches the second record, yet fails because that record is not looked at. The
    // unreadable range text does not cause a refusal either.
    EXPECT_EQ(eval(ConditionKind::Sum, u"004"_s, content, u"bad"_s), std::optional<bool>(false));
    // The content as it comes back from a condition file, without its
    // final "&", reads the same.
    EXPECT_EQ(eval(ConditionKind::Sum, u"003"_s, u"和值~3~1~0"_s), std::optional<bool>(true));
    // When sets follow, the "&" after the record is the divider between the two and has to stay;
    // the row then ends with the sets piece.
    EXPECT_EQ(eval(ConditionKind::FuGeZhong, u"124"_s, u"组选排列~2复1隔~1~0&123^456^7890%0"_s),
              std::optional<bool>(true));
}

// Kind 25 looks at the newest N draw rows of the main grid in the chosen
// category, never at the header rows.
TEST(Evaluators, RecentDrawsReadTheDrawGrid)
{
    // Enough older draws that every Vennor group has values at the end.
    QStringList draws;
    // Gives the numbers 610 to 629. None of them is a number asked about below, so a match there
    // can come only from the four draws added next.
    for (int i = 0; i < 20; ++i)
        draws.append(u"20230%1 6%2"_s.arg(i + 10).arg(i + 10));
    // Draws are listed oldest first, so 444 is the newest and 111 the fourth newest.
    draws += {u"2024001 111"_s, u"2024002 222"_s, u"2024003 333"_s, u"2024004 444"_s};
    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, draws, 3, Vennor::defaultSeeds(), vennor);
    // The value has the form "N^category": N newest draws, then 0 for the drawn number itself or
    // the number of a Vennor group.
    const auto recent = [&](const QString &number, const QString &value, const QString &keep) {
        return eval(ConditionKind::RecentDraws, number, u"已出号码~"_s + value + u'~' + keep + u"~0&%0"_s,
                    u"无设置"_s, grid);
    };
    EXPECT_EQ(recent(u"444"_s, u"1^0"_s, u"1"_s), std::optional<bool>(true));
    EXPECT_EQ(recent(u"333"_s, u"1^0"_s, u"1"_s), std::optional<bool>(false));
    // N = 3 covers 444, 333 and 222. 111 lies one row further back, so this pins the lower edge of
    // the window and the next line moves it by one.
    EXPECT_EQ(recent(u"111"_s, u"3^0"_s, u"1"_s), std::optional<bool>(false)); // drawn N+1 draws ago
    EXPECT_EQ(recent(u"111"_s, u"4^0"_s, u"1"_s), std::optional<bool>(true));
    // 200 is more than the 24 draws in the grid, so the window ends at the oldest draw. 111 is
    // among them, and a keep of 0 turns the find into a failure.
    EXPECT_EQ(recent(u"111"_s, u"200^0"_s, u"0"_s), std::optional<bool>(false));
    EXPECT_EQ(recent(u"555"_s, u"200^0"_s, u"0"_s), std::optional<bool>(true));
    // With N = 0 the window is empty, so even the newest number is not found.
    EXPECT_EQ(recent(u"444"_s, u"0^0"_s, u"1"_s), std::optional<bool>(false));

    // A Vennor category compares with the digits shown in its group.
    const int newest = DrawGrid::newestDrawRow(grid);
    const int col = Group_First_Col(2);
    // A group shows its three digits in three neighbouring cells, so joining them gives the number
    // this category has to recognise.
    const QString shown = grid.cell(newest, col) + grid.cell(newest, col + 1) + grid.cell(newest, col + 2);
    // Empty cells would give a shorter text that is no three-digit number, and the check after it
    // would no longer test the category. This relies on the older draws added above.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(recent(shown, u"1^2"_s, u"1"_s), std::optional<bool>(true));
    // Beyond the six groups of the grid nothing is ever found.
    for (int n : {0, 111, 444, 999}) {
        EXPECT_EQ(recent(num(n), u"10^7"_s, u"1"_s), std::optional<bool>(false));
        // An unknown group is not an error: nothing is found in it, so a keep of 0 lets each
        // number through.
        EXPECT_EQ(recent(num(n), u"10^7"_s, u"0"_s), std::optional<bool>(true));
    }

    // Without draws: nothing was drawn, so 排除 passes everything.
    GridData empty;
    buildDrawGrid(empty, {}, 3, Vennor::defaultSeeds(), vennor);
    // Covers a grid built from an empty list of draws as well as the shared one. The cast is
    // needed because the braced list must hold pointers of one type, and &empty alone would not be
    // const.
    for (const GridData *g : {static_cast<const GridData *>(&empty), &noDrawsGrid()}) {
        EXPECT_EQ(eval(ConditionKind::RecentDraws, u"444"_s, u"已出号码~10^0~1~0&%0"_s, u"无设置"_s, *g),
                  std::optional<bool>(false));
        EXPECT_EQ(eval(ConditionKind::RecentDraws, u"444"_s, u"已出号码~10^0~0~0&%0"_s, u"无设置"_s, *g),
                  std::optional<bool>(true));
    }
}

// The winning numbers of historyGrid(), oldest first: 30 draws, the last
// four 111, 222, 333, 444, one number drawn twice.
const QStringList &historyNumbers()
{
    // Built on first use and then shared, so the tests that take expected numbers from here see
    // the same list the history grid was built from.
    static const QStringList numbers = [] {
        QStringList n;
        // Steps of 389 modulo 1000 spread the numbers without repeats: 017, 406, 795, 184 and so
        // on. None of the 26 is 111, 222, 333 or 444.
        for (int i = 0; i < 26; ++i)
            n.append(num((i * 389 + 17) % 1000));
        // Puts 797 at positions 3 and 20, so a window over the full history meets one number twice
        // and must still count it as one.
        n[3] = n[20];
        n += {u"111"_s, u"222"_s, u"333"_s, u"444"_s};
        return n;
    }();
    return numbers;
}

const GridData &historyGrid()
{
    // Filled once from historyNumbers(), with the position added to 2023100 as the draw's number.
    // Row order in the grid therefore follows list order, which the tests use to count back from
    // the newest draw.
    static const GridData grid = [] {
        QStringList draws;
        for (qsizetype i = 0; i < historyNumbers().size(); ++i)
            draws.append(QString::number(2023100 + i) + u' ' + historyNumbers().at(i));
        GridData g;
        VennorResult vennor;
        buildDrawGrid(g, draws, 3, Vennor::defaultSeeds(), vennor);
        return g;
    }();
    return grid;
}

// The 已出号码 builder writes its period combo's text as typed, an empty
// one too: the whole number it starts with is the number of draws, none
// means no draws. Every such row runs.
TEST(Evaluators, RecentDrawsPeriodAsTheBuilderWritesIt)
{
    struct PeriodCase
    {
        QString period;
        int draws; // how many of the newest draws it looks at
    };
    const PeriodCase cases[] = {
        {u""_s, 0},     {u"   "_s, 0},
        {u"abc"_s, 0},  {u"0"_s, 0},
        {u"-5"_s, 0},   {u"1"_s, 1},
        {u" 2"_s, 2},   {u"3 "_s, 3},
        {u"3期"_s, 3},  {u"4x9"_s, 4},
        {u"２"_s, 2}, // full-width digit
        {u"150"_s, 30}, {u"99999999999999"_s, 30},
    };
    const QString newest[4] = {u"444"_s, u"333"_s, u"222"_s, u"111"_s};
    for (const PeriodCase &c : cases) {
        const QString content = u"已出号码~"_s + c.period + u"^0~1~0&%0"_s;
        const Result<PreparedCondition, ConditionProblem> kept =
            PreparedCondition::prepare(ConditionKind::RecentDraws, u"无设置"_s, content, historyGrid());
        ASSERT_TRUE(kept) << c.period.toStdString() << " " << kept.error().detail.toStdString();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(kept->holds(newest[i].toInt()), i < c.draws) << c.period.toStdString() << " @" << i;
        NumberSet drawn; // the newest c.draws numbers
        for (int i = 0; i < c.draws; ++i)
            drawn[size_t(historyNumbers().at(historyNumbers().size() - 1 - i).toInt())] = true;
        EXPECT_EQ(kept->numbers(), drawn) << c.period.toStdString();
        // 排除 (the builder's default) keeps exactly the others.
        const Result<PreparedCondition, ConditionProblem> dropped =
            PreparedCondition::prepare(ConditionKind::RecentDraws, u"无设置"_s,
                                       u"已出号码~"_s + c.period + u"^0~0~0&%0"_s, historyGrid());
        ASSERT_TRUE(dropped.ok());
        EXPECT_EQ(dropped->numbers(), ~kept->numbers()) << c.period.toStdString();
    }
    // Without draws nothing has been drawn, whatever the period.
    EXPECT_EQ(eval(ConditionKind::RecentDraws, u"444"_s, u"已出号码~^0~1~0&%0"_s),
              std::optional<bool>(false));
    EXPECT_EQ(eval(ConditionKind::RecentDraws, u"444"_s, u"已出号码~^0~0~0&%0"_s), std::optional<bool>(true));
}

// The engine (tables over 000-999) against a plain reading of the rules
// that computes every token as text, one number at a time: rows as the
// builders write them, and the same rows damaged at random.
TEST(Evaluators, EngineAgreesWithPlainReading)
{
    ConditionSamples::Rng rng(4242);
    const QString noise = u"~&^%|/- 0123456789无设置复隔中和值1"_s;
    int compared = 0, refused = 0;
    for (int round = 0; round < 16; ++round) {
        for (const ConditionKindFacts &facts : kConditionKinds) {
            const ConditionKind kind = facts.kind;
            const ConditionRow row = ConditionSamples::sampleRow(kind, rng);
            QString content = row.content;
            QString range = rangeTextOf(row);
            const bool damaged = round % 2 == 1;
            if (damaged) {
                for (int e = 1 + ConditionSamples::pick(rng, 3); e > 0; --e) {
                    QString &target = ConditionSamples::coin(rng, 85) ? content : range;
                    const qsizetype at = target.isEmpty() ? 0 : qsizetype(rng() % quint32(target.size()));
                    const QChar c = noise.at(ConditionSamples::pick(rng, int(noise.size())));
                    switch (ConditionSamples::pick(rng, 3)) {
                    case 0: target.remove(at, 1); break;
                    case 1: target.insert(at, c); break;
                    default: target.replace(at, 1, c); break;
                    }
                }
            }
            const Result<PreparedCondition, ConditionProblem> engine =
                PreparedCondition::prepare(kind, range, content, historyGrid());
            const ConditionProblem problem = engine.error();
            ConditionProblem::Kind referenceProblem{};
            const std::optional<NumberSet> reference =
                referenceNumbers(kind, range, content, historyGrid(), &referenceProblem);
            const std::string what =
                std::to_string(kindNumber(kind)) + " [" + range.toStdString() + "] " + content.toStdString();
            // Whatever a builder writes runs.
            if (!damaged) {
                EXPECT_TRUE(engine.ok()) << what << " " << problem.detail.toStdString();
            }
            ASSERT_EQ(engine.ok(), reference.has_value()) << what;
            if (!engine) {
                EXPECT_EQ(int(problem.kind), int(referenceProblem)) << what;
                ++refused;
                continue;
            }
            ++compared;
            EXPECT_EQ(engine->numbers(), *reference) << what;
        }
    }
    // Both halves must be exercised for the comparison to mean anything.
    EXPECT_GT(compared, 250);
    EXPECT_GT(refused, 20);
}

// Sub-condition names that no builder writes are refused, not taken to
// match or miss: either would silently keep or drop numbers. Kinds whose
// rules name a catch-all (直选…, 偏态细分, 任意二码, the entries of 8 and
// 9) and the single kinds read any name.
TEST(Evaluators, NamesNoBuilderWritesAreRefused)
{
    const std::pair<int, QString> refused[] = {
        {2, u"最小数~1~1~0&"_s},      {7, u"千位~1~1~0&"_s},
        {10, u"合值尾~1~1~0&"_s},     {11, u"跨度~1~1~0&跨度值~1~1~0&"_s},
        {14, u"3路个数~1~1~0&"_s},    {15, u"大数~1~1~0&"_s},
        {19, u"百+千~1~1~0&"_s},      {20, u"百+十~1~1~0&"_s},
        {21, u"热码个数~1~1~0&^^"_s}, {22, u"百-千~1~1~0&"_s},
    };
    for (const auto &[kind, content] : refused) {
        const Result<PreparedCondition, ConditionProblem> refusal =
            PreparedCondition::prepare(ConditionKind(kind), u"无设置"_s, content, noDrawsGrid());
        EXPECT_FALSE(refusal) << kind << " " << content.toStdString();
        EXPECT_EQ(refusal.error().kind, ConditionProblem::Kind::Record) << content.toStdString();
    }
    const std::pair<int, QString> read[] = {
        {1, u"任意~豹子号~1~0&"_s},    {3, u"大小~大小大~1~0&"_s}, {6, u"和~9~1~0&"_s},
        {8, u"复式~1^0/1/2^3~1~0&"_s}, {9, u"组~1^12^2^1~1~0&"_s}, {16, u"排列~复复复~1~0&1^2^3%0"_s},
        {23, u"细分~偏大~1~0&"_s},     {24, u"二码~12~1~0&"_s},    {25, u"近期~10^0~0~0&%0"_s},
    };
    for (const auto &[kind, content] : read)
        EXPECT_TRUE(PreparedCondition::prepare(ConditionKind(kind), u"无设置"_s, content, noDrawsGrid()))
            << kind << " " << content.toStdString();
}

// Contents the builders never write are refused instead of guessed at.
TEST(Evaluators, UnreadableContentIsRefused)
{
    struct Bad
    {
        int kind;
        QString range;
        QString content;
        ConditionProblem::Kind problem;
    };
    const Bad cases[] = {
        {kindNumber(kNoKind), u"无设置"_s, rec(u"和值"_s, u"1"_s), ConditionProblem::Kind::UnknownKind},
        {kKindCount + 1, u"无设置"_s, rec(u"和值"_s, u"1"_s), ConditionProblem::Kind::UnknownKind},
        {6, u"无设置"_s, u""_s, ConditionProblem::Kind::Empty},
        {7, u"无设置"_s, u" & &"_s, ConditionProblem::Kind::Empty},
        {6, u"无设置"_s, u"和值~~1~0&"_s, ConditionProblem::Kind::Record}, // value lost: fields shift
        {6, u"无设置"_s, u"和值~3~1&"_s, ConditionProblem::Kind::Record},
        {6, u"无设置"_s, u"和值~3~是~0&"_s, ConditionProblem::Kind::Record},
        {7, u"无设置"_s, rec(u"千位"_s, u"1"_s), ConditionProblem::Kind::Record}, // unknown sub-condition
        {7, u"无设置"_s, rec(u"百位"_s, u"1"_s) + u"十位~2~1~0~9&"_s, ConditionProblem::Kind::Record},
        {7, u""_s, rec(u"百位"_s, u"1"_s), ConditionProblem::Kind::Range},
        {7, u"1"_s, rec(u"百位"_s, u"1"_s), ConditionProblem::Kind::Range},
        {7, u"1-"_s, rec(u"百位"_s, u"1"_s), ConditionProblem::Kind::Range},
        {7, u"-1-2"_s, rec(u"百位"_s, u"1"_s), ConditionProblem::Kind::Range},
        {7, u"a-b"_s, rec(u"百位"_s, u"1"_s), ConditionProblem::Kind::Range},
        {7, u"99999999999-1"_s, rec(u"百位"_s, u"1"_s), ConditionProblem::Kind::Range},
        {8, u"无设置"_s, rec(u"按位复式"_s, u"1^0123/456^3"_s), ConditionProblem::Kind::Record},
        {8, u"无设置"_s, rec(u"按位复式"_s, u"1^0/1/2"_s), ConditionProblem::Kind::Record},
        {9, u"无设置"_s, rec(u"号码组"_s, u"1^12^2"_s), ConditionProblem::Kind::Record},
        {19, u"无设置"_s, rec(u"任意两码和"_s, u"3^1"_s), ConditionProblem::Kind::Record},
        {16, u"无设置"_s, rec(u"组选排列"_s, u"3复"_s), ConditionProblem::Kind::NoSets},
        {16, u"无设置"_s, u""_s, ConditionProblem::Kind::NoSets},
        {16, u"无设置"_s, u"1^2^3%0"_s, ConditionProblem::Kind::Empty},
        {16, u"无设置"_s, rec(u"形态"_s, u"a"_s) + u"123%0"_s, ConditionProblem::Kind::NoSets},
        {16, u"无设置"_s, rec(u"形态"_s, u"a"_s) + u"1^2^3^4%0"_s, ConditionProblem::Kind::NoSets},
        {21, u"无设置"_s, rec(u"形态"_s, u"a"_s) + u"1^x^3"_s, ConditionProblem::Kind::NoSets},
        {25, u"无设置"_s, u"已出号码~10~0~0&%2"_s, ConditionProblem::Kind::Record},
        {25, u"无设置"_s, u"已出号码~10^x~0~0&%2"_s, ConditionProblem::Kind::Record},
    };
    for (const Bad &b : cases) {
        const Result<PreparedCondition, ConditionProblem> refusal =
            PreparedCondition::prepare(ConditionKind(b.kind), b.range, b.content, noDrawsGrid());
        EXPECT_FALSE(refusal) << b.kind << " " << b.content.toStdString();
        EXPECT_EQ(int(refusal.error().kind), int(b.problem)) << b.kind << " " << b.content.toStdString();
        EXPECT_FALSE(eval(ConditionKind(b.kind), u"123"_s, b.content, b.range).has_value());
    }
    // A single kind's range is not read, so a bad one does not matter.
    EXPECT_TRUE(
        PreparedCondition::prepare(ConditionKind::Sum, u"junk"_s, rec(u"和值"_s, u"1"_s), noDrawsGrid())
            .ok());
    // Blank-padded ranges as a spin edit might leave them are fine.
    EXPECT_TRUE(
        PreparedCondition::prepare(ConditionKind::Positions, u" 1-2"_s, rec(u"百位"_s, u"1"_s), noDrawsGrid())
            .ok());
}

// The prepared form remembers results per number; asking in any order and
// more than once gives what a fresh evaluation gives.
TEST(Evaluators, PreparedConditionAgreesWithFreshEvaluation)
{
    const QString content = rec(u"组选排列"_s, u"2复1隔 1复1隔1中"_s, u"1"_s, u"1"_s) +
                            rec(u"形态"_s, u"b"_s, u"0"_s, u"1"_s) + u"0123^456^%1"_s;
    const Result<PreparedCondition, ConditionProblem> prepared =
        PreparedCondition::prepare(ConditionKind::FuGeZhong, u"0-1"_s, content, noDrawsGrid());
    ASSERT_TRUE(prepared.ok());
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 1000; ++i) {
            const int n = (i * 377) % 1000;
            const std::vector<qint8> d = toDigits(num(n));
            EXPECT_EQ(std::optional<bool>(prepared->holds(n)),
                      evaluateCondition(ConditionKind::FuGeZhong, Digits(d), u"0-1"_s, content))
                << n;
        }
}

// A row made again with other digit sets, as a backtest does on every eve,
// tests what the same row written with those sets tests.
TEST(Evaluators, OtherDigitSetsTestAsTheRowWrittenWithThem)
{
    ConditionSamples::Rng rng(37);
    int compared = 0;
    for (const ConditionKindFacts &facts : kConditionKinds) {
        if (!facts.hasSetsPiece())
            continue;
        for (int round = 0; round < 30; ++round) {
            const ConditionRow row = ConditionSamples::sampleRow(facts.kind, rng);
            Result<PreparedCondition, ConditionProblem> again =
                PreparedCondition::prepare(facts.kind, rangeTextOf(row), row.content, noDrawsGrid());
            ASSERT_TRUE(again.ok()) << row.content.toStdString();
            ASSERT_TRUE(again->readsDigitSets());
            EXPECT_FALSE(again->recentWindow());
            for (int sets = 0; sets < 4; ++sets) {
                // Every digit in one set or in none, as the builders make them.
                std::array<quint16, 3> bits{};
                QString texts[3];
                for (int d = 0; d < 10; ++d)
                    if (const int in = ConditionSamples::pick(rng, 4); in < 3) {
                        bits[size_t(in)] |= quint16(1u << d);
                        texts[in] += QChar(u'0' + d);
                    }
                const qsizetype piece = row.content.lastIndexOf(u'&') + 1;
                const qsizetype percent = row.content.indexOf(u'%', piece);
                const QString written = row.content.left(piece) + texts[0] + u'^' + texts[1] + u'^' +
                                        texts[2] + (percent < 0 ? QString() : row.content.mid(percent));
                const Result<PreparedCondition, ConditionProblem> fresh =
                    PreparedCondition::prepare(facts.kind, rangeTextOf(row), written, noDrawsGrid());
                ASSERT_TRUE(fresh.ok()) << written.toStdString();
                again->setDigitSets(bits);
                EXPECT_EQ(again->numbers(), fresh->numbers()) << written.toStdString();
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, 4 * 30 * 4);
}

// 已出号码 names its window, and its test follows the numbers given for it.
TEST(Evaluators, RecentDrawsTestTheNumbersOfTheirWindow)
{
    for (const bool keep : {true, false}) {
        Result<PreparedCondition, ConditionProblem> row = PreparedCondition::prepare(
            ConditionKind::RecentDraws, u"无设置"_s,
            rec(u"已出号码"_s, u"30期^2"_s, keep ? u"1"_s : u"0"_s, u"0"_s), noDrawsGrid());
        ASSERT_TRUE(row.ok());
        ASSERT_TRUE(row->recentWindow());
        EXPECT_EQ(row->recentWindow()->periods, 30);
        EXPECT_EQ(row->recentWindow()->category, 2);
        EXPECT_FALSE(row->readsDigitSets());
        NumberSet recent;
        recent.set(7).set(512);
        row->setRecent(recent);
        EXPECT_EQ(row->numbers(), keep ? recent : ~recent);
    }
}

// The window moved a draw at a time holds what a count over its draws
// finds, numbers that are none passed over, a step back counted afresh.
TEST(Evaluators, RecentNumbersMoveWithTheirWindow)
{
    std::mt19937 random(8);
    std::vector<int> series;
    for (int i = 0; i < 300; ++i)
        series.push_back(random() % 7 == 0 ? -1 : int(random() % 40));
    for (const qint64 periods : {qint64(0), qint64(1), qint64(5), qint64(64), qint64(1000000000)}) {
        RecentNumbers window(series, periods);
        for (qint64 before : {0, 1, 2, 3, 10, 11, 50, 40, 41, 200, 299, 300, 400}) {
            // Past its end the series ends the window.
            const qint64 end = std::min<qint64>(before, 300);
            NumberSet expected;
            for (qint64 i = std::max<qint64>(0, end - periods); i < end; ++i)
                if (series[size_t(i)] >= 0)
                    expected.set(size_t(series[size_t(i)]));
            EXPECT_EQ(window.before(before), expected) << periods << " " << before;
        }
    }
}

} // namespace
