/*
 * Builds fonts of one family and registers the faces Qt falls back on when that family is absent.
 */
#include "common/ui/fonts.h"

#include <QApplication>
#include <QStringList>

namespace Fonts {

namespace {
const QString kSong = QStringLiteral("宋体");
}

void install()
{
    // Qt tries these in order, so the serif face wins over the sans ones.
    const QStringList faces = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                               QStringLiteral("WenQuanYi Micro Hei")};
    QFont::insertSubstitutions(kSong, faces);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), faces);
    QApplication::setFont(song(14));
}

QFont song(int pixelSize, bool bold)
{
    QFont f(kSong);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QFont songPt(int pointSize, bool bold)
{
    QFont f(kSong);
    // Points scale with the screen's logical DPI, unlike the pixel sizes of song().
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace Fonts
