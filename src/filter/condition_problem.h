#pragma once

#include <QString>

// Why a condition row cannot be read: the content reader finds it, the
// evaluators and the filter run pass it on, and the run shows it. It
// depends on nothing of the filter, so the reader and the evaluators both
// include it without including each other.
struct ConditionProblem
{
    enum class Kind {
        Flags,       // 使用/保留/容错 is neither "1" nor "0"
        UnknownKind, // the kind name is none of the 25
        Range,       // the in-row tolerance is neither "无设置" nor "a-b"
        Record,      // a sub-condition record is not as the builders write it
        NoSets,      // the digit sets that end the content are missing or damaged
        Empty,       // the content has no sub-condition at all
    };
    Kind kind = Kind::Record;
    QString detail; // the offending text
};

// The text shown to the user for a problem of condition row rowNumber
// (1-based).
QString describeProblem(int rowNumber, const ConditionProblem &problem);
