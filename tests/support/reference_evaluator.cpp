#include "support/reference_evaluator.h"

#include "attributes/vennor.h"

#include "filter/condition_content.h"
#include "filter/condition_row.h"
#include "filter/tolerance.h"
#include "session/draw_grid.h"

#include <QChar>

#include <algorithm>
#include <bitset>
#include <vector>

// A plain evaluation of the condition kinds, kept apart from the engine's:
// the content is read by the same reader, then every number's tokens are
// computed as text and looked for in the values, one number at a time. The
// engine precomputes tables instead; the tests hold the two against each
// other.
namespace {

using F = Get_Fun_Class;
using namespace ConditionContent;

// The number under test and what every kind derives from it.
struct NumberFacts
{
    std::array<qint8, 3> d{};
    std::array<qint8, 3> s{}; // sorted ascending
    QString text;             // 百十个
    QString pairMods;         // 任意位合's T: the pair sums mod 10, sorted
    std::array<int, 3> pairModsSorted{};

    explicit NumberFacts(int n)
    {
        d = {qint8(n / 100), qint8(n / 10 % 10), qint8(n % 10)};
        s = d;
        F::Sort_Digits(s);
        text = digitsText(Digits(d));
        for (int p = 0; p < 3; ++p)
            pairModsSorted[size_t(p)] = (d[size_t(kPairs[p][0])] + d[size_t(kPairs[p][1])]) % 10;
        F::Sort_Ints(pairModsSorted);
        for (int v : pairModsSorted)
            pairMods += QChar(u'0' + v);
    }
    Digits digits() const { return Digits(d); }
    int pairSum(int p) const { return d[size_t(kPairs[p][0])] + d[size_t(kPairs[p][1])]; }
    int pairDiff(int p) const { return d[size_t(kPairs[p][0])] - d[size_t(kPairs[p][1])]; }
};

QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The three classes of the characters of t against the row's sets.
std::array<int, 3> classCounts(const QString &t, const ParsedCondition &pc, QString *ordered = nullptr)
{
    std::array<int, 3> counts{};
    const ClassLetters letters = classLettersOf(kindFacts(pc.kind).sets);
    for (QChar c : t) {
        const int cls = pc.sets[0].contains(c) ? 0 : pc.sets[1].contains(c) ? 1 : 2;
        ++counts[size_t(cls)];
        if (ordered)
            *ordered += cls == 0 ? str(letters.x) : cls == 1 ? str(letters.y) : str(letters.z);
    }
    return counts;
}

QString classCountedName(const QString &t, const ParsedCondition &pc)
{
    const auto c = classCounts(t, pc);
    const ClassLetters letters = classLettersOf(kindFacts(pc.kind).sets);
    return countedName(c[0], c[1], c[2], str(letters.x), str(letters.y), str(letters.z));
}

// The classes by their members, as a player's table lists them (1 counts
// as a prime digit here), rather than by the engine's comparisons.
const char16_t *const kBigDigits = u"56789";
const char16_t *const kOddDigits = u"13579";
const char16_t *const kPrimeDigits = u"12357";

bool isIn(const char16_t *members, int v)
{
    return QStringView(members).contains(QChar(u'0' + v));
}

QString valueToken(int v, int suffix)
{
    switch (suffix) {
    case Size: return isIn(kBigDigits, v) ? QStringLiteral("大数") : QStringLiteral("小数");
    case Parity: return isIn(kOddDigits, v) ? QStringLiteral("奇数") : QStringLiteral("偶数");
    case Prime: return isIn(kPrimeDigits, v) ? QStringLiteral("质数") : QStringLiteral("合数");
    case Size3:
        return isIn(u"789", v)   ? QStringLiteral("大")
               : isIn(u"012", v) ? QStringLiteral("小")
                                 : QStringLiteral("中");
    case Road: return QString::number(v - v / 3 * 3) + u'路';
    default: return QString::number(v);
    }
}

// 大小/奇偶/质合 of the three digits in place ("大小大"), or counted: how
// many of each, the more numerous class first ("2大1小", "3小").
QString twoClassToken(const NumberFacts &f, int mode, bool counted)
{
    const char16_t *members = mode == 1 ? kBigDigits : mode == 2 ? kOddDigits : kPrimeDigits;
    const QString yes = mode == 1   ? QStringLiteral("大")
                        : mode == 2 ? QStringLiteral("奇")
                                    : QStringLiteral("质");
    const QString no = mode == 1   ? QStringLiteral("小")
                       : mode == 2 ? QStringLiteral("偶")
                                   : QStringLiteral("合");
    QString inPlace;
    int yesCount = 0;
    for (int i = 0; i < 3; ++i) {
        const bool member = isIn(members, f.d[size_t(i)]);
        yesCount += member ? 1 : 0;
        inPlace += member ? yes : no;
    }
    if (!counted)
        return inPlace;
    if (yesCount == 3 || yesCount == 0)
        return u'3' + (yesCount == 3 ? yes : no);
    return yesCount == 2 ? u'2' + yes + u'1' + no : u'2' + no + u'1' + yes;
}

QString size3CountsText(const NumberFacts &f)
{
    return countsText(F::Count_In_Set(f.text, u"789"), F::Count_In_Set(f.text, u"3456"),
                      F::Count_In_Set(f.text, u"012"));
}

QString roadCountsText(const NumberFacts &f)
{
    return countsText(F::Count_In_Set(f.text, u"0369"), F::Count_In_Set(f.text, u"147"),
                      F::Count_In_Set(f.text, u"258"));
}

// The token of a word or substring test.
QString tokenOf(const SubCondition &sc, const NumberFacts &f, const ParsedCondition &pc)
{
    // 任意位合 classifies its pair sums, the others the number itself.
    const QString &classText = pc.kind == ConditionKind::AnyPairSumTails ? f.pairMods : f.text;
    switch (sc.tok) {
    case Tok::GroupType: {
        const QString shape = F::Get_Shape_Name(f.digits());
        if (shape != QStringLiteral("组三"))
            return shape;
        const QString ab = F::Keep_In_Set(f.text, u"0123456789");
        const int diff = std::abs(ab.at(0).unicode() - ab.at(1).unicode());
        return diff == 1 || diff == 9 ? QStringLiteral("组三_连") : QStringLiteral("组三_不连");
    }
    case Tok::Sum: return QString::number(f.d[0] + f.d[1] + f.d[2]);
    case Tok::OrderCode: return F::Get_Order_Code(f.digits());
    case Tok::ShapeCodeName: {
        static const char16_t *const names[10] = {
            u"豹子",     u"顺子",         u"偶点半顺组六", u"奇点半顺组六", u"偶点杂六",
            u"奇点杂六", u"偶点连号组三", u"奇点连号组三", u"偶点不连组三", u"奇点不连组三"};
        return str(names[F::Get_Shape_Code(f.digits())]);
    }
    case Tok::SortedDigit: return QString::number(f.s[sc.param]);
    case Tok::TwoClass: return twoClassToken(f, sc.param, sc.counted);
    case Tok::Digit: return QString::number(f.d[sc.param]);
    case Tok::Value: {
        const int v = pc.kind == ConditionKind::SumTail ? (f.d[0] + f.d[1] + f.d[2]) % 10 : f.s[2] - f.s[0];
        return valueToken(v, sc.param);
    }
    case Tok::RoadCount: {
        static const char16_t *const routes[3] = {u"0369", u"147", u"258"};
        return QString::number(F::Count_In_Set(f.text, routes[sc.param]));
    }
    case Tok::RoadCounts: return roadCountsText(f);
    case Tok::RoadPositions: return countsText(f.d[0] % 3, f.d[1] % 3, f.d[2] % 3);
    case Tok::RoadShape: return shapeLetter(roadCountsText(f));
    case Tok::SizeCount: {
        static const char16_t *const classes[3] = {u"789", u"3456", u"012"};
        return QString::number(F::Count_In_Set(f.text, classes[sc.param]));
    }
    case Tok::SizeCounted: {
        const QString c = size3CountsText(f);
        return countedName(c.at(0).digitValue(), c.at(1).digitValue(), c.at(2).digitValue(),
                           QStringLiteral("大"), QStringLiteral("中"), QStringLiteral("小"));
    }
    case Tok::SizePositions: return F::Get_Size3_Pattern(f.digits());
    case Tok::SizeShape: return shapeLetter(size3CountsText(f));
    case Tok::SetCount: return QString::number(F::Count_In_Set(classText, pc.sets[sc.param]));
    case Tok::ClassCounted: return classCountedName(classText, pc);
    case Tok::ClassOrdered: {
        QString ordered;
        classCounts(classText, pc, &ordered);
        return ordered;
    }
    case Tok::ClassShape: {
        const QString name = classCountedName(classText, pc);
        if (name.contains(u'3'))
            return QStringLiteral("a");
        const ClassLetters letters = classLettersOf(kindFacts(pc.kind).sets);
        const QString mixed = countedName(1, 1, 1, str(letters.x), str(letters.y), str(letters.z));
        return name == mixed ? QStringLiteral("c") : QStringLiteral("b");
    }
    case Tok::PairSum: return QString::number(f.pairSum(sc.param));
    case Tok::PairSumMod: return QString::number(f.pairSum(sc.param) % 10);
    case Tok::Difference: return QString::number(f.pairDiff(sc.param));
    case Tok::AbsDifference: return QString::number(std::abs(f.pairDiff(sc.param)));
    case Tok::BiasTwo: {
        const QString c = F::Get_Bias_Class(f.digits());
        return c == QStringLiteral("真正") ? c : QStringLiteral("偏假");
    }
    case Tok::BiasThree: {
        const QString c = F::Get_Bias_Class(f.digits());
        if (c.contains(QStringLiteral("假对子")))
            return QStringLiteral("假对子");
        return c == QStringLiteral("真正") ? c : QStringLiteral("偏态");
    }
    case Tok::BiasClass: return F::Get_Bias_Class(f.digits());
    case Tok::PairText: return f.text.mid(kPairs[sc.param][0], 1) + f.text.mid(kPairs[sc.param][1], 1);
    }
    return QString();
}

// A count c is accepted when its decimal text occurs in the counts text.
bool countAccepted(int c, const QString &counts)
{
    return counts.contains(QString::number(c));
}

bool subMatched(const SubCondition &sc, const NumberFacts &f, const ParsedCondition &pc)
{
    switch (sc.test) {
    case Test::Word: return F::Has_Word(tokenOf(sc, f, pc), sc.value);
    case Test::Substring: return sc.value.contains(tokenOf(sc, f, pc));
    case Test::PositionHits: {
        int hits = 0;
        for (int i = 0; i < 3; ++i)
            hits += sc.parts[i].contains(f.text.at(i)) ? 1 : 0;
        return countAccepted(hits, sc.counts);
    }
    case Test::GroupHits: {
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
            const bool repeated = sc.once && std::find(candidates.begin(), candidates.begin() + qsizetype(i),
                                                       candidates[i]) != candidates.begin() + qsizetype(i);
            if (!repeated && F::Has_Word(QString::number(candidates[i]), sc.parts[0]))
                ++hits;
        }
        return countAccepted(hits, sc.counts);
    }
    case Test::PairCodes: {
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
        if (sc.skipped)
            continue;
        if (!tally.add(subMatched(sc, f, pc) != sc.keep, sc.tolerant))
            return false;
    }
    return tally.accepted();
}

bool evaluate(const ParsedCondition &pc, const NumberFacts &f)
{
    if (pc.kind == ConditionKind::RecentDraws)
        return pc.recent.test(size_t(f.text.toInt())) == pc.subs.front().keep;
    if (isSingleKind(pc.kind)) {
        const SubCondition &sc = pc.subs.front();
        return subMatched(sc, f, pc) == sc.keep;
    }
    return Tally_Sub_Conditions(pc, f);
}

// --- reading a content -------------------------------------------------

} // namespace

std::optional<bool> referenceEvaluate(ConditionKind kind, int number, const QString &rangeText,
                                      const QString &content, const GridData &drawGrid,
                                      ConditionProblem::Kind *problem)
{
    const Result<ParsedCondition, ConditionProblem> parsed = parse(kind, rangeText, content, drawGrid);
    if (!parsed) {
        if (problem)
            *problem = parsed.error().kind;
        return std::nullopt;
    }
    const ParsedCondition &pc = *parsed;
    return evaluate(pc, NumberFacts(number));
}

std::optional<NumberSet> referenceNumbers(ConditionKind kind, const QString &rangeText,
                                          const QString &content, const GridData &drawGrid,
                                          ConditionProblem::Kind *problem, int stride, int offset)
{
    const Result<ParsedCondition, ConditionProblem> parsed = parse(kind, rangeText, content, drawGrid);
    if (!parsed) {
        if (problem)
            *problem = parsed.error().kind;
        return std::nullopt;
    }
    const ParsedCondition &pc = *parsed;
    NumberSet out;
    for (int n = std::max(offset, 0); n < 1000; n += std::max(stride, 1))
        out.set(size_t(n), evaluate(pc, NumberFacts(n)));
    return out;
}
