#include "store/draw_store.h"

#include "common/quote_piece.h"
#include "store/draw_text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRecursiveMutex>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <string>
#include <unistd.h>

namespace {

// The store's one lock: every statement, from any thread, runs under it.
// Recursive so that a transaction can hold it across its statements.
QRecursiveMutex &storeMutex()
{
    // A local static is initialised once, on first use, even when several threads arrive together.
    static QRecursiveMutex m;
    return m;
}

QString connectionName(const QString &path)
{
    // Qt allows a connection to be used only in the thread that created it, so the name holds the
    // thread id beside the path. Two threads get two connections to one file; two stores with the
    // same path share one within a thread.
    return QStringLiteral("numyra-store:%1:%2").arg(path).arg(quintptr(QThread::currentThreadId()));
}

const char *const kSchema[] = {
    "CREATE TABLE Table_LeiBie (Cp_name TEXT NOT NULL, Cp_LeiBie TEXT, Cp_only_ID INTEGER NOT NULL, "
    "Cp_hmGeshu INTEGER DEFAULT 3)",
    "CREATE TABLE FuCai_Table (Cp_QHao INTEGER NOT NULL, Cp_Hm TEXT NOT NULL, Cp_only_ID INTEGER NOT NULL, "
    "Cp_Date TEXT, Cp_SJH TEXT)",
    "CREATE TABLE TiCai_Table (Cp_QHao INTEGER NOT NULL, Cp_Hm TEXT NOT NULL, Cp_only_ID INTEGER NOT NULL, "
    "Cp_Date TEXT, Cp_SJH TEXT)",
    "CREATE INDEX FuCai_Table_Lottery ON FuCai_Table (Cp_only_ID, Cp_QHao)",
    "CREATE INDEX TiCai_Table_Lottery ON TiCai_Table (Cp_only_ID, Cp_QHao)",
    "CREATE TABLE Delault_Table (Public_Hm TEXT NOT NULL)",
    "CREATE TABLE TuBiao_Table (ID INTEGER PRIMARY KEY, Cmd_name TEXT NOT NULL, Cmd_Help TEXT)",
};

QString databaseError(const QSqlError &error)
{
    return QStringLiteral("数据库错误: %1").arg(databaseReason(error));
}

// The draw tables and the columns a database of an earlier release lacks,
// in the order they are added.
const char *const kDrawTables[] = {"FuCai_Table", "TiCai_Table"};
const char *const kDetailColumns[] = {"Cp_Date", "Cp_SJH"};

// What a database file has of the draws' dates and test numbers, settled
// when a connection to it opens (under the store lock).
struct DetailColumns
{
    QStringList tables; // the draw tables that have both columns
    // Set when adding the columns failed: then it is not tried again in
    // this process, and a write of a date says why it cannot be stored.
    std::optional<QString> migrationError;
};

QHash<QString, DetailColumns> &detailColumnsByFile()
{
    static QHash<QString, DetailColumns> files;
    return files;
}

// The detail columns the table lacks; all of them when it cannot be read.
QStringList missingDetailColumns(QSqlDatabase &db, const QString &table)
{
    QStringList missing;
    for (const char *c : kDetailColumns)
        missing.append(QLatin1String(c));
    QSqlQuery q(db);
    // The table's name is one of ours, never outside input.
    if (!q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        return missing;
    while (q.next())
        missing.removeAll(q.value(1).toString());
    return missing;
}

// Runs sql on db; SQLite's reason on failure.
Status runOn(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql))
        return Failure(databaseReason(q.lastError()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    const bool ran = q.exec();
    const Status done = ran ? success() : Status(Failure(databaseReason(q.lastError())));
    q.finish();
    return done;
}

// Makes what was written to the file at path (or the folder's entries, for
// a folder) reach the disk.
Status syncToDisk(const QString &path, bool folder)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), folder ? O_RDONLY | O_DIRECTORY : O_RDWR);
    if (fd < 0)
        return Failure(QString::fromLocal8Bit(std::strerror(errno)));
    // Some file systems cannot sync a folder (EINVAL); the rename is then
    // as safe as they make it.
    const bool synced = ::fsync(fd) == 0 || (folder && errno == EINVAL);
    const int error = errno;
    ::close(fd);
    return synced ? success() : Status(Failure(QString::fromLocal8Bit(std::strerror(error))));
}

