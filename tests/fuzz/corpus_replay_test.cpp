// Replays the fuzz targets' corpus (fuzz/corpus) through their own entry
// functions, so that every input that once mattered keeps being checked by
// the ordinary test run.
#include "support/fuzz_entries.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using Entry = QString (*)(const uint8_t *, size_t);

// Returns the number of files replayed. A missing or empty folder would run no check at all and so
// pass, which is why each caller demands a minimum count.
int replay(const QString &folder, Entry entry)
{
    int files = 0;
    const QDir dir(TestSupport::sourceFolder() + QStringLiteral("fuzz/corpus/") + folder);
    // Sorted by name, so that every run replays the files in the same order.
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        // An entry returns an empty string when all is well and otherwise a text. EXPECT lets the
        // remaining files run after a failure, and the folder and name tell which input it was.
        EXPECT_EQ(
            entry(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())).toStdString(),
            std::string())
            << folder.toStdString() << "/" << name.toStdString();
        ++files;
    }
    return files;
}

TEST(FuzzCorpus, ConditionFiles)
{
    // The bound is exclusive: at least six files must be there.
    EXPECT_GT(replay(QStringLiteral("conditions"), fuzzConditionFile), 5);
}

TEST(FuzzCorpus, NumberFiles)
{
    EXPECT_GT(replay(QStringLiteral("numbers"), fuzzNumberFile), 3);
}

TEST(FuzzCorpus, SetListFiles)
{
    EXPECT_GT(replay(QStringLiteral("sets"), fuzzSetListFile), 3);
}

TEST(FuzzCorpus, DrawFiles)
{
    EXPECT_GT(replay(QStringLiteral("draws"), fuzzDrawFile), 3);
}

TEST(FuzzCorpus, StatisticsItemLists)
{
    EXPECT_GT(replay(QStringLiteral("stat-items"), fuzzStatItems), 3);
}

TEST(FuzzCorpus, DrawSourceAnswers)
{
    EXPECT_GT(replay(QStringLiteral("text-answers"), fuzzTextAnswer), 3);
    EXPECT_GT(replay(QStringLiteral("cwl-answers"), fuzzCwlAnswer), 3);
    EXPECT_GT(replay(QStringLiteral("sporttery-answers"), fuzzSportteryAnswer), 2);
    EXPECT_GT(replay(QStringLiteral("list-answers"), fuzzListAnswer), 3);
}

TEST(FuzzCorpus, DrawSourceLists)
{
    EXPECT_GT(replay(QStringLiteral("source-lists"), fuzzSourceList), 3);
}

} // namespace
