#include "store/draw_reconcile.h"

#include "common/text_file.h"
#include "source_test_support.h"
#include "support/test_support.h"

#include <QDate>
#include <QMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The real 福彩3D draws of data/draws/fc3d.txt, by issue.
const QMap<qint64, QString> &realFc3d()
{
    static const QMap<qint64, QString> draws = [] {
        QMap<qint64, QString> out;
        const QStringList lines =
            TextFile::readLines(TestSupport::sourceFolder() + u"data/draws/fc3d.txt"_s).valueOr({});
        for (const QString &line : lines)
            out.insert(line.section(u' ', 0, 0).toLongLong(), line.section(u' ', 1, 1));
        return out;
    }();
    return draws;
}

const QString T = u"文本 data.17500.cn"_s;
const QString C = u"福彩JSON www.cwl.gov.cn"_s;
const QString L = u"列表 update.numyra.example"_s;

enum class Detail { Plain, Dated, DatedWithTestNumber };

// The bundled draws from..to. Dates count back one a day from 2026-08-22
// for 2026224 (earlier years get none); the test numbers are made up (the
// number's digits turned once).
QList<FetchedDraw> fc3d(qint64 from, qint64 to, Detail detail = Detail::Plain)
{
    QList<FetchedDraw> out;
    const QMap<qint64, QString> &real = realFc3d();
    for (auto it = real.lowerBound(from); it != real.cend() && it.key() <= to; ++it) {
        FetchedDraw d{it.key(), it.value(), {}, {}};
        if (detail != Detail::Plain && it.key() > 2026000)
            d.date = QDate(2026, 8, 22).addDays(it.key() - 2026224).toString(Qt::ISODate);
        if (detail == Detail::DatedWithTestNumber)
            d.testNumber = it.value().mid(1) + it.value().left(1);
        out.append(d);
    }
    return out;
}

QList<FetchedDraw> with(QList<FetchedDraw> draws, qint64 issue, const char *number)
{
    for (FetchedDraw &d : draws)
        if (d.issue == issue)
            d.number = QString::fromLatin1(number);
    return draws;
}

QList<FetchedDraw> without(QList<FetchedDraw> draws, qint64 issue)
{
    draws.removeIf([&](const FetchedDraw &d) { return d.issue == issue; });
    return draws;
}

} // namespace

