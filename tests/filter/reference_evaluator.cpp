/*
 * Works out, for one three-digit number or for a stride of numbers below 1000, whether a filter
 * condition lets it through. The condition's text is first turned into a parsed form: its kind,
 * in-row tolerance, digit sets and one entry per record. The number is then broken down once into
 * digits and pair values, and the entries are matched against these, either directly for kinds
 * with a single record or through a tolerance tally. Parsing has to succeed before evaluation,
 * because evaluation takes the first entry without checking that there is one. Text that cannot be
 * read gives an empty result, which is different from a rejected number.
 */
#include "reference_evaluator.h"

#include "attributes/vennor.h"

#include "filter/condition_row.h"
#include "filter/tolerance.h"
#include "shell/draw_grid.h"

#include <QChar>

#include <algorithm>
#include <bitset>
#include <vector>

// A plain reading of the condition kinds, kept apart from the engine: every
// number's tokens are computed as text and looked for in the values, one
// number at a time. The engine precomputes tables instead; the tests hold
// the two against each other.
namespace {

using F = Get_Fun_Class;

// What the number's token is made of, per sub-condition.
enum class Tok : quint8 {
    GroupType,     // 1
    Sum,           // 6
    OrderCode,     // 12
    ShapeCodeName, // 13
    SortedDigit,   // 2: param 0 smallest, 1 middle, 2 largest
    TwoClass,      // 3, 4, 5: param = mode; counted or per position
    Digit,         // 7: param = position
    Value,         // 10, 11: param = suffix (ValueSuffix)
    RoadCount,     // 14: param = route 0, 1, 2
    RoadCounts,    // 14 组选排列
    RoadPositions, // 14 直选排列
    RoadShape,     // 14 形态
    SizeCount,     // 15: param 0 大, 1 中, 2 小
    SizeCounted,   // 15 组选排列
    SizePositions, // 15 直选排列
    SizeShape,     // 15 形态
    SetCount,      // 16-18, 21: param = set index
    ClassCounted,  // 16-18 组选排列, 21 复隔中
    ClassOrdered,  // 16-18 直选排列
    ClassShape,    // 16-18, 21 形态
    PairSum,       // 19: param = pair
    PairSumMod,    // 20: param = pair
    Difference,    // 22: param = pair, signed
    AbsDifference, // 22: param = pair
    BiasTwo,       // 23 二细分
    BiasThree,     // 23 三细分
    BiasClass,     // 23 偏态细分
    PairText,      // 24: param = pair
};

// How a sub-condition decides that the number matches.
enum class Test : quint8 {
    Word,         // the token is a whole blank-separated word of the value
    Substring,    // the token occurs anywhere in the value
    PositionHits, // 8 定位复式
    GroupHits,    // 9 号码组
    MultiValue,   // 19 任意两码和, 21 任意位合, 22 任意位差: param = candidates
    PairCodes,    // 21 任意位合二码 (param 0), 24 任意二码 (param 1)
};

// These values travel in SubCondition::param when the test is MultiValue, so the same byte that
// elsewhere holds a position or pair here picks which three candidates are built.
enum Candidates { PairSums, PairSumModsSorted, AbsDifferences };
// The order has to match the suffix table in buildRules: the loop index there is stored as param
// and read back by valueToken. Index 5, "012路", arrives as Road.
enum ValueSuffix { Plain, Size, Parity, Prime, Size3, Road };

// The pairs of positions in the order 百十, 百个, 十个.
constexpr int kPairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};

// One record of the content, with its rule already resolved. Only the Word and Substring tests
// read tok; the other tests work straight from parts, counts or value, and their rules carry
// Tok::Sum as a filler.
struct SubCondition
{
    Tok tok = Tok::Sum;
    Test test = Test::Word;
    // Its meaning depends on tok and test: a digit position, a pair index, a mode, a set index, a
    // suffix or a candidate family.
    quint8 param = 0;
    // Read by the TwoClass token alone: true asks for the pattern with counts, false for the one
    // by position.
    bool counted = false;
    // The outcome the record wants. With keep false a match is the miss, so the record excludes
    // what its value describes.
    bool keep = true;
    bool tolerant = false;
    bool skipped = false; // entries of kinds 8 and 9 switched off
    QString value;
    // Kind 8: the 百/十/个 digit strings; kind 9: parts[0] the group;
    // multi-value tests: parts[0] the set.
    QString parts[3];
    // Accepted hit counts as text; "0 2" and "02" both accept zero or two hits.
    QString counts;
    // Makes a repeated digit (kind 9) or a repeated candidate value count as a single hit.
    bool once = false;
};

// Holds pointers to string literals, which live as long as the program, so copies can be passed
// around freely.
struct ClassLetters
{
    const char16_t *x, *y, *z;
};

// The class names of the digit-set kinds: 复隔中 (16, and 21 on its pair
// sums), 邻孤传 (17), 热温冷 (18).
ClassLetters classLettersOf(int kind)
{
    if (kind == 17)
        return {u"邻", u"孤", u"传"};
    if (kind == 18)
        return {u"热", u"温", u"冷"};
    // parse asks for the letters of every kind, so kinds without digit classes receive this trio
    // as well and do not read it.
    return {u"复", u"隔", u"中"};
}

