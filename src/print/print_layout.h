#pragma once

#include "common/result.h"

#include <QList>
#include <QString>
#include <QStringList>

// The hand-off between the data print window and the Print program: the
// window lays the numbers out as finished text lines and writes them to
// "print_data.txt" in the program folder, with the title and the number
// count in Sys_Set.ini [print_param]. Print only paginates those lines, so
// what the user chose (separator, columns, numbering) is decided here once.

// "<lottery> 第<newest issue + 1> 期投注结果". The issue is the whole
// number in the cell (surrounding blanks allowed, 64-bit); anything else
// counts as 0, so the title then names issue 1.
QString printTitle(const QString &lotteryName, const QString &newestIssueCell);

// One item of a printout line: index is the number's 1-based place in the
// list (used only with numbering).
QString printItem(qint64 index, const QString &number, const QString &sep, bool numbering);

// The printable lines of a number list.
// - Each number becomes an item: a prefix (with numbering "i: " right-aligned
//   in 8 characters, longer ones kept whole; without, three blanks) and the
//   number's characters joined by sep. A hand-made entry that is not three
//   characters long ("12") is written the same way, with all its
//   characters, so nothing the user put in the list goes missing.
// - perLine items make a line; perLine below 1 counts as 1.
// - After every perGroup complete lines comes one empty line; perGroup
//   below 1 means no empty lines at all.
// - A last, unfinished line is kept.
QStringList layoutPrintLines(const QStringList &numbers, const QString &sep, int perLine, int perGroup,
                             bool numbering);

// Integer value of a count field; 0 when the text is not a whole number.
int printCountValue(const QString &text);

inline const QString kPrintDataFile = QStringLiteral("print_data.txt");
inline const QString kPrintSection = QStringLiteral("print_param");
inline const QString kPrintTitleKey = QStringLiteral("title");
inline const QString kPrintCountKey = QStringLiteral("Zhushu");

// Writes the lines to appPath + "print_data.txt" (GBK, CR LF, atomically)
// and then title and count to Sys_Set.ini. The settings are only touched
// once the lines are safely on disk, so Print never pairs a new title with
// old lines. On failure the message names the file that was not written.
Status Write_Print_Data(const QString &appPath, const QStringList &lines, const QString &title, int count);

// What Print reads back.
struct PrintData
{
    QStringList lines;
    QString title;  // empty when the key is missing
    int count = -1; // -1 when the key is missing or not a whole number
    // True when there is something to print: at least one non-blank line.
    bool hasContent() const;
};

// Reads appPath + "print_data.txt" and the two keys. A missing file gives
// no lines (nothing to print); one that exists but cannot be read fails
// with the reason, so it is never taken for an empty list.
Result<PrintData> Read_Print_Data(const QString &appPath);

// Lines of a printout split into pages: the first page holds fewer lines
// (the title takes room). Capacities below 1 count as 1. No lines still
// give one (empty) page.
struct PageRange
{
    int first = 0;
    int count = 0;
    bool operator==(const PageRange &) const = default;
};
QList<PageRange> paginateLines(int lineCount, int firstPageLines, int otherPageLines);
