#pragma once

#include "common/result.h"
#include "filter/condition_row.h"

#include <QList>
#include <QString>
#include <QStringList>

// Condition files (".ag", and the working copy "~tmp_tj.ag") store a
// condition list as blocks of lines:
//
//   Begin_Tianjiao
//   使用~条件名~条件数|容错数|本级容错~保留~容错[~彩种~期号~随最新开奖更新]
//   one line per "&" piece of the content
//   End_Tianjiao
//
// The three bracketed fields are the row's basis (RowBasis: the lottery,
// the issue of the newest draw its values were taken from, "1" when they
// follow the latest draws, else "0"), written only for a row that records
// one, so the files of rows without one read as they always did, and a
// reader that takes five fields reads the rows of any file. A header with
// fewer than eight fields gives a row without a basis.
//
// The content's final "&" is not stored; readers of content treat a
// content with or without it alike.

// A block whose line after "Begin_Tianjiao" has fewer than five fields is
// never written by this program: its cells cannot be told apart (a missing
// flag would shift the others), so it is skipped rather than guessed at,
// and the reader reports how many were skipped.
struct ConditionFileReport
{
    // 1-based line numbers of the "Begin_Tianjiao" lines of skipped blocks.
    QList<int> skippedBlocks;

    qsizetype skippedCount() const { return skippedBlocks.size(); }
    // "已跳过 n 个格式不正确的条件" when blocks were skipped, else empty.
    QString message() const;
};

QStringList conditionFileLines(const ConditionList &rows);
// The rows of a file's lines; a file of two lines or fewer holds none.
ConditionList parseConditionLines(const QStringList &lines, ConditionFileReport *report = nullptr);

// GBK with CR LF, written atomically. An empty list writes an empty file.
Status writeConditionFile(const QString &path, const ConditionList &rows);

// What a condition file holds: its rows and the blocks skipped on the way.
struct ConditionFileContents
{
    ConditionList rows;
    ConditionFileReport report;
};
// The whole file, read at once; a file that cannot be read fails with a
// message naming it.
Result<ConditionFileContents> readConditionFile(const QString &path);

// The file name a save dialog's answer stands for: when the file's name
// has no "." the default extension ".ag" is appended, otherwise the answer
// is used as chosen (a ".txt" name too).
QString conditionFileName(const QString &chosen);
