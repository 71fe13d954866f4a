#include "common/http_get.h"
#include "common/text_file.h"
#include "store/draw_update.h"
#include "store/source_backoff.h"
#include "support/draw_update_run.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QUrlQuery>
#include <algorithm>
#include <gtest/gtest.h>

using TestSupport::HttpTestServer;
using TestSupport::runToEnd;

namespace {

const LotteryInfo kFc{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 1, 3};
const LotteryInfo kPl3{QStringLiteral("体彩排列3"), QStringLiteral("体彩"), 2, 3};

// The last draws of the bundled 3D history, with dates counted back day by
// day from its last draw (2026-08-22) and made-up test numbers: the
// numbers are real, the rest only has to be consistent.
QList<FetchedDraw> realDraws(const QString &file, int count, bool testNumbers)
{
    const Result<QStringList> lines =
        TextFile::readLines(TestSupport::sourceFolder() + QStringLiteral("data/draws/") + file);
    EXPECT_TRUE(lines) << lines.error().toStdString();
    QList<FetchedDraw> draws;
    const QStringList all = lines.valueOr({});
    const QDate last(2026, 8, 22);
    for (qsizetype i = std::max<qsizetype>(0, all.size() - count); i < all.size(); ++i) {
        const QStringList pieces = all.at(i).split(u' ');
        FetchedDraw d{pieces.at(0).toLongLong(), pieces.at(1),
                      last.addDays(i - (all.size() - 1)).toString(Qt::ISODate), QString()};
        if (testNumbers) {
            d.testNumber = d.number;
            std::reverse(d.testNumber.begin(), d.testNumber.end());
        }
        draws.append(d);
    }
    return draws;
}

// 文本: "issue date d1 d2 d3 [t1 t2 t3] sales …", oldest first.
QByteArray textAnswer(const QList<FetchedDraw> &draws)
{
    QByteArray out;
    for (const FetchedDraw &d : draws) {
        QStringList columns{QString::number(d.issue), d.date};
        for (QChar c : d.number)
            columns << QString(c);
        for (QChar c : d.testNumber)
            columns << QString(c);
        columns << QStringLiteral("106919648") << QStringLiteral("0");
        out += columns.join(u' ').toUtf8() + "\n";
    }
    return out;
}

// 福彩JSON: one page of pageSize, newest first.
QByteArray cwlPage(const QList<FetchedDraw> &draws, int page, int pageSize)
{
    QJsonArray result;
    const qsizetype newest = draws.size() - 1 - qsizetype(page - 1) * pageSize;
    for (qsizetype i = newest; i > newest - pageSize && i >= 0; --i) {
        const FetchedDraw &d = draws.at(i);
        QStringList digits;
        for (QChar c : d.number)
            digits << QString(c);
        result.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("3d")},
                                  {QStringLiteral("code"), QString::number(d.issue)},
                                  {QStringLiteral("date"), QString(d.date + QStringLiteral("(六)"))},
                                  {QStringLiteral("red"), digits.join(u',')}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("state"), 0},
                                     {QStringLiteral("message"), QStringLiteral("查询成功")},
                                     {QStringLiteral("result"), result}})
        .toJson(QJsonDocument::Compact);
}

int pageOf(const HttpTestServer::Request &request)
{
    const qsizetype q = request.target.indexOf(u'?');
    return QUrlQuery(request.target.mid(q + 1)).queryItemValue(QStringLiteral("pageNo")).toInt();
}

class DrawUpdateTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(DrawStore::createDatabase(dbPath()));
        ASSERT_TRUE(store.addLottery(kFc));
        ASSERT_TRUE(store.addLottery(kPl3));
        history = realDraws(QStringLiteral("fc3d.txt"), 60, true);
        SourceBackoff::clear();
    }
    void TearDown() override
    {
        store.closeThreadConnection();
        SourceBackoff::clear();
    }
    QString dbPath() const { return dir.file(QStringLiteral("MDB.db")); }

    // Stores the first n draws of the history, without dates (as the
    // bundled histories hold them).
    void storeFirst(int n)
    {
        QList<DrawEntry> entries;
        for (int i = 0; i < n; ++i)
            entries.append({QString::number(history.at(i).issue), history.at(i).number});
        ASSERT_TRUE(store.appendDraws(kFc, entries));
    }
    DrawSource textSource(const QString &path = QStringLiteral("3d_asc.txt")) const
    {
        return {SourceFormat::Text, server.baseUrl() + path, {}, {}};
    }
    DrawSource cwlSource() const
    {
        return {SourceFormat::CwlJson,
                server.baseUrl() + QStringLiteral("cwl?name=3d&pageNo=1&pageSize=10"),
                {},
                {}};
    }
    void serveCwl(const QList<FetchedDraw> &draws)
    {
        server.setHandler(QStringLiteral("cwl"), [draws](const HttpTestServer::Request &r) {
            HttpTestServer::Response answer;
            answer.body = cwlPage(draws, pageOf(r), 10);
            return answer;
        });
    }
    DrawUpdateReport run(const QList<DrawSource> &sources, const LotteryInfo &lottery = kFc)
    {
        DrawUpdate update;
        return runToEnd(update, {lottery, sources, dbPath(), true});
    }
    QList<DrawRecord> records() { return store.loadDrawRecords(kFc).valueOr({}); }
    QStringList issuesStored()
    {
        QStringList out;
        for (const DrawRecord &r : records())
            out << r.issue;
        return out;
    }

    TestSupport::TempFolder dir;
    DrawStore store{dbPath()};
    HttpTestServer server;
    QList<FetchedDraw> history;
};

} // namespace

// The whole-history text gives the draws with dates and test numbers; the
// paged JSON source is read page by page until it reaches the stored draws
// and checks them.
TEST_F(DrawUpdateTest, NewDrawsComeFromTheFirstSourceCheckedByTheSecond)
{
    storeFirst(35);
    server.setBody(QStringLiteral("3d_asc.txt"), textAnswer(history));
    serveCwl(history);
    const DrawUpdateReport report = run({textSource(), cwlSource()});

    EXPECT_FALSE(report.failed()) << report.details().toStdString();
    ASSERT_EQ(report.added.size(), 25);
    EXPECT_EQ(report.givenBy, textSource().label());
    EXPECT_EQ(report.checkedBy, QStringList{cwlSource().label()});
    const QList<DrawRecord> stored = records();
    ASSERT_EQ(stored.size(), 60);
    for (int i = 35; i < 60; ++i) {
        EXPECT_EQ(stored.at(i).issue, QString::number(history.at(i).issue));
        EXPECT_EQ(stored.at(i).number, history.at(i).number);
        EXPECT_EQ(stored.at(i).date, history.at(i).date);
        EXPECT_EQ(stored.at(i).testNumber, history.at(i).testNumber);
    }
    // Pages 1-3 hold the newest 30 draws, the third reaching the stored ones.
    QList<int> pages;
    for (const HttpTestServer::Request &r : server.requests())
        if (r.target.startsWith(QStringLiteral("cwl")))
            pages << pageOf(r);
    EXPECT_EQ(pages, (QList<int>{1, 2, 3}));
    EXPECT_EQ(report.statusText(), QStringLiteral("新增 25 期"));
    EXPECT_TRUE(report.details().contains(QStringLiteral("新增 25 期"))) << report.details().toStdString();

    // Asked again: nothing new, and the status says how far the draws go.
    const DrawUpdateReport again = run({textSource(), cwlSource()});
    EXPECT_TRUE(again.added.isEmpty());
    EXPECT_EQ(again.statusText(),
              QStringLiteral("已是最新 (%1, %2)").arg(history.last().issue).arg(history.last().date));
    EXPECT_EQ(records().size(), 60);
}

