#include "common/settings_keys.h"
#include "common/text_file.h"
#include "store/draw_history.h"
#include "store/draw_store.h"
#include "store/draw_text.h"
#include "support/previous_release.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

// The draws' dates and test numbers: the columns that hold them, the
// migration of a database of the previous release, and the records.

namespace {

using TestSupport::PreviousReleaseLottery;

const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};
const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};
const LotteryInfo kPl5{QStringLiteral("体彩排列5"), QStringLiteral("体彩"), 3, 5};

const QString kFuCai = QStringLiteral("FuCai_Table");
const QString kTiCai = QStringLiteral("TiCai_Table");
const QStringList kMigratedColumns = {QStringLiteral("Cp_QHao"), QStringLiteral("Cp_Hm"),
                                      QStringLiteral("Cp_only_ID"), QStringLiteral("Cp_Date"),
                                      QStringLiteral("Cp_SJH")};
const QStringList kPreviousColumns = kMigratedColumns.mid(0, 3);

// A bundled history as "issue number" lines.
QStringList bundled(const char *file, int digits)
{
    const Result<QStringList> lines = TextFile::readLines(
        TestSupport::sourceFolder() + QStringLiteral("data/draws/") + QLatin1String(file));
    EXPECT_TRUE(lines) << lines.error().toStdString();
    const DrawText::ParseResult parsed = DrawText::parse(lines.valueOr({}), digits);
    EXPECT_TRUE(parsed.ok()) << parsed.error.toStdString();
    return parsed.lines;
}

PreviousReleaseLottery previous(const LotteryInfo &l, const QStringList &draws)
{
    return {l.name, l.category, l.id, l.digits, draws};
}

QStringList linesOf(const QList<DrawRecord> &records)
{
    QStringList lines;
    for (const DrawRecord &r : records)
        lines.append(r.issue + u' ' + r.number);
    return lines;
}

bool anyDetails(const QList<DrawRecord> &records)
{
    return std::any_of(records.begin(), records.end(),
                       [](const DrawRecord &r) { return !r.date.isEmpty() || !r.testNumber.isEmpty(); });
}

DrawRecord record(const char *issue, const char *number, const char *date = "", const char *test = "")
{
    return {QString::fromUtf8(issue), QString::fromUtf8(number), QString::fromUtf8(date),
            QString::fromUtf8(test)};
}

} // namespace

void PrintTo(const DrawRecord &r, std::ostream *os)
{
    *os << QString(r.issue + u'|' + r.number + u'|' + r.date + u'|' + r.testNumber).toStdString();
}

