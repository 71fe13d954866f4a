#include "store/source_answers.h"

#include "common/quote_piece.h"
#include "common/text_file.h"
#include "store/draw_text.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

bool isAsciiSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigitChar(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// An issue is a whole number of at most 18 digits (so that it fits a
// qint64 whatever its digits).
std::optional<qint64> issueOf(const QString &text)
{
    if (text.isEmpty() || text.size() > 18 || !std::all_of(text.begin(), text.end(), isDigitChar))
        return std::nullopt;
    return text.toLongLong();
}

// "YYYY-MM-DD…" → "YYYY-MM-DD" when it is a real date, else empty.
QString dateOf(const QString &text)
{
    const QString date = text.left(10);
    return QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid() ? date : QString();
}

// The digits as one string when pieces are exactly `digits` one-digit
// pieces; empty otherwise.
QString digitsOf(const QStringList &pieces, int digits)
{
    if (pieces.size() != digits)
        return {};
    QString number;
    for (const QString &piece : pieces) {
        if (piece.size() != 1 || !isDigitChar(piece.front()))
            return {};
        number += piece.front();
    }
    return number;
}

// The columns of a line, split at any run of blanks.
QStringList columnsOf(const QString &line)
{
    QStringList columns;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool space = i == line.size() || line.at(i).isSpace();
        if (space && start >= 0) {
            columns.append(line.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return columns;
}

// The start of what was received, for a message: its first non-blank
// line with control characters as blanks, at most max characters, and
// "…" when more follows.
QString received(const QByteArray &body, qsizetype max = 60)
{
    qsizetype start = 0;
    while (start < body.size() && isAsciiSpace(body.at(start)))
        ++start;
    if (start == body.size())
        return QStringLiteral("空的回答");
    qsizetype end = body.indexOf('\n', start);
    if (end < 0)
        end = body.size();
    const QByteArray line = body.mid(start, std::min<qsizetype>(end - start, 4 * max));
    // Stateful, so that a character cut at the end is no error.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(line);
    if (utf8.hasError())
        text = TextFile::decodeGbk(line);
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    text = text.trimmed();
    QString out = quotePiece(text, max);
    bool more = line.size() < end - start;
    for (qsizetype i = end; !more && i < body.size(); ++i)
        more = !isAsciiSpace(body.at(i));
    if (more && !out.endsWith(u'…'))
        out += u'…';
    return out;
}

// Gathers the draws of an answer in its own order and decides whether
// the answer as a whole can be used.
class Collector
{
  public:
    explicit Collector(QString unit)
        : m_unit(std::move(unit))
    {}

    void unreadable(qsizetype place, const QString &text)
    {
        ++m_items;
        if (m_unreadable++ == 0)
            m_firstUnreadable =
                QStringLiteral("第 %1 %2: %3").arg(place).arg(m_unit, quotePiece(text.trimmed()));
    }
    void bad(qsizetype place, const QString &problem, const QString &text)
    {
        ++m_items;
        ++m_drawItems;
        fail(QStringLiteral("第 %1 %2 %3: %4").arg(place).arg(m_unit, problem, quotePiece(text.trimmed())));
    }
    void failWith(const QString &message)
    {
        ++m_items;
        ++m_drawItems;
        fail(message);
    }
    void draw(qsizetype place, FetchedDraw d)
    {
        ++m_items;
        ++m_drawItems;
        if (!m_draws.isEmpty()) {
            const qint64 previous = m_draws.last().issue;
            if (d.issue == previous) {
                fail(QStringLiteral("第 %1 %2 期号重复: %3").arg(place).arg(m_unit).arg(d.issue));
                return;
            }
            const int direction = d.issue > previous ? 1 : -1;
            if (m_direction == 0)
                m_direction = direction;
            if (direction != m_direction) {
                fail(QStringLiteral("第 %1 %2 期号顺序错乱: %3 排在 %4 之后")
                         .arg(place)
                         .arg(m_unit)
                         .arg(d.issue)
                         .arg(previous));
                return;
            }
        }
        m_draws.append(std::move(d));
    }

    // notThisFormat: the message when nothing looked like a draw at all.
    Result<QList<FetchedDraw>> finish(const QString &notThisFormat)
    {
        if (m_items > 0 && m_drawItems == 0)
            return Failure(notThisFormat);
        if (m_failure)
            return Failure(*m_failure);
        // A header or a comment is no reason to refuse a file; more than a
        // few such lines mean it is not the file we think.
        const qsizetype allowed = std::max<qsizetype>(1, m_items / 100);
        if (m_unreadable > allowed)
            return Failure(QStringLiteral("有 %1 %2无法读取 (共 %3 %2), 如%4")
                               .arg(m_unreadable)
                               .arg(m_unit)
                               .arg(m_items)
                               .arg(m_firstUnreadable));
        if (m_direction < 0)
            std::reverse(m_draws.begin(), m_draws.end());
        return std::move(m_draws);
    }

  private:
    void fail(const QString &message)
    {
        if (!m_failure)
            m_failure = message;
    }

    QString m_unit;
    QList<FetchedDraw> m_draws;
    qsizetype m_items = 0;     // not blank
    qsizetype m_drawItems = 0; // that start as a draw does
    qsizetype m_unreadable = 0;
    QString m_firstUnreadable;
    std::optional<QString> m_failure;
    int m_direction = 0;
};

// ---- the text formats ------------------------------------------------

// One line of a text answer.
struct TextLine
{
    enum Kind { Blank, Unreadable, Bad, Draw } kind = Blank;
    FetchedDraw draw;
    QString problem; // Bad
    qsizetype columns = 0;
};

// "issue number", the number as one token or as one-digit tokens.
TextLine readListLine(const QString &line, int digits)
{
    TextLine out;
    const DrawText::DrawLine split = DrawText::splitLine(line);
    if (split.issue.isEmpty())
        return out;
    out.columns = columnsOf(line).size();
    const std::optional<qint64> issue = issueOf(split.issue);
    if (!issue) {
        out.kind = TextLine::Unreadable;
        return out;
    }
    // Issue 0 stands for "no draw" wherever the program meets it.
    if (*issue == 0) {
        out.kind = TextLine::Bad;
        out.problem = QStringLiteral("期号不对");
        return out;
    }
    if (!DrawText::isValidNumber(split.number, digits)) {
        out.kind = TextLine::Bad;
        out.problem = QStringLiteral("奖号位数不对");
        return out;
    }
    out.kind = TextLine::Draw;
    out.draw.issue = *issue;
    out.draw.number = split.number;
    return out;
}

// "issue date d1 … dN [t1 t2 t3] …".
TextLine readTextLine(const QString &line, int digits, bool withTestNumber)
{
    TextLine out;
    const QStringList columns = columnsOf(line);
    out.columns = columns.size();
    if (columns.isEmpty())
        return out;
    const std::optional<qint64> issue = issueOf(columns.first());
    if (!issue) {
        out.kind = TextLine::Unreadable;
        return out;
    }
    out.kind = TextLine::Bad;
    if (*issue == 0) {
        out.problem = QStringLiteral("期号不对");
        return out;
    }
    const QString date = columns.size() > 1 ? dateOf(columns.at(1)) : QString();
    if (date.isEmpty() || columns.at(1).size() != 10) {
        out.problem = QStringLiteral("日期不对");
        return out;
    }
    const QString number = digitsOf(columns.mid(2, digits), digits);
    if (number.isEmpty()) {
        out.problem = QStringLiteral("奖号位数不对");
        return out;
    }
    out.kind = TextLine::Draw;
    out.draw = {*issue, number, date, {}};
    // The test number where the three columns are single digits; a line
    // that ends after the draw, as the oldest ones may, has none.
    if (withTestNumber)
        out.draw.testNumber = digitsOf(columns.mid(2 + digits, 3), 3);
    return out;
}

// Refuses a line longer than kMaxSourceLineBytes (a line break is CR LF,
// LF or a lone CR, as TextFile::splitLines counts them).
Status checkLineLengths(const QByteArray &body)
{
    qsizetype lineStart = 0;
    qsizetype lineNumber = 1;
    for (qsizetype i = 0; i <= body.size(); ++i) {
        const bool atEnd = i == body.size();
        if (!atEnd && body.at(i) != '\n' && body.at(i) != '\r')
            continue;
        if (i - lineStart > kMaxSourceLineBytes)
            return Failure(QStringLiteral("第 %1 行太长 (超过 %2 字节), 回答不是开奖数据")
                               .arg(lineNumber)
                               .arg(kMaxSourceLineBytes));
        if (!atEnd && body.at(i) == '\r' && i + 1 < body.size() && body.at(i + 1) == '\n')
            ++i;
        lineStart = i + 1;
        ++lineNumber;
    }
    return success();
}

Result<SourcePage> readTextAnswer(SourceFormat format, const QByteArray &body, int digits,
                                  bool withTestNumber)
{
    if (const Status lengths = checkLineLengths(body); !lengths)
        return Failure(lengths.error());
    const QStringList lines = TextFile::splitLines(TextFile::decode(body));
    const bool endsWithBreak = body.endsWith('\n') || body.endsWith('\r');
    Collector collector(QStringLiteral("行"));
    qsizetype previousColumns = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const TextLine read = format == SourceFormat::List ? readListLine(line, digits)
                                                           : readTextLine(line, digits, withTestNumber);
        // Without a final line break the last line may be cut short: it
        // must read, and hold as many columns as the line before it. An
        // answer without a single draw before it (an error page on one
        // line) is no draw list at all, which the end says.
        const bool mayBeCut = !endsWithBreak && i == lines.size() - 1 && previousColumns > 0;
        if (mayBeCut && read.kind != TextLine::Blank &&
            (read.kind != TextLine::Draw || read.columns < previousColumns)) {
            collector.failWith(QStringLiteral("最后一行不完整, 回答可能被截断: ") +
                               quotePiece(line.trimmed()));
            continue;
        }
        switch (read.kind) {
        case TextLine::Blank: break;
        case TextLine::Unreadable: collector.unreadable(i + 1, line); break;
        case TextLine::Bad: collector.bad(i + 1, read.problem, line); break;
        case TextLine::Draw:
            collector.draw(i + 1, read.draw);
            previousColumns = read.columns;
            break;
        }
    }
    const QString what =
        format == SourceFormat::List ? QStringLiteral("开奖列表") : QStringLiteral("文本格式的开奖数据");
    Result<QList<FetchedDraw>> draws =
        collector.finish(QStringLiteral("回答不是%1 (收到: %2)").arg(what, received(body)));
    if (!draws)
        return Failure(draws.error());
    if (draws->isEmpty())
        return Failure(QStringLiteral("回答是空的, 没有任何一期"));
    return SourcePage{std::move(*draws), 0};
}

// ---- the JSON formats ------------------------------------------------

// Raw control characters inside strings are not JSON, but one operator's
// answers carry them (line breaks in a text field); as blanks they change
// nothing we read.
QByteArray blankControlsInStrings(QByteArray json)
{
    bool inString = false;
    bool escaped = false;
    for (char &c : json) {
        const auto u = static_cast<unsigned char>(c);
        if (!inString) {
            inString = c == '"';
        } else if (escaped) {
            escaped = false;
        } else if (c == '\\') {
            escaped = true;
        } else if (c == '"') {
            inString = false;
        } else if (u < 0x20) {
            c = ' ';
        }
    }
    return json;
}

Result<QJsonObject> readJsonObject(const QByteArray &body)
{
    QByteArray json = body.startsWith("\xEF\xBB\xBF") ? body.mid(3) : body;
    json = blankControlsInStrings(std::move(json));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        const QByteArray start = json.trimmed().left(1);
        if (start.isEmpty())
            return Failure(QStringLiteral("回答是空的"));
        if (start == "{" || start == "[")
            return Failure(QStringLiteral("回答的 JSON 不完整或有错 (第 %1 个字节处; 收到: %2)")
                               .arg(error.offset)
                               .arg(received(body)));
        return Failure(QStringLiteral("回答不是 JSON (收到: %1)").arg(received(body)));
    }
    if (!document.isObject())
        return Failure(QStringLiteral("回答的 JSON 不是对象 (收到: %1)").arg(received(body)));
    return document.object();
}

// A whole number given as a number or as digits; nullopt otherwise.
std::optional<qint64> wholeNumber(const QJsonValue &value)
{
    if (value.isString())
        return issueOf(value.toString().trimmed());
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d >= 0 && d <= 1e15 && d == double(qint64(d)))
            return qint64(d);
    }
    return std::nullopt;
}

