#include "store/draw_history.h"
#include "store/draw_management.h"
#include "store/draw_store.h"
#include "support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The fields are name, category, identifier and digits per draw. The identifiers are not in a row,
// so that the order of adding differs from the order by identifier once a lottery with 3 is added.
const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};
const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};
// Its category is neither of the two known ones, which makes it the case for the fallback table.
const LotteryInfo kOdd{QStringLiteral("地方彩"), QStringLiteral("其它"), 7, 3};

// A fresh database with three lotteries in a temporary folder.
class StoreTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const Status created = DrawStore::createDatabase(path());
        ASSERT_TRUE(created) << created.error().toStdString();
        for (const LotteryInfo &l : {kFc, kPl3, kOdd}) {
            const Status added = store.addLottery(l);
            ASSERT_TRUE(added) << added.error().toStdString();
        }
    }
    void TearDown() override { store.closeThreadConnection(); }
    QString path() const { return dir.file(QStringLiteral("MDB.db")); }
    QStringList draws(const LotteryInfo &l)
    {
        // A failed read is reported as a test failure, then treated as no draws so that the
        // calling test can go on.
        const Result<QStringList> lines = store.loadDraws(l);
        EXPECT_TRUE(lines) << lines.error().toStdString();
        return lines.valueOr({});
    }
    // Rows of a table counted directly, bypassing the store.
    int rows(const QString &table, qint64 id)
    {
        // The category picks the table and the identifier picks the rows, so a probe without name
        // or digits will do. Combining them freely lets a test ask for an identifier in the table
        // where it does not belong. A failed read counts as 0.
        LotteryInfo probe;
        probe.id = id;
        probe.category =
            table == QStringLiteral("FuCai_Table") ? QStringLiteral("福彩") : QStringLiteral("体彩");
        return int(store.loadDraws(probe).valueOr({}).size());
    }

    // The store below takes its path from this folder, so the folder must be declared first.
    TestSupport::TempFolder dir;
    DrawStore store{path()};
};

} // namespace

TEST_F(StoreTest, DrawTableFollowsTheCategory)
{
    // Only 福彩 has a table of its own; any other category tried here, even an empty one, goes to
    // TiCai_Table.
    EXPECT_EQ(DrawStore::drawTable(QStringLiteral("福彩")), QStringLiteral("FuCai_Table"));
    EXPECT_EQ(DrawStore::drawTable(QStringLiteral("体彩")), QStringLiteral("TiCai_Table"));
    EXPECT_EQ(DrawStore::drawTable(QStringLiteral("其它")), QStringLiteral("TiCai_Table"));
    EXPECT_EQ(DrawStore::drawTable(QString()), QStringLiteral("TiCai_Table"));

    ASSERT_TRUE(store.addDraw(kFc, QStringLiteral("2024001"), QStringLiteral("123")));
    ASSERT_TRUE(store.addDraw(kOdd, QStringLiteral("2024001"), QStringLiteral("456")));
    EXPECT_EQ(rows(QStringLiteral("FuCai_Table"), kFc.id), 1);
    EXPECT_EQ(rows(QStringLiteral("TiCai_Table"), kOdd.id), 1);
    // The draw of kFc must not have been written to the other table as well.
    EXPECT_EQ(rows(QStringLiteral("TiCai_Table"), kFc.id), 0);
}

TEST_F(StoreTest, DrawsComeBackSortedByIssueAsIntegers)
{
    // Compared as text, 999 would come after 2024010; as integers it comes first. The numbers stay
    // text, otherwise 010 and 002 would lose their zeros.
    ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("2024010"), QStringLiteral("010")},
                                         {QStringLiteral("2024002"), QStringLiteral("002")},
                                         {QStringLiteral("999"), QStringLiteral("999")}}));
    EXPECT_EQ(draws(kPl3), (QStringList{QStringLiteral("999 999"), QStringLiteral("2024002 002"),
                                        QStringLiteral("2024010 010")}));
}