// After a successful parse subs holds at least one entry, and exactly one for the single kinds.
// evaluate relies on this when it calls front().
struct ParsedCondition
{
    int kind = 0;
    // In-row tolerance; [0, 0] for "无设置".
    int beg = 0;
    int end = 0;
    std::vector<SubCondition> subs;
    // Digits of the three classes. The third set matters for the set counts; the class names treat
    // whatever is in neither of the first two as the third class.
    QString sets[3];
    ClassLetters letters{u"复", u"隔", u"中"};
    // Kind 25: the numbers among the last N values of the category.
    std::bitset<1000> recent;
};

// The number under test and what every kind derives from it.
struct NumberFacts
{
    std::array<qint8, 3> d{};
    std::array<qint8, 3> s{}; // sorted ascending
    QString text;             // 百十个
    QString pairMods;         // kind 21's T: the pair sums mod 10, sorted
    std::array<int, 3> pairModsSorted{};

    // Expects 0 to 999. A larger number would put a value above 9 into the hundreds place and
    // break every text derived from it.
    explicit NumberFacts(int n)
    {
        // 305 becomes 3, 0, 5; 7 becomes 0, 0, 7, so leading zeros are real digits.
        d = {qint8(n / 100), qint8(n / 10 % 10), qint8(n % 10)};
        s = d;
        F::Sort_Digits(s);
        text = digitsText(Digits(d));
        // For 389 the pair sums are 11, 12 and 17, which leave 1, 2 and 7.
        for (int p = 0; p < 3; ++p)
            pairModsSorted[size_t(p)] = (d[size_t(kPairs[p][0])] + d[size_t(kPairs[p][1])]) % 10;
        // Sorting has to come before the text is built, so that pairMods and pairModsSorted hold
        // the same order.
        F::Sort_Ints(pairModsSorted);
        for (int v : pairModsSorted)
            pairMods += QChar(u'0' + v);
    }
    Digits digits() const { return Digits(d); }
    int pairSum(int p) const { return d[size_t(kPairs[p][0])] + d[size_t(kPairs[p][1])]; }
    // Signed, earlier position minus later one: 305 gives 3, -2 and -5 for the three pairs.
    int pairDiff(int p) const { return d[size_t(kPairs[p][0])] - d[size_t(kPairs[p][1])]; }
};

// Reads up to the terminating zero, so the argument has to be a terminated string.
QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// "a" for a count text holding a 3, else "b" for one holding a 2, else "c".
QString shapeLetter(const QString &countsText)
{
    // Three counts that add up to 3 can only be 3-0-0, 2-1-0 or 1-1-1 in some order, so "300"
    // gives "a", "021" gives "b" and "111" gives "c".
    if (countsText.contains(u'3'))
        return QStringLiteral("a");
    return countsText.contains(u'2') ? QStringLiteral("b") : QStringLiteral("c");
}

// Counts x, y, z (x + y + z = 3) named with three class names, e.g.
// "2复1隔"; zero counts are left out.
QString countedName(int x, int y, int z, const QString &nx, const QString &ny, const QString &nz)
{
    QString out;
    if (x > 0)
        out += QString::number(x) + nx;
    if (y > 0)
        out += QString::number(y) + ny;
    if (z > 0)
        out += QString::number(z) + nz;
    return out;
}

// The arguments are single-digit here, which lets callers read the result character by character.
QString countsText(int a, int b, int c)
{
    return QString::number(a) + QString::number(b) + QString::number(c);
}

// The three classes of the characters of t against the row's sets.
std::array<int, 3> classCounts(const QString &t, const ParsedCondition &pc, QString *ordered = nullptr)
{
    // The first matching set wins, and a character in neither of the first two sets falls into the
    // third class. With sets 048 and 159, "149" gives the counts 1, 2, 0.
    std::array<int, 3> counts{};
    for (QChar c : t) {
        const int cls = pc.sets[0].contains(c) ? 0 : pc.sets[1].contains(c) ? 1 : 2;
        ++counts[size_t(cls)];
        // Letters are appended in the order of the characters, and the string is not cleared
        // first, so the caller passes an empty one. "149" with the sets above reads 隔复隔 in kind
        // 16.
        if (ordered)
            *ordered += cls == 0 ? str(pc.letters.x) : cls == 1 ? str(pc.letters.y) : str(pc.letters.z);
    }
    return counts;
}

QString classCountedName(const QString &t, const ParsedCondition &pc)
{
    const auto c = classCounts(t, pc);
    return countedName(c[0], c[1], c[2], str(pc.letters.x), str(pc.letters.y), str(pc.letters.z));
}

