#include "store/source_backoff.h"

#include <QHash>
#include <QMutex>

namespace SourceBackoff {

namespace {

QMutex &mutex()
{
    static QMutex m;
    return m;
}

QHash<QString, Rest> &rests()
{
    static QHash<QString, Rest> r;
    return r;
}

} // namespace

bool isRefusal(int status)
{
    return status == 403 || status == 429 || status == 567;
}

std::optional<Rest> restOf(const QString &source, const QDateTime &now)
{
    QMutexLocker lock(&mutex());
    const auto it = rests().constFind(source);
    if (it == rests().cend() || it->until <= now)
        return std::nullopt;
    return *it;
}

void refused(const QString &source, int status, const QDateTime &now)
{
    QMutexLocker lock(&mutex());
    rests().insert(source, {now.addSecs(kMinutes * 60), status});
}

void clear()
{
    QMutexLocker lock(&mutex());
    rests().clear();
}

} // namespace SourceBackoff
