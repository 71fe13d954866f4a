#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// One HTTP GET with the limits every download of the program needs: no
// cached copy, a transfer time-out, and a ceiling on the body so a broken
// or hostile server cannot fill memory. Emits finished exactly once.
class HttpGet : public QObject
{
    Q_OBJECT
  public:
    explicit HttpGet(QNetworkAccessManager *manager, QObject *parent = nullptr);
    ~HttpGet() override;

    void get(const QUrl &url, qint64 maxBytes, int timeoutMs);
    void abort();
    // Whether the finished answer's end could be checked: the server
    // declared its length or sent it in chunks. Without either, a closed
    // connection looks like a complete body even when it was cut short.
    bool endVerified() const { return m_endVerified; }

  signals:
    void progress(qint64 received, qint64 total);
    void finished(bool ok, const QByteArray &body, const QString &error);

  private:
    void onReadyRead();
    void onFinished();

    QNetworkAccessManager *m_manager;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_body;
    qint64 m_maxBytes = 0;
    bool m_tooLarge = false;
    bool m_endVerified = false;
};
