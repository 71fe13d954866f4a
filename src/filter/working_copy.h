#pragma once

#include "common/result.h"
#include "filter/condition_file.h"

#include <QString>

// The working copy of the condition list ("~tmp_tj.ag" in the program
// folder) is read when the filter window starts and written again at
// shutdown. A working copy the program cannot read would be replaced by an
// empty one then, losing the user's conditions for good, so it is moved
// aside first and the user is told where it went.
struct WorkingCopy
{
    ConditionList rows;
    // Blocks skipped in a file of which some blocks could be read.
    ConditionFileReport report;
    // Non-empty when the file could not be read and was moved there.
    QString setAsidePath;
    // Why it could not be read (for the user).
    QString reason;
};

// A missing or empty (0 bytes) file gives no rows. A file that cannot be
// opened, or that is not empty but holds no block that can be read (other
// text, another encoding, random bytes, only incomplete blocks), is moved
// to setAsideName(path) and gives no rows. Fails, with a message naming
// both files, only when such a file cannot be moved aside.
Result<WorkingCopy> loadWorkingCopy(const QString &path);

// Where an unreadable file at path is kept: path + ".bad", or when that is
// taken, the first of path + ".bad.1", ".bad.2", … that is free, so an
// earlier set-aside file is never overwritten.
QString setAsideName(const QString &path);