TEST_F(StoreTest, ChangeAndDeleteMatchIssueAndNumber)
{
    ASSERT_TRUE(store.appendDraws(
        kPl3, {{QStringLiteral("1"), QStringLiteral("111")}, {QStringLiteral("2"), QStringLiteral("222")}}));
    ASSERT_TRUE(store.changeDraw(kPl3, QStringLiteral("2"), QStringLiteral("222"), QStringLiteral("333")));
    // Issue 1 holds 111, not 999, so nothing matches. The call still succeeds: a change that finds
    // no row is not an error.
    ASSERT_TRUE(store.changeDraw(kPl3, QStringLiteral("1"), QStringLiteral("999"), QStringLiteral("000")));
    EXPECT_EQ(draws(kPl3), (QStringList{QStringLiteral("1 111"), QStringLiteral("2 333")}));
    ASSERT_TRUE(store.deleteDraw(kPl3, QStringLiteral("1"), QStringLiteral("111")));
    EXPECT_EQ(draws(kPl3), QStringList{QStringLiteral("2 333")});
    ASSERT_TRUE(store.clearLottery(kPl3));
    EXPECT_TRUE(draws(kPl3).isEmpty());
}

TEST_F(StoreTest, HostileIssueTextIsRefusedAndChangesNothing)
{
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("2024001"), QStringLiteral("123")));
    // The entries fail for different reasons: extra text after digits, a dash inside, a letter,
    // nothing at all, and 23 digits, which are too many for a 64-bit integer.
    const QString hostile[] = {QStringLiteral("1; DELETE FROM TiCai_Table"),
                               QStringLiteral("1 OR 1=1"),
                               QStringLiteral("2024-001"),
                               QStringLiteral("12a"),
                               QString(),
                               QStringLiteral("99999999999999999999999")};
    for (const QString &issue : hostile) {
        const Status added = store.addDraw(kPl3, issue, QStringLiteral("456"));
        EXPECT_FALSE(added) << issue.toStdString();
        // The message has to name the issue as the cause, so a refusal for some other reason does
        // not pass the test.
        EXPECT_TRUE(added.error().contains(QStringLiteral("不是整数"))) << issue.toStdString();
        // 123 is the number of the stored draw, so a loose match on the issue would remove it and
        // show up in the list below.
        EXPECT_FALSE(store.deleteDraw(kPl3, issue, QStringLiteral("123")));
    }
    // A batch with one bad issue stores none of its draws.
    EXPECT_FALSE(store.appendDraws(kPl3, {{QStringLiteral("2024002"), QStringLiteral("222")},
                                          {QStringLiteral("x"), QStringLiteral("333")}}));
    EXPECT_EQ(draws(kPl3), QStringList{QStringLiteral("2024001 123")});
    // Numbers and names are bound as values: quotes are just text.
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("2024003"), QStringLiteral("1'2")));
    EXPECT_EQ(draws(kPl3).last(), QStringLiteral("2024003 1'2"));
}

// Draws for a lottery the catalogue does not hold would belong to none:
// every way new draws are stored refuses them, says why, and stores
// nothing, for no lottery at all (the empty one of a start without a
// catalogue, id 0), an id nobody has, a listed id under the other draw
// table, and a lottery deleted since it was opened.
TEST_F(StoreTest, DrawsForALotteryNotInTheCatalogueAreRefused)
{
    const LotteryInfo deleted{QStringLiteral("已删除"), QStringLiteral("体彩"), 9, 3};
    ASSERT_TRUE(store.addLottery(deleted));
    ASSERT_TRUE(store.deleteLottery(deleted));
    const struct
    {
        const char *name;
        LotteryInfo lottery;
        QString said;
    } lotteries[] = {
        {"none opened", LotteryInfo{}, QStringLiteral("没有打开任何彩票")},
        {"unknown id",
         {QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 42, 3},
         QStringLiteral("体彩排列3 (编号 42) 不在彩票列表中")},
        {"other table", {kPl3.name, QStringLiteral("福彩"), kPl3.id, 3}, QStringLiteral("不在彩票列表中")},
        {"deleted", deleted, QStringLiteral("已删除 (编号 9) 不在彩票列表中")},
    };
    const QList<DrawRecord> records{
        {QStringLiteral("2024001"), QStringLiteral("123"), QStringLiteral("2024-01-01"), QString()}};
    using Store = std::function<Status(const LotteryInfo &)>;
    const std::pair<const char *, Store> ways[] = {
        {"addDraw",
         [&](const LotteryInfo &l) {
             return store.addDraw(l, QStringLiteral("2024001"), QStringLiteral("123"));
         }},
        {"appendDraws",
         [&](const LotteryInfo &l) {
             return store.appendDraws(l, {{QStringLiteral("2024001"), QStringLiteral("123")}});
         }},
        {"appendDrawRecords", [&](const LotteryInfo &l) { return store.appendDrawRecords(l, records); }},
        {"appendNewerDraws",
         [&](const LotteryInfo &l) -> Status {
             const Result<QList<DrawRecord>> stored = store.appendNewerDraws(l, records);
             if (!stored)
                 return Failure(stored.error());
             return success();
         }},
    };
    for (const auto &c : lotteries)
        for (const auto &[way, write] : ways) {
            SCOPED_TRACE(std::string(c.name) + " " + way);
            const Status refused = write(c.lottery);
            ASSERT_FALSE(refused);
            EXPECT_TRUE(refused.error().contains(c.said)) << refused.error().toStdString();
            EXPECT_TRUE(draws(c.lottery).isEmpty());
        }
    for (const QString &table : {QStringLiteral("FuCai_Table"), QStringLiteral("TiCai_Table")})
        for (const qint64 id : {qint64(0), qint64(42), qint64(9), kPl3.id})
            EXPECT_EQ(rows(table, id), 0) << table.toStdString() << " " << id;
    // A listed lottery still stores, id 0 included (the first one added to
    // an empty catalogue gets it).
    const LotteryInfo first{QStringLiteral("第一个"), QStringLiteral("福彩"), 0, 3};
    ASSERT_TRUE(store.addLottery(first));
    for (const auto &[way, write] : ways) {
        ASSERT_TRUE(store.clearLottery(first));
        EXPECT_TRUE(write(first)) << way;
        EXPECT_EQ(draws(first), QStringList{QStringLiteral("2024001 123")}) << way;
    }
}

