/*
 * Turns the three digits of a draw into the text of a statistics item chosen by a type number from
 * 1 to 61. Stat_Item_Names fixes the numbering: itemName reads the list by position, while
 * isMultiValued and the switch in itemValue spell the same numbers out, so they have to change
 * together with the list and kItemCount. itemValue answers the simpler items with arithmetic or a
 * Get_Fun_Class call and hands types 47 to 61 to combinationsContaining, which lists wider digit
 * sets holding the draw. A type out of range gives an empty string.
 */
#include "charts/stat_items.h"

#include "attributes/get_fun_class.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace StatItems {

const QStringList &Stat_Item_Names()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. A name inserted in the middle would shift the later types away from their cases in
    // itemValue.
    static const QStringList names = {
        QStringLiteral("百位号"),         QStringLiteral("十位号"),         QStringLiteral("个位号"),
        QStringLiteral("最小数"),         QStringLiteral("中间数"),         QStringLiteral("最大数"),
        QStringLiteral("大小直选"),       QStringLiteral("大小组选"),       QStringLiteral("奇偶直选"),
        QStringLiteral("奇偶组选"),       QStringLiteral("质合直选"),       QStringLiteral("质合组选"),
        QStringLiteral("和值"),           QStringLiteral("合值"),           QStringLiteral("跨度"),
        QStringLiteral("群号"),           QStringLiteral("连号"),           QStringLiteral("组选012路"),
        QStringLiteral("单选012路"),      QStringLiteral("组选大中小"),     QStringLiteral("直选大中小"),
        QStringLiteral("任意位和"),       QStringLiteral("(百+十)位和"),    QStringLiteral("(百+个)位和"),
        QStringLiteral("(十+个)位和"),    QStringLiteral("任意位合"),       QStringLiteral("(百+十)位合"),
        QStringLiteral("(百+个)位合"),    QStringLiteral("(十+个)位合"),    QStringLiteral("位合二码组合"),
        QStringLiteral("任意位差"),       QStringLiteral("百位减十位"),     QStringLiteral("百位减个位"),
        QStringLiteral("十位减个位"),     QStringLiteral("任意位差绝对值"), QStringLiteral("(百减十)绝对值"),
        QStringLiteral("(百减个)绝对值"), QStringLiteral("(十减个)绝对值"), QStringLiteral("偏态二细分"),
        QStringLiteral("偏态三细分"),     QStringLiteral("偏态细分"),       QStringLiteral("百十二码"),
        QStringLiteral("百个二码"),       QStringLiteral("十个二码"),       QStringLiteral("任意二码"),
        QStringLiteral("直选三码"),       QStringLiteral("组六4码"),        QStringLiteral("组六5码"),
        QStringLiteral("组六6码"),        QStringLiteral("组六7码"),        QStringLiteral("组六8码"),
        QStringLiteral("组三4码"),        QStringLiteral("组三5码"),        QStringLiteral("组三6码"),
        QStringLiteral("组三7码"),        QStringLiteral("组三8码"),        QStringLiteral("复式4码"),
        QStringLiteral("复式5码"),        QStringLiteral("复式6码"),        QStringLiteral("复式7码"),
        QStringLiteral("复式8码"),
    };
    return names;
}

QString itemName(int type)
{
    // Types count from 1 and the list from 0: type 13 reads index 12, 和值.
    return type >= 1 && type <= kItemCount ? Stat_Item_Names().at(type - 1) : QString();
}

bool isMultiValued(int type)
{
    // Depends on the type alone: types 47 to 61 count as multi-valued even for a draw that
    // itemValue answers with an empty text.
    return type == 22 || type == 26 || type == 30 || type == 31 || type == 35 || type == 45 ||
           (type >= 47 && type <= 61);
}

