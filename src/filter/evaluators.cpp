#include "filter/evaluators.h"

#include "filter/condition_content.h"
#include "filter/condition_row.h"
#include "session/draw_grid.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

// How the evaluators are fast: the attributes of 000 … 999 never change, so
// a row is evaluated for all of them at once, as sets of numbers, when it
// is prepared. For every token (the text a sub-condition computes from a
// number) a table built on first use holds its few distinct texts and the
// numbers having each; a sub-condition tests each distinct text against
// its value once and unites the numbers of those that match. The token
// texts come from the attribute functions themselves, so the tables say
// exactly what the functions say. Tests on digits (hit counts, pair
// codes, digit classes) are unions and intersections of the numbers
// grouped by digit. A run then only looks results up.

namespace {

using F = Get_Fun_Class;
using namespace ConditionContent;

// Tokens that depend on the row's digit sets, not on the number alone.
bool dependsOnSets(Tok tok)
{
    return tok == Tok::SetCount || tok == Tok::ClassCounted || tok == Tok::ClassOrdered ||
           tok == Tok::ClassShape;
}

// --- the numbers 000 … 999 ----------------------------------------------

struct Facts
{
    std::array<qint8, 3> d{}; // 百, 十, 个
    std::array<qint8, 3> s{}; // the same sorted ascending
    std::array<qint8, 3> w{}; // 任意位合: the pair sums mod 10, sorted ascending

    constexpr int pairSum(int p) const { return d[size_t(kPairs[p][0])] + d[size_t(kPairs[p][1])]; }
    constexpr int pairDiff(int p) const { return d[size_t(kPairs[p][0])] - d[size_t(kPairs[p][1])]; }
};

// Three values in ascending order.
constexpr std::array<qint8, 3> ascending(std::array<qint8, 3> v)
{
    if (v[0] > v[1])
        std::swap(v[0], v[1]);
    if (v[1] > v[2])
        std::swap(v[1], v[2]);
    if (v[0] > v[1])
        std::swap(v[0], v[1]);
    return v;
}

constexpr std::array<Facts, 1000> makeFacts()
{
    std::array<Facts, 1000> t{};
    for (int n = 0; n < 1000; ++n) {
        Facts &f = t[size_t(n)];
        f.d = {qint8(n / 100), qint8(n / 10 % 10), qint8(n % 10)};
        f.s = ascending(f.d);
        f.w = ascending({qint8(f.pairSum(0) % 10), qint8(f.pairSum(1) % 10), qint8(f.pairSum(2) % 10)});
    }
    return t;
}

// Made when the program is built.
constexpr std::array<Facts, 1000> kFacts = makeFacts();

const std::array<Facts, 1000> &facts()
{
    return kFacts;
}

QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}

QString valueToken(int v, int suffix)
{
    switch (suffix) {
    case Size: return v < 5 ? QStringLiteral("小数") : QStringLiteral("大数");
    case Parity: return v % 2 != 0 ? QStringLiteral("奇数") : QStringLiteral("偶数");
    case Prime:
        return (v == 1 || v == 2 || v == 3 || v == 5 || v == 7) ? QStringLiteral("质数")
                                                                : QStringLiteral("合数");
    case Size3: return v >= 7 ? QStringLiteral("大") : v <= 2 ? QStringLiteral("小") : QStringLiteral("中");
    case Road: return QString::number(v % 3) + u'路';
    default: return QString::number(v);
    }
}

QString twoClassToken(Digits d, int mode, bool counted)
{
    switch (mode) {
    case 1: return F::Get_Two_Class_Pattern(d, 1, QStringLiteral("大"), QStringLiteral("小"), counted);
    case 2: return F::Get_Two_Class_Pattern(d, 2, QStringLiteral("奇"), QStringLiteral("偶"), counted);
    default: return F::Get_Two_Class_Pattern(d, 3, QStringLiteral("质"), QStringLiteral("合"), counted);
    }
}

