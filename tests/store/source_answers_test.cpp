#include "store/source_answers.h"

#include "common/text_file.h"
#include "source_test_support.h"
#include "support/test_support.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The draws are real (data/draws); the dates count back one a day from
// 2026-08-22 for 2026224; the 3D test numbers are made up.

namespace {

QByteArray utf8(const QString &text)
{
    return text.toUtf8();
}

// n draw lines "2026001 d d d", consecutive issues.
QByteArray listLines(int n)
{
    QByteArray out;
    for (int i = 1; i <= n; ++i)
        out += QByteArray::number(2024000 + i) + " " + QByteArray::number(100 + i % 900) + "\n";
    return out;
}

QByteArray fixture(const QString &name)
{
    QFile file(TestSupport::sourceFolder() + u"tests/fixtures/sources/"_s + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bundled draws from..to of a history, as "issue number" texts.
QStringList bundled(const QString &history, qint64 from, qint64 to)
{
    QStringList out;
    const QStringList lines =
        TextFile::readLines(TestSupport::sourceFolder() + u"data/draws/"_s + history).valueOr({});
    for (const QString &line : lines) {
        const qint64 issue = line.section(u' ', 0, 0).toLongLong();
        if (issue >= from && issue <= to)
            out.append(line);
    }
    return out;
}

QStringList issueNumbers(const QList<FetchedDraw> &draws)
{
    QStringList out;
    for (const FetchedDraw &d : draws)
        out.append(QString::number(d.issue) + u' ' + d.number);
    return out;
}

} // namespace

TEST(SourceAnswers, EachFormatReadsItsDrawsAscending)
{
    const struct
    {
        const char *name;
        SourceFormat format;
        QByteArray body;
        int digits;
        bool withTestNumber;
        QList<FetchedDraw> draws;
        int pageCount;
    } cases[] = {
        {"3D text line: the test number follows the digits, the rest is ignored",
         SourceFormat::Text,
         "2026155 2026-06-14 4 0 9 9 0 3 1 1 106919648 8590 1040\n",
         3,
         true,
         {draw(2026155, "409", "2026-06-14", "903")},
         0},
        {"3D text: an old line without test number, CR LF, tabs",
         SourceFormat::Text,
         "2004001 2004-10-18 0 7 0\r\n2026154\t2026-06-13\t3 7 7 5 8 1 1 1 9\r\n",
         3,
         true,
         {draw(2004001, "070", "2004-10-18"), draw(2026154, "377", "2026-06-13", "581")},
         0},
        {"排列3 text: the columns after the digits are no test number",
         SourceFormat::Text,
         "期号 日期 奖号\n2026223 2026-08-21 2 2 3 8 8\n2026224 2026-08-22 9 1 2 1 0\n",
         3,
         false,
         {draw(2026223, "223", "2026-08-21"), draw(2026224, "912", "2026-08-22")},
         0},
        {"排列5 text, complete last line without a line break",
         SourceFormat::Text,
         "2025193 2025-07-20 2 6 5 4 9 0\n2025194 2025-07-21 2 7 0 3 7 0",
         5,
         false,
         {draw(2025193, "26549", "2025-07-20"), draw(2025194, "27037", "2025-07-21")},
         0},
        {"list: either number style, a GBK header line skipped",
         SourceFormat::List,
         TextFile::encodeGbk(u"福彩3D 开奖号码\r\n2026222 3 8 0\r\n2026223 948\r\n2026224 862"_s),
         3,
         true,
         {draw(2026222, "380"), draw(2026223, "948"), draw(2026224, "862")},
         0},
        {"福彩JSON: newest first, the date's first ten characters, its page count",
         SourceFormat::CwlJson,
         utf8(uR"j({"state":0,"message":"查询成功","pageCount":71,"result":[
              {"name":"3d","code":"2026224","date":"2026-08-22(六)","red":"8,6,2"},
              {"name":"3d","code":"2026223","date":"2026-08-21(五)","red":"9, 4, 8"},
              {"name":"3d","code":"2026222","date":"","red":"3,8,0"}]})j"_s),
         3,
         true,
         {draw(2026222, "380"), draw(2026223, "948", "2026-08-21"), draw(2026224, "862", "2026-08-22")},
         71},
        {"福彩JSON: raw control characters inside strings; pages from total and page size",
         SourceFormat::CwlJson,
         utf8(u"{\"state\":0,\"total\":7046,\"pageSize\":100,\"result\":[{\"code\":\"2026224\",\"red\":\"8,6,"
              u"2\","
              u"\"content\":\"公告\r\n第二行\t\x01\",\"date\":\"2026-08-22(六)\"}]}"_s),
         3,
         true,
         {draw(2026224, "862", "2026-08-22")},
         71},
        {"福彩JSON: an empty first page",
         SourceFormat::CwlJson,
         R"({"state":0,"total":0,"result":[]})",
         3,
         true,
         {},
         0},
        {"体彩JSON: five-digit issues become 20YYNNN, newest first across a year end",
         SourceFormat::SportteryJson,
         R"({"errorCode":"0","success":true,"value":{"list":[
              {"lotteryDrawNum":"25001","lotteryDrawResult":"1 2 3","lotteryDrawTime":"2025-01-01"},
              {"lotteryDrawNum":"24352","lotteryDrawResult":"6 9 1","lotteryDrawTime":"2024-12-31"}],
              "pageNo":1,"pages":77,"total":7699}})",
         3,
         false,
         {draw(2024352, "691", "2024-12-31"), draw(2025001, "123", "2025-01-01")},
         77},
        {"体彩JSON: 排列5, the issue 25200 of the operator's example",
         SourceFormat::SportteryJson,
         R"({"errorCode":"0","success":true,"value":{"list":[
              {"lotteryDrawNum":"25194","lotteryDrawResult":"2 7 0 3 7","lotteryDrawTime":"2025-07-21"}],"pages":1}})",
         5,
         false,
         {draw(2025194, "27037", "2025-07-21")},
         1},
        {"体彩JSON: the example entry",
         SourceFormat::SportteryJson,
         R"({"errorCode":"0","success":true,"value":{"list":[{"lotteryDrawNum":"25200",
             "lotteryDrawResult":"2 1 1","lotteryDrawTime":"2025-07-29"}],"pageNo":1,"pages":0,"total":1}})",
         3,
         false,
         {draw(2025200, "211", "2025-07-29")},
         0},
    };
    for (const auto &c : cases) {
        const Result<SourcePage> page = readSourceAnswer(c.format, c.body, c.digits, c.withTestNumber);
        ASSERT_TRUE(page) << c.name << ": " << page.error().toStdString();
        EXPECT_EQ(page->draws, c.draws) << c.name;
        EXPECT_EQ(page->pageCount, c.pageCount) << c.name;
    }
}

