#include "store/draw_sources.h"

#include "common/ini_file.h"
#include "common/text_file.h"
#include "store/draw_management.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Headers = QList<QPair<QByteArray, QByteArray>>;

const QString kDataServer = u"https://update.numyra.example/"_s;
const QString kCwl3d =
    u"https://www.cwl.gov.cn/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice?name=3d&"
    u"issueCount=&issueStart=&issueEnd=&dayStart=&dayEnd=&pageNo=1&pageSize=100&systemType=PC"_s;
const QString kCwl3dPage = u"https://www.cwl.gov.cn/ygkj/wqkjgg/fc3d/"_s;
const QString kSporttery = u"https://webapi.sporttery.cn/gateway/lottery/getHistoryPageListV1.qry?gameNo=%1&"
                           u"provinceId=0&pageSize=100&isVerify=1&pageNo=1"_s;
const Headers kSportteryHeaders{{"Referer", "https://www.lottery.gov.cn/"}};

DrawSource source(SourceFormat format, const QString &url, const QString &firstVisit = {},
                  const Headers &headers = {})
{
    return {format, url, firstVisit, headers};
}

QStringList labels(const QList<DrawSource> &sources)
{
    QStringList out;
    for (const DrawSource &s : sources)
        out.append(s.label());
    return out;
}

} // namespace

TEST(DrawSources, FormatNamesReadBack)
{
    for (const SourceFormat f :
         {SourceFormat::List, SourceFormat::Text, SourceFormat::CwlJson, SourceFormat::SportteryJson})
        EXPECT_EQ(formatFromName(formatName(f)), f) << formatName(f).toStdString();
    EXPECT_EQ(formatName(SourceFormat::CwlJson), u"福彩JSON"_s);
    EXPECT_EQ(formatFromName(u" 体彩json "_s), SourceFormat::SportteryJson);
    for (const QString &unknown : {u""_s, u"JSON"_s, u"文本格式"_s, u"福彩"_s})
        EXPECT_FALSE(formatFromName(unknown).has_value()) << unknown.toStdString();
}

TEST(DrawSources, BuiltInSourcesOfTheCatalogueAndOfAnyOtherLottery)
{
    const struct
    {
        QString lottery;
        QList<DrawSource> expected;
    } cases[] = {
        {u"福彩3D"_s,
         {source(SourceFormat::Text, u"https://data.17500.cn/3d_asc.txt"_s),
          source(SourceFormat::CwlJson, kCwl3d, kCwl3dPage,
                 {{"Referer", kCwl3dPage.toLatin1()}, {"Accept", "application/json"}})}},
        {u"体彩排列3"_s,
         {source(SourceFormat::Text, u"https://data.17500.cn/pl3_asc.txt"_s),
          source(SourceFormat::SportteryJson, kSporttery.arg(35), {}, kSportteryHeaders)}},
        {u"体彩排列5"_s,
         {source(SourceFormat::Text, u"https://data.17500.cn/pl5_asc.txt"_s),
          source(SourceFormat::SportteryJson, kSporttery.arg(350133), {}, kSportteryHeaders)}},
        {u"自编彩票"_s,
         {source(SourceFormat::List, drawListUrl(kDataServer, u"自编彩票"_s).toString(QUrl::FullyEncoded))}},
    };
    for (const auto &c : cases) {
        const QList<DrawSource> sources = builtInSources(c.lottery, kDataServer);
        EXPECT_EQ(sources, c.expected) << c.lottery.toStdString();
        // Every built-in list survives the settings syntax.
        EXPECT_EQ(parseSourceList(sourceListText(sources)).valueOr({}), sources) << c.lottery.toStdString();
    }
    EXPECT_EQ(labels(builtInSources(u"福彩3D"_s, kDataServer)),
              (QStringList{u"文本 data.17500.cn/3d_asc.txt"_s,
                           u"福彩JSON www.cwl.gov.cn/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice"_s}));
    EXPECT_EQ(labels(builtInSources(u"体彩排列3"_s, kDataServer)),
              (QStringList{u"文本 data.17500.cn/pl3_asc.txt"_s,
                           u"体彩JSON webapi.sporttery.cn/gateway/lottery/getHistoryPageListV1.qry"_s}));
    // A port and the path tell two sources of one host apart.
    EXPECT_EQ(labels(parseSourceList(u"文本 http://127.0.0.1:8080/a.txt;文本 http://127.0.0.1:8080/b.txt"_s)
                         .valueOr({})),
              (QStringList{u"文本 127.0.0.1:8080/a.txt"_s, u"文本 127.0.0.1:8080/b.txt"_s}));
    EXPECT_EQ(builtInSources(u"自编彩票"_s, kDataServer).first().url,
              u"https://update.numyra.example/down/%E8%87%AA%E7%BC%96%E5%BD%A9%E7%A5%A8.txt"_s);
}