TEST(DrawReconcile, AnswersAreWeighedAgainstEachOtherAndTheStoredDraws)
{
    const struct
    {
        const char *name;
        QList<FetchedDraw> tail;
        QList<SourceAnswer> answers;
        Reconciled expected;
    } cases[] = {
        {"no answers", fc3d(2026213, 2026220), {}, {}},
        {"new draws given by the first, checked by the second",
         fc3d(2026213, 2026220),
         {{T, fc3d(2026215, 2026224, Detail::DatedWithTestNumber)},
          {C, fc3d(2026219, 2026224, Detail::Dated)}},
         {.newDraws = fc3d(2026221, 2026224, Detail::DatedWithTestNumber), .givenBy = T, .checkedBy = {C}}},
        {"dates and test numbers missing in the first come from an agreeing later one",
         fc3d(2026213, 2026220),
         {{L, fc3d(2026213, 2026224)}, {T, fc3d(2026222, 2026224, Detail::DatedWithTestNumber)}},
         {.newDraws = fc3d(2026221, 2026221) + fc3d(2026222, 2026224, Detail::DatedWithTestNumber),
          .givenBy = L,
          .checkedBy = {T}}},
        {"up to date",
         fc3d(2026213, 2026224),
         {{T, fc3d(2026213, 2026224)}, {C, fc3d(2026220, 2026224)}},
         {.checkedBy = {C}}},
        {"a stale source is dropped and the next gives the draws",
         fc3d(2026213, 2026222),
         {{T, fc3d(2026213, 2026220)}, {C, fc3d(2026218, 2026224)}},
         {.newDraws = fc3d(2026223, 2026224),
          .givenBy = C,
          .failures = {T + u": 最新一期 2026220, 比已存的 2026222 落后 2 期"_s}}},
        {"a source stale across a year end, and one with nothing",
         fc3d(2025349, 2026002),
         {{T, fc3d(2025349, 2025350)}, {C, {}}},
         {.failures = {T + u": 最新一期 2025350, 比已存的 2026002 落后 3 期"_s,
                       C + u": 回答里没有任何一期"_s}}},
        {"a source stale beyond the stored tail",
         fc3d(2026001, 2026003),
         {{T, fc3d(2025349, 2025351)}},
         {.failures = {T + u": 最新一期 2025351, 比已存的 2026003 落后 3 期以上"_s}}},
        {"a missing run after the stored draws stores nothing",
         fc3d(2026213, 2026220),
         {{T, fc3d(2026224, 2026224)}},
         {.givenBy = {}, .gaps = {u"缺少 2026221 至 2026223 期"_s}}},
        {"a missing issue among the new draws stores what comes before it",
         fc3d(2026213, 2026220),
         {{T, without(fc3d(2026213, 2026224), 2026223)}},
         {.newDraws = fc3d(2026221, 2026222), .givenBy = T, .gaps = {u"缺少 2026223 期"_s}}},
        {"a year end: the year's first issue follows any issue of the year before",
         fc3d(2025349, 2025350),
         {{T, fc3d(2026001, 2026003)}},
         {.newDraws = fc3d(2026001, 2026003), .givenBy = T}},
        {"a missing run across a year end",
         fc3d(2025349, 2025351),
         {{T, fc3d(2026002, 2026003)}},
         {.gaps = {u"缺少 2025351 之后至 2026002 之前的各期"_s}}},
        {"two sources disagreeing on one issue: neither it nor anything after it is stored",
         fc3d(2026213, 2026220),
         {{T, fc3d(2026213, 2026224)}, {C, with(fc3d(2026219, 2026224), 2026223, "949")}},
         {.newDraws = fc3d(2026221, 2026222),
          .givenBy = T,
          .disagreements = {u"2026223 期: "_s + T + u" 为 948, "_s + C + u" 为 949"_s}}},
        {"a later source carries on past a first that lags a day",
         fc3d(2026213, 2026220),
         {{T, fc3d(2026213, 2026222)}, {C, fc3d(2026219, 2026224, Detail::Dated)}},
         {.newDraws = fc3d(2026221, 2026222, Detail::Dated) + fc3d(2026223, 2026224, Detail::Dated),
          .givenBy = T + u"、"_s + C,
          .checkedBy = {C}}},
        {"a first source that is only up to date: the later one gives the draws",
         fc3d(2026213, 2026222),
         {{T, fc3d(2026213, 2026222)}, {C, fc3d(2026219, 2026224)}},
         {.newDraws = fc3d(2026223, 2026224), .givenBy = C, .checkedBy = {T}}},
        {"a later source that disagrees carries nothing on",
         fc3d(2026213, 2026220),
         {{T, fc3d(2026213, 2026222)}, {C, with(fc3d(2026219, 2026224), 2026220, "374")}},
         {.newDraws = fc3d(2026221, 2026222),
          .givenBy = T,
          .disagreements = {u"2026220 期: "_s + T + u" 为 373, "_s + C + u" 为 374"_s},
          .storedConflicts = {u"2026220 期: 已存 373, "_s + C + u" 为 374 (保留已存的)"_s}}},
        {"a fetched draw never replaces a stored (typed-in) one",
         with(fc3d(2026213, 2026220), 2026219, "252"),
         {{T, fc3d(2026215, 2026222)}},
         {.newDraws = fc3d(2026221, 2026222),
          .givenBy = T,
          .storedConflicts = {u"2026219 期: 已存 252, "_s + T + u" 为 225 (保留已存的)"_s}}},
        {"differences older than the stored tail are never compared",
         fc3d(2026219, 2026220),
         {{T, fc3d(2026213, 2026222)},
          {C, with(with(fc3d(2026213, 2026222), 2026214, "546"), 2026218, "000")}},
         {.newDraws = fc3d(2026221, 2026222), .givenBy = T, .checkedBy = {C}}},
        {"an empty lottery takes everything the first gives",
         {},
         {{T, fc3d(2026213, 2026224)}, {C, fc3d(2026220, 2026224)}},
         {.newDraws = fc3d(2026213, 2026224), .givenBy = T, .checkedBy = {C}}},
        {"an empty lottery compares the first's newest draws only",
         {},
         {{T, fc3d(2026150, 2026224)}, {C, with(fc3d(2026150, 2026224), 2026194, "000")}},
         {.newDraws = fc3d(2026150, 2026224), .givenBy = T, .checkedBy = {C}}},
        {"an empty lottery: a difference among the first's newest draws",
         {},
         {{T, fc3d(2026150, 2026224)}, {C, with(fc3d(2026150, 2026224), 2026195, "000")}},
         {.newDraws = fc3d(2026150, 2026194),
          .givenBy = T,
          .disagreements = {u"2026195 期: "_s + T + u" 为 275, "_s + C + u" 为 000"_s}}},
        {"an empty lottery: only gaps between the fetched draws count",
         {},
         {{T, without(fc3d(2026213, 2026224), 2026217)}},
         {.newDraws = fc3d(2026213, 2026216), .givenBy = T, .gaps = {u"缺少 2026217 期"_s}}},
    };
    for (const auto &c : cases) {
        const Reconciled r = reconcile(c.tail, c.answers);
        EXPECT_EQ(r.newDraws, c.expected.newDraws) << c.name;
        EXPECT_EQ(r.givenBy, c.expected.givenBy) << c.name;
        EXPECT_EQ(r.checkedBy, c.expected.checkedBy) << c.name;
        EXPECT_EQ(r.gaps, c.expected.gaps) << c.name;
        EXPECT_EQ(r.disagreements, c.expected.disagreements) << c.name;
        EXPECT_EQ(r.storedConflicts, c.expected.storedConflicts) << c.name;
        EXPECT_EQ(r.failures, c.expected.failures) << c.name;
    }
}

TEST(DrawReconcile, TheNextIssueIsOneMoreOrTheFirstOfALaterYear)
{
    const struct
    {
        qint64 previous, next;
        bool expected;
    } cases[] = {
        {2026223, 2026224, true},  {2026223, 2026225, false}, {2025351, 2026001, true},
        {2025120, 2026001, true},  {2025351, 2026002, false}, {2026001, 2026001, false},
        {2026001, 2025351, false}, {99, 100, true},           {99, 101, false},
        {999, 1001, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isNextIssue(c.previous, c.next), c.expected) << c.previous << " → " << c.next;
}
