#pragma once

#include <functional>

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlQuery;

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
    const QString &lastError() const { return m_error; }

    // Checks that the file exists and can be opened on this thread.
    bool open();

    // "福彩" keeps its draws in FuCai_Table, every other category in TiCai_Table.
    static QString drawTable(const QString &category);
    // An issue must be a whole number; anything else would corrupt the order
    // of the history. Returns false with a message naming the text.
    static bool parseIssue(const QString &text, qint64 &issue, QString *error = nullptr);

    // Catalogue.
    bool lookupLottery(const QString &name, LotteryInfo &info, bool &found);
    bool listCatalogue(QList<LotteryInfo> &rows);
    bool idExists(qint64 id, bool &exists);
    bool addLottery(const QString &name, const QString &category, qint64 id);
    bool addLottery(const LotteryInfo &info); // with its digit count
    bool deleteLottery(const LotteryInfo &info);

    // Draws: "issue number" lines, ascending by issue.
    bool loadDraws(const LotteryInfo &info, QStringList &lines);
    bool addDraw(const LotteryInfo &info, const QString &issue, const QString &number);
    bool changeDraw(const LotteryInfo &info, const QString &issue, const QString &oldNumber,
                    const QString &newNumber);
    bool deleteDraw(const LotteryInfo &info, const QString &issue, const QString &number);
    bool clearLottery(const LotteryInfo &info);
    // All or nothing: one transaction.
    bool appendDraws(const LotteryInfo &info, const QList<DrawEntry> &draws);

    // Seed numbers of the difference analysis, in storage order.
    bool readSeeds(QStringList &seeds);
    bool addSeed(const QString &number);

    // Help text of a chart; found is false when the chart has none.
    bool chartHelp(const QString &caption, QString &text, bool &found);
    bool setChartHelp(const QString &caption, const QString &text);

    // Creates a new database file with the empty tables. Used when the
    // program folder is built, never when the program runs.
    static bool createDatabase(const QString &path, QString *error);

    // Drops this thread's connection (call before a worker thread ends).
    void closeThreadConnection();

private:
    QSqlDatabase connection();
    bool fail(const QString &message);
    // parseIssue that records the refusal as lastError().
    bool checkIssue(const QString &issue, qint64 &value);
    bool exec(const QString &sql, const QVariantList &values);
    // Runs body in one transaction under the store lock: what it stores is
    // committed together, or rolled back whole when it fails (its error
    // then becomes lastError()).
    bool inTransaction(const std::function<bool(QSqlQuery &q, QString &error)> &body);

    QString m_path;
    QString m_error;
};
