#pragma once

#include "builders/digit_sets.h"
#include "filter/condition_row.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What the user chose in a condition builder, as plain data, and the two
// directions between those choices and a condition row. The builder
// windows only move choices between their controls and these functions, so
// every builder (and anything else that composes rows) writes and reads
// rows the same way.
namespace Builders {

// What the value chooser lists for an edit: the integers start … end, or
// the words of list; pad writes 0 … 9 with a leading "0".
struct ChooserRange
{
    int start = 0;
    int end = -1;
    QString list = {};
    bool pad = false;
};

// A sub-condition of the kind table (KindSub) as a builder page uses it:
// its captions written out, its chooser and object names.
struct SubSpec
{
    QString name; // the record name, also the main box's caption
    ValueForm form = ValueForm::Grid;
    // Captions: the captions of the boxes; GroupType: the eight boxes in
    // the order kGroupType* below.
    QStringList captions;
    // Text, Counted: what the value chooser offers.
    ChooserRange chooser = {};
    // The box checked when the window is new (-1: none); a Choice starts
    // on its first radio.
    int defaultBox = -1;
    // The sub-condition is read against the kind's digit sets (任意位合:
    // only these carry the Vennor category).
    bool usesSets = false;
    // The objectName of the main box, which its other controls extend.
    QString objectName = {};
};

// The eight boxes of 组选类型, in this order.
enum GroupTypeBox {
    kLeopard,    // (A)豹子号
    kPair,       // (B)组三
    kPairRun,    // 带连号
    kPairNoRun,  // 不带连号
    kSix,        // 组六
    kSixRun,     // (C)顺子
    kSixHalfRun, // (D)半顺
    kSixNoRun,   // (E)杂六
    kGroupTypeBoxes
};

// What a builder page offers for a kind, made from the kind table's rows
// (filter/condition_kind.h), which also say what the kind is (single, its
// digit sets, …).
struct KindSpec
{
    ConditionKind kind{};
    // The fixed sub-conditions in page order; empty for entry-list kinds.
    QList<SubSpec> subs;
    // Entry-list kinds (定位复式, 号码组): the record name of every entry
    // and the number of cells of an entry (使用 … 容错, as the entry list
    // shows).
    QString entryName;
    int entryFields = 0;

    bool isEntryList() const { return entryFields > 0; }
    // One sub-condition whose 容错 box is the row's own tolerance flag;
    // these kinds have no in-kind tolerance (本级容错).
    bool single() const { return kindFacts(kind).single; }
    bool hasRange() const { return !single(); }
    // The row carries the digit sets and, with them, a Vennor category.
    bool hasSets() const { return kindFacts(kind).hasSetsPiece(); }
};

// The digit sets of a kind computed from the numbers of its category
// (oldest first); nothing for kinds without sets, for 任意位合 with fewer
// than two draws, and a failure when the draws cannot be read.
std::optional<Result<DigitSets>> computeSets(SetsKind kind, const QStringList &numbers);

// Every kind's page; nullptr only for a number that is no kind.
const KindSpec *kindSpec(ConditionKind kind);

struct SubChoice
{
    bool checked = false; // the main box
    bool keep = true;     // 保留 (else 排除)
    bool tolerant = false;
    QString values;    // Grid, Text, Counted: the value text; Recent: the periods
    QList<bool> boxes; // Captions, GroupType, Counted, Choice: one per caption
    bool once = true;  // Counted: 重复数字算1个 (else 算多个)
};

struct Choices
{
    ConditionKind kind{};
    QList<SubChoice> subs;      // as KindSpec::subs
    QList<QStringList> entries; // entry-list kinds: the rows of the list
    // 本级容错
    bool rangeOn = false;
    int rangeBeg = 0;
    int rangeEnd = 0;
    int category = 0; // kinds that carry a category: the Vennor category index
    DigitSets sets;   // digit-set kinds: the sets shown on the page
    // Digit-set kinds: 随最新开奖更新, the row follows the latest draws.
    bool follows = true;
    // The basis of the sets shown when they are not the newest draws' (a
    // fixed row's own, loaded to be edited), written with them; it may
    // record nothing (a row of an older file). Nothing: the sets are those
    // of the newest draws of the lottery shown.
    std::optional<RowBasis> setsBasis;
};

// The choices a new window starts with (组选类型: the nested boxes as
// described in GroupTypeBox defaults; 已出号码: 排除).
Choices defaultChoices(ConditionKind kind);

// N: counted sub-conditions; M: the tolerant ones among them.
struct Counts
{
    int n = 0;
    int m = 0;
    // A single kind with its 容错 box ticked: the row's own flag, which
    // is no in-kind count (m stays 0).
    bool rowTolerant = false;
};
Counts Recount_Conditions(const Choices &choices);
// The two status panels, which the windows read N and M back from.
QString conditionStatusText(int n);
QString toleranceStatusText(int m);
// The tolerance panel of counts: a single kind whose 容错 box is ticked
// says so ("容错: 整条") instead of "容错: 0个"; it reads back as 0.
QString toleranceStatusText(const Counts &counts);
// The number in a status text ("条件: 3条" → 3); 0 when there is none.
int countFromStatusText(const QString &text);

// A caption without its mark: everything up to the first ")" (or, when
// there is none, the first ".") is cut ("A.3小" → "3小").
QString captionWord(const QString &caption);
// The words of the checked captions, each followed by one blank.
QString Checked_Captions(const QStringList &captions, const QList<bool> &checked);
// The boxes whose caption word occurs in value.
QList<bool> Check_By_Captions(const QStringList &captions, const QString &value);

// The first sub-condition without a value stops the build; later ones are
// not looked at.
class RecordBuilder
{
  public:
    void Add_Sub_Condition(const QString &name, const QString &value, bool keep, bool tolerant);
    void Add_Sub_Condition(const QString &name, const QString &value, const QString &keep,
                           const QString &tolerant);
    // Stops the build with message, unless it has stopped already.
    void refuse(const QString &message);
    bool failed() const { return m_failed; }
    QString message() const { return m_message; }
    // name "~" value (trailing blanks removed) "~" keep "~" tol "&" per record.
    QString content() const;

