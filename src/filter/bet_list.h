#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The bet list (投注结果): three-digit numbers generated from one digit set
// per position and a bet type, edited by hand and kept as text files.

enum class BetType {
    Group3 = 1, // 组3直选: exactly two different digits
    Group6 = 2, // 组6直选: three different digits
    All = 3,    // 所有组合
};

// Whether a number of three digits belongs to the bet type.
bool Bet_Type_Accepts(BetType type, QStringView number);

// Every hundreds digit b of hundreds, every tens digit s of tens, every
// units digit g of units, in the order the sets give them: b s g when the
// bet type accepts it. The sets are digit strings ("13579").
QStringList betsFromDigits(const QString &hundreds, const QString &tens, const QString &units, BetType type);

// The 16 items of the quick-selection combos, "选号" first.
const QStringList &quickSelectionItems();

// The digits an item selects, as a digit string. current is the position's
// selection now (only "反选" reads it); an unknown item selects nothing.
QString quickSelectionDigits(const QString &item, const QString &current);

// The digits of a digit string as blank-separated words ("1 3 5"), the
// form the value grids are marked with.
QString digitWords(const QString &digits);

// A typed number: its decimal digits when exactly three remain after
// dropping every other character ("1-2-3" → "123"), else nothing.
std::optional<QString> normalizeBetInput(const QString &typed);

// The lines of a saved bet list: one per entry, its characters separated
// by single blanks ("012" → "0 1 2").
QStringList betFileLines(const QStringList &numbers);

// The file a save dialog's answer stands for: ".txt" is appended when the
// file's name has no ".".
QString betFileName(const QString &chosen);
