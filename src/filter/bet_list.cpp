/*
 * Generates three-digit bets from digit sets and converts digits between their typed, marked and
 * saved forms. betsFromDigits() runs through the combinations and keeps those Bet_Type_Accepts()
 * passes. The quick-selection functions share one constant table, and betFileLines() builds its
 * lines with digitWords().
 */
#include "filter/bet_list.h"

#include "common/file_names.h"

bool Bet_Type_Accepts(BetType type, QStringView number)
{
    if (number.size() != 3)
        return false;
    const bool ab = number[0] == number[1];
    const bool ac = number[0] == number[2];
    const bool bc = number[1] == number[2];
    switch (type) {
    // Counts equal pairs: "112" has one and passes, "111" has three and "123" none, so both fail.
    case BetType::Group3: return int(ab) + int(ac) + int(bc) == 1;
    case BetType::Group6: return !ab && !ac && !bc;
    case BetType::All: return true;
    }
    return false;
}

QStringList betsFromDigits(const QString &hundreds, const QString &tens, const QString &units, BetType type)
{
    QStringList bets;
    // An upper bound, reached when the type accepts every combination: sets of 5, 5 and 10 digits
    // reserve 250.
    bets.reserve(int(hundreds.size() * tens.size() * units.size()));
    // One buffer is reused for all combinations; the list's copies keep their text because QString
    // detaches on the next write.
    QString number(3, u'0');
    for (QChar b : hundreds) {
        for (QChar s : tens) {
            for (QChar g : units) {
                number[0] = b;
                number[1] = s;
                number[2] = g;
                if (Bet_Type_Accepts(type, number))
                    bets.append(number);
            }
        }
    }
    return bets;
}

namespace {

struct QuickItem
{
    const char16_t *name;
    const char16_t *digits;
};

// "反选" has no fixed digits; it is computed from the grid.
constexpr QuickItem kQuickItems[] = {
    {u"选号", u""},      {u"全选", u"0123456789"}, {u"反选", u""},      {u"全清", u""},
    {u"奇数", u"13579"}, {u"偶数", u"02468"},      {u"质数", u"12357"}, {u"合数", u"04689"},
    {u"大数", u"56789"}, {u"小数", u"01234"},      {u"0路", u"0369"},   {u"1路", u"147"},
    {u"2路", u"258"},    {u"大号", u"789"},        {u"中号", u"3456"},  {u"小号", u"012"},
};

} // namespace

const QStringList &quickSelectionItems()
{
    // Built on the first call and kept, so the returned reference stays valid; the order is that
    // of kQuickItems.
    static const QStringList items = [] {
        QStringList list;
        for (const QuickItem &item : kQuickItems)
            list.append(QString::fromUtf16(item.name));
        return list;
    }();
    return items;
}

QString quickSelectionDigits(const QString &item, const QString &current)
{
    // Must come before the table search, where this item's entry has no digits. The result is
    // ascending whatever the order of current: "97531" gives "02468".
    if (item == u"反选") {
        QString rest;
        for (char16_t d = u'0'; d <= u'9'; ++d) {
            if (!current.contains(QChar(d)))
                rest += QChar(d);
        }
        return rest;
    }
    for (const QuickItem &q : kQuickItems) {
        if (item == QStringView(q.name))
            return QString::fromUtf16(q.digits);
    }
    return {};
}

QString digitWords(const QString &digits)
{
    QStringList words;
    for (QChar d : digits)
        words.append(QString(d));
    return words.join(u' ');
}

std::optional<QString> normalizeBetInput(const QString &typed)
{
    QString digits;
    for (QChar c : typed) {
        // Only ASCII digits count; full-width ones are dropped like any other character.
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    // Counted after the dropping, so "1-2-34" leaves four digits and is refused.
    if (digits.size() != 3)
        return std::nullopt;
    return digits;
}

QStringList betFileLines(const QStringList &numbers)
{
    QStringList lines;
    lines.reserve(numbers.size());
    for (const QString &n : numbers)
        lines.append(digitWords(n));
    return lines;
}

QString betFileName(const QString &chosen)
{
    // An empty answer stays empty instead of turning into a file named only by its extension.
    return chosen.isEmpty() ? chosen : withDefaultExtension(chosen, QStringLiteral("txt"));
}
