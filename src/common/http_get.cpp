/*
 * Fetches one address over HTTP or HTTPS by speaking HTTP/1.1 directly on a Qt socket.
 * HttpAnswerReader knows no socket: it is fed raw bytes, parses the head, chooses how the body is
 * framed and collects it, and its state tells how far it is. HttpGet owns the socket and an idle
 * timer; get() queues request(), which connects, sendRequest() writes the request, and each
 * arrival of bytes or a close feeds the reader and then calls handleAnswer(). A redirect goes back
 * to request() with a new socket, while success, failure, timeout and abort() all end in
 * complete(), which emits finished.
 */
#include "common/http_get.h"

#include <QSslError>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <limits>

namespace {

// A real head is a few hundred bytes; a server that sends more is broken.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// A chunk-size line is a few hex digits and maybe an extension.
constexpr qsizetype kMaxChunkLineBytes = 4096;

const QString kTooLarge = QStringLiteral("服务器的回应过大");
const QString kInvalid = QStringLiteral("服务器的回应无效");

// Empty text is refused, and so is a sign, which Qt's own number parsing would accept.
bool isDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Gives -1 for anything that is not a hex digit; readChunks() uses that to find where the chunk
// size ends.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Characters allowed in a header name. Blanks are not among them, so "Content-Length : 5" is
// refused rather than read as some other field.
bool isTokenChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Takes off blanks and tabs at both ends. The result still points into the caller's bytes, so it
// must be used before they are changed or removed.
QByteArrayView trimmedView(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// The different ways a chain can lack a trusted issuer share one message, since they mean the same
// to the user.
QString sslErrorText(const QSslError &error)
{
    switch (error.error()) {
    case QSslError::HostNameMismatch: return QStringLiteral("服务器的证书不属于这个地址");
    case QSslError::CertificateExpired: return QStringLiteral("服务器的证书已过期");
    case QSslError::CertificateNotYetValid: return QStringLiteral("服务器的证书尚未生效");
    case QSslError::CertificateRevoked: return QStringLiteral("服务器的证书已被吊销");
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted: return QStringLiteral("服务器的证书不受信任");
    default: return QStringLiteral("服务器的证书无法验证");
    }
}

QString socketErrorText(QAbstractSocket::SocketError error, const QString &host)
{
    using E = QAbstractSocket;
    switch (error) {
    case E::ConnectionRefusedError: return QStringLiteral("服务器 %1 拒绝连接").arg(host);
    case E::HostNotFoundError: return QStringLiteral("找不到服务器 %1").arg(host);
    case E::SocketTimeoutError: return QStringLiteral("连接服务器 %1 超时").arg(host);
    case E::NetworkError: return QStringLiteral("网络出错, 无法连接服务器 %1").arg(host);
    case E::SocketResourceError: return QStringLiteral("系统资源不足, 无法连接服务器");
    case E::SslHandshakeFailedError:
    case E::SslInternalError:
    case E::SslInvalidUserDataError: return QStringLiteral("无法与服务器 %1 建立安全连接").arg(host);
    case E::ProxyAuthenticationRequiredError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyConnectionTimeoutError:
    case E::ProxyNotFoundError:
    case E::ProxyProtocolError: return QStringLiteral("代理服务器出错, 无法连接服务器 %1").arg(host);
    // Errors without a text of their own keep their number in the message, so that they can still
    // be told apart.
    default: return QStringLiteral("无法连接服务器 %1 (网络错误 %2)").arg(host).arg(int(error));
    }
}

} // namespace

// ---------------------------------------------------------------------------

HttpAnswerReader::HttpAnswerReader(qint64 maxBytes)
    : m_maxBytes(maxBytes)
{}

// Takes bytes in pieces of any size; what cannot be used yet waits in m_buffer. After Done or
// Failed further bytes are ignored.
void HttpAnswerReader::feed(QByteArrayView bytes)
{
    if (m_state != State::Head && m_state != State::Body)
        return;
    m_buffer.append(bytes);
    if (m_state == State::Head)
        readHead();
    // Tested anew, not as an else: readHead() may just have moved on to the body, whose first
    // bytes are often already in the buffer.
    if (m_state == State::Body)
        readBody();
}

// Decides what the end of the connection means for the answer so far. Afterwards the state is Done
// or Failed, so the caller need not wait for more.
void HttpAnswerReader::closed()
{
    switch (m_state) {
    case State::Done:
    case State::Failed: return;
    case State::Head:
        fail(m_buffer.isEmpty() ? QStringLiteral("服务器没有回应就断开了连接")
                                : QStringLiteral("服务器的回应不完整, 连接已断开"));
        return;
    case State::Body: break;
    }
    // A body with a known end would already be Done if it were whole, so in the Length and Chunked
    // cases bytes are missing and the failure is marked as cut. Only an UntilClose body ends
    // properly here.
    switch (m_framing) {
    case Framing::UntilClose: finishBody(); return;
    case Framing::Length:
        fail(QStringLiteral("文件下载不完整: 服务器声明 %1 字节, 只收到 %2 字节连接就断开了")
                 .arg(m_length)
                 .arg(m_body.size()),
             true);
        return;
    case Framing::Chunked:
        fail(QStringLiteral("文件下载不完整: 收到 %1 字节后连接断开, 没有收到分块传输的结束块")
                 .arg(m_body.size()),
             true);
        return;
    case Framing::None: fail(kInvalid); return;
    }
}

// Loops because interim answers may come first: with a 100 followed by a 200, the first head is
// dropped and the second one decides.
void HttpAnswerReader::readHead()
{
    while (m_state == State::Head) {
        // Anything that does not start like an answer is refused at once,
        // not after waiting for a blank line that may never come.
        const QByteArrayView start = QByteArrayView(m_buffer).first(qMin<qsizetype>(m_buffer.size(), 5));
        // The test runs this way round so that a short beginning passes: an empty buffer or "HT"
        // may still become "HTTP/", while "<html" fails.
        if (!QByteArrayView("HTTP/").startsWith(start)) {
            fail(kInvalid);
            return;
        }
        const qsizetype end = m_buffer.indexOf("\r\n\r\n");
        if (end < 0) {
            if (m_buffer.size() > kMaxHeadBytes)
                fail(kInvalid);
            return;
        }
        // A copy, since parseHead() works with views into it and the next line changes the buffer.
        // What stays in the buffer after the blank line is the start of the body or of the next
        // head.
        const QByteArray head = m_buffer.left(end);
        m_buffer.remove(0, end + 4);
        if (!parseHead(head))
            return;
        if (m_status == 101) {
            fail(kInvalid); // nothing asked to switch protocols
            return;
        }
        if (m_status >= 200 && m_status < 300) {
            startBody();
            return;
        }
        if (m_status >= 300) {
            m_state = State::Done; // decided by the status; the body is not needed
            return;
        }
        // 1xx: an interim answer, the real one follows.
    }
}

// Names are stored in lower case, so look-ups must use lower case too. On false, fail() has
// already set the state and the message.
bool HttpAnswerReader::parseHead(QByteArrayView head)
{
    // Starts afresh, so that no field of an interim answer is taken for one of the real answer.
    m_headers.clear();
    m_status = 0;
    QList<QByteArrayView> lines;
    for (qsizetype from = 0;;) {
        const qsizetype end = head.indexOf(QByteArrayView("\r\n"), from);
        lines.append(head.sliced(from, (end < 0 ? head.size() : end) - from));
        if (end < 0)
            break;
        from = end + 2;
    }
    // "HTTP/1.x 200 reason"
    const QByteArrayView statusLine = lines.value(0);
    // "HTTP/1.1 200" is exactly 12 bytes: 9 up to and including the blank, then 3 digits. The
    // reason may be absent, but a 13th byte must be a blank, so "HTTP/1.1 2000" is refused.
    if (statusLine.size() < 12 ||
        !(statusLine.startsWith("HTTP/1.0 ") || statusLine.startsWith("HTTP/1.1 ")) ||
        !isDigits(statusLine.sliced(9, 3)) || (statusLine.size() > 12 && statusLine.at(12) != ' ')) {
        fail(kInvalid);
        return false;
    }
    m_status = statusLine.sliced(9, 3).toInt();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArrayView line = lines.at(i);
        const qsizetype colon = line.indexOf(':');
        // Refuses a line without a colon or with an empty name. Lines were split at CR LF, so a CR
        // or LF still inside one stands alone.
        if (colon <= 0 || line.contains('\r') || line.contains('\n')) {
            fail(kInvalid);
            return false;
        }
        const QByteArrayView name = line.first(colon);
        for (const char c : name) {
            if (!isTokenChar(c)) { // also refuses folded lines, which start with a blank
                fail(kInvalid);
                return false;
            }
        }
        const QByteArray key = name.toByteArray().toLower();
        const QByteArray value = trimmedView(line.sliced(colon + 1)).toByteArray();
        const auto it = m_headers.constFind(key);
        if (it == m_headers.cend()) {
            m_headers.insert(key, value);
        } else if (key == "content-length") {
            // Two different lengths: no way to know which one frames the body.
            if (*it != value) {
                fail(kInvalid);
                return false;
            }
        } else {
            // Repeated fields are joined as a list: "gzip" and then "chunked" become "gzip,
            // chunked", which startBody() refuses as a transfer coding.
            m_headers[key] += ", " + value;
        }
    }
    return true;
}

