#include "store/draw_sources.h"

#include "common/ini_file.h"
#include "common/quote_piece.h"
#include "store/draw_management.h"

#include <QStringList>

#include <algorithm>

namespace {

const QString kFirstVisitKey = QStringLiteral("首访");

struct FormatRow
{
    SourceFormat format;
    QStringView name;
};
constexpr FormatRow kFormats[] = {
    {SourceFormat::List, u"列表"},
    {SourceFormat::Text, u"文本"},
    {SourceFormat::CwlJson, u"福彩JSON"},
    {SourceFormat::SportteryJson, u"体彩JSON"},
};

// The built-in sources, one row each, in the settings syntax (so that the
// table reads like a settings value and is checked by the same reader).
// Rows of one lottery stand in order of trust: the mirror's whole-history
// text file first (one request, every draw, test numbers included), then
// the operator's own notices.
struct BuiltInRow
{
    QStringView lottery;
    QStringView source;
};
constexpr BuiltInRow kBuiltIn[] = {
    {u"福彩3D", u"文本 https://data.17500.cn/3d_asc.txt"},
    {u"福彩3D",
     u"福彩JSON https://www.cwl.gov.cn/cwl_admin/front/cwlkj/search/kjxx/findDrawNotice?name=3d&issueCount=&"
     u"issueStart=&issueEnd=&dayStart=&dayEnd=&pageNo=1&pageSize=100&systemType=PC"
     u" 首访=https://www.cwl.gov.cn/ygkj/wqkjgg/fc3d/"
     u" Referer=https://www.cwl.gov.cn/ygkj/wqkjgg/fc3d/ Accept=application/json"},
    {u"体彩排列3", u"文本 https://data.17500.cn/pl3_asc.txt"},
    {u"体彩排列3",
     u"体彩JSON https://webapi.sporttery.cn/gateway/lottery/getHistoryPageListV1.qry?gameNo=35&provinceId=0&"
     u"pageSize=100&isVerify=1&pageNo=1 Referer=https://www.lottery.gov.cn/"},
    {u"体彩排列5", u"文本 https://data.17500.cn/pl5_asc.txt"},
    // The game number of 排列5 is the one several tools use; no recorded
    // answer confirms it yet.
    {u"体彩排列5",
     u"体彩JSON "
     u"https://webapi.sporttery.cn/gateway/lottery/getHistoryPageListV1.qry?gameNo=350133&provinceId=0&"
     u"pageSize=100&isVerify=1&pageNo=1 Referer=https://www.lottery.gov.cn/"},
};

bool isTokenChar(QChar c)
{
    if (c.unicode() > 0x7e)
        return false;
    const char a = char(c.unicode());
    return (a >= 'a' && a <= 'z') || (a >= 'A' && a <= 'Z') || (a >= '0' && a <= '9') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(a);
}

bool isHeaderName(const QString &name)
{
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), isTokenChar);
}

bool hasControl(const QString &text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
}

bool isWebAddress(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

// The value split into sources and each source into fields: outside
// double quotes ';' ends a source and blanks end a field; inside them a
// backslash takes the next character as it is.
Result<QList<QStringList>> splitFields(const QString &value)
{
    QList<QStringList> sources(1);
    QString field;
    bool inField = false; // a quoted empty field ("") is a field too
    bool quoted = false;
    auto endField = [&] {
        if (inField)
            sources.last().append(field);
        field.clear();
        inField = false;
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\' && i + 1 < value.size()) {
                field += value.at(++i);
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            inField = true;
        } else if (c == u';') {
            endField();
            sources.append(QStringList());
        } else if (c.isSpace()) {
            endField();
        } else {
            field += c;
            inField = true;
        }
    }
    if (quoted)
        return Failure(QStringLiteral("数据源设置中的引号没有闭合: ") + quotePiece(value));
    endField();
    sources.removeIf([](const QStringList &fields) { return fields.isEmpty(); });
    return sources;
}

Result<DrawSource> readSource(const QStringList &fields, int place)
{
    const QString where = QStringLiteral("数据源设置的第 %1 个数据源: ").arg(place);
    const std::optional<SourceFormat> format = formatFromName(fields.first());
    if (!format) {
        QStringList names;
        for (const FormatRow &row : kFormats)
            names.append(row.name.toString());
        return Failure(where + QStringLiteral("未知的格式 \"%1\" (可用的格式: %2)")
                                   .arg(quotePiece(fields.first()), names.join(QStringLiteral(", "))));
    }
    if (fields.size() < 2)
        return Failure(where + QStringLiteral("格式 %1 之后缺少地址").arg(fields.first()));
    DrawSource source;
    source.format = *format;
    source.url = fields.at(1);
    if (!isWebAddress(source.url))
        return Failure(
            where +
            QStringLiteral("地址 \"%1\" 不是带主机名的 http 或 https 地址").arg(quotePiece(source.url)));
    for (qsizetype i = 2; i < fields.size(); ++i) {
        const QString &field = fields.at(i);
        const qsizetype eq = field.indexOf(u'=');
        if (eq <= 0)
            return Failure(where + QStringLiteral("\"%1\" 不是 名称=值 的形式").arg(quotePiece(field)));
        const QString key = field.left(eq);
        const QString value = field.mid(eq + 1);
        if (key == kFirstVisitKey) {
            if (!source.firstVisit.isEmpty())
                return Failure(where + QStringLiteral("首访 出现了不止一次"));
            if (!isWebAddress(value))
                return Failure(where + QStringLiteral("首访地址 \"%1\" 不是带主机名的 http 或 https 地址")
                                           .arg(quotePiece(value)));
            source.firstVisit = value;
            continue;
        }
        if (!isHeaderName(key))
            return Failure(where + QStringLiteral("请求头名称 \"%1\" 不合规 (只能用英文字母、数字和 "
                                                  "!#$%&'*+-.^_`|~)")
                                       .arg(quotePiece(key)));
        if (hasControl(value))
            return Failure(where + QStringLiteral("请求头 %1 的值含有控制字符").arg(key));
        source.headers.append({key.toLatin1(), value.toUtf8()});
    }
    return source;
}