TEST_F(StoreTest, DeletingALotteryRemovesOnlyItsRowAndDraws)
{
    // Shares the table with kPl3 but not the identifier, so a delete that went by the table alone
    // would take these draws too.
    const LotteryInfo sameTable{QStringLiteral("体彩排列5"), QStringLiteral("体彩"), 3, 5};
    ASSERT_TRUE(store.addLottery(sameTable));
    ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("1"), QStringLiteral("111")}}));
    // The same issue is stored for three lotteries; an issue is only meaningful together with its
    // lottery.
    ASSERT_TRUE(store.appendDraws(sameTable, {{QStringLiteral("1"), QStringLiteral("11111")}}));
    ASSERT_TRUE(store.appendDraws(kFc, {{QStringLiteral("1"), QStringLiteral("222")}}));

    ASSERT_TRUE(store.deleteLottery(kPl3));
    const Result<QList<LotteryInfo>> rows = store.listCatalogue();
    ASSERT_TRUE(rows);
    QStringList names;
    for (const LotteryInfo &r : *rows)
        names.append(r.name);
    // The expected order is that of adding, with identifiers 1, 7 and 3; sorted by identifier, the
    // last two would change places.
    EXPECT_EQ(names, (QStringList{kFc.name, kOdd.name, sameTable.name}));
    EXPECT_TRUE(draws(kPl3).isEmpty());
    EXPECT_EQ(draws(sameTable).size(), 1);
    EXPECT_EQ(draws(kFc).size(), 1);
}

TEST_F(StoreTest, NewLotteryGetsThreeDigitsByDefaultAndIdsCanBeProbed)
{
    ASSERT_TRUE(store.addLottery(QStringLiteral("新彩"), QStringLiteral("体彩"), 5));
    // Two levels of answer: the Result says whether the query worked, the optional inside whether
    // the name was found. Both need checking before the value is used.
    const Result<std::optional<LotteryInfo>> info = store.lookupLottery(QStringLiteral("新彩"));
    ASSERT_TRUE(info);
    ASSERT_TRUE(info->has_value());
    // The overload without a digit count was used above, so 3 is the default.
    EXPECT_EQ((*info)->digits, 3);
    EXPECT_EQ((*info)->id, 5);
    const Result<bool> used = store.idExists(5);
    ASSERT_TRUE(used);
    EXPECT_TRUE(*used);
    const Result<bool> free = store.idExists(4);
    ASSERT_TRUE(free);
    EXPECT_FALSE(*free);
}

TEST_F(StoreTest, LoadLotteryByNameFallsBackToTheFirstLottery)
{
    ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("2024001"), QStringLiteral("381")},
                                         {QStringLiteral("2024002"), QStringLiteral("070")}}));
    const Result<DrawHistory> h = Load_Lottery(store, {kPl3.name, QString(), 0, 0});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->lottery.id, kPl3.id);
    EXPECT_EQ(h->lottery.digits, 3);
    // The texts are the lottery's name, its last draw and the number of draws. The last draw is
    // the one with the highest issue, here 070 of 2024002.
    EXPECT_EQ(h->statusTexts(),
              (QStringList{kPl3.name, QStringLiteral("第2024002期 070"), QStringLiteral("共: 2 期")}));

    // A remembered name that no longer exists opens the first lottery.
    const Result<DrawHistory> first = Load_Lottery(store, {QStringLiteral("已删除"), QString(), 0, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lottery.name, kFc.name);
    EXPECT_TRUE(first->draws.isEmpty());
    // Without draws the texts keep their frame: issue and number are blank and the count is 0.
    EXPECT_EQ(first->statusTexts(),
              (QStringList{kFc.name, QStringLiteral("第期 "), QStringLiteral("共: 0 期")}));
}