TEST(SourceAnswers, AnAnswerThatCannotBeTrustedIsRefusedWhole)
{
    const QByteArray html =
        "<!DOCTYPE html>\n<html><head><title>404</title></head>\n<body>2026 年</body></html>\n";
    const struct
    {
        const char *name;
        SourceFormat format;
        QByteArray body;
        int digits;
        QString message;
    } cases[] = {
        {"an HTML page served as success, JSON", SourceFormat::CwlJson, html, 3,
         u"回答不是 JSON (收到: <!DOCTYPE html>…)"_s},
        {"an HTML page served as success, text", SourceFormat::Text, html, 3,
         u"回答不是文本格式的开奖数据 (收到: <!DOCTYPE html>…)"_s},
        {"an HTML page served as success, list", SourceFormat::List, html, 3,
         u"回答不是开奖列表 (收到: <!DOCTYPE html>…)"_s},
        {"the refusal of a request without the first visit's cookies", SourceFormat::CwlJson,
         R"({"status":0,"message":null})", 3, uR"(请求被拒绝: {"status":0,"message":null})"_s},
        {"福彩JSON with a state other than 0", SourceFormat::CwlJson,
         R"({"state":1,"message":"系统繁忙","result":[]})", 3,
         uR"(请求被拒绝: {"state":1,"message":"系统繁忙","result":[]})"_s},
        {"体彩JSON refused", SourceFormat::SportteryJson,
         utf8(uR"({"errorCode":"9001","errorMessage":"访问过于频繁","success":false,"value":null})"_s), 3,
         u"请求被拒绝: 访问过于频繁 (错误代码 9001)"_s},
        {"体彩JSON refused without a message", SourceFormat::SportteryJson, R"({"success":false})", 3,
         uR"(请求被拒绝: {"success":false})"_s},
        {"福彩JSON without its list", SourceFormat::CwlJson, R"({"state":0,"total":0})", 3,
         uR"(回答里没有开奖列表 (收到: {"state":0,"total":0}))"_s},
        {"体彩JSON without its list", SourceFormat::SportteryJson,
         R"({"errorCode":"0","success":true,"value":{}})", 3,
         uR"(回答里没有开奖列表 (收到: {"errorCode":"0","success":true,"value":{}}))"_s},
        {"half a JSON answer", SourceFormat::CwlJson, R"({"state":0,"result":[{"code":"2026224","red":"8,6)",
         3,
         u"回答的 JSON 不完整或有错 (第 50 个字节处; 收到: "
         u"{\"state\":0,\"result\":[{\"code\":\"2026224\",\"red\":"
         u"\"8,6)"_s},
        {"a JSON array", SourceFormat::CwlJson, "[1,2]", 3, u"回答的 JSON 不是对象 (收到: [1,2])"_s},
        {"an empty answer", SourceFormat::SportteryJson, " \r\n", 3, u"回答是空的"_s},
        {"an empty text file", SourceFormat::Text, "", 3, u"回答是空的, 没有任何一期"_s},
        {"a text file of blank lines", SourceFormat::List, "\r\n  \r\n", 3, u"回答是空的, 没有任何一期"_s},
        {"a text file cut inside the digits", SourceFormat::Text,
         "2026223 2026-08-21 2 2 3\n2026224 2026-08-22 9 1", 3,
         u"最后一行不完整, 回答可能被截断: 2026224 2026-08-22 9 1"_s},
        {"a text file cut after the digits", SourceFormat::Text,
         "2026223 2026-08-21 9 4 8 4 9 5 1 1 90244866\n2026224 2026-08-22 8 6 2 7", 3,
         u"最后一行不完整, 回答可能被截断: 2026224 2026-08-22 8 6 2 7"_s},
        {"a list cut inside the number", SourceFormat::List, "2026223 948\n2026224 86", 3,
         u"最后一行不完整, 回答可能被截断: 2026224 86"_s},
        {"a list cut inside the issue", SourceFormat::List, "2026223 948\n20262", 3,
         u"最后一行不完整, 回答可能被截断: 20262"_s},
        {"a text line with too few digits", SourceFormat::Text, "2026224 2026-08-22 8 62 7 0 9\n", 3,
         u"第 1 行 奖号位数不对: 2026224 2026-08-22 8 62 7 0 9"_s},
        {"a 排列3 file read as 排列5", SourceFormat::Text, "2026224 2026-08-22 9 1 2\n", 5,
         u"第 1 行 奖号位数不对: 2026224 2026-08-22 9 1 2"_s},
        {"a text line without its date", SourceFormat::Text, "2026223 2026-08-21 2 2 3\n2026224 9 1 2\n", 3,
         u"第 2 行 日期不对: 2026224 9 1 2"_s},
        // An error page without a final line break is no cut draw list.
        {"an error page on one line", SourceFormat::Text, "<!DOCTYPE html><html><body>502</body></html>", 3,
         u"回答不是文本格式的开奖数据 (收到: <!DOCTYPE html><html><body>502</body></html>)"_s},
        // Found by the fuzzer: issue 0 is "no draw" to the rest of the program.
        {"a list line of issue 0", SourceFormat::List, "0 2 32\r\n", 3, u"第 1 行 期号不对: 0 2 32"_s},
        {"a text line of issue 0", SourceFormat::Text, "0 2026-08-22 8 6 2\n", 3,
         u"第 1 行 期号不对: 0 2026-08-22 8 6 2"_s},
        {"a 福彩JSON entry of issue 0", SourceFormat::CwlJson,
         R"({"state":0,"result":[{"code":"0","red":"8,6,2"}]})", 3, u"第 1 条 期号不对: 0"_s},
        {"a list line with four digits", SourceFormat::List, "2026223 948\n2026224 8620\n", 3,
         u"第 2 行 奖号位数不对: 2026224 8620"_s},
        {"a 福彩JSON entry with two digits", SourceFormat::CwlJson,
         R"({"state":0,"result":[{"code":"2026224","red":"8,6,2"},{"code":"2026223","red":"9,4"}]})", 3,
         u"第 2 条 奖号位数不对: 9,4"_s},
        {"a 体彩JSON entry with four digits", SourceFormat::SportteryJson,
         R"({"success":true,"value":{"list":[{"lotteryDrawNum":"26224","lotteryDrawResult":"9 1 2 0"}]}})", 3,
         u"第 1 条 奖号位数不对: 9 1 2 0"_s},
        {"a 体彩JSON issue of four digits", SourceFormat::SportteryJson,
         R"({"success":true,"value":{"list":[{"lotteryDrawNum":"6224","lotteryDrawResult":"9 1 2"}]}})", 3,
         u"第 1 条 期号不对: 6224"_s},
        {"a repeated issue in a text file", SourceFormat::Text,
         "2026223 2026-08-21 2 2 3\n2026223 2026-08-21 2 2 3\n2026224 2026-08-22 9 1 2\n", 3,
         u"第 2 行 期号重复: 2026223"_s},
        {"issues running backwards in a list", SourceFormat::List,
         "2026221 296\n2026222 380\n2026224 862\n2026223 948\n", 3,
         u"第 4 行 期号顺序错乱: 2026223 排在 2026224 之后"_s},
        {"issues running backwards in a newest-first answer", SourceFormat::SportteryJson,
         R"({"success":true,"value":{"list":[{"lotteryDrawNum":"26224","lotteryDrawResult":"9 1 2"},
             {"lotteryDrawNum":"26222","lotteryDrawResult":"8 7 7"},{"lotteryDrawNum":"26223","lotteryDrawResult":"2 2 3"}]}})",
         3, u"第 3 条 期号顺序错乱: 2026223 排在 2026222 之后"_s},
        {"a repeated entry in a JSON answer", SourceFormat::CwlJson,
         R"({"state":0,"result":[{"code":"2026224","red":"8,6,2"},{"code":"2026224","red":"8,6,2"}]})", 3,
         u"第 2 条 期号重复: 2026224"_s},
        {"more unreadable lines than 1 %", SourceFormat::List, listLines(100) + "# one\n# two\n", 3,
         u"有 2 行无法读取 (共 102 行), 如第 101 行: # one"_s},
        {"more unreadable entries than 1 %", SourceFormat::CwlJson,
         R"({"state":0,"result":[{"code":"2026224","red":"8,6,2"},"x",{"code":"2026223"}]})", 3,
         u"有 2 条无法读取 (共 3 条), 如第 2 条: x"_s},
    };
    for (const auto &c : cases) {
        const Result<SourcePage> page = readSourceAnswer(c.format, c.body, c.digits, true);
        EXPECT_EQ(page.error(), c.message) << c.name;
    }
}