int pageCountOf(const QJsonValue &value)
{
    const std::optional<qint64> n = wholeNumber(value);
    return n && *n <= std::numeric_limits<int>::max() ? int(*n) : 0;
}

QString entryText(const QJsonValue &entry)
{
    return QString::fromUtf8(QJsonDocument(entry.toObject()).toJson(QJsonDocument::Compact));
}

// The fields one entry of a JSON list is read from.
struct JsonFields
{
    QString issue, number, date;
    // The issue as given → the issue; nullopt when it cannot be one.
    std::optional<qint64> (*issueFrom)(const QString &);
    // The separator of the digits.
    QRegularExpression separator;
};

Result<SourcePage> readJsonList(const QJsonArray &list, const JsonFields &fields, int digits, int pageCount,
                                const QByteArray &body)
{
    Collector collector(QStringLiteral("条"));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonValue entry = list.at(i);
        const QJsonObject o = entry.toObject();
        const QJsonValue issueValue = o.value(fields.issue);
        const QJsonValue numberValue = o.value(fields.number);
        if (!entry.isObject() || issueValue.isUndefined() || !numberValue.isString()) {
            collector.unreadable(i + 1, entry.isObject() ? entryText(entry) : entry.toVariant().toString());
            continue;
        }
        const std::optional<qint64> whole = wholeNumber(issueValue);
        const QString issueText = issueValue.isString() ? issueValue.toString().trimmed()
                                  : whole               ? QString::number(*whole)
                                                        : issueValue.toVariant().toString();
        const std::optional<qint64> issue = fields.issueFrom(issueText);
        if (!issue || *issue == 0) {
            collector.bad(i + 1, QStringLiteral("期号不对"), issueText);
            continue;
        }
        const QString numberText = numberValue.toString();
        const QString number =
            digitsOf(numberText.trimmed().split(fields.separator, Qt::SkipEmptyParts), digits);
        if (number.isEmpty()) {
            collector.bad(i + 1, QStringLiteral("奖号位数不对"), numberText);
            continue;
        }
        collector.draw(i + 1, {*issue, number, dateOf(o.value(fields.date).toString()), {}});
    }
    if (list.isEmpty())
        return SourcePage{{}, pageCount};
    Result<QList<FetchedDraw>> draws =
        collector.finish(QStringLiteral("回答的开奖列表读不出任何一期 (收到: %1)").arg(received(body)));
    if (!draws)
        return Failure(draws.error());
    return SourcePage{std::move(*draws), pageCount};
}

