#include "store/draw_text.h"

#include "attributes/get_fun_class.h"
#include "common/quote_piece.h"

#include <QDate>

#include <algorithm>

namespace DrawText {

DrawLine splitLine(const QString &line)
{
    // Nearly every line is an issue, one blank and a number, nothing to
    // trim at either end: split at the blank at once, with the same pieces
    // as the rule below gives.
    const qsizetype blank = line.indexOf(u' ');
    const auto kept = [](QChar c) { return c.unicode() > 0x20 && !c.isSpace(); };
    if (blank > 0 && blank < line.size() - 1 && kept(line.front()) && kept(line.back()) &&
        line.indexOf(u' ', blank + 1) < 0)
        return {line.left(blank), line.mid(blank + 1)};
    const QStringList pieces = Get_Fun_Class::Split_Str(QStringLiteral(" "), line.trimmed());
    DrawLine out;
    if (pieces.isEmpty())
        return out;
    out.issue = pieces.first();
    for (qsizetype i = 1; i < pieces.size(); ++i)
        out.number += pieces.at(i);
    return out;
}

bool isValidNumber(const QString &number, int digitCount)
{
    // The range test takes ASCII digits only, so full-width digits are refused.
    return number.size() == digitCount &&
           std::all_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool isValidDate(const QString &date)
{
    // QDate alone would also take "2026-8-22"; the stored form is exactly
    // ten characters, so that dates sort and compare as texts.
    if (date.size() != 10)
        return false;
    for (qsizetype i = 0; i < date.size(); ++i) {
        const bool dash = i == 4 || i == 7;
        if (dash ? date.at(i) != u'-' : (date.at(i) < u'0' || date.at(i) > u'9'))
            return false;
    }
    return QDate::fromString(date, QStringLiteral("yyyy-MM-dd")).isValid();
}

ParseResult parse(const QStringList &lines, int digitCount)
{
    ParseResult out;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const DrawLine draw = splitLine(line);
        if (!isValidNumber(draw.number, digitCount)) {
            out.badIssue = draw.issue;
            out.error = QStringLiteral("第") + quotePiece(draw.issue) + QStringLiteral("期 奖号格式有问题");
            break;
        }
        out.lines.append(draw.issue + u' ' + draw.number);
    }
    return out;
}

} // namespace DrawText
