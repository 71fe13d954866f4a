#include "attributes/get_fun_class.h"
#include "charts/chart_catalogue.h"
#include "charts/stat_items.h"
#include "common/ui/fonts.h"
#include "generator.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <algorithm>
#include <array>
#include <functional>

// The reference tables of the chart window (固定图表) and its introduction
// picture. Every figure in them is counted here from the attribute
// functions the charts and the filter use, so a table can never disagree
// with what the program computes.
namespace Gen {

namespace {

using F = Get_Fun_Class;
using Triple = std::array<int, 3>;

// Plain text ready to draw. The number of headers sets the number of columns: drawTable ignores
// surplus cells in a row and leaves missing ones blank.
struct Table
{
    QString title;
    QString note; // one line under the title
    QStringList headers;
    QList<QStringList> rows; // a cell may hold several lines ("\n")
};

// Expects 0 to 999 and keeps leading zeros as digits: 47 becomes {0, 4, 7}.
Triple digitsOf(int n)
{
    return {n / 100, n / 10 % 10, n % 10};
}

// The attribute functions take their digits as a vector of qint8. Digits are 0 to 9, so the
// narrowing loses nothing.
std::vector<qint8> asDigits(const Triple &t)
{
    return {qint8(t[0]), qint8(t[1]), qint8(t[2])};
}

// Joins the digits one by one so that leading zeros survive: {0, 4, 7} gives "047", where a plain
// number would give "47".
QString textOf(const Triple &t)
{
    return QString::number(t[0]) + QString::number(t[1]) + QString::number(t[2]);
}

// The 220 group numbers (digits ascending), in ascending order.
QList<Triple> groupNumbers()
{
    // Each inner loop starts at the digit before it, so every combination appears once, in its
    // ascending form: 158 is listed, 185 and 851 are not.
    QList<Triple> out;
    for (int x = 0; x <= 9; ++x)
        for (int y = x; y <= 9; ++y)
            for (int z = y; z <= 9; ++z)
                out.append({x, y, z});
    return out;
}

// The number of different arrangements of three digits: 555 has 1, 336 has 3 (336, 363, 633) and
// 158 has 6. The test for three equal digits must come first, because 555 would also pass the test
// for a pair.
int orderedCount(const Triple &t)
{
    if (t[0] == t[1] && t[1] == t[2])
        return 1;
    if (t[0] == t[1] || t[1] == t[2] || t[0] == t[2])
        return 3;
    return 6;
}

// The group numbers that pass a test: themselves, their texts and how many
// direct numbers they stand for.
struct Selection
{
    QList<Triple> groups;
    QStringList numbers;
    // Sum of orderedCount over the groups, so it is at least as large as the number of groups.
    int direct = 0;
};

// The test sees only the ascending form of a number, yet direct adds all its arrangements. The
// test must therefore give the same answer for any order of the digits; a condition on one
// position would be counted wrongly.
Selection groupsWhere(const std::function<bool(const Triple &)> &test)
{
    Selection out;
    for (const Triple &g : groupNumbers())
        if (test(g)) {
            out.groups.append(g);
            out.numbers.append(textOf(g));
            out.direct += orderedCount(g);
        }
    return out;
}

// A list broken into lines of perLine items.
QString wrapped(const QStringList &items, int perLine)
{
    QString out;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // The separator goes before an item, so no line ends in a stray space. With perLine 10,
        // items 0 to 9 share the first line and item 10 starts the second. perLine must not be
        // zero.
        if (i > 0)
            out += i % perLine == 0 ? u'\n' : u' ';
        out += items.at(i);
    }
    // An empty list becomes a dash, which shows that the cell was computed and holds nothing.
    return out.isEmpty() ? QStringLiteral("—") : out;
}

QString n(qsizetype v)
{
    return QString::number(v);
}

// --- the tables --------------------------------------------------------

Table sumTable()
{
    Table t{QStringLiteral("和值号码-细分表"),
            QStringLiteral("和值 = 百位 + 十位 + 个位；组选号码按从小到大排列"),
            {QStringLiteral("和值"), QStringLiteral("直选注数"), QStringLiteral("组选注数"),
             QStringLiteral("组选号码")},
            {}};
    // The range runs from 000 to 999, whose sums are 0 and 27. Sum 2, for example, has the groups
    // 002 and 011, each with three arrangements: 6 direct numbers and 2 groups.
    for (int s = 0; s <= 27; ++s) {
        const Selection sel = groupsWhere([s](const Triple &g) { return g[0] + g[1] + g[2] == s; });
        t.rows.append({n(s), n(sel.direct), n(sel.numbers.size()), wrapped(sel.numbers, 10)});
    }
    return t;
}

Table tailTable()
{
    Table t{QStringLiteral("合值号码-细分表"),
            QStringLiteral("合值 = 和值的个位数（和值除以10的余数）"),
            {QStringLiteral("合值"), QStringLiteral("对应和值"), QStringLiteral("直选注数"),
             QStringLiteral("组选注数"), QStringLiteral("组选号码")},
            {}};
    for (int v = 0; v <= 9; ++v) {
        QStringList sums;
        // Steps through the sums that end in v: 7 gives 7, 17 and 27, while 8 gives only 8 and 18
        // because 27 is the largest sum.
        for (int s = v; s <= 27; s += 10)
            sums.append(n(s));
        const Selection sel = groupsWhere([v](const Triple &g) { return (g[0] + g[1] + g[2]) % 10 == v; });
        t.rows.append(
            {n(v), sums.join(u' '), n(sel.direct), n(sel.numbers.size()), wrapped(sel.numbers, 12)});
    }
    return t;
}

// These strings serve both as labels and as look-up keys, so they must match the text of
// Get_Two_Class_Pattern exactly. Their order sets the order of rows and columns.
const QStringList kPatternsOddEven = {
    QStringLiteral("偶偶偶"), QStringLiteral("偶偶奇"), QStringLiteral("偶奇偶"), QStringLiteral("奇偶偶"),
    QStringLiteral("偶奇奇"), QStringLiteral("奇偶奇"), QStringLiteral("奇奇偶"), QStringLiteral("奇奇奇")};
const QStringList kPatternsBigSmall = {
    QStringLiteral("小小小"), QStringLiteral("小小大"), QStringLiteral("小大小"), QStringLiteral("大小小"),
    QStringLiteral("小大大"), QStringLiteral("大小大"), QStringLiteral("大大小"), QStringLiteral("大大大")};

// A cross table of the 1000 numbers: rows by one classification, columns
// by another, each cell the count of direct numbers.
Table crossTable(const QString &title, const QString &note, const QString &corner, const QStringList &rowKeys,
                 const QStringList &colKeys, const std::function<QString(const Triple &)> &rowOf,
                 const std::function<QString(const Triple &)> &colOf)
{
    // The header has one column more at each end than colKeys: the row label and the total. Each
    // row below is built in the same order.
    Table t{title, note, QStringList{corner} + colKeys + QStringList{QStringLiteral("合计")}, {}};
    QMap<QString, QMap<QString, int>> counts;
    for (int v = 0; v < 1000; ++v) {
        const Triple d = digitsOf(v);
        // Both maps create missing entries at zero, so a pair of classes needs no setup before its
        // first count.
        ++counts[rowOf(d)][colOf(d)];
    }
    for (const QString &r : rowKeys) {
        QStringList row{r};
        int total = 0;
        for (const QString &c : colKeys) {
            // value() returns zero for a pair that never occurred and inserts nothing. A key that
            // rowOf or colOf returns but the key lists lack is dropped silently, from the cells
            // and from the total.
            const int k = counts.value(r).value(c);
            row.append(k == 0 ? QStringLiteral("—") : n(k));
            total += k;
        }
        row.append(n(total));
        t.rows.append(row);
    }
    return t;
}

Table oddBigTable()
{
    // Works on all 1000 direct numbers because the patterns depend on position: 001 and 100 are
    // the same group but belong to different rows.
    return crossTable(
        QStringLiteral("奇偶-大小-细分表"),
        QStringLiteral("1 3 5 7 9为奇，0 2 4 6 8为偶；0～4为小，5～9为大；格中为直选注数"),
        QStringLiteral("奇偶＼大小"), kPatternsOddEven, kPatternsBigSmall,
        [](const Triple &d) {
            // The final false asks for the pattern place by place, the form the two key lists use.
            // bigOddTable passes true and gets counts such as "2奇1偶" instead.
            return F::Get_Two_Class_Pattern(asDigits(d), 2, QStringLiteral("奇"), QStringLiteral("偶"),
                                            false);
        },
        [](const Triple &d) {
            return F::Get_Two_Class_Pattern(asDigits(d), 1, QStringLiteral("大"), QStringLiteral("小"),
                                            false);
        });
}

Table bigOddTable()
{
    // The mixed classes name the majority first, so two small digits and one big one are "2小1大",
    // not "1大2小". These keys have to follow the wording of the classification function.
    const QStringList big = {QStringLiteral("3大"), QStringLiteral("2大1小"), QStringLiteral("2小1大"),
                             QStringLiteral("3小")};
    const QStringList odd = {QStringLiteral("3奇"), QStringLiteral("2奇1偶"), QStringLiteral("2偶1奇"),
                             QStringLiteral("3偶")};
    return crossTable(
        QStringLiteral("大小-奇偶-细分表"),
        QStringLiteral("按大小个数与奇偶个数分类（不分位置）；格中为直选注数"), QStringLiteral("大小＼奇偶"),
        big, odd,
        [](const Triple &d) {
            return F::Get_Two_Class_Pattern(asDigits(d), 1, QStringLiteral("大"), QStringLiteral("小"), true);
        },
        [](const Triple &d) {
            return F::Get_Two_Class_Pattern(asDigits(d), 2, QStringLiteral("奇"), QStringLiteral("偶"), true);
        });
}

Table bankerTable()
{
    Table t{QStringLiteral("胆拖号码-细分表"),
            QStringLiteral("含胆码的组选号码：组六、组三、豹子各自的注数与组六号码"),
            {QStringLiteral("胆码"), QStringLiteral("组六"), QStringLiteral("组三"), QStringLiteral("豹子"),
             QStringLiteral("直选注数"), QStringLiteral("含胆组六号码")},
            {}};
    // Every digit gives the same counts: 36 groups of three different digits, 18 with a pair and 1
    // triple. That makes 36 × 6 + 18 × 3 + 1 = 271 direct numbers, which equals 1000 minus the 729
    // numbers without the digit.
    for (int b = 0; b <= 9; ++b) {
        int six = 0, three = 0, same = 0, direct = 0;
        QStringList sixes;
        for (const Triple &g : groupNumbers()) {
            // A group is counted once however often it contains the digit, so 336 counts once for
            // 3.
            if (std::find(g.begin(), g.end(), b) == g.end())
                continue;
            const int k = orderedCount(g);
            direct += k;
            // The number of arrangements also identifies the form: 6 means three different digits,
            // 3 a pair and 1 a triple.
            if (k == 6) {
                ++six;
                sixes.append(textOf(g));
            } else if (k == 3) {
                ++three;
            } else {
                ++same;
            }
        }
        t.rows.append({n(b), n(six), n(three), n(same), n(direct), wrapped(sixes, 12)});
    }
    return t;
}

Table roadTable()
{
    Table t{QStringLiteral("除三余数值-细分表"),
            QStringLiteral("0路：0 3 6 9　1路：1 4 7　2路：2 5 8；个数为号码中各路数字的个数"),
            {QStringLiteral("形态"), QStringLiteral("0路个数"), QStringLiteral("1路个数"),
             QStringLiteral("2路个数"), QStringLiteral("直选注数"), QStringLiteral("组选注数"),
             QStringLiteral("组选号码")},
            {}};
    // The ten letters match the ten ways to share three digits among three remainders. A letter
    // that no group returns still gets a row, with empty count cells and a dash for the list.
    for (char16_t letter = u'A'; letter <= u'J'; ++letter) {
        const Selection sel = groupsWhere(
            [letter](const Triple &g) { return F::Get_Road_Shape(asDigits(g)) == QString(QChar(letter)); });
        // The counts per road, from the shape's first number.
        QString key;
        // One number can speak for the whole shape as long as a shape fixes how many digits each
        // road has. The number 001, for example, gives "210": two digits of road 0, one of road 1
        // and none of road 2.
        if (!sel.numbers.isEmpty()) {
            const QString &text = sel.numbers.first();
            key = n(F::Count_In_Set(text, u"0369")) + n(F::Count_In_Set(text, u"147")) +
                  n(F::Count_In_Set(text, u"258"));
        }
        // Each count is between 0 and 3 and so takes exactly one character, which lets mid() cut
        // the key into three cells. An empty key yields three empty cells.
        t.rows.append({QString(QChar(letter)), key.mid(0, 1), key.mid(1, 1), key.mid(2, 1), n(sel.direct),
                       n(sel.numbers.size()), wrapped(sel.numbers, 12)});
    }
    return t;
}

Table runTable()
{
    Table t{QStringLiteral("连号组合-细分表"),
            QStringLiteral("按连号（相邻数字）与组选形态细分；和值奇偶为“奇点/偶点”"),
            {QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("组选注数"),
             QStringLiteral("直选注数"), QStringLiteral("组选号码")},
            {}};
    for (int code = 0; code <= 9; ++code) {
        const Selection sel =
            groupsWhere([code](const Triple &g) { return F::Get_Shape_Code(asDigits(g)) == code; });
        QString name;
        if (!sel.groups.isEmpty()) {
            // The class name is not stored here. It is read from the statistics text of one
            // member, the last group with this code.
            const Triple &g = sel.groups.last();
            // Item 17's text has the code before the first dot and the name after it; section from
            // field 1 keeps everything behind that dot.
            name = StatItems::itemValue(17, g[0], g[1], g[2]).section(u'.', 1);
        }
        // The group count comes before the direct count here, as in the headers above; several
        // other tables have them the other way round.
        t.rows.append({n(code), name, n(sel.numbers.size()), n(sel.direct), wrapped(sel.numbers, 12)});
    }
    return t;
}

Table spanTable()
{
    Table t{QStringLiteral("跨度组合-细分表"),
            QStringLiteral("跨度 = 最大数字 − 最小数字"),
            {QStringLiteral("跨度"), QStringLiteral("直选注数"), QStringLiteral("组选注数"),
             QStringLiteral("组选号码")},
            {}};
    // With a span of 9 a group must hold both 0 and 9: 009 and 099 have 3 arrangements each and
    // the eight others 6 each, which makes 54 direct numbers in 10 groups.
    for (int s = 0; s <= 9; ++s) {
        const Selection sel = groupsWhere([s](const Triple &g) { return F::Get_Span(asDigits(g)) == s; });
        t.rows.append({n(s), n(sel.direct), n(sel.numbers.size()), wrapped(sel.numbers, 12)});
    }
    return t;
}

// Two-digit combinations (a ≤ b) grouped by a value of the pair.
Table pairTable(const QString &title, const QString &note, const QString &valueName, int lastValue,
                const std::function<int(int, int)> &valueOf)
{
    Table t{title, note, {valueName, QStringLiteral("组合数"), QStringLiteral("二码组合")}, {}};
    // A pair whose value lies outside 0 to lastValue appears in no row, so lastValue must be the
    // largest value that valueOf can return.
    for (int v = 0; v <= lastValue; ++v) {
        QStringList pairs;
        for (int a = 0; a <= 9; ++a)
            for (int b = a; b <= 9; ++b)
                if (valueOf(a, b) == v)
                    pairs.append(n(a) + n(b));
        t.rows.append({n(v), n(pairs.size()), wrapped(pairs, 10)});
    }
    return t;
}

Table orderTable()
{
    Table t{QStringLiteral("号码群号-细分表"),
            QStringLiteral("群号按百、十、个位数字的大小关系分类"),
            {QStringLiteral("群号"), QStringLiteral("大小关系"), QStringLiteral("直选注数"),
             QStringLiteral("举例")},
            {}};
    // The position in this list is the code itself, so the order must follow the numbering of
    // Get_Order_Code, and there must be an entry for each code from 0 to 9.
    const QStringList relations = {QStringLiteral("百＝十＝个（豹子）"), QStringLiteral("百＜十＜个"),
                                   QStringLiteral("百＜个＜十"),         QStringLiteral("十＜百＜个"),
                                   QStringLiteral("个＜百＜十"),         QStringLiteral("十＜个＜百"),
                                   QStringLiteral("个＜十＜百"),         QStringLiteral("百＝十≠个"),
                                   QStringLiteral("百＝个≠十"),          QStringLiteral("十＝个≠百")};
    for (int code = 0; code <= 9; ++code) {
        int count = 0;
        QStringList examples;
        // The relation depends on the position of the digits, so the count runs over the direct
        // numbers instead of the groups.
        for (int v = 0; v < 1000; ++v) {
            const Triple d = digitsOf(v);
            if (F::Get_Order_Code(asDigits(d)) != n(code) + u'号')
                continue;
            ++count;
        }
        // Examples from a fixed set of digits, so that they read alike.
        for (const Triple &d :
             {Triple{1, 5, 8}, Triple{2, 4, 7}, Triple{3, 3, 6}, Triple{0, 9, 9}, Triple{5, 5, 5}}) {
            std::array<int, 3> perm = d;
            // next_permutation stops after the last ascending arrangement, so the digits must
            // start sorted for every arrangement to be visited. Equal digits give no repeats: 336
            // yields 336, 363 and 633.
            std::sort(perm.begin(), perm.end());
            do {
                // Only arrangements that fall under the current code are kept, at most three. For
                // 百＝十≠个 the candidates are 336 and 990.
                if (F::Get_Order_Code(asDigits(perm)) == n(code) + u'号' &&
                    !examples.contains(textOf(perm)) && examples.size() < 3)
                    examples.append(textOf(perm));
            } while (std::next_permutation(perm.begin(), perm.end()));
        }
        t.rows.append({n(code) + u'号', relations.at(code), n(count), examples.join(u' ')});
    }
    return t;
}

Table sumReferenceTable()
{
    Table t{QStringLiteral("和值-对照表"),
            QStringLiteral("每个和值的直选、组三、组六、豹子注数与理论出现概率"),
            {QStringLiteral("和值"), QStringLiteral("直选注数"), QStringLiteral("组三注数"),
             QStringLiteral("组六注数"), QStringLiteral("豹子"), QStringLiteral("理论概率")},
            {}};
    for (int s = 0; s <= 27; ++s) {
        int direct = 0, three = 0, six = 0, same = 0;
        for (const Triple &g : groupNumbers()) {
            if (g[0] + g[1] + g[2] != s)
                continue;
            const int k = orderedCount(g);
            // A group contributes all its arrangements to direct but just one to the counter of
            // its form. The conditional below selects that counter by reference, so the increment
            // lands in six, three or same.
            direct += k;
            (k == 6 ? six : k == 3 ? three : same) += 1;
        }
        // Dividing by 10 turns a count out of 1000 into a percentage: sum 13 has 75 direct
        // numbers, shown as 7.5%.
        t.rows.append(
            {n(s), n(direct), n(three), n(six), n(same), QString::number(direct / 10.0, 'f', 1) + u'%'});
    }
    return t;
}

Table biasTable()
{
    Table t{QStringLiteral("偏态号码-细分表"),
            QStringLiteral("偏态号码按类别列出（组选号码，数字从小到大）"),
            {QStringLiteral("类别"), QStringLiteral("组选注数"), QStringLiteral("直选注数"),
             QStringLiteral("组选号码")},
            {}};
    // A QMap iterates by sorted key, so this separate list keeps the classes in the order in which
    // the groups first reach them.
    QStringList order;
    QMap<QString, QStringList> members;
    QMap<QString, int> direct;
    for (const Triple &g : groupNumbers()) {
        const QString cls = F::Get_Bias_Class(asDigits(g));
        if (!order.contains(cls))
            order.append(cls);
        members[cls].append(textOf(g));
        direct[cls] += orderedCount(g);
    }
    for (const QString &cls : order)
        t.rows.append(
            {cls, n(members.value(cls).size()), n(direct.value(cls)), wrapped(members.value(cls), 12)});
    return t;
}

Table tailSpanTable()
{
    QStringList keys;
    for (int v = 0; v <= 9; ++v)
        keys.append(n(v));
    // Spans carry the prefix 跨 in the column keys, and the column function below must add the same
    // prefix, or every cell would miss its count.
    QStringList spanKeys;
    for (int v = 0; v <= 9; ++v)
        spanKeys.append(QStringLiteral("跨") + n(v));
    return crossTable(
        QStringLiteral("合值-跨度-细分表"), QStringLiteral("行为合值（和值个位），列为跨度；格中为直选注数"),
        QStringLiteral("合值＼跨度"), keys, spanKeys,
        [](const Triple &d) { return n((d[0] + d[1] + d[2]) % 10); },
        [](const Triple &d) -> QString { return QStringLiteral("跨") + n(F::Get_Span(asDigits(d))); });
}

// --- drawing -------------------------------------------------------------

// The width of every column and the height of every row of a table.
struct TableSizes
{
    std::vector<int> widths;
    std::vector<int> heights;
};

TableSizes measureTable(const Table &t, const QFontMetrics &cm, const QFontMetrics &hm, int padX, int padY,
                        int line)
{
    const int cols = int(t.headers.size());
    std::vector<int> widths(size_t(cols), 0);
    for (int c = 0; c < cols; ++c)
        widths[size_t(c)] = hm.horizontalAdvance(t.headers.at(c)) + 2 * padX;
    std::vector<int> heights;
    for (const QStringList &row : t.rows) {
        int lines = 1;
        for (int c = 0; c < cols && c < row.size(); ++c) {
            const QStringList parts = row.at(c).split(u'\n');
            lines = std::max(lines, int(parts.size()));
            for (const QString &p : parts)
                widths[size_t(c)] = std::max(widths[size_t(c)], cm.horizontalAdvance(p) + 2 * padX);
        }
        heights.push_back(lines * line + 2 * padY);
    }
    return {std::move(widths), std::move(heights)};
}

// The header band and the rows, text only.
void drawHeaderAndRows(QPainter &p, const Table &t, const TableSizes &sizes, const QFont &headFont,
                       const QFont &cellFont, int margin, int top, int headHeight, int tableWidth)
{
    const QFontMetrics cm(cellFont);
    const int padX = 10, padY = 6;
    const int cols = int(t.headers.size());
    const std::vector<int> &widths = sizes.widths;
    const std::vector<int> &heights = sizes.heights;
    const QColor band(232, 240, 249), alternate(248, 250, 253);
    int y = top;
    int x = margin;
    p.fillRect(QRect(margin, y, tableWidth, headHeight), band);
    p.setFont(headFont);
    p.setPen(Qt::black);
    for (int c = 0; c < cols; ++c) {
        p.drawText(QRect(x, y, widths[size_t(c)], headHeight), Qt::AlignCenter, t.headers.at(c));
        x += widths[size_t(c)];
    }
    y += headHeight;
    p.setFont(cellFont);
    for (qsizetype r = 0; r < t.rows.size(); ++r) {
        const int h = heights[size_t(r)];
        if (r % 2 == 1)
            p.fillRect(QRect(margin, y, tableWidth, h), alternate);
        x = margin;
        for (int c = 0; c < cols; ++c) {
            const QString text = c < t.rows.at(r).size() ? t.rows.at(r).at(c) : QString();
            // Lists read from the left; figures are centred.
            const bool list = text.contains(u'\n') || cm.horizontalAdvance(text) > 160;
            p.setPen(c == 0 ? QColor(31, 58, 120) : Qt::black);
            const QRect cell(x + padX, y + padY, widths[size_t(c)] - 2 * padX, h - 2 * padY);
            p.drawText(cell, (list ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter, text);
            x += widths[size_t(c)];
        }
        y += h;
    }
}

// The grid lines over the whole table.
void drawGridLines(QPainter &p, const TableSizes &sizes, int margin, int top, int headHeight, int tableWidth)
{
    const QColor lines(150, 170, 200);
    p.setPen(QPen(lines, 1));
    int y = top;
    p.drawLine(margin, y, margin + tableWidth, y);
    y += headHeight;
    p.drawLine(margin, y, margin + tableWidth, y);
    for (int h : sizes.heights) {
        y += h;
        p.drawLine(margin, y, margin + tableWidth, y);
    }
    int x = margin;
    p.drawLine(x, top, x, y);
    for (int w : sizes.widths) {
        x += w;
        p.drawLine(x, top, x, y);
    }
}

QImage drawTable(const Table &t)
{
    const QFont cellFont = Fonts::song(15);
    const QFont headFont = Fonts::song(15, true);
    const QFont titleFont = Fonts::song(22, true);
    const QFont noteFont = Fonts::song(14);
    const QFontMetrics cm(cellFont), hm(headFont), tm(titleFont), nm(noteFont);
    const int padX = 10, padY = 6, line = cm.height() + 2;

    const TableSizes sizes = measureTable(t, cm, hm, padX, padY, line);
    const std::vector<int> &widths = sizes.widths;
    const std::vector<int> &heights = sizes.heights;
    const int margin = 20, titleHeight = tm.height() + nm.height() + 24, headHeight = hm.height() + 2 * padY;
    int tableWidth = 0;
    for (int w : widths)
        tableWidth += w;
    int tableHeight = headHeight;
    for (int h : heights)
        tableHeight += h;
    const int width = std::max(tableWidth, tm.horizontalAdvance(t.title) + 40) + 2 * margin;
    const int height = titleHeight + tableHeight + 2 * margin;

    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(titleFont);
    p.setPen(QColor(31, 58, 120));
    p.drawText(QPoint(margin, margin + tm.ascent()), t.title);
    p.setFont(noteFont);
    p.setPen(QColor(90, 90, 90));
    p.drawText(QPoint(margin, margin + tm.height() + 8 + nm.ascent()), t.note);

    const int top = margin + titleHeight;
    drawHeaderAndRows(p, t, sizes, headFont, cellFont, margin, top, headHeight, tableWidth);
    drawGridLines(p, sizes, margin, top, headHeight, tableWidth);
    return image;
}

// The picture shown before a chart is chosen: what the window offers.
QImage introPicture()
{
    const int w = 1000, h = 520;
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QLinearGradient back(0, 0, 0, h);
    back.setColorAt(0, QColor(240, 246, 253));
    back.setColorAt(1, QColor(214, 228, 246));
    // A new QImage has undefined contents, so the gradient must cover the whole picture before
    // anything else is drawn.
    p.fillRect(image.rect(), back);

    p.setFont(Fonts::song(34, true));
    p.setPen(QColor(31, 58, 120));
    p.drawText(QRect(0, 40, w, 50), Qt::AlignCenter, QStringLiteral("走势图表分析"));
    p.setFont(Fonts::song(17));
    p.setPen(QColor(70, 80, 100));
    p.drawText(QRect(0, 100, w, 30), Qt::AlignCenter,
               QStringLiteral("请在左侧目录中选择一个图表，或选择“固定图表”查看号码对照表"));

    // A small trend: balls of one position joined from draw to draw.
    const int left = 150, top = 170, cell = 26, rows = 9;
    // Sample digits for illustration, one per row and not taken from any draw. A value is also its
    // column, so it must stay within 0 to 9.
    const int values[rows] = {3, 7, 2, 5, 5, 9, 0, 4, 8};
    p.setPen(QPen(QColor(200, 210, 228), 1));
    // Ten columns need eleven lines, hence the inclusive bound; the same holds for the rows below.
    for (int c = 0; c <= 10; ++c)
        p.drawLine(left + c * cell, top, left + c * cell, top + rows * cell);
    for (int r = 0; r <= rows; ++r)
        p.drawLine(left, top + r * cell, left + 10 * cell, top + r * cell);
    p.setFont(Fonts::song(12));
    for (int c = 0; c < 10; ++c) {
        p.setPen(QColor(90, 90, 90));
        p.drawText(QRect(left + c * cell, top - 22, cell, 20), Qt::AlignCenter, n(c));
    }
    p.setPen(QPen(Qt::black, 2));
    // Joins the cell centres before the balls are painted, so the balls cover the ends of the
    // lines. Nine rows give eight segments. The first one starts at 150 + 3 × 26 + 13 = 241 across
    // and 170 + 13 = 183 down.
    for (int r = 0; r + 1 < rows; ++r)
        p.drawLine(QPointF(left + values[r] * cell + cell / 2.0, top + r * cell + cell / 2.0),
                   QPointF(left + values[r + 1] * cell + cell / 2.0, top + (r + 1) * cell + cell / 2.0));
    p.setFont(Fonts::song(13, true));
    for (int r = 0; r < rows; ++r) {
        // An inset of 3 pixels on each side leaves a ball of 20 pixels in the 26-pixel cell, clear
        // of the grid lines.
        const QRectF ball(left + values[r] * cell + 3, top + r * cell + 3, cell - 6, cell - 6);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(28, 52, 150));
        p.drawEllipse(ball);
        p.setPen(Qt::white);
        p.drawText(ball, Qt::AlignCenter, n(values[r]));
    }

    const QStringList lines = {QStringLiteral("● 常用参数、十细分、两位参数与高级参数四类走势图"),
                               QStringLiteral("● 彩球标出每期开出的值，灰色数字为遗漏期数"),
                               QStringLiteral("● 折线连接相邻两期的彩球，一眼看出走势"),
                               QStringLiteral("● 在“预测行”点选下期候选，折线随之延伸"),
                               QStringLiteral("● 底部统计出现次数、当前遗漏、平均遗漏、最大遗漏与最大连出")};
    p.setFont(Fonts::song(16));
    p.setPen(QColor(40, 50, 70));
    for (qsizetype i = 0; i < lines.size(); ++i)
        p.drawText(QPoint(470, 200 + int(i) * 40), lines.at(i));
    return image;
}

} // namespace

