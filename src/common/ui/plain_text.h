#pragma once

#include <QString>

// Text from files and servers (a draw line, an answer's reason, a lottery's
// name) is shown as it stands, never read as markup: "<h1>BIG</h1>" from a
// server shows those characters. Labels take it with Qt::PlainText. A tool
// tip has no such setting (Qt reads it as rich text whenever
// Qt::mightBeRichText says so), so it gets the text escaped, in a paragraph
// that keeps its lines and blanks as a plain tool tip would. Empty stays
// empty: no tool tip.
inline QString plainToolTip(const QString &text)
{
    if (text.isEmpty())
        return {};
    return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