// Keeps the database at path as it is, at backup, before the migration
// changes it. Called while the migrating connection holds the file's write
// lock with its changes not yet committed: the copy is read through a
// second connection, which sees only what is committed, so it is exactly
// the file the migration starts from, with what a WAL file holds and after
// SQLite rolled back a journal left by a crash, as one file that needs no
// journal beside it. A byte copy of MDB.db alone could miss both. VACUUM
// INTO also reads every page, so a damaged file is found here, before it
// is changed. The copy is written under a temporary name, synced and
// renamed: a file under the backup's name is always whole. An existing
// backup is kept as it is (the file's state before the first attempt); the
// function says whether it made one.
Result<bool> keepCopy(const QString &path, const QString &backup)
{
    if (QFileInfo::exists(backup))
        return false;
    const auto refused = [&](const QString &reason) {
        return Failure(QStringLiteral("无法保留升级前的副本 %1: %2").arg(backup, reason));
    };
    // Left by a copy that was stopped half way.
    const QString temporary = backup + QStringLiteral(".tmp");
    if (QFileInfo::exists(temporary) && !QFile::remove(temporary))
        return refused(QStringLiteral("无法删除上次未完成的副本 %1").arg(temporary));
    const QString name = QStringLiteral("numyra-backup:%1").arg(path);
    Status copied;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        copied = db.open() ? runOn(db, QStringLiteral("VACUUM INTO ?"), {temporary})
                           : Status(Failure(databaseReason(db.lastError())));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (copied)
        copied = syncToDisk(temporary, false);
    if (copied && !QFile::rename(temporary, backup))
        copied = Failure(QStringLiteral("无法改名为 %1").arg(backup));
    if (copied)
        copied = syncToDisk(QFileInfo(backup).absolutePath(), true);
    if (!copied) {
        QFile::remove(temporary);
        return refused(copied.error());
    }
    return true;
}