// Takes a value from 0 to 9. For 7 the suffixes give 大数, 奇数, 质数, 大 and 1路, and the plain form is
// "7".
QString valueToken(int v, int suffix)
{
    switch (suffix) {
    case Size: return v < 5 ? QStringLiteral("小数") : QStringLiteral("大数");
    case Parity: return v % 2 != 0 ? QStringLiteral("奇数") : QStringLiteral("偶数");
    case Prime:
        // 1 is counted among the primes here, while 0 falls to 合数.
        return (v == 1 || v == 2 || v == 3 || v == 5 || v == 7) ? QStringLiteral("质数")
                                                                : QStringLiteral("合数");
    // The bounds split the digits into 7 to 9, 3 to 6 and 0 to 2, the same groups that
    // size3CountsText counts.
    case Size3: return v >= 7 ? QStringLiteral("大") : v <= 2 ? QStringLiteral("小") : QStringLiteral("中");
    case Road: return QString::number(v % 3) + u'路';
    default: return QString::number(v);
    }
}

// The mode number decides by which property the digits are split, and the two names passed along
// have to fit it; mode 3 is served by the default branch.
QString twoClassToken(const NumberFacts &f, int mode, bool counted)
{
    switch (mode) {
    case 1:
        return F::Get_Two_Class_Pattern(f.digits(), 1, QStringLiteral("大"), QStringLiteral("小"), counted);
    case 2:
        return F::Get_Two_Class_Pattern(f.digits(), 2, QStringLiteral("奇"), QStringLiteral("偶"), counted);
    default:
        return F::Get_Two_Class_Pattern(f.digits(), 3, QStringLiteral("质"), QStringLiteral("合"), counted);
    }
}

// The order large, middle, small is fixed: SizeCounted picks the characters by index and attaches
// the names in that order.
QString size3CountsText(const NumberFacts &f)
{
    return countsText(F::Count_In_Set(f.text, u"789"), F::Count_In_Set(f.text, u"3456"),
                      F::Count_In_Set(f.text, u"012"));
}

// The three sets are the digits with remainder 0, 1 and 2 when divided by 3.
QString roadCountsText(const NumberFacts &f)
{
    return countsText(F::Count_In_Set(f.text, u"0369"), F::Count_In_Set(f.text, u"147"),
                      F::Count_In_Set(f.text, u"258"));
}

// The token of a word or substring test.
QString tokenOf(const SubCondition &sc, const NumberFacts &f, const ParsedCondition &pc)
{
    // Kind 21 classifies its pair sums, the others the number itself.
    const QString &classText = pc.kind == 21 ? f.pairMods : f.text;
    // Each case has to spell its token exactly as the condition text does, since the comparison
    // afterwards is purely textual.
    switch (sc.tok) {
    case Tok::GroupType: {
        const QString shape = F::Get_Shape_Name(f.digits());
        // Only the pair shape is refined into linked and unlinked; other shape names go out
        // unchanged.
        if (shape != QStringLiteral("组三"))
            return shape;
        const QString ab = F::Keep_In_Set(f.text, u"0123456789");
        // A pair shape has two different digits, so two characters are read. 252 has the
        // difference 3 and is 组三_不连.
        const int diff = std::abs(ab.at(0).unicode() - ab.at(1).unicode());
        // A difference of 9 means 0 and 9, which count as neighbours, so 909 is 组三_连.
        return diff == 1 || diff == 9 ? QStringLiteral("组三_连") : QStringLiteral("组三_不连");
    }
    case Tok::Sum: return QString::number(f.d[0] + f.d[1] + f.d[2]);
    case Tok::OrderCode: return F::Get_Order_Code(f.digits());
    case Tok::ShapeCodeName: {
        // Indexed by the result of Get_Shape_Code, so the order of the names is part of the
        // contract and the code has to stay within 0 to 9.
        static const char16_t *const names[10] = {
            u"豹子",     u"顺子",         u"偶点半顺组六", u"奇点半顺组六", u"偶点杂六",
            u"奇点杂六", u"偶点连号组三", u"奇点连号组三", u"偶点不连组三", u"奇点不连组三"};
        return str(names[F::Get_Shape_Code(f.digits())]);
    }
    case Tok::SortedDigit: return QString::number(f.s[sc.param]);
    case Tok::TwoClass: return twoClassToken(f, sc.param, sc.counted);
    case Tok::Digit: return QString::number(f.d[sc.param]);
    case Tok::Value: {
        // Kind 10 uses the last digit of the sum, kind 11 the distance from smallest to largest
        // digit: 389 has the sum 20 and thus 0, and the span 9 - 3 = 6.
        const int v = pc.kind == 10 ? (f.d[0] + f.d[1] + f.d[2]) % 10 : f.s[2] - f.s[0];
        return valueToken(v, sc.param);
    }
    case Tok::RoadCount: {
        static const char16_t *const routes[3] = {u"0369", u"147", u"258"};
        return QString::number(F::Count_In_Set(f.text, routes[sc.param]));
    }
    case Tok::RoadCounts: return roadCountsText(f);
    // Remainders by position, not counts: 305 gives "002" here, while RoadCounts gives "201" for
    // the same number.
    case Tok::RoadPositions: return countsText(f.d[0] % 3, f.d[1] % 3, f.d[2] % 3);
    case Tok::RoadShape: return shapeLetter(roadCountsText(f));
    case Tok::SizeCount: {
        static const char16_t *const classes[3] = {u"789", u"3456", u"012"};
        return QString::number(F::Count_In_Set(f.text, classes[sc.param]));
    }
    case Tok::SizeCounted: {
        const QString c = size3CountsText(f);
        // 305 has no large digit, two middle ones and one small one, so "021" turns into "2中1小".
        return countedName(c.at(0).digitValue(), c.at(1).digitValue(), c.at(2).digitValue(),
                           QStringLiteral("大"), QStringLiteral("中"), QStringLiteral("小"));
    }
    case Tok::SizePositions: return F::Get_Size3_Pattern(f.digits());
    case Tok::SizeShape: return shapeLetter(size3CountsText(f));
    // Counts against the set itself, so unlike the class names it does use the third set.
    case Tok::SetCount: return QString::number(F::Count_In_Set(classText, pc.sets[sc.param]));
    case Tok::ClassCounted: return classCountedName(classText, pc);
    case Tok::ClassOrdered: {
        QString ordered;
        classCounts(classText, pc, &ordered);
        return ordered;
    }
    case Tok::ClassShape: {
        const QString name = classCountedName(classText, pc);
        // The name holds a 3 only when all three characters fall into one class.
        if (name.contains(u'3'))
            return QStringLiteral("a");
        // Zero counts are left out of a name, so only a 1-1-1 split can equal this full name; what
        // remains is a 2-1 split and gets "b".
        const QString mixed = countedName(1, 1, 1, str(pc.letters.x), str(pc.letters.y), str(pc.letters.z));
        return name == mixed ? QStringLiteral("c") : QStringLiteral("b");
    }
    case Tok::PairSum: return QString::number(f.pairSum(sc.param));
    case Tok::PairSumMod: return QString::number(f.pairSum(sc.param) % 10);
    // The minus sign is part of the token: the value has to list "-2" for 305 on the pair 百个,
    // while the absolute form looks for "2".
    case Tok::Difference: return QString::number(f.pairDiff(sc.param));
    case Tok::AbsDifference: return QString::number(std::abs(f.pairDiff(sc.param)));
    // Folds the finer classes of Get_Bias_Class into two, so every class except 真正 ends up as 偏假.
    case Tok::BiasTwo: {
        const QString c = F::Get_Bias_Class(f.digits());
        return c == QStringLiteral("真正") ? c : QStringLiteral("偏假");
    }
    case Tok::BiasThree: {
        const QString c = F::Get_Bias_Class(f.digits());
        // Tested by containment, so that longer class names built on 假对子 collapse into it before
        // the rest becomes 偏态.
        if (c.contains(QStringLiteral("假对子")))
            return QStringLiteral("假对子");
        return c == QStringLiteral("真正") ? c : QStringLiteral("偏态");
    }
    case Tok::BiasClass: return F::Get_Bias_Class(f.digits());
    // Cut from the text and not computed as a number, so zeros survive: 305 gives "30", "35" and
    // "05".
    case Tok::PairText: return f.text.mid(kPairs[sc.param][0], 1) + f.text.mid(kPairs[sc.param][1], 1);
    }
    return QString();
}