TEST(SourceAnswers, UnreadableLinesWithinOnePercentAreSkipped)
{
    // One may always be (a header); 200 draws may carry two.
    const auto countOf = [](const QByteArray &body) {
        const Result<SourcePage> page = readSourceAnswer(SourceFormat::List, body, 3, false);
        return page ? int(page->draws.size()) : -1;
    };
    EXPECT_EQ(countOf("期号 号码\n" + listLines(5)), 5);
    EXPECT_EQ(countOf("期号 号码\n" + listLines(100) + "-- end --\n"), -1);
    EXPECT_EQ(countOf("期号 号码\n" + listLines(200) + "-- end --\n"), 200);
    EXPECT_EQ(countOf("期号 号码\n" + listLines(200) + "-- end --\n# more\n"), -1);
}

TEST(SourceAnswers, BodiesAndLinesAreBounded)
{
    // A line may reach the ceiling but not pass it.
    const QByteArray longest = "2026224 862" + QByteArray(kMaxSourceLineBytes - 11, ' ');
    EXPECT_TRUE(readSourceAnswer(SourceFormat::List, "2026223 948\n" + longest + "\r\n", 3, false));
    EXPECT_EQ(readSourceAnswer(SourceFormat::List, "2026223 948\r\n" + longest + " \r\n", 3, false).error(),
              u"第 2 行太长 (超过 4096 字节), 回答不是开奖数据"_s);
    EXPECT_EQ(
        readSourceAnswer(SourceFormat::Text, QByteArray(kMaxSourceLineBytes + 1, 'x'), 3, false).error(),
        u"第 1 行太长 (超过 4096 字节), 回答不是开奖数据"_s);

    QByteArray huge = listLines(1);
    huge.resize(kMaxSourceAnswerBytes + 1, '\n');
    for (const SourceFormat f : {SourceFormat::List, SourceFormat::CwlJson})
        EXPECT_EQ(readSourceAnswer(f, huge, 3, false).error(), u"回答太大 (超过 16 MB), 不是开奖数据"_s);
}

