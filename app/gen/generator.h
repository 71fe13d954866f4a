#pragma once

#include "common/result.h"

#include <QString>

// Pieces of the build-time generator of the program folder. Each returns
// false with a message when it cannot write its files.
class QImage;

namespace Gen {

// The generator's pieces still speak bool with the message beside it; this
// hands a Status of the program's own code over to that form.
inline bool passOn(const Status &status, QString *error)
{
    if (!status && error)
        *error = status.error();
    return status.ok();
}

// Writes a picture in format ("BMP", "JPG", "PNG") unless the file already
// holds exactly those bytes; folders are made with makeFolder. quality is
// Qt's (-1: the format's default, which for PNG is real compression).
bool savePicture(const QImage &image, const QString &path, const char *format, QString *error,
                 int quality = 92);
bool makeFolder(const QString &path, QString *error);

// Qiu/ (chart balls), Qiu/GuoLv/ (value and picker cells), 0.bmp, 1.bmp.
bool writePictures(const QString &programDir, QString *error);
// Image/login.jpg, the icon Image/numyra.png and Image/ad/1.jpg … 3.jpg.
bool writeArtwork(const QString &programDir, QString *error);
// Image/tubiao.JPG and the reference tables of the chart window's 固定图表
// leaves, Image/<caption>.jpg, computed from the attribute functions.
bool writeChartPictures(const QString &programDir, QString *error);
// YiLouCanShu.ini: theoretical counts of the statistics items.
bool writeTheoreticalCounts(const QString &programDir, QString *error);
// Data/MDB.db with the catalogue, seed numbers, chart help texts and the
// bundled draw histories of DATA_DIR, only when the user has none yet.
bool writeDatabase(const QString &programDir, const QString &dataDir, QString *error);
// Help.html, the user manual, from DATA_DIR/help.
bool writeHelp(const QString &programDir, const QString &dataDir, QString *error);
// Sys_Set.ini with its defaults, only when the user has none yet.
bool writeDefaultSettings(const QString &programDir, QString *error);
// Help/<name>.png: the user manual's pictures of Numyra's windows, taken
// offscreen on a throw-away copy of the program folder (which must hold
// the pictures, the counts and the database already).
bool writeScreenshots(const QString &programDir, QString *error);

} // namespace Gen
