#include "common/workbook_file.h"
#include "support/print_to.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace {

// Enough cells that the workbook cannot hide in a file system's last block.
void fillSheet(lxw_workbook *book)
{
    lxw_worksheet *sheet = workbook_add_worksheet(book, "numbers");
    for (lxw_row_t r = 0; r < 2000; ++r)
        for (lxw_col_t c = 0; c < 10; ++c)
            worksheet_write_number(sheet, r, c, double(r * 10 + c) + 0.123, nullptr);
}

// A workbook that cannot be written says where and why, and nothing is left
// of it; the reason is the system's, never the library's English.
TEST(WorkbookFile, AFailedWriteNamesTheFileAndTheReason)
{
    TestSupport::TempFolder dir;
    const QString path = dir.file(u"无此目录/表.xlsx"_s);
    const Status written = writeWorkbookFile(path, u".t"_s, fillSheet);
    ASSERT_FALSE(written.ok());
    const QString head = u"无法写入文件 %1: "_s.arg(path);
    EXPECT_TRUE(written.error().startsWith(head)) << written.error().toStdString();
    EXPECT_GT(written.error().size(), head.size()) << written.error().toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Needs the right to mount a small file system (root in CI); skipped otherwise.
TEST(WorkbookFile, AFullDiskSaysSoAndKeepsTheOldFile)
{
    const TestSupport::SmallDisk disk(64);
    if (!disk.mounted())
        GTEST_SKIP() << "no file system can be mounted here";
    const QString path = disk.path() + u"表.xlsx"_s;
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        ASSERT_EQ(old.write("old"), 3);
    }
    disk.fill();
    const Status written = writeWorkbookFile(path, u".t"_s, fillSheet);
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error(), u"无法写入文件 %1: 磁盘空间不足"_s.arg(path));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old"));
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase),
              (QStringList{u"filler"_s, u"表.xlsx"_s}));
}

} // namespace
