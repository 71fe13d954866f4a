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
#include <QList>
#include <vector>

namespace Cli {

namespace {

const QString kAttrUsage =
    QStringLiteral("usage: numyra-cli attr\n"
                   "Prints every number 000-999 with its attributes, one TAB-separated line each.\n");
const QString kAttrUsageChinese =
    QStringLiteral("用法: numyra-cli attr\n"
                   "输出每个号码 000-999 及其全部属性, 每个号码一行, 以 TAB 分隔。\n");

const QString &attrUsage()
{
    return usageIn(kAttrUsageChinese, kAttrUsage);
}

// Every attribute of every number 000 … 999, one TAB-joined line each.
int cmdAttr(const Arguments &)
{
    using F = Get_Fun_Class;
    const QString big = QStringLiteral("大"), small = QStringLiteral("小"), odd = QStringLiteral("奇"),
                  even = QStringLiteral("偶"), prime = QStringLiteral("质"), comp = QStringLiteral("合");
    // Output is gathered in large pieces, so a failed write shows here only after a piece was
    // sent, many numbers later. The early end still returns 0; finishOutput replaces that with the
    // failure status.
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
        // Sixteen fields, joined by fifteen TABs. Scripts find a field by its position, so one
        // inserted in the middle shifts the columns after it.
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
        {"filter",
         nullptr,
         {conditions},
         "bets total draws digits seeds lottery",
         "",
         filterUsage,
         cmdFilter},
        {"backtest",
         nullptr,
         {conditions},
         "draws last bets total digits seeds stake prize lottery",
         "draws",
         backtestUsage,
         cmdBacktest,
         "by-tolerance by-row"},
        {"track",
         nullptr,
         {conditions},
         "draws last total digits seeds lottery",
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

// Skipping empty parts matters for rows without options: "" gives an empty list, not a list
// holding one empty name. "group pos digit" gives three words.
QStringList words(const char *text)
{
    return QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
}

// The list of commands, in the language of the locale. Asked for (--help,
// -h) it goes to stdout with status 0 and is followed by every command's
// usage; after a wrong command line it goes alone to stderr with status 2.
QString usageText(bool withEveryCommand)
{
    static const struct
    {
        const char *name, *english, *chinese;
    } help[] = {
        {"attr", "attributes of every number 000-999, TAB-separated",
         "每个号码 000-999 的全部属性, 以 TAB 分隔"},
        {"grid", "the main draw grid with its Vennor analysis", "主表格及其 Vennor 分析"},
        {"whatif", "the forecast row after picking a digit in a Vennor group",
         "在某个 Vennor 组选定一位数字后的预测行"},
        {"filter", "the numbers that pass a condition file", "通过条件文件的号码"},
        {"backtest", "a condition file tested on the draws of a history, draw by draw",
         "条件文件在开奖历史上逐期回测"},
        {"track", "the figures of tracked schemes on a history, one line per scheme",
         "方案跟踪: 每个方案在开奖历史上的各项数字, 每个方案一行"},
        {"stats", "the missing-value statistics of attribute items", "属性项目的遗漏统计 (遗漏查询)"},
        {"sets", "set statistics over a set-list file (.NMY)", "集合列表文件 (.NMY) 的集合统计"},
        {"chart", "one chart of the chart window, every row TAB-separated",
         "图表窗口中的一个图表, 每行以 TAB 分隔"},
        {"draws", "the draws stored in Numyra's database, with their dates and test numbers",
         "Numyra 数据库中保存的开奖号码及其日期和试机号"},
        {"update", "fetches the newest draws from the public sources into Numyra's database",
         "从公开的数据源取得最新的开奖号码, 存入 Numyra 的数据库"},
    };
    const bool english = usageInEnglish();
    QString text = english ? QStringLiteral("usage: numyra-cli COMMAND [ARGS]\n"
                                            "       numyra-cli COMMAND --help\n"
                                            "       numyra-cli --help | -h | --version\n\ncommands:\n")
                           : QStringLiteral("用法: numyra-cli 命令 [参数]\n"
                                            "      numyra-cli 命令 --help\n"
                                            "      numyra-cli --help | -h | --version\n\n命令:\n");
    for (const auto &c : help)
        text += QStringLiteral("  %1  %2\n")
                    .arg(QLatin1String(c.name), -8)
                    .arg(english ? QString::fromUtf8(c.english) : QString::fromUtf8(c.chinese));
    if (!withEveryCommand)
        return text + (english
                           ? QStringLiteral("\n'numyra-cli --help' lists the arguments and options of each "
                                            "command.\n")
                           : QStringLiteral("\nnumyra-cli --help 列出各命令的参数和选项。\n"));
    text += english ? QStringLiteral("\nThe arguments and options of each command:\n")
                    : QStringLiteral("\n各命令的参数和选项:\n");
    // Once per command: the operations of sets share their usage.
    QList<const QString *> shown;
    for (const Command &c : commands()) {
        const QString &usage = c.usage();
        if (shown.contains(&usage))
            continue;
        shown.append(&usage);
        text += u'\n' + usage;
    }
    return text;
}

// --help anywhere after the command, or -h as its first argument (or the
// first after the operation of a command with operations): a file is never
// named "--help", since every argument starting with "--" is an option.
bool asksForHelp(const QStringList &rest, bool hasOperations)
{
    const QString shortHelp = QStringLiteral("-h");
    return rest.contains(QStringLiteral("--help")) || rest.value(0) == shortHelp ||
           (hasOperations && rest.value(1) == shortHelp);
}

int usage()
{
    writeErr(usageText(false));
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
        writeOut(usageText(true));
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
    if (asksForHelp(rest, command->operation != nullptr)) {
        writeOut(command->usage());
        return 0;
    }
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

// dispatch has to finish first: its commands may leave text in the buffer, and without
// finishOutput that text would be lost. A status other than 0 from dispatch is kept even if the
// last write fails.
int run(const QStringList &args)
{
    return finishOutput(dispatch(args));
}

} // namespace Cli
