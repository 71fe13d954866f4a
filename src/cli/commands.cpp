#include "cli/commands.h"

#include "attributes/get_fun_class.h"
#include "cli/arguments.h"
#include "cli/backtest_command.h"
#include "cli/chart_command.h"
#include "cli/filter_command.h"
#include "cli/sets_command.h"
#include "cli/stats_command.h"
#include "cli/vennor_commands.h"
#include "filter/number_sets.h"

#include <functional>

namespace Cli {

namespace {

// Every attribute of every number 000 … 999, one TAB-joined line each.
int cmdAttr(const QStringList &args)
{
    if (!args.isEmpty()) {
        writeErr(QStringLiteral("usage: numyra-cli attr\n"));
        return 2;
    }
    using F = Get_Fun_Class;
    const QString big = QStringLiteral("大"), small = QStringLiteral("小"), odd = QStringLiteral("奇"),
                  even = QStringLiteral("偶"), prime = QStringLiteral("质"), comp = QStringLiteral("合");
    QString out;
    for (int n = 0; n < 1000; ++n) {
        const QString number = numberText(n);
        const std::vector<qint8> v = toDigits(number);
        const Digits d(v);
        const QStringList fields = {
            number,
            QString::number(F::Get_Span(d)),
            F::Get_Road_Shape(d),
            F::Get_Size3_Pattern(d),
            F::Get_Two_Class_Pattern(d, 1, big, small, false),
            F::Get_Two_Class_Pattern(d, 2, odd, even, false),
            F::Get_Two_Class_Pattern(d, 3, prime, comp, false),
            F::Get_Two_Class_Pattern(d, 1, big, small, true),
            F::Get_Two_Class_Pattern(d, 2, odd, even, true),
            F::Get_Two_Class_Pattern(d, 3, prime, comp, true),
            F::Get_Shape_Name(d),
            QString::number(F::Get_Shape_Code(d)),
            F::Get_Order_Code(d),
            F::Get_Run_Code(d),
            F::Get_Bias_Class(d),
            F::Get_Neighbours(number),
        };
        out += fields.join(QLatin1Char('\t'));
        out += QLatin1Char('\n');
    }
    writeOut(out);
    return 0;
}

struct Command
{
    const char *name;
    const char *help;
    std::function<int(const QStringList &)> run;
};

const std::vector<Command> &commands()
{
    static const std::vector<Command> list = {
        {"attr", "attributes of every number 000-999, TAB-separated", cmdAttr},
        {"grid", "the main draw grid with its Vennor analysis", cmdGrid},
        {"whatif", "the forecast row after picking a digit in a Vennor group", cmdWhatIf},
        {"filter", "the numbers that pass a condition file", cmdFilter},
        {"backtest", "a condition file tested on the draws of a history, draw by draw", cmdBacktest},
        {"stats", "the missing-value statistics of attribute items", cmdStats},
        {"sets", "set statistics over a set-list file (.NMY)", cmdSets},
        {"chart", "one chart of the chart window, every row TAB-separated", cmdChart},
    };
    return list;
}

int usage()
{
    QString text = QStringLiteral("usage: numyra-cli COMMAND [ARGS]\n\ncommands:\n");
    for (const Command &c : commands())
        text += QStringLiteral("  %1  %2\n").arg(QLatin1String(c.name), -8).arg(QLatin1String(c.help));
    writeErr(text);
    return 2;
}

} // namespace

int run(const QStringList &args)
{
    if (args.isEmpty())
        return usage();
    for (const Command &c : commands())
        if (args.first() == QLatin1String(c.name))
            return c.run(args.mid(1));
    writeErr(QStringLiteral("numyra-cli: unknown command '%1'\n").arg(args.first()));
    return usage();
}

} // namespace Cli
