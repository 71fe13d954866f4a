#pragma once

#include "common/grid_data.h"
#include "filter/evaluators.h"

#include <QString>
#include <optional>

// The evaluator of a condition kind read plainly from the rules, one number
// at a time; nothing when the content cannot be read (problem says why).
// number: 0 … 999.
std::optional<bool> referenceEvaluate(ConditionKind kind, int number, const QString &rangeText,
                                      const QString &content, const GridData &drawGrid,
                                      ConditionProblem::Kind *problem = nullptr);
// The same for all of 000 … 999 at once, or only for every stride-th
// number from offset on (the others are left out of the set).
std::optional<NumberSet> referenceNumbers(ConditionKind kind, const QString &rangeText,
                                          const QString &content, const GridData &drawGrid,
                                          ConditionProblem::Kind *problem = nullptr, int stride = 1,
                                          int offset = 0);
