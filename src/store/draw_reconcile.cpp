#include "store/draw_reconcile.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <limits>

namespace {

bool isSevenDigit(qint64 issue)
{
    return issue >= 1000000 && issue <= 9999999;
}

bool sameYear(qint64 a, qint64 b)
{
    return !isSevenDigit(a) || !isSevenDigit(b) || a / 1000 == b / 1000;
}

QString gapText(qint64 previous, qint64 next)
{
    if (!sameYear(previous, next))
        return QStringLiteral("缺少 %1 之后至 %2 之前的各期").arg(previous).arg(next);
    if (next - previous == 2)
        return QStringLiteral("缺少 %1 期").arg(previous + 1);
    return QStringLiteral("缺少 %1 至 %2 期").arg(previous + 1).arg(next - 1);
}

// How far an answer whose newest draw is `newest` lags behind the stored
// draws. Within a year the issues tell; across a year end only the
// stored tail can, and beyond it only a lower bound is known.
QString behindText(qint64 newest, const QList<FetchedDraw> &tail)
{
    const qint64 stored = tail.last().issue;
    if (sameYear(newest, stored))
        return QStringLiteral("落后 %1 期").arg(stored - newest);
    const auto count =
        std::count_if(tail.begin(), tail.end(), [&](const FetchedDraw &d) { return d.issue > newest; });
    return newest >= tail.first().issue ? QStringLiteral("落后 %1 期").arg(count)
                                        : QStringLiteral("落后 %1 期以上").arg(count);
}

struct Item
{
    FetchedDraw draw;
    qsizetype source = 0; // index into the remaining answers
};

// Is an issue newer than every stored draw (any issue when none is stored)?
struct Newness
{
    bool anyStored = false;
    qint64 newestStored = 0;
    bool operator()(qint64 issue) const { return !anyStored || issue > newestStored; }
};

// The answers worth comparing; the empty ones and those behind the stored
// draws go to out.failures.
QList<const SourceAnswer *> usableAnswers(const QList<FetchedDraw> &storedTail,
                                          const QList<SourceAnswer> &answers, Reconciled &out)
{
    const bool anyStored = !storedTail.isEmpty();
    const qint64 newestStored = anyStored ? storedTail.last().issue : 0;
    QList<const SourceAnswer *> remaining;
    for (const SourceAnswer &answer : answers) {
        if (answer.draws.isEmpty()) {
            out.failures.append(answer.label + QStringLiteral(": 回答里没有任何一期"));
        } else if (anyStored && answer.draws.last().issue < newestStored) {
            // The label is joined rather than put in by arg(), so that a
            // "%1" in it can never be filled by the arg() calls after it.
            out.failures.append(answer.label + QStringLiteral(": 最新一期 %1, 比已存的 %2 %3")
                                                   .arg(answer.draws.last().issue)
                                                   .arg(newestStored)
                                                   .arg(behindText(answer.draws.last().issue, storedTail)));
        } else {
            remaining.append(&answer);
        }
    }
    return remaining;
}

// Compares every other answer with the draws merged so far: one that shares
// issues and differs on none adds its draws (and fills missing dates and
// test numbers) and is listed in agreeing. Returns the oldest new issue two
// answers disagree on.
qint64 mergeAgreeing(const QList<const SourceAnswer *> &remaining, qint64 windowStart, const Newness &isNew,
                     QMap<qint64, Item> &merged, QList<qsizetype> &agreeing, Reconciled &out)
{
    qint64 blocked = std::numeric_limits<qint64>::max();
    for (qsizetype k = 1; k < remaining.size(); ++k) {
        const SourceAnswer &answer = *remaining.at(k);
        bool shared = false;
        bool differs = false;
        for (const FetchedDraw &d : answer.draws) {
            const auto it = merged.constFind(d.issue);
            if (d.issue < windowStart || it == merged.cend())
                continue;
            shared = true;
            if (it->draw.number == d.number)
                continue;
            differs = true;
            out.disagreements.append(
                QStringLiteral("%1 期: %2 为 %3, %4 为 %5")
                    .arg(d.issue)
                    .arg(remaining.at(it->source)->label, it->draw.number, answer.label, d.number));
            if (isNew(d.issue))
                blocked = std::min(blocked, d.issue);
        }
        if (!shared || differs)
            continue;
        agreeing.append(k);
        for (const FetchedDraw &d : answer.draws) {
            if (d.issue < windowStart)
                continue;
            const auto it = merged.find(d.issue);
            if (it == merged.end()) {
                if (isNew(d.issue))
                    merged.insert(d.issue, {d, k});
                continue;
            }
            if (it->draw.date.isEmpty())
                it->draw.date = d.date;
            if (it->draw.testNumber.isEmpty())
                it->draw.testNumber = d.testNumber;
        }
    }
    return blocked;
}

void reportStoredConflicts(const QList<FetchedDraw> &storedTail, const QList<const SourceAnswer *> &remaining,
                           Reconciled &out)
{
    // A stored draw is never replaced; a source that says otherwise is
    // reported.
    QHash<qint64, QString> stored;
    for (const FetchedDraw &d : storedTail)
        stored.insert(d.issue, d.number);
    for (const SourceAnswer *answer : std::as_const(remaining)) {
        for (const FetchedDraw &d : answer->draws) {
            const auto it = stored.constFind(d.issue);
            if (it != stored.cend() && *it != d.number)
                out.storedConflicts.append(QStringLiteral("%1 期: 已存 %2, %3 为 %4 (保留已存的)")
                                               .arg(d.issue)
                                               .arg(*it, answer->label, d.number));
        }
    }
}

// The new draws in issue order up to a disagreement or a gap; returns the
// answers they came from.
QList<qsizetype> takeNewDraws(const QMap<qint64, Item> &merged, qint64 blocked, const Newness &isNew,
                              Reconciled &out)
{
    const bool anyStored = isNew.anyStored;
    const qint64 newestStored = isNew.newestStored;
    QList<qsizetype> contributors;
    bool hasPrevious = anyStored;
    qint64 previous = newestStored;
    for (auto it = merged.cbegin(); it != merged.cend(); ++it) {
        if (!isNew(it.key()))
            continue;
        if (it.key() >= blocked)
            break;
        if (hasPrevious && !isNextIssue(previous, it.key())) {
            out.gaps.append(gapText(previous, it.key()));
            break;
        }
        hasPrevious = true;
        out.newDraws.append(it->draw);
        if (!contributors.contains(it->source))
            contributors.append(it->source);
        previous = it.key();
    }
    return contributors;
}

} // namespace

