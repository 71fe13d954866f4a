#pragma once

#include "common/app_folders.h"
#include "common/ini_file.h"
#include "common/result.h"
#include "store/draw_store.h"

#include <QString>

// The commands that work on the user's own draws (not on a draw file) reach
// them here, the way Numyra does.
namespace Cli {

// The data folder of the program folder this numyra-cli lies in, decided
// as Numyra decides it, with its settings and its draw store.
struct DataStore
{
    AppFolders folders;
    IniFile settings; // Sys_Set.ini of the data folder
    DrawStore store;  // Data/MDB.db of the data folder, opened
};

// Settles the folders (AppFolders::settle: a program folder the user
// cannot write has its data in the user's own folder, made and given the
// shipped files on first use) and opens the data folder's database. A
// database of an earlier release that cannot be given the new columns (a
// read-only file) is still read. The caller closes the store's connection
// (closeThreadConnection) when done.
Result<DataStore> openDataStore();

// The lottery a command works on: the one named, or without a name the
// current one of the settings (DangQianCp, Cpname), which is, as in Numyra,
// the first of the catalogue when that name is no longer in it. A name
// given that is not in the catalogue is refused, the message naming it.
Result<LotteryInfo> chosenLottery(DataStore &data, const QString &name);

} // namespace Cli