// Chooses the framing from the headers; the order of the tests is the order of precedence.
void HttpAnswerReader::startBody()
{
    m_body.clear();
    // Set before the checks, because fail() and finishBody() below replace it with the final
    // state.
    m_state = State::Body;
    const QByteArray coding = m_headers.value("content-encoding").trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity") {
        // Asked for identity; a packed body is not the file.
        fail(QStringLiteral("服务器的回应经过了不支持的压缩 (%1)").arg(QString::fromLatin1(coding)));
        return;
    }
    // A 204 has no body, so it is finished here whatever length its headers announce.
    if (m_status == 204) {
        m_framing = Framing::Length;
        m_length = 0;
        finishBody();
        return;
    }
    if (m_headers.contains("transfer-encoding")) {
        // Takes precedence over any Content-Length. Only plain chunks are
        // understood; anything packed inside them would not be the file.
        if (m_headers.value("transfer-encoding").trimmed().toLower() != "chunked") {
            fail(QStringLiteral("服务器的回应使用了不支持的传输编码"));
            return;
        }
        m_framing = Framing::Chunked;
        m_chunkStep = ChunkStep::Size;
        return;
    }
    if (m_headers.contains("content-length")) {
        const QByteArray length = m_headers.value("content-length");
        // Eighteen digits always fit a qint64, so the conversion below cannot overflow.
        if (!isDigits(length) || length.size() > 18) {
            fail(kInvalid);
            return;
        }
        m_framing = Framing::Length;
        m_length = length.toLongLong();
        if (m_length > m_maxBytes) {
            fail(kTooLarge); // refused before any of it is read
            return;
        }
        if (m_length == 0)
            finishBody();
        return;
    }
    // Neither header gives an end, so only closed() can finish this body.
    m_framing = Framing::UntilClose;
}

