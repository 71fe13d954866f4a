#include "store/draw_update.h"

#include "common/http_get.h"
#include "common/text_file.h"
#include "store/source_answers.h"
#include "store/source_backoff.h"

#include <QFileInfo>
#include <QMap>
#include <QTimer>

namespace {

DrawRecord toRecord(const FetchedDraw &draw)
{
    return {QString::number(draw.issue), draw.number, draw.date, draw.testNumber};
}

FetchedDraw toFetched(const DrawRecord &draw)
{
    return {draw.issue.toLongLong(), draw.number, draw.date, draw.testNumber};
}

// The 文本 format gives the test number of 福彩3D only.
bool hasTestNumber(const LotteryInfo &lottery)
{
    return lottery.category == QStringLiteral("福彩") && lottery.digits == 3;
}

const QString kSeparator = QStringLiteral("; ");

} // namespace

QString describeDraw(const DrawRecord &draw)
{
    if (draw.date.isEmpty())
        return draw.issue;
    return draw.issue + QStringLiteral(" (") + draw.date + QLatin1Char(')');
}

QString DrawUpdateReport::statusText() const
{
    const QString newestText = newest.issue.isEmpty() ? QStringLiteral("尚无开奖数据")
                                                      : QStringLiteral("最新一期 ") + describeDraw(newest);
    if (failed()) {
        QString reason;
        if (stopped)
            reason = QStringLiteral("已停止");
        else if (!storeError.isEmpty())
            reason = storeError;
        else if (sourceFailures.size() == 1)
            reason = sourceFailures.first();
        else if (!sourceFailures.isEmpty())
            reason = QStringLiteral("%1 个数据源都失败 (%2 …)")
                         .arg(sourceFailures.size())
                         .arg(sourceFailures.first());
        else
            reason = QStringLiteral("没有数据源");
        return QStringLiteral("更新失败: ") + reason + QStringLiteral(" — ") + newestText;
    }
    // Nothing new because draws are missing is no "up to date".
    if (added.isEmpty() && incomplete()) {
        const QString why = !gaps.isEmpty() ? gaps.join(kSeparator)
                                            : QStringLiteral("%1 期数据源不一致").arg(disagreements.size());
        return QStringLiteral("未能更新: ") + why + QStringLiteral(" — ") + newestText;
    }
    QString text = added.isEmpty()
                       ? QStringLiteral("已是最新 (") + newest.issue +
                             (newest.date.isEmpty() ? QString() : QStringLiteral(", ") + newest.date) +
                             QLatin1Char(')')
                       : QStringLiteral("新增 %1 期").arg(added.size());
    if (!gaps.isEmpty())
        text += QStringLiteral(" — ") + gaps.join(kSeparator);
    if (!disagreements.isEmpty())
        text += QStringLiteral(" — %1 期数据源不一致, 未存入").arg(disagreements.size());
    if (!storedConflicts.isEmpty())
        text += QStringLiteral(" — %1 期与已存的不同, 保留已存的").arg(storedConflicts.size());
    return text;
}

