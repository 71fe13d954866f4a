#include "common/server_urls.h"

#include "common/ini_file.h"

namespace {

QString checkedBaseUrl(const QString &value, const QString &fallback)
{
    if (value.isEmpty())
        return fallback;
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A path appended after a query or fragment would become part of it, so a base with either is
    // refused.
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty() ||
        !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return fallback;
    QString text = url.toString();
    if (!text.endsWith(QLatin1Char('/')))
        text += QLatin1Char('/');
    return text;
}

} // namespace

QString dataServerBaseUrl(const IniFile &settings)
{
    return checkedBaseUrl(settings.readString(kServerSection, kDataServerKey),
                          QStringLiteral("https://update.numyra.example/"));
}

QString webSiteBaseUrl(const IniFile &settings)
{
    return checkedBaseUrl(settings.readString(kServerSection, kWebSiteKey),
                          QStringLiteral("https://www.numyra.example/"));
}

QUrl urlBelow(const QString &baseUrl, const QString &relativePath)
{
    const QUrl base(baseUrl);
    QUrl url(baseUrl + relativePath, QUrl::TolerantMode);
    if (!base.isValid() || !url.isValid())
        return {};
    // Compare the path with ".." and "." applied, the way a server will.
    const QUrl normal = url.adjusted(QUrl::NormalizePathSegments);
    // With base path "/a/", "../b" normalises to "/b" and is refused, while "x/../b" becomes
    // "/a/b" and passes. The '/' ending the base path keeps "/ab" out.
    if (normal.scheme() != base.scheme() || normal.host() != base.host() || normal.port() != base.port() ||
        normal.userInfo() != base.userInfo() || !normal.path().startsWith(base.path()))
        return {};
    return normal;
}

QUrl versionCheckUrl(const QString &baseUrl, const QString &productNumber)
{
    QUrl url = urlBelow(baseUrl, QStringLiteral("Soft_Ban_Bencheck.asp"));
    // Encoding turns "A&B" into "A%26B", so the '&' cannot start a second parameter.
    if (url.isValid())
        url.setQuery(QStringLiteral("Hao=") + QString::fromLatin1(QUrl::toPercentEncoding(productNumber)));
    return url;
}

QString versionFromAnswer(const QString &answer)
{
    qsizetype end = answer.size();
    while (end > 0 && answer.at(end - 1).isSpace())
        --end;
    const QString version = answer.left(end);
    // A version is a short word ("1.2", "2027.01"): an error page served
    // as success, or any other text, is no answer at all, and must never
    // start an update nor reach the settings.
    if (version.isEmpty() || version.size() > kMaxVersionLength)
        return {};
    for (const QChar c : version) {
        if (c.category() == QChar::Other_Control || c == u'<' || c == u'>')
            return {};
    }
    return version;
}

bool sameVersion(const QString &stored, const QString &answer)
{
    const QString version = versionFromAnswer(answer);
    // Without this test a refused answer would equal an empty stored version.
    if (version.isNull())
        return false;
    qsizetype end = stored.size();
    while (end > 0 && stored.at(end - 1).isSpace())
        --end;
    return QStringView(stored).left(end) == version;
}
