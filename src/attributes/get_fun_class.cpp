/*
 * Sorts lottery numbers into classes and returns them as labels, codes or per-digit patterns.
 * Numbers come either as text or as Digits, a span of small integers; toDigits and digitsText
 * convert between the two. Shape, span and bias work on a sorted copy of the first three digits,
 * so the drawn order does not matter there, while the order code and the patterns follow it.
 * Patterns with three classes can be condensed into a counted label through one shared key table.
 * The functions keep no state between calls apart from constant tables.
 */
#include "attributes/get_fun_class.h"

#include "common/text_pieces.h"

#include <algorithm>
#include <array>

namespace {

// Sorted copy of three digits.
std::array<qint8, 3> sorted3(Digits d)
{
    // Missing digits count as 0 and digits after the third are ignored: a lone 5 becomes 0 0 5.
    std::array<qint8, 3> s = {d.size() > 0 ? d[0] : qint8(0), d.size() > 1 ? d[1] : qint8(0),
                              d.size() > 2 ? d[2] : qint8(0)};
    Get_Fun_Class::Sort_Digits(s);
    return s;
}

QString digitsOf(const std::array<qint8, 3> &s)
{
    return digitsText(Digits(s.data(), s.size()));
}

// Expects sorted digits. The digits form a circle in which 0 follows 9, so 8-9-0 and 9-0-1 are
// runs too; sorted, they read 089 and 019.
bool isSequence(const std::array<qint8, 3> &s)
{
    if (s[1] == s[0] + 1 && s[2] == s[1] + 1)
        return true;
    const QString t = digitsOf(s);
    return t == QLatin1String("089") || t == QLatin1String("019");
}

// Expects sorted digits. A difference of 9 can only be 0 and 9, which are neighbours on the
// circle. The outer pair needs no test for 1, since the middle digit would then equal one of them
// and an adjacent pair already differs by 1.
bool hasNeighbours(const std::array<qint8, 3> &s)
{
    return std::abs(s[0] - s[1]) == 1 || std::abs(s[1] - s[2]) == 1 || std::abs(s[0] - s[2]) == 9;
}

// Maps counts of three classes (x, y, z) to the label of a fixed table
// laid out in the order 300 210 201 120 111 102 030 021 012 003.
QString countedLabel(int x, int y, int z, const char16_t *const labels[10])
{
    // Each count takes one decimal place: 2, 1 and 0 give 210, the second entry. Counts that do
    // not add up to three match no key and give an empty label.
    static const int keys[10] = {300, 210, 201, 120, 111, 102, 30, 21, 12, 3};
    const int key = x * 100 + y * 10 + z;
    for (int i = 0; i < 10; ++i)
        if (keys[i] == key)
            return QString::fromUtf16(labels[i]);
    return QString();
}

const char16_t *const kRepeatLabels[10] = {u"3复",    u"2复1隔", u"2复1中", u"1复2隔", u"1复1隔1中",
                                           u"1复2中", u"3隔",    u"2隔1中", u"1隔2中", u"3中"};
// The class order is 邻, 孤, 传, and callers have to pass the characters to countPattern in that
// order, or the labels will name the wrong classes.
const char16_t *const kNeighbourLabels[10] = {u"3邻",    u"2邻1孤", u"2邻1传", u"1邻2孤", u"1邻1孤1传",
                                              u"1邻2传", u"3孤",    u"2孤1传", u"1孤2传", u"3传"};
const char16_t *const kHeatLabels[10] = {u"3热",    u"2热1温", u"2热1冷", u"1热2温", u"1热1温1冷",
                                         u"1热2冷", u"3温",    u"2温1冷", u"1温2冷", u"3冷"};

// Counts the three class characters of a pattern and labels them.
QString countPattern(const QString &pattern, QChar x, QChar y, QChar z, const char16_t *const labels[10])
{
    return countedLabel(int(pattern.count(x)), int(pattern.count(y)), int(pattern.count(z)), labels);
}

} // namespace

std::vector<qint8> toDigits(QStringView number)
{
    std::vector<qint8> d;
    d.reserve(size_t(number.size()));
    // Other characters become -1 instead of being dropped, so every digit keeps its position.
    for (QChar c : number)
        d.push_back(c >= QLatin1Char('0') && c <= QLatin1Char('9') ? qint8(c.unicode() - u'0') : qint8(-1));
    return d;
}

QString digitsText(Digits d)
{
    QString s(qsizetype(d.size()), Qt::Uninitialized);
    // There is no range check: a -1 from toDigits becomes '/', the character before '0', which
    // belongs to no digit class.
    for (size_t i = 0; i < d.size(); ++i)
        s[qsizetype(i)] = QChar(u'0' + d[i]);
    return s;
}

