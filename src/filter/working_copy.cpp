/*
 * Loads a stored condition list and renames the file out of the way when it holds text but yields
 * no conditions, or cannot be read at all. loadWorkingCopy reads and parses; setAsideName picks
 * the new name. An absent file, an empty one or one with at least one row returns early and stays
 * in place.
 */
#include "filter/working_copy.h"

#include "common/file_names.h"
#include "common/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A dangling link is taken too: renaming onto it would replace it.
bool taken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString setAsideName(const QString &path)
{
    return firstFreeName(path + QStringLiteral(".bad"), true);
}

Result<WorkingCopy> loadWorkingCopy(const QString &path)
{
    WorkingCopy copy;
    if (!taken(path))
        return copy;
    const Result<QString> read = TextFile::readText(path);
    if (!read) {
        copy.reason = read.error();
    } else {
        const QString &text = *read;
        copy.rows = parseConditionLines(TextFile::splitLines(text), &copy.report);
        if (text.isEmpty() || !copy.rows.isEmpty())
            return copy;
        copy.reason = copy.report.skippedBlocks.isEmpty() ? QStringLiteral("文件中没有可读取的条件")
                                                          : QStringLiteral("文件中的条件都不完整");
        // The loaded report is for blocks skipped beside readable rows; with no rows, reason alone
        // explains the outcome.
        copy.report = {};
    }
    copy.setAsidePath = setAsideName(path);
    QFile file(path);
    // QFile::rename refuses an existing target, so a name claimed since the check fails here
    // instead of being overwritten.
    if (!file.rename(copy.setAsidePath)) {
        return Failure(QStringLiteral("条件工作文件 %1 无法读取 (%2), 也无法改名为 %3: %4")
                           .arg(QDir::toNativeSeparators(path), copy.reason,
                                QDir::toNativeSeparators(copy.setAsidePath), file.errorString()));
    }
    return copy;
}
