#include "filter/number_sets.h"

#include "filter/number_file.h"
#include "support/print_to.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Leaves the use flag at the type's own default, which the tests rely on to count as switched on;
// a test that wants a base off sets the flag to 0 itself.
IntersectionBase base(const QStringList &numbers, const QString &keep = u"1"_s,
                      const QString &tolerant = u"0"_s, const QString &category = u"开奖号码"_s)
{
    IntersectionBase b;
    b.name = u"D0"_s;
    b.category = category;
    b.numbers = numbers;
    b.keep = keep;
    b.tolerant = tolerant;
    return b;
}

// Entry k - 1 is the forecast of category Vennor k, so Vennor2 moves numbers by 159 and Vennor7 is
// the first category without a value. Expected results below depend on both the order and the
// length of this list.
const QStringList kForecast = {u"381"_s, u"159"_s, u"000"_s, u"907"_s, u"246"_s, u"555"_s};

} // namespace

TEST(Intersection, SingleBaseKeepsOrExcludesIt)
{
    const IntersectionOutcome kept = intersectBases({base({u"123"_s})}, kForecast, {});
    EXPECT_EQ(kept.numbers, QStringList{u"123"_s});

    const IntersectionOutcome excluded = intersectBases({base({u"123"_s}, u"0"_s)}, kForecast, {});
    QStringList others = allNumberTexts();
    others.removeOne(u"123"_s);
    EXPECT_EQ(excluded.numbers, others);
}

TEST(Intersection, TolerantBaseWithinTheTotalRange)
{
    // The first base is strict and the second tolerant. Under 0 to 1 the number 001 passes with
    // one tolerated miss, while 777 misses the strict base and is rejected. Under 1 to 1 the
    // number 002 drops out, because it misses nothing. With a single tolerant base the count
    // cannot exceed one, so 2 to 5 accepts nothing.
    const QStringList a = {u"001"_s, u"002"_s, u"003"_s, u"500"_s};
    const QStringList b = {u"002"_s, u"777"_s};
    const QList<IntersectionBase> bases = {base(a), base(b, u"1"_s, u"1"_s)};
    EXPECT_EQ(intersectBases(bases, kForecast, {true, 0, 1}).numbers, a);
    EXPECT_EQ(intersectBases(bases, kForecast, {true, 1, 1}).numbers,
              (QStringList{u"001"_s, u"003"_s, u"500"_s}));
    // Without the total tolerance the tolerant flag counts for nothing.
    EXPECT_EQ(intersectBases(bases, kForecast, {false, 0, 1}).numbers, QStringList{u"002"_s});
    // A range the misses can never reach.
    EXPECT_TRUE(intersectBases(bases, kForecast, {true, 2, 5}).numbers.isEmpty());
}

TEST(Intersection, VennorBaseIsTurnedIntoDrawNumbers)
{
    // Digits are added one by one modulo 10 with no carry: 951 and 159 give 10, 10 and 10, hence
    // 000. A text that is not three long comes back unchanged.
    EXPECT_EQ(Add_Digit_Offset(u"000"_s, u"159"_s), u"159"_s);
    EXPECT_EQ(Add_Digit_Offset(u"951"_s, u"159"_s), u"000"_s);
    EXPECT_EQ(Add_Digit_Offset(u"12"_s, u"159"_s), u"12"_s);
    EXPECT_EQ(Add_Digit_Offset(u"123"_s, u"15904"_s), u"272"_s); // five-digit forecast: first three

    const IntersectionOutcome seen =
        intersectBases({base({u"000"_s, u"951"_s}, u"1"_s, u"0"_s, u"Vennor2"_s)}, kForecast, {});
    // The entry 000 stands for 159 and 951 for 000; the result lists them in ascending order, not
    // in the order of the base.
    EXPECT_EQ(seen.numbers, (QStringList{u"000"_s, u"159"_s}));
}

TEST(Intersection, RefusesWhatItCannotCompute)
{
    IntersectionBase off = base({u"123"_s});
    off.use = u"0"_s;
    const IntersectionOutcome none = intersectBases({off}, kForecast, {});
    EXPECT_EQ(none.status, IntersectionOutcome::Status::NoneEnabled);
    EXPECT_EQ(none.message, u"请选择要交集的组合"_s);

    // Six forecasts: Vennor7 has no value; the message names the base and category.
    IntersectionBase high = base({u"123"_s}, u"1"_s, u"0"_s, u"Vennor7"_s);
    high.name = u"D7"_s;
    const IntersectionOutcome refused = intersectBases({base({u"123"_s}), high}, kForecast, {});
    EXPECT_EQ(refused.status, IntersectionOutcome::Status::NoOffset);
    EXPECT_TRUE(refused.numbers.isEmpty());
    EXPECT_TRUE(refused.message.contains(u"D7"_s));
    EXPECT_TRUE(refused.message.contains(u"Vennor7"_s));
    // With no forecasts at all even the first Vennor category has no value.
    EXPECT_EQ(intersectBases({base({u"123"_s}, u"1"_s, u"0"_s, u"Vennor1"_s)}, {}, {}).status,
              IntersectionOutcome::Status::NoOffset);
    // A switched-off base with an impossible category does not matter.
    high.use = u"0"_s;
    EXPECT_EQ(intersectBases({base({u"123"_s}), high}, kForecast, {}).numbers, QStringList{u"123"_s});
}