QString refused(const QByteArray &body)
{
    return QStringLiteral("请求被拒绝: ") + received(body, 80);
}

QString noList(const QByteArray &body)
{
    return QStringLiteral("回答里没有开奖列表 (收到: %1)").arg(received(body));
}

bool isZero(const QJsonValue &value)
{
    return value.toVariant().toString().trimmed() == u"0";
}

Result<SourcePage> readCwlAnswer(const QByteArray &body, int digits)
{
    const Result<QJsonObject> read = readJsonObject(body);
    if (!read)
        return Failure(read.error());
    const QJsonObject &root = *read;
    const QJsonValue result = root.value(QStringLiteral("result"));
    // Without the cookies of a first visit the service answers
    // {"status":0,"message":null} instead of the notices.
    if ((root.contains(QStringLiteral("state")) && !isZero(root.value(QStringLiteral("state")))) ||
        (!result.isArray() &&
         (root.contains(QStringLiteral("status")) || root.contains(QStringLiteral("message")))))
        return Failure(refused(body));
    if (!result.isArray())
        return Failure(noList(body));
    int pageCount = pageCountOf(root.value(QStringLiteral("pageCount")));
    if (pageCount == 0) {
        const std::optional<qint64> total = wholeNumber(root.value(QStringLiteral("total")));
        const std::optional<qint64> size = wholeNumber(root.value(QStringLiteral("pageSize")));
        if (total && size && *size > 0 && (*total + *size - 1) / *size <= std::numeric_limits<int>::max())
            pageCount = int((*total + *size - 1) / *size);
    }
    const JsonFields fields{QStringLiteral("code"), QStringLiteral("red"), QStringLiteral("date"), issueOf,
                            QRegularExpression(QStringLiteral("\\s*,\\s*"))};
    return readJsonList(result.toArray(), fields, digits, pageCount, body);
}