// The recorded answers the fetch tests serve: each reads, and holds the
// bundled draws it claims to.
TEST(SourceAnswers, RecordedAnswersReadAsTheBundledDraws)
{
    const struct
    {
        QString file;
        SourceFormat format;
        int digits;
        QString history;
        qint64 from, to;
        int pageCount;
    } cases[] = {
        {u"fc3d_asc.txt"_s, SourceFormat::Text, 3, u"fc3d.txt"_s, 2026165, 2026224, 0},
        {u"fc3d_cwl_page1.json"_s, SourceFormat::CwlJson, 3, u"fc3d.txt"_s, 2026195, 2026224, 2},
        {u"fc3d_cwl_page2.json"_s, SourceFormat::CwlJson, 3, u"fc3d.txt"_s, 2026165, 2026194, 2},
        {u"pl3_sporttery_page1.json"_s, SourceFormat::SportteryJson, 3, u"pl3.txt"_s, 2026195, 2026224, 2},
        {u"pl3_sporttery_page2.json"_s, SourceFormat::SportteryJson, 3, u"pl3.txt"_s, 2026165, 2026194, 2},
        {u"pl5_list.txt"_s, SourceFormat::List, 5, u"pl5.txt"_s, 2025135, 2025194, 0},
    };
    for (const auto &c : cases) {
        const QByteArray body = fixture(c.file);
        ASSERT_FALSE(body.isEmpty()) << c.file.toStdString();
        const Result<SourcePage> page = readSourceAnswer(c.format, body, c.digits, c.history == u"fc3d.txt");
        ASSERT_TRUE(page) << c.file.toStdString() << ": " << page.error().toStdString();
        EXPECT_EQ(issueNumbers(page->draws), bundled(c.history, c.from, c.to)) << c.file.toStdString();
        EXPECT_EQ(page->pageCount, c.pageCount) << c.file.toStdString();
        const bool dated = c.format != SourceFormat::List;
        for (const FetchedDraw &d : std::as_const(page->draws)) {
            EXPECT_EQ(d.date.isEmpty(), !dated) << c.file.toStdString() << ' ' << d.issue;
            EXPECT_EQ(d.testNumber.size(), c.format == SourceFormat::Text ? 3 : 0) << c.file.toStdString();
        }
    }
    const QList<FetchedDraw> newest =
        readSourceAnswer(SourceFormat::Text, fixture(u"fc3d_asc.txt"_s), 3, true)->draws;
    EXPECT_EQ(newest.last().date, u"2026-08-22"_s);
    // The operator's answer really carries a raw line break inside a string.
    EXPECT_TRUE(fixture(u"fc3d_cwl_page1.json"_s).contains("\u516c\u544a\r\n"));
}
