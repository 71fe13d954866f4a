#include "tracking/tracking.h"

#include "builders/row_renewal.h"
#include "common/text_file.h"
#include "filter/condition_file.h"
#include "filter/number_sets.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace Tracking {

namespace {

const QString kNoTotal = QStringLiteral("不用");

QString totalText(const TotalTolerance &total)
{
    return total.enabled ? QStringLiteral("%1-%2").arg(total.beg).arg(total.end) : kNoTotal;
}

std::optional<TotalTolerance> totalOf(const QString &text)
{
    if (text == kNoTotal)
        return TotalTolerance{};
    const QStringList parts = text.split(u'-');
    if (parts.size() != 2)
        return std::nullopt;
    bool okBeg = false;
    bool okEnd = false;
    const int beg = parts.at(0).toInt(&okBeg);
    const int end = parts.at(1).toInt(&okEnd);
    if (!okBeg || !okEnd || beg < 0 || end < 0 || beg > 100 || end > 100)
        return std::nullopt;
    return TotalTolerance{true, beg, end};
}

// A field the file can hold and read back as it is.
bool storable(const QString &text)
{
    return !text.isEmpty() && !text.contains(u'\t') && !text.contains(u'\n') && !text.contains(u'\r') &&
           TextFile::decodeGbk(TextFile::encodeGbk(text)) == text && text.trimmed() == text;
}

QString percentText(double fraction)
{
    return QLocale::c().toString(fraction * 100, 'f', 1) + u'%';
}

} // namespace

QString trackedListCaption()
{
    return QStringLiteral("方案名称\t总容错\t条件文件");
}

Result<QList<TrackedScheme>> readTrackedList(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QList<TrackedScheme>();
    Result<QStringList> lines = TextFile::readLines(path);
    if (!lines)
        return Failure(lines.error());
    const QString where = QDir::toNativeSeparators(path);
    if (lines->isEmpty())
        return QList<TrackedScheme>();
    if (lines->first() != trackedListCaption())
        return Failure(
            QStringLiteral("方案跟踪列表 %1 的第 1 行不是“%2”，无法读取").arg(where, trackedListCaption()));
    QList<TrackedScheme> out;
    for (qsizetype i = 1; i < lines->size(); ++i) {
        const QString &line = lines->at(i);
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        const std::optional<TotalTolerance> total =
            fields.size() == 3 ? totalOf(fields.at(1)) : std::optional<TotalTolerance>();
        if (!total || fields.at(0).isEmpty() || fields.at(2).isEmpty())
            return Failure(
                QStringLiteral("方案跟踪列表 %1 的第 %2 行格式不正确，无法读取").arg(where).arg(i + 1));
        out.append({fields.at(0), fields.at(2), *total});
    }
    return out;
}

Status writeTrackedList(const QString &path, const QList<TrackedScheme> &schemes)
{
    QStringList lines{trackedListCaption()};
    for (const TrackedScheme &s : schemes) {
        if (!storable(s.name))
            return Failure(QStringLiteral("方案名称“%1”无法保存：不能为空，也不能含有制表符、换行或 GBK "
                                          "没有的字符")
                               .arg(s.name));
        if (!storable(s.path))
            return Failure(QStringLiteral("条件文件 %1 的路径含有无法保存的字符，请换一个文件名或文件夹")
                               .arg(QDir::toNativeSeparators(s.path)));
        lines.append(QStringList{s.name, totalText(s.total), s.path}.join(u'\t'));
    }
    return TextFile::writeLines(path, lines);
}

QString schemeNameOf(const QString &path)
{
    return QFileInfo(path).completeBaseName();
}

SchemeFigures figuresOfRows(const TrackedScheme &scheme, const ConditionList &rows, const GridData &drawGrid,
                            const Options &options)
{
    SchemeFigures f;
    f.scheme = scheme;
    Backtest::Options run;
    run.lastDraws = options.longDraws;
    run.total = scheme.total;
    run.lottery = options.lottery;
    Result<Backtest::Report> report = Backtest::runBacktest(rows, drawGrid, run);
    if (!report) {
        f.error = report.error();
        return f;
    }
    f.report = std::move(*report);
    const QList<Backtest::DrawResult> &draws = f.report.draws;
    const qsizetype shortCount = std::min<qsizetype>(options.shortDraws, draws.size());
    f.shortSummary = Backtest::Summarize(draws.mid(draws.size() - shortCount), options.shortDraws,
                                         int(shortCount), run.stake, run.prize);
    for (qsizetype i = draws.size() - 1; i >= 0 && draws.at(i).kept == draws.last().kept; --i)
        ++(draws.last().kept ? f.keptRun : f.missedRun);
    // The next draw's eve is the whole history: the filter window's own
    // run over 000 … 999, its following rows renewed from the newest draws
    // as the window renews them (one that cannot be stays as written).
    ConditionList renewed = rows;
    (void)Builders::renewFollowingRows(renewed, options.lottery, drawGrid);
    const FilterOutcome next = filterNumbers(renewed, allNumberTexts(), scheme.total, drawGrid);
    if (next.status != FilterOutcome::Status::Done) {
        f.error = next.message();
        return f;
    }
    f.nextBets = int(next.kept.size());
    return f;
}

SchemeFigures figuresOf(const TrackedScheme &scheme, const GridData &drawGrid, const Options &options)
{
    Result<ConditionFileContents> read = readConditionFile(scheme.path);
    if (!read) {
        SchemeFigures f;
        f.scheme = scheme;
        f.error = read.error();
        return f;
    }
    return figuresOfRows(scheme, read->rows, drawGrid, options);
}

