/*
 * Checks the name chosen for a copy that is set aside, and that loading without a file is
 * harmless.
 */
#include "filter/working_copy.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using TestSupport::TempFolder;

// Earlier set-aside copies are never overwritten: the first free name wins.
TEST(WorkingCopy, SetAsideNameSkipsTakenNames)
{
    TempFolder dir;
    const QString path = dir.file(QStringLiteral("~tmp_tj.ag"));
    EXPECT_EQ(setAsideName(path), path + QStringLiteral(".bad"));
    ASSERT_TRUE(dir.write(QStringLiteral("~tmp_tj.ag.bad"), "a"));
    EXPECT_EQ(setAsideName(path), path + QStringLiteral(".bad.1"));
    ASSERT_TRUE(dir.write(QStringLiteral("~tmp_tj.ag.bad.1"), "b"));
    EXPECT_EQ(setAsideName(path), path + QStringLiteral(".bad.2"));
}

// A missing file counts as success, not as an error: the result holds no rows, and the empty
// setAsidePath says that no file was moved.
TEST(WorkingCopy, MissingFileGivesNoRowsAndMovesNothing)
{
    TempFolder dir;
    const Result<WorkingCopy> loaded = loadWorkingCopy(dir.file(QStringLiteral("~tmp_tj.ag")));
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->rows.isEmpty());
    EXPECT_TRUE(loaded->setAsidePath.isEmpty());
}