// "25200" is 2025's draw 200; the service writes the year with two digits.
std::optional<qint64> sportteryIssue(const QString &text)
{
    const std::optional<qint64> n = issueOf(text);
    if (n && text.size() == 5)
        return 2000000 + *n;
    if (n && text.size() == 7)
        return n;
    return std::nullopt;
}

Result<SourcePage> readSportteryAnswer(const QByteArray &body, int digits)
{
    const Result<QJsonObject> read = readJsonObject(body);
    if (!read)
        return Failure(read.error());
    const QJsonObject &root = *read;
    const QJsonValue success = root.value(QStringLiteral("success"));
    const QJsonValue errorCode = root.value(QStringLiteral("errorCode"));
    if ((success.isBool() && !success.toBool()) || (!errorCode.isUndefined() && !isZero(errorCode))) {
        const QString message = root.value(QStringLiteral("errorMessage")).toString().trimmed();
        if (message.isEmpty())
            return Failure(refused(body));
        return Failure(QStringLiteral("请求被拒绝: %1 (错误代码 %2)")
                           .arg(quotePiece(message, 80), errorCode.toVariant().toString()));
    }
    const QJsonObject value = root.value(QStringLiteral("value")).toObject();
    const QJsonValue list = value.value(QStringLiteral("list"));
    if (!list.isArray())
        return Failure(noList(body));
    const JsonFields fields{QStringLiteral("lotteryDrawNum"), QStringLiteral("lotteryDrawResult"),
                            QStringLiteral("lotteryDrawTime"), sportteryIssue,
                            QRegularExpression(QStringLiteral("\\s+"))};
    return readJsonList(list.toArray(), fields, digits, pageCountOf(value.value(QStringLiteral("pages"))),
                        body);
}

} // namespace

Result<SourcePage> readSourceAnswer(SourceFormat format, const QByteArray &body, int digits,
                                    bool withTestNumber)
{
    if (body.size() > kMaxSourceAnswerBytes)
        return Failure(
            QStringLiteral("回答太大 (超过 %1 MB), 不是开奖数据").arg(kMaxSourceAnswerBytes / (1024 * 1024)));
    switch (format) {
    case SourceFormat::List:
    case SourceFormat::Text: return readTextAnswer(format, body, digits, withTestNumber);
    case SourceFormat::CwlJson: return readCwlAnswer(body, digits);
    case SourceFormat::SportteryJson: return readSportteryAnswer(body, digits);
    }
    return Failure(QStringLiteral("未知的数据源格式"));
}
