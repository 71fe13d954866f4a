#pragma once

#include "store/draw_sources.h"

#include <QStringList>

// The answers of several sources weighed against each other and against
// the stored draws, so that only draws that fit are stored: nothing a
// source disagrees on, nothing after a missing issue, and never a change
// of a stored draw (the player may have typed it in).

// A source that answered: its label (DrawSource::label) and its draws,
// ascending by issue.
struct SourceAnswer
{
    QString label;
    QList<FetchedDraw> draws;
};

// (The members' empty initialisers let a test name only the members a
// case fills.)
struct Reconciled
{
    // To store: ascending, each newer than the newest stored, with no
    // missing issue before or between them.
    QList<FetchedDraw> newDraws{};
    // The sources whose draws they are, joined by "、" in order of trust:
    // normally one, a second when it carries on past a first one that lags
    // behind (empty when there are no new draws).
    QString givenBy{};
    // The other sources that agreed, on every issue they share with the
    // draws (at least one), with the source first named in givenBy (or
    // with the first answer when there are no new draws).
    QStringList checkedBy{};
    QStringList gaps{};            // e.g. "缺少 2026225 至 2026230 期"
    QStringList disagreements{};   // e.g. "2026226 期: 文本 a.cn 为 123, 福彩JSON b.cn 为 124"
    QStringList storedConflicts{}; // e.g. "2026220 期: 已存 123, 文本 a.cn 为 124 (保留已存的)"
    QStringList failures{};        // answers left out here, each "label: reason"
};

// How many of the newest stored draws the caller gives reconcile.
inline constexpr int kCompareTail = 30;

// True when next is the issue right after previous: previous + 1, or for
// seven-digit issues YYYYNNN the first issue of a later year (YYYY001).
bool isNextIssue(qint64 previous, qint64 next);

// storedTail: the newest stored draws (up to kCompareTail), ascending.
// answers: the sources that answered, in order of trust.
//
// An answer whose newest draw is older than the newest stored is stale
// and left out (failures). The first remaining answer gives the draws;
// each further one checks them on the issues both have from the oldest of
// storedTail on (whole-history files number some early years differently,
// so older issues are never compared; with no stored draws, the first
// answer's newest kCompareTail issues are compared). An issue on which
// two disagree is not stored, nor anything after it. A further answer
// that agrees on every shared issue adds the new issues the draws lack
// (a first source that lags a day) and the dates and test numbers they
// lack. With no stored draws, every draw of the first answer is new.
Reconciled reconcile(const QList<FetchedDraw> &storedTail, const QList<SourceAnswer> &answers);