// A user's database of the previous release gets the columns on its first
// opening; every one of its draws reads as before, without a date, and the
// previous release still reads and writes it afterwards.
TEST(DrawMigration, APreviousReleasesDatabaseKeepsEveryDrawAndStaysUsableByIt)
{
    TestSupport::TempFolder dir;
    const QString path = dir.file(QStringLiteral("MDB.db"));
    const QStringList fc = bundled("fc3d.txt", 3), pl3 = bundled("pl3.txt", 3);
    ASSERT_GT(fc.size(), 7000);
    const Status made =
        TestSupport::makePreviousReleaseDatabase(path, {previous(kFc, fc), previous(kPl3, pl3)});
    ASSERT_TRUE(made) << made.error().toStdString();
    ASSERT_EQ(TestSupport::tableColumns(path, kFuCai), kPreviousColumns);

    DrawStore store(path);
    ASSERT_TRUE(store.open());
    EXPECT_TRUE(store.migration());
    for (const QString &table : {kFuCai, kTiCai})
        EXPECT_EQ(TestSupport::tableColumns(path, table), kMigratedColumns) << table.toStdString();
    // The file as it was is kept beside it, whole, named after the release
    // (the one the shipped settings name).
    const QString copy = DrawStore::migrationBackupPath(path);
    EXPECT_EQ(copy, path + QStringLiteral(".bak-") + kDefaultVersion);
    EXPECT_EQ(TestSupport::tableColumns(copy, kFuCai), kPreviousColumns);
    EXPECT_EQ(TestSupport::previousReleaseDraws(copy, kFuCai, kFc.id).valueOr({}), fc);
    EXPECT_EQ(TestSupport::previousReleaseDraws(copy, kTiCai, kPl3.id).valueOr({}), pl3);
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".tmp")));
    for (const auto &[lottery, lines] : {std::pair(kFc, fc), std::pair(kPl3, pl3)}) {
        const Result<QList<DrawRecord>> records = store.loadDrawRecords(lottery);
        ASSERT_TRUE(records) << records.error().toStdString();
        EXPECT_EQ(linesOf(*records), lines) << lottery.name.toStdString();
        EXPECT_FALSE(anyDetails(*records)) << lottery.name.toStdString();
    }
    ASSERT_TRUE(store.appendDrawRecords(kFc, {record("2026225", "409", "2026-08-23", "903")}));
    store.closeThreadConnection();

    // The previous release on the migrated file: it reads the draw with a
    // date like any other and adds one of its own, which reads back here
    // without a date.
    const Status old = TestSupport::withConnection(path, [&](QSqlDatabase &db) -> Status {
        const Result<QStringList> read = TestSupport::previousReleaseSelect(db, kFuCai, kFc.id);
        if (!read)
            return Failure(read.error());
        EXPECT_EQ(*read, fc + QStringList{QStringLiteral("2026225 409")});
        return TestSupport::previousReleaseInsert(db, kFuCai, qint64(2026226), QStringLiteral("117"), kFc.id);
    });
    ASSERT_TRUE(old) << old.error().toStdString();
    DrawStore again(path);
    const Result<QList<DrawRecord>> newest = again.newestDraws(kFc, 2);
    ASSERT_TRUE(newest) << newest.error().toStdString();
    EXPECT_EQ(*newest,
              (QList<DrawRecord>{record("2026225", "409", "2026-08-23", "903"), record("2026226", "117")}));
    again.closeThreadConnection();
}