// A count c is accepted when its decimal text occurs in the counts text.
bool countAccepted(int c, const QString &counts)
{
    // Hit counts run from 0 to 3, a single character each, so a plain text search cannot confuse
    // them. An empty counts text accepts nothing.
    return counts.contains(QString::number(c));
}

// Gives the bare match; the callers compare it with keep.
bool subMatched(const SubCondition &sc, const NumberFacts &f, const ParsedCondition &pc)
{
    switch (sc.test) {
    // Whole words are needed for numbers, otherwise the sum 1 would be found inside "10 11".
    case Test::Word: return F::Has_Word(tokenOf(sc, f, pc), sc.value);
    // Here the value may run several names together. 组三_连 does not occur within 组三_不连, so the two
    // stay apart.
    case Test::Substring: return sc.value.contains(tokenOf(sc, f, pc));
    case Test::PositionHits: {
        int hits = 0;
        // Each position is looked up in its own digit string. With 1, 2 and 3 as the strings, 125
        // scores two hits.
        for (int i = 0; i < 3; ++i)
            hits += sc.parts[i].contains(f.text.at(i)) ? 1 : 0;
        return countAccepted(hits, sc.counts);
    }
    case Test::GroupHits: {
        // For 252 and the group "25" the count is 3 when repeats count, and 2 when each digit
        // counts once.
        const QString u = sc.once ? F::Keep_In_Set(f.text, u"0123456789") : f.text;
        return countAccepted(F::Count_In_Set(u, sc.parts[0]), sc.counts);
    }
    case Test::MultiValue: {
        std::array<int, 3> candidates{};
        for (int p = 0; p < 3; ++p)
            candidates[size_t(p)] = sc.param == PairSums            ? f.pairSum(p)
                                    : sc.param == PairSumModsSorted ? f.pairModsSorted[size_t(p)]
                                                                    : std::abs(f.pairDiff(p));
        int hits = 0;
        for (size_t i = 0; i < candidates.size(); ++i) {
            // Looks for the same value among the earlier candidates; for the first one that range
            // is empty, so it is not a repeat. The absolute differences of 123 are 1, 2, 1: the
            // set "1" scores two hits, or one with once set.
            const bool repeated = sc.once && std::find(candidates.begin(), candidates.begin() + qsizetype(i),
                                                       candidates[i]) != candidates.begin() + qsizetype(i);
            if (!repeated && F::Has_Word(QString::number(candidates[i]), sc.parts[0]))
                ++hits;
        }
        return countAccepted(hits, sc.counts);
    }
    case Test::PairCodes: {
        // Both texts are in ascending order, so the codes in the value are matched with the lower
        // digit first: 521 is read as 125 and offers 12, 15 and 25. One code found is enough.
        const QString &t = sc.param == 0 ? f.pairMods : digitsText(Digits(f.s));
        for (const auto &p : kPairs)
            if (sc.value.contains(t.mid(p[0], 1) + t.mid(p[1], 1)))
                return true;
        return false;
    }
    }
    return false;
}

