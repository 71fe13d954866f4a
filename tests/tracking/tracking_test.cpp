#include "attributes/vennor.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "session/draw_grid.h"
#include "support/print_to.h"
#include "support/test_support.h"
#include "tracking/hand_worked.h"
#include "tracking/scheme_tracker.h"
#include "tracking/tracking.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QTimer>

using namespace Qt::StringLiterals;
using Tracking::SchemeFigures;
using Tracking::TrackedScheme;

namespace {
GridData gridOf(const QStringList &draws)
{
    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, draws, 3, Vennor::defaultSeeds(), vennor);
    return grid;
}

using HandWorked::kDigitSetRows;
using HandWorked::kHistory;
using HandWorked::kToleranceRows;
using HandWorked::row;

// Counts the tracker's renewals.
struct Renewals
{
    explicit Renewals(SchemeTracker &tracker)
    {
        QObject::connect(&tracker, &SchemeTracker::figuresChanged, [this] { ++count; });
    }
    int count = 0;
};

struct Fixture
{
    TestSupport::TempFolder folder;
    TrackedScheme tolerance{u"容错方案"_s, folder.file(u"tolerance.ag"_s), {true, 0, 1}};
    TrackedScheme digitSet{u"复隔中方案"_s, folder.file(u"digits.ag"_s), {}};
    Fixture()
    {
        EXPECT_TRUE(writeConditionFile(tolerance.path, kToleranceRows));
        EXPECT_TRUE(writeConditionFile(digitSet.path, kDigitSetRows));
    }
};