// The copy kept before the migration is the file as the migration found
// it, with what SQLite keeps beside the file: draws that are only in its
// WAL, a journal a crash left (rolled back first). A copy already there is
// never replaced, and one stopped half way is made again.
TEST(DrawMigration, TheCopyKeptBeforehandIsTheFileAsItWas)
{
    const QStringList draws = {QStringLiteral("2026223 123"), QStringLiteral("2026224 862")};
    QStringList later;
    for (int i = 0; i < 5000; ++i)
        later.append(QStringLiteral("%1 %2").arg(2026225 + i).arg(i % 1000, 3, 10, QLatin1Char('0')));
    const QString writerName = QStringLiteral("the previous release");
    // Adds later in one transaction of the previous release, on a
    // connection that stays open (its changes stay in its WAL).
    const auto addLater = [&](const QString &path, const QString &journalMode) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), writerName);
        db.setDatabaseName(path);
        QSqlQuery q(db);
        if (!db.open() || !q.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(journalMode)) ||
            !q.exec(QStringLiteral("PRAGMA wal_autocheckpoint = 0")) ||
            // Few pages in memory: the transaction writes into the file
            // before it ends, its journal holding what was there.
            !q.exec(QStringLiteral("PRAGMA cache_size = 4")) || !db.transaction())
            return false;
        for (const QString &line : later)
            if (!TestSupport::previousReleaseInsert(db, kFuCai, line.section(u' ', 0, 0).toLongLong(),
                                                    line.section(u' ', 1), kFc.id))
                return false;
        return true;
    };
    const auto closeWriter = [&](bool commit) {
        {
            QSqlDatabase db = QSqlDatabase::database(writerName, false);
            if (commit)
                db.commit();
            else
                db.rollback();
            db.close();
        }
        QSqlDatabase::removeDatabase(writerName);
    };
    const QByteArray olderCopy = "a copy kept by an earlier start";
    struct Case
    {
        const char *name;
        std::function<bool(const QString &path)> prepare;
        std::function<void()> after = {}; // once the store has migrated the file
        QStringList copied = {};          // the draws in the copy; none: olderCopy stays
    };
    const Case cases[] = {
        {"draws only in the WAL",
         [&](const QString &path) {
             if (!addLater(path, QStringLiteral("WAL")) || !QSqlDatabase::database(writerName).commit())
                 return false;
             return QFileInfo(path + QStringLiteral("-wal")).size() > 0;
         },
         [&] { closeWriter(true); }, draws + later},
        {"a journal left by a crash",
         [&](const QString &path) {
             // The file and its journal as they are while the
             // transaction runs: what a crash leaves.
             const QString crashed = path + QStringLiteral(".crashed");
             const bool copied =
                 addLater(path, QStringLiteral("DELETE")) && QFile::copy(path, crashed) &&
                 QFile::copy(path + QStringLiteral("-journal"), crashed + QStringLiteral("-journal"));
             closeWriter(false);
             return copied && QFile::remove(path) && QFile::rename(crashed, path) &&
                    QFile::rename(crashed + QStringLiteral("-journal"), path + QStringLiteral("-journal"));
         },
         {},
         draws},
        {"a copy already there",
         [&](const QString &path) {
             QFile f(DrawStore::migrationBackupPath(path));
             return f.open(QIODevice::WriteOnly) && f.write(olderCopy) == olderCopy.size();
         }},
        {"a copy stopped half way",
         [&](const QString &path) {
             QFile f(DrawStore::migrationBackupPath(path) + QStringLiteral(".tmp"));
             return f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") > 0;
         },
         {},
         draws},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::TempFolder dir;
        const QString path = dir.file(QStringLiteral("MDB.db"));
        const QString copy = DrawStore::migrationBackupPath(path);
        ASSERT_TRUE(TestSupport::makePreviousReleaseDatabase(path, {previous(kFc, draws)}));
        ASSERT_TRUE(c.prepare(path));

        DrawStore store(path);
        const Status opened = store.open();
        if (c.after)
            c.after();
        ASSERT_TRUE(opened) << opened.error().toStdString();
        EXPECT_TRUE(store.migration()) << store.migration().error().toStdString();
        store.closeThreadConnection();
        for (const QString &table : {kFuCai, kTiCai})
            EXPECT_EQ(TestSupport::tableColumns(path, table), kMigratedColumns) << table.toStdString();
        if (c.copied.isEmpty()) {
            EXPECT_EQ(dir.read(QFileInfo(copy).fileName()), olderCopy);
        } else {
            EXPECT_EQ(TestSupport::tableColumns(copy, kFuCai), kPreviousColumns);
            EXPECT_EQ(TestSupport::previousReleaseDraws(copy, kFuCai, kFc.id).valueOr({}), c.copied);
            EXPECT_EQ(DrawStore(path).loadDraws(kFc).valueOr({}), c.copied);
        }
        EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".tmp")));
        DrawStore(path).closeThreadConnection();
    }
}

