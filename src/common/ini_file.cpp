#include "common/ini_file.h"

#include "common/file_faults.h"
#include "common/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// "[name]" → name; anything else → null view.
QStringView sectionName(QStringView line)
{
    // "[]" passes the size test and gives an empty view that is not null, so callers must
    // recognise a header by isNull(), not by isEmpty().
    const QStringView t = line.trimmed();
    if (t.size() >= 2 && t.front() == QLatin1Char('[') && t.back() == QLatin1Char(']'))
        return t.mid(1, t.size() - 2);
    return {};
}

bool isComment(QStringView line)
{
    const QStringView t = line.trimmed();
    return t.isEmpty() || t.front() == QLatin1Char(';') || t.front() == QLatin1Char('#');
}

// Splits "key=value"; false for lines without '='.
bool splitEntry(QStringView line, QStringView &key, QStringView &value)
{
    // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c". A commented-out "; a=b"
    // has one too, hence the comment test.
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || isComment(line))
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    return true;
}

QString unreadable(const QString &path, const QString &reason)
{
    return QStringLiteral(
               "无法读取设置文件 %1: %2\n在能读取它之前，设置不会保存到这个文件，以免覆盖其中原有的设置。")
        .arg(QDir::toNativeSeparators(path), reason);
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{}

Result<QByteArray> IniFile::loadBytes() const
{
    if (const std::optional<QString> fault = FileFaults::readFault(m_path))
        return Failure(unreadable(m_path, *fault));
    QFile file(m_path);
    if (!file.exists() && !QFileInfo(m_path).isSymLink())
        return QByteArray(); // missing file: no lines, every key at its default
    if (!file.open(QIODevice::ReadOnly))
        return Failure(unreadable(m_path, file.errorString()));
    // A huge file or a device is no settings file; reading it would take
    // minutes or all memory.
    bool tooLarge = false;
    const std::optional<QByteArray> bytes = TextFile::readAllCapped(file, tooLarge);
    if (!bytes)
        return Failure(unreadable(
            m_path, tooLarge
                        ? QStringLiteral("文件太大(超过 %1 MB)").arg(TextFile::kMaxFileBytes / (1024 * 1024))
                        : file.errorString()));
    return *bytes;
}

Result<QStringList> IniFile::load() const
{
    const Result<QByteArray> bytes = loadBytes();
    if (!bytes)
        return Failure(bytes.error());
    return TextFile::splitLines(TextFile::decode(*bytes));
}

Status IniFile::check() const
{
    if (const Result<QStringList> lines = load(); !lines)
        return Failure(lines.error());
    return success();
}

QString IniFile::lookup(const QStringList &lines, const QString &section, const QString &key, bool *found)
{
    bool inSection = false;
    for (const QString &line : lines) {
        const QStringView name = sectionName(line);
        if (!name.isNull()) {
            // Set anew at each header, so a section that appears twice is searched in both places
            // and the first matching key wins.
            inSection = sameName(name, section);
            continue;
        }
        QStringView k, v;
        if (inSection && splitEntry(line, k, v) && sameName(k, key)) {
            if (found)
                *found = true;
            return v.toString();
        }
    }
    if (found)
        *found = false;
    return {};
}

// Replaces the key's first entry in the first section of that name, or adds one there. For "[A]",
// "x=1", "", "[B]", adding y to A moves insertAt to 1, then 2; the blank line leaves it and "[B]"
// ends the scan, so the entry goes in before the blank.
void IniFile::assign(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    const QString entry = key + QLatin1Char('=') + value;
    bool inSection = false;
    qsizetype insertAt = -1; // after the last non-blank line of the section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringView name = sectionName(lines.at(i));
        if (!name.isNull()) {
            // Later sections of the same name are not looked at; as lookup() takes the first
            // match, it still reads back the entry written here.
            if (inSection)
                break;
            inSection = sameName(name, section);
            if (inSection)
                insertAt = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        QStringView k, v;
        if (splitEntry(lines.at(i), k, v) && sameName(k, key)) {
            lines[i] = entry;
            return;
        }
        if (!lines.at(i).trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (insertAt >= 0) {
        lines.insert(insertAt, entry);
        return;
    }
    // insertAt is still -1 when no header matched, which includes the empty list of a missing
    // file.
    lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    lines.append(entry);
}

QString IniFile::readString(const QString &section, const QString &key, const QString &def) const
{
    bool found = false;
    // found keeps "key=" apart from a missing key: the first gives an empty string, the second
    // def.
    const QString v = lookup(load().valueOr({}), section, key, &found);
    return found ? v : def;
}

int IniFile::readInteger(const QString &section, const QString &key, int def) const
{
    bool ok = false;
    // An absent key, an empty value, "12a" and a number beyond int all fail toInt() and give def.
    const int v = readString(section, key).toInt(&ok);
    return ok ? v : def;
}

Status IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const Result<QByteArray> before = loadBytes();
    if (!before)
        return Failure(before.error());
    QStringList lines = TextFile::splitLines(TextFile::decode(*before));
    assign(lines, section, key, value);
    const QByteArray after = TextFile::encodeLines(lines);
    if (after == *before)
        return success();
    return TextFile::writeBytes(m_path, after);
}

Status IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

Status IniFile::removeKey(const QString &section, const QString &key)
{
    Result<QStringList> lines = load();
    if (!lines)
        return Failure(lines.error());
    bool inSection = false;
    bool removed = false;
    for (qsizetype i = 0; i < lines->size();) {
        const QStringView name = sectionName(lines->at(i));
        if (!name.isNull())
            inSection = sameName(name, section);
        QStringView k, v;
        if (inSection && name.isNull() && splitEntry(lines->at(i), k, v) && sameName(k, key)) {
            lines->removeAt(i);
            removed = true;
            continue;
        }
        ++i;
    }
    if (!removed)
        return success();
    return TextFile::writeLines(m_path, *lines);
}

bool IniFile::sectionExists(const QString &section) const
{
    const QStringList lines = load().valueOr({});
    for (const QString &line : lines) {
        const QStringView name = sectionName(line);
        if (!name.isNull() && sameName(name, section))
            return true;
    }
    return false;
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList keys;
    for (const auto &entry : readSectionEntries(section))
        keys.append(entry.first);
    return keys;
}

QList<std::pair<QString, QString>> IniFile::readSectionEntries(const QString &section) const
{
    QList<std::pair<QString, QString>> entries;
    bool inSection = false;
    const QStringList lines = load().valueOr({});
    for (const QString &line : lines) {
        const QStringView name = sectionName(line);
        if (!name.isNull()) {
            inSection = sameName(name, section);
            continue;
        }
        QStringView k, v;
        // Repeated keys each get their own pair, where lookup() would show only the first.
        if (inSection && splitEntry(line, k, v))
            entries.append({k.toString(), v.toString()});
    }
    return entries;
}