TEST(Intersection, EmptyBaseKeepsNothing)
{
    // An enabled base without numbers is still a valid condition that every candidate misses, so
    // the status is Done and not NoneEnabled.
    const IntersectionOutcome out = intersectBases({base({})}, kForecast, {});
    EXPECT_EQ(out.status, IntersectionOutcome::Status::Done);
    EXPECT_TRUE(out.numbers.isEmpty());
}

// Straight from the rule, entry by entry through the lists, against the
// set-based implementation on random bases.
TEST(Intersection, AgreesWithAListBasedReading)
{
    // The fixed seed lets a failing round be run again.
    QRandomGenerator rng(20261215);
    for (int round = 0; round < 60; ++round) {
        QList<IntersectionBase> bases;
        const int count = rng.bounded(1, 5);
        for (int i = 0; i < count; ++i) {
            QStringList numbers;
            const int size = rng.bounded(0, 400);
            for (int k = 0; k < size; ++k)
                numbers.append(u"%1"_s.arg(rng.bounded(1000), 3, 10, QLatin1Char('0')));
            // Now and then a word that is no number is mixed in; it can equal no candidate and
            // must not disturb the others.
            if (rng.bounded(10) == 0)
                numbers.append(u"ab"_s);
            // Categories are drawn from 0 to 6, which the six forecasts cover, so no round can end
            // in NoOffset.
            IntersectionBase b = base(numbers, rng.bounded(2) ? u"1"_s : u"0"_s,
                                      rng.bounded(2) ? u"1"_s : u"0"_s, categoryText(rng.bounded(7)));
            b.use = rng.bounded(5) ? u"1"_s : u"0"_s;
            bases.append(b);
        }
        // The start can exceed the end, such as 2 and 0; when the tolerance is on, such a range
        // accepts nothing.
        const IntersectionTolerance tol{rng.bounded(2) == 1, rng.bounded(3), rng.bounded(4)};

        // Each enabled base read as the list of draw numbers it stands for
        // (its entries moved by its category's forecast), once per round.
        QList<QStringList> lists;
        for (const IntersectionBase &b : bases) {
            // A switched-off base still gets an empty list, so that lists[i] and bases[i] stay in
            // step.
            QStringList list;
            if (b.use == u"1") {
                // The number follows the six letters of Vennor. Category 0 is moved by 000, which
                // changes nothing.
                const int k = b.category == u"开奖号码" ? 0 : b.category.mid(6).toInt();
                const QString v = k == 0 ? u"000"_s : kForecast[k - 1];
                for (const QString &n : b.numbers) {
                    QString m = n;
                    if (n.size() == 3)
                        for (int p = 0; p < 3; ++p)
                            m[p] = QChar(u'0' + (n[p].unicode() - u'0' + v[p].unicode() - u'0') % 10);
                    list.append(m);
                }
            }
            lists.append(list);
        }

        QStringList expected;
        bool anyEnabled = false;
        for (const QString &candidate : allNumberTexts()) {
            int misses = 0;
            bool rejected = false;
            for (qsizetype i = 0; i < bases.size(); ++i) {
                const IntersectionBase &b = bases[i];
                if (b.use != u"1")
                    continue;
                anyEnabled = true;
                // A kept base is missed by a candidate it lacks, an excluded base by one it
                // contains. The miss is merely counted if both the base and the total tolerance
                // allow it; otherwise it rejects outright.
                if (lists[i].contains(candidate) != (b.keep == u"1")) {
                    if (b.tolerant == u"1" && tol.on)
                        ++misses;
                    else
                        rejected = true;
                }
            }
            // The lower bound matters too: with a start of 1, a candidate without any miss is left
            // out.
            if (!rejected && (!tol.on || (tol.beg <= misses && misses <= tol.end)))
                expected.append(candidate);
        }
        const IntersectionOutcome got = intersectBases(bases, kForecast, tol);
        // With every base off nothing rejects a candidate, so the expected list has no meaning
        // here; the implementation refuses, and only its status is compared.
        if (!anyEnabled) {
            EXPECT_EQ(got.status, IntersectionOutcome::Status::NoneEnabled);
            continue;
        }
        ASSERT_EQ(got.numbers, expected) << "round " << round;
    }
}

