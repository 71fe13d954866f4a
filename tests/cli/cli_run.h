#pragma once

#include "support/test_support.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// One run of the built numyra-cli: its exit status and what it printed.
struct CliRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString out;
    QString err;
};

// stdoutFile, when given, takes the program's standard output instead of
// the test (/dev/full: every write fails); inChild runs in the child just
// before the program starts, to set up what QProcess cannot.
inline CliRun runCli(const QStringList &args, const QString &stdoutFile = QString(),
                     const std::function<void()> &inChild = {})
{
    QProcess p;
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(TestSupport::builtProgramFolder() + QStringLiteral("numyra-cli"), args);
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.exitStatus = p.exitStatus();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