TEST(Store, MissingDatabaseIsNeverCreated)
{
    TestSupport::TempFolder dir;
    // The folder Data is not there either, so opening must create neither the folder nor the file.
    const QString path = dir.file(QStringLiteral("Data/MDB.db"));
    DrawStore store(path);
    const Status opened = store.open();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(opened.error().contains(QStringLiteral("MDB.db")));
    // Loading through the closed store must fail as well and give a reason, instead of falling
    // back to an empty history.
    const Result<DrawHistory> h = Load_Lottery(store, {QStringLiteral("体彩排列3"), QString(), 0, 0});
    EXPECT_FALSE(h);
    EXPECT_FALSE(h.error().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));

    // A file that is not a database is refused too.
    dir.write(QStringLiteral("bad.db"), "not a database at all, just text\n");
    DrawStore bad(dir.file(QStringLiteral("bad.db")));
    // The file exists, so this refusal has to come from its content.
    EXPECT_FALSE(bad.open());
    bad.closeThreadConnection();
}

// What a player can act on is said in Chinese; the draws already stored stay.
TEST(Store, AFullDiskIsSaidInWordsAndKeepsTheStoredDraws)
{
    TestSupport::SmallDisk disk;
    // Mounting depends on the rights and the system the test runs with, so its failure skips the
    // test.
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString path = disk.path() + QStringLiteral("MDB.db");
    ASSERT_TRUE(DrawStore::createDatabase(path));
    DrawStore store(path);
    ASSERT_TRUE(store.addLottery(kPl3));
    ASSERT_TRUE(store.addDraw(kPl3, QStringLiteral("2024001"), QStringLiteral("123")));
    // Filled only now, because the database, the lottery and the first draw still need room.
    disk.fill();

    QStringList lines;
    // Makes 19998 lines, from 2024002 002 to 2043999 999, far more than the leftover space in the
    // existing database pages should hold. The number is padded to three digits, so no line fails
    // on its format.
    for (int i = 2; i < 20000; ++i)
        lines.append(QStringLiteral("%1 %2").arg(2024000 + i).arg(i % 1000, 3, 10, QLatin1Char('0')));
    ImportResult full = importDrawLines(store, kPl3, lines, false, {QStringLiteral("2024001 123")});
    // The flag tells a failed write from a format error, which also fills the error text.
    EXPECT_TRUE(full.writeFailed);
    EXPECT_TRUE(full.error.contains(QStringLiteral("磁盘空间不足"))) << full.error.toStdString();
    // Space is freed before reading, so the read shows what the import left behind and does not
    // depend on the full disk.
    QFile::remove(disk.path() + QStringLiteral("filler"));
    const Result<QStringList> kept = store.loadDraws(kPl3);
    ASSERT_TRUE(kept.ok()) << kept.error().toStdString();
    // Not one of the 19998 draws remains, so the failed write was undone as a whole.
    EXPECT_EQ(*kept, QStringList{QStringLiteral("2024001 123")});
}

TEST(Store, SqlitesReasonsAPlayerCanActOnAreSaidInChinese)
{
    // The database text is the same in each case, so the wording can only come from the code.
    // SQLite keeps the primary code in the low byte of an extended one: 517 is 2 * 256 + 5 and
    // therefore reads like 5. Codes without wording of their own, and an empty code, return the
    // database text unchanged.
    const struct
    {
        const char *code;
        QString expected;
    } cases[] = {
        {"5", QStringLiteral("数据库正被另一个程序使用(已锁定), 请稍后再试 (database is locked)")},
        {"517",
         QStringLiteral("数据库正被另一个程序使用(已锁定), 请稍后再试 (database is locked)")}, // extended
        {"8", QStringLiteral("数据库文件是只读的 (database is locked)")},
        {"13", QStringLiteral("磁盘空间不足 (database is locked)")},
        {"26", QStringLiteral("数据库文件已损坏 (database is locked)")},
        {"19", QStringLiteral("database is locked")}, // a constraint: SQLite's words as they are
        {"", QStringLiteral("database is locked")},
    };
    for (const auto &c : cases) {
        // The code is passed as text, the form in which QSqlError carries the native error code.
        const QSqlError error(QString(), QStringLiteral("database is locked"), QSqlError::StatementError,
                              QString::fromLatin1(c.code));
        EXPECT_EQ(databaseReason(error), c.expected) << c.code;
    }
}

