#include "cli/commands.h"
#include "cli/output.h"
#include "common/standard_streams.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    // Before Qt opens anything: an eventfd of its event loop would
    // otherwise take a closed descriptor 1, and output written to it would
    // seem written.
    if (StandardStreams::openClosedOnDevNull().out)
        Cli::setStdoutClosedAtStart();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(NUMYRA_VERSION));
    return Cli::run(QCoreApplication::arguments().mid(1));
}
