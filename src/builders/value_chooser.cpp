/*
 * Turns a number span or a word list into chooser items, works out which are already in the
 * current text, and joins the ticked ones back into text. chooserTicks and chooserResult pair
 * items and ticks by index, so both must be given the same list in the same order.
 */
#include "builders/value_chooser.h"

#include "attributes/get_fun_class.h"

namespace Builders {

QString anyTwoDigitCodes()
{
    QStringList codes;
    for (int a = 0; a <= 9; ++a)
        for (int b = a; b <= 9; ++b)
            codes.append(QString::number(a) + QString::number(b));
    return codes.join(u' ');
}

QStringList chooserItems(int start, int end, const QString &list, bool pad)
{
    const QStringList words = Get_Fun_Class::Split_Str(QStringLiteral(" "), list);
    if (!words.isEmpty())
        return words;
    QStringList items;
    // With pad, 3 becomes "03", while 10 and -1 stay as they are.
    for (int v = start; v <= end; ++v)
        items.append(pad && v >= 0 && v <= 9 ? u'0' + QString::number(v) : QString::number(v));
    return items;
}

QList<bool> chooserTicks(const QStringList &items, const QString &current)
{
    QList<bool> ticks;
    ticks.reserve(items.size());
    for (const QString &item : items)
        ticks.append(Get_Fun_Class::Has_Word(item, current));
    return ticks;
}

QString chooserResult(const QStringList &items, const QList<bool> &ticked)
{
    QStringList out;
    for (int i = 0; i < items.size() && i < ticked.size(); ++i)
        if (ticked.at(i))
            out.append(items.at(i));
    return out.join(u' ');
}

} // namespace Builders
