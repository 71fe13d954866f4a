#pragma once

#include <QString>
#include <QStringList>

// Draw lists as text: one draw per line, the issue, then the winning number
// either as one token of d digits or as d one-digit tokens, all separated
// by spaces. Exports, imports and downloaded lists share this format, and
// DrawHistory keeps the normalised form "issue number".
namespace DrawText {

struct DrawLine
{
    QString issue;
    // Every piece after the issue, joined (empty when there is none).
    QString number;
};

// Splits one line at spaces; blank pieces are dropped.
DrawLine splitLine(const QString &line);

// True when number is exactly digitCount decimal digits.
bool isValidNumber(const QString &number, int digitCount);

// True when date is a day of the calendar written "YYYY-MM-DD", as a
// draw's date is stored.
bool isValidDate(const QString &date);

struct ParseResult
{
    // "issue number" for every line read before the first bad one.
    QStringList lines;
    // Empty when every line was good; otherwise the message for the user
    // and the issue of the first bad line.
    QString error;
    QString badIssue;
    bool ok() const { return error.isEmpty(); }
};

// Reads draw lines for a lottery with digitCount digits. Blank lines are
// skipped. Reading stops at the first line whose number is not digitCount
// digits; the lines before it are kept, since an import stores them too.
ParseResult parse(const QStringList &lines, int digitCount);

} // namespace DrawText