// A source that wants the cookies of a first visit refuses without them.
TEST_F(DrawUpdateTest, TheFirstVisitsCookiesAreSentWithTheRequest)
{
    storeFirst(55);
    HttpTestServer::Response home;
    home.body = "<html></html>";
    home.headers = {{"Set-Cookie", "visit=ok; Path=/"}};
    server.setResponse(QStringLiteral("home"), home);
    const QList<FetchedDraw> draws = history;
    server.setHandler(QStringLiteral("cwl"), [draws](const HttpTestServer::Request &r) {
        HttpTestServer::Response answer;
        answer.body = r.headers.value("cookie").contains("visit=ok")
                          ? cwlPage(draws, pageOf(r), 10)
                          : QByteArray(R"({"status":0,"message":null})");
        return answer;
    });
    DrawSource refused = cwlSource();
    const DrawUpdateReport without = run({refused});
    EXPECT_TRUE(without.failed());
    EXPECT_TRUE(without.sourceFailures.value(0).startsWith(refused.label()))
        << without.details().toStdString();
    EXPECT_EQ(records().size(), 55);

    DrawSource visiting = cwlSource();
    visiting.firstVisit = server.baseUrl() + QStringLiteral("home");
    visiting.headers = {{"Referer", server.baseUrl().toUtf8() + "home"}, {"Accept", "application/json"}};
    const DrawUpdateReport with = run({visiting});
    EXPECT_FALSE(with.failed()) << with.details().toStdString();
    EXPECT_EQ(with.added.size(), 5);
    const HttpTestServer::Request &last = server.requests().last();
    EXPECT_EQ(last.headers.value("accept"), "application/json");
    EXPECT_TRUE(last.headers.value("user-agent").startsWith("Mozilla/5.0"));
}

// Each hostile answer fails its source with a message naming it, stores
// nothing, and the next source is asked.
TEST_F(DrawUpdateTest, AHostileAnswerFailsItsSourceAndTheNextOneIsAsked)
{
    struct Case
    {
        const char *name;
        std::function<void(HttpTestServer &, const QByteArray &)> serve;
    };
    const QByteArray whole = textAnswer(history);
    const Case cases[] = {
        {"html page with 200",
         [](HttpTestServer &s, const QByteArray &) {
             s.setBody(QStringLiteral("bad.txt"), "<!DOCTYPE html><html><body>维护中</body></html>");
         }},
        {"cut body",
         [](HttpTestServer &s, const QByteArray &body) {
             s.setResponse(QStringLiteral("bad.txt"), {200, body, HttpTestServer::Mode::CutLength, 0, -1});
         }},
        {"403", [](HttpTestServer &s, const QByteArray &) { s.setStatus(QStringLiteral("bad.txt"), 403); }},
        {"567", [](HttpTestServer &s, const QByteArray &) { s.setStatus(QStringLiteral("bad.txt"), 567); }},
        {"redirect loop",
         [](HttpTestServer &s, const QByteArray &) {
             s.setRedirect(QStringLiteral("bad.txt"), s.baseUrl().toUtf8() + "bad.txt");
         }},
        {"wrong digit count",
         [](HttpTestServer &s, const QByteArray &body) {
             s.setBody(QStringLiteral("bad.txt"), body + "2099001 2099-01-01 1 2\n");
         }},
    };
    storeFirst(50);
    serveCwl(history);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SourceBackoff::clear();
        c.serve(server, whole);
        const DrawUpdateReport report = run({textSource(QStringLiteral("bad.txt")), cwlSource()});
        ASSERT_EQ(report.sourceFailures.size(), 1) << report.details().toStdString();
        EXPECT_TRUE(report.sourceFailures.first().startsWith(textSource(QStringLiteral("bad.txt")).label() +
                                                             QStringLiteral(": ")));
        EXPECT_EQ(report.givenBy, cwlSource().label());
        store.closeThreadConnection();
        ASSERT_TRUE(store.clearLottery(kFc));
        storeFirst(50);
    }
}

TEST_F(DrawUpdateTest, EverySourceFailingSaysEachReasonAndWhereToChangeThem)
{
    storeFirst(60);
    server.setStatus(QStringLiteral("3d_asc.txt"), 403);
    server.setBody(QStringLiteral("cwl"), R"({"status":0,"message":null})");
    const DrawUpdateReport report = run({textSource(), cwlSource()});
    EXPECT_TRUE(report.failed());
    EXPECT_EQ(report.sourceFailures.size(), 2);
    EXPECT_TRUE(report.details().contains(QStringLiteral("[数据源]"))) << report.details().toStdString();
    EXPECT_TRUE(report.statusText().startsWith(QStringLiteral("更新失败: ")));
    EXPECT_TRUE(report.statusText().endsWith(QStringLiteral("最新一期 %1").arg(history.last().issue)))
        << report.statusText().toStdString();
}