// Adds the missing columns to both tables, in one transaction: a file is
// migrated whole or left as it was, and a copy of it as it was is kept
// beside it before the commit changes it. The write lock is taken before
// anything is looked at again: another program may have migrated the file
// meanwhile, and no one may change it between the copy and the commit.
// The columns are added before the copy is made, so that a file SQLite
// cannot write (read-only, locked, a full disk for its journal) is refused
// with that reason before a copy takes room.
Status addDetailColumns(QSqlDatabase &db, const QString &path)
{
    if (const Status locked = runOn(db, QStringLiteral("BEGIN IMMEDIATE")); !locked)
        return locked;
    bool copyMade = false;
    Status added = [&]() -> Status {
        QList<std::pair<QString, QStringList>> missing;
        for (const char *t : kDrawTables) {
            const QString table = QLatin1String(t);
            if (const QStringList columns = missingDetailColumns(db, table); !columns.isEmpty())
                missing.append({table, columns});
        }
        if (missing.isEmpty())
            return success();
        for (const auto &[table, columns] : missing)
            for (const QString &column : columns)
                if (Status altered =
                        runOn(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT").arg(table, column));
                    !altered)
                    return altered;
        const Result<bool> kept = keepCopy(path, DrawStore::migrationBackupPath(path));
        if (!kept)
            return Failure(kept.error());
        copyMade = *kept;
        return success();
    }();
    if (added)
        added = runOn(db, QStringLiteral("COMMIT"));
    if (!added) {
        (void)runOn(db, QStringLiteral("ROLLBACK")); // fails only when SQLite already rolled back
        // The file is as it was, and so is its folder: the copy would only
        // take room (perhaps the room a next attempt needs). Never the copy
        // of a file that is migrated after all.
        const bool stillOld = std::any_of(std::begin(kDrawTables), std::end(kDrawTables), [&](const char *t) {
            return !missingDetailColumns(db, QLatin1String(t)).isEmpty();
        });
        if (copyMade && stillOld)
            QFile::remove(DrawStore::migrationBackupPath(path));
    }
    return added;
}

// Settles which draw tables of the file have the detail columns, adding
// them to a database of an earlier release unless that already failed in
// this process.
void settleDetailColumns(QSqlDatabase &db, const QString &path)
{
    DetailColumns &file = detailColumnsByFile()[path];
    const auto lacking = [&] {
        QStringList tables;
        for (const char *t : kDrawTables)
            if (!missingDetailColumns(db, QLatin1String(t)).isEmpty())
                tables.append(QLatin1String(t));
        return tables;
    };
    QStringList missing = lacking();
    if (!missing.isEmpty() && !file.migrationError) {
        if (const Status added = addDetailColumns(db, path); added)
            missing = lacking();
        else
            file.migrationError = added.error();
    }
    file.tables.clear();
    for (const char *t : kDrawTables)
        if (!missing.contains(QLatin1String(t)))
            file.tables.append(QLatin1String(t));
}

// NULL for an empty text: an unknown date or test number.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

DrawRecord recordOf(const QSqlQuery &q)
{
    return {q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
}

// Runs one statement with bound values.
Status run(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (!q.prepare(sql))
        return Failure(databaseError(q.lastError()));
    // Values are bound by position, so the list must follow the order of the ? marks in the
    // statement.
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        return Failure(databaseError(q.lastError()));
    return success();
}

// Refuses draws for a lottery the catalogue does not hold under that id
// and draw table: rows stored for it would belong to no lottery, shown
// nowhere and never deleted, and a lottery added later under the id would
// find them as its own.
Status checkListed(QSqlQuery &q, const LotteryInfo &info)
{
    if (const Status read =
            run(q, QStringLiteral("SELECT Cp_LeiBie FROM Table_LeiBie WHERE Cp_only_ID = ?"), {info.id});
        !read)
        return read;
    const QString table = DrawStore::drawTable(info.category);
    bool listed = false;
    while (!listed && q.next())
        listed = DrawStore::drawTable(q.value(0).toString()) == table;
    q.finish();
    if (listed)
        return success();
    if (info.name.trimmed().isEmpty())
        return Failure(
            QStringLiteral("没有打开任何彩票, 开奖数据无法保存。请先在 选择彩票 中新增或选择一种彩票。"));
    return Failure(QStringLiteral("彩票 %1 (编号 %2) 不在彩票列表中, 开奖数据无法保存。")
                       .arg(quotePiece(info.name))
                       .arg(info.id));
}

} // namespace

QString drawDetailsText(const QString &date, const QString &testNumber)
{
    QString text;
    if (!date.isEmpty())
        text += QStringLiteral("  ") + date;
    if (!testNumber.isEmpty())
        text += QStringLiteral("  试机号 ") + testNumber;
    return text;
}

QString databaseReason(const QSqlError &error)
{
    const QString text = error.text().trimmed();
    bool numeric = false;
    // SQLite keeps the primary code in the low eight bits: the extended code 266
    // (SQLITE_IOERR_READ) & 0xff gives 10, SQLITE_IOERR.
    const int code = error.nativeErrorCode().toInt(&numeric) & 0xff; // primary code of an extended one
    QString reason;
    if (numeric) {
        switch (code) {
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            reason = QStringLiteral("数据库正被另一个程序使用(已锁定), 请稍后再试");
            break;
        case 8: // SQLITE_READONLY
            reason = QStringLiteral("数据库文件是只读的");
            break;
        case 10: // SQLITE_IOERR
            reason = QStringLiteral("读写数据库文件时出错");
            break;
        case 11: // SQLITE_CORRUPT
        case 26: // SQLITE_NOTADB
            reason = QStringLiteral("数据库文件已损坏");
            break;
        case 13: // SQLITE_FULL
            reason = QStringLiteral("磁盘空间不足");
            break;
        default: break;
        }
    }
    // A known reason keeps the driver's text in brackets; an unlisted code, or an error without a
    // numeric one, gives the text alone.
    return reason.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(reason, text);
}

DrawStore::DrawStore(QString databasePath)
    : m_path(std::move(databasePath))
{}

QString DrawStore::drawTable(const QString &category)
{
    // Every other category, an empty one included, goes to TiCai_Table. The result is put into SQL
    // as a table name, which cannot be bound as a value.
    return category == QStringLiteral("福彩") ? QStringLiteral("FuCai_Table") : QStringLiteral("TiCai_Table");
}

Result<qint64> DrawStore::parseIssue(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    // toLongLong() alone would accept a sign, so "+5" and "-5" are turned down here. An empty text
    // fails as well.
    const bool digitsOnly = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    // ok stays false when the digit test fails, and becomes false when the number does not fit:
    // 9223372036854775808 is all digits but one above the largest qint64. Both cases end in the
    // same failure.
    const qint64 issue = digitsOnly ? t.toLongLong(&ok) : 0;
    if (!ok)
        return Failure(QStringLiteral("期号 \"%1\" 不是整数, 无法保存。").arg(quotePiece(text)));
    return issue;
}

QSqlDatabase DrawStore::connection()
{
    const QString name = connectionName(m_path);
    // addDatabase() with a name already in use would replace that connection beneath its queries,
    // so a known one is handed back.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    return db;
}

Status DrawStore::open()
{
    QMutexLocker lock(&storeMutex());
    if (!QFileInfo(m_path).isFile())
        return Failure(QStringLiteral("找不到数据库文件: %1").arg(m_path));
    QSqlDatabase db = connection();
    if (db.isOpen())
        return success();
    if (!db.open())
        return Failure(QStringLiteral("无法打开数据库 %1: %2").arg(m_path, databaseReason(db.lastError())));
    QSqlQuery q(db);
    // A file that is not our database (or is damaged) is refused here,
    // before any window relies on it.
    if (const Status read = run(q, QStringLiteral("SELECT COUNT(*) FROM Table_LeiBie"), {}); !read) {
        q.finish();
        db.close();
        return Failure(QStringLiteral("数据库 %1 无法读取: %2").arg(m_path, read.error()));
    }
    q.finish();
    settleDetailColumns(db, m_path);
    return success();
}

bool DrawStore::hasDetailColumns(const QString &table) const
{
    QMutexLocker lock(&storeMutex());
    return detailColumnsByFile().value(m_path).tables.contains(table);
}

Status DrawStore::detailsRefused() const
{
    QMutexLocker lock(&storeMutex());
    const std::optional<QString> reason = detailColumnsByFile().value(m_path).migrationError;
    return Failure(QStringLiteral("数据库 %1 是旧版本的, 未能升级, 无法保存开奖日期和试机号: %2")
                       .arg(m_path, reason.value_or(QStringLiteral("缺少开奖日期和试机号的列"))));
}

Status DrawStore::migration() const
{
    QMutexLocker lock(&storeMutex());
    if (!detailColumnsByFile().value(m_path).migrationError)
        return success();
    return Failure(detailsRefused().error() + QStringLiteral("\n文件未作改动, 开奖数据照常显示和使用。"));
}

QString DrawStore::migrationBackupPath(const QString &databasePath)
{
    return databasePath + QStringLiteral(".bak-") + QStringLiteral(NUMYRA_VERSION);
}

void DrawStore::closeThreadConnection()
{
    QMutexLocker lock(&storeMutex());
    const QString name = connectionName(m_path);
    if (!QSqlDatabase::contains(name))
        return;
    // The false keeps database() from opening a closed connection just to close it. The handle is
    // a temporary that is gone before removeDatabase(), which must not run while a handle or query
    // still uses the connection. The name contains the current thread's id, so each thread can
    // close only its own connection.
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

Status DrawStore::exec(const QString &sql, const QVariantList &values)
{
    // open() locks the same mutex again, which works only because it is recursive.
    QMutexLocker lock(&storeMutex());
    if (Status opened = open(); !opened)
        return opened;
    QSqlQuery q(connection());
    return run(q, sql, values);
}

Result<QSqlQuery> DrawStore::select(const QString &sql, const QVariantList &values)
{
    QMutexLocker lock(&storeMutex());
    if (const Status opened = open(); !opened)
        return Failure(opened.error());
    QSqlQuery q(connection());
    // Forward-only spares the driver from caching rows; callers can step with next() but not go
    // back.
    q.setForwardOnly(true);
    if (const Status ran = run(q, sql, values); !ran)
        return Failure(ran.error());
    // The query is returned before its first row, so a caller must call next() before value(), and
    // must hold the store lock itself while stepping, because the lock taken here ends on return.
    return q;
}

Result<std::optional<LotteryInfo>> DrawStore::lookupLottery(const QString &name)
{
    // Held across select() and next(), since stepping the query still reads the database.
    QMutexLocker lock(&storeMutex());
    Result<QSqlQuery> q = select(QStringLiteral("SELECT Cp_LeiBie, Cp_only_ID, Cp_hmGeshu FROM Table_LeiBie "
                                                "WHERE Cp_name = ? ORDER BY rowid"),
                                 {name});
    if (!q)
        return Failure(q.error());
    // No match is an empty optional, not a failure. When several rows share the name, the one with
    // the lowest rowid is taken.
    if (!q->next())
        return std::optional<LotteryInfo>();
    // A NULL digit count becomes 3, the column's default; toInt() would make it 0.
    return std::optional<LotteryInfo>(LotteryInfo{name, q->value(0).toString(), q->value(1).toLongLong(),
                                                  q->value(2).isNull() ? 3 : q->value(2).toInt()});
}

Result<QList<LotteryInfo>> DrawStore::listCatalogue()
{
    QMutexLocker lock(&storeMutex());
    // The rowid order keeps the first entry steady between calls, and Load_Lottery falls back on
    // that entry.
    Result<QSqlQuery> q =
        select(QStringLiteral("SELECT Cp_name, Cp_LeiBie, Cp_only_ID, Cp_hmGeshu FROM Table_LeiBie "
                              "ORDER BY rowid"),
               {});
    if (!q)
        return Failure(q.error());
    QList<LotteryInfo> rows;
    while (q->next())
        rows.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toLongLong(),
                     q->value(3).isNull() ? 3 : q->value(3).toInt()});
    return rows;
}

