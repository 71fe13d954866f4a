// Print: puts the lines the data print window wrote to "print_data.txt"
// on paper. It reads the file and Sys_Set.ini [print_param] from Numyra's
// data folder (the program folder, or the user's own folder when the
// program folder is not writable: AppFolders) and shows a print preview,
// from which the user prints or saves a PDF.
//
//   Print                  preview of the printout
//   Print --pdf OUT.pdf    the printout straight into a PDF, without a window
//                          (status 0 when written; otherwise the reason on
//                          stderr: 1 nothing to print, 2 wrong arguments,
//                          3 the PDF could not be written, 4 the system
//                          has no GBK converter, 5 the data cannot be
//                          read, 6 the user's data folder cannot be made)
#include "common/app_folders.h"
#include "common/standard_streams.h"
#include "common/text_file.h"
#include "common/ui/fonts.h"
#include "common/ui/msg.h"
#include "common/ui/screen_fit.h"
#include "common/ui/translations.h"
#include "print/print_layout.h"
#include "print/ui/printout.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <cstdio>
#include <cstring>

namespace {

enum ExitStatus {
    Ok = 0,
    NothingToPrint = 1,
    Usage = 2,
    WriteFailed = 3,
    NoGbk = 4,
    Unreadable = 5,
    NoDataFolder = 6
};

const QString kNothing = QStringLiteral("没有可打印的数据");

void complain(const QString &text)
{
    std::fputs(qUtf8Printable(text + QLatin1Char('\n')), stderr);
}

QString defaultPdfName(const PrintData &data)
{
    QString name = data.title.trimmed();
    // Whatever the title holds, the suggested name must stay one file name.
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\'))
            c = QLatin1Char('_');
    return (name.isEmpty() ? QStringLiteral("print_data") : name) + QStringLiteral(".pdf");
}

void savePdf(QWidget *parent, const Printout &printout)
{
    QString path = Dialogs::saveFile(parent, QStringLiteral("保存为PDF"),
                                     QDir::homePath() + QLatin1Char('/') + defaultPdfName(printout.data()),
                                     QStringLiteral("PDF 文件 (*.pdf)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    if (const Status written = printout.writePdf(path); !written)
        Msg::critical(parent, written.error());
}

int preview(const Printout &printout)
{
    QPrinter printer(QPrinter::HighResolution);
    Printout::setUpPage(printer);
    printer.setDocName(printout.data().title.isEmpty() ? QStringLiteral("print_data")
                                                       : printout.data().title);
    printer.setCreator(QStringLiteral("Numyra Print"));

    QPrintPreviewDialog dialog(&printer);
    dialog.setWindowTitle(printout.data().title.isEmpty()
                              ? QStringLiteral("打印预览")
                              : QStringLiteral("打印预览 - ") + printout.data().title);
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&dialog, &printout](QPrinter *target) {
            // A page range chosen in the print dialog is honoured.
            const Status rendered = target->printRange() == QPrinter::PageRange
                                        ? printout.render(*target, target->fromPage(), target->toPage())
                                        : printout.render(*target);
            // A printer that refuses the pages must not look like a finished printout.
            if (!rendered)
                Msg::critical(&dialog, rendered.error());
        });
    if (auto *bar = dialog.findChild<QToolBar *>()) {
        bar->addSeparator();
        QAction *save = bar->addAction(QStringLiteral("保存为PDF…"));
        QObject::connect(save, &QAction::triggered, &dialog,
                         [&dialog, &printout] { savePdf(&dialog, printout); });
    }
    // Wide enough for the whole tool bar, the save button included.
    QSize size(1000, 900);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    dialog.resize(size);
    dialog.exec();
    return Ok;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything is opened: the PDF must never take a closed
    // descriptor 2, where the reasons of a failure go.
    StandardStreams::openClosedOnDevNull();
    // Rendering a PDF needs no display: scripts run it on machines without one.
    const bool pdfMode = argc > 1 && std::strcmp(argv[1], "--pdf") == 0;
    if (pdfMode && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Print"));
    Fonts::install();
    Translations::install(app);
    ScreenFit::install(app);

    const QStringList args = QCoreApplication::arguments().mid(1);
    if (!(args.isEmpty() || (pdfMode && args.size() == 2 && !args.at(1).isEmpty()))) {
        complain(QStringLiteral("用法: Print [--pdf 输出文件.pdf]"));
        return Usage;
    }
    if (!TextFile::gbkAvailable()) {
        const QString text = QStringLiteral("系统缺少 GBK 编码支持, 无法读取打印数据。");
        pdfMode ? complain(text) : Msg::critical(nullptr, text);
        // Its own status: a script must not take a broken system for an
        // empty print list.
        return NoGbk;
    }

    // The file it prints is where Numyra wrote it: the same rule decides.
    const Result<AppFolders> folders = AppFolders::settle(AppFolders::system());
    if (!folders) {
        pdfMode ? complain(folders.error()) : Msg::critical(nullptr, folders.error());
        return NoDataFolder;
    }
    const Result<PrintData> read = Read_Print_Data(folders->dataFolder());
    if (!read) {
        pdfMode ? complain(read.error()) : Msg::critical(nullptr, read.error());
        return Unreadable;
    }
    const PrintData &data = *read;
    if (!data.hasContent()) {
        pdfMode ? complain(kNothing) : Msg::info(nullptr, kNothing);
        return NothingToPrint;
    }
    const Printout printout(data);
    if (!pdfMode)
        return preview(printout);
    if (const Status written = printout.writePdf(args.at(1)); !written) {
        complain(written.error());
        return WriteFailed;
    }
    return Ok;
}