// Two sources differ on one issue: it is stored by neither, nor anything
// after it; a fetched draw that differs from a typed one never replaces it.
TEST_F(DrawUpdateTest, DisagreementsAreNotStoredAndTypedDrawsAreKept)
{
    storeFirst(49);
    // The player typed issue 50 with another number.
    const FetchedDraw typed = history.at(49);
    ASSERT_TRUE(store.addDraw(kFc, QString::number(typed.issue), QStringLiteral("000")));
    QList<FetchedDraw> other = history;
    other[54].number =
        other[54].number == QStringLiteral("111") ? QStringLiteral("222") : QStringLiteral("111");
    server.setBody(QStringLiteral("3d_asc.txt"), textAnswer(history));
    serveCwl(other);
    const DrawUpdateReport report = run({textSource(), cwlSource()});

    EXPECT_EQ(report.added.size(), 4) << report.details().toStdString(); // issues 51-54 of the 60
    ASSERT_EQ(report.disagreements.size(), 1);
    EXPECT_TRUE(report.disagreements.first().contains(history.at(54).number));
    EXPECT_TRUE(report.disagreements.first().contains(other.at(54).number));
    // Each source that differs from the typed draw says so.
    ASSERT_EQ(report.storedConflicts.size(), 2);
    for (const QString &c : report.storedConflicts)
        EXPECT_TRUE(c.contains(QString::number(typed.issue)) && c.contains(QStringLiteral("000")))
            << c.toStdString();
    const QList<DrawRecord> stored = records();
    ASSERT_EQ(stored.size(), 54);
    EXPECT_EQ(stored.at(49).number, QStringLiteral("000"));
    EXPECT_EQ(stored.last().issue, QString::number(history.at(53).issue));
}

TEST_F(DrawUpdateTest, NothingAfterAGapIsStoredAndTheMissingIssuesAreNamed)
{
    storeFirst(40);
    QList<FetchedDraw> holed = history;
    holed.remove(45, 3); // three draws missing
    server.setBody(QStringLiteral("3d_asc.txt"), textAnswer(holed));
    const DrawUpdateReport report = run({textSource()});
    EXPECT_EQ(report.added.size(), 5);
    ASSERT_EQ(report.gaps.size(), 1);
    EXPECT_EQ(report.gaps.first(),
              QStringLiteral("缺少 %1 至 %2 期").arg(history.at(45).issue).arg(history.at(47).issue));
    EXPECT_TRUE(report.statusText().contains(report.gaps.first())) << report.statusText().toStdString();
    EXPECT_EQ(records().size(), 45);

    // The gap right after the newest stored draw: nothing new, which is no
    // "up to date".
    QList<FetchedDraw> late = history;
    late.remove(45, 2);
    server.setBody(QStringLiteral("3d_asc.txt"), textAnswer(late));
    const DrawUpdateReport stuck = run({textSource()});
    EXPECT_TRUE(stuck.added.isEmpty());
    EXPECT_TRUE(stuck.incomplete());
    EXPECT_EQ(stuck.statusText(), QStringLiteral("未能更新: 缺少 %1 至 %2 期 — 最新一期 %3 (%4)")
                                      .arg(history.at(45).issue)
                                      .arg(history.at(46).issue)
                                      .arg(history.at(44).issue)
                                      .arg(history.at(44).date));
    EXPECT_FALSE(stuck.details().contains(QStringLiteral("已是最新"))) << stuck.details().toStdString();
}

TEST_F(DrawUpdateTest, AStaleSourceCountsAsFailedAndSaysHowFarBehindItIs)
{
    storeFirst(60);
    server.setBody(QStringLiteral("3d_asc.txt"), textAnswer(history.mid(0, 56)));
    const DrawUpdateReport report = run({textSource()});
    EXPECT_TRUE(report.failed());
    ASSERT_EQ(report.sourceFailures.size(), 1);
    EXPECT_TRUE(report.sourceFailures.first().contains(QStringLiteral("落后 4 期")))
        << report.sourceFailures.first().toStdString();
}

// Stopping an update ends it at once, with nothing stored.
TEST_F(DrawUpdateTest, StoppingEndsTheUpdateWithNothingStored)
{
    storeFirst(50);
    server.setSilent(QStringLiteral("3d_asc.txt"));
    DrawUpdate update;
    const DrawUpdateReport report = runToEnd(update, {kFc, {textSource()}, dbPath(), true},
                                             [&] { QTimer::singleShot(200, &update, &DrawUpdate::stop); });
    EXPECT_TRUE(report.stopped);
    EXPECT_TRUE(report.statusText().startsWith(QStringLiteral("更新失败: 已停止")));
    EXPECT_EQ(records().size(), 50);
}