Status writeChartPictures(const QString &programDir)
{
    const QString folder = programDir + QLatin1String("Image/");
    if (Status s = makeFolder(folder); !s)
        return s;
    if (Status s = savePicture(introPicture(), folder + QLatin1String("tubiao.JPG"), "JPG"); !s)
        return s;
    const QList<Table> tables = {
        sumTable(),
        tailTable(),
        oddBigTable(),
        bigOddTable(),
        bankerTable(),
        roadTable(),
        runTable(),
        spanTable(),
        pairTable(QStringLiteral("二码和值-细分表"), QStringLiteral("任意两个数字之和；二码组合不分顺序"),
                  QStringLiteral("二码和"), 18, [](int a, int b) { return a + b; }),
        pairTable(QStringLiteral("二码合值-细分表"), QStringLiteral("两个数字之和的个位数；二码组合不分顺序"),
                  QStringLiteral("二码合"), 9, [](int a, int b) { return (a + b) % 10; }),
        pairTable(QStringLiteral("二码差值-细分表"), QStringLiteral("两个数字之差的绝对值；二码组合不分顺序"),
                  QStringLiteral("二码差"), 9, [](int a, int b) { return b - a; }),
        orderTable(),
        sumReferenceTable(),
        biasTable(),
        tailSpanTable(),
    };
    // One picture per 固定图表 leaf, named by its caption.
    for (const Table &t : tables) {
        if (!Charts::fixedPictureCaptions().contains(t.title))
            return Failure(QStringLiteral("没有这个固定图表: ") + t.title);
        if (Status s = savePicture(drawTable(t), folder + t.title + QLatin1String(".jpg"), "JPG"); !s)
            return s;
    }
    return success();
}

} // namespace Gen