QList<SchemeFigures> figuresOfAll(const QList<TrackedScheme> &schemes, const GridData &drawGrid,
                                  const Options &options)
{
    QList<SchemeFigures> out;
    out.reserve(schemes.size());
    for (const TrackedScheme &s : schemes)
        out.append(figuresOf(s, drawGrid, options));
    return out;
}

QStringList tableCaptions(const Options &options)
{
    return {QStringLiteral("方案"),
            QStringLiteral("上期注数"),
            QStringLiteral("上期结果"),
            QStringLiteral("当前连续"),
            QStringLiteral("近%1期保留").arg(options.shortDraws),
            QStringLiteral("随机机会(%1期)").arg(options.shortDraws),
            QStringLiteral("近%1期保留").arg(options.longDraws),
            QStringLiteral("随机机会(%1期)").arg(options.longDraws),
            QStringLiteral("平均注数"),
            QStringLiteral("下期注数")};
}

QString resultText(const Backtest::DrawResult &draw)
{
    if (!draw.kept)
        return QStringLiteral("未中");
    const QString reason = draw.reason();
    return reason.isEmpty() ? QStringLiteral("中") : QStringLiteral("中（") + reason + QStringLiteral("）");
}

QString runText(const SchemeFigures &f)
{
    return f.keptRun > 0 ? QStringLiteral("连中 %1 期").arg(f.keptRun)
                         : QStringLiteral("连错 %1 期").arg(f.missedRun);
}

QString rateText(const Backtest::Summary &s)
{
    return QStringLiteral("%1/%2 %3").arg(s.kept).arg(s.tested).arg(percentText(s.keepRate));
}

QString chanceCell(double chance)
{
    // The percent as the backtest writes it, without its reading.
    QString text = Backtest::chanceText(chance);
    text.truncate(text.indexOf(QStringLiteral("（")));
    return chance > 0.05 ? text : text + QStringLiteral(" 好于随机");
}

QStringList tableFields(const SchemeFigures &f)
{
    QStringList fields(ColCount);
    fields[ColName] = f.scheme.name;
    if (!f.ok()) {
        fields[ColLastBets] = QStringLiteral("无法计算：") + f.error;
        return fields;
    }
    const Backtest::DrawResult &last = f.lastDraw();
    const QLocale c = QLocale::c();
    fields[ColLastBets] = QString::number(last.bets);
    fields[ColLastResult] = last.issue + u' ' + last.number + u' ' + resultText(last);
    fields[ColRun] = runText(f);
    fields[ColShortRate] = rateText(f.shortSummary);
    fields[ColShortChance] = chanceCell(f.shortSummary.chance);
    fields[ColLongRate] = rateText(f.report.summary);
    fields[ColLongChance] = chanceCell(f.report.summary.chance);
    fields[ColMeanBets] = c.toString(f.report.summary.meanBets, 'f', 1);
    fields[ColNextBets] = QString::number(f.nextBets);
    return fields;
}

QStringList recentCaptions()
{
    return {QStringLiteral("期号"), QStringLiteral("开奖号码"), QStringLiteral("保留"),
            QStringLiteral("注数"), QStringLiteral("错杀原因")};
}

QList<QStringList> recentRows(const SchemeFigures &f, int count)
{
    QList<QStringList> rows;
    if (!f.ok())
        return rows;
    const QList<Backtest::DrawResult> &draws = f.report.draws;
    for (qsizetype i = std::max<qsizetype>(0, draws.size() - count); i < draws.size(); ++i) {
        const Backtest::DrawResult &d = draws.at(i);
        rows.append({d.issue, d.number, d.kept ? QStringLiteral("中") : QStringLiteral("未中"),
                     QString::number(d.bets), d.reason()});
    }
    return rows;
}

QString noteText(const QList<SchemeFigures> &figures)
{
    if (figures.isEmpty())
        return {};
    // The newest issue any scheme was tested on: a scheme that could not be
    // tested on it (too short a history for its rows) does not count.
    QString newest;
    for (const SchemeFigures &f : figures)
        if (f.ok() && (newest.isEmpty() || f.lastDraw().issue.toLongLong() > newest.toLongLong()))
            newest = f.lastDraw().issue;
    int counted = 0;
    int kept = 0;
    int failed = 0;
    for (const SchemeFigures &f : figures) {
        if (!f.ok()) {
            ++failed;
        } else if (f.lastDraw().issue == newest) {
            ++counted;
            kept += f.lastDraw().kept ? 1 : 0;
        }
    }
    QString text =
        newest.isEmpty()
            ? QStringLiteral("方案跟踪: 没有可以计算的方案")
            : QStringLiteral("方案跟踪: %1/%2 个方案保留了 %3 期").arg(kept).arg(counted).arg(newest);
    if (failed > 0 && !newest.isEmpty())
        text += QStringLiteral("，%1 个方案无法计算").arg(failed);
    return text;
}

Backtest::Report exportReport(const SchemeFigures &f, const QString &lottery)
{
    Backtest::Report report = f.report;
    report.heading.lottery = lottery;
    report.heading.conditionFile =
        f.scheme.name + QStringLiteral("（") + QDir::toNativeSeparators(f.scheme.path) + QStringLiteral("）");
    return report;
}

} // namespace Tracking
