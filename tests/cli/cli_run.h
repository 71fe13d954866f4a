#pragma once

#include "support/test_support.h"

#include <QProcess>
#include <QString>
#include <QStringList>

// One run of the built numyra-cli: its exit status and what it printed.
struct CliRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QStringList &args)
{
    QProcess p;
    p.start(TestSupport::builtProgramFolder() + QStringLiteral("numyra-cli"), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
