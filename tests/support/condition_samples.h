/*
 * Builds random condition rows from one generator passed by reference through each helper. Control
 * starts in sampleRow: it calls records to draw the named values for a kind, joins them into the
 * content text, appends the digit sets and category where the kind has them, and then derives the
 * counts field from the same records. The generator is the only state that lasts between calls, so
 * a row depends on its seed and on how many draws came before it. Adding, removing or reordering a
 * draw therefore changes the rows that follow for the same seed.
 */
#pragma once

// Condition rows of every kind as the builder windows write them, drawn at
// random from the values each builder offers. Shared by the tests that
// compare the engine with a plain reading of the rules, the benchmark and
// the seed corpus of the fuzz targets.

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

// The 27 three-letter words over three classes, first position most
// significant.
inline QStringList threeLetterWords(const QString &a, const QString &b, const QString &c)
{
    const QString cls[3] = {a, b, c};
    QStringList out;
    // Counts i in base three, one digit per position. For i = 14 the indexes are 14 / 9 = 1, 14 /
    // 3 % 3 = 1 and 14 % 3 = 2, giving b b c.
    for (int i = 0; i < 27; ++i)
        out.append(cls[i / 9] + cls[i / 3 % 3] + cls[i % 3]);
    return out;
}

// The ten ways to spread three positions over three classes regardless of order, named by count
// and class: with 复, 隔 and 中 the second is "2复1隔". Classes with a zero count are left out of the
// name.
inline QStringList countedNames(const QString &x, const QString &y, const QString &z)
{
    return {u"3"_s + x,
            u"2"_s + x + u"1"_s + y,
            u"2"_s + x + u"1"_s + z,
            u"1"_s + x + u"2"_s + y,
            u"1"_s + x + u"1"_s + y + u"1"_s + z,
            u"1"_s + x + u"2"_s + z,
            u"3"_s + y,
            u"2"_s + y + u"1"_s + z,
            u"1"_s + y + u"2"_s + z,
            u"3"_s + z};
}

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