bool isNextIssue(qint64 previous, qint64 next)
{
    if (next == previous + 1)
        return true;
    return isSevenDigit(previous) && isSevenDigit(next) && next % 1000 == 1 && next / 1000 > previous / 1000;
}

Reconciled reconcile(const QList<FetchedDraw> &storedTail, const QList<SourceAnswer> &answers)
{
    Reconciled out;
    const bool anyStored = !storedTail.isEmpty();
    const qint64 newestStored = anyStored ? storedTail.last().issue : 0;
    const Newness isNew{anyStored, newestStored};

    const QList<const SourceAnswer *> remaining = usableAnswers(storedTail, answers, out);
    if (remaining.isEmpty())
        return out;

    // Only issues from here on are compared.
    const QList<FetchedDraw> &firstDraws = remaining.first()->draws;
    const qint64 windowStart =
        anyStored ? storedTail.first().issue
                  : firstDraws.at(std::max<qsizetype>(0, firstDraws.size() - kCompareTail)).issue;

    // The draws so far, by issue: the first answer's compared and new ones,
    // then what agreeing answers add.
    QMap<qint64, Item> merged;
    for (const FetchedDraw &d : firstDraws)
        if (d.issue >= windowStart || isNew(d.issue))
            merged.insert(d.issue, {d, 0});

    // The answers that agree with the first, the first among them.
    QList<qsizetype> agreeing{0};
    const qint64 blocked = mergeAgreeing(remaining, windowStart, isNew, merged, agreeing, out);
    reportStoredConflicts(storedTail, remaining, out);
    QList<qsizetype> contributors = takeNewDraws(merged, blocked, isNew, out);
    std::sort(contributors.begin(), contributors.end());
    QStringList givers;
    for (const qsizetype k : std::as_const(contributors))
        givers.append(remaining.at(k)->label);
    out.givenBy = givers.join(QStringLiteral("、"));
    const qsizetype lead = contributors.isEmpty() ? 0 : contributors.first();
    for (const qsizetype k : std::as_const(agreeing))
        if (k != lead)
            out.checkedBy.append(remaining.at(k)->label);
    return out;
}
