#include "store/draw_store.h"

#include <QFileInfo>
#include <QRecursiveMutex>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {

// The store's one lock: every statement, from any thread, runs under it.
// Recursive so that a transaction can hold it across its statements.
QRecursiveMutex &storeMutex()
{
    static QRecursiveMutex m;
    return m;
}

QString connectionName(const QString &path)
{
    return QStringLiteral("numyra-store:%1:%2")
        .arg(path)
        .arg(quintptr(QThread::currentThreadId()));
}

const char *const kSchema[] = {
    "CREATE TABLE Table_LeiBie (Cp_name TEXT NOT NULL, Cp_LeiBie TEXT, Cp_only_ID INTEGER NOT NULL, "
    "Cp_hmGeshu INTEGER DEFAULT 3)",
    "CREATE TABLE FuCai_Table (Cp_QHao INTEGER NOT NULL, Cp_Hm TEXT NOT NULL, Cp_only_ID INTEGER NOT NULL)",
    "CREATE TABLE TiCai_Table (Cp_QHao INTEGER NOT NULL, Cp_Hm TEXT NOT NULL, Cp_only_ID INTEGER NOT NULL)",
    "CREATE INDEX FuCai_Table_Lottery ON FuCai_Table (Cp_only_ID, Cp_QHao)",
    "CREATE INDEX TiCai_Table_Lottery ON TiCai_Table (Cp_only_ID, Cp_QHao)",
    "CREATE TABLE Delault_Table (Public_Hm TEXT NOT NULL)",
    "CREATE TABLE TuBiao_Table (ID INTEGER PRIMARY KEY, Cmd_name TEXT NOT NULL, Cmd_Help TEXT)",
};

// Runs one statement with bound values; on failure error describes it.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &values, QString &error)
{
    if (!q.prepare(sql)) {
        error = QStringLiteral("数据库错误: %1").arg(q.lastError().text());
        return false;
    }
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        error = QStringLiteral("数据库错误: %1").arg(q.lastError().text());
        return false;
    }
    return true;
}

} // namespace

DrawStore::DrawStore(QString databasePath)
    : m_path(std::move(databasePath))
{
}

QString DrawStore::drawTable(const QString &category)
{
    return category == QStringLiteral("福彩") ? QStringLiteral("FuCai_Table") : QStringLiteral("TiCai_Table");
}

bool DrawStore::parseIssue(const QString &text, qint64 &issue, QString *error)
{
    bool ok = false;
    const QString t = text.trimmed();
    const bool digitsOnly = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    issue = digitsOnly ? t.toLongLong(&ok) : 0;
    if (!ok) {
        if (error)
            *error = QStringLiteral("期号 \"%1\" 不是整数, 无法保存。").arg(text);
        return false;
    }
    return true;
}

bool DrawStore::checkIssue(const QString &issue, qint64 &value)
{
    QString error;
    return parseIssue(issue, value, &error) || fail(error);
}

bool DrawStore::fail(const QString &message)
{
    m_error = message;
    return false;
}

QSqlDatabase DrawStore::connection()
{
    const QString name = connectionName(m_path);
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(m_path);
    return db;
}

bool DrawStore::open()
{
    QMutexLocker lock(&storeMutex());
    if (!QFileInfo(m_path).isFile())
        return fail(QStringLiteral("找不到数据库文件: %1").arg(m_path));
    QSqlDatabase db = connection();
    if (db.isOpen())
        return true;
    if (!db.open())
        return fail(QStringLiteral("无法打开数据库 %1: %2").arg(m_path, db.lastError().text()));
    QSqlQuery q(db);
    QString error;
    // A file that is not our database (or is damaged) is refused here,
    // before any window relies on it.
    if (!run(q, QStringLiteral("SELECT COUNT(*) FROM Table_LeiBie"), {}, error)) {
        q.finish();
        db.close();
        return fail(QStringLiteral("数据库 %1 无法读取: %2").arg(m_path, error));
    }
    return true;
}

