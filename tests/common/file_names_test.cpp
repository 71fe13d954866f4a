#include "common/file_names.h"
#include "support/test_support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A file the user keeps is offered in the documents folder, else in the
// data folder; never in the temporary folder, whose files vanish.
TEST(SavingFolder, TheDocumentsFolderWhenItExistsElseTheDataFolder)
{
    TestSupport::TempFolder dir;
    ASSERT_TRUE(QDir().mkpath(dir.file(u"文档"_s)));
    ASSERT_TRUE(dir.write(u"a file"_s, "x"));
    const QString data = u"/srv/numyra/"_s;
    const struct
    {
        QString documents;
        QString expected;
    } cases[] = {
        {dir.file(u"文档"_s), dir.file(u"文档"_s)},
        {dir.file(u"missing"_s), data},
        {dir.file(u"a file"_s), data},
        {QString(), data},
    };
    for (const auto &c : cases)
        EXPECT_EQ(savingFolder(c.documents, data), c.expected) << c.documents.toStdString();
    EXPECT_NE(savingFolder(data), QDir::tempPath());
}

} // namespace
