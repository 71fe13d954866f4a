#include "cli/commands.h"

#include "attributes/get_fun_class.h"
#include "cli/arguments.h"
#include "cli/backtest_command.h"
#include "cli/chart_command.h"
#include "cli/draws_command.h"
#include "cli/filter_command.h"
#include "cli/output.h"
#include "cli/sets_command.h"
#include "cli/stats_command.h"
#include "cli/track_command.h"
#include "cli/update_command.h"
#include "cli/vennor_commands.h"
#include "filter/number_sets.h"

#include <QCoreApplication>
#include <vector>

namespace Cli {

namespace {

const QString kAttrUsage = QStringLiteral("usage: numyra-cli attr\n");

const QString &attrUsage()
{
    return kAttrUsage;
}

// Every attribute of every number 000 … 999, one TAB-joined line each.
int cmdAttr(const Arguments &)
{
    using F = Get_Fun_Class;
    const QString big = QStringLiteral("大"), small = QStringLiteral("小"), odd = QStringLiteral("奇"),
                  even = QStringLiteral("偶"), prime = QStringLiteral("质"), comp = QStringLiteral("合");
    for (int n = 0; n < 1000 && !outputFailed(); ++n) {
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
        writeOut(fields.join(QLatin1Char('\t')) + QLatin1Char('\n'));
    }
    return 0;
}

// One command, or one operation of a command with several (sets): what
// its command line may hold. The dispatcher reads every command line by
// its row, so an option a command does not read is refused here, once,
// for all of them.
struct Command
{
    const char *name;
    const char *operation; // nullptr for a command without operations
    QStringList positionals;
    const char *options;  // the options it reads, without "--", blank-separated
    const char *required; // those of them it cannot do without
    const QString &(*usage)();
    int (*run)(const Arguments &);
    const char *flags = "";   // the options without a value it reads
    bool repeatsLast = false; // its last positional argument may come again
};

const std::vector<Command> &commands()
{
    const QString draws = QStringLiteral("draw file"), conditions = QStringLiteral("condition file"),
                  setList = QStringLiteral("set-list file"), number = QStringLiteral("NUMBER");
    // name, operation, positional arguments, options, required options
    static const std::vector<Command> list = {
        {"attr", nullptr, {}, "", "", attrUsage, cmdAttr},
        {"grid", nullptr, {draws}, "digits seeds", "", gridUsage, cmdGrid},
        {"whatif",
         nullptr,
         {draws},
         "group pos digit digits seeds",
         "group pos digit",
         whatIfUsage,
         cmdWhatIf},
        {"filter", nullptr, {conditions}, "bets total draws digits seeds", "", filterUsage, cmdFilter},
        {"backtest",
         nullptr,
         {conditions},
         "draws last bets total digits seeds stake prize",
         "draws",
         backtestUsage,
         cmdBacktest,
         "by-tolerance by-row"},
        {"track",
         nullptr,
         {conditions},
         "draws last total digits seeds",
         "draws",
         trackUsage,
         cmdTrack,
         "",
         true},
        {"stats", nullptr, {draws}, "items digits last", "items", statsUsage, cmdStats},
        {"sets", "intersect", {setList}, "tolerance", "", setsUsage, cmdSetsIntersect},
        {"sets", "union", {setList}, "", "", setsUsage, cmdSetsUnion},
        {"sets", "find", {setList, number}, "", "", setsUsage, cmdSetsFind},
        {"chart", nullptr, {draws}, "chart digits last", "chart", chartUsage, cmdChart},
        {"draws", nullptr, {}, "lottery last", "", drawsUsage, cmdDraws},
        {"update", nullptr, {}, "lottery", "", updateUsage, cmdUpdate},
    };
    return list;
}

QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// The list of commands: asked for (--help, -h) it goes to stdout with status
// 0, after a wrong command line to stderr with status 2.
QString usageText()
{
    static const std::pair<const char *, const char *> help[] = {
        {"attr", "attributes of every number 000-999, TAB-separated"},
        {"grid", "the main draw grid with its Vennor analysis"},
        {"whatif", "the forecast row after picking a digit in a Vennor group"},
        {"filter", "the numbers that pass a condition file"},
        {"backtest", "a condition file tested on the draws of a history, draw by draw"},
        {"track", "the figures of tracked schemes on a history, one line per scheme"},
        {"stats", "the missing-value statistics of attribute items"},
        {"sets", "set statistics over a set-list file (.NMY)"},
        {"chart", "one chart of the chart window, every row TAB-separated"},
        {"draws", "the draws stored in Numyra's database, with their dates and test numbers"},
        {"update", "fetches the newest draws from the public sources into Numyra's database"},
    };
    QString text = QStringLiteral("usage: numyra-cli COMMAND [ARGS]\n"
                                  "       numyra-cli --help | -h | --version\n\ncommands:\n");
    for (const auto &[name, what] : help)
        text += QStringLiteral("  %1  %2\n").arg(QLatin1String(name), -8).arg(QLatin1String(what));
    return text;
}

int usage()
{
    writeErr(usageText());
    return 2;
}

// The row of the command line's command (and operation); its arguments
// after them.
int dispatch(const QStringList &args)
{
    if (args.isEmpty())
        return usage();
    if (args.size() == 1 &&
        (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))) {
        writeOut(usageText());
        return 0;
    }
    if (args.size() == 1 && args.first() == QLatin1String("--version")) {
        writeOut(QStringLiteral("numyra-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    std::vector<const Command *> rows;
    for (const Command &c : commands())
        if (args.first() == QLatin1String(c.name))
            rows.push_back(&c);
    if (rows.empty()) {
        writeErr(QStringLiteral("numyra-cli: unknown command '%1'\n").arg(args.first()));
        return usage();
    }
    const Command *command = rows.front();
    QStringList rest = args.mid(1);
    if (command->operation) {
        if (rest.isEmpty())
            return fail(command->usage(), QStringLiteral("missing operation"));
        command = nullptr;
        for (const Command *c : rows)
            if (rest.first() == QLatin1String(c->operation))
                command = c;
        if (!command)
            return fail(rows.front()->usage(), QStringLiteral("unknown operation '%1'").arg(rest.first()));
        rest.removeFirst();
    }
    QString name = QLatin1String(command->name);
    if (command->operation)
        name += u' ' + QLatin1String(command->operation);
    const Result<Arguments> parsed =
        parseArguments(rest, {name, command->positionals, words(command->options), words(command->required),
                              words(command->flags), command->repeatsLast});
    if (!parsed)
        return fail(command->usage(), parsed.error());
    return command->run(*parsed);
}

} // namespace

int run(const QStringList &args)
{
    return finishOutput(dispatch(args));
}

} // namespace Cli