void DrawStore::closeThreadConnection()
{
    QMutexLocker lock(&storeMutex());
    const QString name = connectionName(m_path);
    if (!QSqlDatabase::contains(name))
        return;
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

bool DrawStore::exec(const QString &sql, const QVariantList &values)
{
    QMutexLocker lock(&storeMutex());
    if (!open())
        return false;
    QSqlQuery q(connection());
    QString error;
    return run(q, sql, values, error) || fail(error);
}

bool DrawStore::lookupLottery(const QString &name, LotteryInfo &info, bool &found)
{
    QMutexLocker lock(&storeMutex());
    found = false;
    if (!open())
        return false;
    QSqlQuery q(connection());
    QString error;
    if (!run(q,
             QStringLiteral("SELECT Cp_LeiBie, Cp_only_ID, Cp_hmGeshu FROM Table_LeiBie WHERE Cp_name = ? "
                            "ORDER BY rowid"),
             {name}, error))
        return fail(error);
    if (q.next()) {
        found = true;
        info.name = name;
        info.category = q.value(0).toString();
        info.id = q.value(1).toLongLong();
        info.digits = q.value(2).isNull() ? 3 : q.value(2).toInt();
    }
    return true;
}

bool DrawStore::listCatalogue(QList<LotteryInfo> &rows)
{
    QMutexLocker lock(&storeMutex());
    rows.clear();
    if (!open())
        return false;
    QSqlQuery q(connection());
    QString error;
    if (!run(q, QStringLiteral("SELECT Cp_name, Cp_LeiBie, Cp_only_ID, Cp_hmGeshu FROM Table_LeiBie ORDER BY rowid"),
             {}, error))
        return fail(error);
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(),
                     q.value(3).isNull() ? 3 : q.value(3).toInt()});
    return true;
}

bool DrawStore::idExists(qint64 id, bool &exists)
{
    QMutexLocker lock(&storeMutex());
    exists = false;
    if (!open())
        return false;
    QSqlQuery q(connection());
    QString error;
    if (!run(q, QStringLiteral("SELECT * FROM Table_LeiBie WHERE Cp_only_ID = ?"), {id}, error))
        return fail(error);
    exists = q.next();
    return true;
}

bool DrawStore::addLottery(const QString &name, const QString &category, qint64 id)
{
    // Cp_hmGeshu takes the column's default.
    return exec(QStringLiteral("INSERT INTO Table_LeiBie (Cp_name, Cp_LeiBie, Cp_only_ID) VALUES (?, ?, ?)"),
                {name, category, id});
}

bool DrawStore::addLottery(const LotteryInfo &info)
{
    return exec(QStringLiteral(
                    "INSERT INTO Table_LeiBie (Cp_name, Cp_LeiBie, Cp_only_ID, Cp_hmGeshu) VALUES (?, ?, ?, ?)"),
                {info.name, info.category, info.id, info.digits});
}

bool DrawStore::deleteLottery(const LotteryInfo &info)
{
    return inTransaction([&](QSqlQuery &q, QString &error) {
        return run(q, QStringLiteral("DELETE FROM Table_LeiBie WHERE Cp_name = ?"), {info.name}, error) &&
               run(q, QStringLiteral("DELETE FROM %1 WHERE Cp_only_ID = ?").arg(drawTable(info.category)),
                   {info.id}, error);
    });
}

bool DrawStore::inTransaction(const std::function<bool(QSqlQuery &, QString &)> &body)
{
    QMutexLocker lock(&storeMutex());
    if (!open())
        return false;
    QSqlDatabase db = connection();
    if (!db.transaction())
        return fail(QStringLiteral("数据库错误: %1").arg(db.lastError().text()));
    QString error;
    bool ok = false;
    {
        QSqlQuery q(db);
        ok = body(q, error);
        q.finish();
    }
    if (!ok) {
        db.rollback();
        return fail(error);
    }
    if (!db.commit())
        return fail(QStringLiteral("数据库错误: %1").arg(db.lastError().text()));
    return true;
}

bool DrawStore::loadDraws(const LotteryInfo &info, QStringList &lines)
{
    QMutexLocker lock(&storeMutex());
    lines.clear();
    if (!open())
        return false;
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    QString error;
    if (!run(q,
             QStringLiteral("SELECT Cp_QHao, Cp_Hm FROM %1 WHERE Cp_only_ID = ? ORDER BY Cp_QHao, rowid")
                 .arg(drawTable(info.category)),
             {info.id}, error))
        return fail(error);
    while (q.next())
        lines.append(q.value(0).toString() + QLatin1Char(' ') + q.value(1).toString());
    return true;
}

bool DrawStore::addDraw(const LotteryInfo &info, const QString &issue, const QString &number)
{
    qint64 n = 0;
    if (!checkIssue(issue, n))
        return false;
    return exec(QStringLiteral("INSERT INTO %1 (Cp_QHao, Cp_Hm, Cp_only_ID) VALUES (?, ?, ?)")
                    .arg(drawTable(info.category)),
                {n, number, info.id});
}

