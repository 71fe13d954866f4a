#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One line of the update list the server publishes (signed, see
// list_signature.h):
//   remote path "=" local name "=" SHA-256 of the file in hex
// The remote path is relative to the data server's base URL, the local
// name relative to the program folder. Pieces are split at every "=" and
// blank pieces are dropped (so "a==b" is "a=b" and "=b" has no local name);
// the kept pieces are trimmed, because hand-edited lists put blanks around
// "=" and no release file is meant to start or end with a blank. Pieces
// after the third are ignored.
struct UpdateEntry
{
    enum class Kind {
        File,        // remote path and local name present
        Blank,       // the line is made only of blanks: nothing to fetch
        NoLocalName, // only one piece: the list is broken for this file
    };

    Kind kind = Kind::Blank;
    QString remotePath;
    QString localName;
    // Lower-case hex SHA-256 the file must have; empty when the line has no
    // checksum, and then the file is refused: only the checksum ties it to
    // the signed list. checksumValid is false when a third piece is there
    // but is not 64 hex digits: such a file cannot be verified either.
    QString sha256;
    bool checksumValid = true;
};

// Splits the list text into entries. Empty lines are dropped before
// anything is counted; a line of blanks stays and is counted, it just
// fetches nothing. Line ends may be CR LF, LF or CR.
QList<UpdateEntry> parseUpdateList(const QString &text);
UpdateEntry parseUpdateLine(const QString &line);

// True when bytes hash to the entry's checksum; false when it has none.
bool checksumMatches(const UpdateEntry &entry, const QByteArray &bytes);