Result<bool> DrawStore::idExists(qint64 id)
{
    QMutexLocker lock(&storeMutex());
    Result<QSqlQuery> q = select(QStringLiteral("SELECT * FROM Table_LeiBie WHERE Cp_only_ID = ?"), {id});
    if (!q)
        return Failure(q.error());
    // One step is enough: false means that no row has the id, while a database error has already
    // returned as a Failure.
    return q->next();
}

Status DrawStore::addLottery(const QString &name, const QString &category, qint64 id)
{
    // Cp_hmGeshu takes the column's default.
    return exec(QStringLiteral("INSERT INTO Table_LeiBie (Cp_name, Cp_LeiBie, Cp_only_ID) VALUES (?, ?, ?)"),
                {name, category, id});
}

// Stores the digit count from info, where the other overload leaves it to the column default.
Status DrawStore::addLottery(const LotteryInfo &info)
{
    return exec(
        QStringLiteral(
            "INSERT INTO Table_LeiBie (Cp_name, Cp_LeiBie, Cp_only_ID, Cp_hmGeshu) VALUES (?, ?, ?, ?)"),
        {info.name, info.category, info.id, info.digits});
}

Status DrawStore::deleteLottery(const LotteryInfo &info)
{
    // One transaction covers both deletes, so the catalogue entry and the draws go together or
    // both stay. The name selects the catalogue entry, while id and category select the draws, so
    // info must have all three right.
    return inTransaction([&](QSqlQuery &q) {
        const QString byName = QStringLiteral("DELETE FROM Table_LeiBie WHERE Cp_name = ?");
        if (Status deleted = run(q, byName, {info.name}); !deleted)
            return deleted;
        return run(q, QStringLiteral("DELETE FROM %1 WHERE Cp_only_ID = ?").arg(drawTable(info.category)),
                   {info.id});
    });
}