bool DrawStore::changeDraw(const LotteryInfo &info, const QString &issue, const QString &oldNumber,
                           const QString &newNumber)
{
    qint64 n = 0;
    if (!checkIssue(issue, n))
        return false;
    return exec(QStringLiteral("UPDATE %1 SET Cp_QHao = ?, Cp_Hm = ? WHERE Cp_only_ID = ? AND Cp_QHao = ? AND "
                               "Cp_Hm = ?")
                    .arg(drawTable(info.category)),
                {n, newNumber, info.id, n, oldNumber});
}

bool DrawStore::deleteDraw(const LotteryInfo &info, const QString &issue, const QString &number)
{
    qint64 n = 0;
    if (!checkIssue(issue, n))
        return false;
    return exec(QStringLiteral("DELETE FROM %1 WHERE Cp_only_ID = ? AND Cp_QHao = ? AND Cp_Hm = ?")
                    .arg(drawTable(info.category)),
                {info.id, n, number});
}

bool DrawStore::clearLottery(const LotteryInfo &info)
{
    return exec(QStringLiteral("DELETE FROM %1 WHERE Cp_only_ID = ?").arg(drawTable(info.category)), {info.id});
}

bool DrawStore::appendDraws(const LotteryInfo &info, const QList<DrawEntry> &draws)
{
    // Check every issue first: a batch is stored whole or not at all.
    QList<qint64> issues;
    issues.reserve(draws.size());
    for (const DrawEntry &d : draws) {
        qint64 n = 0;
        QString error;
        if (!parseIssue(d.first, n, &error))
            return fail(error);
        issues.append(n);
    }
    return inTransaction([&](QSqlQuery &q, QString &error) {
        if (!q.prepare(QStringLiteral("INSERT INTO %1 (Cp_QHao, Cp_Hm, Cp_only_ID) VALUES (?, ?, ?)")
                           .arg(drawTable(info.category)))) {
            error = QStringLiteral("数据库错误: %1").arg(q.lastError().text());
            return false;
        }
        for (qsizetype i = 0; i < draws.size(); ++i) {
            q.bindValue(0, issues.at(i));
            q.bindValue(1, draws.at(i).second);
            q.bindValue(2, info.id);
            if (!q.exec()) {
                error = QStringLiteral("数据库错误: %1").arg(q.lastError().text());
                return false;
            }
        }
        return true;
    });
}

bool DrawStore::readSeeds(QStringList &seeds)
{
    QMutexLocker lock(&storeMutex());
    seeds.clear();
    if (!open())
        return false;
    QSqlQuery q(connection());
    QString error;
    if (!run(q, QStringLiteral("SELECT Public_Hm FROM Delault_Table ORDER BY rowid"), {}, error))
        return fail(error);
    while (q.next())
        seeds.append(q.value(0).toString());
    return true;
}

bool DrawStore::addSeed(const QString &number)
{
    return exec(QStringLiteral("INSERT INTO Delault_Table (Public_Hm) VALUES (?)"), {number});
}

bool DrawStore::chartHelp(const QString &caption, QString &text, bool &found)
{
    QMutexLocker lock(&storeMutex());
    found = false;
    text.clear();
    if (!open())
        return false;
    QSqlQuery q(connection());
    QString error;
    if (!run(q, QStringLiteral("SELECT * FROM TuBiao_Table WHERE Cmd_name = ? ORDER BY rowid"), {caption}, error))
        return fail(error);
    if (q.next()) {
        found = true;
        text = q.value(2).toString(); // the help text is the third column
    }
    return true;
}

bool DrawStore::setChartHelp(const QString &caption, const QString &text)
{
    return exec(QStringLiteral("INSERT INTO TuBiao_Table (Cmd_name, Cmd_Help) VALUES (?, ?)"), {caption, text});
}

bool DrawStore::createDatabase(const QString &path, QString *error)
{
    QMutexLocker lock(&storeMutex());
    if (QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("数据库文件已存在: %1").arg(path);
        return false;
    }
    const QString name = QStringLiteral("numyra-create:%1").arg(path);
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (!db.open()) {
            if (error)
                *error = db.lastError().text();
            ok = false;
        } else {
            QSqlQuery q(db);
            for (const char *sql : kSchema) {
                QString e;
                if (!run(q, QString::fromLatin1(sql), {}, e)) {
                    if (error)
                        *error = e;
                    ok = false;
                    break;
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