// The token of number n for a token that depends on the number alone
// (kind tells 合值 from 跨度).
QString numberToken(Tok tok, int param, bool counted, ConditionKind kind, int n)
{
    const Facts &f = facts()[size_t(n)];
    const Digits d(f.d);
    const auto digitText = [&f](int i) { return QChar(u'0' + f.d[size_t(i)]); };
    const QString text = tok == Tok::GroupType || tok == Tok::RoadCount || tok == Tok::RoadCounts ||
                                 tok == Tok::RoadShape || tok == Tok::SizeCount || tok == Tok::SizeCounted ||
                                 tok == Tok::SizeShape
                             ? digitsText(d)
                             : QString();
    switch (tok) {
    case Tok::GroupType: {
        const QString shape = F::Get_Shape_Name(d);
        if (shape != QStringLiteral("组三"))
            return shape;
        const QString ab = F::Keep_In_Set(text, u"0123456789");
        const int diff = std::abs(ab.at(0).unicode() - ab.at(1).unicode());
        return diff == 1 || diff == 9 ? QStringLiteral("组三_连") : QStringLiteral("组三_不连");
    }
    case Tok::Sum: return QString::number(f.d[0] + f.d[1] + f.d[2]);
    case Tok::OrderCode: return F::Get_Order_Code(d);
    case Tok::ShapeCodeName: {
        static const char16_t *const names[10] = {
            u"豹子",     u"顺子",         u"偶点半顺组六", u"奇点半顺组六", u"偶点杂六",
            u"奇点杂六", u"偶点连号组三", u"奇点连号组三", u"偶点不连组三", u"奇点不连组三"};
        return str(names[F::Get_Shape_Code(d)]);
    }
    case Tok::SortedDigit: return QString::number(f.s[size_t(param)]);
    case Tok::TwoClass: return twoClassToken(d, param, counted);
    case Tok::Digit: return QString::number(f.d[size_t(param)]);
    case Tok::Value: {
        const int v = kind == ConditionKind::SumTail ? (f.d[0] + f.d[1] + f.d[2]) % 10 : f.s[2] - f.s[0];
        return valueToken(v, param);
    }
    case Tok::RoadCount: {
        static const char16_t *const routes[3] = {u"0369", u"147", u"258"};
        return QString::number(F::Count_In_Set(text, routes[param]));
    }
    case Tok::RoadCounts:
    case Tok::RoadShape: {
        const QString c = countsText(F::Count_In_Set(text, u"0369"), F::Count_In_Set(text, u"147"),
                                     F::Count_In_Set(text, u"258"));
        return tok == Tok::RoadCounts ? c : shapeLetter(c);
    }
    case Tok::RoadPositions: return countsText(f.d[0] % 3, f.d[1] % 3, f.d[2] % 3);
    case Tok::SizeCount: {
        static const char16_t *const classes[3] = {u"789", u"3456", u"012"};
        return QString::number(F::Count_In_Set(text, classes[param]));
    }
    case Tok::SizeCounted:
    case Tok::SizeShape: {
        const QString c = countsText(F::Count_In_Set(text, u"789"), F::Count_In_Set(text, u"3456"),
                                     F::Count_In_Set(text, u"012"));
        if (tok == Tok::SizeShape)
            return shapeLetter(c);
        return countedName(c.at(0).digitValue(), c.at(1).digitValue(), c.at(2).digitValue(),
                           QStringLiteral("大"), QStringLiteral("中"), QStringLiteral("小"));
    }
    case Tok::SizePositions: return F::Get_Size3_Pattern(d);
    case Tok::PairSum: return QString::number(f.pairSum(param));
    case Tok::PairSumMod: return QString::number(f.pairSum(param) % 10);
    case Tok::Difference: return QString::number(f.pairDiff(param));
    case Tok::AbsDifference: return QString::number(std::abs(f.pairDiff(param)));
    case Tok::BiasTwo: {
        const QString c = F::Get_Bias_Class(d);
        return c == QStringLiteral("真正") ? c : QStringLiteral("偏假");
    }
    case Tok::BiasThree: {
        const QString c = F::Get_Bias_Class(d);
        if (c.contains(QStringLiteral("假对子")))
            return QStringLiteral("假对子");
        return c == QStringLiteral("真正") ? c : QStringLiteral("偏态");
    }
    case Tok::BiasClass: return F::Get_Bias_Class(d);
    case Tok::PairText: return QString(digitText(kPairs[param][0])) + digitText(kPairs[param][1]);
    case Tok::SetCount:
    case Tok::ClassCounted:
    case Tok::ClassOrdered:
    case Tok::ClassShape: break; // depend on the row's sets
    }
    return QString();
}

