/*
 * Picks three-character numbers out of loosely spaced lines and lays number lists out as lines
 * again. Pieces are judged by length alone, so whoever uses the result has to check for digits.
 */
#include "filter/number_file.h"

#include "attributes/get_fun_class.h"
#include "common/text_file.h"

QStringList Parse_Number_Text(const QStringList &lines)
{
    QStringList numbers;
    for (const QString &line : lines) {
        QString acc; // never carries over to the next line
        for (const QString &piece : Get_Fun_Class::Split_Str(QStringLiteral(" "), line)) {
            acc += piece;
            if (acc.size() == 3) {
                numbers.append(acc);
                acc.clear();
            } else if (acc.size() > 3) {
                // Too long a run is dropped, but a piece of full length survives: "12 345" yields
                // "345", while "12 34" yields nothing.
                if (piece.size() == 3)
                    numbers.append(piece);
                acc.clear();
            }
        }
    }
    return numbers;
}

Result<QStringList> Read_Number_File(const QString &path)
{
    const Result<QStringList> lines = TextFile::readLines(path);
    if (!lines)
        return Failure(lines.error());
    return Parse_Number_Text(*lines);
}

QStringList Write_Number_Lines(const QStringList &numbers, int k)
{
    QStringList lines;
    // inLine is at least 1 when compared, so a k of 0 would never end a line.
    if (k < 1)
        k = 1;
    QString line;
    int inLine = 0;
    for (const QString &n : numbers) {
        line += n;
        line += QLatin1Char(' ');
        if (++inLine == k) {
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            lines.append(line);
            line.clear();
            inLine = 0;
        }
    }
    if (inLine > 0)
        lines.append(line);
    return lines;
}