// The figures as the window's table shows them, worked by hand. Over the
// last four tested draws (2026003 … 2026006) and the newest two of them:
//   容错方案   456 kept (容错 row 2), 789 missed (sum 24), 135 kept (row 1),
//              780 kept (row 2); 780 bets each.
//   复隔中方案 456 missed (the eve's 复 is 456), 789, 135, 780 kept; 343
//              bets each (the eve's 复 always has three digits).
// The chance of 3 kept of 4 at p: 4p³(1-p) + p⁴; of 2 of 2: p².
TEST(Tracking, GivesEveryFigureOfTwoSchemesWorkedByHand)
{
    Fixture f;
    const Tracking::Options options{4, 2};
    const QList<SchemeFigures> all =
        Tracking::figuresOfAll({f.tolerance, f.digitSet}, gridOf(kHistory), options);
    ASSERT_EQ(all.size(), 2);

    EXPECT_EQ(
        Tracking::tableCaptions(options),
        (QStringList{u"方案"_s, u"上期注数"_s, u"上期结果"_s, u"当前连续"_s, u"近2期保留"_s,
                     u"随机机会(2期)"_s, u"近4期保留"_s, u"随机机会(4期)"_s, u"平均注数"_s, u"下期注数"_s}));
    EXPECT_EQ(Tracking::tableFields(all.at(0)),
              (QStringList{u"容错方案"_s, u"780"_s, u"2026006 780 中（容错: 第2条）"_s, u"连中 2 期"_s,
                           u"2/2 100.0%"_s, u"60.8%"_s, u"3/4 75.0%"_s, u"78.8%"_s, u"780.0"_s, u"780"_s}));
    EXPECT_EQ(Tracking::tableFields(all.at(1)),
              (QStringList{u"复隔中方案"_s, u"343"_s, u"2026006 780 中"_s, u"连中 3 期"_s, u"2/2 100.0%"_s,
                           u"11.8%"_s, u"3/4 75.0%"_s, u"12.0%"_s, u"343.0"_s, u"343"_s}));
    for (const auto &[chance, text] :
         {std::pair{0.42, u"42.0%"_s}, std::pair{0.0502, u"5.0%"_s}, std::pair{0.05, u"5.0% 好于随机"_s},
          std::pair{0.0004, u"<0.1% 好于随机"_s}})
        EXPECT_EQ(Tracking::chanceCell(chance), text);
    EXPECT_NEAR(all.at(0).report.summary.chance, 4 * 0.78 * 0.78 * 0.78 * 0.22 + std::pow(0.78, 4), 1e-12);
    EXPECT_NEAR(all.at(0).shortSummary.chance, 0.78 * 0.78, 1e-12);
    EXPECT_NEAR(all.at(1).report.summary.chance, 4 * std::pow(0.343, 3) * 0.657 + std::pow(0.343, 4), 1e-12);
    EXPECT_NEAR(all.at(1).shortSummary.chance, 0.343 * 0.343, 1e-12);

    // The lower table: the newest draws, at most the short count.
    EXPECT_EQ(Tracking::recentRows(all.at(0), 30),
              (QList<QStringList>{{u"2026003"_s, u"456"_s, u"中"_s, u"780"_s, u"容错: 第2条"_s},
                                  {u"2026004"_s, u"789"_s, u"未中"_s, u"780"_s, u"第1,2条"_s},
                                  {u"2026005"_s, u"135"_s, u"中"_s, u"780"_s, u"容错: 第1条"_s},
                                  {u"2026006"_s, u"780"_s, u"中"_s, u"780"_s, u"容错: 第2条"_s}}));
    EXPECT_EQ(Tracking::recentRows(all.at(1), 2),
              (QList<QStringList>{{u"2026005"_s, u"135"_s, u"中"_s, u"343"_s, QString()},
                                  {u"2026006"_s, u"780"_s, u"中"_s, u"343"_s, QString()}}));
    EXPECT_EQ(Tracking::noteText(all), u"方案跟踪: 2/2 个方案保留了 2026006 期"_s);

    // The same row fixed is tested and bet as written, 复 12 every draw:
    // 512 bets, and 135 is missed.
    ConditionList fixedRows = kDigitSetRows;
    fixedRows[0].basis.follows = false;
    const SchemeFigures fixed =
        Tracking::figuresOfRows({u"固定方案"_s, f.digitSet.path, {}}, fixedRows, gridOf(kHistory), options);
    EXPECT_EQ(Tracking::tableFields(fixed),
              (QStringList{u"固定方案"_s, u"512"_s, u"2026006 780 中"_s, u"连中 1 期"_s, u"1/2 50.0%"_s,
                           u"76.2%"_s, u"3/4 75.0%"_s, u"33.1%"_s, u"512.0"_s, u"512"_s}));
    // A following row of another lottery than the grid's is fixed too.
    Tracking::Options other = options;
    other.lottery = u"体彩排列3"_s;
    EXPECT_EQ(Tracking::tableFields(Tracking::figuresOfRows({u"固定方案"_s, f.digitSet.path, {}},
                                                            kDigitSetRows, gridOf(kHistory), other)),
              Tracking::tableFields(fixed));

    // The exports are the backtest's, headed by the scheme and the lottery.
    const QStringList lines = Backtest::reportLines(Tracking::exportReport(all.at(1), u"福彩3D"_s));
    EXPECT_EQ(lines.at(0), u"彩种：福彩3D"_s);
    EXPECT_EQ(lines.at(1), u"条件："_s + u"复隔中方案（"_s + QDir::toNativeSeparators(f.digitSet.path) +
                               u"）（共 1 条，使用 1 条）"_s);
    EXPECT_TRUE(lines.contains(u"2026003\t456\t未中\t343\t第1条"_s));
}

// A new draw: 208 (sum 10) is kept by both 和值 rows, and dropped by 复隔中,
// whose eve's 复 is 780.
TEST(Tracking, ANewDrawRenewsTheFiguresAndTheNote)
{
    Fixture f;
    QStringList draws = kHistory;
    GridData grid = gridOf(draws);
    SchemeTracker tracker(f.folder.file(u"list.txt"_s), [&] { return grid; });
    ASSERT_TRUE(tracker.add(f.tolerance));
    ASSERT_TRUE(tracker.add(f.digitSet));
    ASSERT_EQ(tracker.figures().size(), 2);
    EXPECT_EQ(tracker.note(), u"方案跟踪: 2/2 个方案保留了 2026006 期"_s);

    draws.append(u"2026007 208"_s);
    grid = gridOf(draws);
    Renewals renewed(tracker);
    tracker.renew();
    ASSERT_EQ(renewed.count, 1); // two schemes are made at once
    EXPECT_EQ(tracker.note(), u"方案跟踪: 1/2 个方案保留了 2026007 期"_s);
    const QStringList tolerance = Tracking::tableFields(tracker.figures().at(0));
    EXPECT_EQ(tolerance.mid(1, 4),
              (QStringList{u"780"_s, u"2026007 208 中"_s, u"连中 3 期"_s, u"5/6 83.3%"_s}));
    const SchemeFigures &digits = tracker.figures().at(1);
    EXPECT_EQ(Tracking::tableFields(digits).mid(1, 3),
              (QStringList{u"343"_s, u"2026007 208 未中"_s, u"连错 1 期"_s}));
    EXPECT_EQ(digits.report.summary.tested, 6);
    EXPECT_EQ(digits.report.summary.kept, 4);
}

