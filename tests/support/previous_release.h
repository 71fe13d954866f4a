#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// A database as the previous release of Numyra made it, and that release's
// own statements on it: what the migration of the draw tables starts from
// and must keep working.
namespace TestSupport {

// The previous release's schema: its draw tables have no date and no test
// number.
inline const char *const kPreviousReleaseSchema[] = {
    "CREATE TABLE Table_LeiBie (Cp_name TEXT NOT NULL, Cp_LeiBie TEXT, Cp_only_ID INTEGER NOT NULL, "
    "Cp_hmGeshu INTEGER DEFAULT 3)",
    "CREATE TABLE FuCai_Table (Cp_QHao INTEGER NOT NULL, Cp_Hm TEXT NOT NULL, Cp_only_ID INTEGER NOT NULL)",
    "CREATE TABLE TiCai_Table (Cp_QHao INTEGER NOT NULL, Cp_Hm TEXT NOT NULL, Cp_only_ID INTEGER NOT NULL)",
    "CREATE INDEX FuCai_Table_Lottery ON FuCai_Table (Cp_only_ID, Cp_QHao)",
    "CREATE INDEX TiCai_Table_Lottery ON TiCai_Table (Cp_only_ID, Cp_QHao)",
    "CREATE TABLE Delault_Table (Public_Hm TEXT NOT NULL)",
    "CREATE TABLE TuBiao_Table (ID INTEGER PRIMARY KEY, Cmd_name TEXT NOT NULL, Cmd_Help TEXT)",
};

// A lottery of such a database with its draws ("issue number" lines).
struct PreviousReleaseLottery
{
    QString name;
    QString category; // "福彩" keeps its draws in FuCai_Table
    qint64 id = 0;
    int digits = 3;
    QStringList draws = {};
};

inline QString previousReleaseTable(const QString &category)
{
    return category == QStringLiteral("福彩") ? QStringLiteral("FuCai_Table") : QStringLiteral("TiCai_Table");
}

// Runs work on a connection of its own to the file at path.
inline Status withConnection(const QString &path, const std::function<Status(QSqlDatabase &)> &work)
{
    static int serial = 0;
    const QString name = QStringLiteral("previous-release-%1").arg(++serial);
    Status done;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        done = db.open() ? work(db) : Status(Failure(db.lastError().text()));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return done;
}

// The previous release's statement that stored a draw.
inline Status previousReleaseInsert(QSqlDatabase &db, const QString &table, const QVariant &issue,
                                    const QString &number, qint64 id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("INSERT INTO %1 (Cp_QHao, Cp_Hm, Cp_only_ID) VALUES (?, ?, ?)").arg(table));
    q.addBindValue(issue);
    q.addBindValue(number);
    q.addBindValue(id);
    return q.exec() ? success() : Status(Failure(q.lastError().text()));
}

// The previous release's statement that read a lottery's draws, as
// "issue number" lines.
inline Result<QStringList> previousReleaseSelect(QSqlDatabase &db, const QString &table, qint64 id)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT Cp_QHao, Cp_Hm FROM %1 WHERE Cp_only_ID = ? ORDER BY Cp_QHao, rowid")
                  .arg(table));
    q.addBindValue(id);
    if (!q.exec())
        return Failure(q.lastError().text());
    QStringList lines;
    while (q.next())
        lines.append(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
    return lines;
}

// Makes a database of the previous release at path holding these
// lotteries and their draws.
inline Status makePreviousReleaseDatabase(const QString &path, const QList<PreviousReleaseLottery> &lotteries)
{
    return withConnection(path, [&](QSqlDatabase &db) -> Status {
        QSqlQuery q(db);
        for (const char *sql : kPreviousReleaseSchema)
            if (!q.exec(QString::fromLatin1(sql)))
                return Failure(q.lastError().text());
        if (!db.transaction())
            return Failure(db.lastError().text());
        for (const PreviousReleaseLottery &l : lotteries) {
            q.prepare(QStringLiteral(
                "INSERT INTO Table_LeiBie (Cp_name, Cp_LeiBie, Cp_only_ID, Cp_hmGeshu) VALUES (?, ?, ?, ?)"));
            q.addBindValue(l.name);
            q.addBindValue(l.category);
            q.addBindValue(l.id);
            q.addBindValue(l.digits);
            if (!q.exec())
                return Failure(q.lastError().text());
            for (const QString &line : l.draws) {
                const QStringList pieces = line.split(QLatin1Char(' '));
                if (const Status stored =
                        previousReleaseInsert(db, previousReleaseTable(l.category),
                                              pieces.value(0).toLongLong(), pieces.value(1), l.id);
                    !stored)
                    return stored;
            }
        }
        return db.commit() ? success() : Status(Failure(db.lastError().text()));
    });
}

// The draws of a lottery in the file at path as that release reads them
// (which never migrates a file).
inline Result<QStringList> previousReleaseDraws(const QString &path, const QString &table, qint64 id)
{
    QStringList lines;
    const Status read = withConnection(path, [&](QSqlDatabase &db) -> Status {
        Result<QStringList> selected = previousReleaseSelect(db, table, id);
        if (!selected)
            return Failure(selected.error());
        lines = std::move(*selected);
        return success();
    });
    if (!read)
        return Failure(read.error());
    return lines;
}

// Damages a table of the file at path the way a failing disk does: its
// first page no longer reads as a page of a table. The catalogue and the
// other tables still read.
inline bool damageTable(const QString &path, const QString &table)
{
    qint64 page = 0, pageSize = 0;
    const Status found = withConnection(path, [&](QSqlDatabase &db) -> Status {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?"));
        q.addBindValue(table);
        if (!q.exec() || !q.next())
            return Failure(q.lastError().text());
        page = q.value(0).toLongLong();
        if (!q.exec(QStringLiteral("PRAGMA page_size")) || !q.next())
            return Failure(q.lastError().text());
        pageSize = q.value(0).toLongLong();
        return success();
    });
    QFile file(path);
    // Page 1 starts with the file's header; a table's first page is never it.
    return found && page > 1 && file.open(QIODevice::ReadWrite) && file.seek((page - 1) * pageSize) &&
           file.write(QByteArray(16, '\xff')) == 16;
}

// The columns of a table of the file at path, in order.
inline QStringList tableColumns(const QString &path, const QString &table)
{
    QStringList columns;
    const Status read = withConnection(path, [&](QSqlDatabase &db) -> Status {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            return Failure(q.lastError().text());
        while (q.next())
            columns.append(q.value(1).toString());
        return success();
    });
    return read ? columns : QStringList();
}

} // namespace TestSupport