QStringList Get_Fun_Class::Split_Str(const QString &separator, const QString &text, bool keepEmpty)
{
    // The leading :: selects the free function. Without it the name would find this member and
    // call itself without end.
    return ::Split_Str(separator, text, keepEmpty);
}

bool Get_Fun_Class::Has_Word(const QString &word, const QString &list)
{
    return ::Has_Word(word, list);
}

// Repeats in a count each time: "335" against "3" gives 2. The result type holds counts up to 127.
qint8 Get_Fun_Class::Count_In_Set(QStringView a, QStringView b)
{
    int n = 0;
    for (QChar c : a)
        if (b.contains(c))
            ++n;
    return qint8(n);
}

// The result follows the order and repeats of b, while a is only the filter, the reverse of
// Count_In_Set: a = "13" and b = "3123" give "313". Drop_In_Set returns the rest, "2".
QString Get_Fun_Class::Keep_In_Set(QStringView a, QStringView b)
{
    QString out;
    for (QChar c : b)
        if (a.contains(c))
            out += c;
    return out;
}

QString Get_Fun_Class::Drop_In_Set(QStringView a, QStringView b)
{
    QString out;
    for (QChar c : b)
        if (!a.contains(c))
            out += c;
    return out;
}

// Sorts in place by swapping neighbours. After n - 1 passes the order is certain, and spans of
// zero or one element are left alone.
void Get_Fun_Class::Sort_Digits(std::span<qint8> digits)
{
    const size_t n = digits.size();
    for (size_t pass = 1; pass < n; ++pass)
        for (size_t i = 0; i + 1 < n; ++i)
            if (digits[i + 1] < digits[i])
                std::swap(digits[i], digits[i + 1]);
}

void Get_Fun_Class::Sort_Ints(std::span<int> values)
{
    const size_t n = values.size();
    for (size_t pass = 1; pass < n; ++pass)
        for (size_t i = 0; i + 1 < n; ++i)
            if (values[i + 1] < values[i])
                std::swap(values[i], values[i + 1]);
}

qint8 Get_Fun_Class::Get_Span(Digits d)
{
    const auto s = sorted3(d);
    return qint8(s[2] - s[0]);
}

QString Get_Fun_Class::Get_Road_Shape(Digits d)
{
    // first() must not be asked for more digits than there are, hence the minimum.
    const QString number = digitsText(d.first(std::min<size_t>(d.size(), 3)));
    // The three sets are the digits with remainder 0, 1 and 2 when divided by 3. 0 1 2 has one of
    // each, key 111, the fifth entry, so E. Fewer than three digits match no key and give an empty
    // text.
    const int key = Count_In_Set(number, u"0369") * 100 + Count_In_Set(number, u"147") * 10 +
                    Count_In_Set(number, u"258");
    static const int keys[10] = {300, 210, 201, 120, 111, 102, 30, 21, 12, 3};
    for (int i = 0; i < 10; ++i)
        if (keys[i] == key)
            return QString(QChar(u'A' + i));
    return QString();
}

QString Get_Fun_Class::Get_Size3_Pattern(Digits d)
{
    QString out;
    for (qint8 v : d)
        out += v <= 2 ? u'小' : v <= 6 ? u'中' : u'大';
    return out;
}

QString Get_Fun_Class::Get_Two_Class_Pattern(Digits d, int mode, const QString &yes, const QString &no,
                                             bool counted)
{
    QString pattern;
    for (qint8 v : d) {
        bool has = false;
        // 1 tests for 5 and above, 2 for odd digits, 3 for the primes with 1 counted among them.
        // In any other mode every digit gets the no label.
        switch (mode) {
        case 1: has = v >= 5; break;
        case 2: has = v % 2 != 0; break;
        case 3: has = v == 1 || v == 2 || v == 3 || v == 5 || v == 7; break;
        default: break;
        }
        pattern += has ? yes : no;
    }
    if (!counted)
        return pattern;
    // The counted labels are worded for three digits and name the larger group first: 5 2 7 in
    // mode 1 gives 大小大, so two matches and 2大1小. An empty yes is taken as no match instead of
    // being searched for.
    const int c = yes.isEmpty() ? 0 : int(pattern.count(yes));
    switch (c) {
    case 0: return QLatin1Char('3') + no;
    case 1: return QLatin1Char('2') + no + QLatin1Char('1') + yes;
    case 2: return QLatin1Char('2') + yes + QLatin1Char('1') + no;
    case 3: return QLatin1Char('3') + yes;
    default: return pattern;
    }
}

