#include "common/file_names.h"

#include <QFileInfo>
#include <QStandardPaths>

QString firstFreeName(const QString &stem, bool bareFirst)
{
    const auto taken = [](const QString &path) {
        const QFileInfo info(path);
        // exists() follows links and so reports false for a dangling one; isSymLink() catches it.
        return info.exists() || info.isSymLink();
    };
    if (bareFirst && !taken(stem))
        return stem;
    for (int n = 1;; ++n) {
        const QString numbered = stem + u'.' + QString::number(n);
        if (!taken(numbered))
            return numbered;
    }
}

QString withDefaultExtension(const QString &chosen, const QString &extension)
{
    return QFileInfo(chosen).fileName().contains(u'.') ? chosen : chosen + u'.' + extension;
}

QString savingFolder(const QString &documents, const QString &fallback)
{
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : fallback;
}

QString savingFolder(const QString &fallback)
{
    return savingFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), fallback);
}