TEST(DrawSources, SettingsValuesReadAsWritten)
{
    const struct
    {
        QString value;
        QList<DrawSource> expected;
    } cases[] = {
        {u"文本 http://host/3d_asc.txt;福彩JSON http://host/notice?name=3d&pageNo=1&pageSize=100"_s,
         {source(SourceFormat::Text, u"http://host/3d_asc.txt"_s),
          source(SourceFormat::CwlJson, u"http://host/notice?name=3d&pageNo=1&pageSize=100"_s)}},
        // Blanks of any kind and width around the pieces, an empty piece,
        // the first visit and headers in any order.
        {u"  福彩JSON\thttp://a.cn/n?pageNo=1  Referer=http://a.cn/p "
         u"首访=http://a.cn/p　Accept=application/json ; ;"
         u"列表 https://b.cn/down/x.txt"_s,
         {source(SourceFormat::CwlJson, u"http://a.cn/n?pageNo=1"_s, u"http://a.cn/p"_s,
                 {{"Referer", "http://a.cn/p"}, {"Accept", "application/json"}}),
          source(SourceFormat::List, u"https://b.cn/down/x.txt"_s)}},
        // Quotes keep blanks and ';'; a backslash in them keeps '"'.
        {uR"v(文本 http://a.cn/x.txt User-Agent="Mozilla/5.0 (X11; Linux)" X-Note=say\"hi" "X-Q=a\"b\\c")v"_s,
         {source(SourceFormat::Text, u"http://a.cn/x.txt"_s, {},
                 {{"User-Agent", "Mozilla/5.0 (X11; Linux)"}, {"X-Note", "say\\hi"}, {"X-Q", "a\"b\\c"}})}},
        {u"体彩JSON http://a.cn/q Referer="_s,
         {source(SourceFormat::SportteryJson, u"http://a.cn/q"_s, {}, {{"Referer", ""}})}},
    };
    for (const auto &c : cases) {
        const Result<QList<DrawSource>> parsed = parseSourceList(c.value);
        ASSERT_TRUE(parsed) << c.value.toStdString() << ": " << parsed.error().toStdString();
        EXPECT_EQ(*parsed, c.expected) << c.value.toStdString();
        EXPECT_EQ(parseSourceList(sourceListText(*parsed)).valueOr({}), *parsed) << c.value.toStdString();
    }
    // Whatever a field holds, the written list reads back the same.
    const QList<DrawSource> odd{
        source(SourceFormat::Text, u"http://a.cn/x.txt?a=1"_s, u"https://a.cn/"_s,
               {{"X-Odd", "semi;colon \"quoted\" back\\slash 中文"}, {"X-Empty", ""}})};
    EXPECT_EQ(parseSourceList(sourceListText(odd)).valueOr({}), odd) << sourceListText(odd).toStdString();
}

TEST(DrawSources, AnUnreadableSettingsValueIsRefusedWholeNamingThePiece)
{
    const struct
    {
        QString value, message;
    } cases[] = {
        {u""_s, u"数据源设置中没有任何数据源"_s},
        {u" ; ;"_s, u"数据源设置中没有任何数据源"_s},
        {u"文本 http://a.cn/x;网页 http://a.cn/y"_s,
         u"数据源设置的第 2 个数据源: 未知的格式 \"网页\" (可用的格式: 列表, 文本, 福彩JSON, 体彩JSON)"_s},
        {u"文本"_s, u"数据源设置的第 1 个数据源: 格式 文本 之后缺少地址"_s},
        {u"文本 ftp://a.cn/x.txt"_s,
         u"数据源设置的第 1 个数据源: 地址 \"ftp://a.cn/x.txt\" 不是带主机名的 http 或 https 地址"_s},
        {u"文本 http:///x.txt"_s,
         u"数据源设置的第 1 个数据源: 地址 \"http:///x.txt\" 不是带主机名的 http 或 https 地址"_s},
        {u"文本 a.cn/x.txt"_s,
         u"数据源设置的第 1 个数据源: 地址 \"a.cn/x.txt\" 不是带主机名的 http 或 https 地址"_s},
        {u"文本 http://a.cn/x 首访=file:///etc/passwd"_s,
         u"数据源设置的第 1 个数据源: 首访地址 \"file:///etc/passwd\" 不是带主机名的 http 或 https 地址"_s},
        {u"文本 http://a.cn/x 首访=http://a.cn/ 首访=http://a.cn/"_s,
         u"数据源设置的第 1 个数据源: 首访 出现了不止一次"_s},
        {u"文本 http://a.cn/x Referer"_s, u"数据源设置的第 1 个数据源: \"Referer\" 不是 名称=值 的形式"_s},
        {u"文本 http://a.cn/x =v"_s, u"数据源设置的第 1 个数据源: \"=v\" 不是 名称=值 的形式"_s},
        {u"文本 http://a.cn/x 来源=http://a.cn/"_s,
         u"数据源设置的第 1 个数据源: 请求头名称 \"来源\" 不合规 (只能用英文字母、数字和 !#$%&'*+-.^_`|~)"_s},
        {u"文本 http://a.cn/x \"Ref er=v\""_s,
         u"数据源设置的第 1 个数据源: 请求头名称 \"Ref er\" 不合规 (只能用英文字母、数字和 !#$%&'*+-.^_`|~)"_s},
        {u"文本 http://a.cn/x \"X-A=a\tb\""_s, u"数据源设置的第 1 个数据源: 请求头 X-A 的值含有控制字符"_s},
        {u"文本 http://a.cn/x \"X-A=a\r\nHost: evil\""_s,
         u"数据源设置的第 1 个数据源: 请求头 X-A 的值含有控制字符"_s},
        {u"文本 http://a.cn/x X-A=\"open"_s, u"数据源设置中的引号没有闭合: 文本 http://a.cn/x X-A=\"open"_s},
    };
    for (const auto &c : cases) {
        const Result<QList<DrawSource>> parsed = parseSourceList(c.value);
        EXPECT_EQ(parsed.error(), c.message) << c.value.toStdString();
    }
}

