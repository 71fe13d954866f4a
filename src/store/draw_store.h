#pragma once

#include "common/result.h"

#include <functional>
#include <optional>

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

// One row of the lottery catalogue.
struct LotteryInfo
{
    QString name;     // Cp_name
    QString category; // Cp_LeiBie: "福彩", "体彩" or anything else
    qint64 id = 0;    // Cp_only_ID
    int digits = 3;   // Cp_hmGeshu
};
// Carried by queued signals (the background refresh).
Q_DECLARE_METATYPE(LotteryInfo)

// SQLite's reason for a failed statement: in Chinese where a player can act
// on it (a full disk, a database another program has locked, a read-only or
// damaged file), with SQLite's own words beside it for a report; SQLite's
// words alone otherwise.
QString databaseReason(const QSqlError &error);

// A draw as entered or downloaded: issue and winning number as texts.
using DrawEntry = QPair<QString, QString>;

// A draw with what is known of it besides its number.
struct DrawRecord
{
    QString issue;      // whole-number text: "2026224"
    QString number;     // the digits: "862"
    QString date;       // "YYYY-MM-DD", or empty when unknown
    QString testNumber; // 试机号, the digits ("903"), or empty when unknown

    bool operator==(const DrawRecord &) const = default;
};

// How a draw's date and test number follow it on a line, only the parts
// known: "  2026-08-22  试机号 903".
QString drawDetailsText(const QString &date, const QString &testNumber);

// The local database of lotteries and their draws (SQLite, Data/MDB.db).
//
// Every statement binds its values, issue numbers included, and runs under
// one process-wide lock, so the window and the background refresh never
// run statements at the same time. Each thread gets its own connection.
// The store never creates a missing database: that would silently replace
// the user's history with an empty one.
//
// The draw tables carry each draw's date (Cp_Date) and test number
// (Cp_SJH), both nullable. A database of an earlier release lacks those
// columns: the first opening in a process adds them (one transaction, both
// tables), after keeping a copy of the file as it was beside it
// (migrationBackupPath). When either fails (a read-only file or folder, a
// locked file, a full disk, a damaged file) the file is left as it was,
// the draws are still read, without dates, and only a write of a date or a
// test number is refused, with the reason (migration() says it at the
// start). The previous release still reads and writes the file afterwards:
// its statements name their columns, and the new ones stay NULL for the
// draws it adds.
class DrawStore
{
  public:
    explicit DrawStore(QString databasePath);

    const QString &path() const { return m_path; }

    // Checks that the file exists and can be opened on this thread.
    Status open();
    // After open(): why the file of an earlier release could not be given
    // the columns of the dates and test numbers, ready to show; success
    // when it has them.
    Status migration() const;
    // Where the copy of a database is kept before its migration changes
    // it: "MDB.db.bak-<the program's version>" beside it. The copy is made
    // once: one already there is never overwritten.
    static QString migrationBackupPath(const QString &databasePath);

    // "福彩" keeps its draws in FuCai_Table, every other category in TiCai_Table.
    static QString drawTable(const QString &category);
    // An issue must be a whole number; anything else would corrupt the order
    // of the history. The refusal names the text.
    static Result<qint64> parseIssue(const QString &text);

    // Catalogue. A name or id that is not there is not a failure: the
    // lookups answer "none" (nullopt, false) for it.
    Result<std::optional<LotteryInfo>> lookupLottery(const QString &name);
    Result<QList<LotteryInfo>> listCatalogue();
    Result<bool> idExists(qint64 id);
    Status addLottery(const QString &name, const QString &category, qint64 id);
    Status addLottery(const LotteryInfo &info); // with its digit count
    Status deleteLottery(const LotteryInfo &info);

