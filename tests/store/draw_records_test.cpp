#include "common/text_file.h"
#include "store/draw_history.h"
#include "store/draw_store.h"
#include "store/draw_text.h"
#include "support/previous_release.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QFile>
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
    for (const QString &table : {kFuCai, kTiCai})
        EXPECT_EQ(TestSupport::tableColumns(path, table), kMigratedColumns) << table.toStdString();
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

// A database that cannot be given the columns still shows its draws; only
// a write of a date or test number is refused, and it says why. Nothing of
// the migration is left half done.
TEST(DrawMigration, AFileThatCannotBeMigratedStillLoadsItsDraws)
{
    struct Case
    {
        const char *name;
        bool onReadOnlyDisk;
        // Keeps the store from writing the file at path (after the test:
        // undo() lets it go again); false when it cannot.
        std::function<bool(const QString &path)> block;
        std::function<void()> undo;
        const char *reason; // in the refusal of a date
    };
    TestSupport::SmallDisk disk;
    QSqlDatabase locker;
    const QString lockerName = QStringLiteral("another program");
    const Case cases[] = {
        {"a read-only disk", true, [&](const QString &) { return disk.makeReadOnly(); }, {}, "只读"},
        // Another program in the middle of a write: it holds the lock that
        // readers share but no second writer may take.
        {"a file another program writes", false,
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
    };
    const QStringList draws = {QStringLiteral("2026223 123"), QStringLiteral("2026224 862")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.onReadOnlyDisk && !disk.mounted()) {
            std::cerr << "skipped " << c.name << ": no file system can be mounted here\n";
            continue;
        }
        TestSupport::TempFolder dir;
        const QString path = (c.onReadOnlyDisk ? disk.path() : dir.path()) + QStringLiteral("MDB.db");
        ASSERT_TRUE(TestSupport::makePreviousReleaseDatabase(path, {previous(kFc, draws)}));
        ASSERT_TRUE(c.block(path));

        DrawStore store(path);
        const Result<DrawHistory> h = Load_Lottery(store, {kFc.name, QString(), 0, 0});
        ASSERT_TRUE(h) << h.error().toStdString();
        EXPECT_EQ(h->draws, draws);
        EXPECT_TRUE(h->details.isEmpty());
        EXPECT_EQ(h->statusTexts().at(1), QStringLiteral("第2026224期 862"));
        const Result<QList<DrawRecord>> newest = store.newestDraws(kFc, 1);
        ASSERT_TRUE(newest) << newest.error().toStdString();
        EXPECT_EQ(*newest, QList<DrawRecord>{record("2026224", "862")});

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
        for (const QString &table : {kFuCai, kTiCai})
            EXPECT_EQ(TestSupport::tableColumns(path, table), kPreviousColumns) << table.toStdString();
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