Status DrawStore::inTransaction(const std::function<Status(QSqlQuery &)> &body)
{
    QMutexLocker lock(&storeMutex());
    if (Status opened = open(); !opened)
        return opened;
    QSqlDatabase db = connection();
    if (!db.transaction())
        return Failure(databaseError(db.lastError()));
    Status stored;
    {
        QSqlQuery q(db);
        // body reports failure through its Status, and that alone decides between commit and
        // rollback; it must not end the transaction itself.
        stored = body(q);
        // An unfinished statement can get in the way of ending a transaction, so the query is
        // finished, and destroyed with this block, before the commit or rollback.
        q.finish();
    }
    if (!stored) {
        db.rollback();
        return stored;
    }
    if (!db.commit())
        return Failure(databaseError(db.lastError()));
    return success();
}

Result<QStringList> DrawStore::loadDraws(const LotteryInfo &info)
{
    Result<DrawLines> read = loadDrawLines(info);
    if (!read)
        return Failure(read.error());
    return std::move(read->lines);
}

QString DrawStore::detailColumns(const QString &table) const
{
    // A database that could not be migrated has no dates to give.
    return hasDetailColumns(table) ? QStringLiteral("Cp_Date, Cp_SJH") : QStringLiteral("NULL, NULL");
}

namespace {

// A value of a result row as the SQLite driver hands it over and QVariant
// writes it: texts as they are, whole numbers and blobs as their text, an
// absent value as an empty text.
QString sqliteText(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return QString();
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(statement, column)).toString();
    case SQLITE_BLOB:
        return QString::fromUtf8(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    }
}

// The line of a row of issue and number as "Cp_QHao || ' ' || Cp_Hm"
// writes it: empty where either is absent, a whole issue in decimal, any
// other value as its text.
QString joinedLine(sqlite3_stmt *statement, std::string &buffer)
{
    const int issueType = sqlite3_column_type(statement, 0);
    if (issueType == SQLITE_NULL || sqlite3_column_type(statement, 1) == SQLITE_NULL)
        return QString();
    buffer.clear();
    if (issueType == SQLITE_INTEGER) {
        char digits[24];
        const char *end =
            std::to_chars(digits, digits + sizeof digits, sqlite3_column_int64(statement, 0)).ptr;
        buffer.append(digits, size_t(end - digits));
    } else {
        buffer.append(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)),
                      size_t(sqlite3_column_bytes(statement, 0)));
    }
    buffer += ' ';
    buffer.append(reinterpret_cast<const char *>(sqlite3_column_text(statement, 1)),
                  size_t(sqlite3_column_bytes(statement, 1)));
    return QString::fromUtf8(buffer.data(), qsizetype(buffer.size()));
}

// The error of the connection as the driver reports it, so that its code
// gives the same reason.
QSqlError sqliteError(sqlite3 *db, const char *what)
{
    return QSqlError(QString::fromLatin1(what), db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString(),
                     QSqlError::StatementError,
                     QString::number(db ? sqlite3_extended_errcode(db) : SQLITE_ERROR));
}

} // namespace