QString DrawUpdateReport::details() const
{
    QStringList lines;
    const QString name = lottery.name;
    if (stopped) {
        lines << name + QStringLiteral(": 更新已停止, 没有存入任何数据。");
    } else if (!storeError.isEmpty()) {
        lines << name + QStringLiteral(": 无法存入数据库: ") + storeError;
    } else if (!anySourceAnswered() && fromFile) {
        lines << name + QStringLiteral(": 文件未能导入, 没有存入任何数据:");
        for (const QString &f : sourceFailures)
            lines << QStringLiteral("  ") + f;
    } else if (!anySourceAnswered()) {
        lines << name + QStringLiteral(": 所有数据源都没有得到可用的数据:");
        for (const QString &f : sourceFailures)
            lines << QStringLiteral("  ") + f;
        lines << QStringLiteral("可在 数据管理 → 数据源 中, 或在 Sys_Set.ini 的 [数据源] 节中修改数据源。");
    } else {
        if (added.isEmpty() && incomplete()) {
            lines << name + QStringLiteral(": 没有新增, ") +
                         (newest.issue.isEmpty() ? QStringLiteral("尚无开奖数据")
                                                 : QStringLiteral("最新一期 ") + describeDraw(newest)) +
                         QStringLiteral("。");
        } else if (added.isEmpty()) {
            lines << name + QStringLiteral(": 已是最新, ") +
                         (newest.issue.isEmpty() ? QStringLiteral("尚无开奖数据")
                                                 : QStringLiteral("最新一期 ") + describeDraw(newest)) +
                         QStringLiteral("。");
        } else {
            lines << name +
                         QStringLiteral(": 新增 %1 期 (%2 至 %3), 来自 %4")
                             .arg(added.size())
                             .arg(added.first().issue, added.last().issue, givenBy) +
                         (checkedBy.isEmpty()
                              ? QStringLiteral("。")
                              : QStringLiteral(", 经 ") + checkedBy.join(QStringLiteral("、")) +
                                    QStringLiteral(" 核对。"));
        }
        for (const QString &g : gaps)
            lines << QStringLiteral("缺期: ") + g + QStringLiteral(" (之后的各期未存入)");
        for (const QString &d : disagreements)
            lines << QStringLiteral("数据源不一致 (未存入): ") + d;
        for (const QString &c : storedConflicts)
            lines << QStringLiteral("与已存数据不同: ") + c;
        if (!sourceFailures.isEmpty()) {
            lines << QStringLiteral("未能使用的数据源:");
            for (const QString &f : sourceFailures)
                lines << QStringLiteral("  ") + f;
        }
    }
    return lines.join(QLatin1Char('\n'));
}

DrawUpdate::DrawUpdate(QObject *parent)
    : QObject(parent)
    , m_deadline(new QTimer(this))
{
    qRegisterMetaType<DrawUpdateReport>();
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, &DrawUpdate::onSourceDeadline);
}

DrawUpdate::~DrawUpdate() = default;

void DrawUpdate::start(const DrawUpdateRequest &request)
{
    if (m_get) {
        // Dropped without its finished: a new update replaces it.
        m_get->disconnect(this);
        m_get->deleteLater();
        m_get = nullptr;
    }
    m_request = request;
    m_report = {};
    m_report.lottery = request.lottery;
    m_answers.clear();
    m_pages.clear();
    m_tail.clear();
    m_sourceIndex = -1;
    m_running = true;
    m_cookies = std::make_shared<HttpCookies>();

    // No lottery (an empty catalogue): nothing to ask for, and the draws
    // would belong to none.
    if (m_request.lottery.name.trimmed().isEmpty()) {
        m_report.storeError = QStringLiteral("没有打开任何彩票, 无法更新开奖数据。");
        QTimer::singleShot(0, this, &DrawUpdate::finish);
        return;
    }
    DrawStore store(m_request.databasePath);
    const Result<QList<DrawRecord>> tail = store.newestDraws(m_request.lottery, kCompareTail);
    if (!tail) {
        m_report.storeError = tail.error();
        QTimer::singleShot(0, this, &DrawUpdate::finish);
        return;
    }
    for (const DrawRecord &d : *tail)
        m_tail.append(toFetched(d));
    if (!m_tail.isEmpty())
        m_report.newest = tail->last();

    m_get = new HttpGet(this);
    m_get->setCookies(m_cookies);
    connect(m_get, &HttpGet::finished, this, &DrawUpdate::onFetched);
    // Through the event loop, so that finished never comes from start().
    QTimer::singleShot(0, this, &DrawUpdate::nextSource);
}

void DrawUpdate::stop()
{
    if (!m_running || m_report.stopped)
        return;
    m_report.stopped = true;
    if (m_get && m_get->isRunning())
        m_get->abort(); // its finished, at once, sees the update stopped
    // From the event loop, as always: a caller that stops it from a slot
    // hears of the end after that slot.
    QTimer::singleShot(0, this, &DrawUpdate::finish);
}

