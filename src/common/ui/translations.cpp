#include "common/ui/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

namespace {
bool load(QCoreApplication &app, const QString &name, const QString &dir)
{
    // Owned by app, so an installed translator lives as long as the application.
    auto *translator = new QTranslator(&app);
    if (!translator->load(name, dir)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}
} // namespace

bool install(QCoreApplication &app)
{
    // Numbers, sizes and dates that Qt formats for the windows read as a
    // Chinese user expects whatever LANG says.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const bool loaded = load(app, QStringLiteral("qtbase_zh_CN"), dir);
    load(app, QStringLiteral("qt_zh_CN"), dir);
    return loaded;
}

} // namespace Translations