// A scheme file that can no longer be read (moved away, a folder in its
// place) shows why; the other scheme's figures and the list file stay.
TEST(Tracking, ASchemeThatBecameUnreadableIsShownAsSuch)
{
    Fixture f;
    const GridData grid = gridOf(kHistory);
    const QString list = f.folder.file(u"list.txt"_s);
    SchemeTracker tracker(list, [&] { return grid; });
    ASSERT_TRUE(tracker.add(f.tolerance));
    ASSERT_TRUE(tracker.add(f.digitSet));
    const QStringList before = Tracking::tableFields(tracker.figures().at(0));
    const QByteArray listBytes = f.folder.read(u"list.txt"_s);

    ASSERT_TRUE(QFile::remove(f.digitSet.path));
    ASSERT_TRUE(QDir().mkdir(f.digitSet.path));
    tracker.renew();
    ASSERT_EQ(tracker.figures().size(), 2);
    EXPECT_EQ(Tracking::tableFields(tracker.figures().at(0)), before);
    const SchemeFigures &gone = tracker.figures().at(1);
    EXPECT_FALSE(gone.ok());
    EXPECT_TRUE(gone.error.contains(QDir::toNativeSeparators(f.digitSet.path))) << gone.error.toStdString();
    const QStringList fields = Tracking::tableFields(gone);
    EXPECT_EQ(fields.at(Tracking::ColName), u"复隔中方案"_s);
    EXPECT_EQ(fields.at(Tracking::ColLastBets), u"无法计算："_s + gone.error);
    EXPECT_TRUE(Tracking::recentRows(gone).isEmpty());
    EXPECT_EQ(tracker.note(), u"方案跟踪: 1/1 个方案保留了 2026006 期，1 个方案无法计算"_s);
    EXPECT_EQ(tracker.schemes().size(), 2);
    EXPECT_EQ(f.folder.read(u"list.txt"_s), listBytes);
}

// The list file: GBK with CR LF, read back as written; a file the program
// cannot read is refused whole and never written over.
TEST(TrackedList, ReadsBackWhatItWroteAndNeverOverwritesWhatItCannotRead)
{
    TestSupport::TempFolder folder;
    const QString path = folder.file(u"list.txt"_s);
    const QList<TrackedScheme> schemes = {{u"方案一"_s, u"/home/彩民/一.ag"_s, {true, 1, 2}},
                                          {u"方案 二"_s, u"/tmp/2.ag"_s, {}}};
    ASSERT_TRUE(Tracking::writeTrackedList(path, schemes));
    EXPECT_EQ(folder.read(u"list.txt"_s),
              TextFile::encodeGbk(u"方案名称\t总容错\t条件文件\r\n方案一\t1-2\t/home/彩民/一.ag\r\n"
                                  u"方案 二\t不用\t/tmp/2.ag\r\n"_s));
    const Result<QList<TrackedScheme>> read = Tracking::readTrackedList(path);
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(*read, schemes);
    EXPECT_TRUE(Tracking::readTrackedList(folder.file(u"none.txt"_s)).value().isEmpty());

    // What the file cannot hold is refused before anything is written.
    for (const TrackedScheme &bad :
         {TrackedScheme{u"a\tb"_s, u"/x.ag"_s, {}}, TrackedScheme{u"\U0001F600"_s, u"/x.ag"_s, {}},
          TrackedScheme{u"名"_s, u"/x\ny.ag"_s, {}}}) {
        EXPECT_FALSE(Tracking::writeTrackedList(path, {bad}));
        EXPECT_EQ(*Tracking::readTrackedList(path), schemes);
    }

    struct Case
    {
        const char *what;
        QByteArray bytes;
        QString message;
    };
    const Case cases[] = {
        {"another caption", "name\ttotal\tfile\r\n", u"第 1 行"_s},
        {"two fields", TextFile::encodeGbk(u"方案名称\t总容错\t条件文件\r\n方案\t/x.ag\r\n"_s), u"第 2 行"_s},
        {"a range that is none", TextFile::encodeGbk(u"方案名称\t总容错\t条件文件\r\n方\t1-x\t/x.ag\r\n"_s),
         u"第 2 行"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(folder.write(u"bad.txt"_s, c.bytes));
        const Result<QList<TrackedScheme>> refused = Tracking::readTrackedList(folder.file(u"bad.txt"_s));
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.error().contains(c.message)) << refused.error().toStdString();

        SchemeTracker tracker(folder.file(u"bad.txt"_s), [] { return GridData(); });
        tracker.load();
        EXPECT_EQ(tracker.listError(), refused.error());
        EXPECT_FALSE(tracker.add({u"新"_s, folder.file(u"new.ag"_s), {}}));
        EXPECT_FALSE(tracker.remove(0));
        EXPECT_EQ(folder.read(u"bad.txt"_s), c.bytes);
    }
}

