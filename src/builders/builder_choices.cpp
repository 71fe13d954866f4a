#include "builders/builder_choices.h"

#include "attributes/get_fun_class.h"
#include "builders/row_renewal.h"
#include "builders/value_chooser.h"
#include "filter/filter_run.h"

#include <map>

namespace Builders {

namespace {

using Fun = Get_Fun_Class;

QStringList words(const char16_t *text)
{
    return QString::fromUtf16(text).split(u' ', Qt::SkipEmptyParts);
}

SubSpec grid(const char16_t *name)
{
    return {QString::fromUtf16(name), ValueForm::Grid, {}};
}

SubSpec boxes(const char16_t *name, const char16_t *captions)
{
    return {QString::fromUtf16(name), ValueForm::Captions, words(captions)};
}

SubSpec text(const char16_t *name, ChooserRange range = {})
{
    return {QString::fromUtf16(name), ValueForm::Text, {}, range};
}

SubSpec choice(const char16_t *name, const char16_t *captions)
{
    return {QString::fromUtf16(name), ValueForm::Choice, words(captions)};
}

SubSpec counted(const char16_t *name, ChooserRange range, int defaultBox = -1)
{
    return {QString::fromUtf16(name), ValueForm::Counted, words(u"0 1 2 3"), range, defaultBox};
}

SubSpec withSets(SubSpec s)
{
    s.usesSets = true;
    return s;
}

SubSpec counts(const QString &name, int defaultBox = -1)
{
    SubSpec s{name, ValueForm::Captions, words(u"0 1 2 3")};
    s.defaultBox = defaultBox;
    return s;
}

// 合值 and 跨度: the grid, three radio pairs and two sets of boxes.
QList<SubSpec> tenthSubs(const QString &base, const char16_t *gridName)
{
    auto named = [&base](const char16_t *suffix) -> QString { return base + QString::fromUtf16(suffix); };
    return {{QString::fromUtf16(gridName), ValueForm::Grid, {}},
            {named(u"大小"), ValueForm::Choice, words(u"大数 小数")},
            {named(u"奇偶"), ValueForm::Choice, words(u"奇数 偶数")},
            {named(u"质合"), ValueForm::Choice, words(u"质数 合数")},
            {named(u"大中小"), ValueForm::Captions, words(u"大 中 小")},
            {named(u"012路"), ValueForm::Captions, words(u"0路 1路 2路")}};
}

// The ten 组选排列 patterns over three classes x, y, z.
QStringList groupPatterns(const QStringList &patterns)
{
    QStringList out;
    for (int i = 0; i < patterns.size(); ++i)
        out.append(QChar(u'A' + i) + QStringLiteral(".") + patterns.at(i));
    return out;
}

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
    for (int i = 0; i < 27; ++i) {
        const QString mark = i < 26 ? QString(QChar(u'a' + i)) : QStringLiteral("＆");
        out.append(mark + u'.' + classes.at(i / 9) + classes.at(i / 3 % 3) + classes.at(i % 3));
    }
    return out;
}

// 大中小, 复隔中, 邻孤传, 热温冷: three counts, 形态, 组选排列, 直选排列. The 组选排列 patterns
// are those of classes unless given.
QList<SubSpec> classSubs(const QStringList &classes, const QStringList &countNames, int firstDefault = -1,
                         const QStringList &patterns = {})
{
    QList<SubSpec> subs;
    for (int i = 0; i < 3; ++i)
        subs.append(counts(countNames.at(i), i == 0 ? firstDefault : -1));
    subs.append({QStringLiteral("形态"), ValueForm::Captions, words(u"a b c")});
    subs.append({QStringLiteral("组选排列"), ValueForm::Captions,
                 patterns.isEmpty() ? classPatterns(classes.at(0), classes.at(1), classes.at(2))
                                    : groupPatterns(patterns)});
    subs.append({QStringLiteral("直选排列"), ValueForm::Captions, orderedWords(classes)});
    return subs;
}

const ChooserRange kSums{0, 18};
const ChooserRange kDigits{0, 9};
const ChooserRange kSignedDifferences{-9, 9};
const ChooserRange kTwoDifferentDigits{
    0, -1,
    QStringLiteral("01 02 03 04 05 06 07 08 09 12 13 14 15 16 17 18 19 23 24 25 26 27 28 29 34 35 36 37 "
                   "38 39 45 46 47 48 49 56 57 58 59 67 68 69 78 79 89"),
    true};
const ChooserRange kTwoDigits{0, 99, {}, true};

std::map<ConditionKind, KindSpec> makeSpecs()
{
    using K = ConditionKind;
    std::map<ConditionKind, KindSpec> s;
    s[K::GroupType] = {K::GroupType,
                       {{QStringLiteral("组选类型"), ValueForm::GroupType,
                         words(u"(A)豹子号 (B)组三 带连号 不带连号 组六 (C)顺子 (D)半顺 (E)杂六")}},
                       {},
                       0};
    s[K::SortedDigits] = {K::SortedDigits, {grid(u"最小号"), grid(u"中间号"), grid(u"最大号")}, {}, 0};
    s[K::BigSmall] = {
        K::BigSmall,
        {boxes(u"组选大小", u"A.3小 B.2小1大 C.2大1小 D.3大"),
         boxes(u"直选大小", u"1.小小小 2.小小大 3.小大小 4.大小小 5.小大大 6.大小大 7.大大小 8.大大大")},
        {},
        0};
    s[K::OddEven] = {
        K::OddEven,
        {boxes(u"组选奇偶", u"A.3偶 B.2偶1奇 C.2奇1偶 D.3奇"),
         boxes(u"直选奇偶", u"1.偶偶偶 2.偶偶奇 3.偶奇偶 4.奇偶偶 5.偶奇奇 6.奇偶奇 7.奇奇偶 8.奇奇奇")},
        {},
        0};
    s[K::PrimeComposite] = {
        K::PrimeComposite,
        {boxes(u"组选质合", u"A.3合 B.2合1质 C.2质1合 D.3质"),
         boxes(u"直选质合", u"1.合合合 2.合合质 3.合质合 4.质合合 5.合质质 6.质合质 7.质质合 8.质质质")},
        {},
        0};
    s[K::Sum] = {K::Sum, {grid(u"和值")}, {}, 0};
    s[K::Positions] = {K::Positions, {grid(u"百位"), grid(u"十位"), grid(u"个位")}, {}, 0};
    s[K::PositionEntries] = {K::PositionEntries, {}, QStringLiteral("按位复式"), 5};
    s[K::DigitGroups] = {K::DigitGroups, {}, QStringLiteral("号码组"), 6};
    s[K::TwoDigitCodes] = {K::TwoDigitCodes,
                           {text(u"百十", kTwoDigits), text(u"百个", kTwoDigits), text(u"十个", kTwoDigits),
                            text(u"任意二码", {0, 0, anyTwoDigitCodes(), true})},
                           {},
                           0};
    s[K::RecentDraws] = {K::RecentDraws, {{QStringLiteral("已出号码"), ValueForm::Recent, {}}}, {}, 0};

    s[K::SumTail] = {K::SumTail, tenthSubs(QStringLiteral("合值"), u"合值"), {}, 0};
    s[K::Span] = {K::Span, tenthSubs(QStringLiteral("跨度"), u"跨度"), {}, 0};
    s[K::OrderCode] = {K::OrderCode, {boxes(u"群号", u"0号 1号 2号 3号 4号 5号 6号 7号 8号 9号")}, {}, 0};
    s[K::Runs] = {K::Runs,
                  {boxes(u"连号", u"0.豹子 1.顺子 2.偶点半顺组六 3.奇点半顺组六 4.偶点杂六 5.奇点杂六 "
                                  u"6.偶点连号组三 7.奇点连号组三 8.偶点不连组三 9.奇点不连组三")},
                  {},
                  0};
    {
        QList<SubSpec> route;
        for (const char16_t *name : {u"0路个数", u"1路个数", u"2路个数"})
            route.append(counts(QString::fromUtf16(name)));
        route.append({QStringLiteral("组选排列"), ValueForm::Captions,
                      groupPatterns(words(u"300 210 201 120 111 102 030 021 012 003"))});
        route.append({QStringLiteral("直选排列"), ValueForm::Captions, orderedWords(words(u"0 1 2"))});
        route.append({QStringLiteral("形态"), ValueForm::Captions, words(u"a b c")});
        s[K::Routes] = {K::Routes, route, {}, 0};
    }
    s[K::BigMiddleSmall] = {
        K::BigMiddleSmall,
        classSubs(words(u"小 中 大"), words(u"大数个数 中数个数 小数个数"), 0,
                  words(u"3小 1中2小 2中1小 3中 1大2小 1大1中1小 1大2中 2大1小 2大1中 3大")),
        {},
        0};
    s[K::FuGeZhong] = {
        K::FuGeZhong, classSubs(words(u"复 隔 中"), words(u"复码个数 隔码个数 中码个数")), {}, 0};
    s[K::LinGuChuan] = {
        K::LinGuChuan, classSubs(words(u"邻 孤 传"), words(u"邻码个数 孤码个数 传码个数")), {}, 0};
    s[K::ReWenLeng] = {
        K::ReWenLeng, classSubs(words(u"热 温 冷"), words(u"热码个数 温码个数 冷码个数")), {}, 0};
    for (ConditionKind kind : {K::FuGeZhong, K::LinGuChuan, K::ReWenLeng})
        for (SubSpec &sub : s[kind].subs)
            sub.usesSets = true;

    s[K::PairSums] = {K::PairSums,
                      {text(u"百+十", kSums), text(u"百+个", kSums), text(u"十+个", kSums),
                       counted(u"任意两码和", kSums, 1)},
                      {},
                      0};
    s[K::PairSumTails] = {
        K::PairSumTails,
        {text(u"百+十(位合)", kDigits), text(u"百+个(位合)", kDigits), text(u"十+个(位合)", kDigits)},
        {},
        0};
    s[K::AnyPairSumTails] = {
        K::AnyPairSumTails,
        {counted(u"任意位合", kDigits), text(u"任意位合二码", kTwoDifferentDigits),
         withSets(boxes(u"复隔中", u"A.3复 B.2复1隔 C.2复1中 D.1复2隔 E.1复1隔1中 F.1复2中 G.3隔 H.2隔1中 "
                                   u"I.1隔2中 J.3中")),
         withSets(counts(QStringLiteral("复码个数"))), withSets(counts(QStringLiteral("隔码个数"))),
         withSets(counts(QStringLiteral("中码个数"))), withSets(boxes(u"形态", u"a b c"))},
        {},
        0};
    s[K::PairDifferences] = {K::PairDifferences,
                             {counted(u"任意位差", kDigits), text(u"百-十", kSignedDifferences),
                              text(u"百-个", kSignedDifferences), text(u"十-个", kSignedDifferences),
                              text(u"百-十(绝对值)", kDigits), text(u"百-个(绝对值)", kDigits),
                              text(u"十-个(绝对值)", kDigits)},
                             {},
                             0};
    s[K::Skew] = {
        K::Skew,
        {choice(u"二细分", u"W.偏假 V.真正"), boxes(u"三细分", u"P.偏态 B.假对子 V.真正"),
         boxes(u"偏态细分", u"E.三重偏 F.两重偏 D.偏大 X.偏小 J.偏奇 O.偏偶 Z.偏质 H.偏合 M.假质 N.假合 "
                            u"Q.假对子05 I.假对子16 T.假对子27 K.假对子38 R.假对子49 V.真正")},
        {},
        0};
    return s;
}

const QString kNoRange = QStringLiteral("无设置");

bool isFlagOne(const QString &s)
{
    return s == u"1";
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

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
    static const std::map<ConditionKind, KindSpec> specs = makeSpecs();
    const auto it = specs.find(kind);
    return it == specs.end() ? nullptr : &it->second;
}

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
        if (s.form == ValueForm::GroupType) {
            for (int i : {kPairRun, kPairNoRun, kSixRun, kSixHalfRun, kSixNoRun})
                sub.boxes[i] = true;
        }
        if (s.form == ValueForm::Recent)
            sub.keep = false;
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
    bool whole = periods.size() <= 9;
    for (QChar c : periods)
        whole = whole && c >= u'0' && c <= u'9';
    if (!whole || periods.toInt() <= 0) {
        records.refuse(QStringLiteral("已出号码的期数“") + periods +
                       QStringLiteral("”不是正整数，请输入近几期的期数，例如 10"));
        return;
    }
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