// The records of one row of the kind, in page order.
inline std::vector<Record> records(ConditionKind kind, Rng &rng, bool &carriesCategory)
{
    using K = ConditionKind;
    std::vector<Record> out;
    // Tells sampleRow whether to write the category after the digit sets. It is reset here so that
    // a value left by the caller cannot leak into this row.
    carriesCategory = false;
    const auto add = [&](const QString &name, const QString &value) {
        // The value is drawn before this call, then keep at 75 percent and tolerant at 40 percent.
        // Trimming touches only the end of the whole value, so blanks before an inner "^" remain.
        out.push_back({name, trimmedRight(value), coin(rng, 75), coin(rng, 40)});
    };
    // Sub-conditions the user ticked: at least one.
    const auto ticked = [&](int count) {
        std::vector<bool> on(size_t(count), false);
        bool any = false;
        // The coin is tossed inside the assignment for each box, whatever any already holds, so
        // the loop uses exactly count draws.
        for (int i = 0; i < count; ++i)
            any |= (on[size_t(i)] = coin(rng, 40));
        // The records of a ticked kind depend on these boxes, so a row with none set would have no
        // record. count must be positive for this pick.
        if (!any)
            on[size_t(pick(rng, count))] = true;
        return on;
    };
    // Three fields joined by "^": the values, the counts 0 to 3 and a flag. The values are trimmed
    // here because add reaches only the end of the text; the counts keep their blank, as in "3 7^0
    // 2 ^1".
    const auto occurrence = [&](const QStringList &values) -> QString {
        return trimmedRight(chosen(rng, values)) + u'^' + chosen(rng, range(0, 3), 45) + u'^' +
               (coin(rng) ? u"1"_s : u"0"_s);
    };
    switch (kind) {
    case K::GroupType:
        add(u"组选类型"_s, chosen(rng, words(u"豹子号 组三_连 组三_不连 顺子 半顺 杂六")));
        break;
    case K::SortedDigits: {
        const QStringList names = words(u"最小号 中间号 最大号");
        const auto on = ticked(3);
        for (int i = 0; i < 3; ++i)
            if (on[size_t(i)])
                add(names.at(i), chosen(rng, range(0, 9)));
        break;
    }
    case K::BigSmall:
    case K::OddEven:
    case K::PrimeComposite: {
        // yes and no are the two classes of the kind. They build both the grouped names and the
        // position patterns below, so the three kinds differ only in words.
        const QString yes = kind == K::BigSmall ? u"大"_s : kind == K::OddEven ? u"奇"_s : u"质"_s;
        const QString no = kind == K::BigSmall ? u"小"_s : kind == K::OddEven ? u"偶"_s : u"合"_s;
        const QString group = kind == K::BigSmall  ? u"组选大小"_s
                              : kind == K::OddEven ? u"组选奇偶"_s
                                                   : u"组选质合"_s;
        const QString direct = kind == K::BigSmall  ? u"直选大小"_s
                               : kind == K::OddEven ? u"直选奇偶"_s
                                                    : u"直选质合"_s;
        const auto on = ticked(2);
        if (on[0])
            add(group, chosen(rng, {u"3"_s + no, u"2"_s + no + u"1"_s + yes, u"2"_s + yes + u"1" + no,
                                    u"3"_s + yes}));
        if (on[1]) {
            QStringList patterns;
            for (int i = 0; i < 8; ++i) {
                // 小小小 小小大 小大小 大小小 小大大 大小大 大大小 大大大
                static const char *const order[8] = {"000", "001", "010", "100", "011", "101", "110", "111"};
                QString p;
                // Each table character picks the class of one position: for 奇偶, "011" becomes 偶奇奇.
                // The table order is also the order in which chosen writes the patterns.
                for (int c = 0; c < 3; ++c)
                    p += order[i][c] == '1' ? yes : no;
                patterns.append(p);
            }
            add(direct, chosen(rng, patterns));
        }
        break;
    }
    // Three digits add up to at most 27.
    case K::Sum: add(u"和值"_s, chosen(rng, range(0, 27), 20)); break;
    case K::Positions: {
        const QStringList names = words(u"百位 十位 个位");
        const auto on = ticked(3);
        for (int i = 0; i < 3; ++i)
            if (on[size_t(i)])
                add(names.at(i), chosen(rng, range(0, 9)));
        break;
    }
    case K::PositionEntries:
    case K::DigitGroups: {
        const int entries = 1 + pick(rng, 3);
        // This entry is forced into use below, so at least one entry is in use and the count that
        // sampleRow makes cannot be zero.
        const int used = pick(rng, entries);
        for (int e = 0; e < entries; ++e) {
            // The coin is tossed only for the entries that are not forced. The result is the first
            // character of the value, which sampleRow tests later.
            const QString use = e == used || coin(rng, 70) ? u"1"_s : u"0"_s;
            // Counts come from the boxes 0-3, never empty.
            const QString counts = chosen(rng, range(0, 3), 45).remove(u' ');
            // 按位复式 has three digit runs, one per position, as in "1^03/5/279^12". 号码组 has one run
            // and a closing flag, as in "1^0358^12^1".
            QString value;
            if (kind == K::PositionEntries)
                value = use + u'^' + digitRun(rng, 45) + u'/' + digitRun(rng, 45) + u'/' + digitRun(rng, 45) +
                        u'^' + counts;
            else
                value = use + u'^' + digitRun(rng) + u'^' + counts + u'^' + (coin(rng) ? u"1"_s : u"0"_s);
            add(kind == K::PositionEntries ? u"按位复式"_s : u"号码组"_s, value);
        }
        break;
    }
    case K::SumTail:
    case K::Span: {
        // Both kinds share the same six boxes, and this prefix is the only difference: 合值 also
        // yields 合值大小, 合值奇偶 and so on.
        const QString p = kind == K::SumTail ? u"合值"_s : u"跨度"_s;
        const auto on = ticked(6);
        if (on[0])
            add(p, chosen(rng, range(0, 9)));
        if (on[1])
            add(p + u"大小"_s, coin(rng) ? u"大数"_s : u"小数"_s);
        if (on[2])
            add(p + u"奇偶"_s, coin(rng) ? u"奇数"_s : u"偶数"_s);
        if (on[3])
            add(p + u"质合"_s, coin(rng) ? u"质数"_s : u"合数"_s);
        if (on[4])
            add(p + u"大中小"_s, chosen(rng, words(u"大 中 小")));
        if (on[5])
            add(p + u"012路"_s, chosen(rng, words(u"0路 1路 2路")));
        break;
    }
    case K::OrderCode: add(u"群号"_s, chosen(rng, words(u"0号 1号 2号 3号 4号 5号 6号 7号 8号 9号"))); break;
    case K::Runs:
        add(u"连号"_s, chosen(rng, words(u"豹子 顺子 偶点半顺组六 奇点半顺组六 偶点杂六 奇点杂六 "
                                         u"偶点连号组三 奇点连号组三 偶点不连组三 奇点不连组三")));
        break;
    case K::Routes:
    case K::BigMiddleSmall:
    case K::FuGeZhong:
    case K::LinGuChuan:
    case K::ReWenLeng: {
        // The five kinds share one layout and differ only in these word lists: counts names the
        // first three records, counted feeds 组选排列 and direct feeds 直选排列. classes is filled only
        // for the digit-set kinds.
        QStringList counts, classes;
        QStringList counted, direct;
        if (kind == K::Routes) {
            counts = words(u"0路个数 1路个数 2路个数");
            counted = words(u"300 210 201 120 111 102 030 021 012 003");
            direct = threeLetterWords(u"0"_s, u"1"_s, u"2"_s);
        } else if (kind == K::BigMiddleSmall) {
            counts = words(u"大数个数 中数个数 小数个数");
            counted = words(u"3小 1中2小 2中1小 3中 1大2小 1大1中1小 1大2中 2大1小 2大1中 3大");
            direct = threeLetterWords(u"小"_s, u"中"_s, u"大"_s);
        } else {
            classes = kind == K::FuGeZhong    ? words(u"复 隔 中")
                      : kind == K::LinGuChuan ? words(u"邻 孤 传")
                                              : words(u"热 温 冷");
            for (const QString &c : classes)
                counts.append(c + u"码个数"_s);
            counted = countedNames(classes.at(0), classes.at(1), classes.at(2));
            direct = threeLetterWords(classes.at(0), classes.at(1), classes.at(2));
        }
        // Boxes 0 to 2 are the class counts, 3 the grouped arrangement, 4 the straight arrangement
        // and 5 the 形态 letters.
        const auto on = ticked(6);
        for (int i = 0; i < 3; ++i)
            if (on[size_t(i)])
                add(counts.at(i), chosen(rng, range(0, 3)));
        // The page order differs between 012路/大中小 and the digit-set
        // kinds; the engine does not depend on it.
        if (on[3])
            add(u"组选排列"_s, chosen(rng, counted, 25));
        if (on[4])
            add(u"直选排列"_s, chosen(rng, direct, 15));
        if (on[5])
            add(u"形态"_s, chosen(rng, words(u"a b c")));
        break;
    }
    case K::PairSums: {
        const QStringList names = words(u"百+十 百+个 十+个");
        const auto on = ticked(4);
        for (int i = 0; i < 3; ++i)
            if (on[size_t(i)])
                add(names.at(i), chosen(rng, range(0, 18), 20));
        // The fourth box is not tied to a pair of positions, so its value also carries the counts
        // and flag from occurrence.
        if (on[3])
            add(u"任意两码和"_s, occurrence(range(0, 18)));
        break;
    }
    case K::PairSumTails: {
        const QStringList names = words(u"百+十(位合) 百+个(位合) 十+个(位合)");
        const auto on = ticked(3);
        for (int i = 0; i < 3; ++i)
            if (on[size_t(i)])
                add(names.at(i), chosen(rng, range(0, 9)));
        break;
    }
    case K::AnyPairSumTails: {
        const auto on = ticked(7);
        if (on[0])
            add(u"任意位合"_s, occurrence(range(0, 9)));
        if (on[1]) {
            QStringList codes;
            // b starts above a, which gives the 45 pairs of different digits from "01" to "89",
            // each once.
            for (int a = 0; a < 10; ++a)
                for (int b = a + 1; b < 10; ++b)
                    codes.append(QString::number(a) + QString::number(b));
            add(u"任意位合二码"_s, chosen(rng, codes, 15));
        }
        if (on[2])
            add(u"复隔中"_s, chosen(rng, countedNames(u"复"_s, u"隔"_s, u"中"_s)));
        for (int i = 0; i < 3; ++i)
            if (on[size_t(3 + i)])
                add(words(u"复码个数 隔码个数 中码个数").at(i), chosen(rng, range(0, 3)));
        if (on[6])
            add(u"形态"_s, chosen(rng, words(u"a b c")));
        // Boxes 0 and 1 leave this false, so a row with only those has its digit sets written
        // without a category.
        carriesCategory = on[2] || on[3] || on[4] || on[5] || on[6];
        break;
    }
    case K::PairDifferences: {
        // Box 0 is the any-pair record, 1 to 3 the signed differences and 4 to 6 the absolute
        // ones; the offsets 1 + i and 4 + i below follow this split.
        const auto on = ticked(7);
        if (on[0])
            add(u"任意位差"_s, occurrence(range(0, 9)));
        const QStringList signedNames = words(u"百-十 百-个 十-个");
        // A signed difference of two digits runs from -9 to 9, while the absolute ones further
        // down start at 0.
        for (int i = 0; i < 3; ++i)
            if (on[size_t(1 + i)])
                add(signedNames.at(i), chosen(rng, range(-9, 9), 20));
        const QStringList absNames = words(u"百-十(绝对值) 百-个(绝对值) 十-个(绝对值)");
        for (int i = 0; i < 3; ++i)
            if (on[size_t(4 + i)])
                add(absNames.at(i), chosen(rng, range(0, 9)));
        break;
    }
    case K::Skew: {
        const auto on = ticked(3);
        if (on[0])
            add(u"二细分"_s, coin(rng) ? u"偏假"_s : u"真正"_s);
        if (on[1])
            add(u"三细分"_s, chosen(rng, words(u"偏态 假对子 真正")));
        if (on[2])
            add(u"偏态细分"_s, chosen(rng,
                                      words(u"三重偏 两重偏 偏大 偏小 偏奇 偏偶 偏质 偏合 假质 假合 "
                                            u"假对子05 假对子16 假对子27 假对子38 假对子49 真正"),
                                      20));
        break;
    }
    case K::TwoDigitCodes: {
        const QStringList names = words(u"百十 百个 十个");
        const auto on = ticked(4);
        // Codes are padded so that 7 is written "07"; at 8 percent about eight of the hundred are
        // chosen.
        for (int i = 0; i < 3; ++i)
            if (on[size_t(i)])
                add(names.at(i), chosen(rng, range(0, 99, true), 8));
        if (on[3]) {
            QStringList pairs;
            // b starts at a, so doubles such as "00" are included and there are 55 pairs.
            for (int a = 0; a < 10; ++a)
                for (int b = a; b < 10; ++b)
                    pairs.append(QString::number(a) + QString::number(b));
            add(u"任意二码"_s, chosen(rng, pairs, 10));
        }
        break;
    }
    case K::RecentDraws: {
        // The period combo is editable and its text is written as typed.
        static const char16_t *const periods[] = {u"10", u"20", u"30", u"50", u"100", u"150", u"200",
                                                  u"",   u"5",  u"1",  u"0",  u"7期", u" 12", u"abc"};
        const int category = coin(rng, 70) ? 0 : pick(rng, 19);
        // Pushed directly rather than through add because keep is drawn at 30 percent here instead
        // of 75. A value looks like "10^0", or "^0" when the period is empty.
        out.push_back({u"已出号码"_s,
                       QString::fromUtf16(periods[pick(rng, int(std::size(periods)))]) + u'^' +
                           QString::number(category),
                       coin(rng, 30), coin(rng, 40)});
        carriesCategory = true;
        break;
    }
    // A kind without a case gives no records, and sampleRow then writes a count of 0.
    default: break;
    }
    return out;
}

