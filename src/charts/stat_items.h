#pragma once

#include <QString>
#include <QStringList>

// The attribute items of the missing-value statistics. An item's type is
// its 1-based position in Stat_Item_Names.
namespace StatItems {

constexpr int kItemCount = 61;

const QStringList &Stat_Item_Names();
QString itemName(int type);

// Items whose value for one draw is several blank-separated words.
bool isMultiValued(int type);

// The value text of item `type` for the digits a (百), b (十), c (个).
// Empty where the item has no value (type 30, and the 组六/组三 codes of
// numbers of the other shape).
QString itemValue(int type, int a, int b, int c);

} // namespace StatItems
