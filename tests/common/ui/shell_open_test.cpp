#include "common/ui/msg.h"
#include "common/ui/shell_open.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWaitMs = 20000;

// The desktop's opener is a stub here: it notes the file it was given and
// ends with the status of the case, as xdg-open does (0: a program took the
// file, 3: no program for it, 4: the program failed).
class OpenFileOrTellTest : public ::testing::Test
{
  protected:
    void useOpener(int exitStatus)
    {
        // Written aside and renamed, so that the test never reads the note
        // while the shell is still writing it.
        const QString given = dir.file(u"given"_s);
        const QString script = u"#!/bin/sh\nprintf '%s' \"$1\" > '"_s + given + u".new' && mv '"_s + given +
                               u".new' '"_s + given + u"'\nexit "_s + QString::number(exitStatus) + u"\n"_s;
        ASSERT_TRUE(dir.write(u"opener"_s, script.toUtf8()));
        QFile::setPermissions(dir.file(u"opener"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ShellOpen::setOpenerProgram(dir.file(u"opener"_s));
    }
    void TearDown() override { ShellOpen::setOpenerProgram({}); }
    bool openerRan() const
    {
        return QTest::qWaitFor([&] { return QFile::exists(dir.file(u"given"_s)); }, kWaitMs);
    }

    TestSupport::TempFolder dir;
    Msg::Recorder msgs;
};

TEST_F(OpenFileOrTellTest, ThePlaceIsToldOnlyWhenNoProgramTookTheFile)
{
    ASSERT_TRUE(dir.write(u"计划.xlsx"_s, "PK"));
    const QString path = dir.file(u"计划.xlsx"_s);
    const QString told = u"没有找到可以打开此文件的程序。文件保存在：\n"_s + QDir::toNativeSeparators(path) +
                         u"\n请用表格程序打开它：在文件管理器中找到该文件，右键选择“打开方式”。"_s;
    for (int status : {0, 3, 4}) {
        SCOPED_TRACE(status);
        msgs.shown.clear();
        QFile::remove(dir.file(u"given"_s));
        useOpener(status);
        openFileOrTell(nullptr, path, u"表格程序"_s);
        ASSERT_TRUE(openerRan());
        EXPECT_EQ(dir.read(u"given"_s), path.toUtf8());
        if (status == 0) {
            // Nothing comes once the opener has ended well.
            QTest::qWait(50);
            EXPECT_TRUE(msgs.shown.isEmpty());
        } else {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !msgs.shown.isEmpty(); }, kWaitMs));
            EXPECT_EQ(msgs.texts(), QStringList{told});
        }
        EXPECT_TRUE(QFile::exists(path));
    }
}

} // namespace