Result<DrawStore::DrawLines> DrawStore::loadDrawLines(const LotteryInfo &info)
{
    QMutexLocker lock(&storeMutex());
    if (const Status opened = open(); !opened)
        return Failure(opened.error());
    const QString table = drawTable(info.category);
    const bool withDetails = hasDetailColumns(table);
    // SQLite joins issue and number into the line as the history keeps it:
    // one value less a row for the driver to hand over and to convert.
    const QString sql = QStringLiteral("SELECT Cp_QHao || ' ' || Cp_Hm%1 FROM %2 WHERE Cp_only_ID = ? "
                                       "ORDER BY Cp_QHao, rowid")
                            .arg(withDetails ? QStringLiteral(", Cp_Date, Cp_SJH") : QString(), table);
    DrawLines out;
    // A long history is read straight from SQLite's own statement: through
    // the driver every value of a million rows would be kept in a QVariant
    // and turned into UTF-16 by SQLite, and SQLite would join each line in
    // memory of its own, before the line is made.
    const QVariant handle = connection().driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        sqlite3 *db = *static_cast<sqlite3 *const *>(handle.constData());
        sqlite3_stmt *statement = nullptr;
        const QByteArray text = QStringLiteral("SELECT Cp_QHao, Cp_Hm%1 FROM %2 WHERE Cp_only_ID = ? "
                                               "ORDER BY Cp_QHao, rowid")
                                    .arg(withDetails ? QStringLiteral(", Cp_Date, Cp_SJH") : QString(), table)
                                    .toUtf8();
        if (!db ||
            sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK)
            return Failure(databaseError(sqliteError(db, "Unable to execute statement")));
        const auto finalize = qScopeGuard([statement] { sqlite3_finalize(statement); });
        sqlite3_bind_int64(statement, 1, info.id);
        std::string buffer;
        int step;
        while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
            out.lines.append(joinedLine(statement, buffer));
            if (withDetails && !(sqlite3_column_type(statement, 2) == SQLITE_NULL &&
                                 sqlite3_column_type(statement, 3) == SQLITE_NULL)) {
                const QString &line = out.lines.constLast();
                const qsizetype blank = line.indexOf(QLatin1Char(' '));
                out.detailed.append({line.left(blank), line.mid(blank + 1), sqliteText(statement, 2),
                                     sqliteText(statement, 3)});
            }
        }
        if (step != SQLITE_DONE)
            return Failure(databaseError(sqliteError(db, "Unable to fetch row")));
        return out;
    }
    Result<QSqlQuery> q = select(sql, {info.id});
    if (!q)
        return Failure(q.error());
    while (q->next()) {
        out.lines.append(q->value(0).toString());
        if (withDetails && !(q->isNull(1) && q->isNull(2))) {
            const QString &line = out.lines.constLast();
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            out.detailed.append(
                {line.left(blank), line.mid(blank + 1), q->value(1).toString(), q->value(2).toString()});
        }
    }
    return out;
}

Result<QList<DrawRecord>> DrawStore::loadDrawRecords(const LotteryInfo &info)
{
    QMutexLocker lock(&storeMutex());
    if (const Status opened = open(); !opened)
        return Failure(opened.error());
    const QString table = drawTable(info.category);
    Result<QSqlQuery> q = select(
        QStringLiteral("SELECT Cp_QHao, Cp_Hm, %1 FROM %2 WHERE Cp_only_ID = ? ORDER BY Cp_QHao, rowid")
            .arg(detailColumns(table), table),
        {info.id});
    if (!q)
        return Failure(q.error());
    QList<DrawRecord> records;
    while (q->next())
        records.append(recordOf(*q));
    return records;
}

Result<QList<DrawRecord>> DrawStore::newestDraws(const LotteryInfo &info, int count)
{
    if (count <= 0)
        return QList<DrawRecord>();
    QMutexLocker lock(&storeMutex());
    if (const Status opened = open(); !opened)
        return Failure(opened.error());
    const QString table = drawTable(info.category);
    Result<QSqlQuery> q = select(QStringLiteral("SELECT Cp_QHao, Cp_Hm, %1 FROM %2 WHERE Cp_only_ID = ? "
                                                "ORDER BY Cp_QHao DESC, rowid DESC LIMIT ?")
                                     .arg(detailColumns(table), table),
                                 {info.id, count});
    if (!q)
        return Failure(q.error());
    QList<DrawRecord> records;
    while (q->next())
        records.prepend(recordOf(*q));
    return records;
}

Status DrawStore::addDraw(const LotteryInfo &info, const QString &issue, const QString &number)
{
    const Result<qint64> n = parseIssue(issue);
    if (!n)
        return Failure(n.error());
    return inTransaction([&](QSqlQuery &q) {
        if (const Status listed = checkListed(q, info); !listed)
            return listed;
        return run(q,
                   QStringLiteral("INSERT INTO %1 (Cp_QHao, Cp_Hm, Cp_only_ID) VALUES (?, ?, ?)")
                       .arg(drawTable(info.category)),
                   {*n, number, info.id});
    });
}