// One row of the kind as a builder writes it, with the flags the user may
// have switched afterwards.
inline ConditionRow sampleRow(ConditionKind kind, Rng &rng)
{
    using K = ConditionKind;
    bool category = false;
    const std::vector<Record> recs = records(kind, rng, category);
    QString content;
    int tolerantCount = 0;
    for (const Record &r : recs) {
        // The "&" also follows the last record, so whatever is appended next forms a piece of its
        // own. A record looks like "和值~3 12~1~0&".
        content += r.name + u'~' + r.value + u'~' + (r.keep ? u"1"_s : u"0"_s) + u'~' +
                   (r.tolerant ? u"1"_s : u"0"_s) + u'&';
        tolerantCount += r.tolerant ? 1 : 0;
    }
    // Drawn for every kind, even where it is not written, so it uses up generator values in each
    // case.
    const int cat = coin(rng, 70) ? 0 : pick(rng, 19);
    if (hasSetsPiece(kind)) {
        const QStringList sets = digitSets(rng);
        // The three sets are joined as in "035^17^2"; an empty set still keeps its place between
        // the "^" signs.
        content += sets.join(u'^');
        if (kind != K::AnyPairSumTails || category)
            content += u'%' + QString::number(cat);
    } else if (kind == K::RecentDraws) {
        // The category must repeat the one inside the record, so it is cut from the value after
        // the last "^" and cat is not used: "10^7" adds "%7". front() is valid because records
        // pushes one record for this kind.
        const QString value = recs.front().value;
        content += u'%' + value.mid(value.lastIndexOf(u'^') + 1);
    }
    // 定位复式 and 号码组 count only their used entries.
    int n = int(recs.size());
    // Both counts start again from zero, as the totals above include entries that are switched
    // off. The use flag is the first character of the value, so startsWith is enough to read it.
    if (kind == K::PositionEntries || kind == K::DigitGroups) {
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
        // end lies between 0 and the number of tolerant records. With two of them and end = 1, the
        // text is "0-1" or "1-1", or "2-1" in the case where beg exceeds it.
        const int end = pick(rng, tolerantCount + 1);
        // The builder checks only the end value, so beg may exceed it.
        const int beg = coin(rng, 85) ? pick(rng, end + 1) : end + 1;
        rangeText = QString::number(beg) + u'-' + QString::number(end);
    }
    // Single kinds report no tolerant records, whatever flags were drawn. Their range text is
    // still 无设置, since the block above skips them.
    if (isSingleKind(kind))
        tolerantCount = 0;
    ConditionRow row;
    row.use = coin(rng, 90) ? u"1"_s : u"0"_s;
    row.name = kindName(kind);
    // Record count, tolerant count and range joined by "|", for example "3|1|0-1". It must be
    // built after the adjustments above so that it agrees with the content.
    row.counts = QString::number(n) + u'|' + QString::number(tolerantCount) + u'|' + rangeText;
    // These flags belong to the whole row and are drawn independently of the keep and tolerant
    // flags inside its records.
    row.keep = coin(rng, 70) ? u"1"_s : u"0"_s;
    row.tolerant = coin(rng, 40) ? u"1"_s : u"0"_s;
    row.content = content;
    return row;
}

} // namespace ConditionSamples
