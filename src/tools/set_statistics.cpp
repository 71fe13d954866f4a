/*
 * Combines named sets of numbers by intersection or union, finds the sets that hold a given
 * number, and turns a collection into set-list text and back. Nothing is kept between calls: each
 * function works on the collection passed in. Loading reads the lines and hands them to
 * parseSetList; saving checks the whole collection first, lays it out with setListLines and writes
 * once at the end. The name checks share the character tests at the top, so a name that
 * checkSetName accepts also passes the name tests of saveSetList.
 */
#include "tools/set_statistics.h"

#include "attributes/get_fun_class.h"
#include "common/quote_piece.h"
#include "common/text_file.h"
#include "filter/number_file.h"
#include "filter/number_sets.h"

#include <QSet>

namespace {

// Layout only: the parser adds number lines to the current set until the next header, however many
// numbers a line holds.
constexpr int kNumbersPerFileLine = 10;

// Compares without trimming. The parser trims the flags before asking, while saving does not, so a
// flag such as " 1" is refused there.
bool isFlag(const QString &text)
{
    return text == u"1" || text == u"0";
}

// A character the header line "{use,name,keep,tolerant}" cannot hold back:
// the comma separates the fields, a line break ends the header, the braces
// frame it (a reader that strips them by position would keep one).
bool unfitForHeader(QChar c)
{
    return c == u',' || c == u'{' || c == u'}' || c.category() == QChar::Other_Control;
}

// Tests by a round trip: text that does not come back identical would also be changed by saving
// and loading.
bool gbkKeeps(const QString &text)
{
    return TextFile::decodeGbk(TextFile::encodeGbk(text)) == text;
}

// The comparison is exact and case-sensitive, so "a" and "A" can stand side by side.
bool nameTaken(const QString &name, const SetCollection &sets)
{
    for (const NumberSetEntry &s : sets)
        if (s.name == name)
            return true;
    return false;
}

Failure fileError(int line, const QString &what, const QString &text)
{
    // The two-string arg fills %2 and %3 in one pass, so a percent sign in the quoted file text is
    // not taken for a placeholder.
    return Failure(QStringLiteral("集合列表文件第 %1 行%2: \"%3\"").arg(line).arg(what, quotePiece(text)));
}

} // namespace

Result<QStringList> intersectSets(const SetCollection &sets, SetTolerance tolerance)
{
    // The sets are bases of the drawn numbers themselves: no Vennor offset.
    QList<IntersectionBase> bases;
    bases.reserve(sets.size());
    for (const NumberSetEntry &s : sets)
        bases.append({s.name, categoryText(0), s.numbers, s.use, s.keep, s.tolerant});
    // The tolerance is handed over even when its switch is off; intersectBases gets the switch
    // together with both bounds.
    const IntersectionOutcome outcome =
        intersectBases(bases, {}, IntersectionTolerance{tolerance.on, tolerance.beg, tolerance.end});
    if (outcome.status != IntersectionOutcome::Status::Done)
        return Failure(outcome.message);
    return outcome.numbers;
}

QStringList unionSets(const SetCollection &sets)
{
    // The list keeps the order and the hash set answers "already there?" quickly. {012, 345}
    // followed by {345, 678} gives 012, 345, 678.
    QStringList out;
    QSet<QString> seen;
    for (const NumberSetEntry &s : sets) {
        if (s.use != u"1")
            continue;
        for (const QString &n : s.numbers)
            if (!seen.contains(n)) {
                seen.insert(n);
                out.append(n);
            }
    }
    return out;
}

