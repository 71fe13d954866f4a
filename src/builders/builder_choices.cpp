#include "builders/builder_choices.h"

#include "attributes/get_fun_class.h"
#include "builders/row_renewal.h"
#include "filter/filter_run.h"

#include <array>

namespace Builders {

namespace {

using Fun = Get_Fun_Class;

// Splits on spaces, so a caption written this way can't contain one.
QStringList words(const char16_t *text)
{
    return QString::fromUtf16(text).split(u' ', Qt::SkipEmptyParts);
}

// The ten 组选排列 patterns over three classes x, y, z.
QStringList groupPatterns(const QStringList &patterns)
{
    QStringList out;
    for (int i = 0; i < patterns.size(); ++i)
        out.append(QChar(u'A' + i) + QStringLiteral(".") + patterns.at(i));
    return out;
}

// A class with count zero is left out of the word: for 复, 隔, 中 the shape 210 becomes "B.2复1隔" and
// 300 becomes "A.3复".
QStringList classPatterns(const QString &x, const QString &y, const QString &z)
{
    // Counts of x, y, z: 300 210 201 120 111 102 030 021 012 003.
    const char *shapes[] = {"300", "210", "201", "120", "111", "102", "030", "021", "012", "003"};
    const QString names[] = {x, y, z};
    QStringList out;
    for (const char *shape : shapes) {
        QString p;
        for (int i = 0; i < 3; ++i)
            if (shape[i] != '0')
                p += QChar(u'0' + (shape[i] - '0')) + names[i];
        out.append(p);
    }
    return groupPatterns(out);
}

// The 27 直选排列 words, first position most significant; the 27th is
// marked with the full-width "＆".
QStringList orderedWords(const QStringList &classes)
{
    QStringList out;
    // The index is read as a three-digit number in base 3. For i = 5 the digits are 0, 1, 2, so
    // the classes 复, 隔, 中 give "f.复隔中". The letters run out at i = 25, which leaves 26 for the
    // special mark.
    for (int i = 0; i < 27; ++i) {
        const QString mark = i < 26 ? QString(QChar(u'a' + i)) : QStringLiteral("＆");
        out.append(mark + u'.' + classes.at(i / 9) + classes.at(i / 3 % 3) + classes.at(i % 3));
    }
    return out;
}

// The captions of a sub-condition, written out as its caption form says.
QStringList captionsOf(const KindSub &sub)
{
    const QStringList w = words(sub.captions);
    switch (sub.captionForm) {
    case CaptionForm::Words: return w;
    case CaptionForm::Lettered: return groupPatterns(w);
    case CaptionForm::ClassPatterns: return classPatterns(w.value(0), w.value(1), w.value(2));
    case CaptionForm::Ordered: return orderedWords(w);
    }
    return w;
}

KindSpec specOf(const ConditionKindFacts &facts)
{
    KindSpec spec;
    spec.kind = facts.kind;
    for (size_t i = 0; i < facts.subs.size(); ++i) {
        const KindSub &sub = facts.subs[i];
        if (sub.form == ValueForm::Entries) {
            spec.entryName = QString::fromUtf16(sub.name);
            spec.entryFields = sub.entryFields;
            continue;
        }
        SubSpec s;
        s.name = QString::fromUtf16(sub.name);
        s.form = sub.form;
        s.captions = captionsOf(sub);
        if (sub.form == ValueForm::Text || sub.form == ValueForm::Counted)
            s.chooser = {sub.values.start, sub.values.end,
                         sub.values.list ? QString::fromUtf16(sub.values.list) : QString(), sub.values.pad};
        s.defaultBox = sub.defaultBox;
        s.usesSets = sub.usesSets;
        s.objectName = sub.objectName ? QString::fromLatin1(sub.objectName)
                                      : QString(QLatin1String(facts.builderPage) + u'_' +
                                                QString::number(int(i) + 1).rightJustified(2, u'0'));
        spec.subs.append(s);
    }
    return spec;
}

// Written into the third part of the counts cell when no range is set, and compared literally by
// loadChoices. Changing the text would make rows saved with the old one load as if a range were
// on.
const QString kNoRange = QStringLiteral("无设置");

bool isFlagOne(const QString &s)
{
    return s == u"1";
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Checked_Captions leaves a space after each word, the last one included; this removes it before
// the value goes into a record. Leading spaces stay.
QString trimRight(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// The fields of a record; missing fields are empty.
QStringList recordFields(const QString &record)
{
    QStringList f = Fun::Split_Str(QStringLiteral("~"), record);
    while (f.size() < 4)
        f.append(QString());
    return f;
}

void setKeepTol(SubChoice &sub, const QString &keep, const QString &tol)
{
    // Set_Keep_Tol; a field the content lacks changes nothing.
    if (!keep.isEmpty())
        sub.keep = isFlagOne(keep);
    if (!tol.isEmpty())
        sub.tolerant = isFlagOne(tol);
}

// Writes the parent boxes only through their children: 组三 with both children gives "组三_连 组三_不连 ".
// A parent with no child ticked adds nothing, and if the whole value stays empty RecordBuilder
// refuses it. Boxes past the end of the list count as unticked.
QString groupTypeValue(const QList<bool> &b)
{
    auto on = [&b](int i) { return i < b.size() && b.at(i); };
    QString v;
    if (on(kLeopard))
        v += QStringLiteral("豹子号 ");
    if (on(kPair)) {
        if (on(kPairRun))
            v += QStringLiteral("组三_连 ");
        if (on(kPairNoRun))
            v += QStringLiteral("组三_不连 ");
    }
    if (on(kSix)) {
        const QStringList six = words(u"(C)顺子 (D)半顺 (E)杂六");
        v += Checked_Captions(six, {on(kSixRun), on(kSixHalfRun), on(kSixNoRun)});
    }
    return v;
}

// The reverse of groupTypeValue. Both 组三 words contain "组三", which is enough to set that parent,
// while the 组六 parent has no word of its own and is set if one of its three children appears.
// Children of an unset parent keep their earlier state.
void loadGroupType(SubChoice &sub, const QString &value)
{
    sub.boxes.resize(kGroupTypeBoxes);
    sub.boxes[kLeopard] = value.contains(u"豹子号");
    sub.boxes[kPair] = value.contains(u"组三");
    if (sub.boxes[kPair]) {
        sub.boxes[kPairRun] = value.contains(u"组三_连");
        sub.boxes[kPairNoRun] = value.contains(u"组三_不连");
    }
    sub.boxes[kSix] = value.contains(u"顺子") || value.contains(u"半顺") || value.contains(u"杂六");
    if (sub.boxes[kSix]) {
        sub.boxes[kSixRun] = value.contains(u"顺子");
        sub.boxes[kSixHalfRun] = value.contains(u"半顺");
        sub.boxes[kSixNoRun] = value.contains(u"杂六");
    }
}

// Rows of 已出号码 and of the digit-set kinds carry their Vennor category;
// 任意位合 only with a sub-condition that reads the sets.
bool carriesCategory(const KindSpec &spec, const Choices &choices)
{
    const ConditionKindFacts &facts = kindFacts(spec.kind);
    if (facts.readsDrawGrid)
        return true;
    if (!facts.hasSetsPiece())
        return false;
    for (int i = 0; i < spec.subs.size() && i < choices.subs.size(); ++i)
        if (spec.subs.at(i).usesSets && choices.subs.at(i).checked)
            return true;
    return false;
}

} // namespace

// An empty optional means the kind has no sets to compute, which a caller has to tell apart from a
// Result that reports an error.
std::optional<Result<DigitSets>> computeSets(SetsKind kind, const QStringList &numbers)
{
    switch (kind) {
    case SetsKind::None: return std::nullopt;
    case SetsKind::FuGeZhong: return Result<DigitSets>(fuGeZhong(numbers));
    case SetsKind::LinGuChuan: return Result<DigitSets>(linGuChuan(numbers));
    case SetsKind::ReWenLeng: return Result<DigitSets>(reWenLeng(numbers));
    case SetsKind::PairSumTail: return pairSumTailFuGeZhong(numbers);
    }
    return std::nullopt;
}

const KindSpec *kindSpec(ConditionKind kind)
{
    static const std::array<KindSpec, kKindCount> specs = [] {
        std::array<KindSpec, kKindCount> all;
        for (size_t i = 0; i < kConditionKinds.size(); ++i)
            all[i] = specOf(kConditionKinds[i]);
        return all;
    }();
    return isKnownKind(kind) ? &specs[size_t(kindNumber(kind) - 1)] : nullptr;
}

// Appends one SubChoice per SubSpec in the same order, with as many boxes as captions. A kind
// without a spec, or an entry list, comes back with no sub-conditions.
Choices defaultChoices(ConditionKind kind)
{
    Choices c;
    c.kind = kind;
    const KindSpec *spec = kindSpec(kind);
    if (!spec)
        return c;
    for (const SubSpec &s : spec->subs) {
        SubChoice sub;
        sub.boxes = QList<bool>(s.captions.size(), false);
        // The children start ticked and their parents 豹子号, 组三 and 组六 do not, so ticking 组三 alone
        // already covers both of its variants.
        if (s.form == ValueForm::GroupType) {
            for (int i : {kPairRun, kPairNoRun, kSixRun, kSixHalfRun, kSixNoRun})
                sub.boxes[i] = true;
        }
        if (s.form == ValueForm::Recent)
            sub.keep = false;
        // A Choice is a pair of radio buttons, so one of them has to be on from the start.
        if (s.form == ValueForm::Choice && !sub.boxes.isEmpty())
            sub.boxes[0] = true;
        if (s.defaultBox >= 0 && s.defaultBox < sub.boxes.size())
            sub.boxes[s.defaultBox] = true;
        c.subs.append(sub);
    }
    return c;
}

Counts Recount_Conditions(const Choices &choices)
{
    Counts c;
    const KindSpec *spec = kindSpec(choices.kind);
    if (!spec)
        return c;
    if (spec->isEntryList()) {
        for (const QStringList &e : choices.entries) {
            if (!e.isEmpty() && isFlagOne(e.first())) {
                ++c.n;
                if (isFlagOne(e.value(spec->entryFields - 1)))
                    ++c.m;
            }
        }
        return c;
    }
    for (const SubChoice &s : choices.subs) {
        if (!s.checked)
            continue;
        ++c.n;
        // A single kind's 容错 box is the row's flag, not an in-kind count.
        if (s.tolerant && !spec->single())
            ++c.m;
        if (s.tolerant && spec->single())
            c.rowTolerant = true;
    }
    return c;
}

QString conditionStatusText(int n)
{
    return QStringLiteral("条件: %1条").arg(n);
}

QString toleranceStatusText(int m)
{
    return QStringLiteral("容错: %1个").arg(m);
}

QString toleranceStatusText(const Counts &counts)
{
    return counts.rowTolerant ? QStringLiteral("容错: 整条") : toleranceStatusText(counts.m);
}

// Reads back the number from the two texts above: "容错: 12个" gives 12, as the digits end at 个.
// Without a colon or without digits the result is 0.
int countFromStatusText(const QString &text)
{
    const int colon = text.indexOf(u':');
    if (colon < 0)
        return 0;
    QString digits;
    for (QChar ch : QStringView(text).mid(colon + 1)) {
        if (ch.isDigit())
            digits += ch;
        else if (!digits.isEmpty())
            break;
    }
    return digits.toInt();
}

// Cuts through the first ")" or, failing that, the first ".": "(C)顺子" becomes 顺子 and "A.3小"
// becomes 3小. With neither, cut is -1 and mid(0) returns the caption whole. Saved values hold only
// this word, so the letter or number in front can change without affecting old rows, but the word
// can't.
QString captionWord(const QString &caption)
{
    int cut = caption.indexOf(u')');
    if (cut < 0)
        cut = caption.indexOf(u'.');
    return caption.mid(cut + 1);
}

QString Checked_Captions(const QStringList &captions, const QList<bool> &checked)
{
    QString out;
    for (int i = 0; i < captions.size(); ++i) {
        if (i < checked.size() && checked.at(i))
            out += captionWord(captions.at(i)) + u' ';
    }
    return out;
}

// Returns one box per caption, in order, so the result can replace a box list directly. An empty
// value unticks them all.
QList<bool> Check_By_Captions(const QStringList &captions, const QString &value)
{
    QList<bool> out;
    for (const QString &c : captions)
        out.append(value.contains(captionWord(c)));
    return out;
}

void RecordBuilder::Add_Sub_Condition(const QString &name, const QString &value, bool keep, bool tolerant)
{
    Add_Sub_Condition(name, value, flag(keep), flag(tolerant));
}

// The first failure sticks: later records and messages are ignored, so the user is told about the
// first problem in the order of the sub-conditions.
void RecordBuilder::Add_Sub_Condition(const QString &name, const QString &value, const QString &keep,
                                      const QString &tolerant)
{
    if (m_failed)
        return;
    if (value.isEmpty()) {
        m_failed = true;
        m_message = QStringLiteral("请限定 ") + name + QStringLiteral(" 条件值");
        return;
    }
    m_records.append({name, value, keep, tolerant});
}

void RecordBuilder::refuse(const QString &message)
{
    if (m_failed)
        return;
    m_failed = true;
    m_message = message;
}

// Each record ends in "&", as in "和值~10 11~1~0&". What writeRow appends afterwards therefore forms
// a piece of its own when the text is split on "&".
QString RecordBuilder::content() const
{
    QString out;
    for (const Record &r : m_records)
        out += r.name + u'~' + trimRight(r.value) + u'~' + r.keep + u'~' + r.tolerant + u'&';
    return out;
}

QString subValue(const SubSpec &spec, const SubChoice &sub, int category)
{
    switch (spec.form) {
    case ValueForm::Grid:
    case ValueForm::Text: return sub.values;
    case ValueForm::Captions: return Checked_Captions(spec.captions, sub.boxes);
    case ValueForm::GroupType: return groupTypeValue(sub.boxes);
    case ValueForm::Recent: return sub.values.trimmed() + u'^' + QString::number(category);
    case ValueForm::Choice: {
        const int chosen = !sub.boxes.isEmpty() && !sub.boxes.first() ? 1 : 0;
        return captionWord(spec.captions.value(chosen));
    }
    case ValueForm::Counted:
        return sub.values + u'^' + Checked_Captions(spec.captions, sub.boxes) + u'^' + flag(sub.once);
    case ValueForm::Entries: break; // each entry is a record of its own
    }
    return {};
}

namespace {

// 已出号码 counts back a whole number of draws of a category the main grid
// shows; anything else would be read as something the user did not write.
void checkRecent(RecordBuilder &records, const SubSpec &spec, const SubChoice &sub, int category,
                 const GridData *drawGrid)
{
    const QString periods = sub.values.trimmed();
    if (periods.isEmpty()) {
        records.refuse(QStringLiteral("请限定 ") + spec.name + QStringLiteral(" 条件值"));
        return;
    }
    // Nine digits at most keeps toInt within an int. Only the characters 0 to 9 pass, so "-5",
    // "+5" and "1.5" are refused here, and "0" by the test for a positive number.
    bool whole = periods.size() <= 9;
    for (QChar c : periods)
        whole = whole && c >= u'0' && c <= u'9';
    if (!whole || periods.toInt() <= 0) {
        records.refuse(QStringLiteral("已出号码的期数“") + periods +
                       QStringLiteral("”不是正整数，请输入近几期的期数，例如 10"));
        return;
    }
    // Without a grid the category can't be checked, and the number of draws is then the only
    // condition.
    if (!drawGrid)
        return;
    if (const Status shown = categoryShown(*drawGrid, category, QStringLiteral("无法过滤已出号码")); !shown)
        records.refuse(shown.error());
}

// Whether the row, run alone as 过滤 runs it (总容错 off), keeps all of
// 000 … 999. A row the run cannot read is the run's to report, not this.
bool keepsEveryNumber(const ConditionRow &row, const GridData &drawGrid)
{
    QList<RowProblem> problems;
    const std::vector<RunCondition> run = prepareRunConditions({row}, drawGrid, problems);
    return problems.isEmpty() && !run.empty() && passingNumbers(run, TotalTolerance{}).all();
}

} // namespace

Written writeRow(const WriteRequest &request)
{
    const Choices &choices = request.choices;
    const KindSpec *spec = kindSpec(choices.kind);
    const Counts counts = request.counts;
    if (!spec || counts.n == 0)
        return {std::nullopt, {QStringLiteral("请选择条件")}};
    if (spec->hasRange() && choices.rangeOn && counts.m < choices.rangeEnd) {
        return {std::nullopt,
                {QStringLiteral("请检查您设置的本级容错,容错最大值为: ") + QString::number(choices.rangeEnd) +
                 QStringLiteral("个  允许容错的条件为：") + QString::number(counts.m) +
                 QStringLiteral(" 个")}};
    }
    if (carriesCategory(*spec, choices)) {
        const VennorCategoryHit hit = Find_Vennor_Category(request.rows, request.editedRow);
        if (hit.category != -1 && hit.category != choices.category) {
            QString text;
            if (hit.category > 0)
                text = QStringLiteral("您的过滤条件区已经存在其它Vennor参数 条件序号") +
                       QString::number(hit.rowNumber) + QStringLiteral(" 为Vennor") +
                       QString::number(hit.category);
            else
                text = QStringLiteral("您的过滤条件区已经存在其它Vennor参数  条件序号") +
                       QString::number(hit.rowNumber) + QStringLiteral(" 为正常号码");
            return {std::nullopt, {text, QStringLiteral("条件区不允许有不同的Vennor参数")}};
        }
    }

    RecordBuilder records;
    if (spec->isEntryList()) {
        const int k = spec->entryFields;
        for (QStringList e : choices.entries) {
            while (e.size() < k)
                e.append(QString());
            records.Add_Sub_Condition(spec->entryName, e.mid(0, k - 2).join(u'^'), e.at(k - 2), e.at(k - 1));
        }
    } else {
        for (int i = 0; i < spec->subs.size() && i < choices.subs.size(); ++i) {
            const SubChoice &sub = choices.subs.at(i);
            const SubSpec &subSpec = spec->subs.at(i);
            // An any-pair value needs both its values and its counts.
            if (sub.checked && subSpec.form == ValueForm::Counted &&
                (sub.values.trimmed().isEmpty() || Checked_Captions(subSpec.captions, sub.boxes).isEmpty()))
                records.refuse(QStringLiteral("条件 ") + subSpec.name + QStringLiteral(" 限定不合法"));
            if (sub.checked && subSpec.form == ValueForm::Recent)
                checkRecent(records, subSpec, sub, choices.category, request.drawGrid);
            if (sub.checked)
                records.Add_Sub_Condition(spec->subs.at(i).name,
                                          subValue(spec->subs.at(i), sub, choices.category), sub.keep,
                                          sub.tolerant);
        }
    }
    if (records.failed())
        return {std::nullopt, {records.message()}};

    QString content = records.content();
    if (spec->hasSets())
        content += choices.sets.joined();
    if (carriesCategory(*spec, choices))
        content += u'%' + QString::number(choices.category);

    ConditionRow row;
    if (carriesCategory(*spec, choices)) {
        const bool follows = kindFacts(choices.kind).readsDrawGrid || choices.follows;
        const QString issue = request.drawGrid ? newestIssue(*request.drawGrid) : QString();
        if (!follows && choices.setsBasis)
            row.basis = *choices.setsBasis;
        else if (!request.lottery.isEmpty() && !issue.isEmpty())
            row.basis = {request.lottery, issue, follows};
    }
    row.use = QStringLiteral("1");
    row.name = request.caption;
    QString range = kNoRange;
    if (spec->hasRange() && choices.rangeOn)
        range = QString::number(choices.rangeBeg) + u'-' + QString::number(choices.rangeEnd);
    row.counts = QString::number(counts.n) + u'|' + QString::number(counts.m) + u'|' + range;
    row.keep = QStringLiteral("1");
    row.tolerant = flag(spec->single() && !choices.subs.isEmpty() && choices.subs.first().checked &&
                        choices.subs.first().tolerant);
    row.content = content;
    // A row that can reject nothing only lengthens the list (a lone 容错
    // sub-condition inside its own 本级容错, every value kept, …). 已出号码
    // without the draw grid is not judged: what it rejects is in the grid.
    const bool judged = request.drawGrid || !kindFacts(choices.kind).readsDrawGrid;
    if (judged && keepsEveryNumber(row, request.drawGrid ? *request.drawGrid : noDrawsGrid()))
        return {std::nullopt, {QStringLiteral("此条件不会过滤任何号码")}};
    return {row, {}};
}

std::optional<DigitSets> setsOf(const ConditionRow &row)
{
    const SetsPiece split = splitSetsPiece(row.content);
    QString piece = row.content.mid(split.head.size());
    piece.truncate(piece.size() - split.tail.size());
    const QStringList sets = Fun::Split_Str(QStringLiteral("^"), piece, true);
    if (sets.size() != 3)
        return std::nullopt;
    return DigitSets{sets.at(0).trimmed(), sets.at(1).trimmed(), sets.at(2).trimmed()};
}

void loadChoices(Choices &choices, const ConditionRow &row)
{
    const KindSpec *spec = kindSpec(choices.kind);
    if (!spec)
        return;
    choices.follows = row.basis.follows;
    choices.setsBasis.reset();
    while (choices.subs.size() < spec->subs.size())
        choices.subs.append(defaultChoices(choices.kind).subs.at(choices.subs.size()));

    if (spec->isEntryList()) {
        choices.entries.clear();
        const int k = spec->entryFields;
        for (const QString &record : Fun::Split_Str(QStringLiteral("&"), row.content)) {
            const QStringList f = recordFields(record);
            QStringList cells = Fun::Split_Str(QStringLiteral("^"), f.at(1), true);
            while (cells.size() < k - 2)
                cells.append(QString());
            cells = cells.mid(0, k - 2);
            cells << f.at(2) << f.at(3);
            choices.entries.append(cells);
        }
    } else if (spec->single()) {
        // One record; the row's 容错 cell is the flag that counts.
        SubChoice &sub = choices.subs[0];
        sub.checked = true;
        const QStringList f = recordFields(Fun::Split_Str(QStringLiteral("&"), row.content).value(0));
        switch (spec->subs.first().form) {
        case ValueForm::GroupType: loadGroupType(sub, f.at(1)); break;
        case ValueForm::Recent: {
            QString value = f.at(1);
            const int caret = value.indexOf(u'^');
            sub.values = caret < 0 ? value : value.left(caret);
            bool ok = false;
            const int category = caret < 0 ? -1 : value.mid(caret + 1).trimmed().toInt(&ok);
            if (ok && category >= 0 && category <= kLastCategory)
                choices.category = category;
            break;
        }
        case ValueForm::Captions: sub.boxes = Check_By_Captions(spec->subs.first().captions, f.at(1)); break;
        default: sub.values = f.at(1); break;
        }
        setKeepTol(sub, f.at(2), f.at(3).left(1));
        sub.tolerant = isFlagOne(row.tolerant);
    } else {
        for (SubChoice &sub : choices.subs)
            sub.checked = false;
        const QStringList pieces = Fun::Split_Str(QStringLiteral("&"), row.content);
        // The sets are not read back: the window computes them for the
        // category again.
        if (spec->hasSets() && !pieces.isEmpty() && pieces.last().contains(u'%')) {
            bool ok = false;
            const int category = pieces.last().mid(pieces.last().indexOf(u'%') + 1).trimmed().toInt(&ok);
            if (ok && category >= 0 && category <= kLastCategory)
                choices.category = category;
        }
        for (const QString &record : pieces) {
            const QStringList f = recordFields(record);
            for (int i = 0; i < spec->subs.size(); ++i) {
                const SubSpec &s = spec->subs.at(i);
                if (s.name != f.at(0))
                    continue;
                SubChoice &sub = choices.subs[i];
                sub.checked = true;
                if (s.form == ValueForm::Captions) {
                    sub.boxes = Check_By_Captions(s.captions, f.at(1));
                } else if (s.form == ValueForm::Choice) {
                    const bool first = f.at(1) == captionWord(s.captions.value(0));
                    sub.boxes = {first, !first};
                } else if (s.form == ValueForm::Counted) {
                    const QStringList parts = Fun::Split_Str(QStringLiteral("^"), f.at(1), true);
                    sub.values = parts.value(0);
                    sub.boxes = Check_By_Captions(s.captions, parts.value(1));
                    if (parts.size() > 2)
                        sub.once = isFlagOne(parts.at(2).trimmed());
                } else {
                    sub.values = f.at(1);
                }
                setKeepTol(sub, f.at(2), f.at(3));
            }
        }
    }

    if (spec->hasRange()) {
        const QString range = Fun::Split_Str(QStringLiteral("|"), row.counts).value(2).trimmed();
        choices.rangeOn = !range.isEmpty() && range != kNoRange;
        if (choices.rangeOn) {
            const int dash = range.indexOf(u'-');
            bool okBeg = false, okEnd = false;
            const int beg = range.left(dash).trimmed().toInt(&okBeg);
            const int end = dash < 0 ? 0 : range.mid(dash + 1).trimmed().toInt(&okEnd);
            if (okBeg)
                choices.rangeBeg = beg;
            if (okEnd)
                choices.rangeEnd = end;
        }
    }
}

} // namespace Builders
