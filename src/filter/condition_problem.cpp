#include "filter/condition_problem.h"

#include "common/quote_piece.h"

QString describeProblem(int rowNumber, const ConditionProblem &problem)
{
    QString reason;
    switch (problem.kind) {
    case ConditionProblem::Kind::Flags: reason = QStringLiteral("使用、保留或容错标志不是 1 或 0"); break;
    case ConditionProblem::Kind::UnknownKind:
        reason = QStringLiteral("条件名“") + quotePiece(problem.detail) + QStringLiteral("”无法识别");
        break;
    case ConditionProblem::Kind::Range:
        reason = QStringLiteral("本级容错“") + quotePiece(problem.detail) + QStringLiteral("”格式不正确");
        break;
    case ConditionProblem::Kind::Record:
        reason = QStringLiteral("条件内容“") + quotePiece(problem.detail) + QStringLiteral("”格式不正确");
        break;
    case ConditionProblem::Kind::NoSets:
        reason = QStringLiteral("条件内容缺少号码集合或号码集合格式不正确");
        break;
    case ConditionProblem::Kind::Empty: reason = QStringLiteral("条件内容为空"); break;
    }
    return QStringLiteral("第") + QString::number(rowNumber) + QStringLiteral("条条件无法使用：") + reason;
}
