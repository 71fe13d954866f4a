#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

class HttpGet;

// The check for a newer release at start: one GET of the version service
// (common/server_urls.h builds the address and reads the answer), whose
// body is the server's current version string.
namespace VersionCheck {

inline constexpr int kTimeoutMs = 10000;
// A version string is a few characters; anything longer is not an answer.
inline constexpr qint64 kMaxAnswerBytes = 4096;

// Whether the server's answer announces another version than the one
// installed. A failed request (empty answer) or a body that is not a
// version string never does.
bool isNewVersion(const QString &answer, const QString &installedVersion);

} // namespace VersionCheck

// Runs the request without blocking: finished() comes once, with the body
// as text, or with an empty text for any failure (no connection, time-out,
// HTTP error). The service is asked past every cache.
class VersionChecker : public QObject
{
    Q_OBJECT
  public:
    explicit VersionChecker(QObject *parent = nullptr);
    ~VersionChecker() override;

    void start(const QUrl &url);
    // Drops a running request; finished() is not emitted for it.
    void abort();
    bool isRunning() const { return m_get != nullptr; }

  signals:
    void finished(const QString &answer);

  private:
    HttpGet *m_get = nullptr;
};
