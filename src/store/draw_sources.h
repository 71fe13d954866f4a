#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

class IniFile;

// Where the draws of a lottery come from: public pages of the lottery
// operators and mirrors, and the program's own draw list on the data
// server. Each source is read by the reader of its format
// (source_answers.h); the answers of several sources are then reconciled
// with each other and with the stored draws (draw_reconcile.h).

// How an answer is laid out.
enum class SourceFormat {
    List,         // "列表": the program's own draw list, "issue number" lines
    Text,         // "文本": whitespace-separated columns "issue date d1 … dN …"
    CwlJson,      // "福彩JSON": the welfare lottery's draw notices
    SportteryJson // "体彩JSON": the sports lottery's draw history
};

// "列表", "文本", "福彩JSON", "体彩JSON": the names the settings and the
// messages use.
QString formatName(SourceFormat format);
// The format of a name as formatName writes it (the letters of "JSON" in
// any case, blanks around ignored); nullopt for anything else.
std::optional<SourceFormat> formatFromName(const QString &name);

struct DrawSource
{
    SourceFormat format = SourceFormat::List;
    QString url;        // http or https with a host
    QString firstVisit; // fetched first for its cookies; empty: none
    // Sent with the request and with the first visit.
    QList<QPair<QByteArray, QByteArray>> headers;

    // How messages name the source: the format's name, a blank, the host
    // (with a port given) and the path, e.g. "文本 data.17500.cn/3d_asc.txt".
    QString label() const;
    // True when the URL's query has a pageNo item: the answer is one page
    // of a longer list, and pageUrl gives the others.
    bool isPaged() const;
    // The URL with pageNo=page: every pageNo item set to page, the other
    // items kept as written and in their order; appended when there is none.
    QUrl pageUrl(int page) const;

    bool operator==(const DrawSource &) const = default;
};

// A draw as a source gives it.
struct FetchedDraw
{
    qint64 issue = 0;
    QString number;     // digits, the lottery's count
    QString date;       // "YYYY-MM-DD" or empty
    QString testNumber; // 3D test number (3 digits) or empty

    bool operator==(const FetchedDraw &) const = default;
};

// The built-in sources of a lottery, the most trusted first. The catalogue
// lotteries 福彩3D, 体彩排列3 and 体彩排列5 have public sources of their
// own; any other lottery has the program's draw list on the data server
// (drawListUrl of draw_management.h).
// The data server's draw list of a lottery (列表, dataServer + "down/" +
// name + ".txt"): the source of every lottery without public ones.
DrawSource dataServerSource(const QString &lotteryName, const QString &dataServer);
QList<DrawSource> builtInSources(const QString &lotteryName, const QString &dataServer);

// The settings may replace a lottery's sources: in section "数据源", key
// the lottery's name, the value lists the sources, separated by ';', each
//     FORMAT URL [首访=URL] [Header=value] …
// the fields separated by blanks, e.g.
//     福彩3D=文本 http://host/3d_asc.txt;福彩JSON http://host/notice?pageNo=1 首访=http://host/
//     Referer=http://host/
// "首访" names the page fetched first for its cookies; any other key is a
// request header. A field that must hold blanks or ';' (a User-Agent) is
// written in double quotes, whole or from any point on
// (User-Agent="Mozilla/5.0 (X11; Linux)"); inside quotes a backslash takes
// the next character as it is (\" and \\).
inline const QString kSourcesSection = QStringLiteral("数据源");

// Reads a settings value. A value that cannot be read is refused whole,
// with a message naming the piece: an unknown format, an address that is
// not http or https with a host, a field that is not key=value, a header
// name that is not a token, a header value with control characters, a
// first visit given twice, an unclosed quote, or no source at all.
Result<QList<DrawSource>> parseSourceList(const QString &value);
// The settings value of a list: parseSourceList(sourceListText(x)) == x
// for every list parseSourceList or builtInSources gives.
QString sourceListText(const QList<DrawSource> &sources);

// The sources of a lottery: those of the settings when its key is there (a
// value that cannot be read fails; it never falls back silently to the
// built-in ones, which the user meant to replace), else the built-in ones.
// A settings file that cannot be read counts as one without the key, as it
// does for every other setting.
Result<QList<DrawSource>> sourcesFor(const IniFile &settings, const QString &lotteryName,
                                     const QString &dataServer);
