#include "filter/number_sets.h"

#include "attributes/get_fun_class.h"
#include "common/quote_piece.h"
#include "filter/filter_run.h"
#include "filter/tolerance.h"

#include <algorithm>
#include <set>

namespace {

const QString kDrawNumbers = QStringLiteral("开奖号码");
const QString kVennor = QStringLiteral("Vennor");

} // namespace

// The width of 3 is a minimum: 7 becomes "007", but a value above 999 would come out longer.
QString numberText(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

QStringList allNumberTexts()
{
    QStringList numbers;
    numbers.reserve(1000);
    for (int n = 0; n < 1000; ++n)
        numbers.append(numberText(n));
    return numbers;
}

QString categoryText(int category)
{
    // The -1 that categoryIndex returns for an unknown text also ends up as the draw-number text,
    // so check for it before converting back.
    return category <= 0 ? kDrawNumbers : kVennor + QString::number(category);
}

int categoryIndex(const QString &text)
{
    if (text == kDrawNumbers)
        return 0;
    if (!text.startsWith(kVennor))
        return -1;
    const QStringView digits = QStringView(text).mid(kVennor.size());
    // Refusing a leading zero keeps index 0 for the draw-number text alone and gives each level
    // one spelling: "Vennor01" is not read as 1. Two digits allow levels up to 99, so a result may
    // exceed kMaxVennorCategory.
    if (digits.isEmpty() || digits.size() > 2 || digits.startsWith(u'0'))
        return -1;
    // isDigit accepts the digits of other scripts as well; those lie above '9', so the second test
    // leaves only ASCII.
    for (QChar c : digits)
        if (!c.isDigit() || c.unicode() > u'9')
            return -1;
    return digits.toInt();
}

QString Add_Digit_Offset(const QString &number, const QString &value)
{
    if (!numberOf(number) || value.size() < 3)
        return number;
    QString out = number;
    for (int i = 0; i < 3; ++i) {
        const int v = value[i].unicode() - u'0';
        // Returns the untouched input, dropping places already shifted in out, so a number is
        // never half converted.
        if (v < 0 || v > 9)
            return number;
        // Nothing carries to the next place: "907" plus "215" gives "112", from 11, 1 and 12
        // modulo 10.
        out[i] = QChar(u'0' + (number[i].unicode() - u'0' + v) % 10);
    }
    return out;
}

Result<QString> categoryOffset(const QString &category, const QStringList &forecast)
{
    const int k = categoryIndex(category);
    if (k == 0)
        return QStringLiteral("000");
    QString value;
    // Level k sits at index k - 1, and only the first three characters of a forecast count.
    if (k > 0 && k <= forecast.size())
        value = forecast[k - 1].left(3);
    if (value.size() == 3 && numberOf(value))
        return value;
    if (k < 0)
        return Failure(QStringLiteral("Vennor参数 \"") + quotePiece(category) +
                       QStringLiteral("\" 无法识别"));
    if (forecast.isEmpty())
        return Failure(QStringLiteral("没有Vennor预测值 (当前彩票没有开奖数据), 无法换算 ") +
                       quotePiece(category));
    // Reached both by a level beyond the end of forecast and by one whose entry is not three
    // digits.
    return Failure(QStringLiteral("Vennor参数 ") + quotePiece(category) +
                   QStringLiteral(" 没有预测值 (当前只有 Vennor1 至 Vennor") +
                   QString::number(forecast.size()) + QStringLiteral("), 无法换算"));
}

IntersectionOutcome intersectBases(const QList<IntersectionBase> &bases, const QStringList &forecast,
                                   IntersectionTolerance tolerance)
{
    IntersectionOutcome outcome;
    struct Working
    {
        NumberSet numbers;
        bool keep;
        bool tolerant;
    };
    std::vector<Working> working;
    for (const IntersectionBase &base : bases) {
        // Skipped before the offset is looked up, so a switched-off base with an unusable category
        // does not stop the run.
        if (base.use != u"1")
            continue;
        const Result<QString> value = categoryOffset(base.category, forecast);
        if (!value) {
            outcome.status = IntersectionOutcome::Status::NoOffset;
            outcome.message =
                QStringLiteral("交集 \"") + quotePiece(base.name) + QStringLiteral("\": ") + value.error();
            // No candidate has been tested yet, so numbers is still empty when one base lacks an
            // offset.
            return outcome;
        }
        QStringList converted;
        converted.reserve(base.numbers.size());
        for (const QString &n : base.numbers)
            converted.append(Add_Digit_Offset(n, *value));
        // Entries that are not numbers came through the offset unchanged and drop out here. A keep
        // text other than "1" means the result must not be in the base.
        working.push_back({numberSetOf(converted), base.keep == u"1", base.tolerant == u"1"});
    }
    if (working.empty()) {
        outcome.status = IntersectionOutcome::Status::NoneEnabled;
        outcome.message = QStringLiteral("请选择要交集的组合");
        return outcome;
    }
    for (int candidate = 0; candidate < 1000; ++candidate) {
        ToleranceTally tally = tolerance.on ? ToleranceTally(tolerance.beg, tolerance.end) : ToleranceTally();
        bool rejected = false;
        for (const Working &w : working) {
            // A base holding "123" with offset "100" contains 223; with keep off, candidate 223 is
            // the miss and 123 is not.
            const bool missed = w.numbers.test(size_t(candidate)) != w.keep;
            if (!tally.add(missed, w.tolerant && tolerance.on)) {
                rejected = true;
                break;
            }
        }
        if (!rejected && tally.accepted())
            outcome.numbers.append(numberText(candidate));
    }
    return outcome;
}

QStringList wordsOfMemo(const QStringList &lines)
{
    QStringList words;
    for (const QString &line : lines)
        words += Get_Fun_Class::Split_Str(QStringLiteral(" "), line);
    return words;
}

// Goes by length only, so a word such as "abc" is returned too.
QStringList Numbers_Of_Memo(const QStringList &lines)
{
    QStringList numbers;
    for (const QString &word : wordsOfMemo(lines))
        if (word.size() == 3)
            numbers.append(word);
    return numbers;
}

QStringList straightToGroup(const QStringList &words)
{
    QStringList groups;
    std::set<QString> seen;
    for (const QString &word : words) {
        if (!numberOf(word))
            continue;
        QString sorted = word;
        std::sort(sorted.begin(), sorted.end());
        // The set answers whether a group was seen while groups keeps the order of arrival: "312"
        // and "231" both sort to "123", and only the first adds it.
        if (seen.insert(sorted).second)
            groups.append(sorted);
    }
    return groups;
}

QStringList groupToStraight(const QStringList &words)
{
    std::vector<int> numbers;
    for (const QString &word : words) {
        if (!numberOf(word))
            continue;
        int d[3] = {word[0].unicode() - u'0', word[1].unicode() - u'0', word[2].unicode() - u'0'};
        // The tests below rely on this order: equal ends mean a triple, a pair lies side by side,
        // and next_permutation reaches all six arrangements only from the lowest one.
        std::sort(std::begin(d), std::end(d));
        const auto num = [](int a, int b, int c) { return a * 100 + b * 10 + c; };
        if (d[0] == d[2]) {
            numbers.push_back(num(d[0], d[1], d[2]));
        } else if (d[0] == d[1] || d[1] == d[2]) {
            // The pair and the single digit, the single in each place.
            const int pair = d[1];
            // In sorted order the middle digit belongs to the pair: 1, 1, 3 gives pair 1 and
            // single 3, hence 311, 131 and 113.
            const int single = d[0] == d[1] ? d[2] : d[0];
            numbers.insert(numbers.end(),
                           {num(single, pair, pair), num(pair, single, pair), num(pair, pair, single)});
        } else {
            do
                numbers.push_back(num(d[0], d[1], d[2]));
            while (std::next_permutation(std::begin(d), std::end(d)));
        }
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList out;
    out.reserve(qsizetype(numbers.size()));
    for (int n : numbers)
        out.append(numberText(n));
    return out;
}

// A value without three leading digits leaves each bet as it is and counts none as skipped, so
// take it from a successful categoryOffset. Equal bets stay separate entries.
DrawNumberConversion convertToDrawNumbers(const QStringList &bets, const QString &value)
{
    DrawNumberConversion result;
    std::vector<int> numbers;
    numbers.reserve(size_t(bets.size()));
    for (const QString &bet : bets) {
        const std::optional<int> n = numberOf(Add_Digit_Offset(bet, value));
        if (!n || !numberOf(bet)) {
            ++result.skipped;
            continue;
        }
        numbers.push_back(*n);
    }
    std::sort(numbers.begin(), numbers.end());
    for (int n : numbers)
        result.numbers.append(numberText(n));
    return result;
}

QString numberedFreeName(const QString &stem, int from, const QStringList &taken)
{
    for (int n = from;; ++n) {
        const QString name = stem + QString::number(n);
        if (!taken.contains(name))
            return name;
    }
}

QString freeSetName(const QString &wanted, const QStringList &taken)
{
    return taken.contains(wanted) ? numberedFreeName(wanted + u'-', 2, taken) : wanted;
}
