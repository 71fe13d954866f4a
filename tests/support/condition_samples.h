#pragma once

// Condition rows of every kind as the builder windows write them, drawn at
// random from the values each builder offers. Shared by the tests that
// compare the engine with a plain reading of the rules, the benchmark and
// the seed corpus of the fuzz targets.

#include "builders/builder_choices.h"
#include "filter/condition_kind.h"
#include "filter/condition_row.h"

#include <QString>
#include <QStringList>
#include <iterator>
#include <random>
#include <vector>

namespace ConditionSamples {

using namespace Qt::StringLiterals;

using Rng = std::mt19937;

// Returns a value from 0 to n - 1. n must be positive: zero would divide by zero, and a negative n
// turns into a huge unsigned divisor.
inline int pick(Rng &rng, int n)
{
    return int(rng() % quint32(n));
}

// True for percent of the 100 equally wide outcomes 0 to 99, so 0 is never true and 100 is always
// true.
inline bool coin(Rng &rng, int percent = 50)
{
    return pick(rng, 100) < percent;
}

// A non-empty choice of the words, in their order, each followed by one
// blank as the builders collect them; the trailing blank is removed when
// the record is written.
inline QString chosen(Rng &rng, const QStringList &words, int percent = 35)
{
    // Each word costs one draw, and the fallback below costs one more. The word list must not be
    // empty, as the fallback indexes into it.
    QString out;
    for (const QString &w : words)
        if (coin(rng, percent))
            out += w + u' ';
    // When no word was drawn, one is taken at random, which is what keeps the result non-empty
    // even at a low percent.
    if (out.isEmpty())
        out = words.at(pick(rng, int(words.size()))) + u' ';
    return out;
}

// Removes only blanks at the end; leading and inner blanks stay, since inner ones separate the
// chosen words. The parameter is a copy, so the caller's string is untouched.
inline QString trimmedRight(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

// Both ends are included and may be negative. With pad, 7 becomes "07". If from is above to the
// list is empty, which chosen cannot take.
inline QStringList range(int from, int to, bool pad = false)
{
    QStringList out;
    for (int v = from; v <= to; ++v)
        out.append(pad ? QString::number(v).rightJustified(2, u'0') : QString::number(v));
    return out;
}

// Splits a literal that must end in a null character, since its length is not passed. Repeated
// blanks produce no empty words.
inline QStringList words(const char16_t *blankSeparated)
{
    return QString::fromUtf16(blankSeparated).split(u' ', Qt::SkipEmptyParts);
}

// Digits chosen in a 0-9 grid, run together ascending ("0358"), never empty.
inline QString digitRun(Rng &rng, int percent = 35)
{
    // Joining without blanks stays readable only because each word is a single digit: "0 3 5 8 "
    // becomes "0358".
    return chosen(rng, range(0, 9), percent).remove(u' ');
}

// One "&"-terminated piece of the content. sampleRow writes the fields in this order with "~"
// between them; value may itself hold parts separated by "^" or "/".
struct Record
{
    QString name;
    QString value;
    bool keep = true;
    bool tolerant = false;
};

// Three disjoint digit sets as the builders compute them; some may be empty.
inline QStringList digitSets(Rng &rng)
{
    QString sets[3];
    for (int d = 0; d < 10; ++d) {
        // A single draw per digit is what keeps the sets disjoint: 0 to 2 name the set that takes
        // the digit, and 3 leaves it out of all three. Going through d in rising order keeps each
        // set sorted.
        const int s = pick(rng, 4);
        if (s < 3)
            sets[s] += QChar(u'0' + d);
    }
    return {sets[0], sets[1], sets[2]};
}

// The values a grid shows or the value chooser offers.
inline QStringList offered(const ValueRange &values)
{
    return values.list ? words(values.list) : range(values.start, values.end, values.pad);
}

// How often each word is taken: about three words of a long list.
inline int wordPercent(qsizetype words)
{
    return words <= 10 ? 35 : words <= 28 ? 20 : words <= 60 ? 12 : 8;
}

inline QString chosenOf(Rng &rng, const QStringList &words)
{
    return chosen(rng, words, wordPercent(words.size()));
}

// The entries of 定位复式 (positions) and 号码组 (groups): each is one
// record, switched on or off by its first field; at least one is on.
inline void addEntries(const KindSub &sub, Rng &rng, std::vector<Record> &out)
{
    const int entries = 1 + pick(rng, 3);
    const int used = pick(rng, entries);
    for (int e = 0; e < entries; ++e) {
        const QString use = e == used || coin(rng, 70) ? u"1"_s : u"0"_s;
        // Counts come from the boxes 0-3, never empty.
        const QString counts = chosen(rng, range(0, 3), 45).remove(u' ');
        QString value;
        if (sub.test == ConditionContent::Test::PositionHits)
            value = use + u'^' + digitRun(rng, 45) + u'/' + digitRun(rng, 45) + u'/' + digitRun(rng, 45) +
                    u'^' + counts;
        else
            value = use + u'^' + digitRun(rng) + u'^' + counts + u'^' + (coin(rng) ? u"1"_s : u"0"_s);
        out.push_back({QString::fromUtf16(sub.name), value, coin(rng, 75), coin(rng, 40)});
    }
}

// The value a builder writes for a sub-condition, drawn from what its page
// offers (spec: the page's sub-condition, its captions written out).
inline QString subValue(const KindSub &sub, const Builders::SubSpec &spec, Rng &rng)
{
    QStringList captionWords;
    for (const QString &caption : spec.captions)
        captionWords.append(Builders::captionWord(caption));
    const auto occurrence = [&](const QStringList &values) -> QString {
        return trimmedRight(chosenOf(rng, values)) + u'^' + chosen(rng, range(0, 3), 45) + u'^' +
               (coin(rng) ? u"1"_s : u"0"_s);
    };
    switch (sub.form) {
    case ValueForm::Grid: return chosenOf(rng, offered(sub.values));
    case ValueForm::Captions: return chosenOf(rng, captionWords);
    case ValueForm::Text: return chosenOf(rng, offered(sub.values));
    case ValueForm::Choice: return captionWords.at(pick(rng, int(captionWords.size())));
    case ValueForm::Counted: return occurrence(offered(sub.values));
    case ValueForm::GroupType: return chosen(rng, words(u"豹子号 组三_连 组三_不连 顺子 半顺 杂六"));
    case ValueForm::Recent: {
        // The period combo is editable and its text is written as typed.
        static const char16_t *const periods[] = {u"10", u"20", u"30", u"50", u"100", u"150", u"200",
                                                  u"",   u"5",  u"1",  u"0",  u"7期", u" 12", u"abc"};
        const int category = coin(rng, 70) ? 0 : pick(rng, 19);
        return QString::fromUtf16(periods[pick(rng, int(std::size(periods)))]) + u'^' +
               QString::number(category);
    }
    case ValueForm::Entries: break; // addEntries
    }
    return {};
}

// The records of one row of the kind, in page order, made from the kind
// table's sub-conditions: every kind the table has gets rows.
inline std::vector<Record> records(ConditionKind kind, Rng &rng, bool &carriesCategory)
{
    std::vector<Record> out;
    carriesCategory = false;
    const ConditionKindFacts &facts = kindFacts(kind);
    const Builders::KindSpec *spec = Builders::kindSpec(kind);
    if (facts.subs.size() == 1 && facts.subs.front().form == ValueForm::Entries) {
        addEntries(facts.subs.front(), rng, out);
        return out;
    }
    // Sub-conditions the user ticked: at least one.
    const int count = int(facts.subs.size());
    std::vector<bool> on(size_t(count), false);
    bool any = false;
    for (int i = 0; i < count; ++i)
        any |= (on[size_t(i)] = coin(rng, 40));
    if (!any)
        on[size_t(pick(rng, count))] = true;
    for (int i = 0; i < count; ++i) {
        if (!on[size_t(i)])
            continue;
        const KindSub &sub = facts.subs[size_t(i)];
        const QString value = subValue(sub, spec->subs.at(i), rng);
        if (sub.form == ValueForm::Recent)
            out.push_back({QString::fromUtf16(sub.name), value, coin(rng, 30), coin(rng, 40)});
        else
            out.push_back({QString::fromUtf16(sub.name), trimmedRight(value), coin(rng, 75), coin(rng, 40)});
        carriesCategory |= sub.usesSets || sub.form == ValueForm::Recent;
    }
    return out;
}

// One row of the kind as a builder writes it, with the flags the user may
// have switched afterwards.
inline ConditionRow sampleRow(ConditionKind kind, Rng &rng)
{
    const ConditionKindFacts &facts = kindFacts(kind);
    bool category = false;
    const std::vector<Record> recs = records(kind, rng, category);
    QString content;
    int tolerantCount = 0;
    for (const Record &r : recs) {
        content += r.name + u'~' + r.value + u'~' + (r.keep ? u"1"_s : u"0"_s) + u'~' +
                   (r.tolerant ? u"1"_s : u"0"_s) + u'&';
        tolerantCount += r.tolerant ? 1 : 0;
    }
    const int cat = coin(rng, 70) ? 0 : pick(rng, 19);
    if (hasSetsPiece(kind)) {
        const QStringList sets = digitSets(rng);
        content += sets.join(u'^');
        if (!facts.setsNeedCategory || category)
            content += u'%' + QString::number(cat);
    } else if (facts.readsDrawGrid) {
        const QString value = recs.front().value;
        content += u'%' + value.mid(value.lastIndexOf(u'^') + 1);
    }
    // 定位复式 and 号码组 count only their used entries.
    int n = int(recs.size());
    if (Builders::kindSpec(kind)->isEntryList()) {
        n = 0;
        tolerantCount = 0;
        for (const Record &r : recs)
            if (r.value.startsWith(u'1')) {
                ++n;
                tolerantCount += r.tolerant ? 1 : 0;
            }
    }
    QString rangeText = u"无设置"_s;
    if (!isSingleKind(kind) && tolerantCount > 0 && coin(rng, 60)) {
        const int end = pick(rng, tolerantCount + 1);
        // The builder checks only the end value, so beg may exceed it.
        const int beg = coin(rng, 85) ? pick(rng, end + 1) : end + 1;
        rangeText = QString::number(beg) + u'-' + QString::number(end);
    }
    if (isSingleKind(kind))
        tolerantCount = 0;
    ConditionRow row;
    row.use = coin(rng, 90) ? u"1"_s : u"0"_s;
    row.name = kindName(kind);
    row.counts = QString::number(n) + u'|' + QString::number(tolerantCount) + u'|' + rangeText;
    row.keep = coin(rng, 70) ? u"1"_s : u"0"_s;
    row.tolerant = coin(rng, 40) ? u"1"_s : u"0"_s;
    row.content = content;
    return row;
}

} // namespace ConditionSamples
