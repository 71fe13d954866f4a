#include "common/ui/translations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Takes Qt's texts out again, so that the other tests of this program see
// the message boxes as they are without the translations.
void removeTranslators()
{
    for (QTranslator *t : QCoreApplication::instance()->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

} // namespace

TEST(Translations, LoadsQtsChineseTextsWhenInstalled)
{
    const QString file = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_zh_CN.qm";
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "qt6-translations-l10n is not installed";
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    EXPECT_TRUE(Translations::install(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    removeTranslators();
}
