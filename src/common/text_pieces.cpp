/*
 * Cuts strings at a separator and looks for space-delimited words in a list, with plain functions
 * that keep no state between calls.
 */
#include "common/text_pieces.h"

#include <algorithm>

namespace {

// True for the characters that Delphi's Trim removes: spaces and controls.
bool isTrimmed(QChar c)
{
    return c.unicode() <= 0x20;
}

bool isBlank(QStringView s)
{
    // An empty view counts as blank too, since all_of is true for an empty range.
    return std::all_of(s.begin(), s.end(), isTrimmed);
}

} // namespace

QStringList Split_Str(const QString &separator, const QString &text, bool keepEmpty)
{
    QStringList out;
    if (separator.isEmpty()) {
        if (keepEmpty || !isBlank(text))
            out.append(text);
        return out;
    }
    // With "," the text "1,,2" yields "1", "" and "2"; the blank middle piece is dropped unless
    // keepEmpty is set.
    qsizetype pos = 0;
    while (true) {
        const qsizetype at = text.indexOf(separator, pos);
        const QStringView piece = at < 0 ? QStringView(text).mid(pos) : QStringView(text).mid(pos, at - pos);
        if (keepEmpty || !isBlank(piece))
            out.append(piece.toString());
        if (at < 0)
            break;
        // The rule removes the piece and exactly one character behind it.
        pos = at + 1;
    }
    return out;
}

bool Has_Word(const QString &word, const QString &list)
{
    if (word.isEmpty() || list.isEmpty())
        return false;
    qsizetype from = 0;
    // The sizes are signed, so a word longer than the list gives a negative bound and the loop
    // never runs.
    while (from <= list.size() - word.size()) {
        const qsizetype at = list.indexOf(word, from);
        if (at < 0)
            return false;
        const qsizetype end = at + word.size();
        const bool leftOk = at == 0 || list.at(at - 1) == QLatin1Char(' ');
        const bool rightOk = end == list.size() || list.at(end) == QLatin1Char(' ');
        if (leftOk && rightOk)
            return true;
        // A match can only start after a space, so the search resumes there: for "1" in "11 1" the
        // hit at 0 fails on its right side, and the next search starts at 3 and succeeds.
        const qsizetype space = list.indexOf(QLatin1Char(' '), at);
        if (space < 0)
            return false;
        from = space + 1;
    }
    return false;
}