// A database that cannot be given the columns, or of which no copy can be
// kept first, is left exactly as it was and still shows its draws; the
// start is told once (migration()), a write of a date or test number is
// refused, and both say why.
TEST(DrawMigration, AFileThatCannotBeMigratedIsLeftAsItWasAndStillLoadsItsDraws)
{
    struct Case
    {
        const char *name;
        TestSupport::SmallDisk *disk; // where the file is; nullptr: a temporary folder
        // Keeps the store from migrating the file at path (after the test:
        // undo() lets it go again); false when it cannot.
        std::function<bool(const QString &path)> block;
        std::function<void()> undo;
        const char *reason; // in the refusal of a date
    };
    TestSupport::SmallDisk readOnly, full;
    QSqlDatabase locker;
    const QString lockerName = QStringLiteral("another program");
    const Case cases[] = {
        {"a read-only disk", &readOnly, [&](const QString &) { return readOnly.makeReadOnly(); }, {}, "只读"},
        // Another program in the middle of a write: it holds the lock that
        // readers share but no second writer may take.
        {"a file another program writes", nullptr,
         [&](const QString &path) {
             locker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), lockerName);
             locker.setDatabaseName(path);
             return locker.open() && QSqlQuery(locker).exec(QStringLiteral("BEGIN IMMEDIATE"));
         },
         [&] {
             locker.rollback();
             locker.close();
             locker = QSqlDatabase();
             QSqlDatabase::removeDatabase(lockerName);
         },
         "锁定"},
        // No room for the copy (nor for the journal of the migration).
        {"a full disk", &full,
         [&](const QString &) {
             full.fill();
             return true;
         },
         [&] { QFile::remove(full.path() + QStringLiteral("filler")); }, "磁盘空间不足"},
        // The draws of 体彩 are damaged; those of 福彩 still read. The copy
        // reads every page and finds it.
        {"a damaged table",
         nullptr,
         [&](const QString &path) { return TestSupport::damageTable(path, kTiCai); },
         {},
         "已损坏"},
    };
    const QStringList draws = {QStringLiteral("2026223 123"), QStringLiteral("2026224 862")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.disk && !c.disk->mounted()) {
            std::cerr << "skipped " << c.name << ": no file system can be mounted here\n";
            continue;
        }
        TestSupport::TempFolder dir;
        const QString path = (c.disk ? c.disk->path() : dir.path()) + QStringLiteral("MDB.db");
        const QString copy = DrawStore::migrationBackupPath(path);
        ASSERT_TRUE(TestSupport::makePreviousReleaseDatabase(path, {previous(kFc, draws)}));
        ASSERT_TRUE(c.block(path));
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        ASSERT_FALSE(before.isEmpty());

        DrawStore store(path);
        const Result<DrawHistory> h = Load_Lottery(store, {kFc.name, QString(), 0, 0});
        ASSERT_TRUE(h) << h.error().toStdString();
        EXPECT_EQ(h->draws, draws);
        EXPECT_TRUE(h->details.isEmpty());
        EXPECT_EQ(h->statusTexts().at(1), QStringLiteral("第2026224期 862"));
        const Result<QList<DrawRecord>> newest = store.newestDraws(kFc, 1);
        ASSERT_TRUE(newest) << newest.error().toStdString();
        EXPECT_EQ(*newest, QList<DrawRecord>{record("2026224", "862")});
        const Status told = store.migration();
        EXPECT_FALSE(told);
        EXPECT_TRUE(told.error().contains(QString::fromUtf8(c.reason))) << told.error().toStdString();
        EXPECT_TRUE(told.error().contains(QStringLiteral("文件未作改动"))) << told.error().toStdString();

        if (c.undo)
            c.undo();
        const Status dated = store.appendDrawRecords(kFc, {record("2026225", "409", "2026-08-23", "903")});
        EXPECT_FALSE(dated);
        EXPECT_TRUE(dated.error().contains(QStringLiteral("无法保存开奖日期和试机号")))
            << dated.error().toStdString();
        EXPECT_TRUE(dated.error().contains(QString::fromUtf8(c.reason))) << dated.error().toStdString();
        EXPECT_TRUE(dated.error().contains(path)) << dated.error().toStdString();
        // Not tried again in this process, not even by another store.
        DrawStore other(path);
        EXPECT_FALSE(other.appendDrawRecords(kFc, {record("2026225", "409", "", "903")}));
        other.closeThreadConnection();
        store.closeThreadConnection();
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_TRUE(after.readAll() == before) << "the file changed";
        EXPECT_FALSE(QFileInfo::exists(copy));
        EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral(".tmp")));
    }
}

class RecordsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(DrawStore::createDatabase(path()));
        for (const LotteryInfo &l : {kFc, kPl3, kPl5})
            ASSERT_TRUE(store.addLottery(l));
    }
    void TearDown() override { store.closeThreadConnection(); }
    QString path() const { return dir.file(QStringLiteral("MDB.db")); }
    QList<DrawRecord> stored(const LotteryInfo &l)
    {
        const Result<QList<DrawRecord>> r = store.loadDrawRecords(l);
        EXPECT_TRUE(r) << r.error().toStdString();
        return r.valueOr({});
    }

    TestSupport::TempFolder dir;
    DrawStore store{path()};
};

