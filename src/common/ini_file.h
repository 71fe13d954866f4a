#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// A Windows-style settings file ("[section]", "key=value") in GBK, shared
// with other tools and with the updater. Every read looks at the file on
// disk and every write rewrites it at once (atomically), so two programs or
// two objects on the same file never work from a stale copy. Lines we do
// not understand (comments, unknown sections and keys) are kept as they are.
// Section and key names compare without regard to ASCII letter case.
// A file that exists but cannot be read (no permission, an I/O error, a
// folder in its place) reads as defaults, but is never written: a write
// would replace every setting in it by the one key being written.
// The settings file of Numyra, Update and Print, in the program folder.
inline const QString kSettingsFileName = QStringLiteral("Sys_Set.ini");

class IniFile
{
  public:
    explicit IniFile(QString path);

    const QString &path() const { return m_path; }

    // Fails, with a message naming the file, while the file exists but
    // cannot be read; a missing file is fine (every key at its default).
    Status check() const;

    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    int readInteger(const QString &section, const QString &key, int def = 0) const;
    // Fail, with a message naming the file, when it cannot be read or written.
    // A write that would leave every byte of the file as it is writes
    // nothing: each start names its lottery again, and a rewrite waits for
    // the disk (a sync) however busy it is.
    Status writeString(const QString &section, const QString &key, const QString &value);
    Status writeInteger(const QString &section, const QString &key, int value);
    // Removes a key (every entry of it in the section); a key that is not
    // there leaves the file untouched.
    Status removeKey(const QString &section, const QString &key);

    bool sectionExists(const QString &section) const;
    // Keys of a section in file order (used for data files such as the
    // theoretical counts of the statistics).
    QStringList readSection(const QString &section) const;
    // The key=value entries of a section in file order, read in one pass.
    QList<std::pair<QString, QString>> readSectionEntries(const QString &section) const;

    // Editing of a text already in memory; the file variants call these.
    static QString lookup(const QStringList &lines, const QString &section, const QString &key,
                          bool *found = nullptr);
    static void assign(QStringList &lines, const QString &section, const QString &key, const QString &value);

  private:
    // The file's bytes; empty for a missing file.
    Result<QByteArray> loadBytes() const;
    Result<QStringList> load() const;
    QString m_path;
};