TEST(DrawSources, TheSettingsReplaceTheBuiltInSourcesOrFailButNeverFallBack)
{
    TestSupport::TempFolder dir;
    IniFile settings(dir.file(kSettingsFileName));
    // No file, then a file without the key: the built-in sources.
    EXPECT_EQ(sourcesFor(settings, u"福彩3D"_s, kDataServer).valueOr({}),
              builtInSources(u"福彩3D"_s, kDataServer));
    ASSERT_TRUE(settings.writeString(kSourcesSection, u"体彩排列3"_s, u"列表 http://mirror.cn/pl3.txt"_s));
    EXPECT_EQ(sourcesFor(settings, u"福彩3D"_s, kDataServer).valueOr({}),
              builtInSources(u"福彩3D"_s, kDataServer));
    EXPECT_EQ(sourcesFor(settings, u"体彩排列3"_s, kDataServer).valueOr({}),
              QList<DrawSource>{source(SourceFormat::List, u"http://mirror.cn/pl3.txt"_s)});

    // The example value, as a player types it into the file.
    ASSERT_TRUE(dir.write(kSettingsFileName,
                          TextFile::encodeGbk(u"[数据源]\r\n福彩3D=文本 http://host/3d_asc.txt;福彩JSON "
                                              u"http://host/notice?name=3d&pageNo=1&pageSize=100\r\n"_s)));
    EXPECT_EQ(sourcesFor(settings, u"福彩3D"_s, kDataServer).valueOr({}),
              (QList<DrawSource>{
                  source(SourceFormat::Text, u"http://host/3d_asc.txt"_s),
                  source(SourceFormat::CwlJson, u"http://host/notice?name=3d&pageNo=1&pageSize=100"_s)}));

    // A value that cannot be read, even an empty one, fails.
    for (const QString &bad : {u"文本 ftp://host/x"_s, QString()}) {
        ASSERT_TRUE(settings.writeString(kSourcesSection, u"福彩3D"_s, bad));
        const Result<QList<DrawSource>> sources = sourcesFor(settings, u"福彩3D"_s, kDataServer);
        ASSERT_FALSE(sources) << bad.toStdString();
        EXPECT_TRUE(sources.error().startsWith(u"福彩3D 的数据源设置"_s)) << sources.error().toStdString();
    }
}

TEST(DrawSources, PagesStepThePageNumberAndKeepTheRestOfTheAddress)
{
    const DrawSource cwl = builtInSources(u"福彩3D"_s, kDataServer).at(1);
    ASSERT_TRUE(cwl.isPaged());
    EXPECT_EQ(cwl.pageUrl(1).toString(QUrl::FullyEncoded), kCwl3d);
    EXPECT_EQ(cwl.pageUrl(12).toString(QUrl::FullyEncoded),
              QString(kCwl3d).replace(u"pageNo=1&"_s, u"pageNo=12&"_s));

    const DrawSource sporttery = builtInSources(u"体彩排列3"_s, kDataServer).at(1);
    ASSERT_TRUE(sporttery.isPaged());
    EXPECT_EQ(sporttery.pageUrl(2).toString(QUrl::FullyEncoded),
              QString(kSporttery.arg(35)).replace(u"pageNo=1"_s, u"pageNo=2"_s));

    const DrawSource text = builtInSources(u"福彩3D"_s, kDataServer).at(0);
    EXPECT_FALSE(text.isPaged());
    EXPECT_FALSE(source(SourceFormat::List, u"http://a.cn/x?mypageNo=3&page=2"_s).isPaged());
    // Items without a value and encoded ones stay as they are.
    const DrawSource odd = source(SourceFormat::CwlJson, u"http://a.cn/n?flag&pageNo&q=%E4%B8%AD%26"_s);
    EXPECT_TRUE(odd.isPaged());
    EXPECT_EQ(odd.pageUrl(3).toString(QUrl::FullyEncoded), u"http://a.cn/n?flag&pageNo=3&q=%E4%B8%AD%26"_s);
    EXPECT_EQ(source(SourceFormat::CwlJson, u"http://a.cn/n"_s).pageUrl(2).toString(QUrl::FullyEncoded),
              u"http://a.cn/n?pageNo=2"_s);
}