// Adding: the path made absolute, a name from the file when none is
// given, a scheme tracked twice refused; removing drops its row at once.
TEST(TrackedList, AddsAndRemovesThroughTheFile)
{
    Fixture f;
    const GridData grid = gridOf(kHistory);
    const QString list = f.folder.file(u"list.txt"_s);
    SchemeTracker tracker(list, [&] { return grid; });
    ASSERT_TRUE(tracker.add({QString(), f.digitSet.path, {}}));
    EXPECT_EQ(tracker.schemes().at(0).name, u"digits"_s);
    const Status twice = tracker.add({u"again"_s, f.digitSet.path, {}});
    ASSERT_FALSE(twice);
    EXPECT_TRUE(twice.error().contains(u"已在跟踪列表中"_s)) << twice.error().toStdString();
    ASSERT_TRUE(tracker.add(f.tolerance));
    ASSERT_TRUE(tracker.remove(0));
    EXPECT_EQ(tracker.schemes(), (QList<TrackedScheme>{f.tolerance}));
    ASSERT_EQ(tracker.figures().size(), 1);
    EXPECT_EQ(tracker.figures().at(0).scheme, f.tolerance);
    EXPECT_EQ(*Tracking::readTrackedList(list), tracker.schemes());
}

// More schemes than are made at once: the worker gives the same figures as
// the plain function, and a renewal asked for meanwhile runs again after it
// on the newest grid.
TEST(Tracking, ALongListIsRenewedOnAWorkerWithTheNewestDraws)
{
    Fixture f;
    QList<TrackedScheme> schemes;
    for (int i = 0; i < 5; ++i) {
        TrackedScheme s = i % 2 ? f.digitSet : f.tolerance;
        s.path = f.folder.file(QStringLiteral("scheme%1.ag").arg(i));
        s.name = QStringLiteral("方案%1").arg(i);
        ASSERT_TRUE(writeConditionFile(s.path, i % 2 ? kDigitSetRows : kToleranceRows));
        schemes.append(s);
    }
    ASSERT_TRUE(Tracking::writeTrackedList(f.folder.file(u"list.txt"_s), schemes));
    QStringList draws = kHistory;
    GridData grid = gridOf(draws);
    SchemeTracker tracker(f.folder.file(u"list.txt"_s), [&] { return grid; });
    Renewals renewed(tracker);
    tracker.renew();
    EXPECT_TRUE(tracker.isRenewing());
    draws.append(u"2026007 208"_s);
    grid = gridOf(draws);
    tracker.renew(); // while the first runs
    QEventLoop loop;
    QObject::connect(&tracker, &SchemeTracker::figuresChanged, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit); // a hung worker fails, not stalls
    loop.exec();
    EXPECT_FALSE(tracker.isRenewing());
    EXPECT_EQ(renewed.count, 1);
    const QList<SchemeFigures> expected = Tracking::figuresOfAll(schemes, grid);
    ASSERT_EQ(tracker.figures().size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Tracking::tableFields(tracker.figures().at(i)), Tracking::tableFields(expected.at(i)));
    EXPECT_EQ(tracker.note(), u"方案跟踪: 3/5 个方案保留了 2026007 期"_s);
}

} // namespace