namespace {

QString num(int v)
{
    return QString::number(v);
}

QString joined3(int x, int y, int z)
{
    return num(x) + QLatin1Char(' ') + num(y) + QLatin1Char(' ') + num(z);
}

// Every N-digit combination (ascending digits, lexicographic order) that
// holds all of the given digits, blank-separated.
QString combinationsContaining(int n, std::array<bool, 10> need)
{
    // n has to lie between 1 and 10. The digits 1, 2, 3 with n = 4 give seven words: 0123 1234
    // 1235 1236 1237 1238 1239.
    QStringList out;
    // Walk all subsets of 0…9 of size n in lexicographic order of their text.
    std::array<int, 10> pick{};
    for (int i = 0; i < n; ++i)
        pick[size_t(i)] = i;
    while (true) {
        bool all = true;
        // The search stops at pick.begin() + n because the unused tail of pick holds zeros, which
        // would pass for a picked digit 0.
        for (int d = 0; d < 10 && all; ++d)
            if (need[size_t(d)] && std::find(pick.begin(), pick.begin() + n, d) == pick.begin() + n)
                all = false;
        if (all) {
            QString s;
            for (int i = 0; i < n; ++i)
                s += QChar(u'0' + pick[size_t(i)]);
            out.append(s);
        }
        // Position i can go no higher than 10 - n + i. The rightmost one below its limit moves up
        // and those behind it restart directly above it: after 0189 the 9 and the 8 are at their
        // limits, so the 1 becomes 2 and the next pick is 0234.
        int i = n - 1;
        while (i >= 0 && pick[size_t(i)] == 10 - n + i)
            --i;
        if (i < 0)
            break;
        ++pick[size_t(i)];
        for (int j = i + 1; j < n; ++j)
            pick[size_t(j)] = pick[size_t(j - 1)] + 1;
    }
    return out.join(QLatin1Char(' '));
}

// Indexed directly with the result of Get_Shape_Code, so the order has to follow its codes 0 to 9.
const char16_t *const kShapeCodeNames[10] = {
    u"0.豹子",     u"1.顺子",         u"2.偶点半顺组六", u"3.奇点半顺组六", u"4.偶点杂六",
    u"5.奇点杂六", u"6.偶点半顺组三", u"7.奇点半顺组三", u"8.偶点组三",     u"9.奇点组三"};

// The key holds three counts in the order 大, 中, 小, and the two lists run in parallel: 021 means no
// 大, two 中, one 小 and gives 2中1小. An unknown key gives an empty text.
QString sizeClassName(const QString &key)
{
    static const QStringList keys = {QStringLiteral("003"), QStringLiteral("012"), QStringLiteral("021"),
                                     QStringLiteral("030"), QStringLiteral("102"), QStringLiteral("111"),
                                     QStringLiteral("120"), QStringLiteral("201"), QStringLiteral("210"),
                                     QStringLiteral("300")};
    static const QStringList names = {QStringLiteral("3小"),    QStringLiteral("1中2小"),
                                      QStringLiteral("2中1小"), QStringLiteral("3中"),
                                      QStringLiteral("1大2小"), QStringLiteral("1大1中1小"),
                                      QStringLiteral("1大2中"), QStringLiteral("2大1小"),
                                      QStringLiteral("2大1中"), QStringLiteral("3大")};
    const qsizetype i = keys.indexOf(key);
    return i < 0 ? QString() : names.at(i);
}

} // namespace

