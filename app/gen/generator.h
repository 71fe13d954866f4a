#pragma once

#include "common/result.h"

#include <QString>

// Pieces of the build-time generator of the program folder. Each fails
// with a message when it cannot write its files.
class QImage;

namespace Gen {

// Writes a picture in format ("BMP", "JPG", "PNG") unless the file already
// holds exactly those bytes; folders are made with makeFolder. quality is
// Qt's (-1: the format's default, which for PNG is real compression).
Status savePicture(const QImage &image, const QString &path, const char *format, int quality = 92);
Status makeFolder(const QString &path);

// Qiu/ (chart balls), Qiu/GuoLv/ (value and picker cells), 0.bmp, 1.bmp.
Status writePictures(const QString &programDir);
// Image/login.jpg, the icon Image/numyra.png, Image/ad/1.jpg … 3.jpg and
// the main window's tool bar icons Image/tool/<name>.png and <name>@2x.png.
Status writeArtwork(const QString &programDir);
// Image/tubiao.JPG and the reference tables of the chart window's 固定图表
// leaves, Image/<caption>.jpg, computed from the attribute functions.
Status writeChartPictures(const QString &programDir);
// YiLouCanShu.ini: theoretical counts of the statistics items.
Status writeTheoreticalCounts(const QString &programDir);
// Data/MDB.db with the catalogue, seed numbers, chart help texts and the
// bundled draw histories of DATA_DIR, only when the user has none yet.
Status writeDatabase(const QString &programDir, const QString &dataDir);
// Help.html, the user manual, from DATA_DIR/help.
Status writeHelp(const QString &programDir, const QString &dataDir);
// Sys_Set.ini with its defaults, only when the user has none yet.
Status writeDefaultSettings(const QString &programDir);
// Help/<name>.png: the user manual's pictures of Numyra's windows, taken
// offscreen on a throw-away copy of the program folder (which must hold
// the pictures, the counts and the database already).
Status writeScreenshots(const QString &programDir);

} // namespace Gen
