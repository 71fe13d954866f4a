#include "builders/digit_sets.h"

#include "attributes/get_fun_class.h"
#include "filter/condition_kind.h"
#include "session/draw_grid.h"

#include <algorithm>

namespace Builders {

namespace {

const QString kAllDigits = QStringLiteral("0123456789");

// The distinct digits of text, ascending.
QString digitsOf(const QString &text)
{
    return Get_Fun_Class::Keep_In_Set(text, kAllDigits);
}

// back counts from the newest number: 0 is the last element, 1 the one before it. A list that is
// too short gives an empty string instead of an access out of range.
QString latest(const QStringList &numbers, int back)
{
    return numbers.size() > back ? numbers.at(numbers.size() - 1 - back) : QString();
}

// The latest number's digits, the previous number's other digits, the rest.
DigitSets classesOf(const QString &last, const QString &previous)
{
    // With last "112" and previous "235" this gives first "12", second "35" and third "046789": a
    // digit found in both numbers stays in first.
    DigitSets s;
    s.first = digitsOf(last);
    s.second = Get_Fun_Class::Drop_In_Set(s.first, digitsOf(previous));
    s.third = Get_Fun_Class::Drop_In_Set(QString(s.first + s.second), kAllDigits);
    return s;
}

std::optional<QString> pairSumTails(const QString &number)
{
    // The digits are added in pairs, so "385" becomes "183": 3+8, 3+5 and 8+5, each without its
    // tens.
    if (number.size() < 3)
        return std::nullopt;
    int d[3];
    for (int i = 0; i < 3; ++i) {
        // isDigit also accepts the digits of other scripts, which lie above '9'; the second test
        // leaves only 0 to 9, so the subtraction below stays in range.
        if (!number.at(i).isDigit() || number.at(i).unicode() > u'9')
            return std::nullopt;
        d[i] = number.at(i).unicode() - u'0';
    }
    return QString::number((d[0] + d[1]) % 10) + QString::number((d[0] + d[2]) % 10) +
           QString::number((d[1] + d[2]) % 10);
}

using Masks = std::array<quint16, 3>;
constexpr quint16 kAllDigitBits = 0x3FF;

bool isNumber(int n)
{
    return n >= 0 && n <= 999;
}

quint16 digitBits(int n)
{
    return quint16((1u << (n / 100)) | (1u << (n / 10 % 10)) | (1u << (n % 10)));
}

// classesOf on digit bits.
Masks classMasks(quint16 last, quint16 previous)
{
    const quint16 second = previous & ~last & kAllDigitBits;
    return {last, second, quint16(kAllDigitBits & ~(last | second))};
}

int pairSumTailsOf(int n)
{
    const int b = n / 100, s = n / 10 % 10, g = n % 10;
    return (b + s) % 10 * 100 + (b + g) % 10 * 10 + (s + g) % 10;
}

} // namespace

std::optional<std::array<quint16, 3>> setMasks(SetsKind kind, const int *latest, int count)
{
    count = std::max(count, 0);
    const int reads = kind == SetsKind::ReWenLeng
                          ? std::min(count, kindFacts(ConditionKind::ReWenLeng).setsLatest)
                      : kind == SetsKind::LinGuChuan ? std::min(count, 1)
                                                     : std::min(count, 2);
    for (int i = count - reads; i < count; ++i)
        if (!isNumber(latest[i]))
            return std::nullopt;
    const auto back = [&](int k) { return count > k ? digitBits(latest[count - 1 - k]) : quint16(0); };
    switch (kind) {
    case SetsKind::None: return std::nullopt;
    case SetsKind::FuGeZhong: return classMasks(back(0), back(1));
    case SetsKind::LinGuChuan: {
        const quint16 chuan = back(0);
        // A digit's neighbours: one up and one down, 9 and 0 neighbours.
        const quint16 up = quint16(((chuan << 1) | (chuan >> 9)) & kAllDigitBits);
        const quint16 down = quint16(((chuan >> 1) | (chuan << 9)) & kAllDigitBits);
        const quint16 lin = (up | down) & ~chuan & kAllDigitBits;
        return Masks{lin, quint16(kAllDigitBits & ~(lin | chuan)), chuan};
    }
    case SetsKind::ReWenLeng: {
        int seen[10] = {};
        for (int i = count - reads; i < count; ++i) {
            ++seen[latest[i] / 100];
            ++seen[latest[i] / 10 % 10];
            ++seen[latest[i] % 10];
        }
        Masks m{};
        for (int d = 0; d < 10; ++d)
            m[seen[d] >= 3 ? 0 : seen[d] == 2 ? 1 : 2] |= quint16(1u << d);
        return m;
    }
    case SetsKind::PairSumTail:
        if (count < 2)
            return std::nullopt;
        return classMasks(digitBits(pairSumTailsOf(latest[count - 1])),
                          digitBits(pairSumTailsOf(latest[count - 2])));
    }
    return std::nullopt;
}

DigitSets fuGeZhong(const QStringList &numbers)
{
    return classesOf(latest(numbers, 0), latest(numbers, 1));
}

DigitSets linGuChuan(const QStringList &numbers)
{
    DigitSets s;
    s.third = digitsOf(latest(numbers, 0));
    QString around;
    for (QChar c : s.third) {
        const int d = c.unicode() - u'0';
        around += QChar(u'0' + (d + 1) % 10);
        // Adding 9 steps down by one without going negative, so 0 leads to 9. For "129" the
        // neighbours are 0, 1, 2, 3 and 8; without the number's own digits, first is "038" and
        // second "4567".
        around += QChar(u'0' + (d + 9) % 10);
    }
    s.first = Get_Fun_Class::Drop_In_Set(s.third, digitsOf(around));
    s.second = Get_Fun_Class::Drop_In_Set(QString(s.first + s.third), kAllDigits);
    return s;
}

DigitSets reWenLeng(const QStringList &numbers)
{
    constexpr int latestCount = kindFacts(ConditionKind::ReWenLeng).setsLatest;
    int count[10] = {};
    // qMax keeps the start at 0 when there are fewer numbers than the look-back. A digit repeated
    // inside one number counts each time, so "338" adds two to the count of 3.
    for (const QString &number : numbers.mid(qMax(0, numbers.size() - latestCount)))
        for (QChar c : number)
            if (c >= u'0' && c <= u'9')
                ++count[c.unicode() - u'0'];
    DigitSets s;
    for (int d = 0; d < 10; ++d) {
        // The reference picks one set per digit, so the three never overlap, and the rising loop
        // keeps each in ascending order.
        QString &set = count[d] >= 3 ? s.first : count[d] == 2 ? s.second : s.third;
        set += QChar(u'0' + d);
    }
    return s;
}

std::optional<Result<DigitSets>> pairSumTailFuGeZhong(const QStringList &numbers)
{
    if (numbers.size() < 2)
        return std::nullopt;
    const std::optional<QString> last = pairSumTails(latest(numbers, 0));
    const std::optional<QString> previous = pairSumTails(latest(numbers, 1));
    if (!last || !previous)
        return Result<DigitSets>(Failure(QStringLiteral("最近两期的号码不全，无法计算任意位合的复隔中")));
    return Result<DigitSets>(classesOf(*last, *previous));
}

// A group is three columns wide, so its first column plus 2 must still lie in the grid: with 10
// columns a group starting at 7 is shown, one starting at 8 is not. The message falls back to the
// bare number because a refused category may have no name.
Status categoryShown(const GridData &drawGrid, int category, const QString &consequence)
{
    // A grid without columns shows no lottery yet: there are no draws.
    if (category < 0 || category > kVennorGroups ||
        (drawGrid.colCount() > 0 && Group_First_Col(category) + 2 >= drawGrid.colCount()))
        return Failure(categoryNames().value(category, QString::number(category)) +
                       QStringLiteral(" 的号码未在开奖号码表中显示，") + consequence);
    return success();
}

Result<QStringList> drawSeries(const GridData &drawGrid, int category)
{
    if (const Status shown = categoryShown(drawGrid, category, QStringLiteral("无法计算码集")); !shown)
        return Failure(shown.error());
    const int col = Group_First_Col(category);
    QStringList series;
    // When the newest draw row lies above the first row after the headers, the loop does not run
    // and the result is an empty list, still a success.
    const int last = DrawGrid::newestDrawRow(drawGrid);
    for (int r = DrawGrid::kHeaderRows; r <= last; ++r)
        series.append(drawGrid.cell(r, col) + drawGrid.cell(r, col + 1) + drawGrid.cell(r, col + 2));
    return series;
}

QStringList categoryNames()
{
    // The draw numbers come first so that a position in this list equals the category number; the
    // combos rely on that when they use their current index as the category.
    QStringList names{QStringLiteral("开奖号码")};
    for (int k = 1; k <= kLastCategory; ++k)
        names.append(QStringLiteral("Vennor") + QString::number(k));
    return names;
}

} // namespace Builders