void HttpAnswerReader::readBody()
{
    switch (m_framing) {
    case Framing::Length: {
        // Takes no more than is still missing: with length 10, 7 bytes held and 5 in the buffer, 3
        // are taken and the other 2 dropped.
        const qsizetype take = qsizetype(qMin<qint64>(m_buffer.size(), m_length - m_body.size()));
        appendBody(QByteArrayView(m_buffer).first(take));
        // Bytes past the announced length belong to no answer of ours.
        m_buffer.clear();
        if (m_state == State::Body && m_body.size() == m_length)
            finishBody();
        return;
    }
    case Framing::UntilClose:
        appendBody(m_buffer);
        m_buffer.clear();
        return;
    case Framing::Chunked: readChunks(); return;
    case Framing::None: fail(kInvalid); return;
    }
}

// Works through the chunks step by step; "5 CRLF hello CRLF 0 CRLF CRLF" gives the body "hello".
// When bytes are lacking it returns with m_chunkStep unchanged, and the next feed() goes on from
// there.
void HttpAnswerReader::readChunks()
{
    while (m_state == State::Body) {
        switch (m_chunkStep) {
        case ChunkStep::Size: {
            // chunk-size (hex digits only) [ blanks ";" extension ] CRLF
            const qsizetype end = lineEnd(kMaxChunkLineBytes);
            // Either the line is not complete yet or lineEnd() has failed the answer; in both
            // cases nothing more can be done now.
            if (end < 0)
                return;
            const QByteArrayView line = QByteArrayView(m_buffer).first(end);
            qsizetype digits = 0;
            qint64 size = 0;
            for (; digits < line.size() && hexValue(line.at(digits)) >= 0; ++digits) {
                // "1A" gives 1, then 1 * 16 + 10 = 26.
                size = size * 16 + hexValue(line.at(digits));
                // Checked at every digit, so the size can never overflow.
                if (size > m_maxBytes - m_body.size() || size > (std::numeric_limits<qint64>::max() >> 4)) {
                    fail(kTooLarge); // refused before any of it is read
                    return;
                }
            }
            const QByteArrayView rest = trimmedView(line.sliced(digits));
            // "1A" and "1A;x=y" pass. "1A x" fails, and so does "1A" followed by nothing but
            // blanks.
            if (digits == 0 || line.contains('\r') || line.contains('\n') ||
                (!rest.isEmpty() && rest.front() != ';') || (digits < line.size() && rest.isEmpty())) {
                fail(kInvalid);
                return;
            }
            // line and rest point into the buffer and must not be used after this.
            m_buffer.remove(0, end + 2);
            m_chunkLeft = size;
            // A size of 0 marks the last chunk: it has no data, and the trailer follows at once.
            m_chunkStep = size == 0 ? ChunkStep::Trailer : ChunkStep::Data;
            break;
        }
        case ChunkStep::Data: {
            const qsizetype take = qsizetype(qMin<qint64>(m_buffer.size(), m_chunkLeft));
            // m_chunkLeft is above 0 in this step, so the buffer is empty. Without the return the
            // loop would spin without end.
            if (take == 0)
                return;
            appendBody(QByteArrayView(m_buffer).first(take));
            m_buffer.remove(0, take);
            m_chunkLeft -= take;
            if (m_chunkLeft == 0)
                m_chunkStep = ChunkStep::DataEnd;
            break;
        }
        case ChunkStep::DataEnd:
            // The CR and the LF may arrive in separate reads.
            if (m_buffer.size() < 2)
                return;
            if (!m_buffer.startsWith("\r\n")) {
                fail(kInvalid);
                return;
            }
            m_buffer.remove(0, 2);
            m_chunkStep = ChunkStep::Size;
            break;
        case ChunkStep::Trailer: {
            // Trailer fields, ignored, up to the empty line that ends the
            // answer: only then is the body known to be whole.
            const qsizetype end = lineEnd(kMaxHeadBytes - m_trailerBytes);
            // The limit covers all trailer lines together: each line may only use what the earlier
            // ones left.
            if (end < 0)
                return;
            m_trailerBytes += end + 2;
            m_buffer.remove(0, end + 2);
            if (end == 0) {
                m_buffer.clear();
                // The empty line is tested before the total, so it ends the answer even when its
                // own two bytes pass the limit.
                finishBody();
            } else if (m_trailerBytes > kMaxHeadBytes) {
                fail(kInvalid);
            }
            break;
        }
        }
    }
}

