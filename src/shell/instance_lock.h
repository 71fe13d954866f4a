#pragma once

#include "common/result.h"

#include <QLockFile>
#include <QString>

// Keeps a second Numyra off a data folder that one is already using. Both
// would save the condition list and the settings at shutdown, and the one
// closed last would silently undo the other's work. The lock is the file
// Numyra.lock in the folder, made by QLockFile: its owner's process id,
// program, host name, machine id and boot id, one a line, and a native lock
// (flock) the owner holds on it while it runs. numyra-cli only reads and
// takes no lock.
//
// A lock is refused while it names a live Numyra of this machine:
//   - some process holds its native lock (a Numyra here, or through a
//     network file system's locks one on another computer), or
//   - it reads as a lock whose host name, machine id and boot id are this
//     machine's and this boot's, whose process is running, is not the one
//     asking, and runs this program (the executable's file name; where the
//     system does not tell another user's process, the name the lock
//     records), for file systems without native locks.
// Anything else at that name is taken over: a lock whose owner is gone, a
// lock of another computer or of an earlier boot, an empty, truncated or
// garbage file, a symbolic link (only the link is removed, never what it
// points to). A folder, a device, a pipe or a socket named Numyra.lock is
// never removed: the start is refused with a message that says what is
// there and that it must be moved aside.
class InstanceLock
{
  public:
    // program: the file name of the executable a live owner runs; this
    // program's when empty (tests name another one).
    explicit InstanceLock(const QString &folder, QString program = {});
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Fails, with the message for the user, while another live Numyra
    // holds the folder or something that is no lock file blocks it. A
    // folder in which no lock can be made at all (a read-only copy) is no
    // reason to refuse the start: nothing will be saved there either way,
    // so that is success without a lock.
    Status acquire();
    bool isHeld() const { return m_lock.isLocked(); }

    // Largest lock file read; Qt's holds five short lines.
    static constexpr qint64 kMaxLockBytes = 4096;

  private:
    enum class Next { Retry, StartWithoutLock };
    // Looks at what is at the lock's name, under the guard of a takeover,
    // and removes it when it is no live lock.
    Result<Next> takeOver();

    QLockFile m_lock;
    QString m_program;
};

inline const QString kInstanceLockFileName = QStringLiteral("Numyra.lock");