TEST_F(RecordsTest, DatesAndTestNumbersComeBackAsStoredAndNullWhereUnknown)
{
    const QList<DrawRecord> records = {
        record("2026222", "877", "2026-08-20", "015"),
        record("2026223", "223"),
        record("2026224", "862", "2026-08-22"),
        record("2026225", "409", "", "903"),
    };
    for (const LotteryInfo &l : {kFc, kPl3}) {
        SCOPED_TRACE(l.name.toStdString());
        ASSERT_TRUE(store.appendDrawRecords(l, records));
        EXPECT_EQ(stored(l), records);
    }
    // Unknown is NULL in the file, not an empty text.
    int nulls = 0;
    ASSERT_TRUE(TestSupport::withConnection(path(), [&](QSqlDatabase &db) -> Status {
        QSqlQuery q(db);
        if (!q.exec(
                QStringLiteral("SELECT COUNT(*) FROM FuCai_Table WHERE Cp_Date IS NULL OR Cp_SJH IS NULL")))
            return Failure(q.lastError().text());
        q.next();
        nulls = q.value(0).toInt();
        return success();
    }));
    EXPECT_EQ(nulls, 3);

    // The older ways of storing a draw store it without details.
    ASSERT_TRUE(store.addDraw(kFc, QStringLiteral("2026226"), QStringLiteral("111")));
    ASSERT_TRUE(store.appendDraws(kFc, {{QStringLiteral("2026227"), QStringLiteral("222")}}));
    ASSERT_TRUE(
        store.changeDraw(kFc, QStringLiteral("2026222"), QStringLiteral("877"), QStringLiteral("878")));
    QList<DrawRecord> expected = records;
    expected[0].number = QStringLiteral("878"); // a change keeps the date
    expected << record("2026226", "111") << record("2026227", "222");
    EXPECT_EQ(stored(kFc), expected);
    EXPECT_EQ(store.loadDraws(kFc).valueOr({}), linesOf(expected));
}