// A trial of the sources fetches and compares but stores nothing.
// An update for a lottery that is not in the catalogue stores nothing: for
// no lottery at all it asks no source; for an unknown id the store refuses
// what the sources gave.
TEST_F(DrawUpdateTest, NoDrawsForALotteryNotInTheCatalogue)
{
    server.setBody(QStringLiteral("3d_asc.txt"), textAnswer(history));
    const DrawUpdateReport none = run({textSource()}, LotteryInfo{});
    EXPECT_TRUE(none.failed());
    EXPECT_EQ(none.storeError, QStringLiteral("没有打开任何彩票, 无法更新开奖数据。"));
    EXPECT_TRUE(server.requests().isEmpty());

    const LotteryInfo unknown{QStringLiteral("福彩3D"), QStringLiteral("福彩"), 77, 3};
    const DrawUpdateReport refused = run({textSource()}, unknown);
    EXPECT_TRUE(refused.failed());
    EXPECT_TRUE(refused.storeError.contains(QStringLiteral("不在彩票列表中")))
        << refused.storeError.toStdString();
    EXPECT_TRUE(refused.added.isEmpty());
    EXPECT_TRUE(store.loadDrawRecords(unknown).valueOr({{}}).isEmpty());
    EXPECT_TRUE(records().isEmpty());
}

TEST_F(DrawUpdateTest, ATrialStoresNothing)
{
    storeFirst(50);
    server.setBody(QStringLiteral("3d_asc.txt"), textAnswer(history));
    DrawUpdate update;
    EXPECT_EQ(runToEnd(update, {kFc, {textSource()}, dbPath(), false}).added.size(), 10);
    EXPECT_EQ(records().size(), 50);
}

// The recorded answers of the built-in formats, served as the sites serve
// them: 3D from its text file and its two notice pages, 排列3 from the
// sports lottery's two history pages, each stepped by pageNo.
TEST_F(DrawUpdateTest, RecordedAnswersOfEveryFormatGiveTheRealDraws)
{
    const QString fixtures = TestSupport::sourceFolder() + QStringLiteral("tests/fixtures/sources/");
    const auto recorded = [&](const char *name) {
        QFile f(fixtures + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    };
    const auto pages = [&](const char *first, const char *second) {
        const QByteArray one = recorded(first), two = recorded(second);
        return [one, two](const HttpTestServer::Request &r) {
            HttpTestServer::Response answer;
            answer.body = pageOf(r) == 1 ? one : pageOf(r) == 2 ? two : QByteArray();
            return answer;
        };
    };
    server.setBody(QStringLiteral("3d_asc.txt"), recorded("fc3d_asc.txt"));
    server.setHandler(QStringLiteral("cwl"), pages("fc3d_cwl_page1.json", "fc3d_cwl_page2.json"));
    server.setHandler(QStringLiteral("sporttery"),
                      pages("pl3_sporttery_page1.json", "pl3_sporttery_page2.json"));

    // The recorded answers hold 2026165-2026224; the store has them up to 2026170.
    const Result<QStringList> fc =
        TextFile::readLines(TestSupport::sourceFolder() + QStringLiteral("data/draws/fc3d.txt"));
    const Result<QStringList> pl3 =
        TextFile::readLines(TestSupport::sourceFolder() + QStringLiteral("data/draws/pl3.txt"));
    ASSERT_TRUE(fc && pl3);
    const auto storeUpTo = [&](const LotteryInfo &lottery, const QStringList &all, const QString &last) {
        QList<DrawEntry> entries;
        for (const QString &line : all) {
            const QStringList p = line.split(u' ');
            if (p.at(0).startsWith(QStringLiteral("2026")) && p.at(0) <= last)
                entries.append({p.at(0), p.at(1)});
        }
        ASSERT_TRUE(store.appendDraws(lottery, entries));
    };
    storeUpTo(kFc, *fc, QStringLiteral("2026170"));
    storeUpTo(kPl3, *pl3, QStringLiteral("2026170"));

    const DrawUpdateReport fcReport =
        run({textSource(),
             {SourceFormat::CwlJson,
              server.baseUrl() + QStringLiteral("cwl?name=3d&pageNo=1&pageSize=30"),
              {},
              {}}});
    EXPECT_FALSE(fcReport.failed()) << fcReport.details().toStdString();
    EXPECT_EQ(fcReport.added.size(), 54);
    EXPECT_EQ(fcReport.checkedBy.size(), 1) << fcReport.details().toStdString();
    const DrawUpdateReport plReport =
        run({{SourceFormat::SportteryJson,
              server.baseUrl() + QStringLiteral("sporttery?gameNo=35&pageSize=30&pageNo=1"),
              {},
              {}}},
            kPl3);
    EXPECT_FALSE(plReport.failed()) << plReport.details().toStdString();
    EXPECT_EQ(plReport.added.size(), 54);

    // Exactly the bundled histories' draws, with the recorded dates and
    // (for 3D) test numbers.
    for (const auto &[lottery, all] : {std::pair{kFc, *fc}, std::pair{kPl3, *pl3}}) {
        const QList<DrawRecord> stored = store.loadDrawRecords(lottery).valueOr({});
        QStringList storedLines, expected;
        for (const DrawRecord &d : stored)
            if (d.issue.startsWith(QStringLiteral("2026")))
                storedLines << d.issue + u' ' + d.number;
        for (const QString &line : all)
            if (line.startsWith(QStringLiteral("2026")))
                expected << line;
        EXPECT_EQ(storedLines, expected) << lottery.name.toStdString();
        EXPECT_EQ(stored.last().date, QStringLiteral("2026-08-22"));
        EXPECT_EQ(stored.last().testNumber.isEmpty(), lottery.name != kFc.name);
    }
}

// Two updates that fetched the same draws store them once, whichever
// comes first.
TEST_F(DrawUpdateTest, DrawsFetchedTwiceAreStoredOnce)
{
    storeFirst(50);
    QList<DrawRecord> fresh;
    for (int i = 48; i < 55; ++i)
        fresh.append({QString::number(history.at(i).issue), history.at(i).number, history.at(i).date, {}});
    const Result<QList<DrawRecord>> first = store.appendNewerDraws(kFc, fresh);
    ASSERT_TRUE(first) << first.error().toStdString();
    EXPECT_EQ(first->size(), 5);
    const Result<QList<DrawRecord>> second = store.appendNewerDraws(kFc, fresh);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->isEmpty());
    EXPECT_EQ(issuesStored().size(), 55);
    EXPECT_EQ(issuesStored().removeDuplicates(), 0);
}

