#include "store/draw_management.h"

#include "common/quote_piece.h"
#include "store/draw_text.h"

QString Next_Issue(const QString &issue)
{
    const Result<qint64> value = DrawStore::parseIssue(issue);
    if (!value || *value == std::numeric_limits<qint64>::max())
        return {};
    const QString t = issue.trimmed();
    qsizetype zeros = 0;
    while (zeros < t.size() && t.at(zeros) == QLatin1Char('0'))
        ++zeros;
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

ImportResult importDrawLines(DrawStore &store, const LotteryInfo &lottery, const QStringList &fileLines,
                             bool replace, const QStringList &existing,
                             const std::function<void(int)> &progress)
{
    ImportResult result;
    if (replace) {
        if (const Status cleared = store.clearLottery(lottery); !cleared) {
            result.error = cleared.error();
            result.writeFailed = true;
            return result;
        }
    } else {
        result.lines = existing;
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
    return QUrl(base + QStringLiteral("down/") + QString::fromLatin1(QUrl::toPercentEncoding(lotteryName)) +
                    QStringLiteral(".txt"),
                QUrl::StrictMode);
}