bool Tally_Sub_Conditions(const ParsedCondition &pc, const NumberFacts &f)
{
    ToleranceTally tally(pc.beg, pc.end);
    for (const SubCondition &sc : pc.subs) {
        // A switched-off entry is neither a hit nor a miss and does not reach the tally.
        if (sc.skipped)
            continue;
        // Passes on whether the record missed, meaning the match differs from what keep asks for.
        // A false from add settles the number as rejected, so the remaining records need no look.
        if (!tally.add(subMatched(sc, f, pc) != sc.keep, sc.tolerant))
            return false;
    }
    // The final word is asked for after the last record, when the number of misses is complete.
    return tally.accepted();
}

bool evaluate(const ParsedCondition &pc, const NumberFacts &f)
{
    // Kind 25 looks the number up in the bits that readRecent set, so its token and test play no
    // part. "007" addresses bit 7.
    if (pc.kind == 25)
        return pc.recent.test(size_t(f.text.toInt())) == pc.subs.front().keep;
    // These kinds have one record and no in-row tolerance, so the tally is bypassed.
    if (isSingleKind(pc.kind)) {
        const SubCondition &sc = pc.subs.front();
        return subMatched(sc, f, pc) == sc.keep;
    }
    return Tally_Sub_Conditions(pc, f);
}

// --- reading a content -------------------------------------------------

