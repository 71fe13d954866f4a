#include "common/file_names.h"

#include <QFileInfo>

QString withDefaultExtension(const QString &chosen, const QString &extension)
{
    return QFileInfo(chosen).fileName().contains(u'.') ? chosen : chosen + u'.' + extension;
}