QString Get_Fun_Class::Pick_By_Pattern(const QString &cls, const QString &pattern, const QString &number,
                                       bool counted)
{
    // The pattern holds two-byte characters; a class is one of them.
    int count = 0;
    // Pattern and number are matched by position: class 大 in 大小大 picks 5 and 7 from 527, or gives
    // "2" when counted. Positions past the end of the number are left out of the picked text.
    QString picked;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (QStringView(pattern).mid(i, 1) == cls) {
            if (counted)
                ++count;
            else if (i < number.size())
                picked += number.at(i);
        }
    }
    return counted ? QString::number(count) : picked;
}

QString Get_Fun_Class::Get_Shape_Name(Digits d)
{
    const auto s = sorted3(d);
    // The order of the tests decides, since the classes overlap: 112 has neighbours but is a pair
    // first, and 123 has neighbours but is a sequence first.
    if (s[0] == s[1] && s[1] == s[2])
        return QStringLiteral("豹子");
    if (s[0] == s[1] || s[0] == s[2] || s[1] == s[2])
        return QStringLiteral("组三");
    if (isSequence(s))
        return QStringLiteral("顺子");
    if (hasNeighbours(s))
        return QStringLiteral("半顺");
    return QStringLiteral("杂六");
}

int Get_Fun_Class::Get_Shape_Code(Digits d)
{
    const auto s = sorted3(d);
    if (s[0] == s[1] && s[1] == s[2])
        return 0;
    if (isSequence(s))
        return 1;
    const bool odd = (s[0] + s[1] + s[2]) % 2 != 0;
    const bool pair = s[0] == s[1] || s[0] == s[2] || s[1] == s[2];
    // Numbers without a pair get 2 to 5 and pairs 6 to 9; the codes with neighbours are the lower
    // two of each range. 1 3 5 is odd without neighbours, 4 + 1 = 5. 1 1 2 is an even pair with
    // neighbours, 8 - 2 = 6.
    int code = (pair ? 8 : 4) + (odd ? 1 : 0);
    if (hasNeighbours(s))
        code -= 2;
    return code;
}

QString Get_Fun_Class::Get_Order_Code(Digits d)
{
    const qint8 x = d.size() > 0 ? d[0] : 0, y = d.size() > 1 ? d[1] : 0, z = d.size() > 2 ? d[2] : 0;
    int code = 0;
    if (x == y && y == z) {
        code = 0;
    } else if (x != y && x != z && y != z) {
        // With three different digits, knowing where two of the extremes stand fixes the third
        // position. In 5 1 3 the first is highest and the second lowest, which gives 5号.
        const auto s = sorted3(d);
        const qint8 lo = s[0], hi = s[2];
        if (x == lo && z == hi)
            code = 1;
        else if (x == lo && y == hi)
            code = 2;
        else if (y == lo && z == hi)
            code = 3;
        else if (y == hi && z == lo)
            code = 4;
        else if (x == hi && y == lo)
            code = 5;
        else
            code = 6; // x highest, z lowest
    } else if (x == y) {
        code = 7;
    } else if (x == z) {
        code = 8;
    } else {
        code = 9;
    }
    return QString::number(code) + u'号';
}

QString Get_Fun_Class::Get_Run_Code(Digits d)
{
    // Sorting a copy leaves the caller's digits in their drawn order.
    std::vector<qint8> s(d.begin(), d.end());
    Sort_Digits(s);
    QString out;
    int r = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i + 1] == s[i] + 1) {
            // The first step of a run already joins two digits, so r starts at 2. A gap or a
            // repeated digit closes the run: 1 2 2 3 gives 22.
            r = r == 0 ? 2 : r + 1;
        } else if (r != 0) {
            out += QString::number(r);
            r = 0;
        }
    }
    // A run that reaches the last digit is still open when the loop ends.
    if (r != 0)
        out += QString::number(r);
    if (out.isEmpty())
        return QStringLiteral("0");
    // Two runs are written longest first, so 1 2 4 5 6 gives 32, not 23.
    if (out.size() == 2 && out.at(1) > out.at(0))
        std::swap(out[0], out[1]);
    return out;
}

