#include "common/ini_file.h"
#include "common/server_urls.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <ostream>

using TestSupport::TempFolder;

TEST(ServerUrls, DefaultsAndCheckedOverrides)
{
    TempFolder dir;
    IniFile ini(dir.file(QStringLiteral("Sys_Set.ini")));
    // Has to run before the loop, while the settings hold no address and the defaults show
    // through.
    EXPECT_EQ(dataServerBaseUrl(ini), QStringLiteral("https://update.numyra.example/"));
    EXPECT_EQ(webSiteBaseUrl(ini), QStringLiteral("https://www.numyra.example/"));

    // A usable value is http or https with a host, and without a login or a query. A missing final
    // slash is added, since otherwise joining a relative path would replace the last segment,
    // "numyra", instead of going below it.
    const struct
    {
        const char16_t *value;
        const char16_t *expected; // nullptr: the default
    } cases[] = {
        {u"http://127.0.0.1:8080/", u"http://127.0.0.1:8080/"},
        {u"https://mirror.example/numyra", u"https://mirror.example/numyra/"},
        {u"file:///etc/", nullptr},
        {u"ftp://mirror.example/", nullptr},
        {u"mirror.example/numyra/", nullptr},
        {u"https://user:pw@mirror.example/", nullptr},
        {u"https://mirror.example/?a=1", nullptr},
        {u"https://", nullptr},
    };
    for (const auto &c : cases) {
        const QString value = QString::fromUtf16(c.value);
        // The same value goes under both keys and overwrites the one from the round before. When
        // it is refused, each key falls back to its own default.
        ASSERT_TRUE(ini.writeString(QStringLiteral("服务器"), QStringLiteral("数据服务器"), value));
        ASSERT_TRUE(ini.writeString(QStringLiteral("服务器"), QStringLiteral("网站"), value));
        const QString data =
            c.expected ? QString::fromUtf16(c.expected) : QStringLiteral("https://update.numyra.example/");
        const QString web =
            c.expected ? QString::fromUtf16(c.expected) : QStringLiteral("https://www.numyra.example/");
        EXPECT_EQ(dataServerBaseUrl(ini), data) << value.toStdString();
        EXPECT_EQ(webSiteBaseUrl(ini), web) << value.toStdString();
    }
}

TEST(ServerUrls, PathsStayBelowTheBase)
{
    // The base has a folder of its own, so staying on the host is not enough: "../x" would land
    // beside "soft/" and is refused, while "a/../b.txt" climbs only as far as the base and is
    // allowed. Encoded dots, "%2e%2e", count as "..".
    const QString base = QStringLiteral("https://update.numyra.example/soft/");
    const struct
    {
        const char16_t *relative;
        const char16_t *expected; // nullptr: refused
    } cases[] = {
        {u"down/Numyra", u"https://update.numyra.example/soft/down/Numyra"},
        {u"down/新版 说明.txt",
         u"https://update.numyra.example/soft/down/%E6%96%B0%E7%89%88%20%E8%AF%B4%E6%98%8E.txt"},
        {u"a/../b.txt", u"https://update.numyra.example/soft/b.txt"},
        // Text that looks like another address is still a path on our host.
        {u"http://elsewhere.example/x", u"https://update.numyra.example/soft/http://elsewhere.example/x"},
        {u"../x", nullptr},
        {u"a/../../x", nullptr},
        {u"%2e%2e/x", nullptr},
    };
    for (const auto &c : cases) {
        const QString relative = QString::fromUtf16(c.relative);
        const QUrl url = urlBelow(base, relative);
        if (c.expected)
            EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf16(c.expected))
                << relative.toStdString();
        else
            EXPECT_FALSE(url.isValid()) << relative.toStdString() << " → " << url.toString().toStdString();
    }
    // Without the separator the host would be taken from the path.
    EXPECT_EQ(
        urlBelow(QStringLiteral("https://update.numyra.example/"), QStringLiteral("@elsewhere.example/x"))
            .host(),
        QStringLiteral("update.numyra.example"));
}

TEST(ServerUrls, VersionCheckSendsTheProductNumberIntact)
{
    const QString base = QStringLiteral("https://update.numyra.example/");
    EXPECT_EQ(versionCheckUrl(base, QStringLiteral("1.0")).toString(QUrl::FullyEncoded),
              QStringLiteral("https://update.numyra.example/Soft_Ban_Bencheck.asp?Hao=1.0"));
    EXPECT_EQ(versionCheckUrl(base, QString()).toString(QUrl::FullyEncoded),
              QStringLiteral("https://update.numyra.example/Soft_Ban_Bencheck.asp?Hao="));
    // The number is a single query value. Unescaped, "a&b=c" would arrive as Hao=a plus a second
    // parameter b.
    EXPECT_EQ(
        versionCheckUrl(base, QStringLiteral("a&b=c 数")).toString(QUrl::FullyEncoded),
        QStringLiteral("https://update.numyra.example/Soft_Ban_Bencheck.asp?Hao=a%26b%3Dc%20%E6%95%B0"));
}

TEST(ServerUrls, VersionAnswersLoseTrailingLineBreaksAndBlanks)
{
    const struct
    {
        const char16_t *answer;
        const char16_t *version; // nullptr: not a version
    } cases[] = {
        {u"1.1", u"1.1"},
        {u"1.1\r\n", u"1.1"},
        {u"1.1 \t\n\n", u"1.1"},
        {u" 1.1", u" 1.1"}, // only the end is trimmed
        {u"V2.0 正式版", u"V2.0 正式版"},
        {u"", nullptr},
        {u" \r\n", nullptr},
        {u"<html>\n<body>error</body>\n</html>", nullptr},
        // An error page on one line, and any text too long to be a version.
        {u"<!DOCTYPE html><html><body>502 Bad Gateway</body></html>", nullptr},
        {u"1.1 ............................................", nullptr},
    };
    for (const auto &c : cases) {
        const QString answer = QString::fromUtf16(c.answer);
        const QString version = versionFromAnswer(answer);
        if (c.version)
            EXPECT_EQ(version, QString::fromUtf16(c.version)) << answer.toStdString();
        else
            EXPECT_TRUE(version.isNull()) << answer.toStdString();
    }
    EXPECT_TRUE(versionFromAnswer(QStringLiteral("1.1") + QChar(0) + QStringLiteral("2")).isNull());

    EXPECT_TRUE(sameVersion(QStringLiteral("1.1"), QStringLiteral("1.1\r\n")));
    EXPECT_FALSE(sameVersion(QStringLiteral("1.1"), QStringLiteral("1.10")));
    EXPECT_FALSE(sameVersion(QStringLiteral("v1.1"), QStringLiteral("V1.1")));
    EXPECT_FALSE(sameVersion(QString(), QString()));
}