// A field as the reader above takes it back: quoted when it holds a blank,
// ';' or '"', or is empty.
QString fieldText(const QString &field)
{
    const bool plain = !field.isEmpty() && std::none_of(field.begin(), field.end(), [](QChar c) {
        return c.isSpace() || c == u';' || c == u'"';
    });
    if (plain)
        return field;
    QString out = QStringLiteral("\"");
    for (const QChar c : field) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

} // namespace

QString formatName(SourceFormat format)
{
    for (const FormatRow &row : kFormats)
        if (row.format == format)
            return row.name.toString();
    return {};
}

std::optional<SourceFormat> formatFromName(const QString &name)
{
    const QString t = name.trimmed();
    for (const FormatRow &row : kFormats)
        if (t.compare(row.name, Qt::CaseInsensitive) == 0)
            return row.format;
    return std::nullopt;
}

QString DrawSource::label() const
{
    // The path too: two sources of one site (a mirror's files, a test
    // server) must be told apart in a message.
    const QUrl u(url);
    QString where = u.host();
    if (u.port() != -1)
        where += u':' + QString::number(u.port());
    return formatName(format) + u' ' + where + u.path();
}

bool DrawSource::isPaged() const
{
    const QStringList items = QUrl(url).query(QUrl::FullyEncoded).split(u'&');
    return std::any_of(items.begin(), items.end(), [](const QString &item) {
        return item == u"pageNo" || item.startsWith(QLatin1String("pageNo="));
    });
}

QUrl DrawSource::pageUrl(int page) const
{
    // The query is edited as text: QUrlQuery would re-encode the items and
    // drop the difference between "a" and "a=", which some servers heed.
    QUrl out(url);
    const QString item = QStringLiteral("pageNo=") + QString::number(page);
    QStringList items;
    if (out.hasQuery())
        items = out.query(QUrl::FullyEncoded).split(u'&');
    bool found = false;
    for (QString &piece : items) {
        if (piece == u"pageNo" || piece.startsWith(QLatin1String("pageNo="))) {
            piece = item;
            found = true;
        }
    }
    if (!found)
        items.append(item);
    out.setQuery(items.join(u'&'), QUrl::StrictMode);
    return out;
}

DrawSource dataServerSource(const QString &lotteryName, const QString &dataServer)
{
    DrawSource list;
    list.format = SourceFormat::List;
    list.url = drawListUrl(dataServer, lotteryName).toString(QUrl::FullyEncoded);
    return list;
}

QList<DrawSource> builtInSources(const QString &lotteryName, const QString &dataServer)
{
    QList<DrawSource> sources;
    for (const BuiltInRow &row : kBuiltIn) {
        if (row.lottery != lotteryName)
            continue;
        // The table is ours and its test reads every row, so a row always
        // reads.
        const Result<QList<DrawSource>> parsed = parseSourceList(row.source.toString());
        if (parsed)
            sources += *parsed;
    }
    if (sources.isEmpty())
        sources.append(dataServerSource(lotteryName, dataServer));
    return sources;
}

Result<QList<DrawSource>> parseSourceList(const QString &value)
{
    const Result<QList<QStringList>> split = splitFields(value);
    if (!split)
        return Failure(split.error());
    if (split->isEmpty())
        return Failure(QStringLiteral("数据源设置中没有任何数据源"));
    QList<DrawSource> sources;
    for (qsizetype i = 0; i < split->size(); ++i) {
        Result<DrawSource> source = readSource(split->at(i), int(i + 1));
        if (!source)
            return Failure(source.error());
        sources.append(std::move(*source));
    }
    return sources;
}

QString sourceListText(const QList<DrawSource> &sources)
{
    QStringList pieces;
    for (const DrawSource &source : sources) {
        QStringList fields{formatName(source.format), fieldText(source.url)};
        if (!source.firstVisit.isEmpty())
            fields.append(fieldText(kFirstVisitKey + u'=' + source.firstVisit));
        for (const auto &[name, value] : source.headers)
            fields.append(fieldText(QString::fromLatin1(name) + u'=' + QString::fromUtf8(value)));
        pieces.append(fields.join(u' '));
    }
    return pieces.join(u';');
}

Result<QList<DrawSource>> sourcesFor(const IniFile &settings, const QString &lotteryName,
                                     const QString &dataServer)
{
    const QString key = lotteryName.trimmed();
    for (const auto &[name, value] : settings.readSectionEntries(kSourcesSection)) {
        if (name.compare(key, Qt::CaseInsensitive) != 0)
            continue;
        Result<QList<DrawSource>> sources = parseSourceList(value);
        if (!sources)
            return Failure(QStringLiteral("%1 的%2").arg(lotteryName, sources.error()));
        return sources;
    }
    return builtInSources(lotteryName, dataServer);
}