// A non-negative decimal integer, nothing else (blanks around it allowed).
std::optional<int> wholeNumber(QStringView text)
{
    text = text.trimmed();
    // Nine digits reach at most 999999999, which fits an int, so the conversion at the end cannot
    // overflow. Signs are refused by the digit check.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

// Unlike wholeNumber this accepts a sign, and leaves overflow and malformed text to the
// conversion's own flag.
std::optional<int> integer(QStringView text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// Splits at every separator keeping empty fields: the positions of the
// fields carry their meaning.
QStringList fieldsOf(const QString &text, QChar separator)
{
    return text.split(separator, Qt::KeepEmptyParts);
}

// Rules are tried in order and an empty name matches anything, so such a rule has to be the last
// of its kind.
struct NameRule
{
    QString name; // empty: every name the kind's other rules do not claim
    Tok tok;
    Test test;
    quint8 param;
    bool counted;
};

std::vector<NameRule> buildRules(int kind)
{
    // A null name makes the catch-all rule; the defaults fit the commonest case, a plain word test
    // without a parameter.
    const auto rule = [](const char16_t *name, Tok tok, Test test = Test::Word, quint8 param = 0,
                         bool counted = false) {
        return NameRule{name ? QString::fromUtf16(name) : QString(), tok, test, param, counted};
    };
    switch (kind) {
    case 1: return {rule(nullptr, Tok::GroupType, Test::Substring)};
    case 2:
        return {rule(u"最小号", Tok::SortedDigit, Test::Word, 0),
                rule(u"中间号", Tok::SortedDigit, Test::Word, 1),
                rule(u"最大号", Tok::SortedDigit, Test::Word, 2)};
    case 3:
        return {rule(u"组选大小", Tok::TwoClass, Test::Word, 1, true),
                rule(nullptr, Tok::TwoClass, Test::Word, 1)};
    case 4:
        return {rule(u"组选奇偶", Tok::TwoClass, Test::Word, 2, true),
                rule(nullptr, Tok::TwoClass, Test::Word, 2)};
    case 5:
        return {rule(u"组选质合", Tok::TwoClass, Test::Word, 3, true),
                rule(nullptr, Tok::TwoClass, Test::Word, 3)};
    case 6: return {rule(nullptr, Tok::Sum)};
    case 7:
        return {rule(u"百位", Tok::Digit, Test::Word, 0), rule(u"十位", Tok::Digit, Test::Word, 1),
                rule(u"个位", Tok::Digit, Test::Word, 2)};
    case 8: return {rule(nullptr, Tok::Sum, Test::PositionHits)};
    case 9: return {rule(nullptr, Tok::Sum, Test::GroupHits)};
    case 10:
    case 11: {
        const QString prefix = kind == 10 ? QStringLiteral("合值") : QStringLiteral("跨度");
        static const char16_t *const suffixes[6] = {u"", u"大小", u"奇偶", u"质合", u"大中小", u"012路"};
        std::vector<NameRule> r;
        // The index doubles as the suffix parameter. Kind 10 with index 1 yields the name 合值大小 and
        // the parameter Size.
        for (quint8 i = 0; i < 6; ++i)
            r.push_back({prefix + QString::fromUtf16(suffixes[i]), Tok::Value, Test::Word, i, false});
        return r;
    }
    case 12: return {rule(nullptr, Tok::OrderCode, Test::Substring)};
    case 13: return {rule(nullptr, Tok::ShapeCodeName, Test::Substring)};
    case 14:
        return {
            rule(u"0路个数", Tok::RoadCount, Test::Word, 0), rule(u"1路个数", Tok::RoadCount, Test::Word, 1),
            rule(u"2路个数", Tok::RoadCount, Test::Word, 2), rule(u"组选排列", Tok::RoadCounts),
            rule(u"直选排列", Tok::RoadPositions),           rule(u"形态", Tok::RoadShape)};
    case 15:
        return {rule(u"大数个数", Tok::SizeCount, Test::Word, 0),
                rule(u"中数个数", Tok::SizeCount, Test::Word, 1),
                rule(u"小数个数", Tok::SizeCount, Test::Word, 2),
                rule(u"组选排列", Tok::SizeCounted),
                rule(u"直选排列", Tok::SizePositions),
                rule(u"形态", Tok::SizeShape)};
    case 16:
    case 17:
    case 18: {
        const ClassLetters l = classLettersOf(kind);
        std::vector<NameRule> r;
        quint8 i = 0;
        // The names come from the class letters, for example 复码个数 for kind 16, and i counts along
        // so that each name points at its own set.
        for (const char16_t *letter : {l.x, l.y, l.z})
            r.push_back({QString::fromUtf16(letter) + QStringLiteral("码个数"), Tok::SetCount, Test::Word,
                         i++, false});
        r.push_back(rule(u"形态", Tok::ClassShape));
        r.push_back(rule(u"组选排列", Tok::ClassCounted));
        // Has to stay last: placed earlier it would swallow 形态 and 组选排列.
        r.push_back(rule(nullptr, Tok::ClassOrdered)); // 直选排列
        return r;
    }
    case 19:
        return {rule(u"百+十", Tok::PairSum, Test::Word, 0), rule(u"百+个", Tok::PairSum, Test::Word, 1),
                rule(u"十+个", Tok::PairSum, Test::Word, 2),
                rule(u"任意两码和", Tok::Sum, Test::MultiValue, PairSums)};
    // Without a catch-all, a name outside these three makes the record unreadable.
    case 20:
        return {rule(u"百+十(位合)", Tok::PairSumMod, Test::Word, 0),
                rule(u"百+个(位合)", Tok::PairSumMod, Test::Word, 1),
                rule(u"十+个(位合)", Tok::PairSumMod, Test::Word, 2)};
    case 21:
        // The MultiValue rule compares sorted remainders; the PairCodes rule below uses parameter
        // 0 to take its codes from the pair sums, while kind 24 passes 1 for the digits.
        return {rule(u"任意位合", Tok::Sum, Test::MultiValue, PairSumModsSorted),
                rule(u"任意位合二码", Tok::Sum, Test::PairCodes, 0),
                rule(u"复隔中", Tok::ClassCounted),
                rule(u"复码个数", Tok::SetCount, Test::Word, 0),
                rule(u"隔码个数", Tok::SetCount, Test::Word, 1),
                rule(u"中码个数", Tok::SetCount, Test::Word, 2),
                rule(u"形态", Tok::ClassShape)};
    case 22:
        return {rule(u"任意位差", Tok::Sum, Test::MultiValue, AbsDifferences),
                rule(u"百-十", Tok::Difference, Test::Word, 0),
                rule(u"百-个", Tok::Difference, Test::Word, 1),
                rule(u"十-个", Tok::Difference, Test::Word, 2),
                rule(u"百-十(绝对值)", Tok::AbsDifference, Test::Word, 0),
                rule(u"百-个(绝对值)", Tok::AbsDifference, Test::Word, 1),
                rule(u"十-个(绝对值)", Tok::AbsDifference, Test::Word, 2)};
    case 23:
        return {rule(u"二细分", Tok::BiasTwo), rule(u"三细分", Tok::BiasThree),
                rule(nullptr, Tok::BiasClass)}; // 偏态细分
    case 24:
        return {rule(u"百十", Tok::PairText, Test::Word, 0), rule(u"百个", Tok::PairText, Test::Word, 1),
                rule(u"十个", Tok::PairText, Test::Word, 2),
                rule(nullptr, Tok::Sum, Test::PairCodes, 1)}; // 任意二码
    // Present so that the record's name is accepted; evaluate answers this kind before any token
    // is built.
    case 25: return {rule(nullptr, Tok::Sum)};
    default: return {};
    }
}

// The sub-condition names each kind understands.
const NameRule *ruleFor(int kind, const QString &name)
{
    // Built on the first call and kept until the program ends, so the returned pointers stay
    // valid. Slot 0 is left empty, which lets the kind serve directly as the index.
    static const std::array<std::vector<NameRule>, kKindCount + 1> rules = [] {
        std::array<std::vector<NameRule>, kKindCount + 1> r;
        for (int k = 1; k <= kKindCount; ++k)
            r[size_t(k)] = buildRules(k);
        return r;
    }();
    // Guards the array access below for callers passing a kind outside the table.
    if (kind < 1 || kind > kKindCount)
        return nullptr;
    for (const NameRule &rule : rules[size_t(kind)])
        if (rule.name.isEmpty() || rule.name == name)
            return &rule;
    return nullptr;
}

bool isFlag(const QString &s)
{
    return s == QLatin1String("1") || s == QLatin1String("0");
}

// The value forms made of "^" fields; false when the value lacks them.
bool readValueFields(const NameRule &rule, SubCondition &sc)
{
    if (rule.test == Test::PositionHits) {
        const QStringList f = fieldsOf(sc.value, u'^');
        // The form is switch^百/十/个^counts, for example "1^12/34/56^2 3".
        if (f.size() != 3)
            return false;
        const QStringList bsg = fieldsOf(f.at(1), u'/');
        if (bsg.size() < 3)
            return false;
        // Only an exact "0" switches the entry off; other text leaves it on.
        sc.skipped = f.at(0) == QLatin1String("0");
        sc.parts[0] = bsg.at(0);
        sc.parts[1] = bsg.at(1);
        // Everything behind the second "/" belongs to the units.
        sc.parts[2] = f.at(1).mid(bsg.at(0).size() + bsg.at(1).size() + 2);
        sc.counts = f.at(2);
        return true;
    }
    if (rule.test == Test::GroupHits) {
        const QStringList f = fieldsOf(sc.value, u'^');
        // The form is switch^group^counts^once.
        if (f.size() != 4)
            return false;
        sc.skipped = f.at(0) == QLatin1String("0");
        sc.parts[0] = f.at(1);
        sc.counts = f.at(2);
        sc.once = f.at(3) == QLatin1String("1");
        return true;
    }
    if (rule.test == Test::MultiValue) {
        const QStringList f = fieldsOf(sc.value, u'^');
        // The form is set^counts^once; unlike the two forms above it has no switch.
        if (f.size() != 3)
            return false;
        sc.parts[0] = f.at(0);
        sc.counts = f.at(1);
        sc.once = f.at(2) == QLatin1String("1");
        return true;
    }
    // The remaining tests use the value as it stands, so there is nothing to split.
    return true;
}

// The result is false in every case, which lets parse report and leave in one statement. A null
// problem means the caller does not want the details.
bool fail(ConditionProblem *problem, ConditionProblem::Kind kind, const QString &detail)
{
    if (problem)
        *problem = {kind, detail};
    return false;
}

// Kind 25: the numbers among the last N values of a category in the draw
// grid, newest draw first, never above the first draw row. N is the whole
// number the period text starts with (none: 0 draws); the category is the
// integer after the last "^".
bool readRecent(const SubCondition &sc, const GridData &grid, ParsedCondition &pc)
{
    // The last caret is taken, so carets within the period text do not disturb the category.
    const qsizetype caret = sc.value.lastIndexOf(u'^');
    if (caret < 0)
        return false;
    const std::optional<int> category = integer(QStringView(sc.value).mid(caret + 1));
    if (!category)
        return false;
    const QString period = sc.value.left(caret).trimmed();
    long long periods = 0;
    for (QChar c : period) {
        if (c.category() != QChar::Number_DecimalDigit)
            break;
        // The cap is applied after each digit, so a number of any length stays within long long
        // and simply ends up as 1000000000.
        periods = std::min(periods * 10 + c.digitValue(), 1000000000LL);
    }
    // A category outside the grid is not an error: the set stays empty, so keep 1 lets no number
    // through and keep 0 lets all of them.
    if (*category < 0 || *category > kVennorGroups)
        return true;
    const int col = Group_First_Col(*category);
    const long long newest = grid.rowCount() - 4;
    // With 10 rows and a period of 2, newest is 6 and the loop visits rows 6 and 5. A larger
    // period stops at row 3, and a grid with no draws gives no pass at all.
    for (long long row = newest; row >= 3 && row > newest - periods; --row) {
        const QString joined =
            grid.cell(int(row), col) + grid.cell(int(row), col + 1) + grid.cell(int(row), col + 2);
        // Three ASCII digits are required, which bounds the bit index to 999. A row that fails is
        // skipped but still uses up one of the N draws.
        bool digits = joined.size() == 3;
        for (QChar c : joined)
            digits = digits && c >= u'0' && c <= u'9';
        if (digits)
            pc.recent.set(size_t(joined.toInt()));
    }
    return true;
}

// Expects a fresh pc, because records and recent numbers are added to what is there. After a
// failure pc may be half filled and is to be discarded.
bool parse(int kind, const QString &rangeText, const QString &content, const GridData &grid,
           ParsedCondition &pc, ConditionProblem *problem)
{
    using K = ConditionProblem::Kind;
    if (kind < 1 || kind > kKindCount)
        return fail(problem, K::UnknownKind, kindName(kind));
    pc.kind = kind;
    pc.letters = classLettersOf(kind);

    QStringList pieces = F::Split_Str(QStringLiteral("&"), content);
    if (hasSetsPiece(kind)) {
        // Without its sets the last record would be taken for them and
        // every record would be read against the wrong digits.
        if (pieces.isEmpty() || pieces.last().contains(u'~'))
            return fail(problem, K::NoSets, content);
        // Taking the sets off here leaves nothing but records in pieces.
        const QString setsPiece = pieces.takeLast();
        const QStringList sets = fieldsOf(setsPiece, u'^');
        if (sets.size() != 3)
            return fail(problem, K::NoSets, setsPiece);
        pc.sets[0] = sets.at(0);
        pc.sets[1] = sets.at(1);
        // Text from the percent sign on is cut away before the digits are checked, otherwise it
        // would fail that check.
        const qsizetype percent = sets.at(2).indexOf(u'%');
        pc.sets[2] = percent < 0 ? sets.at(2) : sets.at(2).left(percent);
        // The sets are digits; anything else is a damaged piece whose
        // characters would silently class digits wrongly.
        for (const QString &set : pc.sets)
            for (QChar c : set)
                if (c < u'0' || c > u'9')
                    return fail(problem, K::NoSets, setsPiece);
    }
    // Records after the first are ignored for these kinds. It runs after the sets piece is gone,
    // and an empty list stays empty for the check that follows.
    if (isSingleKind(kind))
        pieces = pieces.mid(0, 1);
    if (pieces.isEmpty())
        return fail(problem, K::Empty, content);

    // Single kinds have no tolerance, so their range text is not looked at and may be anything.
    if (!isSingleKind(kind)) {
        const QString range = rangeText.trimmed();
        if (range != QStringLiteral("无设置")) {
            const qsizetype dash = range.indexOf(u'-');
            // "0-2" splits into 0 and 2. A leading dash leaves an empty left part, which
            // wholeNumber refuses, so negative bounds end as a range problem.
            const std::optional<int> beg =
                dash < 0 ? std::nullopt : wholeNumber(QStringView(range).left(dash));
            const std::optional<int> end =
                dash < 0 ? std::nullopt : wholeNumber(QStringView(range).mid(dash + 1));
            if (!beg || !end)
                return fail(problem, K::Range, rangeText);
            pc.beg = *beg;
            pc.end = *end;
        }
    }

    for (const QString &piece : pieces) {
        const QStringList f = F::Split_Str(QStringLiteral("~"), piece);
        // A record is name~value~keep~tolerant, with the two flags strictly "0" or "1".
        if (f.size() != 4 || !isFlag(f.at(2)) || !isFlag(f.at(3)))
            return fail(problem, K::Record, piece);
        const NameRule *rule = ruleFor(kind, f.at(0));
        if (!rule)
            return fail(problem, K::Record, piece);
        SubCondition sc;
        sc.tok = rule->tok;
        sc.test = rule->test;
        sc.param = rule->param;
        sc.counted = rule->counted;
        sc.value = f.at(1);
        sc.keep = f.at(2) == QLatin1String("1");
        sc.tolerant = f.at(3) == QLatin1String("1");
        // Needs sc.value to be set already, since it takes the parts out of it.
        if (!readValueFields(*rule, sc))
            return fail(problem, K::Record, piece);
        if (kind == 25 && !readRecent(sc, grid, pc))
            return fail(problem, K::Record, piece);
        pc.subs.push_back(std::move(sc));
    }
    return true;
}

} // namespace

// Writes to problem on failure alone, so the caller should look at it only when the result is
// empty.
std::optional<bool> referenceEvaluate(int kind, int number, const QString &rangeText, const QString &content,
                                      const GridData &drawGrid, ConditionProblem::Kind *problem)
{
    ParsedCondition pc;
    ConditionProblem p;
    if (!parse(kind, rangeText, content, drawGrid, pc, &p)) {
        if (problem)
            *problem = p.kind;
        return std::nullopt;
    }
    return evaluate(pc, NumberFacts(number));
}

// Parses once and evaluates many numbers, which spares the repeated parsing of calling
// referenceEvaluate in a loop.
std::optional<NumberSet> referenceNumbers(int kind, const QString &rangeText, const QString &content,
                                          const GridData &drawGrid, ConditionProblem::Kind *problem,
                                          int stride, int offset)
{
    ParsedCondition pc;
    ConditionProblem p;
    if (!parse(kind, rangeText, content, drawGrid, pc, &p)) {
        if (problem)
            *problem = p.kind;
        return std::nullopt;
    }
    NumberSet out;
    // Stride 7 with offset 3 visits 3, 10, 17 and so on. A stride below 1 is raised to 1 so that
    // the loop ends. Skipped numbers are not written, so a comparison has to use the same stride
    // and offset.
    for (int n = std::max(offset, 0); n < 1000; n += std::max(stride, 1))
        out.set(size_t(n), evaluate(pc, NumberFacts(n)));
    return out;
}
