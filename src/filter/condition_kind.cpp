/*
 * Translates between a kind and its stored name by reading the one shared table in both
 * directions.
 */
#include "filter/condition_kind.h"

std::optional<ConditionKind> Kind_Of_Name(const QString &name)
{
    for (const ConditionKindFacts &facts : kConditionKinds)
        if (name == QStringView(facts.name))
            return facts.kind;
    return std::nullopt;
}

QString kindName(ConditionKind kind)
{
    return QString::fromUtf16(kindFacts(kind).name);
}
