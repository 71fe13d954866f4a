#include "store/draw_management.h"

#include "common/quote_piece.h"
#include "store/draw_text.h"
#include "store/source_answers.h"

QString Next_Issue(const QString &issue)
{
    const Result<qint64> value = DrawStore::parseIssue(issue);
    // At the largest qint64 the + 1 below would overflow, so that issue has no successor.
    if (!value || *value == std::numeric_limits<qint64>::max())
        return {};
    const QString t = issue.trimmed();
    qsizetype zeros = 0;
    while (zeros < t.size() && t.at(zeros) == QLatin1Char('0'))
        ++zeros;
    // "0099" has two leading zeros and the value 99, which gives "00" + "100"; the text grows
    // rather than using up a zero.
    return QString(zeros, QLatin1Char('0')) + QString::number(*value + 1);
}

QString offeredIssue(const QString &lastIssue, const QString &lastDate, const QDate &today)
{
    const QString issue = lastIssue.trimmed();
    const bool yearIssue =
        issue.size() == 7 && issue.at(0) != u'0' &&
        std::all_of(issue.begin(), issue.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!yearIssue || !today.isValid())
        return Next_Issue(issue);
    const int year = DrawText::isValidDate(lastDate) ? QStringView(lastDate).left(4).toInt()
                                                     : QStringView(issue).left(4).toInt();
    if (year < today.year())
        return QString::number(today.year()) + QStringLiteral("001");
    return Next_Issue(issue);
}

QString entryHint(int digits)
{
    QString example;
    for (int i = 0; i < digits; ++i)
        example += QChar(u'0' + (i + 1) % 10);
    return QStringLiteral("格式: %1   (输入后 直接按 Enter)").arg(example);
}

DrawFileReading readDrawFile(const QStringList &fileLines, int digits,
                             const std::function<void(int)> &progress)
{
    DrawFileReading file;
    const qsizetype total = fileLines.size();
    for (qsizetype i = 0; i < total; ++i) {
        const QString &line = fileLines.at(i);
        const auto skip = [&] {
            if (file.skipped++ == 0)
                file.firstSkipped = i + 1;
        };
        if (line.size() > kMaxSourceLineBytes) {
            // Never a draw, however it splits (a file without line
            // breaks, a draw padded to any length).
            skip();
        } else if (!line.trimmed().isEmpty()) {
            DrawText::DrawLine draw = DrawText::splitLine(line);
            if (DrawText::isValidNumber(draw.number, digits) && DrawStore::parseIssue(draw.issue))
                file.draws.append({std::move(draw.issue), std::move(draw.number)});
            else
                skip();
        }
        if (progress)
            progress(int((i + 1) * 100 / total));
    }
    return file;
}

namespace {

QString noDrawsRefusal(const LotteryInfo &lottery)
{
    return QStringLiteral("文件中没有 %1 的开奖数据 (每行 \"期号 号码\", 号码为 %2 位数字), "
                          "未导入, 现有的开奖数据不变。")
        .arg(lottery.name)
        .arg(lottery.digits);
}

} // namespace

Result<std::optional<QString>> replacementQuestion(const LotteryInfo &lottery, const DrawFileReading &file,
                                                   qsizetype storedDraws)
{
    if (file.draws.isEmpty())
        return Failure(noDrawsRefusal(lottery));
    if (file.skipped == 0)
        return std::optional<QString>();
    return std::optional<QString>(
        QStringLiteral("文件中有 %1 行不是 %2 的开奖数据 (从第 %3 行起), 将被跳过。\n"
                       "覆盖后 %2 只有文件中的 %4 期开奖数据, 现有的 %5 期将被删除。\n\n确定要覆盖吗?")
            .arg(file.skipped)
            .arg(lottery.name)
            .arg(file.firstSkipped)
            .arg(file.draws.size())
            .arg(storedDraws));
}

ImportResult importDrawLines(DrawStore &store, const LotteryInfo &lottery, const QStringList &fileLines,
                             bool replace, const QStringList &existing,
                             const std::function<void(int)> &progress)
{
    ImportResult result;
    result.lines = existing;
    if (replace) {
        const DrawFileReading file = readDrawFile(fileLines, lottery.digits, progress);
        // Checked here too, before anything is deleted, whoever calls.
        if (file.draws.isEmpty()) {
            result.error = noDrawsRefusal(lottery);
            return result;
        }
        QList<DrawRecord> records;
        records.reserve(file.draws.size());
        for (const DrawEntry &d : file.draws)
            records.append({d.first, d.second, QString(), QString()});
        if (const Status stored = store.replaceDraws(lottery, records); !stored) {
            result.error = stored.error();
            result.writeFailed = true;
            return result;
        }
        result.stored = int(file.draws.size());
        result.lines.clear();
        for (const DrawEntry &d : file.draws)
            result.lines.append(d.first + QLatin1Char(' ') + d.second);
        if (file.skipped > 0)
            result.error = QStringLiteral("已导入 %1 期, 跳过了 %2 行不是开奖数据的内容 (从第 %3 行起)。")
                               .arg(result.stored)
                               .arg(file.skipped)
                               .arg(file.firstSkipped);
        return result;
    }
    QList<DrawEntry> batch;
    const qsizetype total = fileLines.size();
    for (qsizetype i = 0; i < total; ++i) {
        const QString &line = fileLines.at(i);
        // Blank lines carry no draw; skipping them lets files with a blank
        // last line or spacing between blocks import whole.
        if (!line.trimmed().isEmpty()) {
            const DrawText::DrawLine draw = DrawText::splitLine(line);
            if (!DrawText::isValidNumber(draw.number, lottery.digits) || !DrawStore::parseIssue(draw.issue)) {
                result.error =
                    QStringLiteral("第") + quotePiece(draw.issue) + QStringLiteral("期 奖号格式有问题");
                break;
            }
            batch.append({draw.issue, draw.number});
        }
        if (progress)
            progress(int((i + 1) * 100 / total));
    }
    if (const Status stored = store.appendDraws(lottery, batch); !stored) {
        result.error = stored.error();
        result.writeFailed = true;
        return result;
    }
    result.stored = int(batch.size());
    for (const DrawEntry &d : std::as_const(batch))
        result.lines.append(d.first + QLatin1Char(' ') + d.second);
    return result;
}

QUrl drawListUrl(const QString &dataServer, const QString &lotteryName)
{
    QString base = dataServer;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    // Percent-encoding also turns "/" into %2F, so a name stays one path segment.
    return QUrl(base + QStringLiteral("down/") + QString::fromLatin1(QUrl::toPercentEncoding(lotteryName)) +
                    QStringLiteral(".txt"),
                QUrl::StrictMode);
}