SetFindOutcome findInSets(const SetCollection &sets, const QString &number)
{
    SetFindOutcome out;
    // Only the length is tested. Three characters that are not digits pass and are then searched
    // for like any number.
    if (number.size() != 3) {
        out.status = SetFindOutcome::Status::BadNumber;
        out.message = QStringLiteral("请正确输入要查询的号码!");
        out.caption = QStringLiteral("提示");
        return out;
    }
    // This looks at the list, not at the flags: sets that are all switched off lead to NotFound
    // below instead.
    if (sets.isEmpty()) {
        out.status = SetFindOutcome::Status::NoSets;
        out.message = QStringLiteral("请限定交集数据!");
        out.caption = QStringLiteral("提示");
        return out;
    }
    // Each set in use adds its name at most once, even when it lists the number several times.
    QStringList names;
    for (const NumberSetEntry &s : sets)
        if (s.use == u"1" && s.numbers.contains(number))
            names.append(u'[' + s.name + u']');
    if (names.isEmpty()) {
        out.status = SetFindOutcome::Status::NotFound;
        out.message = QStringLiteral("您要查找的号码 ") + number + QStringLiteral(" 在集合列表中没有找到!");
        out.caption = QStringLiteral("提醒");
        return out;
    }
    // The status still has its default Found here. The empty strings become blank lines in the
    // memo, and the names share the last line, as in "[A], [B]".
    out.lines = {QStringLiteral("您要查找的号码：") + number, QString(), QStringLiteral("存在于下列集合中："),
                 QString(), names.join(QStringLiteral(", "))};
    return out;
}

Status checkSetName(const QString &name, const SetCollection &sets)
{
    // The order of the tests decides which message a name with several faults gets.
    if (name.isEmpty())
        return Failure(QStringLiteral("请输入集合名称!"));
    if (nameTaken(name, sets))
        return Failure(QStringLiteral("集合名称重复!"));
    for (QChar c : name)
        if (unfitForHeader(c))
            return Failure(QStringLiteral("集合名称不能含有逗号、花括号或换行!"));
    if (!gbkKeeps(name))
        return Failure(QStringLiteral("集合名称含有无法保存的字符!"));
    return success();
}

QString setNameForFile(const QString &fileName, const SetCollection &sets)
{
    // Cuts at the first dot, not the last: "a.b.txt" gives "a".
    QString base = fileName.section(u'.', 0, 0);
    for (QChar &c : base)
        if (unfitForHeader(c))
            c = u'_';
    if (!gbkKeeps(base)) {
        // Testing one QChar at a time confines the "_" to what GBK cannot hold. A character
        // outside the basic plane is two QChars, so its halves are tested separately.
        QString kept;
        for (QChar c : base)
            kept += gbkKeeps(QString(c)) ? c : QChar(u'_');
        base = kept;
    }
    if (!nameTaken(base, sets))
        return base;
    // Ends because the collection is finite: with "A" and "A(1)" taken, the result is "A(2)". The
    // suffix is plain ASCII without commas or braces, so it cannot spoil the cleaned name.
    for (int k = 1;; ++k) {
        const QString candidate = base + u'(' + QString::number(k) + u')';
        if (!nameTaken(candidate, sets))
            return candidate;
    }
}

QStringList setListLines(const SetCollection &sets)
{
    QStringList lines;
    for (const NumberSetEntry &s : sets) {
        // The parser finds the fields by position, so this order must match the one in
        // parseSetList. No value is checked or escaped here; saveSetList does the checking
        // beforehand.
        lines.append(u'{' + s.use + u',' + s.name + u',' + s.keep + u',' + s.tolerant + u'}');
        lines.append(Write_Number_Lines(s.numbers, kNumbersPerFileLine));
    }
    return lines;
}

