/*
 * Starts a Qt core application without a GUI and passes its arguments, minus the program name, to
 * Cli::run, whose result becomes the exit code.
 */
#include "cli/commands.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(NUMYRA_VERSION));
    return Cli::run(QCoreApplication::arguments().mid(1));
}
