#pragma once

#include "store/draw_sources.h"

// The readers of the sources' answers. An answer is used whole or not at
// all: one that cannot be read as its format (an error page served as
// success, half a file, a refused request), whose numbers do not have the
// lottery's digit count, or whose issues repeat or run backwards is
// refused, so that nothing of a damaged answer is ever stored.

// One answer, read.
struct SourcePage
{
    QList<FetchedDraw> draws; // ascending by issue, whatever the answer's order
    int pageCount = 0;        // pages the answer says there are (0: not told)
};

// Ceilings of what is read from a source: a whole-history file is well
// under 1 MiB and its lines under 200 bytes.
inline constexpr qint64 kMaxSourceAnswerBytes = 16 * 1024 * 1024;
inline constexpr qint64 kMaxSourceLineBytes = 4096;

// Reads one answer of a source of the given format for a lottery with
// digits digits; withTestNumber: the lottery is 福彩3D, whose text files
// carry the test number in the three columns after the digits.
//
// Lines (or list entries) that are no draw at all, such as a header or a
// comment, are skipped while they are at most 1 % of them (at least one
// may always be); a line that starts with an issue but is otherwise wrong
// refuses the answer. A text answer must hold at least one draw and must
// not end in a line cut short; a JSON answer may hold an empty list.
//
// The failure says plainly what was received, without the source's name
// (the caller adds it), e.g. "回答不是 JSON (收到: <!DOCTYPE html>…)".
Result<SourcePage> readSourceAnswer(SourceFormat format, const QByteArray &body, int digits,
                                    bool withTestNumber);
