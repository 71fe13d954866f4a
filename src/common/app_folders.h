#pragma once

#include "common/result.h"

#include <QString>
#include <QStringList>
#include <functional>

// Which folder Numyra reads its shipped files from and which one it writes
// to. A program folder the user can write (a portable copy, a build, a
// prefix under the home folder) is both: settings, database and working
// files live beside the program, as they always did. A program folder the
// user cannot write (a system-wide install under /usr) stays the place of
// the read-only files (pictures, the manual, YiLouCanShu.ini, the programs)
// while everything Numyra writes goes to a folder of the user's own,
// $XDG_DATA_HOME/numyra (~/.local/share/numyra by default), into which the
// shipped settings and database are copied on first use.
//
// Numyra, Print and numyra-cli decide this once at start with settle() and
// pass the result on; nothing else builds a writable path from the program
// folder.
class AppFolders
{
  public:
    // What the decision reads, so that tests can give every case; system()
    // fills it from the running process.
    struct Environment
    {
        QString programFolder; // where the programs are
        QString xdgDataHome;   // $XDG_DATA_HOME as set (empty: unset)
        QString home;          // the user's home folder
        // Whether the user may write into a folder.
        std::function<bool(const QString &folder)> writable;
    };

    // The files shipped in the program folder that a user's folder starts
    // with (paths relative to the folder).
    static const QStringList &shippedDataFiles();

    static Environment system(const QString &programFolder);
    static Environment system();
    // The real check: the system says the user may write and enter the
    // folder (root may write anywhere but on a read-only disk).
    static bool isWritableFolder(const QString &folder);

    // Both folders the same: a program folder (ending with '/') used as it is.
    static AppFolders portable(const QString &programFolder);

    // Decides the folders. For a program folder the user cannot write, the
    // user's folder is made when absent and the shipped files it lacks are
    // copied into it (an existing file is never replaced). Fails with the
    // message for the user when that folder cannot be made, is not
    // writable, or a shipped file cannot be copied.
    static Result<AppFolders> settle(const Environment &environment);

    // Both end with '/'.
    const QString &programFolder() const { return m_programFolder; }
    const QString &dataFolder() const { return m_dataFolder; }
    // True when the data folder is the user's own, not the program folder:
    // the program folder is then another's (a package manager's) to update.
    bool isPerUser() const { return m_programFolder != m_dataFolder; }

  private:
    AppFolders(QString programFolder, QString dataFolder);

    QString m_programFolder;
    QString m_dataFolder;
};
