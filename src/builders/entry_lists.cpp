/*
 * Checks what was entered for one list entry and lays it out as the cells of its row. An entry
 * with an empty part is refused with a message and no cells; whether the digits themselves make
 * sense is not checked here.
 */
#include "builders/entry_lists.h"

namespace Builders {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

Result<QStringList> positionEntry(const QString &hundreds, const QString &tens, const QString &units,
                                  const QString &positions, bool keep, bool tolerant)
{
    if (hundreds.isEmpty() || tens.isEmpty() || units.isEmpty())
        return Failure(QStringLiteral("复式输入格式不正确!"));
    if (positions.isEmpty())
        return Failure(QStringLiteral("请设置中出位置!"));
    // The cells follow PositionEntryCell, and the leading "1" marks the entry as used. Digits
    // "12", "3" and "45" give the content "12/3/45".
    return QStringList{QStringLiteral("1"), hundreds + u'/' + tens + u'/' + units, positions, flag(keep),
                       flag(tolerant)};
}

Result<QStringList> groupEntry(const QString &digits, const QString &hits, bool once, bool keep,
                               bool tolerant)
{
    if (digits.isEmpty() || hits.isEmpty())
        return Failure(QStringLiteral("号码组输入格式不正确!"));
    // The order is that of GroupEntryCell; inserting a cell here means changing the enum with it.
    return QStringList{QStringLiteral("1"), digits, hits, flag(once), flag(keep), flag(tolerant)};
}

QString Spread_Chars(const QString &text)
{
    QString out;
    out.reserve(text.size() * 2);
    for (QChar c : text)
        out += QString(c) + u' ';
    return out;
}

} // namespace Builders