QString Get_Fun_Class::Get_Bias_Class(Digits d)
{
    struct BiasClass
    {
        const char16_t *name;
        const char *members;
    };
    static const BiasClass classes[] = {
        {u"三重偏", "666 888 668 688 555 777 557 577 999 222 000 444 004 044 111 333 113 133"},
        {u"两重偏",
         "115 155 117 177 335 355 337 377 135 137 157 357 006 066 008 088 446 466 448 488 046 048 "
         "068 468 559 599 779 799 579 224 244 002 022 024 669 699 889 899 689 223 233 112 122 123"},
        {u"偏大", "556 566 558 588 667 677 778 788 567 589 568 678 569 679 578 789"},
        {u"偏小", "001 011 003 033 114 144 334 344 012 034 013 124 014 134 023 234"},
        {u"偏偶", "226 266 228 288 026 028 246 248 268"},
        {u"偏奇", "119 199 339 399 139 159 179 359 379"},
        {u"偏质", "225 255 125 235"},
        {u"偏合", "009 099 069 089"},
        {u"假质", "227 277 257 127 237"},
        {u"假合", "449 499 489 049 469"},
        {u"假对子05", "005 055 015 056 025 057 035 058 045 059"},
        {u"假对子16", "116 166 016 156 126 167 136 168 146 169"},
        {u"假对子27", "027 247 267 278 279"},
        {u"假对子38", "338 388 038 358 138 368 238 378 348 389"},
        {u"假对子49", "149 249 349 459 479"},
    };
    // Index the member lists once: sorted triple → class.
    static const std::array<const char16_t *, 1000> table = [] {
        std::array<const char16_t *, 1000> t{};
        for (const BiasClass &c : classes) {
            for (const char *p = c.members; *p;) {
                while (*p == ' ')
                    ++p;
                // Checked from left to right, so nothing is read past the terminating zero when a
                // list ends early.
                if (!p[0] || !p[1] || !p[2])
                    break;
                const int key = (p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0');
                if (!t[size_t(key)])
                    t[size_t(key)] = c.name; // the first class that lists a group wins
                p += 3;
            }
        }
        return t;
    }();
    const auto s = sorted3(d);
    // Has to come before the lookup, because a -1 from toDigits would lead to an index outside the
    // table.
    if (s[0] < 0 || s[2] > 9)
        return QStringLiteral("真正");
    // The digits are sorted, so 6 2 0 is looked up as 026 and found under 偏偶. A member written in
    // the lists with its digits out of ascending order would never be found.
    const char16_t *name = table[size_t(s[0] * 100 + s[1] * 10 + s[2])];
    return name ? QString::fromUtf16(name) : QStringLiteral("真正");
}

QString Get_Fun_Class::Get_Neighbours(const QString &number)
{
    QString out;
    // Both neighbours of each digit on the circle are added, repeats included: "09" gives "1908".
    // Other characters add nothing.
    for (QChar c : number) {
        if (c == QLatin1Char('0'))
            out += QLatin1String("19");
        else if (c == QLatin1Char('9'))
            out += QLatin1String("08");
        else if (c > QLatin1Char('0') && c < QLatin1Char('9')) {
            out += QChar(c.unicode() - 1);
            out += QChar(c.unicode() + 1);
        }
    }
    return out;
}

QString Get_Fun_Class::Get_Repeat_Pattern(const QString &number, const QString &previous,
                                          const QString &beforePrevious, bool counted)
{
    QString pattern;
    // The latest draw is asked first, so a digit found in both draws is 复. Number 123 after 340,
    // with 159 before that, gives 隔中复, counted as 1复1隔1中.
    for (QChar c : number)
        pattern += previous.contains(c) ? u'复' : beforePrevious.contains(c) ? u'隔' : u'中';
    return counted ? countPattern(pattern, u'复', u'隔', u'中', kRepeatLabels) : pattern;
}

QString Get_Fun_Class::Get_Neighbour_Pattern(const QString &number, const QString &previous, bool counted)
{
    const QString neighbours = Get_Neighbours(previous);
    QString pattern;
    // A digit of the previous draw is 传 even if it also neighbours another one. After 12, the
    // number 135 gives 传邻孤.
    for (QChar c : number)
        pattern += previous.contains(c) ? u'传' : neighbours.contains(c) ? u'邻' : u'孤';
    return counted ? countPattern(pattern, u'邻', u'孤', u'传', kNeighbourLabels) : pattern;
}

QString Get_Fun_Class::Get_Heat_Pattern(const QString &number, const QStringList &earlier, bool counted)
{
    QString pattern;
    for (QChar c : number) {
        // Occurrences are counted, not draws, so a double counts twice: over 112 and 135 the digit
        // 1 reaches 3 and is 热. The caller sets the period through the list it passes; an empty
        // one makes every digit 冷.
        qsizetype n = 0;
        for (const QString &draw : earlier)
            n += draw.count(c);
        pattern += n > 2 ? u'热' : n == 2 ? u'温' : u'冷';
    }
    return counted ? countPattern(pattern, u'热', u'温', u'冷', kHeatLabels) : pattern;
}
