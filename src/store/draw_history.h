#pragma once

#include "store/draw_store.h"

#include <QHash>
#include <QList>
#include <QStringList>

// What is known of a draw besides its issue and number.
struct DrawDetails
{
    QString date;       // "YYYY-MM-DD", or empty
    QString testNumber; // 试机号, or empty
    bool isEmpty() const { return date.isEmpty() && testNumber.isEmpty(); }
};

// The current lottery and its draws, oldest first, as "issue number" lines.
struct DrawHistory
{
    LotteryInfo lottery;
    QStringList draws;
    // The dates and test numbers of the draws that have any, by the value of
    // the issue. Most draws have none (the bundled histories carry no
    // dates), so a long history costs nothing here for them.
    QHash<qint64, DrawDetails> details = {};

    QString lastIssue() const;
    QString lastNumber() const;
    // What is known of the draw of this issue; empty when nothing is.
    DrawDetails detailsOf(const QString &issue) const;
    DrawDetails lastDetails() const { return detailsOf(lastIssue()); }
    // The three status texts: name, "第<issue>期 <number>" followed by the
    // date and "试机号 <digits>" where they are known, "共: <n> 期".
    QStringList statusTexts() const;

    // The draws with their details, oldest first.
    QList<DrawRecord> records() const;
};

// Loads a lottery's draws. With an empty category the lottery is looked up
// by name first; when the name is not in the catalogue (renamed or deleted
// since it was remembered) the first lottery of the catalogue is loaded
// instead, so the program always starts on something the user can work
// with. Fails only when the store fails or the catalogue is empty.
Result<DrawHistory> Load_Lottery(DrawStore &store, const LotteryInfo &wanted);
