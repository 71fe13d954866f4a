#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The lists of the value chooser "请选择" and what it returns.
namespace Builders {

// The 55 unordered two-digit codes of 任意二码 (first digit not above the
// second), blank-separated.
QString anyTwoDigitCodes();

// The items: the words of list when it has any (taken as they are);
// otherwise the integers start … end (none when end < start), with pad
// the values 0 … 9 written with a leading "0".
QStringList chooserItems(int start, int end, const QString &list, bool pad);
// For each item: ticked when it is a whole word of current.
QList<bool> chooserTicks(const QStringList &items, const QString &current);
// The ticked items in order, blank-separated.
QString chooserResult(const QStringList &items, const QList<bool> &ticked);

} // namespace Builders
