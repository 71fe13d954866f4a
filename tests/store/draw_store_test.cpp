#include "store/draw_history.h"
#include "store/draw_store.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};
const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};
const LotteryInfo kOdd{QStringLiteral("地方彩"), QStringLiteral("其它"), 7, 3};

// A fresh database with three lotteries in a temporary folder.
class StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(DrawStore::createDatabase(path(), &error)) << error.toStdString();
        for (const LotteryInfo &l : {kFc, kPl3, kOdd})
            ASSERT_TRUE(store.addLottery(l)) << store.lastError().toStdString();
    }
    void TearDown() override { store.closeThreadConnection(); }
    QString path() const { return dir.file(QStringLiteral("MDB.db")); }
    QStringList draws(const LotteryInfo &l)
    {
        QStringList lines;
        EXPECT_TRUE(store.loadDraws(l, lines)) << store.lastError().toStdString();
        return lines;
    }
    // Rows of a table counted directly, bypassing the store.
    int rows(const QString &table, qint64 id)
    {
        QStringList lines;
        LotteryInfo probe;
        probe.id = id;
        probe.category = table == QStringLiteral("FuCai_Table") ? QStringLiteral("福彩") : QStringLiteral("体彩");
        store.loadDraws(probe, lines);
        return int(lines.size());
    }

    TestSupport::TempFolder dir;
    DrawStore store{path()};
};

} // namespace

TEST_F(StoreTest, DrawTableFollowsTheCategory)
{
    EXPECT_EQ(DrawStore::drawTable(QStringLiteral("福彩")), QStringLiteral("FuCai_Table"));
    EXPECT_EQ(DrawStore::drawTable(QStringLiteral("体彩")), QStringLiteral("TiCai_Table"));
    EXPECT_EQ(DrawStore::drawTable(QStringLiteral("其它")), QStringLiteral("TiCai_Table"));
    EXPECT_EQ(DrawStore::drawTable(QString()), QStringLiteral("TiCai_Table"));

    ASSERT_TRUE(store.addDraw(kFc, QStringLiteral("2024001"), QStringLiteral("123")));
    ASSERT_TRUE(store.addDraw(kOdd, QStringLiteral("2024001"), QStringLiteral("456")));
    EXPECT_EQ(rows(QStringLiteral("FuCai_Table"), kFc.id), 1);
    EXPECT_EQ(rows(QStringLiteral("TiCai_Table"), kOdd.id), 1);
    EXPECT_EQ(rows(QStringLiteral("TiCai_Table"), kFc.id), 0);
}

TEST_F(StoreTest, DrawsComeBackSortedByIssueAsIntegers)
{
    ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("2024010"), QStringLiteral("010")},
                                         {QStringLiteral("2024002"), QStringLiteral("002")},
                                         {QStringLiteral("999"), QStringLiteral("999")}}));
    EXPECT_EQ(draws(kPl3), (QStringList{QStringLiteral("999 999"), QStringLiteral("2024002 002"),
                                        QStringLiteral("2024010 010")}));
}

TEST_F(StoreTest, ChangeAndDeleteMatchIssueAndNumber)
{
    ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("1"), QStringLiteral("111")},
                                         {QStringLiteral("2"), QStringLiteral("222")}}));
    ASSERT_TRUE(store.changeDraw(kPl3, QStringLiteral("2"), QStringLiteral("222"), QStringLiteral("333")));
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
    const QString hostile[] = {QStringLiteral("1; DELETE FROM TiCai_Table"), QStringLiteral("1 OR 1=1"),
                               QStringLiteral("2024-001"), QStringLiteral("12a"), QString(),
                               QStringLiteral("99999999999999999999999")};
    for (const QString &issue : hostile) {
        EXPECT_FALSE(store.addDraw(kPl3, issue, QStringLiteral("456"))) << issue.toStdString();
        EXPECT_TRUE(store.lastError().contains(QStringLiteral("不是整数"))) << issue.toStdString();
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

TEST_F(StoreTest, DeletingALotteryRemovesOnlyItsRowAndDraws)
{
    const LotteryInfo sameTable{QStringLiteral("体彩排列5"), QStringLiteral("体彩"), 3, 5};
    ASSERT_TRUE(store.addLottery(sameTable));
    ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("1"), QStringLiteral("111")}}));
    ASSERT_TRUE(store.appendDraws(sameTable, {{QStringLiteral("1"), QStringLiteral("11111")}}));
    ASSERT_TRUE(store.appendDraws(kFc, {{QStringLiteral("1"), QStringLiteral("222")}}));

    ASSERT_TRUE(store.deleteLottery(kPl3));
    QList<LotteryInfo> rows;
    ASSERT_TRUE(store.listCatalogue(rows));
    QStringList names;
    for (const LotteryInfo &r : rows)
        names.append(r.name);
    EXPECT_EQ(names, (QStringList{kFc.name, kOdd.name, sameTable.name}));
    EXPECT_TRUE(draws(kPl3).isEmpty());
    EXPECT_EQ(draws(sameTable).size(), 1);
    EXPECT_EQ(draws(kFc).size(), 1);
}