QString itemValue(int type, int a, int b, int c)
{
    const qint8 raw[3] = {qint8(a), qint8(b), qint8(c)};
    const Digits d(raw, 3);
    // Sorting a copy leaves a, b and c in drawn order for the items that depend on position.
    std::array<int, 3> s = {a, b, c};
    std::sort(s.begin(), s.end());
    const QString number = digitsText(d);
    using F = Get_Fun_Class;
    const QString big = QStringLiteral("大"), small = QStringLiteral("小"), odd = QStringLiteral("奇"),
                  even = QStringLiteral("偶"), prime = QStringLiteral("质"), comp = QStringLiteral("合");

    switch (type) {
    case 1: return num(a);
    case 2: return num(b);
    case 3: return num(c);
    case 4: return num(s[0]);
    case 5: return num(s[1]);
    case 6: return num(s[2]);
    case 7: return F::Get_Two_Class_Pattern(d, 1, big, small, false);
    case 8: return F::Get_Two_Class_Pattern(d, 1, big, small, true);
    case 9: return F::Get_Two_Class_Pattern(d, 2, odd, even, false);
    case 10: return F::Get_Two_Class_Pattern(d, 2, odd, even, true);
    case 11: return F::Get_Two_Class_Pattern(d, 3, prime, comp, false);
    case 12: return F::Get_Two_Class_Pattern(d, 3, prime, comp, true);
    case 13: return num(a + b + c);
    case 14: return num((a + b + c) % 10);
    case 15: return num(s[2] - s[0]);
    case 16: return F::Get_Order_Code(d);
    case 17: return QString::fromUtf16(kShapeCodeNames[F::Get_Shape_Code(d)]);
    // Type 18 counts digits by their remainder modulo 3, type 19 lists the remainders by position:
    // 3, 4, 7 give 120 and 011.
    case 18:
        return num(F::Count_In_Set(number, u"0369")) + num(F::Count_In_Set(number, u"147")) +
               num(F::Count_In_Set(number, u"258"));
    case 19: return num(a % 3) + num(b % 3) + num(c % 3);
    case 20:
        return sizeClassName(num(F::Count_In_Set(number, u"789")) + num(F::Count_In_Set(number, u"3456")) +
                             num(F::Count_In_Set(number, u"012")));
    case 21: return F::Get_Size3_Pattern(d);
    case 22: return joined3(a + b, a + c, b + c);
    case 23: return num(a + b);
    case 24: return num(a + c);
    case 25: return num(b + c);
    case 26: return joined3((a + b) % 10, (a + c) % 10, (b + c) % 10);
    case 27: return num((a + b) % 10);
    case 28: return num((a + c) % 10);
    case 29: return num((b + c) % 10);
    case 30: return QString();
    case 31: return joined3(a - b, a - c, b - c);
    case 32: return num(a - b);
    case 33: return num(a - c);
    case 34: return num(b - c);
    case 35: return joined3(std::abs(a - b), std::abs(a - c), std::abs(b - c));
    case 36: return num(std::abs(a - b));
    case 37: return num(std::abs(a - c));
    case 38: return num(std::abs(b - c));
    case 39:
        return F::Get_Bias_Class(d) == QStringLiteral("真正") ? QStringLiteral("真正")
                                                              : QStringLiteral("偏假");
    case 40: {
        const QString cls = F::Get_Bias_Class(d);
        // Tested first, since a 假对子 class also differs from 真正 and would otherwise come out as 偏态.
        if (cls.contains(QStringLiteral("假对子")))
            return QStringLiteral("假对子");
        return cls != QStringLiteral("真正") ? QStringLiteral("偏态") : QStringLiteral("真正");
    }
    case 41: return F::Get_Bias_Class(d);
    case 42: return num(a) + num(b);
    case 43: return num(a) + num(c);
    case 44: return num(b) + num(c);
    case 45:
        // Repeated digits are not merged: 5, 3, 5 sorts to 3, 5, 5 and gives 35 35 55.
        return num(s[0]) + num(s[1]) + QLatin1Char(' ') + num(s[0]) + num(s[2]) + QLatin1Char(' ') +
               num(s[1]) + num(s[2]);
    case 46: return number;
    default: break;
    }
    if (type >= 47 && type <= 61) {
        const bool allDifferent = a != b && a != c && b != c;
        const bool allSame = a == b && b == c;
        // The three runs of five types map to widths 4 to 8: type 47 gives 47 - 43 = 4, type 54
        // gives 54 - 48 = 6 and type 61 gives 61 - 53 = 8.
        const int n = type <= 51 ? type - 43 : type <= 56 ? type - 48 : type - 53;
        // 组六 wants three different digits, 组三 exactly one pair: a triple
        // is neither.
        if ((type <= 51 && !allDifferent) || (type >= 52 && type <= 56 && (allDifferent || allSame)))
            return QString();
        // Equal digits set the same flag, so a pair asks for two digits and a triple for one. The
        // digits index need directly and have to lie in 0 to 9.
        std::array<bool, 10> need{};
        need[size_t(a)] = need[size_t(b)] = need[size_t(c)] = true;
        return combinationsContaining(n, need);
    }
    return QString();
}

} // namespace StatItems