void DrawUpdate::nextSource()
{
    if (!m_running || m_report.stopped)
        return; // stop() has planned the end
    ++m_sourceIndex;
    if (m_sourceIndex >= m_request.sources.size())
        return conclude();
    m_pages.clear();
    m_firstVisitError.clear();
    m_deadlinePassed = false;
    m_page = 1;
    const DrawSource &s = source();
    if (m_request.respectRests) {
        if (const std::optional<SourceBackoff::Rest> rest =
                SourceBackoff::restOf(s.url, QDateTime::currentDateTimeUtc())) {
            return sourceFailed(QStringLiteral("上次拒绝了请求 (HTTP %1), %2 分钟内不再访问, %3 以后再试")
                                    .arg(rest->status)
                                    .arg(SourceBackoff::kMinutes)
                                    .arg(rest->until.toLocalTime().toString(QStringLiteral("HH:mm"))));
        }
    }
    m_deadline->start(m_request.sourceDeadlineMs);
    m_get->setHeaders(s.headers);
    if (!s.firstVisit.isEmpty()) {
        m_step = Step::FirstVisit;
        emit progress(QStringLiteral("正在访问 ") + s.label() + QStringLiteral(" 的首页 …"));
        m_get->get(QUrl(s.firstVisit), kMaxAnswerBytes, m_request.idleTimeoutMs);
        return;
    }
    requestPage();
}

void DrawUpdate::requestPage()
{
    m_step = Step::Page;
    const DrawSource &s = source();
    emit progress(s.isPaged() ? QStringLiteral("正在读取 %1 第 %2 页 …").arg(s.label()).arg(m_page)
                              : QStringLiteral("正在读取 %1 …").arg(s.label()));
    m_get->get(s.isPaged() ? s.pageUrl(m_page) : QUrl(s.url), kMaxAnswerBytes, m_request.idleTimeoutMs);
}

void DrawUpdate::onFetched(bool ok, const QByteArray &body, const QString &error)
{
    if (m_report.stopped)
        return; // stop() has planned the end
    if (m_step == Step::FirstVisit) {
        if (m_deadlinePassed)
            return sourceFailed(QStringLiteral("首访 %1 秒内没有答复完, 已放弃 (答复太慢)")
                                    .arg(m_request.sourceDeadlineMs / 1000));
        // The page itself is not needed, only its cookies; a failed first
        // visit is named only when the request then fails too.
        if (!ok)
            m_firstVisitError =
                QStringLiteral("首访 ") + source().firstVisit + QStringLiteral(" 失败: ") + error;
        return requestPage();
    }
    if (!ok) {
        QString reason = m_deadlinePassed ? QStringLiteral("%1 秒内没有答复完, 已放弃 (答复太慢)")
                                                .arg(m_request.sourceDeadlineMs / 1000)
                                          : error;
        if (SourceBackoff::isRefusal(m_get->status()))
            SourceBackoff::refused(source().url, m_get->status(), QDateTime::currentDateTimeUtc());
        if (m_page > 1)
            reason = QStringLiteral("第 %1 页: ").arg(m_page) + reason;
        if (!m_firstVisitError.isEmpty())
            reason += QStringLiteral(" (") + m_firstVisitError + QLatin1Char(')');
        return sourceFailed(reason);
    }
    readPage(body);
}

void DrawUpdate::readPage(const QByteArray &body)
{
    const DrawSource &s = source();
    const Result<SourcePage> page =
        readSourceAnswer(s.format, body, m_request.lottery.digits, hasTestNumber(m_request.lottery));
    if (!page) {
        QString reason = page.error();
        if (m_page > 1)
            reason = QStringLiteral("第 %1 页: ").arg(m_page) + reason;
        if (!m_firstVisitError.isEmpty())
            reason += QStringLiteral(" (") + m_firstVisitError + QLatin1Char(')');
        return sourceFailed(reason);
    }

    // Pages are newest first; a draw published while they are read shifts
    // the pages by one, so a page may repeat the last draw of the one
    // before. The same issue with another number is a source that cannot
    // be trusted.
    QMap<qint64, FetchedDraw> merged;
    for (const FetchedDraw &d : std::as_const(m_pages))
        merged.insert(d.issue, d);
    for (const FetchedDraw &d : page->draws) {
        const auto known = merged.constFind(d.issue);
        if (known != merged.cend() && known->number != d.number)
            return sourceFailed(QStringLiteral("第 %1 页的 %2 期 (%3) 与前一页的 (%4) 不同")
                                    .arg(m_page)
                                    .arg(d.issue)
                                    .arg(d.number, known->number));
        merged.insert(d.issue, d);
    }
    m_pages = merged.values();

    const qint64 newestStored = m_tail.isEmpty() ? 0 : m_tail.last().issue;
    const bool reachedStored = !page->draws.isEmpty() && page->draws.first().issue <= newestStored;
    const bool morePages = page->pageCount > 0 ? m_page < page->pageCount : !page->draws.isEmpty();
    if (s.isPaged() && !reachedStored && morePages && m_page < kMaxPages) {
        ++m_page;
        return requestPage();
    }
    m_deadline->stop();
    m_answers.append({s.label(), m_pages});
    m_report.answered.append(s.label());
    nextSource();
}