    // Draws: "issue number" lines, ascending by issue. Every write of new
    // draws (addDraw, appendDraws, appendDrawRecords, appendNewerDraws)
    // refuses a lottery the catalogue does not hold under its id with its
    // category's draw table: no draws are stored that belong to no lottery.
    Result<QStringList> loadDraws(const LotteryInfo &info);
    // The draws with their dates and test numbers (empty where unknown),
    // ascending by issue.
    Result<QList<DrawRecord>> loadDrawRecords(const LotteryInfo &info);
    // The draws as "issue number" lines, ascending by issue, and apart the
    // records of the few that have a date or a test number, in the same
    // order: what DrawHistory keeps, read in one query.
    struct DrawLines
    {
        QStringList lines;
        QList<DrawRecord> detailed;
    };
    Result<DrawLines> loadDrawLines(const LotteryInfo &info);
    // The newest count draws (all when there are fewer), ascending by issue:
    // what a download is compared with.
    Result<QList<DrawRecord>> newestDraws(const LotteryInfo &info, int count);
    // Stores the draws in one transaction, all or nothing; an empty date or
    // test number is stored as NULL. Every record is checked first: the
    // issue a whole number, the number and the test number the lottery's
    // digit count of digits, the date a day written YYYY-MM-DD.
    Status appendDrawRecords(const LotteryInfo &info, const QList<DrawRecord> &records);
    // The same for the records newer than the newest stored draw at the
    // moment they are stored (the others are skipped): what two updates
    // fetched at once is stored once. The records stored, in order.
    Result<QList<DrawRecord>> appendNewerDraws(const LotteryInfo &info, const QList<DrawRecord> &records);
    // Replaces the lottery's draws with these records in one transaction:
    // afterwards the lottery has exactly them, or, when anything fails (a
    // full disk, a process stopped half way), still the draws it had. The
    // records are checked first as by appendDrawRecords.
    Status replaceDraws(const LotteryInfo &info, const QList<DrawRecord> &records);
    // A draw without date and test number.
    Status addDraw(const LotteryInfo &info, const QString &issue, const QString &number);
    Status changeDraw(const LotteryInfo &info, const QString &issue, const QString &oldNumber,
                      const QString &newNumber);
    Status deleteDraw(const LotteryInfo &info, const QString &issue, const QString &number);
    // One statement: SQLite deletes every draw of the lottery or none.
    Status clearLottery(const LotteryInfo &info);
    // All or nothing: one transaction; the draws have no date and test
    // number.
    Status appendDraws(const LotteryInfo &info, const QList<DrawEntry> &draws);

    // Seed numbers of the difference analysis, in storage order.
    Result<QStringList> readSeeds();
    Status addSeed(const QString &number);

    // Help text of a chart; nullopt when the chart has none.
    Result<std::optional<QString>> chartHelp(const QString &caption);
    Status setChartHelp(const QString &caption, const QString &text);

    // Creates a new database file with the empty tables. Used when the
    // program folder is built, never when the program runs.
    static Status createDatabase(const QString &path);

    // Drops this thread's connection (call before a worker thread ends).
    void closeThreadConnection();

  private:
    QSqlDatabase connection();
    Status exec(const QString &sql, const QVariantList &values);
    // Opens the store and runs a query whose rows the caller then reads;
    // the caller holds the store lock while it does.
    Result<QSqlQuery> select(const QString &sql, const QVariantList &values);
    // Runs body in one transaction under the store lock: what it stores is
    // committed together, or rolled back whole when it fails.
    Status inTransaction(const std::function<Status(QSqlQuery &q)> &body);
    // Whether the draw table has the columns of the date and the test
    // number (known once open() succeeded).
    bool hasDetailColumns(const QString &table) const;
    // What a select reads of the details: the columns, or NULLs for a file
    // without them.
    QString detailColumns(const QString &table) const;
    // The refusal of a date or test number for a file without the columns,
    // with the reason its migration failed.
    Status detailsRefused() const;
    struct InsertMode
    {
        bool checkRecords = false; // number, date and test number checked too
        bool onlyNewer = false;    // skip those not newer than the newest stored
        bool replace = false;      // the lottery's draws deleted first, in the same transaction
    };
    // Stores records in one transaction; the records stored.
    Result<QList<DrawRecord>> insertRecords(const LotteryInfo &info, const QList<DrawRecord> &records,
                                            InsertMode mode);

    QString m_path;
};
