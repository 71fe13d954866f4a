#include "filter/condition_content.h"

#include "filter/condition_row.h"
#include "session/draw_grid.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <optional>

namespace ConditionContent {

namespace {

// A non-negative decimal integer, nothing else (blanks around it allowed).
std::optional<int> wholeNumber(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toInt();
}

std::optional<int> integer(QStringView text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// The fields between separators, empty ones kept: the positions of the
// fields carry their meaning. Read in place; the first N are kept, count
// says how many there are.
template <size_t N> struct Fields
{
    std::array<QStringView, N> at;
    qsizetype count = 0;
};

template <size_t N> Fields<N> fieldsOf(QStringView text, char16_t separator)
{
    Fields<N> f;
    const char16_t *const end = text.utf16() + text.size();
    const char16_t *start = text.utf16();
    for (const char16_t *p = start;; ++p) {
        if (p != end && *p != separator)
            continue;
        if (f.count < qsizetype(N))
            f.at[size_t(f.count)] = QStringView(start, p - start);
        ++f.count;
        if (p == end)
            return f;
        start = p + 1;
    }
}

// The sub-condition a record name reads as: the kind's sub-condition of
// that name, else the one that takes any other name; nothing when the kind
// has neither.
const KindSub *ruleFor(ConditionKind kind, QStringView name)
{
    const KindSub *anyName = nullptr;
    for (const KindSub &sub : kindFacts(kind).subs) {
        if (name == QStringView(sub.name))
            return &sub;
        if (sub.anyName)
            anyName = &sub;
    }
    return anyName;
}

bool isFlag(QStringView s)
{
    return s == u"1" || s == u"0";
}

// Split_Str without copies: the pieces between separators that are not
// blank (blank: only spaces and control characters), untrimmed.
std::vector<QStringView> nonBlankPieces(QStringView text, QChar separator)
{
    std::vector<QStringView> out;
    out.reserve(8);
    // Read in place, character by character: splitting would first make a
    // list of every piece, and a tokenizer costs more than the few
    // characters of a record.
    const char16_t *const end = text.utf16() + text.size();
    const char16_t sep = separator.unicode();
    const char16_t *start = text.utf16();
    for (const char16_t *p = start;; ++p) {
        if (p != end && *p != sep)
            continue;
        if (std::any_of(start, p, [](char16_t c) { return c > 0x20; }))
            out.emplace_back(start, p - start);
        if (p == end)
            break;
        start = p + 1;
    }
    return out;
}

// The value forms made of "^" fields; false when the value lacks them.
bool readValueFields(const KindSub &rule, SubCondition &sc)
{
    if (rule.test == Test::PositionHits) {
        const Fields<3> f = fieldsOf<3>(sc.value, u'^');
        if (f.count != 3)
            return false;
        const Fields<2> bsg = fieldsOf<2>(f.at[1], u'/');
        if (bsg.count < 3)
            return false;
        sc.skipped = f.at[0] == u"0";
        sc.parts[0] = bsg.at[0].toString();
        sc.parts[1] = bsg.at[1].toString();
        // Everything behind the second "/" belongs to the units.
        sc.parts[2] = f.at[1].mid(bsg.at[0].size() + bsg.at[1].size() + 2).toString();
        sc.counts = f.at[2].toString();
        return true;
    }
    if (rule.test == Test::GroupHits) {
        const Fields<4> f = fieldsOf<4>(sc.value, u'^');
        if (f.count != 4)
            return false;
        sc.skipped = f.at[0] == u"0";
        sc.parts[0] = f.at[1].toString();
        sc.counts = f.at[2].toString();
        sc.once = f.at[3] == u"1";
        return true;
    }
    if (rule.test == Test::MultiValue) {
        const Fields<3> f = fieldsOf<3>(sc.value, u'^');
        if (f.count != 3)
            return false;
        sc.parts[0] = f.at[0].toString();
        sc.counts = f.at[1].toString();
        sc.once = f.at[2] == u"1";
        return true;
    }
    return true;
}

TypedFailure<ConditionProblem> fail(ConditionProblem::Kind kind, const QString &detail)
{
    return failureOf(ConditionProblem{kind, detail});
}

// The number of draws an 已出号码 period text asks for. The builder writes
// the period combo's text as typed: the whole number it starts with counts
// ("30", " 30", "30期", full-width digits too); a text without one, the
// empty period among them, asks for no draws.
qint64 periodCount(QStringView text)
{
    text = text.trimmed();
    qint64 n = 0;
    for (QChar c : text) {
        if (c.category() != QChar::Number_DecimalDigit)
            break;
        // More draws than any grid holds mean "all of them".
        n = std::min<qint64>(n * 10 + c.digitValue(), 1000000000);
    }
    return n;
}

// The number the three cells of a group spell on a draw row: one digit
// each, or any split of three digits over the cells; -1 for anything else.
int cellsNumber(const GridData &grid, int row, int col)
{
    // The usual row: a digit in each cell, read without making its text.
    const int a = grid.digitAt(row, col), b = grid.digitAt(row, col + 1), c = grid.digitAt(row, col + 2);
    if (a >= 0 && b >= 0 && c >= 0)
        return a * 100 + b * 10 + c;
    int value = 0;
    int digits = 0;
    for (int k = 0; k < 3; ++k) {
        // Read through a const text: iterating a temporary would copy it.
        const QString cell = grid.cell(row, col + k);
        for (QChar ch : cell) {
            if (ch < u'0' || ch > u'9' || ++digits > 3)
                return -1;
            value = value * 10 + (ch.unicode() - u'0');
        }
    }
    return digits == 3 ? value : -1;
}

// 已出号码: the numbers among the last N values of a category in the draw
// grid, newest draw first, never above the first draw row. The value is
// period "^" category; the builder appends the category last, so it is
// read after the last "^".
bool readRecent(const SubCondition &sc, const GridData &grid, ParsedCondition &pc)
{
    const qsizetype caret = sc.value.lastIndexOf(u'^');
    if (caret < 0)
        return false;
    const std::optional<int> category = integer(QStringView(sc.value).mid(caret + 1));
    if (!category)
        return false;
    const qint64 periods = periodCount(QStringView(sc.value).left(caret));
    pc.recentPeriods = periods;
    pc.recentCategory = *category;
    // Categories beyond the grid's groups read empty cells and find nothing.
    if (*category < 0 || *category > kVennorGroups)
        return true;
    const int col = Group_First_Col(*category);
    const qint64 newest = DrawGrid::newestDrawRow(grid);
    for (qint64 row = newest; row >= DrawGrid::kHeaderRows && row > newest - periods; --row)
        if (const int value = cellsNumber(grid, int(row), col); value >= 0)
            pc.recent.set(size_t(value));
    return true;
}

} // namespace

QString shapeLetter(const QString &countsText)
{
    if (countsText.contains(u'3'))
        return QStringLiteral("a");
    return countsText.contains(u'2') ? QStringLiteral("b") : QStringLiteral("c");
}

QString countedName(int x, int y, int z, const QString &nx, const QString &ny, const QString &nz)
{
    QString out;
    if (x > 0)
        out += QString::number(x) + nx;
    if (y > 0)
        out += QString::number(y) + ny;
    if (z > 0)
        out += QString::number(z) + nz;
    return out;
}

QString countsText(int a, int b, int c)
{
    return QString::number(a) + QString::number(b) + QString::number(c);
}

ClassLetters classLettersOf(SetsKind sets)
{
    if (sets == SetsKind::LinGuChuan)
        return {u"邻", u"孤", u"传"};
    if (sets == SetsKind::ReWenLeng)
        return {u"热", u"温", u"冷"};
    return {u"复", u"隔", u"中"};
}

Result<ParsedCondition, ConditionProblem> parse(ConditionKind kind, const QString &rangeText,
                                                const QString &content, const GridData &grid)
{
    ParsedCondition pc;
    using K = ConditionProblem::Kind;
    if (!isKnownKind(kind))
        return fail(K::UnknownKind, kindName(kind));
    pc.kind = kind;
    const ConditionKindFacts &facts = kindFacts(kind);

    std::vector<QStringView> pieces = nonBlankPieces(content, u'&');
    if (facts.hasSetsPiece()) {
        // Without its sets the last record would be taken for them and
        // every record would be read against the wrong digits.
        if (pieces.empty() || pieces.back().contains(u'~'))
            return fail(K::NoSets, content);
        const QString setsPiece = pieces.back().toString();
        pieces.pop_back();
        const Fields<3> sets = fieldsOf<3>(setsPiece, u'^');
        if (sets.count != 3)
            return fail(K::NoSets, setsPiece);
        pc.sets[0] = sets.at[0].toString();
        pc.sets[1] = sets.at[1].toString();
        const qsizetype percent = sets.at[2].indexOf(u'%');
        pc.sets[2] = (percent < 0 ? sets.at[2] : sets.at[2].left(percent)).toString();
        // The sets are digits; anything else is a damaged piece whose
        // characters would silently class digits wrongly.
        for (size_t i = 0; i < 3; ++i)
            for (QChar c : pc.sets[i]) {
                if (c < u'0' || c > u'9')
                    return fail(K::NoSets, setsPiece);
                pc.setMasks[i] |= quint16(1u << (c.unicode() - u'0'));
            }
    }
    // Single kinds read their first record only.
    if (facts.single && pieces.size() > 1)
        pieces.resize(1);
    if (pieces.empty())
        return fail(K::Empty, content);

    if (!facts.single) {
        const QString range = rangeText.trimmed();
        if (range != QStringLiteral("无设置")) {
            const qsizetype dash = range.indexOf(u'-');
            const std::optional<int> beg =
                dash < 0 ? std::nullopt : wholeNumber(QStringView(range).left(dash));
            const std::optional<int> end =
                dash < 0 ? std::nullopt : wholeNumber(QStringView(range).mid(dash + 1));
            if (!beg || !end)
                return fail(K::Range, rangeText);
            pc.beg = *beg;
            pc.end = *end;
        }
    }

    pc.subs.reserve(pieces.size());
    for (QStringView piece : pieces) {
        // Four fields, or a lost one would shift the others into the wrong
        // meaning (a value lost makes the keep flag the value).
        const std::vector<QStringView> f = nonBlankPieces(piece, u'~');
        if (f.size() != 4 || !isFlag(f[2]) || !isFlag(f[3]))
            return fail(K::Record, piece.toString());
        const KindSub *rule = ruleFor(kind, f[0]);
        if (!rule)
            return fail(K::Record, piece.toString());
        SubCondition sc;
        sc.tok = rule->tok;
        sc.test = rule->test;
        sc.param = rule->param;
        sc.counted = rule->counted;
        sc.value = f[1].toString();
        sc.keep = f[2] == u"1";
        sc.tolerant = f[3] == u"1";
        if (!readValueFields(*rule, sc))
            return fail(K::Record, piece.toString());
        if (facts.readsDrawGrid && !readRecent(sc, grid, pc))
            return fail(K::Record, piece.toString());
        pc.subs.push_back(std::move(sc));
    }
    return pc;
}

std::vector<int> recentSeries(const GridData &drawGrid, int category)
{
    const int draws = std::max(0, DrawGrid::drawCount(drawGrid));
    std::vector<int> series(size_t(draws), -1);
    if (category < 0 || category > kVennorGroups)
        return series;
    const int col = Group_First_Col(category);
    for (int i = 0; i < draws; ++i)
        series[size_t(i)] = cellsNumber(drawGrid, DrawGrid::kHeaderRows + i, col);
    return series;
}

} // namespace ConditionContent