// Gives the length of the first line in the buffer without its CR LF, or -1. That -1 means either
// "wait for more" or "failed"; m_state tells which. The line itself is left for the caller to
// remove.
qsizetype HttpAnswerReader::lineEnd(qsizetype maxLength)
{
    const qsizetype lf = m_buffer.indexOf('\n');
    if (lf < 0) {
        if (m_buffer.size() > maxLength)
            fail(kInvalid);
        return -1;
    }
    // A bare line feed frames nothing: lines end with CR LF.
    if (lf == 0 || m_buffer.at(lf - 1) != '\r' || lf - 1 > maxLength) {
        fail(kInvalid);
        return -1;
    }
    return lf - 1;
}

void HttpAnswerReader::appendBody(QByteArrayView bytes)
{
    // Checked before appending, so the body never grows past the limit. For a body that ends with
    // the connection this is the only limit, since no size was announced.
    if (m_body.size() + bytes.size() > m_maxBytes) {
        fail(kTooLarge);
        return;
    }
    m_body.append(bytes);
}

// Ends the answer for good. The part received is thrown away, so messages that quote its size must
// be built before the call, as closed() does.
void HttpAnswerReader::fail(const QString &message, bool cut)
{
    m_state = State::Failed;
    m_error = message;
    m_cut = cut;
    m_body.clear();
    m_buffer.clear();
}

void HttpAnswerReader::finishBody()
{
    m_state = State::Done;
}

// ---------------------------------------------------------------------------

HttpGet::HttpGet(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &HttpGet::onTimeout);
}

// Drops the socket while the members its signals use still exist; as a child object it would
// otherwise go only in QObject's destructor, after them.
HttpGet::~HttpGet()
{
    dropSocket();
}