TEST(ShippedDatabase, HoldsCatalogueSeedsHelpAndRealHistory)
{
    TestSupport::TempProgramFolder folder;
    DrawStore store(folder.file(QStringLiteral("Data/MDB.db")));
    const Status opened = store.open();
    ASSERT_TRUE(opened) << opened.error().toStdString();
    const Result<QList<LotteryInfo>> rows = store.listCatalogue();
    ASSERT_TRUE(rows);
    // Must stop the test on failure, because the lines below read the entries at 0 and 2.
    ASSERT_GE(rows->size(), 3);
    EXPECT_EQ(rows->at(0).name, QStringLiteral("福彩3D"));
    EXPECT_EQ(rows->at(0).category, QStringLiteral("福彩"));
    EXPECT_EQ(rows->at(2).name, QStringLiteral("体彩排列5"));
    EXPECT_EQ(rows->at(2).digits, 5);

    const Result<QStringList> seeds = store.readSeeds();
    ASSERT_TRUE(seeds);
    // An empty list would let the loop below pass without checking a single seed.
    ASSERT_FALSE(seeds->isEmpty());
    for (const QString &s : *seeds)
        EXPECT_EQ(s.size(), 5);

    const Result<DrawHistory> h = Load_Lottery(store, {QStringLiteral("体彩排列3"), QString(), 0, 0});
    ASSERT_TRUE(h);
    // A lower bound, so the shipped history may grow without breaking the test.
    EXPECT_GT(h->draws.size(), 7000);
    // Draws are sorted by issue, so the first entry is the oldest one and stays put when newer
    // draws are added.
    EXPECT_EQ(h->draws.first(), QStringLiteral("2004001 192"));

    const Result<std::optional<QString>> help = store.chartHelp(QStringLiteral("常规参数"));
    ASSERT_TRUE(help);
    ASSERT_TRUE(help->has_value());
    EXPECT_FALSE(help->value().isEmpty());
    store.closeThreadConnection();
}

// Rows another program wrote, with values of any type, read back as
// SQLite's own "Cp_QHao || ' ' || Cp_Hm" writes them, the dates and test
// numbers as the driver gives them, in the order of the issues.
TEST_F(StoreTest, DrawsOfAnyStoredTypeReadBackAsSQLiteJoinsThem)
{
    const QString writer = QStringLiteral("another program");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), writer);
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        const char *const rows[] = {
            "2024003, '345', '2024-01-03', '111'", "'2024002', 234, NULL, NULL",
            "2024001.5, '1x', 20240101, 2.5",      "-7, X'3132', NULL, ''",
            "'第一期', '012', NULL, NULL",
        };
        for (const char *values : rows)
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO TiCai_Table (Cp_QHao, Cp_Hm, Cp_Date, Cp_SJH, "
                                              "Cp_only_ID) VALUES (%1, 2)")
                                   .arg(QString::fromUtf8(values))))
                << q.lastError().text().toStdString();
    }
    QStringList joined;
    QList<DrawRecord> detailed;
    {
        QSqlDatabase db = QSqlDatabase::database(writer);
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT Cp_QHao || ' ' || Cp_Hm, Cp_Date, Cp_SJH FROM TiCai_Table "
                                          "WHERE Cp_only_ID = 2 ORDER BY Cp_QHao, rowid")));
        while (q.next()) {
            joined.append(q.value(0).toString());
            if (!q.isNull(1) || !q.isNull(2)) {
                const QString line = q.value(0).toString();
                detailed.append({line.section(u' ', 0, 0), line.section(u' ', 1), q.value(1).toString(),
                                 q.value(2).toString()});
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(writer);
    EXPECT_EQ(joined, (QStringList{u"-7 12"_s, u"2024001.5 1x"_s, u"2024002 234"_s, u"2024003 345"_s,
                                   u"第一期 012"_s}));

    const Result<DrawStore::DrawLines> read = store.loadDrawLines(kPl3);
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(read->lines, joined);
    EXPECT_EQ(read->detailed, detailed);
}
