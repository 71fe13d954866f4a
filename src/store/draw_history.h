#pragma once

#include "store/draw_store.h"

#include <QStringList>

// The current lottery and its draws, oldest first, as "issue number" lines.
struct DrawHistory
{
    LotteryInfo lottery;
    QStringList draws;

    QString lastIssue() const;
    QString lastNumber() const;
    // The three status texts: name, "第<issue>期 <number>", "共: <n> 期".
    QStringList statusTexts() const;
};

// Loads a lottery's draws. With an empty category the lottery is looked up
// by name first; when the name is not in the catalogue (renamed or deleted
// since it was remembered) the first lottery of the catalogue is loaded
// instead, so the program always starts on something the user can work
// with. Fails only when the store fails or the catalogue is empty.
Result<DrawHistory> Load_Lottery(DrawStore &store, const LotteryInfo &wanted);
