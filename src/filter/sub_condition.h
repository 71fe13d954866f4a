#pragma once

#include <QtGlobal>

// What one sub-condition of a kind is, as one compile-time row of the kind
// table (filter/condition_kind.h): the record name the builders write,
// how the content reader and the evaluators test it, and how a builder
// page offers its value. The grammar, the builders' pages and the test
// samples are all made from these rows.

namespace ConditionContent {

// What the number's token is made of, per sub-condition.
enum class Tok : quint8 {
    GroupType,     // 1
    Sum,           // 6
    OrderCode,     // 12
    ShapeCodeName, // 13
    SortedDigit,   // 2: param 0 smallest, 1 middle, 2 largest
    TwoClass,      // 3, 4, 5: param = mode; counted or per position
    Digit,         // 7: param = position
    Value,         // 10, 11: param = suffix (ValueSuffix)
    RoadCount,     // 14: param = route 0, 1, 2
    RoadCounts,    // 14 组选排列
    RoadPositions, // 14 直选排列
    RoadShape,     // 14 形态
    SizeCount,     // 15: param 0 大, 1 中, 2 小
    SizeCounted,   // 15 组选排列
    SizePositions, // 15 直选排列
    SizeShape,     // 15 形态
    SetCount,      // 16-18, 21: param = set index
    ClassCounted,  // 16-18 组选排列, 21 复隔中
    ClassOrdered,  // 16-18 直选排列
    ClassShape,    // 16-18, 21 形态
    PairSum,       // 19: param = pair
    PairSumMod,    // 20: param = pair
    Difference,    // 22: param = pair, signed
    AbsDifference, // 22: param = pair
    BiasTwo,       // 23 二细分
    BiasThree,     // 23 三细分
    BiasClass,     // 23 偏态细分
    PairText,      // 24: param = pair
};

// How a sub-condition decides that the number matches.
enum class Test : quint8 {
    Word,         // the token is a whole blank-separated word of the value
    Substring,    // the token occurs anywhere in the value
    PositionHits, // 8 定位复式
    GroupHits,    // 9 号码组
    MultiValue,   // 19 任意两码和, 21 任意位合, 22 任意位差: param = candidates
    PairCodes,    // 21 任意位合二码 (param 0), 24 任意二码 (param 1)
};

enum Candidates { PairSums, PairSumModsSorted, AbsDifferences };
enum ValueSuffix { Plain, Size, Parity, Prime, Size3, Road };

} // namespace ConditionContent

// How the value of a sub-condition is chosen on its page.
enum class ValueForm : quint8 {
    Grid,      // a value grid: the chosen values, blank-separated
    Captions,  // a set of check boxes: the words of the checked captions
    Text,      // an edit the value chooser fills
    GroupType, // 组选类型: its nested boxes
    Recent,    // 已出号码: the number of recent draws
    Choice,    // a radio pair: the word of the chosen one
    Counted,   // an edit with 出现个数 boxes and 重复数字算1个/算多个:
               // text "^" counts "^" once
    Entries,   // 定位复式, 号码组: a list of entries, each one record
};

// How a sub-condition's captions are made of its words.
enum class CaptionForm : quint8 {
    Words,         // the words as they are
    Lettered,      // "A." … before each word (组选排列 of 012路, 大中小)
    ClassPatterns, // three class names: their ten 组选排列 patterns, lettered
    Ordered,       // three class names: their 27 直选排列 words, "a." … "＆."
};

// The values a grid shows or the value chooser offers: the integers
// start … end, or the blank-separated words of list; pad writes 0 … 9
// with a leading "0".
struct ValueRange
{
    int start = 0;
    int end = -1;
    const char16_t *list = nullptr;
    bool pad = false;
};

struct KindSub
{
    // The record name, also the caption of the sub-condition's main box.
    const char16_t *name = u"";
    // What the number's token is and how it is compared with the value.
    ConditionContent::Tok tok = ConditionContent::Tok::Sum;
    ConditionContent::Test test = ConditionContent::Test::Word;
    quint8 param = 0;
    bool counted = false;
    // The reader takes a record of any name the kind's other
    // sub-conditions do not claim as this one.
    bool anyName = false;

    // How the builder page offers the value.
    ValueForm form = ValueForm::Grid;
    // Captions, Choice, Counted, GroupType: the blank-separated words the
    // captions are made of, as captionForm says.
    const char16_t *captions = u"";
    CaptionForm captionForm = CaptionForm::Words;
    // Grid: the values of the grid; Text, Counted: what the value chooser
    // offers.
    ValueRange values = {};
    // The box checked when the window is new (-1: none); a Choice starts
    // on its first radio.
    int defaultBox = -1;
    // Read against the kind's digit sets (任意位合: only these carry the
    // Vennor category).
    bool usesSets = false;
    // Entries: the cells of an entry (使用 … 容错, as the entry list shows).
    int entryFields = 0;
    // The objectName of the main box, which its other controls extend
    // ("_1", "_Err", …); nullptr: the page's name and the sub-condition's
    // number in the page ("P_Cmd_2_01_03").
    const char *objectName = nullptr;
};
