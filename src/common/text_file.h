#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <optional>

class QSaveFile;

// Every text file Numyra reads or writes goes through here. Users exchange
// files with other tools that write the Chinese ANSI code page (GBK) with
// CR LF; we read UTF-8 too, because Linux editors write it by default.
namespace TextFile {

// True when the platform's GBK converter is usable. Checked at start-up:
// without it every file would be mangled, so the program refuses to run.
bool gbkAvailable();

// UTF-8 (with or without BOM) when the bytes are strictly valid UTF-8,
// otherwise GBK. Plain ASCII reads the same either way.
QString decode(const QByteArray &bytes);
QByteArray encodeGbk(QStringView text);
QString decodeGbk(const QByteArray &bytes);

// Splits at CR LF or LF (a lone CR also ends a line). A final line break
// does not produce an empty last line.
QStringList splitLines(const QString &text);

// No file Numyra reads comes near this size (a full draw history is well
// under 1 MiB); anything larger is a wrong file or a device, refused before
// it is read so it can never exhaust memory.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// Reads an open file whole unless it holds more than kMaxFileBytes (a
// device or pipe that never ends included): nothing then, with tooLarge
// set; nothing with tooLarge unset is a read error (file.errorString()).
std::optional<QByteArray> readAllCapped(QFile &file, bool &tooLarge);

// Reads and decodes a whole file. A missing or unreadable file, or one
// larger than kMaxFileBytes, fails with a message naming the file.
Result<QStringList> readLines(const QString &path);
Result<QString> readText(const QString &path);

// Writes GBK with CR LF after every line, atomically: the old file stays
// intact until the new one is complete.
Status writeLines(const QString &path, const QStringList &lines);
// The bytes writeLines writes.
QByteArray encodeLines(const QStringList &lines);

// Atomic write of raw bytes (used for non-text outputs too).
Status writeBytes(const QString &path, const QByteArray &bytes);

// Ends every write through QSaveFile: the bytes must all have reached the
// file before it replaces the old one. QSaveFile::commit alone is not
// enough: when its last flush fails on a full disk it still renames the
// short file over the old one and reports success. On failure the old file
// is left as it was and the message names path and reason.
Status commitSaveFile(QSaveFile &file, const QString &path);
// Writes bytes into an open QSaveFile and commits it as above.
Status writeAndCommit(QSaveFile &file, const QString &path, const QByteArray &bytes);

// The words for a failed write of bytesNeeded bytes: "磁盘空间不足" when the
// disk holds less than that (what the system then says, or Qt's "Unknown
// error" after a failed commit, tells a player nothing), else the system's
// own reason. bytesAvailable below 0 means the free space is unknown.
QString writeFailureReason(const QString &systemReason, qint64 bytesAvailable, qint64 bytesNeeded);
// The same for a file about to be written at path.
QString writeFailureReason(const QString &systemReason, const QString &path, qint64 bytesNeeded);

} // namespace TextFile