TEST_F(RecordsTest, NewestDrawsAreTheLastOnesInAscendingOrder)
{
    QList<DrawRecord> records;
    for (int i = 0; i < 10; ++i)
        records.append({QString::number(2026101 + i),
                        QStringLiteral("%1").arg(i * 111, 3, 10, QLatin1Char('0')),
                        i % 3 == 0 ? QStringLiteral("2026-05-%1").arg(i + 10) : QString(), QString()});
    // Stored out of order: the order is the issues'.
    ASSERT_TRUE(store.appendDrawRecords(kPl3, records.mid(5)));
    ASSERT_TRUE(store.appendDrawRecords(kPl3, records.mid(0, 5)));
    const struct
    {
        int count;
        qsizetype first;
    } cases[] = {{3, 7}, {1, 9}, {10, 0}, {50, 0}, {0, 10}, {-1, 10}};
    for (const auto &c : cases) {
        const Result<QList<DrawRecord>> newest = store.newestDraws(kPl3, c.count);
        ASSERT_TRUE(newest) << newest.error().toStdString();
        EXPECT_EQ(*newest, records.mid(c.first)) << c.count;
    }
    const Result<QList<DrawRecord>> none = store.newestDraws(kFc, 5);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

// Whatever is wrong in a batch, nothing of it is stored and the message
// names the issue and the text.
TEST_F(RecordsTest, ABadDateTestNumberOrNumberRefusesTheWholeBatch)
{
    const struct
    {
        LotteryInfo lottery;
        DrawRecord bad;
        const char *said;
    } cases[] = {
        {kFc, record("2026224", "862", "2026-8-22"), "开奖日期 \"2026-8-22\""},
        {kFc, record("2026224", "862", "2026-02-30"), "开奖日期 \"2026-02-30\""},
        {kFc, record("2026224", "862", "20260822"), "开奖日期"},
        {kFc, record("2026224", "862", "2026/08/22"), "开奖日期"},
        {kFc, record("2026224", "862", "٢٠٢٦-08-22"), "开奖日期"},
        {kFc, record("2026224", "862", "2026-08-22 "), "开奖日期"},
        {kFc, record("2026224", "862", "", "90"), "试机号 \"90\" 不是 3 位数字"},
        {kFc, record("2026224", "862", "", "9033"), "试机号"},
        {kFc, record("2026224", "862", "", "9a3"), "试机号"},
        {kPl5, record("2026224", "91240", "", "903"), "试机号 \"903\" 不是 5 位数字"},
        {kFc, record("2026224", "86"), "开奖号码 \"86\""},
        {kPl5, record("2026224", "912"), "开奖号码"},
        {kFc, record("2026x24", "862"), "不是整数"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        const Status refused = store.appendDrawRecords(
            c.lottery, {record("2026223", c.lottery.digits == 5 ? "12345" : "123"), c.bad});
        EXPECT_FALSE(refused);
        EXPECT_TRUE(refused.error().contains(QString::fromUtf8(c.said))) << refused.error().toStdString();
        EXPECT_TRUE(stored(c.lottery).isEmpty());
    }
    ASSERT_TRUE(store.appendDrawRecords(kFc, {record("2024060", "123", "2024-02-29", "000")}));
}

// Load_Lottery keeps the dates of the few draws that have one beside the
// lines, and the status bar shows those of the newest draw.
TEST_F(RecordsTest, TheHistoryKeepsOnlyTheDetailsThereAreAndTheStatusShowsThem)
{
    QList<DrawRecord> records;
    for (int i = 0; i < 1000; ++i)
        records.append({QString::number(2004001 + i),
                        QStringLiteral("%1").arg(i % 1000, 3, 10, QLatin1Char('0')), QString(), QString()});
    records[10].date = QStringLiteral("2004-01-11");
    ASSERT_TRUE(store.appendDrawRecords(kFc, records));

    const struct
    {
        DrawRecord last;
        const char *status;
    } cases[] = {
        {record("2026224", "862"), "第2026224期 862"},
        {record("2026224", "862", "2026-08-22"), "第2026224期 862  2026-08-22"},
        {record("2026224", "862", "", "903"), "第2026224期 862  试机号 903"},
        {record("2026224", "862", "2026-08-22", "903"), "第2026224期 862  2026-08-22  试机号 903"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        ASSERT_TRUE(store.deleteDraw(kFc, QStringLiteral("2026224"), QStringLiteral("862")));
        ASSERT_TRUE(store.appendDrawRecords(kFc, {c.last}));
        const Result<DrawHistory> h = Load_Lottery(store, {kFc.name, QString(), 0, 0});
        ASSERT_TRUE(h) << h.error().toStdString();
        ASSERT_EQ(h->draws.size(), 1001);
        EXPECT_EQ(h->draws.last(), QStringLiteral("2026224 862"));
        // One entry a draw with a date or test number, none for the others.
        EXPECT_EQ(h->details.size(), c.last.date.isEmpty() && c.last.testNumber.isEmpty() ? 1 : 2);
        EXPECT_EQ(h->detailsOf(QStringLiteral("2004011")).date, QStringLiteral("2004-01-11"));
        EXPECT_TRUE(h->detailsOf(QStringLiteral("2004012")).isEmpty());
        EXPECT_EQ(h->statusTexts(),
                  (QStringList{kFc.name, QString::fromUtf8(c.status), QStringLiteral("共: 1001 期")}));
        EXPECT_EQ(h->records(), stored(kFc));
    }
}

// The build ships every draw of the bundled files.
TEST(ShippedDatabase, HoldsEveryBundledDraw)
{
    TestSupport::TempProgramFolder folder;
    DrawStore store(folder.file(QStringLiteral("Data/MDB.db")));
    const struct
    {
        LotteryInfo lottery;
        const char *file;
        qsizetype count;
        const char *last;
    } cases[] = {
        {kFc, "fc3d.txt", 7731, "2026224 862"},
        {kPl3, "pl3.txt", 7699, "2026224 912"},
        {kPl5, "pl5.txt", 7699, "2026224 91240"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const Result<QList<DrawRecord>> shipped = store.loadDrawRecords(c.lottery);
        ASSERT_TRUE(shipped) << shipped.error().toStdString();
        const QStringList file = bundled(c.file, c.lottery.digits);
        EXPECT_EQ(file.size(), c.count);
        EXPECT_EQ(file.last(), QString::fromUtf8(c.last));
        EXPECT_EQ(linesOf(*shipped), file);
        EXPECT_FALSE(anyDetails(*shipped));
    }
    for (const QString &table : {kFuCai, kTiCai})
        EXPECT_EQ(TestSupport::tableColumns(folder.file(QStringLiteral("Data/MDB.db")), table),
                  kMigratedColumns);
    store.closeThreadConnection();
}