// A redirect may go from http to https but not back, since that would give up the encryption of
// the first address. Schemes other than these two are refused.
bool HttpGet::redirectAllowed(const QUrl &from, const QUrl &to)
{
    const QString scheme = to.scheme().toLower();
    if (!to.isValid() || to.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return false;
    return !(from.scheme().toLower() == u"https" && scheme == u"http");
}

// Replaces a request still running, for which no finished is emitted. The timeout limits silence,
// not the whole download: traffic in either direction restarts it. With 0 or less there is no time
// limit.
void HttpGet::get(const QUrl &url, qint64 maxBytes, int timeoutMs)
{
    dropSocket();
    m_timer->stop();
    m_running = true;
    m_endProven = false;
    m_cutShort = false;
    m_maxBytes = maxBytes;
    m_timeoutMs = timeoutMs;
    m_redirects = 0;
    // Started from the event loop, so that finished never comes from
    // inside get(), whatever fails first.
    const quint64 generation = ++m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, url] {
            // Of two get() calls in a row, say generations 7 and 8, the queued start of 7 finds
            // m_generation at 8 and does nothing. After abort(), m_running is false.
            if (m_running && generation == m_generation)
                request(url);
        },
        Qt::QueuedConnection);
}

// Unlike get(), this emits finished before it returns; with nothing running it does nothing.
void HttpGet::abort()
{
    if (m_running)
        complete(false, QStringLiteral("下载已取消"));
}

// Runs for the first address and again for each redirect. It resets what belongs to one address;
// the size limit and the redirect count carry on from get().
void HttpGet::request(const QUrl &url)
{
    m_url = url;
    m_reader = HttpAnswerReader(m_maxBytes);
    // -1 differs from every body size, so an empty body is reported once too.
    m_reported = -1;
    m_tlsError.clear();
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == u"https";
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && !secure)) {
        complete(false, url.isEmpty() ? QStringLiteral("地址无效")
                                      : QStringLiteral("地址无效: ") + url.toDisplayString());
        return;
    }
    if (secure && !QSslSocket::supportsSsl()) {
        complete(false, QStringLiteral("本机无法建立安全连接 (https), 无法访问 ") + url.host());
        return;
    }
    QTcpSocket *socket = secure ? new QSslSocket(this) : new QTcpSocket(this);
    // Set before connecting, because the slots take an empty m_socket as a sign that the request
    // is over.
    m_socket = socket;
    connect(socket, &QTcpSocket::readyRead, this, &HttpGet::onReadyRead);
    connect(socket, &QTcpSocket::disconnected, this, &HttpGet::onClosed);
    connect(socket, &QTcpSocket::errorOccurred, this, &HttpGet::onSocketError);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_timeoutMs > 0)
            m_timer->start(m_timeoutMs);
    });
    if (m_timeoutMs > 0)
        m_timer->start(m_timeoutMs);
    if (auto *ssl = qobject_cast<QSslSocket *>(socket)) {
        // The errors are only noted for the message: never ignored, so the
        // handshake fails on a certificate that cannot be verified.
        connect(ssl, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            if (!errors.isEmpty())
                m_tlsError = sslErrorText(errors.first());
        });
        // Waits for encrypted, not connected: the latter comes before the handshake, when the
        // certificate has not been checked.
        connect(ssl, &QSslSocket::encrypted, this, &HttpGet::sendRequest);
        ssl->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        connect(socket, &QTcpSocket::connected, this, &HttpGet::sendRequest);
        socket->connectToHost(url.host(), quint16(url.port(80)));
    }
    // Nothing after this line: a failure may already have ended the request.
}

void HttpGet::sendRequest()
{
    if (!m_socket)
        return;
    // Path and query only: "/a?b=1#c" is sent as "/a?b=1", and an address without a path but with
    // a query gets "/" in front.
    QByteArray target = m_url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    // A host with colons is an IPv6 address; without brackets its last part could be read as a
    // port.
    if (host.contains(':'))
        host = '[' + host + ']';
    const int defaultPort = m_url.scheme().toLower() == u"https" ? 443 : 80;
    // The port is named only when it is not the scheme's own: 8080 is added, 443 for https is not.
    if (m_url.port(defaultPort) != defaultPort)
        host += ':' + QByteArray::number(m_url.port());
    // One request per connection and the connection closed after it: no
    // second request can ever share the first one's answer.
    m_socket->write("GET " + target + " HTTP/1.1\r\nHost: " + host +
                    "\r\nAccept: text/html, */*\r\nAccept-Encoding: identity\r\nCache-Control: no-cache\r\n"
                    "Pragma: no-cache\r\nConnection: close\r\nUser-Agent: Numyra\r\n\r\n");
}