TEST_F(StoreTest, NewLotteryGetsThreeDigitsByDefaultAndIdsCanBeProbed)
{
    ASSERT_TRUE(store.addLottery(QStringLiteral("新彩"), QStringLiteral("体彩"), 5));
    LotteryInfo info;
    bool found = false;
    ASSERT_TRUE(store.lookupLottery(QStringLiteral("新彩"), info, found));
    ASSERT_TRUE(found);
    EXPECT_EQ(info.digits, 3);
    EXPECT_EQ(info.id, 5);
    bool exists = false;
    ASSERT_TRUE(store.idExists(5, exists));
    EXPECT_TRUE(exists);
    ASSERT_TRUE(store.idExists(4, exists));
    EXPECT_FALSE(exists);
}

TEST_F(StoreTest, LoadLotteryByNameFallsBackToTheFirstLottery)
{
    ASSERT_TRUE(store.appendDraws(kPl3, {{QStringLiteral("2024001"), QStringLiteral("381")},
                                         {QStringLiteral("2024002"), QStringLiteral("070")}}));
    DrawHistory h;
    QString error;
    ASSERT_TRUE(Load_Lottery(store, {kPl3.name, QString(), 0, 0}, h, &error));
    EXPECT_EQ(h.lottery.id, kPl3.id);
    EXPECT_EQ(h.lottery.digits, 3);
    EXPECT_EQ(h.statusTexts(), (QStringList{kPl3.name, QStringLiteral("第2024002期 070"), QStringLiteral("共: 2 期")}));

    // A remembered name that no longer exists opens the first lottery.
    ASSERT_TRUE(Load_Lottery(store, {QStringLiteral("已删除"), QString(), 0, 0}, h, &error));
    EXPECT_EQ(h.lottery.name, kFc.name);
    EXPECT_TRUE(h.draws.isEmpty());
    EXPECT_EQ(h.statusTexts(), (QStringList{kFc.name, QStringLiteral("第期 "), QStringLiteral("共: 0 期")}));
}

TEST(Store, MissingDatabaseIsNeverCreated)
{
    TestSupport::TempFolder dir;
    const QString path = dir.file(QStringLiteral("Data/MDB.db"));
    DrawStore store(path);
    EXPECT_FALSE(store.open());
    EXPECT_TRUE(store.lastError().contains(QStringLiteral("MDB.db")));
    DrawHistory h;
    QString error;
    EXPECT_FALSE(Load_Lottery(store, {QStringLiteral("体彩排列3"), QString(), 0, 0}, h, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));

    // A file that is not a database is refused too.
    dir.write(QStringLiteral("bad.db"), "not a database at all, just text\n");
    DrawStore bad(dir.file(QStringLiteral("bad.db")));
    EXPECT_FALSE(bad.open());
    bad.closeThreadConnection();
}

TEST(ShippedDatabase, HoldsCatalogueSeedsHelpAndRealHistory)
{
    TestSupport::TempProgramFolder folder;
    DrawStore store(folder.file(QStringLiteral("Data/MDB.db")));
    ASSERT_TRUE(store.open()) << store.lastError().toStdString();
    QList<LotteryInfo> rows;
    ASSERT_TRUE(store.listCatalogue(rows));
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[0].name, QStringLiteral("福彩3D"));
    EXPECT_EQ(rows[0].category, QStringLiteral("福彩"));
    EXPECT_EQ(rows[2].name, QStringLiteral("体彩排列5"));
    EXPECT_EQ(rows[2].digits, 5);

    QStringList seeds;
    ASSERT_TRUE(store.readSeeds(seeds));
    ASSERT_FALSE(seeds.isEmpty());
    for (const QString &s : seeds)
        EXPECT_EQ(s.size(), 5);

    DrawHistory h;
    QString error;
    ASSERT_TRUE(Load_Lottery(store, {QStringLiteral("体彩排列3"), QString(), 0, 0}, h, &error));
    EXPECT_GT(h.draws.size(), 7000);
    EXPECT_EQ(h.draws.first(), QStringLiteral("2004001 192"));

    QString help;
    bool found = false;
    ASSERT_TRUE(store.chartHelp(QStringLiteral("常规参数"), help, found));
    EXPECT_TRUE(found);
    EXPECT_FALSE(help.isEmpty());
    store.closeThreadConnection();
}