Status DrawStore::changeDraw(const LotteryInfo &info, const QString &issue, const QString &oldNumber,
                             const QString &newNumber)
{
    const Result<qint64> n = parseIssue(issue);
    if (!n)
        return Failure(n.error());
    // The old number is part of the match because an issue may have several rows; rows equal in
    // both change together. The issue itself keeps its value. When nothing matches, the statement
    // still counts as a success.
    return exec(
        QStringLiteral("UPDATE %1 SET Cp_QHao = ?, Cp_Hm = ? WHERE Cp_only_ID = ? AND Cp_QHao = ? AND "
                       "Cp_Hm = ?")
            .arg(drawTable(info.category)),
        {*n, newNumber, info.id, *n, oldNumber});
}

Status DrawStore::deleteDraw(const LotteryInfo &info, const QString &issue, const QString &number)
{
    const Result<qint64> n = parseIssue(issue);
    if (!n)
        return Failure(n.error());
    // Matches like changeDraw(): rows with the same issue but another number stay, and finding no
    // row is not an error.
    return exec(QStringLiteral("DELETE FROM %1 WHERE Cp_only_ID = ? AND Cp_QHao = ? AND Cp_Hm = ?")
                    .arg(drawTable(info.category)),
                {info.id, *n, number});
}

Status DrawStore::clearLottery(const LotteryInfo &info)
{
    // Removes the draws only; the entry in Table_LeiBie remains.
    return exec(QStringLiteral("DELETE FROM %1 WHERE Cp_only_ID = ?").arg(drawTable(info.category)),
                {info.id});
}

Status DrawStore::appendDraws(const LotteryInfo &info, const QList<DrawEntry> &draws)
{
    QList<DrawRecord> records;
    records.reserve(draws.size());
    for (const DrawEntry &d : draws)
        records.append({d.first, d.second, QString(), QString()});
    const Result<QList<DrawRecord>> stored = insertRecords(info, records, {});
    if (!stored)
        return Failure(stored.error());
    return success();
}

Status DrawStore::appendDrawRecords(const LotteryInfo &info, const QList<DrawRecord> &records)
{
    const Result<QList<DrawRecord>> stored = insertRecords(info, records, {.checkRecords = true});
    if (!stored)
        return Failure(stored.error());
    return success();
}

Status DrawStore::replaceDraws(const LotteryInfo &info, const QList<DrawRecord> &records)
{
    const Result<QList<DrawRecord>> stored =
        insertRecords(info, records, {.checkRecords = true, .replace = true});
    if (!stored)
        return Failure(stored.error());
    return success();
}

Result<QList<DrawRecord>> DrawStore::appendNewerDraws(const LotteryInfo &info,
                                                      const QList<DrawRecord> &records)
{
    return insertRecords(info, records, {.checkRecords = true, .onlyNewer = true});
}

