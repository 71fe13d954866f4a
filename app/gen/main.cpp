#include "common/text_file.h"
#include "common/ui/fonts.h"
#include "generator.h"

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <functional>

// numyra-gen PROGRAM_DIR DATA_DIR
// Writes every generated data file of the program folder. Files that hold
// the user's own state (settings, database) are only created when absent.
int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Fonts::install();
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: numyra-gen PROGRAM_DIR [DATA_DIR]\n");
        return 2;
    }
    if (!TextFile::gbkAvailable()) {
        std::fprintf(stderr, "numyra-gen: the GBK converter is not available\n");
        return 1;
    }
    const QString dir = QDir(args.at(1)).absolutePath() + QLatin1Char('/');
    QDir().mkpath(dir);
    const QString dataDir = args.size() > 2 ? args.at(2) : QString();
    // Each piece needs the ones before it; the first that fails ends the build.
    const std::function<Status()> pieces[] = {
        [&] { return Gen::writePictures(dir); },
        [&] { return Gen::writeArtwork(dir); },
        [&] { return Gen::writeChartPictures(dir); },
        [&] { return Gen::writeTheoreticalCounts(dir); },
        [&] { return Gen::writeDefaultSettings(dir); },
        [&] { return Gen::writeDatabase(dir, dataDir); },
        [&] { return Gen::writeHelp(dir, dataDir); },
        // The manual's pictures go with the manual.
        [&] { return dataDir.isEmpty() ? success() : Gen::writeScreenshots(dir); },
    };
    for (const auto &piece : pieces) {
        if (const Status written = piece(); !written) {
            std::fprintf(stderr, "numyra-gen: %s\n", qPrintable(written.error()));
            return 1;
        }
    }
    return 0;
}
