#include "backtest/backtest.h"

#include "builders/builder_choices.h"
#include "builders/digit_sets.h"
#include "common/workbook_file.h"
#include "session/draw_grid.h"

#include <QLocale>
#include <xlsxwriter.h>

namespace Backtest {

namespace {

// A row whose test depends on the draws before the one tested.
struct EveRow
{
    int preparedIndex = 0; // its place among the prepared rows
    ConditionKind kind{};
    QString rangeText;
    // Digit-set rows: the content around the sets, the category's numbers
    // and how many of the latest of them the sets are made of.
    bool hasSets = false;
    QString head; // the records, up to the sets
    QString tail; // "%category" and anything after the sets piece
    SetsKind setsKind = SetsKind::None;
    QStringList series;
    int reads = 0;       // latest numbers the sets read
    int leastBefore = 1; // earlier draws the sets need
    QString lastContent; // the content prepared last, to skip repeats
};

bool isCompleteNumber(const QString &text)
{
    return numberOf(text).has_value();
}

// Splits a digit-set row's content at its sets piece (the last non-blank
// "&" piece) and reads the category after its "%"; nothing for a content
// without one.
struct SetsPiece
{
    QString head;
    QString tail;
    std::optional<int> category;
};

SetsPiece splitSetsPiece(const QString &content)
{
    qsizetype end = content.size();
    while (end > 0 && (content.at(end - 1) == u'&' || content.at(end - 1).isSpace()))
        --end;
    const qsizetype start = content.lastIndexOf(u'&', end - 1) + 1;
    const QString piece = content.mid(start, end - start);
    SetsPiece out;
    out.head = content.left(start);
    const qsizetype percent = piece.indexOf(u'%');
    out.tail = (percent < 0 ? QString() : piece.mid(percent)) + content.mid(end);
    if (percent >= 0) {
        bool ok = false;
        const int category = piece.mid(percent + 1).trimmed().toInt(&ok);
        out.category = ok ? category : 0;
    }
    return out;
}

// The grid as it stood on the eve of draw `draws` (that many draw rows):
// the header and draw rows of the whole grid, then empty footer rows. The
// run goes forward, so the grid only ever grows.
class EveGrid
{
  public:
    explicit EveGrid(const GridData &whole)
        : m_whole(whole)
        , m_grid(DrawGrid::rowCountFor(0), whole.colCount())
    {
        for (int r = 0; r < DrawGrid::kHeaderRows; ++r)
            copyRow(r);
    }
    const GridData &before(int draws)
    {
        if (draws > m_draws) {
            m_grid.setRowCount(DrawGrid::rowCountFor(draws));
            for (int i = m_draws; i < draws; ++i)
                copyRow(DrawGrid::kHeaderRows + i);
            m_draws = draws;
        }
        return m_grid;
    }

