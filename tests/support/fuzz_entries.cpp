#include "support/fuzz_entries.h"

#include "attributes/get_fun_class.h"
#include "attributes/vennor.h"
#include "charts/chart_catalogue.h"
#include "charts/chart_grid.h"
#include "charts/missing_stats.h"
#include "charts/skew_chart.h"
#include "charts/slant_chart.h"
#include "charts/stat_items.h"
#include "cli/arguments.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "filter/filter_run.h"
#include "filter/number_file.h"
#include "filter/number_sets.h"
#include "session/draw_grid.h"
#include "store/draw_reconcile.h"
#include "store/draw_sources.h"
#include "store/draw_text.h"
#include "store/source_answers.h"
#include "support/condition_samples.h"
#include "support/reference_evaluator.h"
#include "tools/set_statistics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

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
        buildDrawGrid(g, lines, 3, Vennor::defaultSeeds(), vennor);
        return g;
    }();
    return grid;
}

// A file of this process for one input, in memory where the system
// offers it.
QString scratchPath(const char *name)
{
    static const QString folder =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return folder + QStringLiteral("/numyra-fuzz-%1-").arg(QCoreApplication::applicationPid()) +
           QLatin1String(name);
}

// The bytes are handed to the readers as a real file and removed again
// when the input has been checked.
class InputFile
{
  public:
    InputFile(const char *name, const uint8_t *data, size_t size)
    {
        const QString path = scratchPath(name);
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
    const Result<ConditionFileContents> loaded = readConditionFile(path);
    if (!loaded)
        return QStringLiteral("a readable file was not loaded: ") + loaded.error();
    const ConditionList &rows = loaded->rows;
    const ConditionFileReport &report = loaded->report;
    const Result<QStringList> file = TextFile::readLines(path);
    if (!file || rows != parseConditionLines(*file))
        return QStringLiteral("the load is not the file's blocks");
    const QStringList &lines = *file;
    if (report.message().isEmpty() != report.skippedBlocks.isEmpty())
        return QStringLiteral("skipped blocks and their message disagree");
    for (int line : report.skippedBlocks)
        if (line < 1 || line > lines.size() || lines.at(line - 1) != QLatin1String("Begin_Tianjiao"))
            return QStringLiteral("a skipped block is reported at line %1").arg(line);

    const QStringList bets = allNumbers();
    const TotalTolerance totals[2] = {{}, {true, int(size % 3), int(size % 7)}};
    FilterOutcome outcomes[2];
    for (int t = 0; t < 2; ++t) {
        outcomes[t] = filterNumbers(rows, bets, totals[t], drawGrid());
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
        const ConditionKind kind = Kind_Of_Name(row.name).value_or(kNoKind);
        const Result<PreparedCondition, ConditionProblem> engine =
            PreparedCondition::prepare(kind, rangeTextOf(row), row.content, drawGrid());
        const std::optional<NumberSet> reference =
            referenceNumbers(kind, rangeTextOf(row), row.content, drawGrid(), nullptr, 10, offset);
        if (engine.ok() != reference.has_value())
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
            const FilterOutcome second = filterNumbers(again, bets, totals[t], drawGrid());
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
    return checkRun(rows, numbers, total, filterNumbers(rows, numbers, total, drawGrid()));
}

namespace {

// A file a check writes: absent before, removed afterwards.
class OutputFile
{
  public:
    explicit OutputFile(const char *name)
        : m_path(scratchPath(name))
    {
        QFile::remove(m_path);
    }
    ~OutputFile() { QFile::remove(m_path); }
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    const QString &path() const { return m_path; }

  private:
    QString m_path;
};

QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// Every character a control or a blank: what Split_Str drops as a piece.
bool blankPiece(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

bool isThreeDigits(const QString &text)
{
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// --- set lists ---------------------------------------------------------

bool sameSets(const SetCollection &a, const SetCollection &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].numbers != b[i].numbers || a[i].use != b[i].use ||
            a[i].keep != b[i].keep || a[i].tolerant != b[i].tolerant)
            return false;
    return true;
}

// The intersection as set algebra over 000 … 999: a set in use that the
// candidate must (keep 1) or must not (keep 0) be in; with the tolerance
// on, the misses of the tolerant sets counted into [beg, end].
QStringList plainIntersection(const SetCollection &sets, SetTolerance tolerance)
{
    NumberSet strict;
    strict.set();
    std::vector<NumberSet> misses;
    for (const NumberSetEntry &s : sets) {
        if (s.use != u"1")
            continue;
        NumberSet in;
        for (const QString &n : s.numbers)
            if (isThreeDigits(n))
                in.set(size_t(n.toInt()));
        const NumberSet missed = s.keep == u"1" ? ~in : in;
        if (tolerance.on && s.tolerant == u"1")
            misses.push_back(missed);
        else
            strict &= ~missed;
    }
    const NumberSet accepted =
        tolerance.on ? toleratedWithin(strict, misses, tolerance.beg, tolerance.end) : strict;
    QStringList out;
    for (int n = 0; n < 1000; ++n)
        if (accepted.test(size_t(n)))
            out.append(numberText(n));
    return out;
}

QString checkSetOperations(const SetCollection &sets, size_t size)
{
    const bool anyInUse =
        std::any_of(sets.begin(), sets.end(), [](const NumberSetEntry &s) { return s.use == u"1"; });
    const SetTolerance tolerance{size % 2 == 1, int(size % 3), int(size / 3 % 5)};
    const Result<QStringList> intersection = intersectSets(sets, tolerance);
    if (!anyInUse) {
        if (intersection)
            return QStringLiteral("an intersection without a set in use was computed");
        if (intersection.error().isEmpty())
            return QStringLiteral("a refused intersection has no message");
    } else {
        if (!intersection)
            return QStringLiteral("the intersection was refused: ") + intersection.error();
        if (*intersection != plainIntersection(sets, tolerance))
            return QStringLiteral("the intersection is not the set algebra of the sets (tolerance %1, %2-%3)")
                .arg(tolerance.on)
                .arg(tolerance.beg)
                .arg(tolerance.end);
    }

    // The union: every number of the sets in use, once.
    const QStringList joined = unionSets(sets);
    QHash<QString, bool> inUnion;
    for (const QString &n : joined)
        if (std::exchange(inUnion[n], true))
            return QStringLiteral("the union holds %1 twice").arg(n);
    QSet<QString> inSets;
    for (const NumberSetEntry &s : sets)
        if (s.use == u"1")
            for (const QString &n : s.numbers)
                inSets.insert(n);
    if (QSet<QString>(joined.begin(), joined.end()) != inSets)
        return QStringLiteral("the union is not the numbers of the sets in use");

    // The search for one of the numbers (or any number, or a text that is
    // not one).
    const QStringList &first = sets.first().numbers;
    const QString number =
        first.isEmpty() ? numberText(int(size % 1000)) : first.at(qsizetype(size) % first.size());
    QStringList holders;
    for (const NumberSetEntry &s : sets)
        if (s.use == u"1" && s.numbers.contains(number))
            holders.append(u'[' + s.name + u']');
    const SetFindOutcome found = findInSets(sets, number);
    using FindStatus = SetFindOutcome::Status;
    const FindStatus expected = number.size() != 3  ? FindStatus::BadNumber
                                : holders.isEmpty() ? FindStatus::NotFound
                                                    : FindStatus::Found;
    if (found.status != expected)
        return QStringLiteral("the search for '%1' has the wrong outcome").arg(number);
    if (expected == FindStatus::Found ? found.lines.value(4) != holders.join(QStringLiteral(", "))
                                      : found.message.isEmpty())
        return QStringLiteral("the search for '%1' names the wrong sets").arg(number);
    return QString();
}

} // namespace

QString fuzzSetListFile(const uint8_t *data, size_t size)
{
    const InputFile input("sets.NMY", data, size);
    const QString &path = input.path();
    if (path.isEmpty())
        return QString();
    const Result<QStringList> file = TextFile::readLines(path);
    if (!file)
        return QStringLiteral("a small file could not be read");
    const QStringList &lines = *file;
    const Result<SetCollection> loaded = loadSetList(path);

    if (!loaded) {
        // The message names the file and quotes only the start of a line.
        const QString &error = loaded.error();
        if (!error.startsWith(path + QStringLiteral(": ")))
            return QStringLiteral("a refusal does not name the file: ") + error;
        if (error.size() > path.size() + 100)
            return QStringLiteral("a refusal quotes a whole line");
        static const QRegularExpression lineOf(QStringLiteral("第 (\\d+) 行"));
        const QRegularExpressionMatch m = lineOf.match(error);
        const bool anyHeader =
            std::any_of(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(u'{'); });
        if (!m.hasMatch()) {
            if (anyHeader)
                return QStringLiteral("refused as a file without sets, but it has a header line");
            return QString();
        }
        const int at = m.captured(1).toInt();
        if (at < 1 || at > lines.size() || lines.at(at - 1).trimmed().isEmpty())
            return QStringLiteral("the refusal names line %1, which is blank or not there").arg(at);
        if (!lines.at(at - 1).startsWith(u'{'))
            for (int i = 0; i < at - 1; ++i)
                if (lines.at(i).startsWith(u'{'))
                    return QStringLiteral("line %1 was refused as not a header after a set began").arg(at);
        return QString();
    }

    const SetCollection &sets = *loaded;
    const qsizetype headers =
        std::count_if(lines.begin(), lines.end(), [](const QString &l) { return l.startsWith(u'{'); });
    if (sets.isEmpty() || sets.size() != headers)
        return QStringLiteral("%1 sets read from %2 header lines").arg(sets.size()).arg(headers);
    for (const NumberSetEntry &s : sets) {
        for (const QString *flag : {&s.use, &s.keep, &s.tolerant})
            if (*flag != u"1" && *flag != u"0")
                return QStringLiteral("a set has the flag '%1'").arg(*flag);
        if (s.name.contains(u',') || s.name.contains(u'\n') || s.name.contains(u'\r'))
            return QStringLiteral("a set name holds a field or line separator");
        for (const QString &n : s.numbers)
            if (blankPiece(n) || n.contains(u' ') || n.contains(u'\n') || n.contains(u'\r'))
                return QStringLiteral("a number is blank or holds a separator: '%1'").arg(n);
    }

    const QString operations = checkSetOperations(sets, size);
    if (!operations.isEmpty())
        return operations;

    // Saved and read again, the list is the same; a list that cannot be
    // saved leaves no file.
    const OutputFile saved("saved.NMY");
    const Status save = saveSetList(saved.path(), sets);
    if (!save) {
        if (QFile::exists(saved.path()))
            return QStringLiteral("a refused save wrote a file");
        if (save.error().isEmpty())
            return QStringLiteral("a refused save has no message");
        return QString();
    }
    if (!sameSets(parseSetList(setListLines(sets)).valueOr(SetCollection()), sets))
        return QStringLiteral("the saved lines read back differently");
    const Result<SetCollection> back = loadSetList(saved.path());
    if (!back)
        return QStringLiteral("a saved list cannot be read: ") + back.error();
    if (!sameSets(*back, sets))
        return QStringLiteral("the saved file reads back differently");

    // A set named after a file (the first line as its name) joins the list
    // under a name the list may take, and the list still saves and reads
    // back.
    const QString name = setNameForFile(lines.value(0).left(60), sets);
    if (std::any_of(sets.begin(), sets.end(), [&](const NumberSetEntry &s) { return s.name == name; }))
        return QStringLiteral("the name for a file is taken: ") + name;
    if (name.isEmpty())
        return QString();
    if (const Status fits = checkSetName(name, sets); !fits)
        return QStringLiteral("the name for a file is refused (%1): %2").arg(fits.error(), name);
    SetCollection more = sets;
    NumberSetEntry added;
    added.name = name;
    added.numbers = sets.first().numbers;
    more.append(added);
    if (const Status again = saveSetList(saved.path(), more); !again)
        return QStringLiteral("a set with the name for a file cannot be saved: ") + again.error();
    const Result<SetCollection> backMore = loadSetList(saved.path());
    if (!backMore || !sameSets(*backMore, more))
        return QStringLiteral("a set with the name for a file reads back differently: ") + name;
    return QString();
}

namespace {

// --- draw files ----------------------------------------------------------

// Whether the characters of part appear in text in their order.
bool inOrderWithin(const QString &part, const QString &text)
{
    qsizetype at = 0;
    for (QChar c : part) {
        at = text.indexOf(c, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

// The main grid of the draws: captions, the draws' issues and digits, and
// the Vennor groups holding single digits only where the lottery has a
// position.
QString checkMainGrid(const QStringList &draws, int digits)
{
    GridData grid;
    VennorResult vennor;
    buildDrawGrid(grid, draws, digits, Vennor::defaultSeeds(), vennor);
    const int n = int(draws.size());
    if (grid.rowCount() != DrawGrid::rowCountFor(n) || grid.colCount() != DrawGrid::kColumnCount)
        return QStringLiteral("the main grid of %1 draws has %2 rows").arg(n).arg(grid.rowCount());
    if (grid.cell(DrawGrid::forecastRow(grid), 0) != QStringLiteral("下期预测"))
        return QStringLiteral("the forecast row is not where the grid says");
    for (int i = 0; i < n; ++i) {
        const int row = DrawGrid::kHeaderRows + i;
        const qsizetype blank = draws[i].indexOf(u' ');
        const QString issue = draws[i].left(blank);
        // An issue with a leading Unicode blank loses it when the grid
        // splits the line again (see fuzzDrawFile).
        if (issue == issue.trimmed()) {
            if (grid.cell(row, 0) != issue)
                return QStringLiteral("draw %1 shows another issue").arg(i);
            for (int c = 0; c < digits; ++c)
                if (grid.cell(row, 1 + c) != QString(draws[i].at(blank + 1 + c)))
                    return QStringLiteral("draw %1 shows another number").arg(i);
        }
        for (int g = 1; g <= kVennorGroups; ++g)
            for (int c = 0; c < DrawGrid::kGroupWidth; ++c) {
                const QString &cell = grid.cell(row, Group_First_Col(g) + c);
                const bool digit = cell.size() == 1 && cell.at(0) >= u'0' && cell.at(0) <= u'9';
                if (c < digits ? !cell.isEmpty() && !digit : !cell.isEmpty())
                    return QStringLiteral("draw %1 shows '%2' in Vennor group %3").arg(i).arg(cell).arg(g);
            }
    }
    if (n > 0) {
        if (vennor.Vennor_Last.size() != vennorLevelCount(kVennorGroups) ||
            vennor.Vennor_Forecast.size() != kVennorGroups)
            return QStringLiteral("the Vennor analysis has the wrong number of levels or forecasts");
        for (const QString &f : vennor.Vennor_Forecast)
            if (f.size() != digits || !std::all_of(f.begin(), f.end(), [](QChar c) { return c.isDigit(); }))
                return QStringLiteral("a forecast is not %1 digits: '%2'").arg(digits).arg(f);
    }
    return QString();
}

// One chart over the last draws: its rows for the range and, for the
// ordinary charts, the draws in the fixed columns and statistics that are
// counts of rows of the range.
QString checkChart(const QStringList &draws, int digits, size_t size)
{
    static const std::vector<int> charts = [] {
        std::vector<int> all;
        for (int chart = 1; chart <= 100; ++chart)
            if (Charts::canBuild(chart))
                all.push_back(chart);
        return all;
    }();
    std::vector<int> offered;
    for (int chart : charts)
        if (digits == 5 || !Charts::isSlantChart(chart))
            offered.push_back(chart);
    const int chart = offered[size / 2 % offered.size()];
    const Charts::DrawRange range = Charts::lastDrawsRange(int(draws.size()), int(size % 40));
    const std::optional<GridData> grid = Charts::buildChartGrid(chart, draws, range);
    if (!grid)
        return QStringLiteral("chart %1 could not be built on %2 draws").arg(chart).arg(draws.size());
    const int n = range.count();
    const int extra = chart == Charts::kSkewChart   ? Charts::kSkewExtraRows
                      : Charts::isSlantChart(chart) ? 6 - (chart - Charts::kFirstSlantChart)
                                                    : Charts::kExtraRows;
    if (grid->rowCount() != n + extra)
        return QStringLiteral("chart %1 of %2 draws has %3 rows").arg(chart).arg(n).arg(grid->rowCount());
    if (chart == Charts::kSkewChart || Charts::isSlantChart(chart))
        return QString();
    for (int i = 0; i < n; ++i) {
        const QString &draw = draws[range.beg + i];
        const qsizetype blank = draw.indexOf(u' ');
        const int row = Charts::kFirstDrawRow + i;
        if (grid->cell(row, 0) != draw.left(blank) || grid->cell(row, 1) != draw.mid(blank + 1, 3))
            return QStringLiteral("chart %1 shows draw %2 as '%3 %4'")
                .arg(chart)
                .arg(i)
                .arg(grid->cell(row, 0), grid->cell(row, 1));
    }
    for (int c = Charts::kFixedCols; c < grid->colCount() && n > 0; ++c) {
        if (grid->cell(1, c).isEmpty())
            continue;
        for (int r = Charts::firstStatRow(*grid); r < Charts::firstStatRow(*grid) + Charts::kStatRows; ++r) {
            bool whole = false;
            const int v = grid->cell(r, c).toInt(&whole);
            if (!whole || v < 0 || v > n)
                return QStringLiteral("chart %1 counts '%2' in row %3, column %4 over %5 draws")
                    .arg(chart)
                    .arg(grid->cell(r, c))
                    .arg(r)
                    .arg(c)
                    .arg(n);
        }
    }
    return QString();
}

} // namespace

QString fuzzDrawFile(const uint8_t *data, size_t size)
{
    const InputFile input("draws.txt", data, size);
    const QString &path = input.path();
    if (path.isEmpty())
        return QString();
    const int digits = size % 2 == 1 ? 5 : 3;
    const Result<QStringList> file = TextFile::readLines(path);
    if (!file)
        return QStringLiteral("a small file could not be read");
    const QStringList &lines = *file;

    // numyra-cli's reader: the draws of the parse, or a refusal that names
    // the file and says what the parse said.
    const Result<QStringList> read = Cli::readDrawFile(path, digits);
    const DrawText::ParseResult parsed = DrawText::parse(lines, digits);
    if (read.ok() != parsed.ok())
        return QStringLiteral("the reader and the parse disagree on the file");
    if (!read &&
        (!read.error().startsWith(path + QStringLiteral(": ")) || !read.error().endsWith(parsed.error)))
        return QStringLiteral("a refused file was not named: ") + read.error();
    if (read && *read != parsed.lines)
        return QStringLiteral("the reader's draws are not the parse's");

    // The parse: one draw per non-blank line up to the first bad one.
    QStringList nonBlank;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            nonBlank.append(line);
    const qsizetype m = parsed.lines.size();
    if (parsed.ok() ? m != nonBlank.size() || !parsed.badIssue.isEmpty() : m >= nonBlank.size())
        return QStringLiteral("%1 draws read from %2 lines").arg(m).arg(nonBlank.size());
    if (!parsed.ok()) {
        const DrawText::DrawLine bad = DrawText::splitLine(nonBlank.at(m));
        if (DrawText::isValidNumber(bad.number, digits) || parsed.badIssue != bad.issue)
            return QStringLiteral("reading stopped at a good line or names another issue");
        if (parsed.error.size() > 60)
            return QStringLiteral("the message quotes a whole issue");
    }
    for (qsizetype i = 0; i < m; ++i) {
        const QString &draw = parsed.lines.at(i);
        const qsizetype blank = draw.indexOf(u' ');
        const QString issue = draw.left(blank);
        const QString number = draw.mid(blank + 1);
        if (blank < 1 || blankPiece(issue) || !DrawText::isValidNumber(number, digits))
            return QStringLiteral("draw %1 is not an issue and a number: '%2'").arg(i).arg(draw);
        if (!nonBlank.at(i).contains(issue) || !inOrderWithin(number, nonBlank.at(i)))
            return QStringLiteral("draw %1 is not in its line: '%2'").arg(i).arg(draw);
    }
    // The normalised lines are draw lines themselves and read back as they
    // are (exports write them, imports read them). Not promised for an
    // issue that starts or ends with a Unicode blank such as U+3000: a line
    // is trimmed of those, a piece only of blanks and controls, so
    // "\x01 \u3000a 123" reads as issue "\u3000a" and that line again as
    // "a". No stored draw has one: the database trims its issues too.
    const bool trimmedIssues = std::all_of(parsed.lines.begin(), parsed.lines.end(), [](const QString &d) {
        const QString issue = d.left(d.indexOf(u' '));
        return issue == issue.trimmed();
    });
    const DrawText::ParseResult again = DrawText::parse(parsed.lines, digits);
    if (trimmedIssues && (!again.ok() || again.lines != parsed.lines))
        return QStringLiteral("the draws read do not read back the same");

    // The grid and a chart on the draws; the grid on the newest 200 at most,
    // as the analysis of a long history is slow.
    const QString grid = checkMainGrid(parsed.lines.mid(std::max<qsizetype>(0, m - 200)), digits);
    if (!grid.isEmpty())
        return grid;
    return checkChart(parsed.lines, digits, size);
}

namespace {

// --- statistics items ----------------------------------------------------

// L of a value: how many of 000 … 999 have it among their words.
const QHash<QString, int> &straightCounts(int type)
{
    static std::array<std::optional<QHash<QString, int>>, StatItems::kItemCount + 1> counts;
    std::optional<QHash<QString, int>> &table = counts[size_t(type)];
    if (!table) {
        table.emplace();
        for (int n = 0; n < 1000; ++n) {
            const QStringList words = MissingStats::itemWords(type, n);
            for (const QString &w : QSet<QString>(words.begin(), words.end()))
                ++(*table)[w];
        }
    }
    return *table;
}

int straightCount(int type, const QString &value)
{
    return straightCounts(type).value(value);
}

// F's text: the shortest form of a number rounded to two decimals.
bool isRoundedTo(const QString &text, double exact)
{
    static const QRegularExpression form(QStringLiteral("^-?(0|[1-9][0-9]*)(\\.[0-9]?[1-9])?$"));
    return form.match(text).hasMatch() && text != u"-0" && std::abs(text.toDouble() - exact) <= 0.005 + 1e-9;
}

QString percentless(QString text)
{
    if (text.endsWith(u'%'))
        text.chop(1);
    else
        text.clear(); // no '%': never a number either
    return text;
}

bool sameValues(const MissingStats::ValueStats &a, const MissingStats::ValueStats &b)
{
    return a.value == b.value && a.occurrences == b.occurrences && a.probability == b.probability &&
           a.theoreticalProbability == b.theoreticalProbability && a.deviation == b.deviation &&
           a.theoreticalPeriod == b.theoreticalPeriod && a.averagePeriod == b.averagePeriod &&
           a.largestMissing == b.largestMissing && a.currentMissing == b.currentMissing &&
           a.previousMissing == b.previousMissing && a.missingBeforePrevious == b.missingBeforePrevious &&
           a.thirdMissingBack == b.thirdMissingBack && a.longestRun == b.longestRun &&
           a.investmentValue == b.investmentValue && a.straightCount == b.straightCount;
}

bool sameResults(const QList<MissingStats::Tj_Inf> &a, const QList<MissingStats::Tj_Inf> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].type != b[i].type || a[i].name != b[i].name || a[i].firstRow != b[i].firstRow ||
            a[i].lastRow != b[i].lastRow || a[i].values.size() != b[i].values.size())
            return false;
        for (qsizetype k = 0; k < a[i].values.size(); ++k)
            if (!sameValues(a[i].values[k], b[i].values[k]))
                return false;
    }
    return true;
}

// One item's block against the draws' own values: every value that came
// up once, with its count and missing values from the draws that have it,
// its theoretical count from the 1000 numbers, and the texts F rounds.
QString checkItem(const MissingStats::Tj_Inf &item, int type, const QList<int> &numbers)
{
    const QString what = StatItems::itemName(type);
    if (item.type != type || item.name != what)
        return QStringLiteral("the block of item %1 is named '%2'").arg(type).arg(item.name);
    const int n = int(numbers.size());
    QHash<QString, QList<int>> hits;
    for (int i = 0; i < n; ++i)
        for (const QString &w : MissingStats::itemWords(type, numbers[i]))
            hits[w].append(i);
    // Every value some straight number has: those that came first, then
    // those that never did.
    const qsizetype values = n > 0 ? straightCounts(type).size() : 0;
    if (item.values.size() != values)
        return QStringLiteral("%1 has %2 values, the numbers %3")
            .arg(what)
            .arg(item.values.size())
            .arg(values);
    QSet<QString> seen;
    for (qsizetype k = 0; k < item.values.size(); ++k) {
        const MissingStats::ValueStats &v = item.values[k];
        const QString where = what + u' ' + v.value + u": ";
        if (seen.contains(v.value))
            return where + QStringLiteral("shown twice");
        seen.insert(v.value);
        const QList<int> h = hits.value(v.value);
        if (h.isEmpty() != (k >= hits.size()))
            return where + QStringLiteral("a value that came is not before those that never did");
        if (h.isEmpty()) {
            const int l = straightCount(type, v.value);
            const QStringList expected = {v.value,
                                          QStringLiteral("0"),
                                          QStringLiteral("0%"),
                                          v.theoreticalProbability,
                                          v.deviation,
                                          v.theoreticalPeriod,
                                          MissingStats::kNeverPeriod,
                                          QString::number(n),
                                          QString::number(n),
                                          QStringLiteral("0"),
                                          QStringLiteral("0"),
                                          QStringLiteral("0"),
                                          QStringLiteral("0"),
                                          v.investmentValue,
                                          QString::number(l) + QStringLiteral("注")};
            if (v.cells() != expected || l < 1 ||
                !isRoundedTo(percentless(v.theoreticalProbability), l / 10.0) ||
                !isRoundedTo(percentless(v.deviation), -l / 10.0) ||
                !isRoundedTo(v.theoreticalPeriod, 1000.0 / l) ||
                !isRoundedTo(v.investmentValue, double(n) * l / 1000))
                return where + QStringLiteral("a value that never came is shown as ") + v.cells().join(u' ');
            continue;
        }
        if (v.occurrences != h.size() || v.currentMissing != n - 1 - h.last())
            return where + QStringLiteral("wrong count or current missing");
        int largestGap = h.first(), run = 1, longest = 1;
        for (qsizetype j = 1; j < h.size(); ++j) {
            const int gap = h[j] - h[j - 1] - 1;
            largestGap = std::max(largestGap, gap);
            run = gap == 0 ? run + 1 : 1;
            longest = std::max(longest, run);
        }
        if (v.largestMissing < largestGap || v.largestMissing > n - 1 || v.longestRun != longest)
            return where + QStringLiteral("wrong largest missing or longest run");
        // The last three gaps before hits and the current one are distinct
        // stretches of the draws without the value.
        for (int gap : {v.previousMissing, v.missingBeforePrevious, v.thirdMissingBack})
            if (gap < 0 || gap > v.largestMissing)
                return where + QStringLiteral("a missing value out of range");
        if (v.currentMissing + v.previousMissing + v.missingBeforePrevious + v.thirdMissingBack >
            n - v.occurrences)
            return where + QStringLiteral("the missing values add up to more than the misses");
        const int l = straightCount(type, v.value);
        if (v.straightCount != l || l < 1)
            return where +
                   QStringLiteral("%1 straight numbers, the numbers have %2").arg(v.straightCount).arg(l);
        const double occurrences = v.occurrences;
        if (!isRoundedTo(percentless(v.probability), occurrences * 100 / n) ||
            !isRoundedTo(percentless(v.theoreticalProbability), l / 10.0) ||
            !isRoundedTo(percentless(v.deviation), occurrences * 100 / n - l / 10.0) ||
            !isRoundedTo(v.theoreticalPeriod, 1000.0 / l) || !isRoundedTo(v.averagePeriod, n / occurrences) ||
            !isRoundedTo(v.investmentValue, double(v.currentMissing) * l / 1000))
            return where + QStringLiteral("a rounded text is wrong: ") + v.cells().join(u' ');
        // Most frequent first; ties newest first.
        if (k > 0) {
            const MissingStats::ValueStats &p = item.values[k - 1];
            if (p.occurrences < v.occurrences ||
                (p.occurrences == v.occurrences && p.currentMissing > v.currentMissing))
                return where + QStringLiteral("out of order");
        }
    }
    const QList<QStringList> block = MissingStats::Render_Block(item);
    if (block.size() != item.values.size() + 1 || block.first() != MissingStats::headerTexts())
        return what + QStringLiteral(": the block has the wrong rows");
    for (qsizetype k = 1; k < block.size(); ++k)
        if (block[k].size() != MissingStats::kColumnCount || block[k].first() != item.values[k - 1].value)
            return what + QStringLiteral(": a value row has the wrong cells");
    return QString();
}

// A header click: the same values, and for the columns of whole numbers
// in the order asked; a column that does not sort leaves the block alone.
QString checkSort(const MissingStats::Tj_Inf &item, size_t size)
{
    const int column = int(size % 16) - 1;
    const bool descending = size / 16 % 2 == 1;
    MissingStats::Tj_Inf sorted = item;
    MissingStats::sortBlock(sorted, column, descending);
    QStringList before, after;
    for (const MissingStats::ValueStats &v : item.values)
        before.append(v.value);
    for (const MissingStats::ValueStats &v : sorted.values)
        after.append(v.value);
    if (!MissingStats::isSortable(item.type, column))
        return after == before ? QString() : QStringLiteral("a column that does not sort moved the values");
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    if (after != before)
        return QStringLiteral("sorting by column %1 lost or added values").arg(column);
    const auto key = [column](const MissingStats::ValueStats &v) -> std::optional<int> {
        switch (column) {
        case 1: return v.occurrences;
        case 7: return v.largestMissing;
        case 8: return v.currentMissing;
        case 9: return v.previousMissing;
        case 10: return v.missingBeforePrevious;
        case 11: return v.thirdMissingBack;
        case 12: return v.longestRun;
        case 14: return v.straightCount;
        default: return std::nullopt;
        }
    };
    for (qsizetype k = 1; k < sorted.values.size(); ++k) {
        const std::optional<int> a = key(sorted.values[k - 1]), b = key(sorted.values[k]);
        if (a && (descending ? *a < *b : *a > *b))
            return QStringLiteral("column %1 is not sorted %2")
                .arg(column)
                .arg(descending ? QStringLiteral("descending") : QStringLiteral("ascending"));
    }
    return QString();
}

} // namespace

QString fuzzStatItems(const uint8_t *data, size_t size)
{
    const QStringList lines = TextFile::splitLines(TextFile::decode(bytesOf(data, size)));

    // The list as numyra-cli stats --items reads it: names joined by ",",
    // blanks around a name ignored; every item but 位合二码组合 is offered.
    QList<int> named;
    for (const QString &piece : lines.value(0).split(u',')) {
        const QString name = piece.trimmed();
        const int type = MissingStats::offeredType(name);
        if (type == 0) {
            for (int t = 1; t <= StatItems::kItemCount; ++t)
                if (t != 30 && StatItems::itemName(t) == name)
                    return QStringLiteral("the item '%1' is not offered").arg(name);
            continue;
        }
        if (type < 1 || type > StatItems::kItemCount || type == 30 || StatItems::itemName(type) != name)
            return QStringLiteral("'%1' is offered as item %2").arg(name).arg(type);
        named.append(type);
    }
    // A list numyra-cli refuses is still a choice of the page's boxes: its
    // known items, else items the bytes choose.
    QList<int> types = named;
    for (size_t i = 0; types.isEmpty() && i < std::min<size_t>(size, 6); ++i)
        if (const int t = data[i] % StatItems::kItemCount + 1; t != 30)
            types.append(t);

    const int digits = size % 2 == 1 ? 5 : 3;
    const QStringList draws = DrawText::parse(lines.mid(1), digits).lines;
    QList<int> numbers;
    for (const QString &d : draws)
        numbers.append(d.mid(d.indexOf(u' ') + 1, 3).toInt());

    // Counted once: the table does not depend on the input.
    static const MissingStats::TheoryCounts theory = MissingStats::TheoryCounts::counted();
    MissingStats::Statistics statistics(theory);
    statistics.Load_Range(draws);
    if (statistics.drawCount() != draws.size() || !statistics.Stat_Results().isEmpty())
        return QStringLiteral("the range does not hold the draws");
    if (!statistics.query(types))
        return QStringLiteral("a query without progress stopped");
    const QList<MissingStats::Tj_Inf> results = statistics.Stat_Results();
    if (results.size() != types.size())
        return QStringLiteral("%1 items asked, %2 blocks computed").arg(types.size()).arg(results.size());
    int row = 0;
    for (qsizetype i = 0; i < results.size(); ++i) {
        const MissingStats::Tj_Inf &item = results[i];
        if (item.firstRow != row || item.lastRow != row + item.values.size() + 1)
            return QStringLiteral("block %1 is not below the one before it").arg(i);
        row = item.lastRow + 1;
        // The values of the first blocks against the draws (a list of
        // every item would make each input slow; the fuzzer reorders).
        if (i >= 12)
            continue;
        const QString finding = checkItem(item, types[i], numbers);
        if (!finding.isEmpty())
            return finding;
    }
    if (statistics.rowCount() != row)
        return QStringLiteral("the blocks fill %1 rows, the table says %2")
            .arg(row)
            .arg(statistics.rowCount());
    if (!results.isEmpty()) {
        const QString finding = checkSort(results[qsizetype(size) % results.size()], size);
        if (!finding.isEmpty())
            return finding;
    }

    // The items again, the last first and one more: a query stopped by its
    // progress leaves the results as they were, and reports it did not end.
    QList<int> others(types.rbegin(), types.rend());
    others.append(int(size % 29) + 1);
    int calls = 0, lastPercent = 0;
    bool percentsRise = true;
    const int stopAt = int(size % size_t(others.size())) + 1;
    const bool ended = statistics.query(others, [&](int percent) {
        percentsRise = percentsRise && percent >= lastPercent && percent <= 100;
        lastPercent = percent;
        return ++calls < stopAt;
    });
    if (ended || calls != stopAt || !percentsRise)
        return QStringLiteral("a query stopped at item %1 went on or its progress did not rise").arg(stopAt);
    if (!sameResults(statistics.Stat_Results(), results))
        return QStringLiteral("a stopped query changed the results");
    // Computed again from the cache, the blocks are the same.
    if (!statistics.query(types) || !sameResults(statistics.Stat_Results(), results))
        return QStringLiteral("the same items give other blocks the second time");
    return QString();
}

namespace {

QString checkAnswer(SourceFormat format, const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    const int digits = size % 2 == 1 ? 5 : 3;
    const bool withTestNumber = digits == 3 && size % 4 >= 2;
    const Result<SourcePage> page = readSourceAnswer(format, body, digits, withTestNumber);
    const Result<SourcePage> again = readSourceAnswer(format, body, digits, withTestNumber);
    if (page.ok() != again.ok() || (page && page->draws != again->draws) ||
        (!page && page.error() != again.error()))
        return QStringLiteral("the same answer reads differently twice");
    if (!page) {
        if (page.error().isEmpty())
            return QStringLiteral("a refused answer says nothing");
        return QString();
    }
    const QList<FetchedDraw> &draws = page->draws;
    if (page->pageCount < 0)
        return QStringLiteral("a negative page count");
    for (qsizetype i = 0; i < draws.size(); ++i) {
        const FetchedDraw &d = draws.at(i);
        if (d.issue <= 0 || (i > 0 && d.issue <= draws.at(i - 1).issue))
            return QStringLiteral("draw %1 (issue %2) is out of order").arg(i).arg(d.issue);
        if (!DrawText::isValidNumber(d.number, digits))
            return QStringLiteral("issue %1 has the number '%2' for %3 digits")
                .arg(d.issue)
                .arg(d.number)
                .arg(digits);
        if (!d.date.isEmpty() && !DrawText::isValidDate(d.date))
            return QStringLiteral("issue %1 has the date '%2'").arg(d.issue).arg(d.date);
        if (!d.testNumber.isEmpty() && (!withTestNumber || !DrawText::isValidNumber(d.testNumber, 3)))
            return QStringLiteral("issue %1 has the test number '%2'").arg(d.issue).arg(d.testNumber);
    }

    // Stored: the first few; two sources agree on the rest.
    const QList<FetchedDraw> tail = draws.mid(0, std::min<qsizetype>(3, draws.size() / 2));
    const Reconciled r = reconcile(tail, {{QStringLiteral("a"), draws}, {QStringLiteral("b"), draws}});
    if (!r.disagreements.isEmpty() || !r.storedConflicts.isEmpty())
        return QStringLiteral("two equal answers disagree: %1")
            .arg((r.disagreements + r.storedConflicts).join(u'|'));
    const qint64 newest = tail.isEmpty() ? 0 : tail.last().issue;
    for (qsizetype i = 0; i < r.newDraws.size(); ++i) {
        const FetchedDraw &d = r.newDraws.at(i);
        if (d.issue <= newest || (i > 0 && d.issue <= r.newDraws.at(i - 1).issue))
            return QStringLiteral("a new draw %1 is not newer than the one before").arg(d.issue);
        if (!draws.contains(d))
            return QStringLiteral("a new draw %1 was not in the answer").arg(d.issue);
        const qint64 before = i == 0 ? newest : r.newDraws.at(i - 1).issue;
        if (before != 0 && !isNextIssue(before, d.issue))
            return QStringLiteral("draw %1 is stored after %2 across a gap").arg(d.issue).arg(before);
    }
    if (!r.newDraws.isEmpty() && r.givenBy.isEmpty())
        return QStringLiteral("new draws without the source that gave them");
    return QString();
}

bool isToken(const QByteArray &name)
{
    static const QByteArray extra = "!#$%&'*+-.^_`|~";
    if (name.isEmpty())
        return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
              extra.contains(c)))
            return false;
    return true;
}

} // namespace

