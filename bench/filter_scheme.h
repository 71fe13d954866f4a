#pragma once

// The scheme the filter benchmarks run: one row of every condition kind,
// most of them with several sub-conditions, and the draw grid of a
// 10,000-draw history that its 已出号码 row reads.

#include "attributes/vennor.h"
#include "filter/filter_run.h"
#include "session/draw_grid.h"

#include <QString>
#include <QStringList>
#include <random>

namespace FilterBench {

// 000 … 999 as the bet list holds them.
inline QStringList allNumbers()
{
    QStringList out;
    for (int n = 0; n < 1000; ++n)
        out.append(QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')));
    return out;
}

inline ConditionRow row(const char16_t *name, const char16_t *counts, const char16_t *content,
                        bool tolerant = false)
{
    return {QStringLiteral("1"),
            QString::fromUtf16(name),
            QString::fromUtf16(counts),
            QStringLiteral("0"), // 排除: most numbers stay in play for the following rows
            tolerant ? QStringLiteral("1") : QStringLiteral("0"),
            QString::fromUtf16(content)};
}

// One row of every kind, most of them with several sub-conditions, as a
// demanding user's list looks.
inline ConditionList everyKind()
{
    return {
        row(u"组选类型", u"1|0|无设置", u"组选类型~豹子号~1~0&"),
        row(u"顺序排序", u"3|3|0-1", u"最小号~7 8 9~1~1&中间号~0~1~1&最大号~0 1~1~1&"),
        row(u"大小参数", u"2|2|0-1", u"组选大小~3小~1~1&直选大小~大大大~1~1&"),
        row(u"奇偶参数", u"2|1|0-1", u"组选奇偶~3奇~1~1&直选奇偶~偶偶偶~1~0&"),
        row(u"质合参数", u"1|0|无设置", u"直选质合~质质质~1~0&"),
        row(u"和值", u"1|0|无设置", u"和值~0 1 2 25 26 27~1~0&"),
        row(u"定位号码", u"3|3|0-2", u"百位~0~1~1&十位~0~1~1&个位~0~1~1&"),
        row(u"定位复式", u"2|0|无设置", u"按位复式~1^0123/456/789^3~0~0&按位复式~1^9/9/9^3~1~0&"),
        row(u"号码组", u"1|0|无设置", u"号码组~1^12^3^0~1~0&"),
        row(u"合值", u"6|6|0-1",
            u"合值~9~1~1&合值大小~小数~0~1&合值奇偶~奇数~0~1&合值质合~合数~0~1&合值大中小~大~0~1&合值012路~"
            u"0路~0~1&"),
        row(u"跨度", u"2|2|0-1", u"跨度~0~1~1&跨度大中小~小~1~1&"),
        row(u"群号", u"1|0|无设置", u"群号~0号~1~0&"),
        row(u"连号", u"1|0|无设置", u"连号~豹子~1~0&"),
        row(u"012路", u"6|6|0-3",
            u"0路个数~3~1~1&1路个数~3~1~1&2路个数~3~1~1&组选排列~300~1~1&直选排列~000~1~1&形态~a~1~1&"),
        row(u"大中小", u"6|6|0-3",
            u"大数个数~3~1~1&中数个数~3~1~1&小数个数~3~1~1&组选排列~3大~1~1&直选排列~大大大~1~1&形态~a~1~1&"),
        row(u"复隔中", u"3|3|0-1", u"复码个数~3~1~1&形态~a~1~1&直选排列~复复复~1~1&135^246^07%1"),
        row(u"邻孤传", u"2|2|0-1", u"组选排列~3邻~1~1&形态~a~1~1&12^34^%0"),
        row(u"热温冷", u"2|2|0-1", u"组选排列~3热~1~1&直选排列~冷冷冷~1~1&1234^56^%0"),
        row(u"位和", u"4|4|0-2", u"百+十~18~1~1&百+个~18~1~1&十+个~18~1~1&任意两码和~0 18^1 2 3^1~1~1&"),
        row(u"位合", u"3|3|0-2", u"百+十(位合)~0~1~1&百+个(位合)~0~1~1&十+个(位合)~0~1~1&"),
        row(u"任意位合", u"3|3|0-1", u"任意位合~0^3^0~1~1&任意位合二码~00~1~1&复隔中~3复~1~1&0^1^2%0"),
        row(u"位差", u"4|4|0-2", u"任意位差~9^1 2 3^1~1~1&百-十~-9 9~1~1&百-个(绝对值)~9~1~1&十-个~9~1~1&"),
        row(u"偏态", u"2|2|0-1", u"二细分~偏假~1~1&三细分~偏态~1~1&"),
        row(u"二码过滤", u"2|2|0-1", u"百十~00 11 22~1~1&任意二码~99~1~1&"),
        row(u"已出号码", u"1|0|无设置", u"已出号码~150^0~1~0&%0", true),
    };
}

// The main grid of a 10,000-draw history, which 已出号码 reads.
inline const GridData &drawGrid()
{
    static const GridData grid = [] {
        std::mt19937 rng(1);
        QStringList lines;
        for (int i = 0; i < 10000; ++i)
            lines.append(QString::number(2000001 + i) + u' ' +
                         QString::number(rng() % 1000).rightJustified(3, u'0'));
        GridData g;
        VennorResult vennor;
        buildDrawGrid(g, lines, 3, Vennor::defaultSeeds(), vennor);
        return g;
    }();
    return grid;
}

} // namespace FilterBench