  private:
    struct Record
    {
        QString name, value, keep, tolerant;
    };
    QList<Record> m_records;
    bool m_failed = false;
    QString m_message;
};

// Why a row was not written: the message as the user sees it.
struct Refusal
{
    QString text;
    QString caption = QStringLiteral("提示");
};

struct WriteRequest
{
    const Choices &choices;
    // N and M as the status panels show them.
    Counts counts;
    // The row's 条件名: the window's caption.
    QString caption;
    // The filter's rows and the row being rewritten (-1 for a new row),
    // for the one rule across rows: a single Vennor category.
    const ConditionList &rows;
    int editedRow = -1;
    // The main draw grid, for the rows that read it (已出号码): a category
    // whose group it does not show is refused, and so is a row that rejects
    // nothing of it. Without it neither is checked for those rows.
    const GridData *drawGrid = nullptr;
    // The lottery drawGrid shows: rows that read the draws record it and
    // the newest issue of drawGrid as their basis (RowBasis); without
    // either they record none.
    QString lottery = {};
};

struct Written
{
    std::optional<ConditionRow> row;
    Refusal refusal; // when there is no row
};

// The row "加入列表"/"保存修改" writes, or why it is refused. A row that,
// run alone as 过滤 runs it, keeps all of 000 … 999 is refused with
// "此条件不会过滤任何号码". A row that reads the draws records its basis:
// 已出号码 always follows them (it reads the grid when it runs), a
// digit-set row as choices.follows says, a fixed one with the basis of
// the sets it is written with.
Written writeRow(const WriteRequest &request);

// The value a sub-condition writes (before trailing blanks are removed).
QString subValue(const SubSpec &spec, const SubChoice &sub, int category);

// Loads a stored row into choices of the same kind. What the content does
// not mention keeps its old state (grids of absent sub-conditions keep
// their marks). Content that does not follow the condition syntax sets
// what it can; loading never fails. follows is the row's own (a row
// without a basis is fixed); the sets are not read back (see setsOf).
void loadChoices(Choices &choices, const ConditionRow &row);

// The three sets of a digit-set row's content ("268^49^01357", before any
// "%"); nothing when its sets piece is not three "^"-joined sets.
std::optional<DigitSets> setsOf(const ConditionRow &row);

} // namespace Builders