Result<QList<DrawRecord>> DrawStore::insertRecords(const LotteryInfo &info, const QList<DrawRecord> &records,
                                                   InsertMode mode)
{
    // Every record is checked before the first is stored: a batch is stored
    // whole or not at all. The issue always; the rest for the records that
    // come with details, whose sources are outside the program.
    QList<qint64> issues;
    issues.reserve(records.size());
    bool withDetails = false;
    for (const DrawRecord &d : records) {
        const Result<qint64> n = parseIssue(d.issue);
        if (!n)
            return Failure(n.error());
        issues.append(*n);
        if (!mode.checkRecords)
            continue;
        const QString issue = quotePiece(d.issue);
        if (!DrawText::isValidNumber(d.number, info.digits))
            return Failure(QStringLiteral("第%1期 的开奖号码 \"%2\" 不是 %3 位数字, 无法保存。")
                               .arg(issue, quotePiece(d.number))
                               .arg(info.digits));
        if (!d.date.isEmpty() && !DrawText::isValidDate(d.date))
            return Failure(
                QStringLiteral(
                    "第%1期 的开奖日期 \"%2\" 不是 年-月-日 (如 2026-08-22) 格式的日期, 无法保存。")
                    .arg(issue, quotePiece(d.date)));
        if (!d.testNumber.isEmpty() && !DrawText::isValidNumber(d.testNumber, info.digits))
            return Failure(QStringLiteral("第%1期 的试机号 \"%2\" 不是 %3 位数字, 无法保存。")
                               .arg(issue, quotePiece(d.testNumber))
                               .arg(info.digits));
        withDetails = withDetails || !d.date.isEmpty() || !d.testNumber.isEmpty();
    }

    QMutexLocker lock(&storeMutex());
    if (const Status opened = open(); !opened)
        return Failure(opened.error());
    const QString table = drawTable(info.category);
    if (withDetails && !hasDetailColumns(table))
        return Failure(detailsRefused().error());
    const QString sql = withDetails
                            ? QStringLiteral("INSERT INTO %1 (Cp_QHao, Cp_Hm, Cp_only_ID, Cp_Date, Cp_SJH) "
                                             "VALUES (?, ?, ?, ?, ?)")
                            : QStringLiteral("INSERT INTO %1 (Cp_QHao, Cp_Hm, Cp_only_ID) VALUES (?, ?, ?)");
    QList<DrawRecord> stored;
    const Status done = inTransaction([&](QSqlQuery &q) -> Status {
        // The newest issue is read in the same transaction as the rows go
        // in, so two updates that fetched the same draws never store them
        // twice; the catalogue in the same transaction, so that a lottery
        // deleted meanwhile gets no rows.
        if (const Status listed = checkListed(q, info); !listed)
            return listed;
        if (mode.replace) {
            if (Status cleared =
                    run(q, QStringLiteral("DELETE FROM %1 WHERE Cp_only_ID = ?").arg(table), {info.id});
                !cleared)
                return cleared;
            q.finish();
        }
        qint64 newest = std::numeric_limits<qint64>::min();
        if (mode.onlyNewer) {
            if (!q.prepare(QStringLiteral("SELECT MAX(Cp_QHao) FROM %1 WHERE Cp_only_ID = ?").arg(table)))
                return Failure(databaseError(q.lastError()));
            q.addBindValue(info.id);
            if (!q.exec())
                return Failure(databaseError(q.lastError()));
            if (q.next() && !q.value(0).isNull())
                newest = q.value(0).toLongLong();
            q.finish();
        }
        if (!q.prepare(sql.arg(table)))
            return Failure(databaseError(q.lastError()));
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (issues.at(i) <= newest)
                continue;
            const DrawRecord &d = records.at(i);
            q.bindValue(0, issues.at(i));
            q.bindValue(1, d.number);
            q.bindValue(2, info.id);
            if (withDetails) {
                q.bindValue(3, textOrNull(d.date));
                q.bindValue(4, textOrNull(d.testNumber));
            }
            if (!q.exec())
                return Failure(databaseError(q.lastError()));
            stored.append(d);
        }
        return success();
    });
    if (!done)
        return Failure(done.error());
    return stored;
}

Result<QStringList> DrawStore::readSeeds()
{
    QMutexLocker lock(&storeMutex());
    // Seeds come back in rowid order; an empty table gives an empty list, not a failure.
    Result<QSqlQuery> q = select(QStringLiteral("SELECT Public_Hm FROM Delault_Table ORDER BY rowid"), {});
    if (!q)
        return Failure(q.error());
    QStringList seeds;
    while (q->next())
        seeds.append(q->value(0).toString());
    return seeds;
}

Status DrawStore::addSeed(const QString &number)
{
    // The column has no unique constraint, so adding a number twice leaves two rows.
    return exec(QStringLiteral("INSERT INTO Delault_Table (Public_Hm) VALUES (?)"), {number});
}

Result<std::optional<QString>> DrawStore::chartHelp(const QString &caption)
{
    QMutexLocker lock(&storeMutex());
    Result<QSqlQuery> q =
        select(QStringLiteral("SELECT * FROM TuBiao_Table WHERE Cmd_name = ? ORDER BY rowid"), {caption});
    if (!q)
        return Failure(q.error());
    if (!q->next())
        return std::optional<QString>();
    // With SELECT *, index 2 depends on the column order in kSchema: ID, Cmd_name, Cmd_Help.
    return std::optional<QString>(q->value(2).toString()); // the help text is the third column
}

Status DrawStore::setChartHelp(const QString &caption, const QString &text)
{
    return exec(QStringLiteral("INSERT INTO TuBiao_Table (Cmd_name, Cmd_Help) VALUES (?, ?)"),
                {caption, text});
}

Status DrawStore::createDatabase(const QString &path)
{
    QMutexLocker lock(&storeMutex());
    // exists() is also true for a folder, so any existing entry at the path is refused before
    // SQLite touches it.
    if (QFileInfo::exists(path))
        return Failure(QStringLiteral("数据库文件已存在: %1").arg(path));
    const QString name = QStringLiteral("numyra-create:%1").arg(path);
    Status created;
    {
        // db and the query live in this inner block so that both are destroyed before
        // removeDatabase() below. The connection has a name of its own, apart from the per-thread
        // ones, and lasts only for this call.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            created = Failure(databaseReason(db.lastError()));
        } else {
            QSqlQuery q(db);
            for (const char *sql : kSchema) {
                created = run(q, QString::fromLatin1(sql), {});
                // Later statements build on earlier ones, so the first failure ends the loop and
                // its message is what the caller gets.
                if (!created)
                    break;
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return created;
}
