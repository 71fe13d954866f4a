#pragma once

#include "common/result.h"

#include <QString>
#include <functional>

struct lxw_workbook;

// A spreadsheet (.xlsx) written the way every other file of ours is: beside
// its target, and renamed over it only once complete, so a failed write
// never leaves half a workbook under the user's name. fill adds the sheets.
// On failure the message names the file and says why, as a failed text
// file's does ("磁盘空间不足" on a full disk, else the system's reason).
Status writeWorkbookFile(const QString &path, const QString &partPrefix,
                         const std::function<void(lxw_workbook *book)> &fill);
