#include "updater/update_list.h"

#include "common/text_file.h"
#include "common/text_pieces.h"

#include <QCryptographicHash>

namespace {

bool isHexSha256(const QString &text)
{
    // Capital letters fail, so the caller lowers the text first. That spelling is also what
    // toHex() produces, which lets checksumMatches compare the two directly.
    if (text.size() != 64)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f')))
            return false;
    }
    return true;
}

} // namespace

UpdateEntry parseUpdateLine(const QString &line)
{
    UpdateEntry entry;
    const QStringList pieces = Split_Str(QStringLiteral("="), line);
    if (pieces.isEmpty())
        return entry; // Blank
    entry.remotePath = pieces.at(0).trimmed();
    if (pieces.size() < 2) {
        entry.kind = UpdateEntry::Kind::NoLocalName;
        return entry;
    }
    entry.kind = UpdateEntry::Kind::File;
    entry.localName = pieces.at(1).trimmed();
    if (pieces.size() >= 3) {
        entry.sha256 = pieces.at(2).trimmed().toLower();
        entry.checksumValid = isHexSha256(entry.sha256);
    }
    return entry;
}

QList<UpdateEntry> parseUpdateList(const QString &text)
{
    QList<UpdateEntry> entries;
    for (const QString &line : TextFile::splitLines(text)) {
        if (!line.isEmpty())
            entries.append(parseUpdateLine(line));
    }
    return entries;
}

bool checksumMatches(const UpdateEntry &entry, const QByteArray &bytes)
{
    if (entry.sha256.isEmpty() || !entry.checksumValid)
        return false;
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() == entry.sha256.toLatin1();
}