Status saveSetList(const QString &path, const SetCollection &sets)
{
    for (const NumberSetEntry &s : sets) {
        const QString quoted = QStringLiteral("集合 \"") + quotePiece(s.name) + QStringLiteral("\" ");
        if (!isFlag(s.use) || !isFlag(s.keep) || !isFlag(s.tolerant))
            return Failure(quoted + QStringLiteral("的标记有误，未保存"));
        // Braces may pass here although checkSetName refuses them: the parser removes just the
        // first and last character of the header, so "{1,a}b,1,0}" still yields the name "a}b".
        for (QChar c : s.name)
            if (c == u',' || c.category() == QChar::Other_Control)
                return Failure(quoted + QStringLiteral("的名称含有逗号或换行，未保存"));
        if (!gbkKeeps(s.name))
            return Failure(quoted + QStringLiteral("的名称含有无法保存的字符，未保存"));
        for (const QString &n : s.numbers) {
            // A number is read back as one blank-free piece of a line that
            // does not start a header.
            bool fits = !n.isEmpty() && !n.startsWith(u'{') && gbkKeeps(n);
            // A blank would split the number into two pieces on reading, and a line break would
            // move its tail to another line.
            for (QChar c : n)
                if (c == u' ' || c == u'\r' || c == u'\n')
                    fits = false;
            // The trimmed test also catches a number made of other white space, such as a single
            // tab, which could leave a line that the parser skips as blank.
            if (!fits || n.trimmed().isEmpty())
                return Failure(quoted + QStringLiteral("的号码 \"") + quotePiece(n) +
                               QStringLiteral("\" 无法保存"));
        }
    }
    QStringList lines = setListLines(sets);
    // GBK bytes can happen to be valid UTF-8 (隆 is C2 A1, which UTF-8
    // reads as ¡), and a file that is valid UTF-8 is read as UTF-8. A last
    // line holding an ideographic space, blank to the reader, makes such a
    // file invalid UTF-8, so that it is read as the GBK it is.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += TextFile::encodeGbk(line) + "\r\n";
    // When both decodings agree, no marker is needed. Otherwise the added character is A1 A1 in
    // GBK, and A1 cannot start a UTF-8 sequence.
    if (TextFile::decode(bytes) != TextFile::decodeGbk(bytes))
        lines.append(QString(QChar(0x3000)));
    return TextFile::writeLines(path, lines);
}

Result<SetCollection> parseSetList(const QStringList &lines)
{
    SetCollection sets;
    bool inSet = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        // Counted from the index, so skipped blank lines still count and messages give the
        // position in the file.
        const int lineNumber = i + 1;
        if (line.trimmed().isEmpty())
            continue;
        // The brace must be the very first character; a line with blanks before it is not taken as
        // a header.
        if (line.startsWith(u'{')) {
            const QString header = line.trimmed();
            if (!header.endsWith(u'}'))
                return fileError(lineNumber, QStringLiteral("的集合标题不完整"), line);
            // Drops the two braces: "{1,A,1,0}" becomes "1,A,1,0". A bare "{}" leaves one empty
            // field and fails the count below.
            const QStringList fields = header.mid(1, header.size() - 2).split(u',');
            if (fields.size() != 4)
                return fileError(lineNumber, QStringLiteral("的集合标题应有四项"), line);
            NumberSetEntry set;
            set.use = fields[0].trimmed();
            // The name is not trimmed, unlike the flags, so blanks at its ends survive saving and
            // loading.
            set.name = fields[1];
            set.keep = fields[2].trimmed();
            set.tolerant = fields[3].trimmed();
            if (!isFlag(set.use) || !isFlag(set.keep) || !isFlag(set.tolerant))
                return fileError(lineNumber, QStringLiteral("的集合标记应为 1 或 0"), line);
            // Appended while still without numbers; the lines that follow fill it through
            // sets.last().
            sets.append(set);
            inSet = true;
            continue;
        }
        if (!inSet)
            return fileError(lineNumber, QStringLiteral("不是集合标题，不是集合列表文件"), line);
        sets.last().numbers.append(Get_Fun_Class::Split_Str(QStringLiteral(" "), line));
    }
    // Reached with no set when there were no lines or just blank ones, since any other first line
    // is a header or an error.
    if (sets.isEmpty())
        return Failure(QStringLiteral("集合列表文件中没有集合"));
    return sets;
}

Result<SetCollection> loadSetList(const QString &path)
{
    const Result<QStringList> lines = TextFile::readLines(path);
    if (!lines)
        return Failure(lines.error());
    Result<SetCollection> sets = parseSetList(*lines);
    // The parser knows only lines, so the path is put in front of its message here.
    if (!sets)
        return Failure(path + QStringLiteral(": ") + sets.error());
    return sets;
}