void HttpGet::onReadyRead()
{
    if (!m_socket)
        return;
    const QByteArray bytes = m_socket->readAll();
    // An empty read is no sign of life and must not restart the timer.
    if (bytes.isEmpty())
        return;
    if (m_timeoutMs > 0)
        m_timer->start(m_timeoutMs);
    m_reader.feed(bytes);
    handleAnswer();
}

// Reached both from disconnected and from onSocketError(). Whichever comes second finds no socket,
// or no longer this one's connections, and so cannot end the request twice.
void HttpGet::onClosed()
{
    if (!m_socket)
        return;
    // Bytes that came just before the close are fed first, or a whole answer could be judged
    // incomplete.
    const QByteArray rest = m_socket->readAll();
    if (!rest.isEmpty())
        m_reader.feed(rest);
    m_reader.closed();
    handleAnswer();
}

void HttpGet::onSocketError(QAbstractSocket::SocketError error)
{
    if (!m_socket)
        return;
    if (error == QAbstractSocket::RemoteHostClosedError) {
        onClosed(); // the reader decides whether the close was the end
        return;
    }
    QString text = socketErrorText(error, m_url.host());
    // The socket error only says that the handshake failed; the certificate error noted earlier
    // gives the reason.
    if (!m_tlsError.isEmpty())
        text += QStringLiteral(": ") + m_tlsError;
    complete(false, text);
}

void HttpGet::onTimeout()
{
    if (m_running)
        complete(false, QStringLiteral("服务器 %1 长时间没有回应, 已超时").arg(m_url.host()));
}

// Called after each feed. A 2xx answer reports progress until it is Done; any other status is
// acted on as soon as its head is read.
void HttpGet::handleAnswer()
{
    switch (m_reader.state()) {
    case HttpAnswerReader::State::Head: return;
    case HttpAnswerReader::State::Failed:
        // Kept in a member because complete() replaces the reader before the receiver can ask.
        m_cutShort = m_reader.cut();
        complete(false, m_reader.error());
        return;
    case HttpAnswerReader::State::Body:
    case HttpAnswerReader::State::Done: break;
    }
    const int status = m_reader.status();
    if (status >= 200 && status < 300) {
        if (m_reader.body().size() != m_reported) {
            m_reported = m_reader.body().size();
            const quint64 generation = m_generation;
            emit progress(m_reported, m_reader.declaredLength());
            // After an abort() or get() from the receiver, m_reader no longer holds this answer
            // and must not be looked at.
            if (!m_running || generation != m_generation)
                return; // the receiver stopped or restarted it
        }
        if (m_reader.state() == HttpAnswerReader::State::Done) {
            m_endProven = m_reader.endProven();
            complete(true, {});
        }
        return;
    }
    if (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) {
        const QByteArray location = m_reader.header("location");
        // A relative target is resolved against the current address: "b.txt" received for
        // "/a/x.txt" leads to "/a/b.txt".
        const QUrl next = m_url.resolved(QUrl::fromEncoded(location));
        if (location.isEmpty() || !next.isValid()) {
            complete(false, QStringLiteral("服务器要求转到别的地址, 却没有给出有效的地址"));
        } else if (++m_redirects > kMaxRedirects) {
            complete(false, QStringLiteral("服务器转向的次数过多"));
        } else if (!redirectAllowed(m_url, next)) {
            complete(false,
                     QStringLiteral("服务器要求转到不安全或不支持的地址, 已拒绝: ") + next.toDisplayString());
        } else {
            // The old connection goes first, as request() overwrites m_socket.
            dropSocket();
            request(next);
        }
        return;
    }
    complete(false, QStringLiteral("服务器回应错误 (HTTP %1)").arg(status));
}

void HttpGet::complete(bool ok, QString error) // a copy: it may be the reader's, reset below
{
    // Taken before the reader is reset below; a failed request hands out an empty body.
    const QByteArray body = ok ? m_reader.body() : QByteArray();
    // Everything is put to rest before the signal, so a get() from the receiver starts from a
    // clean state and is not undone here.
    m_running = false;
    m_timer->stop();
    dropSocket();
    m_reader = HttpAnswerReader(0);
    // Last: the receiver may start the next request or delete this later.
    emit finished(ok, body, error);
}

void HttpGet::dropSocket()
{
    if (QTcpSocket *socket = m_socket) {
        // Emptied first, so that a slot called during the steps below finds no socket and returns.
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        // Not deleted at once: this often runs inside a signal of that very socket, which is still
        // in use when the call returns.
        socket->deleteLater();
    }
}