QString fuzzTextAnswer(const uint8_t *data, size_t size)
{
    return checkAnswer(SourceFormat::Text, data, size);
}

QString fuzzCwlAnswer(const uint8_t *data, size_t size)
{
    return checkAnswer(SourceFormat::CwlJson, data, size);
}

QString fuzzSportteryAnswer(const uint8_t *data, size_t size)
{
    return checkAnswer(SourceFormat::SportteryJson, data, size);
}

QString fuzzListAnswer(const uint8_t *data, size_t size)
{
    return checkAnswer(SourceFormat::List, data, size);
}

QString fuzzSourceList(const uint8_t *data, size_t size)
{
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const Result<QList<DrawSource>> sources = parseSourceList(value);
    if (!sources)
        return sources.error().isEmpty() ? QStringLiteral("a refused list says nothing") : QString();
    if (sources->isEmpty())
        return QStringLiteral("a list read without a source");
    for (const DrawSource &s : *sources) {
        QStringList addresses{s.url};
        if (!s.firstVisit.isEmpty())
            addresses << s.firstVisit;
        for (const QString &address : addresses) {
            const QUrl url(address, QUrl::StrictMode);
            if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") ||
                url.host().isEmpty())
                return QStringLiteral("an address that is not http(s) with a host: %1").arg(address);
        }
        for (const auto &[name, headerValue] : s.headers) {
            if (!isToken(name))
                return QStringLiteral("a header name that is no token: %1")
                    .arg(QString::fromLatin1(name.toHex()));
            if (headerValue.contains('\r') || headerValue.contains('\n') || headerValue.contains('\0'))
                return QStringLiteral("a header value that holds a line break");
        }
        if (s.label().isEmpty())
            return QStringLiteral("a source without a label");
    }
    const Result<QList<DrawSource>> back = parseSourceList(sourceListText(*sources));
    if (!back || *back != *sources)
        return QStringLiteral("the list does not read back as written: %1").arg(sourceListText(*sources));
    return QString();
}
