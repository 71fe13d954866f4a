#pragma once

#include "common/settings_keys.h"

#include <QString>
#include <QUrl>

class IniFile;

// Addresses of the maker's servers. The defaults are compiled in; a
// settings file may point both programs elsewhere (a mirror, a test
// server) with section "服务器", keys "数据服务器" and "网站".
//
// Only http and https addresses with a host are accepted from the settings;
// anything else falls back to the default, so a mistyped value can never
// make the programs read local files or other schemes. The result always
// ends with '/', so that a path appended to it stays below it.

// Version service, draw lists, the updater's list and release files;
// default "https://update.numyra.example/".
QString dataServerBaseUrl(const IniFile &settings);
// Home page and information pages; default "https://www.numyra.example/".
QString webSiteBaseUrl(const IniFile &settings);

// baseUrl + relativePath as a URL, or an invalid URL when the result would
// not lie below baseUrl (another host, scheme or port, or ".." climbing
// out of the base folder). Text that is not a valid URL character is
// percent-encoded (UTF-8), so Chinese names work.
QUrl urlBelow(const QString &baseUrl, const QString &relativePath);

// The version service: baseUrl + "Soft_Ban_Bencheck.asp?Hao=" + product
// number, the number percent-encoded so that any text is sent intact.
QUrl versionCheckUrl(const QString &baseUrl, const QString &productNumber);

// The version service's answer as the version string to compare and store:
// trailing line breaks and blanks are removed (servers commonly end the
// text with a line break, and the settings file cannot keep one, so an
// untrimmed answer would never equal the stored version and every start
// would update again). An answer that is empty then, or still contains a
// line break or another control character, is not a version: the result
// is a null QString. So is an answer longer than kMaxVersionLength or
// holding markup (< or >): an HTML error page served with 200 is no
// version, and must never start an update nor reach the settings.
inline constexpr qsizetype kMaxVersionLength = 40;
QString versionFromAnswer(const QString &answer);

// True when the stored version and the server's answer name the same
// version (exact, case-sensitive, after the trimming above).
bool sameVersion(const QString &stored, const QString &answer);
