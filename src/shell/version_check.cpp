/*
 * Fetches a version text with one asynchronous GET and decides whether it differs from the
 * installed version. start() drops the request still held in m_get before it makes a new one.
 */
#include "shell/version_check.h"

#include "common/http_get.h"
#include "common/server_urls.h"
#include "common/text_file.h"

namespace VersionCheck {

bool isNewVersion(const QString &answer, const QString &installedVersion)
{
    return !versionFromAnswer(answer).isNull() && !sameVersion(installedVersion, answer);
}

} // namespace VersionCheck

VersionChecker::VersionChecker(QObject *parent)
    : QObject(parent)
{}

VersionChecker::~VersionChecker()
{
    abort();
}

void VersionChecker::start(const QUrl &url)
{
    abort();
    if (!url.isValid()) {
        // Nothing to ask: answer "no news" the same way a failure does.
        QMetaObject::invokeMethod(
            this, [this] { emit finished(QString()); }, Qt::QueuedConnection);
        return;
    }
    m_get = new HttpGet(this);
    connect(m_get, &HttpGet::finished, this, [this](bool ok, const QByteArray &body, const QString &) {
        m_get->deleteLater();
        // Cleared before the signal, so a slot sees isRunning() as false and may call start()
        // again. The object itself goes through deleteLater() because its own signal is still
        // being delivered.
        m_get = nullptr;
        emit finished(ok ? TextFile::decode(body) : QString());
    });
    m_get->get(url, VersionCheck::kMaxAnswerBytes, VersionCheck::kTimeoutMs);
}

void VersionChecker::abort()
{
    if (HttpGet *get = m_get) {
        m_get = nullptr;
        // Deletion is deferred, so the connection is cut first; a late result would otherwise run
        // the lambda with m_get already null.
        get->disconnect(this);
        get->deleteLater(); // its destructor aborts the request
    }
}
