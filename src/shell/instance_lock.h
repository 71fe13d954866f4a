#pragma once

#include "common/result.h"

#include <QLockFile>
#include <QString>

// Keeps a second Numyra off a program folder that one is already using.
// Both would save the condition list and the settings at shutdown, and the
// one closed last would silently undo the other's work. The lock is a file
// in the folder holding the owner's process id; a lock left behind by a
// run that crashed or was killed belongs to no live process and is taken
// over. numyra-cli only reads and takes no lock.
class InstanceLock
{
  public:
    explicit InstanceLock(const QString &folder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Fails, with the message for the user, while another live Numyra
    // holds the folder. A folder in which no lock can be made at all (a
    // read-only copy) is no reason to refuse the start: nothing will be
    // saved there either way, so that is success without a lock.
    Status acquire();
    bool isHeld() const { return m_lock.isLocked(); }

  private:
    QLockFile m_lock;
};

inline const QString kInstanceLockFileName = QStringLiteral("Numyra.lock");