  private:
    void copyRow(int r)
    {
        for (int c = 0; c < m_whole.colCount(); ++c)
            m_grid.setCell(r, c, m_whole.cell(r, c));
    }
    const GridData &m_whole;
    GridData m_grid;
    int m_draws = 0;
};

QString percentText(double fraction)
{
    return QString::number(fraction * 100, 'f', 1) + u'%';
}

} // namespace

QString DrawResult::reason() const
{
    if (kept)
        return QString();
    QStringList rows;
    for (int r : droppedBy)
        rows.append(QString::number(r));
    const QString byRows = rows.isEmpty() ? QString() : QStringLiteral("第") + rows.join(u',') + u'条';
    if (!inBase)
        return byRows.isEmpty() ? QStringLiteral("不在底码中") : QStringLiteral("不在底码中, ") + byRows;
    return byRows.isEmpty() ? QStringLiteral("总容错范围") : byRows;
}

Result<Report> runBacktest(const ConditionList &rows, const GridData &drawGrid, const Options &options,
                           const Progress &progress)
{
    if (rows.isEmpty())
        return Failure(QStringLiteral("没有可供过滤的条件"));
    const int drawTotal = std::max(0, DrawGrid::drawCount(drawGrid));

    // Every row is read once up front on the grid of the whole history, so
    // that a row the filter cannot use stops the backtest before it starts.
    QList<RowProblem> problems;
    std::vector<RunCondition> prepared = prepareRunConditions(rows, drawGrid, problems);
    if (!problems.isEmpty())
        return Failure(badConditionsMessage(problems));
    if (prepared.empty())
        return Failure(QStringLiteral("请选择条件"));

    std::vector<EveRow> eveRows;
    bool readsGrid = false;
    for (size_t k = 0; k < prepared.size(); ++k) {
        const ConditionRow &row = rows.at(prepared[k].rowNumber - 1);
        EveRow eve;
        eve.preparedIndex = int(k);
        // Every prepared row's name is a kind: the run refuses others.
        eve.kind = Kind_Of_Name(row.name).value_or(ConditionKind{});
        eve.rangeText = rangeTextOf(row);
        const ConditionKindFacts &facts = kindFacts(eve.kind);
        if (facts.readsDrawGrid) {
            readsGrid = true;
            eveRows.push_back(std::move(eve));
            continue;
        }
        if (!facts.hasSetsPiece())
            continue;
        SetsPiece piece = splitSetsPiece(row.content);
        // A 任意位合 row without a category has no sub-condition that reads
        // the sets: they stay as written.
        if (facts.setsNeedCategory && !piece.category)
            continue;
        const int category = piece.category.value_or(0);
        Result<QStringList> series = Builders::drawSeries(drawGrid, category);
        if (!series)
            return Failure(QStringLiteral("第") + QString::number(prepared[k].rowNumber) +
                           QStringLiteral("条条件：") + series.error());
        eve.hasSets = true;
        eve.head = std::move(piece.head);
        eve.tail = std::move(piece.tail);
        eve.setsKind = facts.sets;
        eve.series = std::move(*series);
        eve.reads = facts.setsLatest;
        eve.leastBefore = facts.setsLeastBefore;
        eveRows.push_back(std::move(eve));
    }

    // The draws whose eve every row can be rebuilt on, and whose number
    // can be tested.
    Result<QStringList> numbers = Builders::drawSeries(drawGrid, 0);
    QList<int> testable;
    for (int i = 1; numbers && i < drawTotal; ++i) {
        bool ok = isCompleteNumber(numbers->at(i));
        for (const EveRow &eve : eveRows) {
            if (!ok || !eve.hasSets)
                continue;
            ok = i >= eve.leastBefore;
            for (int j = std::max(0, i - eve.reads); ok && j < i; ++j)
                ok = isCompleteNumber(eve.series.at(j));
        }
        if (ok)
            testable.append(i);
    }
    const int requested = std::max(0, options.lastDraws);
    const QList<int> chosen = testable.mid(std::max<qsizetype>(0, testable.size() - requested));
    if (chosen.isEmpty())
        return Failure(QStringLiteral("开奖号码太少，没有可以回测的期"));

    Report report;
    EveGrid eveGrid(drawGrid);
    int done = 0;
    for (int i : chosen) {
        for (EveRow &eve : eveRows) {
            const ConditionRow &row = rows.at(prepared[size_t(eve.preparedIndex)].rowNumber - 1);
            QString content;
            if (eve.hasSets) {
                const QStringList latest = eve.series.mid(std::max(0, i - eve.reads), std::min(i, eve.reads));
                const std::optional<Result<Builders::DigitSets>> sets =
                    Builders::computeSets(eve.setsKind, latest);
                if (!sets || !*sets) // ruled out above; the row is kept as written
                    continue;
                content = eve.head + (*sets)->joined() + eve.tail;
                if (content == eve.lastContent)
                    continue;
            } else {
                content = row.content;
            }
            std::optional<PreparedCondition> test = PreparedCondition::prepare(
                eve.kind, eve.rangeText, content, readsGrid ? eveGrid.before(i) : noDrawsGrid());
            if (test) // it was read on the whole grid; only its sets or draws changed
                prepared[size_t(eve.preparedIndex)].test = std::move(*test);
            eve.lastContent = std::move(content);
        }

        NumberSet passing = passingNumbers(prepared, options.total);
        if (options.base)
            passing &= *options.base;
        const int number = *numberOf(numbers->at(i));
        DrawResult result;
        result.issue = drawGrid.cell(DrawGrid::kHeaderRows + i, 0);
        result.number = numbers->at(i);
        result.bets = int(passing.count());
        result.kept = passing.test(size_t(number));
        if (!result.kept) {
            result.inBase = !options.base || options.base->test(size_t(number));
            for (const RunCondition &c : prepared)
                if (c.test.holds(number) != c.keep)
                    result.droppedBy.append(c.rowNumber);
        }
        report.draws.append(result);
        ++done;
        if (progress && !progress(done, int(chosen.size())) && done < chosen.size()) {
            report.stopped = true;
            break;
        }
    }
    report.summary = Summarize(report.draws, requested, int(chosen.size()), options.stake, options.prize);
    return report;
}

Summary Summarize(const QList<DrawResult> &draws, int requested, int planned, int stake, int prize)
{
    Summary s;
    s.requested = requested;
    s.planned = planned;
    s.tested = int(draws.size());
    qint64 bets = 0;
    int run = 0;
    for (const DrawResult &d : draws) {
        bets += d.bets;
        if (d.kept) {
            ++s.kept;
            run = 0;
        } else {
            s.longestMissRun = std::max(s.longestMissRun, ++run);
        }
    }
    if (s.tested > 0) {
        s.keepRate = double(s.kept) / s.tested;
        s.meanBets = double(bets) / s.tested;
    }
    if (s.meanBets > 0)
        s.lift = s.keepRate / (s.meanBets / 1000.0);
    s.cost = bets * stake;
    s.winnings = qint64(s.kept) * prize;
    return s;
}

QStringList summaryLines(const Summary &s, bool stopped)
{
    QString tested = QStringLiteral("回测 %1 期").arg(s.tested);
    if (stopped)
        tested += QStringLiteral("（已停止，计划 %1 期）").arg(s.planned);
    else if (s.planned < s.requested)
        tested += QStringLiteral("（要求 %1 期，历史中只有 %2 期可以回测）").arg(s.requested).arg(s.planned);
    const QLocale c = QLocale::c();
    return {
        tested,
        QStringLiteral("保留中奖号码 %1 期，保留率 %2").arg(s.kept).arg(percentText(s.keepRate)),
        QStringLiteral("平均每期 %1 注").arg(c.toString(s.meanBets, 'f', 1)),
        QStringLiteral("提升倍数 %1（随机选同样多的号码为 1）")
            .arg(s.meanBets > 0 ? c.toString(s.lift, 'f', 2) : QStringLiteral("—")),
        QStringLiteral("最长连续错杀 %1 期").arg(s.longestMissRun),
        QStringLiteral("投入 %1 元，回报 %2 元，盈亏 %3 元").arg(s.cost).arg(s.winnings).arg(s.net()),
    };
}

QStringList reportLines(const Report &report)
{
    QStringList lines = summaryLines(report.summary, report.stopped);
    lines.append(QString());
    lines.append(QStringLiteral("期号\t开奖号码\t保留\t注数\t错杀原因"));
    for (const DrawResult &d : report.draws)
        lines.append(QStringList{d.issue, d.number, d.kept ? QStringLiteral("中") : QStringLiteral("未中"),
                                 QString::number(d.bets), d.reason()}
                         .join(u'\t'));
    return lines;
}

Status writeBacktestWorkbook(const QString &path, const Report &report)
{
    return writeWorkbookFile(path, QStringLiteral(".backtest"), [&](lxw_workbook *book) {
        const auto utf8 = [](const QString &text) { return text.toUtf8(); };
        lxw_worksheet *sheet = workbook_add_worksheet(book, utf8(QStringLiteral("方案回测")).constData());
        lxw_format *title = workbook_add_format(book);
        format_set_bold(title);
        format_set_font_size(title, 14);
        lxw_format *caption = workbook_add_format(book);
        format_set_bold(caption);
        format_set_bottom(caption, LXW_BORDER_THIN);
        lxw_format *missed = workbook_add_format(book);
        format_set_font_color(missed, 0xC00000);
        worksheet_set_column(sheet, 0, 0, 12, nullptr);
        worksheet_set_column(sheet, 1, 3, 10, nullptr);
        worksheet_set_column(sheet, 4, 4, 24, nullptr);

        worksheet_write_string(sheet, 0, 0, utf8(QStringLiteral("方案回测")).constData(), title);
        lxw_row_t r = 1;
        for (const QString &line : summaryLines(report.summary, report.stopped))
            worksheet_write_string(sheet, r++, 0, utf8(line).constData(), nullptr);
        ++r;
        const QStringList captions = {QStringLiteral("期号"), QStringLiteral("开奖号码"),
                                      QStringLiteral("保留"), QStringLiteral("注数"),
                                      QStringLiteral("错杀原因")};
        for (int c = 0; c < captions.size(); ++c)
            worksheet_write_string(sheet, r, lxw_col_t(c), utf8(captions.at(c)).constData(), caption);
        worksheet_freeze_panes(sheet, r + 1, 0);
        ++r;
        for (const DrawResult &d : report.draws) {
            lxw_format *f = d.kept ? nullptr : missed;
            worksheet_write_string(sheet, r, 0, utf8(d.issue).constData(), f);
            // The number as text: "012" must keep its leading zero.
            worksheet_write_string(sheet, r, 1, utf8(d.number).constData(), f);
            worksheet_write_string(
                sheet, r, 2, utf8(d.kept ? QStringLiteral("中") : QStringLiteral("未中")).constData(), f);
            worksheet_write_number(sheet, r, 3, d.bets, f);
            worksheet_write_string(sheet, r, 4, utf8(d.reason()).constData(), f);
            ++r;
        }
    });
}

} // namespace Backtest
