#include "common/http_get.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

HttpGet::HttpGet(QNetworkAccessManager *manager, QObject *parent)
    : QObject(parent)
    , m_manager(manager)
{}

HttpGet::~HttpGet()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void HttpGet::get(const QUrl &url, qint64 maxBytes, int timeoutMs)
{
    m_body.clear();
    m_maxBytes = maxBytes;
    m_tooLarge = false;
    m_endVerified = false;
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html, */*");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(timeoutMs);
    m_reply = m_manager->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        // Refuse an announced oversized body before reading any of it.
        const QVariant length = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
        if (length.isValid() && length.toLongLong() > m_maxBytes) {
            m_tooLarge = true;
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &HttpGet::onReadyRead);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpGet::progress);
    connect(m_reply, &QNetworkReply::finished, this, &HttpGet::onFinished);
}

void HttpGet::abort()
{
    if (m_reply)
        m_reply->abort();
}

void HttpGet::onReadyRead()
{
    if (!m_reply || m_tooLarge)
        return;
    m_body += m_reply->readAll();
    if (m_body.size() > m_maxBytes) {
        m_tooLarge = true;
        m_body.clear();
        m_reply->abort();
    }
}

void HttpGet::onFinished()
{
    if (!m_reply)
        return;
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    reply->deleteLater();
    if (!m_tooLarge) {
        m_body += reply->readAll();
        if (m_body.size() > m_maxBytes) {
            m_tooLarge = true;
            m_body.clear();
        }
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    m_endVerified = reply->header(QNetworkRequest::ContentLengthHeader).isValid() ||
                    reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
    if (m_tooLarge)
        emit finished(false, {}, QStringLiteral("服务器的回应过大"));
    else if (reply->error() != QNetworkReply::NoError)
        emit finished(false, {}, reply->errorString());
    else if (status != 0 && (status < 200 || status >= 300))
        emit finished(false, {}, QStringLiteral("HTTP %1").arg(status));
    else
        emit finished(true, m_body, {});
}