// A source that refused (403, 429, 567) is left alone for half an hour by
// every update; a trial of it asks anyway.
TEST_F(DrawUpdateTest, ASourceThatRefusedRestsForHalfAnHour)
{
    storeFirst(50);
    serveCwl(history);
    for (const int status : {403, 429, 567}) {
        SCOPED_TRACE(status);
        SourceBackoff::clear();
        server.setStatus(QStringLiteral("3d_asc.txt"), status);
        const DrawUpdateReport first = run({textSource(), cwlSource()});
        EXPECT_TRUE(first.sourceFailures.value(0).contains(QString::number(status)));
        server.setBody(QStringLiteral("3d_asc.txt"), textAnswer(history));
        const qsizetype asked = server.targets().count(QStringLiteral("3d_asc.txt"));
        const DrawUpdateReport second = run({textSource(), cwlSource()});
        EXPECT_EQ(server.targets().count(QStringLiteral("3d_asc.txt")), asked);
        ASSERT_EQ(second.sourceFailures.size(), 1);
        EXPECT_TRUE(second.sourceFailures.first().contains(QStringLiteral("30 分钟内不再访问")))
            << second.sourceFailures.first().toStdString();
        DrawUpdate trial;
        DrawUpdateRequest request{kFc, {textSource()}, dbPath(), false};
        request.respectRests = false;
        EXPECT_FALSE(runToEnd(trial, request).failed());
        EXPECT_EQ(server.targets().count(QStringLiteral("3d_asc.txt")), asked + 1);
        store.closeThreadConnection();
        ASSERT_TRUE(store.clearLottery(kFc));
        storeFirst(50);
    }
    // Another failure does not make it rest.
    SourceBackoff::clear();
    server.setStatus(QStringLiteral("3d_asc.txt"), 500);
    (void)run({textSource()});
    server.setBody(QStringLiteral("3d_asc.txt"), textAnswer(history));
    EXPECT_FALSE(run({textSource()}).failed());
}
