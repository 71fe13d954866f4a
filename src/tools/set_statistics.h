#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>

// 集合统计 without its window: named sets of numbers with their flags,
// intersected with tolerance or joined, searched for a number, and kept as
// a set-list file (".NMY").

// One set of the list. Numbers stay as they were read (duplicates and
// texts that are not three digits included); the flags are "1"/"0".
struct NumberSetEntry
{
    QString name;
    QStringList numbers;
    QString use = QStringLiteral("1");      // 运算: takes part in the operation
    QString keep = QStringLiteral("1");     // 保留: 1 a result must be in the set, 0 must not
    QString tolerant = QStringLiteral("0"); // 容错: a mismatch may be counted instead of excluding
};
using SetCollection = QList<NumberSetEntry>;

struct SetTolerance
{
    bool on = false; // the 容错 box
    int beg = 0;
    int end = 0;
};

// 交集: every number 000 … 999 against the sets with use "1", in list
// order, by the tolerance rule of the filter's base intersection; the
// accepted numbers in ascending order. No set in use: the message
// "请选择要交集的组合".
Result<QStringList> intersectSets(const SetCollection &sets, SetTolerance tolerance);

// 并集: every number of the sets in use, once, in order of first
// appearance.
QStringList unionSets(const SetCollection &sets);

// 查询: in which sets in use a number occurs.
struct SetFindOutcome
{
    enum class Status { Found, BadNumber, NoSets, NotFound };
    Status status = Status::Found;
    QStringList lines; // Found: the lines for the find memo
    QString message;   // otherwise: the message box text
    QString caption;   // and its caption
};
SetFindOutcome findInSets(const SetCollection &sets, const QString &number);

// A name the list may take: typed names are trimmed by the caller. Empty,
// already taken, or holding a character the set-list file cannot keep (a
// comma, a brace, a line break or another control character, a character
// GBK has no code for) gives the message to show.
Status checkSetName(const QString &name, const SetCollection &sets);

// The name of a set read from a file: the file name up to its first ".",
// characters a set-list file cannot keep replaced by "_", then "(1)",
// "(2)", … when it is taken.
QString setNameForFile(const QString &fileName, const SetCollection &sets);

// The set-list file: per set a header line "{use,name,keep,tolerant}" and
// its numbers ten per line (Write_Number_Lines).
QStringList setListLines(const SetCollection &sets);
// Refuses, writing nothing, a collection that would not read back the
// same (a name or number the layout cannot hold); the write is atomic.
Status saveSetList(const QString &path, const SetCollection &sets);
// Lines before the first header line, a damaged header or a file without
// any set refuse the whole file with a message naming the line, so the
// caller keeps its list. Number lines are split at blanks and every piece
// is kept as it stands.
Result<SetCollection> parseSetList(const QStringList &lines);
Result<SetCollection> loadSetList(const QString &path);
