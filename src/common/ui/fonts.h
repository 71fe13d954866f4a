#pragma once

#include <QFont>

namespace Fonts {

// The windows are designed around the Song face "宋体" (SimSun). On Linux
// it is mapped to an installed Song-style CJK face, with a sans fallback,
// and made the application's font. Call once after the application object
// exists.
void install();

// "宋体" at a pixel size, bold or not.
QFont song(int pixelSize, bool bold = false);
// "宋体" at a point size, as captions specify it.
QFont songPt(int pointSize, bool bold = false);

} // namespace Fonts
