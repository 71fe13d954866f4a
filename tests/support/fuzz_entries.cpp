#include "support/fuzz_entries.h"

#include "attributes/get_fun_class.h"
#include "attributes/vennor.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "filter/filter_run.h"
#include "filter/number_file.h"
#include "session/draw_grid.h"
#include "support/condition_samples.h"
#include "support/reference_evaluator.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// A main grid with history, so that 已出号码 rows find numbers.
const GridData &drawGrid()
{
    static const GridData grid = [] {
        QStringList lines;
        for (int i = 0; i < 40; ++i)
            lines.append(QString::number(2024001 + i) + u' ' +
                         QString::number(i * 37 % 1000).rightJustified(3, u'0'));
        GridData g;
        VennorResult vennor;
        Show_Draws(g, lines, 3, Vennor::defaultSeeds(), vennor);
        return g;
    }();
    return grid;
}

// The bytes are handed to the readers as a real file, in memory where the
// system offers it, and removed again when the input has been checked.
class InputFile
{
  public:
    InputFile(const char *name, const uint8_t *data, size_t size)
    {
        static const QString folder =
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString path = folder +
                             QStringLiteral("/numyra-fuzz-%1-").arg(QCoreApplication::applicationPid()) +
                             QLatin1String(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
            f.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size))
            m_path = path;
    }
    ~InputFile()
    {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
    }
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;

    // Empty when the file could not be written.
    const QString &path() const { return m_path; }

  private:
    QString m_path;
};

QStringList allNumbers()
{
    QStringList out;
    for (int n = 0; n < 1000; ++n)
        out.append(QString::number(n).rightJustified(3, u'0'));
    return out;
}

QString describe(const ConditionRow &row)
{
    return QStringList{row.use, row.name, row.counts, row.keep, row.tolerant, row.content}.join(u" | ");
}

// The run's outcome against the rules of the run: a refusal changes
// nothing; a run keeps, in order, exactly the entries that are numbers
// passing every prepared row under the tolerance, each tested on its own.
QString checkRun(const ConditionList &rows, const QStringList &bets, const TotalTolerance &total,
                 const FilterOutcome &out)
{
    if (out.status != FilterOutcome::Status::Done) {
        if (out.kept != bets)
            return QStringLiteral("a refused run changed the bet list");
        if (out.message().isEmpty())
            return QStringLiteral("a refused run has no message");
        if (out.status == FilterOutcome::Status::BadConditions) {
            if (out.problems.isEmpty())
                return QStringLiteral("refused for bad rows without naming one");
            for (const RowProblem &p : out.problems)
                if (p.rowNumber < 1 || p.rowNumber > rows.size() || rows.at(p.rowNumber - 1).use == u"0")
                    return QStringLiteral("a problem names row %1, which is not used").arg(p.rowNumber);
        }
        return QString();
    }
    QList<RowProblem> problems;
    const std::vector<RunCondition> prepared = prepareRunConditions(rows, drawGrid(), problems);
    if (!problems.isEmpty() || prepared.empty())
        return QStringLiteral("the run went on although its rows cannot be prepared");
    qsizetype k = 0;
    int unreadable = 0;
    for (const QString &entry : bets) {
        const std::optional<int> n = numberOf(entry);
        unreadable += n ? 0 : 1;
        const bool passes = n && passesConditions(prepared, *n, total);
        const bool kept = k < out.kept.size() && out.kept.at(k) == entry;
        if (passes && !kept)
            return QStringLiteral("%1 passes every row but was removed").arg(entry);
        if (kept && !passes)
            return QStringLiteral("%1 was kept but fails").arg(entry);
        k += kept ? 1 : 0;
    }
    if (k != out.kept.size())
        return QStringLiteral("the kept list is not the bet list less the removed entries");
    if (out.removed != bets.size() - out.kept.size() || out.unreadable != unreadable)
        return QStringLiteral("the counts of removed or unreadable entries are wrong");
    return QString();
}

// Contents whose "&" pieces include "End_Tianjiao" cannot survive a file:
// that line ends the block when read again (only a hand-edited file holds
// one).
bool storable(const ConditionList &rows)
{
    for (const ConditionRow &row : rows)
        if (Get_Fun_Class::Split_Str(QStringLiteral("&"), row.content)
                .contains(QStringLiteral("End_Tianjiao")))
            return false;
    return true;
}

} // namespace