// A token over 000 … 999: its distinct texts and, for each text, the
// numbers that have it.
struct TokenTable
{
    QStringList texts;
    std::vector<NumberSet> numbers;
    // The place of each text, for looking a value's words up.
    std::unordered_map<std::u16string_view, size_t> placeOf;
};

std::u16string_view viewOf(QStringView text)
{
    return {text.utf16(), size_t(text.size())};
}

// The skew class (偏态细分) of every number as the place of its name among
// the names met, made once from the sorted digits it depends on.
const std::array<int, 1000> &biasClasses()
{
    static const std::array<int, 1000> table = [] {
        std::array<int, 1000> t{};
        std::array<int, 1000> ofSorted;
        ofSorted.fill(-1);
        QStringList names;
        for (size_t n = 0; n < 1000; ++n) {
            const Facts &f = facts()[n];
            int &c = ofSorted[size_t(f.s[0] * 100 + f.s[1] * 10 + f.s[2])];
            if (c < 0) {
                const QString name = F::Get_Bias_Class(Digits(f.d));
                c = int(names.indexOf(name));
                if (c < 0) {
                    c = int(names.size());
                    names.append(name);
                }
            }
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// The shape code (Get_Shape_Code) of every number, made once from the
// sorted digits it depends on.
const std::array<int, 1000> &shapeCodes()
{
    static const std::array<int, 1000> table = [] {
        std::array<int, 1000> t{};
        std::array<int, 1000> ofSorted;
        ofSorted.fill(-1);
        for (size_t n = 0; n < 1000; ++n) {
            const Facts &f = facts()[n];
            int &c = ofSorted[size_t(f.s[0] * 100 + f.s[1] * 10 + f.s[2])];
            if (c < 0)
                c = F::Get_Shape_Code(Digits(f.d));
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// A key of number n's token that says the token's text: the few facts of
// the number the text is made of (the shape code for the shapes, the skew
// class, the order of the digits for 群号, the class of each digit
// for the class patterns, and so on). Numbers of one key have one text, so
// a table makes each text once per key, not once per number.
int tokenKey(Tok tok, int param, ConditionKind kind, int n)
{
    const Facts &f = facts()[size_t(n)];
    const auto order = [](int a, int b) { return a < b ? 0 : a == b ? 1 : 2; };
    const auto perDigit = [&f](auto classOf) {
        return classOf(f.d[0]) * 9 + classOf(f.d[1]) * 3 + classOf(f.d[2]);
    };
    // How many digits are of class c; how many of each class.
    const auto countOfClass = [&f](auto classOf, int c) {
        return int(classOf(f.d[0]) == c) + int(classOf(f.d[1]) == c) + int(classOf(f.d[2]) == c);
    };
    const auto classCounts = [&](auto classOf) {
        return countOfClass(classOf, 0) * 16 + countOfClass(classOf, 1) * 4 + countOfClass(classOf, 2);
    };
    // 大 (7-9), 中 (3-6), 小 (0-2), in the order the counts are written.
    const auto sizeClass = [](int v) { return v >= 7 ? 0 : v >= 3 ? 1 : 2; };
    switch (tok) {
    case Tok::GroupType: {
        // The shape, and for a pair whether its two digits are neighbours.
        const int low = f.s[0], high = f.s[2];
        const bool pair = f.s[0] == f.s[1] || f.s[1] == f.s[2];
        const bool neighbours = pair && (high - low == 1 || high - low == 9);
        return shapeCodes()[size_t(n)] * 2 + (neighbours ? 1 : 0);
    }
    case Tok::ShapeCodeName: return shapeCodes()[size_t(n)];
    case Tok::BiasTwo:
    case Tok::BiasThree:
    case Tok::BiasClass: return biasClasses()[size_t(n)];
    case Tok::OrderCode: return order(f.d[0], f.d[1]) * 9 + order(f.d[0], f.d[2]) * 3 + order(f.d[1], f.d[2]);
    case Tok::Sum: return f.d[0] + f.d[1] + f.d[2];
    case Tok::SortedDigit: return f.s[size_t(param)];
    case Tok::TwoClass:
        return perDigit([param](int v) {
            return param == 1   ? v >= 5
                   : param == 2 ? v % 2
                                : (v == 1 || v == 2 || v == 3 || v == 5 || v == 7);
        });
    case Tok::Digit: return f.d[size_t(param)];
    case Tok::Value:
        return kind == ConditionKind::SumTail ? (f.d[0] + f.d[1] + f.d[2]) % 10 : f.s[2] - f.s[0];
    case Tok::RoadCount: return countOfClass([](int v) { return v % 3; }, param);
    case Tok::RoadCounts:
    case Tok::RoadShape: return classCounts([](int v) { return v % 3; });
    case Tok::RoadPositions: return perDigit([](int v) { return v % 3; });
    case Tok::SizeCount: return countOfClass(sizeClass, param);
    case Tok::SizeCounted:
    case Tok::SizeShape: return classCounts(sizeClass);
    case Tok::SizePositions: return perDigit(sizeClass);
    case Tok::PairSum:
    case Tok::PairSumMod: return f.pairSum(param);
    case Tok::Difference: return f.pairDiff(param) + 9;
    case Tok::AbsDifference: return std::abs(f.pairDiff(param));
    case Tok::PairText: return f.d[size_t(kPairs[param][0])] * 10 + f.d[size_t(kPairs[param][1])];
    case Tok::SetCount:
    case Tok::ClassCounted:
    case Tok::ClassOrdered:
    case Tok::ClassShape: break; // depend on the row's sets
    }
    return n;
}

// The table of a token that depends on the number alone, built on first
// use and kept for the life of the program.
const TokenTable &tokenTable(Tok tok, int param, bool counted, ConditionKind kind)
{
    static QMutex mutex;
    static std::unordered_map<int, std::unique_ptr<const TokenTable>> tables;
    if (tok != Tok::Value)
        kind = kNoKind; // only 合值 and 跨度 share a token of different meanings
    static_assert(kKindCount < 32);
    const int key = ((int(tok) * 8 + param) * 2 + (counted ? 1 : 0)) * 32 + kindNumber(kind);
    const QMutexLocker lock(&mutex);
    std::unique_ptr<const TokenTable> &slot = tables[key];
    if (!slot) {
        auto t = std::make_unique<TokenTable>();
        // The text's place in the table per key, made from the first
        // number of the key; keys of the same text share it.
        std::array<int, 1000> placeOfKey;
        placeOfKey.fill(-1);
        std::array<int, 1000> placeOfNumber;
        for (size_t n = 0; n < 1000; ++n) {
            int &place = placeOfKey[size_t(tokenKey(tok, param, kind, int(n)))];
            if (place < 0) {
                const QString token = numberToken(tok, param, counted, kind, int(n));
                const auto known = t->placeOf.find(viewOf(token));
                if (known != t->placeOf.end()) {
                    place = int(known->second);
                } else {
                    place = int(t->texts.size());
                    t->texts.append(token);
                    // The list's texts stay where they are: they are never changed.
                    t->placeOf.emplace(viewOf(t->texts.back()), size_t(place));
                }
            }
            placeOfNumber[n] = place;
        }
        // The sets once their count is known: growing a list of them
        // would copy and reallocate them again and again.
        t->numbers.resize(size_t(t->texts.size()));
        for (size_t n = 0; n < 1000; ++n)
            t->numbers[size_t(placeOfNumber[n])].set(n);
        slot = std::move(t);
    }
    return *slot;
}

// --- the numbers a sub-condition matches ---------------------------------

// Calls f with each piece of text between separators, empty ones
// included, found by a plain scan: the values are a few characters long,
// and a tokenizer or a split costs more than reading them.
template <typename F> void forEachPiece(QStringView text, char16_t separator, F f)
{
    const char16_t *const end = text.utf16() + text.size();
    const char16_t *start = text.utf16();
    for (const char16_t *p = start;; ++p) {
        if (p != end && *p != separator)
            continue;
        f(QStringView(start, p - start));
        if (p == end)
            return;
        start = p + 1;
    }
}

// The blank-separated words of a value, for testing many tokens against
// it: Has_Word (token, value) holds exactly when the token is one of them
// (a token is never empty and never holds a blank).
class ValueWords
{
  public:
    explicit ValueWords(const QString &value)
    {
        forEachPiece(value, u' ', [this](QStringView w) { m_words.push_back(w); });
        std::sort(m_words.begin(), m_words.end());
    }
    bool has(QStringView token) const
    {
        return !token.isEmpty() && std::binary_search(m_words.begin(), m_words.end(), token);
    }

  private:
    std::vector<QStringView> m_words;
};

// The decimal text of 0 … 18.
const QString &smallNumber(int v)
{
    static const std::array<QString, 19> texts = [] {
        std::array<QString, 19> t;
        for (int i = 0; i < 19; ++i)
            t[size_t(i)] = QString::number(i);
        return t;
    }();
    return texts[size_t(v)];
}

// The numbers of 000 … 999 grouped by the digit values a test looks at,
// so that a test becomes a few unions and intersections of sets. Set is a
// set of numbers: NumberSet in the table the tests read, its 64-bit words
// while the table is made when the program is built.
template <typename Set> struct DigitSetsOf
{
    // [position][value]: the digit (百, 十, 个), the sorted digits, and
    // 任意位合's sorted pair sums mod 10 at that place.
    Set digit[3][10];
    Set sorted[3][10];
    Set pairMod[3][10];
    // [Candidates][pair][value]: the candidates of the multi-value tests.
    Set candidate[3][3][19];
    // [Candidates]: the second candidate equals the first; the third
    // equals one before it (for "a repeated value counts once").
    Set secondRepeats[3];
    Set thirdRepeats[3];
    // The sorted digits repeat: s1 = s0, s2 = s1.
    Set sortedSecondRepeats;
    Set sortedThirdRepeats;
};

// The words of a NumberSet as the standard library lays them out: bit n is
// bit n % 64 of word n / 64 (the tests of every evaluator against a plain
// reading of the rules fail at once should a library lay them out
// otherwise).
using NumberWords = std::array<quint64, 16>;
static_assert(sizeof(NumberSet) == sizeof(NumberWords) && alignof(NumberSet) == alignof(NumberWords));

using DigitSets = DigitSetsOf<NumberSet>;

constexpr DigitSetsOf<NumberWords> makeDigitWords()
{
    DigitSetsOf<NumberWords> t{};
    const auto add = [](NumberWords &set, size_t n) { set[n / 64] |= quint64(1) << (n % 64); };
    for (size_t n = 0; n < 1000; ++n) {
        const Facts &f = kFacts[n];
        for (size_t i = 0; i < 3; ++i) {
            add(t.digit[i][size_t(f.d[i])], n);
            add(t.sorted[i][size_t(f.s[i])], n);
            add(t.pairMod[i][size_t(f.w[i])], n);
        }
        for (int c = 0; c < 3; ++c) {
            int v[3] = {};
            for (int p = 0; p < 3; ++p) {
                const int diff = f.pairDiff(p);
                v[p] = c == PairSums            ? f.pairSum(p)
                       : c == PairSumModsSorted ? f.w[size_t(p)]
                                                : (diff < 0 ? -diff : diff);
            }
            for (int p = 0; p < 3; ++p)
                add(t.candidate[c][p][v[p]], n);
            if (v[1] == v[0])
                add(t.secondRepeats[c], n);
            if (v[2] == v[0] || v[2] == v[1])
                add(t.thirdRepeats[c], n);
        }
        if (f.s[1] == f.s[0])
            add(t.sortedSecondRepeats, n);
        if (f.s[2] == f.s[1])
            add(t.sortedThirdRepeats, n);
    }
    return t;
}

// Made when the program is built: the first run builds nothing here.
constexpr DigitSets kDigitSets = std::bit_cast<DigitSets>(makeDigitWords());

const DigitSets &digitSets()
{
    return kDigitSets;
}

// The numbers for which exactly 0, 1, 2 or 3 of three conditions hold,
// given the numbers for which each holds.
std::array<NumberSet, 4> hitCounts(const NumberSet &a, const NumberSet &b, const NumberSet &c)
{
    const NumberSet three = a & b & c;
    const NumberSet one = (a ^ b ^ c) & ~three;
    const NumberSet none = ~(a | b | c);
    return {none, one, ~(none | one | three), three};
}

// The numbers whose hit count is one of the accepted counts 0 … 3: a count
// is accepted when its digit occurs in the counts text.
NumberSet acceptedHits(const std::array<NumberSet, 4> &hits, const QString &counts)
{
    NumberSet out;
    for (int c = 0; c < 4; ++c)
        if (counts.contains(QChar(u'0' + c)))
            out |= hits[size_t(c)];
    return out;
}

// The numbers with one of the digits of text at the place: places[v] are
// the numbers with v there.
NumberSet withDigitIn(const NumberSet (&places)[10], const QString &text)
{
    NumberSet out;
    for (int v = 0; v < 10; ++v)
        if (text.contains(QChar(u'0' + v)))
            out |= places[v];
    return out;
}

// The same for a set of digits given as bits (bit v for the digit v).
NumberSet withDigitIn(const NumberSet (&places)[10], quint16 digits)
{
    NumberSet out;
    for (int v = 0; v < 10; ++v)
        if ((digits >> v) & 1)
            out |= places[v];
    return out;
}

// The class tokens of the 27 class words (c0 c1 c2, first most
// significant) of a digit-set kind: ordered (复复隔), counted (2复1隔) and
// the 形态 letter ("a" one class three times, "c" one of each, else "b").
struct ClassTokens
{
    QString ordered[27];
    QString counted[27];
    QString shape[27];
};

const ClassTokens &classTokens(SetsKind sets)
{
    static const std::array<ClassTokens, 3> all = [] {
        std::array<ClassTokens, 3> t;
        const SetsKind kinds[3] = {SetsKind::FuGeZhong, SetsKind::LinGuChuan, SetsKind::ReWenLeng};
        for (size_t k = 0; k < 3; ++k) {
            const ClassLetters l = classLettersOf(kinds[k]);
            const QString letters[3] = {str(l.x), str(l.y), str(l.z)};
            for (int word = 0; word < 27; ++word) {
                const int c[3] = {word / 9, word / 3 % 3, word % 3};
                int count[3] = {0, 0, 0};
                for (int cls : c)
                    ++count[cls];
                t[k].ordered[word] = letters[c[0]] + letters[c[1]] + letters[c[2]];
                t[k].counted[word] =
                    countedName(count[0], count[1], count[2], letters[0], letters[1], letters[2]);
                t[k].shape[word] = std::max({count[0], count[1], count[2]}) == 3 ? QStringLiteral("a")
                                   : count[0] == 1 && count[1] == 1              ? QStringLiteral("c")
                                                                                 : QStringLiteral("b");
            }
        }
        return t;
    }();
    return all[sets == SetsKind::LinGuChuan ? 1 : sets == SetsKind::ReWenLeng ? 2 : 0];
}

// 复隔中, 邻孤传, 热温冷 and 任意位合: the class of every digit against the row's sets, and
// the numbers whose class token is one of the value's words.
NumberSet classMatches(const SubCondition &sc, const ParsedCondition &pc)
{
    const DigitSets &ds = digitSets();
    // 任意位合 classes its pair sums, the others the number itself.
    const auto &at = pc.kind == ConditionKind::AnyPairSumTails ? ds.pairMod : ds.digit;
    if (sc.tok == Tok::SetCount) {
        // How many of the three digits lie in the set (a digit written in
        // two sets counts in both).
        const quint16 set = pc.setMasks[sc.param];
        const ValueWords words(sc.value);
        std::array<NumberSet, 4> hits =
            hitCounts(withDigitIn(at[0], set), withDigitIn(at[1], set), withDigitIn(at[2], set));
        NumberSet out;
        for (int c = 0; c < 4; ++c)
            if (words.has(smallNumber(c)))
                out |= hits[size_t(c)];
        return out;
    }
    // A digit's class is the first set that holds it, else the third.
    std::array<int, 10> cls{};
    for (int v = 0; v < 10; ++v)
        cls[size_t(v)] = (pc.setMasks[0] >> v) & 1 ? 0 : (pc.setMasks[1] >> v) & 1 ? 1 : 2;
    // byClass[i][k]: the numbers whose i-th digit is of class k.
    NumberSet byClass[3][3];
    for (int i = 0; i < 3; ++i)
        for (int v = 0; v < 10; ++v)
            byClass[i][cls[size_t(v)]] |= at[i][v];

    const ClassTokens &tokens = classTokens(kindFacts(pc.kind).sets);
    const ValueWords words(sc.value);
    // Every class word (the ordered form, e.g. 复复隔) whose token is
    // accepted adds its numbers.
    NumberSet out;
    for (int word = 0; word < 27; ++word) {
        const int c[3] = {word / 9, word / 3 % 3, word % 3};
        const QString &token = sc.tok == Tok::ClassOrdered   ? tokens.ordered[word]
                               : sc.tok == Tok::ClassCounted ? tokens.counted[word]
                                                             : tokens.shape[word];
        if (words.has(token))
            out |= byClass[0][c[0]] & byClass[1][c[1]] & byClass[2][c[2]];
    }
    return out;
}

NumberSet matchedNumbers(const SubCondition &sc, const ParsedCondition &pc)
{
    NumberSet out;
    const DigitSets &ds = digitSets();
    switch (sc.test) {
    case Test::Word:
    case Test::Substring: {
        if (dependsOnSets(sc.tok))
            return classMatches(sc, pc);
        // Each distinct token is tested once; its numbers join the set.
        const TokenTable &t = tokenTable(sc.tok, sc.param, sc.counted, pc.kind);
        if (sc.test == Test::Word) {
            // A token is a word of the value: the value's words are looked
            // up (a token is never empty).
            forEachPiece(sc.value, u' ', [&](QStringView word) {
                if (!word.isEmpty())
                    if (const auto it = t.placeOf.find(viewOf(word)); it != t.placeOf.end())
                        out |= t.numbers[it->second];
            });
        } else {
            for (qsizetype i = 0; i < t.texts.size(); ++i)
                if (sc.value.contains(t.texts.at(i)))
                    out |= t.numbers[size_t(i)];
        }
        return out;
    }
    case Test::PositionHits:
        return acceptedHits(hitCounts(withDigitIn(ds.digit[0], sc.parts[0]),
                                      withDigitIn(ds.digit[1], sc.parts[1]),
                                      withDigitIn(ds.digit[2], sc.parts[2])),
                            sc.counts);
    case Test::GroupHits: {
        // The sorted digits; with once a digit equal to the one before it
        // (a repeat) is not counted again.
        NumberSet in[3] = {withDigitIn(ds.sorted[0], sc.parts[0]), withDigitIn(ds.sorted[1], sc.parts[0]),
                           withDigitIn(ds.sorted[2], sc.parts[0])};
        if (sc.once) {
            in[1] &= ~ds.sortedSecondRepeats;
            in[2] &= ~ds.sortedThirdRepeats;
        }
        return acceptedHits(hitCounts(in[0], in[1], in[2]), sc.counts);
    }
    case Test::MultiValue: {
        // Candidates that are words of the set; with once a candidate equal
        // to an earlier one is not counted again.
        NumberSet in[3];
        const ValueWords words(sc.parts[0]);
        for (int v = 0; v < 19; ++v)
            if (words.has(smallNumber(v)))
                for (int p = 0; p < 3; ++p)
                    in[p] |= ds.candidate[sc.param][p][v];
        if (sc.once) {
            in[1] &= ~ds.secondRepeats[sc.param];
            in[2] &= ~ds.thirdRepeats[sc.param];
        }
        return acceptedHits(hitCounts(in[0], in[1], in[2]), sc.counts);
    }
    case Test::PairCodes: {
        // 任意位合: the sorted pair sums mod 10; 二码过滤: the sorted digits.
        const auto &at = sc.param == 0 ? ds.pairMod : ds.sorted;
        // code[a][b]: the two-character text "ab" occurs in the value.
        bool code[10][10] = {};
        for (qsizetype i = 0; i + 1 < sc.value.size(); ++i) {
            const char16_t a = sc.value.at(i).unicode(), b = sc.value.at(i + 1).unicode();
            if (a >= u'0' && a <= u'9' && b >= u'0' && b <= u'9')
                code[a - u'0'][b - u'0'] = true;
        }
        for (int a = 0; a < 10; ++a) {
            for (const auto &p : kPairs) {
                // The numbers whose pair p is a code "ab" of the value.
                NumberSet second;
                for (int b = 0; b < 10; ++b)
                    if (code[a][b])
                        second |= at[p[1]][b];
                out |= at[p[0]][a] & second;
            }
        }
        return out;
    }
    }
    return out;
}

// The numbers for which the row's test holds.
NumberSet rowNumbers(const ParsedCondition &pc)
{
    const auto kept = [](const NumberSet &matched, bool keep) { return keep ? matched : ~matched; };
    // Single kinds: their one record decides, its tolerance flag unused.
    if (kindFacts(pc.kind).readsDrawGrid)
        return kept(pc.recent, pc.subs.front().keep);
    if (isSingleKind(pc.kind))
        return kept(matchedNumbers(pc.subs.front(), pc), pc.subs.front().keep);

    // Tally_Sub_Conditions: a miss of a record without tolerance fails the
    // row; misses of tolerant records are counted into the row's range.
    NumberSet strictPass;
    strictPass.set();
    std::vector<NumberSet> tolerantMisses;
    tolerantMisses.reserve(pc.subs.size());
    for (const SubCondition &sc : pc.subs) {
        if (sc.skipped)
            continue;
        const NumberSet pass = kept(matchedNumbers(sc, pc), sc.keep);
        if (sc.tolerant)
            tolerantMisses.push_back(~pass);
        else
            strictPass &= pass;
    }
    return toleratedWithin(strictPass, tolerantMisses, pc.beg, pc.end);
}

} // namespace

const GridData &noDrawsGrid()
{
    static const GridData grid;
    return grid;
}

Result<PreparedCondition, ConditionProblem> PreparedCondition::prepare(ConditionKind kind,
                                                                       const QString &rangeText,
                                                                       const QString &content,
                                                                       const GridData &drawGrid)
{
    Result<ParsedCondition, ConditionProblem> parsed = parse(kind, rangeText, content, drawGrid);
    if (!parsed)
        return failureOf(parsed.error());
    PreparedCondition pc;
    pc.m_holds = rowNumbers(*parsed);
    // Only a row that reads the history is ever made again.
    if (kindFacts(kind).carriesCategory())
        pc.m_parsed = std::make_shared<ParsedCondition>(std::move(*parsed));
    return pc;
}

std::optional<PreparedCondition::RecentWindow> PreparedCondition::recentWindow() const
{
    if (!m_parsed || !kindFacts(m_parsed->kind).readsDrawGrid)
        return std::nullopt;
    return RecentWindow{m_parsed->recentPeriods, m_parsed->recentCategory};
}

bool PreparedCondition::readsDigitSets() const
{
    return m_parsed && kindFacts(m_parsed->kind).hasSetsPiece();
}

void PreparedCondition::setRecent(const NumberSet &recent)
{
    if (!recentWindow())
        return;
    // The one record decides, as rowNumbers reads it.
    m_holds = m_parsed->subs.front().keep ? recent : ~recent;
}

void PreparedCondition::setDigitSets(const std::array<quint16, 3> &sets)
{
    if (!readsDigitSets() || m_parsed->setMasks == sets)
        return;
    // Copies of this row share what it was read into; they keep their sets.
    if (m_parsed.use_count() > 1)
        m_parsed = std::make_shared<ParsedCondition>(*m_parsed);
    m_parsed->setMasks = sets;
    m_holds = rowNumbers(*m_parsed);
}

std::optional<bool> evaluateCondition(ConditionKind kind, Digits digits, const QString &rangeText,
                                      const QString &content, const GridData &drawGrid)
{
    if (digits.size() != 3)
        return std::nullopt;
    for (qint8 v : digits)
        if (v < 0 || v > 9)
            return std::nullopt;
    const Result<PreparedCondition, ConditionProblem> prepared =
        PreparedCondition::prepare(kind, rangeText, content, drawGrid);
    if (!prepared)
        return std::nullopt;
    return prepared->holds(digits[0] * 100 + digits[1] * 10 + digits[2]);
}