void DrawUpdate::onSourceDeadline()
{
    if (!m_running || !m_get || !m_get->isRunning())
        return;
    m_deadlinePassed = true;
    m_get->abort(); // its finished, at once, fails the source
}

void DrawUpdate::sourceFailed(const QString &reason)
{
    m_deadline->stop();
    m_report.sourceFailures.append(source().label() + QStringLiteral(": ") + reason);
    nextSource();
}

void DrawUpdate::conclude()
{
    reconcileAndStore(m_report, m_tail, m_answers, m_request.databasePath, m_request.store);
    finish();
}

void reconcileAndStore(DrawUpdateReport &report, const QList<FetchedDraw> &tail,
                       const QList<SourceAnswer> &answers, const QString &databasePath, bool store)
{
    const Reconciled r = reconcile(tail, answers);
    report.givenBy = r.givenBy;
    report.checkedBy = r.checkedBy;
    report.gaps = r.gaps;
    report.disagreements = r.disagreements;
    report.storedConflicts = r.storedConflicts;
    // A stale source answered, but with nothing the update can use.
    for (const QString &f : r.failures) {
        report.sourceFailures.append(f);
        report.answered.removeAll(f.section(QStringLiteral(": "), 0, 0));
    }
    QList<DrawRecord> fresh;
    for (const FetchedDraw &d : r.newDraws)
        fresh.append(toRecord(d));
    if (!fresh.isEmpty() && store) {
        DrawStore db(databasePath);
        // Only what is newer than the newest stored draw at this moment:
        // another update (the window's, the command line's) may have
        // stored some of them meanwhile.
        const Result<QList<DrawRecord>> stored = db.appendNewerDraws(report.lottery, fresh);
        if (!stored) {
            report.storeError = stored.error();
            return;
        }
        if (stored->size() < fresh.size()) {
            // Another update stored them first: the newest draw is the
            // store's now, whatever this one fetched.
            const Result<QList<DrawRecord>> newest = db.newestDraws(report.lottery, 1);
            if (newest && !newest->isEmpty())
                report.newest = newest->last();
        }
        fresh = *stored;
    }
    report.added = fresh;
    if (!fresh.isEmpty())
        report.newest = fresh.last();
}

DrawUpdateReport appendDrawFile(const LotteryInfo &lottery, const QString &databasePath, const QString &path)
{
    DrawUpdateReport report;
    report.lottery = lottery;
    report.fromFile = true;
    const QString label = QFileInfo(path).fileName();
    const Result<QString> text = TextFile::readText(path);
    if (!text) {
        report.sourceFailures.append(label + QStringLiteral(": ") + text.error());
        return report;
    }
    const QByteArray bytes = text->toUtf8();
    Result<SourcePage> page = readSourceAnswer(SourceFormat::List, bytes, lottery.digits, false);
    if (!page) {
        // The published history files: issue, date, a column per digit.
        Result<SourcePage> columns =
            readSourceAnswer(SourceFormat::Text, bytes, lottery.digits, hasTestNumber(lottery));
        if (columns)
            page = std::move(columns);
    }
    if (!page) {
        report.sourceFailures.append(label + QStringLiteral(": ") + page.error());
        return report;
    }
    DrawStore db(databasePath);
    const Result<QList<DrawRecord>> tail = db.newestDraws(lottery, kCompareTail);
    if (!tail) {
        report.storeError = tail.error();
        return report;
    }
    QList<FetchedDraw> stored;
    for (const DrawRecord &d : *tail)
        stored.append(toFetched(d));
    if (!tail->isEmpty())
        report.newest = tail->last();
    report.answered.append(label);
    reconcileAndStore(report, stored, {{label, page->draws}}, databasePath, true);
    return report;
}

void DrawUpdate::finish()
{
    if (!m_running)
        return;
    m_running = false;
    m_deadline->stop();
    if (m_get) {
        m_get->disconnect(this);
        m_get->deleteLater();
        m_get = nullptr;
    }
    m_cookies.reset();
    emit finished(m_report);
}
