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

// The local database of lotteries and their draws (SQLite, Data/MDB.db).
//
// Every statement binds its values, issue numbers included, and runs under
// one process-wide lock, so the window and the background refresh never
// run statements at the same time. Each thread gets its own connection.
// The store never creates a missing database: that would silently replace
// the user's history with an empty one.
class DrawStore
{
  public:
    explicit DrawStore(QString databasePath);

    const QString &path() const { return m_path; }

    // Checks that the file exists and can be opened on this thread.
    Status open();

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

    // Draws: "issue number" lines, ascending by issue.
    Result<QStringList> loadDraws(const LotteryInfo &info);
    Status addDraw(const LotteryInfo &info, const QString &issue, const QString &number);
    Status changeDraw(const LotteryInfo &info, const QString &issue, const QString &oldNumber,
                      const QString &newNumber);
    Status deleteDraw(const LotteryInfo &info, const QString &issue, const QString &number);
    Status clearLottery(const LotteryInfo &info);
    // All or nothing: one transaction.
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

    QString m_path;
};
