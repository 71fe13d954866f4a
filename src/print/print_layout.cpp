/*
 * Turns a number list into text lines, passes them on with a title and a count, and splits lines
 * into pages. layoutPrintLines builds its lines from printItem, Write_Print_Data stores them, and
 * Read_Print_Data restores them as PrintData. Writer and reader share the same file name, section
 * and key constants, so a changed constant affects both ends.
 */
#include "print/print_layout.h"

#include "common/ini_file.h"
#include "common/text_file.h"

#include <QFileInfo>
#include <algorithm>

QString printTitle(const QString &lotteryName, const QString &newestIssueCell)
{
    bool ok = false;
    qint64 issue = newestIssueCell.toLongLong(&ok);
    if (!ok)
        issue = 0;
    // The largest 64-bit issue still has a successor in unsigned arithmetic.
    const QString next = issue >= 0 ? QString::number(quint64(issue) + 1) : QString::number(issue + 1);
    // "2024001" gives 2024002 and "abc" gives 1. A cell of "-5" gives -4 through the signed
    // branch, as the unsigned cast would turn it into a huge number.
    return lotteryName + QStringLiteral(" 第") + next + QStringLiteral(" 期投注结果");
}

QString printItem(qint64 index, const QString &number, const QString &sep, bool numbering)
{
    QString item = numbering ? QString(QString::number(index) + QStringLiteral(": ")).rightJustified(8, u' ')
                             : QStringLiteral("   ");
    for (qsizetype c = 0; c < number.size(); ++c) {
        if (c > 0)
            item += sep;
        item += number.at(c);
    }
    return item;
}

QStringList layoutPrintLines(const QStringList &numbers, const QString &sep, int perLine, int perGroup,
                             bool numbering)
{
    perLine = std::max(perLine, 1);
    QStringList out;
    QString line;
    int itemsOnLine = 0;
    int linesInGroup = 0;
    qint64 index = 0;
    for (const QString &number : numbers) {
        line += printItem(++index, number, sep, numbering);
        if (++itemsOnLine < perLine)
            continue;
        out.append(line);
        line.clear();
        itemsOnLine = 0;
        // Seven numbers with perLine 2 and perGroup 2 give two lines, an empty one, a third line
        // and a last line with one item. Eight numbers end in an empty line, because a full group
        // is closed without checking whether more numbers follow.
        if (perGroup > 0 && ++linesInGroup == perGroup) {
            out.append(QString());
            linesInGroup = 0;
        }
    }
    // Even an empty number leaves its prefix in line, so a non-empty line means that items are
    // still pending.
    if (!line.isEmpty())
        out.append(line);
    return out;
}

int printCountValue(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : 0;
}

Status Write_Print_Data(const QString &appPath, const QStringList &lines, const QString &title, int count)
{
    if (Status written = TextFile::writeLines(appPath + kPrintDataFile, lines); !written)
        return written;
    IniFile settings(appPath + kSettingsFileName);
    if (Status titled = settings.writeString(kPrintSection, kPrintTitleKey, title); !titled)
        return titled;
    return settings.writeInteger(kPrintSection, kPrintCountKey, count);
}

bool PrintData::hasContent() const
{
    return std::any_of(lines.begin(), lines.end(), [](const QString &l) { return !l.trimmed().isEmpty(); });
}

Result<PrintData> Read_Print_Data(const QString &appPath)
{
    PrintData data;
    const QString path = appPath + kPrintDataFile;
    if (QFileInfo::exists(path)) {
        Result<QStringList> lines = TextFile::readLines(path);
        if (!lines)
            return Failure(lines.error());
        data.lines = std::move(*lines);
    }
    const IniFile settings(appPath + kSettingsFileName);
    data.title = settings.readString(kPrintSection, kPrintTitleKey);
    bool ok = false;
    const int count = settings.readString(kPrintSection, kPrintCountKey).toInt(&ok);
    // A negative stored count becomes -1 too, the value for which Printout leaves the count out.
    data.count = ok && count >= 0 ? count : -1;
    return data;
}

QList<PageRange> paginateLines(int lineCount, int firstPageLines, int otherPageLines)
{
    firstPageLines = std::max(firstPageLines, 1);
    otherPageLines = std::max(otherPageLines, 1);
    QList<PageRange> pages;
    qint64 first = 0; // wide, so a huge capacity cannot overflow the running sum
    do {
        const int capacity = pages.isEmpty() ? firstPageLines : otherPageLines;
        const int count = int(std::min<qint64>(capacity, lineCount - first));
        // 25 lines with capacities 10 and 12 give {0,10}, {10,12} and {22,3}. With lineCount 0 the
        // loop body still runs once and gives {0,0}; the lower bound keeps a negative lineCount
        // from producing a negative count.
        pages.append({int(first), std::max(count, 0)});
        first += capacity;
    } while (first < lineCount);
    return pages;
}
