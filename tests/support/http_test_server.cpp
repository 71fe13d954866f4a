#include "support/http_test_server.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace TestSupport {

namespace {

constexpr qint64 kChunk = 64 * 1024;

QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

HttpTestServer::HttpTestServer(QObject *parent)
    : HttpTestServer(QHostAddress::LocalHost, {}, {}, parent)
{}

HttpTestServer::HttpTestServer(const QHostAddress &address, const QByteArray &certificatePem,
                               const QByteArray &keyPem, QObject *parent)
    : QObject(parent)
    , m_secure(!certificatePem.isEmpty())
{
    if (m_secure) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(certificatePem, QSsl::Pem));
        tls.setPrivateKey(QSslKey(keyPem, QSsl::Rsa, QSsl::Pem));
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(tls);
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // After the handshake, for https; at once for http.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &HttpTestServer::onNewConnection);
    m_server->listen(address, 0);
}

HttpTestServer::~HttpTestServer()
{
    const QList<QTcpSocket *> sockets = m_buffers.keys();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
    }
    m_server->close();
}

bool HttpTestServer::isListening() const
{
    return m_server->isListening();
}

quint16 HttpTestServer::port() const
{
    return m_server->serverPort();
}

QString HttpTestServer::baseUrl() const
{
    QUrl url;
    url.setScheme(m_secure ? QStringLiteral("https") : QStringLiteral("http"));
    url.setHost(m_server->serverAddress().toString());
    url.setPort(port());
    url.setPath(QStringLiteral("/"));
    return url.toString();
}

void HttpTestServer::setResponse(const QString &path, const Response &response)
{
    setHandler(path, [response](const Request &) { return response; });
}

void HttpTestServer::setHandler(const QString &path, Handler handler)
{
    m_handlers.insert(path, std::move(handler));
}

void HttpTestServer::setBody(const QString &path, const QByteArray &body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    setResponse(path, response);
}

void HttpTestServer::setRedirect(const QString &path, const QByteArray &location, int status)
{
    Response response;
    response.status = status;
    response.location = location;
    setResponse(path, response);
}

void HttpTestServer::setGenerated(const QString &path, qint64 size, bool declareLength)
{
    Response response;
    response.generatedSize = size;
    response.mode = declareLength ? Mode::Normal : Mode::NoLength;
    setResponse(path, response);
}

QStringList HttpTestServer::targets() const
{
    QStringList out;
    for (const Request &r : m_requests)
        out.append(r.target);
    return out;
}

void HttpTestServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { writeGenerated(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            m_generatedLeft.remove(socket);
            m_closeAfterGenerated.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpTestServer::onReadyRead(QTcpSocket *socket)
{
    if (!m_buffers.contains(socket))
        return;
    QByteArray buffer = m_buffers.value(socket) + socket->readAll();
    m_buffers.insert(socket, {});
    // Requests carry no body (GET); each ends with an empty line.
    qsizetype end;
    while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        Request request;
        const QByteArray rawTarget = requestLine.value(1);
        QString target = QUrl::fromPercentEncoding(rawTarget);
        if (target.startsWith(QLatin1Char('/')))
            target.remove(0, 1);
        request.target = target;
        request.path = target.section(QLatin1Char('?'), 0, 0);
        if (const qsizetype mark = rawTarget.indexOf('?'); mark >= 0)
            request.query = QUrlQuery(QString::fromLatin1(rawTarget.sliced(mark + 1)));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(':');
            if (colon > 0)
                request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                       lines.at(i).mid(colon + 1).trimmed());
        }
        m_requests.append(request);

        Response response;
        if (const auto exact = m_handlers.constFind(target); exact != m_handlers.cend())
            response = (*exact)(request);
        else if (const auto path = m_handlers.constFind(request.path); path != m_handlers.cend())
            response = (*path)(request);
        else
            response = {404, "not found", Mode::Normal, 0, -1};

        emit requestReceived(target);
        if (response.mode == Mode::Silent)
            return; // this connection never answers again
        if (response.delayMs > 0)
            QTimer::singleShot(response.delayMs, socket,
                               [this, socket, response] { answer(socket, response); });
        else
            answer(socket, response);
        if (!m_buffers.contains(socket))
            return; // closed while answering
    }
    m_buffers.insert(socket, buffer);
}

void HttpTestServer::answer(QTcpSocket *socket, const Response &response)
{
    if (socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (response.mode == Mode::Garbage) {
        socket->write("\x01\x02 this is not a web server \xff\xfe\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const bool generated = response.generatedSize >= 0;
    const qint64 length = generated ? response.generatedSize : response.body.size();
    const bool chunked = (response.mode == Mode::Chunked || response.mode == Mode::CutChunked) && !generated;
    const bool noLength = response.mode == Mode::NoLength || response.mode == Mode::CutNoLength;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) +
                      "\r\nContent-Type: application/octet-stream\r\n";
    if (!response.location.isEmpty())
        head += "Location: " + response.location + "\r\n";
    for (const auto &[name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    if (noLength)
        head += "Connection: close\r\n";
    else if (chunked)
        head += "Transfer-Encoding: chunked\r\n";
    else
        head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    head += "\r\n";
    socket->write(head);
    if (chunked) {
        const qsizetype step =
            response.chunkBytes > 0 ? response.chunkBytes : qMax<qsizetype>(1, response.body.size());
        for (qsizetype at = 0; at < response.body.size(); at += step) {
            const QByteArray piece = response.body.mid(at, step);
            socket->write(QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n");
        }
        if (response.mode == Mode::CutChunked) {
            socket->disconnectFromHost();
            return;
        }
        socket->write("0\r\n\r\n");
        return;
    }
    if (response.mode == Mode::CutLength || response.mode == Mode::CutNoLength) {
        // What was written still goes out before the connection closes.
        socket->write(response.body.left(response.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    if (response.mode == Mode::Drip) {
        // A server (or a man in the middle) that keeps a connection alive
        // without ever finishing the answer.
        auto *drip = new QTimer(socket);
        auto left = std::make_shared<QByteArray>(response.body);
        QObject::connect(drip, &QTimer::timeout, socket, [socket, drip, left] {
            if (left->isEmpty() || socket->state() != QAbstractSocket::ConnectedState) {
                drip->stop();
                return;
            }
            socket->write(left->left(1));
            left->remove(0, 1);
        });
        drip->start(1000);
        return;
    }
    if (generated) {
        m_generatedLeft.insert(socket, length);
        m_closeAfterGenerated.insert(socket, response.mode == Mode::NoLength);
        writeGenerated(socket);
        return;
    }
    socket->write(response.body);
    if (response.mode == Mode::NoLength)
        socket->disconnectFromHost();
}

void HttpTestServer::writeGenerated(QTcpSocket *socket)
{
    if (!m_generatedLeft.contains(socket) || socket->bytesToWrite() >= kChunk)
        return;
    qint64 &left = m_generatedLeft[socket];
    const qint64 n = qMin(left, kChunk);
    left -= n;
    if (n > 0)
        socket->write(QByteArray(n, 'x'));
    if (left == 0) {
        const bool close = m_closeAfterGenerated.value(socket);
        m_generatedLeft.remove(socket);
        m_closeAfterGenerated.remove(socket);
        if (close)
            socket->disconnectFromHost();
    }
}

} // namespace TestSupport
