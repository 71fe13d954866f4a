#include "filter/condition_file.h"

#include "attributes/get_fun_class.h"
#include "common/file_names.h"
#include "common/text_file.h"

namespace {

const QString kBegin = QStringLiteral("Begin_Tianjiao");
const QString kEnd = QStringLiteral("End_Tianjiao");

// The basis fields cannot hold the separator or be blank: the reader
// splits the line at every "~" and drops blank fields.
bool storable(const QString &field)
{
    return !field.trimmed().isEmpty() && !field.contains(u'~');
}

QString headerLine(const ConditionRow &row)
{
    QStringList cells{row.use, row.name, row.counts, row.keep, row.tolerant};
    const RowBasis &b = row.basis;
    if (b.recorded() && storable(b.lottery) && storable(b.issue))
        cells << b.lottery << b.issue << (b.follows ? QStringLiteral("1") : QStringLiteral("0"));
    return cells.join(u'~');
}

} // namespace

QStringList conditionFileLines(const ConditionList &rows)
{
    QStringList lines;
    for (const ConditionRow &row : rows) {
        lines.append(kBegin);
        lines.append(headerLine(row));
        lines.append(Get_Fun_Class::Split_Str(QStringLiteral("&"), row.content));
        lines.append(kEnd);
    }
    return lines;
}

ConditionList parseConditionLines(const QStringList &lines, ConditionFileReport *report)
{
    ConditionList rows;
    if (lines.size() <= 2)
        return rows;
    const qsizetype n = lines.size();
    qsizetype i = 0;
    while (i < n) {
        if (lines.at(i) != kBegin || i + 1 >= n) {
            ++i;
            continue;
        }
        const qsizetype beginLine = i;
        const QStringList cells = Get_Fun_Class::Split_Str(QStringLiteral("~"), lines.at(i + 1));
        qsizetype end = i + 2;
        while (end < n && lines.at(end) != kEnd)
            ++end;
        if (cells.size() < 5) {
            if (report)
                report->skippedBlocks.append(int(beginLine) + 1);
        } else {
            ConditionRow row;
            row.use = cells.at(0);
            row.name = cells.at(1);
            row.counts = cells.at(2);
            row.keep = cells.at(3);
            row.tolerant = cells.at(4);
            if (cells.size() >= 8)
                row.basis = {cells.at(5), cells.at(6), cells.at(7) == u"1"};
            row.content = lines.mid(i + 2, end - (i + 2)).join(u'&');
            rows.append(row);
        }
        i = end;
    }
    return rows;
}

QString ConditionFileReport::message() const
{
    if (skippedBlocks.isEmpty())
        return QString();
    return QStringLiteral("已跳过 ") + QString::number(skippedCount()) +
           QStringLiteral(" 个格式不正确的条件");
}

Status writeConditionFile(const QString &path, const ConditionList &rows)
{
    return TextFile::writeLines(path, conditionFileLines(rows));
}

Result<ConditionFileContents> readConditionFile(const QString &path)
{
    const Result<QStringList> lines = TextFile::readLines(path);
    if (!lines)
        return Failure(lines.error());
    ConditionFileContents contents;
    contents.rows = parseConditionLines(*lines, &contents.report);
    return contents;
}

QString conditionFileName(const QString &chosen)
{
    return withDefaultExtension(chosen, QStringLiteral("ag"));
}