QString fuzzConditionFile(const uint8_t *data, size_t size)
{
    const InputFile input("conditions.ag", data, size);
    const QString &path = input.path();
    if (path.isEmpty())
        return QString(); // no place to write: nothing to test
    // A list that the load must replace entirely.
    ConditionList rows = {{QStringLiteral("1"), QStringLiteral("和值"), QStringLiteral("1|0|无设置"),
                           QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("和值~1~1~0&")}};
    ConditionFileReport report;
    QString error;
    if (!Load_Condition_File(path, rows, &error, &report))
        return QStringLiteral("a readable file was not loaded: ") + error;
    QStringList lines;
    if (!TextFile::readLines(path, lines) || rows != parseConditionLines(lines))
        return QStringLiteral("the load is not the file's blocks");
    if (report.message().isEmpty() != report.skippedBlocks.isEmpty())
        return QStringLiteral("skipped blocks and their message disagree");
    for (int line : report.skippedBlocks)
        if (line < 1 || line > lines.size() || lines.at(line - 1) != QLatin1String("Begin_Tianjiao"))
            return QStringLiteral("a skipped block is reported at line %1").arg(line);

    const QStringList bets = allNumbers();
    const TotalTolerance totals[2] = {{}, {true, int(size % 3), int(size % 7)}};
    FilterOutcome outcomes[2];
    for (int t = 0; t < 2; ++t) {
        outcomes[t] = Run_Filter(rows, bets, totals[t], drawGrid());
        const QString finding = checkRun(rows, bets, totals[t], outcomes[t]);
        if (!finding.isEmpty())
            return finding + QStringLiteral(" (total tolerance %1)").arg(t);
    }

    // The engine against a plain reading of the rules, for the first used
    // rows and every 10th number from one that the input chooses (the
    // plain reading is slow).
    int compared = 0;
    const int offset = int(size % 10);
    NumberSet sampled;
    for (size_t n = size_t(offset); n < 1000; n += 10)
        sampled[n] = true;
    for (const ConditionRow &row : rows) {
        if (row.use == u"0" || compared == 3)
            continue;
        ++compared;
        // A name that is no kind reads as no kind number: both refuse it.
        const ConditionKind kind = Kind_Of_Name(row.name).value_or(ConditionKind{});
        const std::optional<PreparedCondition> engine =
            PreparedCondition::prepare(kind, rangeTextOf(row), row.content, drawGrid());
        const std::optional<NumberSet> reference =
            referenceNumbers(kind, rangeTextOf(row), row.content, drawGrid(), nullptr, 10, offset);
        if (engine.has_value() != reference.has_value())
            return QStringLiteral("engine and plain reading disagree on reading ") + describe(row);
        if (engine && (engine->numbers() & sampled) != *reference)
            return QStringLiteral("engine and plain reading disagree on the numbers of ") + describe(row);
    }

    // Saved and read again, the list filters the same.
    if (storable(rows)) {
        const ConditionList again = parseConditionLines(conditionFileLines(rows));
        if (again.size() != rows.size())
            return QStringLiteral("saving and reading again changed the number of rows");
        for (int t = 0; t < 2; ++t) {
            const FilterOutcome second = Run_Filter(again, bets, totals[t], drawGrid());
            if (second.status != outcomes[t].status || second.kept != outcomes[t].kept)
                return QStringLiteral("saving and reading again changed what the list keeps");
        }
    }
    return QString();
}

QString fuzzNumberFile(const uint8_t *data, size_t size)
{
    const InputFile input("numbers.txt", data, size);
    const QString &path = input.path();
    if (path.isEmpty())
        return QString();
    const Result<QStringList> read = Read_Number_File(path);
    if (!read)
        return QStringLiteral("a small file could not be read: ") + read.error();
    const QStringList &numbers = *read;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (numbers != Parse_Number_Text(TextFile::splitLines(TextFile::decode(bytes))))
        return QStringLiteral("the file and its text read differently");
    for (const QString &n : numbers)
        if (n.size() != 3 || n.contains(u' '))
            return QStringLiteral("an entry that is not three characters: '%1'").arg(n);
    // Written k to a line and read again, the list is the same.
    const int perLine = 1 + int(size % 9);
    if (Parse_Number_Text(Write_Number_Lines(numbers, perLine)) != numbers)
        return QStringLiteral("writing %1 to a line and reading again changed the list").arg(perLine);

    // A list of every kind, as the builders write them, over the entries.
    static const ConditionList rows = [] {
        ConditionSamples::Rng rng(7);
        ConditionList r;
        for (const ConditionKindFacts &facts : kConditionKinds) {
            ConditionRow row = ConditionSamples::sampleRow(facts.kind, rng);
            row.use = QStringLiteral("1");
            row.keep = QStringLiteral("0"); // most numbers stay in play
            r.append(row);
        }
        return r;
    }();
    const TotalTolerance total{size % 2 == 1, 0, int(size % 11)};
    return checkRun(rows, numbers, total, Run_Filter(rows, numbers, total, drawGrid()));
}
