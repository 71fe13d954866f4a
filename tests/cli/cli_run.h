#pragma once

#include "support/test_support.h"

#include <QFile>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One run of the built numyra-cli: its exit status and what it printed.
struct CliRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString out;
    QString err;
};

// Waits for a started run to end and collects what it printed.
inline CliRun finishCli(QProcess &p)
{
    CliRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitCode();
    r.exitStatus = p.exitStatus();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The environment of a run: the test's own, with the messages' locale
// named by LANG alone (English unless a test asks for another), so that
// the usage texts do not follow the machine the tests run on.
inline QProcessEnvironment cliEnvironment(const QString &lang = QStringLiteral("C.UTF-8"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"})
        environment.remove(QString::fromLatin1(variable));
    if (!lang.isNull())
        environment.insert(QStringLiteral("LANG"), lang);
    return environment;
}

// stdoutFile, when given, takes the program's standard output instead of
// the test (/dev/full: every write fails); inChild runs in the child just
// before the program starts, to set up what QProcess cannot.
inline CliRun runCli(const QStringList &args, const QString &stdoutFile = QString(),
                     const std::function<void()> &inChild = {})
{
    QProcess p;
    p.setProcessEnvironment(cliEnvironment());
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    if (inChild)
        p.setChildProcessModifier(inChild);
    p.start(TestSupport::builtProgramFolder() + QStringLiteral("numyra-cli"), args);
    return finishCli(p);
}

// Runs of a table of cases, all started at once and collected in order: a
// slow case (a device read to the size ceiling) does not hold up the others.
inline QList<CliRun> runClis(const QList<QStringList> &argsList)
{
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList &args : argsList) {
        processes.push_back(std::make_unique<QProcess>());
        processes.back()->setProcessEnvironment(cliEnvironment());
        processes.back()->start(TestSupport::builtProgramFolder() + QStringLiteral("numyra-cli"), args);
    }
    QList<CliRun> runs;
    for (const std::unique_ptr<QProcess> &p : processes)
        runs.append(finishCli(*p));
    return runs;
}

// The commands that read the user's own draws find them beside the program:
// a copy of the built numyra-cli in a program folder of the test's, started
// from there with environment (XDG_DATA_HOME for a per-user data folder).
inline bool copyCliInto(const QString &programFolder)
{
    const QString target = programFolder + QStringLiteral("numyra-cli");
    return QFile::copy(TestSupport::builtProgramFolder() + QStringLiteral("numyra-cli"), target) &&
           QFile::setPermissions(target, QFile::permissions(target) | QFile::ExeUser);
}

inline CliRun runCliIn(const QString &programFolder, const QStringList &args,
                       const QProcessEnvironment &environment = cliEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(programFolder + QStringLiteral("numyra-cli"), args);
    return finishCli(p);
}