TEST(MemoNumbers, WordsAndLayout)
{
    const QStringList memo = {u"123 45 6789 012 "_s, u"  abc 12 345"_s};
    // Only words of exactly three characters count, and they need not be digits, so abc stays
    // while 45 and 6789 go.
    EXPECT_EQ(Numbers_Of_Memo(memo), (QStringList{u"123"_s, u"012"_s, u"abc"_s, u"345"_s}));
    EXPECT_EQ(wordsOfMemo({u"12 345"_s}), (QStringList{u"12"_s, u"345"_s}));

    // Re-laid three per line, order unchanged.
    const QStringList numbers = Numbers_Of_Memo({u"001 002 003 004 005 006 007 008 009 010"_s, u"011 "_s});
    EXPECT_EQ(Write_Number_Lines(numbers, 3),
              (QStringList{u"001 002 003"_s, u"004 005 006"_s, u"007 008 009"_s, u"010 011 "_s}));
}

TEST(GroupForms, StraightToGroupAndBack)
{
    // Sorting the digits gives the group form, so all three words fall together into one 123. A
    // word with a non-digit, such as x12, is dropped.
    EXPECT_EQ(straightToGroup({u"321"_s, u"123"_s, u"312"_s}), QStringList{u"123"_s});
    EXPECT_EQ(straightToGroup({u"990"_s, u"x12"_s, u"909"_s, u"555"_s}), (QStringList{u"099"_s, u"555"_s}));

    // Each group yields its distinct arrangements: three with a pair, six with different digits,
    // one for a triple. The digits need not come sorted, as 221 gives the same as 122.
    const struct
    {
        const char16_t *group;
        QStringList straight;
    } cases[] = {
        {u"112", {u"112"_s, u"121"_s, u"211"_s}},
        {u"122", {u"122"_s, u"212"_s, u"221"_s}},
        {u"221", {u"122"_s, u"212"_s, u"221"_s}},
        {u"123", {u"123"_s, u"132"_s, u"213"_s, u"231"_s, u"312"_s, u"321"_s}},
        {u"777", {u"777"_s}},
        {u"1x2", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(groupToStraight({QString::fromUtf16(c.group)}), c.straight)
            << c.straight.join(u' ').toStdString();
    // Sorted over all words, duplicates kept.
    EXPECT_EQ(groupToStraight({u"777"_s, u"112"_s, u"121"_s}),
              (QStringList{u"112"_s, u"112"_s, u"121"_s, u"121"_s, u"211"_s, u"211"_s, u"777"_s}));
}

TEST(DrawNumbers, ConvertedAndSorted)
{
    // The offset turns 951 into 000, 000 into 159 and 500 into 659. Unlike Add_Digit_Offset, which
    // hands 12 back, the conversion leaves it out and counts it as skipped.
    const DrawNumberConversion c = convertToDrawNumbers({u"951"_s, u"000"_s, u"12"_s, u"500"_s}, u"159"_s);
    EXPECT_EQ(c.numbers, (QStringList{u"000"_s, u"159"_s, u"659"_s}));
    EXPECT_EQ(c.skipped, 1);
    EXPECT_EQ(convertToDrawNumbers({u"090"_s, u"009"_s}, u"000"_s).numbers,
              (QStringList{u"009"_s, u"090"_s}));
}

TEST(Categories, TextsAndOffsets)
{
    EXPECT_EQ(categoryText(0), u"开奖号码"_s);
    EXPECT_EQ(categoryText(18), u"Vennor18"_s);
    for (int k = 0; k <= kMaxVennorCategory; ++k)
        EXPECT_EQ(categoryIndex(categoryText(k)), k);
    // Only the exact spelling that categoryText writes is accepted: a leading zero, a lower-case
    // first letter or a digit outside ASCII makes the text unknown.
    for (const QString &bad : {u"Vennor"_s, u"Vennor07"_s, u"Vennorx"_s, u"vennor1"_s, u""_s, u"Vennor١"_s})
        EXPECT_EQ(categoryIndex(bad), -1) << bad.toStdString();

    // Draw numbers need no forecast, so an empty list is no failure here.
    EXPECT_EQ(categoryOffset(u"开奖号码"_s, {}).valueOr({}), u"000"_s);
    EXPECT_EQ(categoryOffset(u"Vennor6"_s, kForecast).valueOr({}), u"555"_s);
    const Result<QString> missing = categoryOffset(u"Vennor18"_s, kForecast);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.error().contains(u"Vennor18"_s));
    EXPECT_TRUE(missing.error().contains(u"Vennor6"_s)); // tells which categories there are
}

TEST(SetNames, ProposedNamesAreNeverTaken)
{
    const QStringList taken = {QStringLiteral("D0"), QStringLiteral("D0-2"), QStringLiteral("交集2")};
    EXPECT_EQ(freeSetName(QStringLiteral("D1"), taken), QStringLiteral("D1"));
    EXPECT_EQ(freeSetName(QStringLiteral("D0"), taken), QStringLiteral("D0-3"));
    EXPECT_EQ(numberedFreeName(QStringLiteral("交集"), 1, taken), QStringLiteral("交集1"));
    EXPECT_EQ(numberedFreeName(QStringLiteral("交集"), 2, taken), QStringLiteral("交集3"));
}
