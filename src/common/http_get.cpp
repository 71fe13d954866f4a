// HttpGet runs libcurl's multi interface on the event loop of the thread the
// HttpGet lives on: libcurl names the sockets to watch
// (CURLMOPT_SOCKETFUNCTION, a QSocketNotifier each) and when it wants to be
// called back (CURLMOPT_TIMERFUNCTION, a QTimer), and never blocks. So the
// window, the background refresh's worker thread and the command line all
// run it the same way, nothing of ours runs on another thread, and abort()
// or the destructor end a transfer at once by taking its handle out.
// libcurl's callbacks only record what came; signals are emitted after
// libcurl has returned, so a receiver may start, stop or delete the request.

#include "common/http_get.h"

#include <QHostAddress>

#include "common/result.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <map>
#include <mutex>
#include <optional>

namespace {

const QString kTooLarge = QStringLiteral("服务器的回应过大");
const QString kInvalid = QStringLiteral("服务器的回应无效");
const QString kNoCurl = QStringLiteral("系统资源不足, 无法开始下载");

// libcurl's global set-up, once per process whichever thread comes first
// (a function's static is initialised exactly once). Never undone: a name
// look-up left running by an aborted request may still need it.
const Status &curlReady()
{
    static const Status ready = []() -> Status {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return Failure(kNoCurl);
        // The newest option set here (CURLOPT_QUICK_EXIT) came with 7.87.
        if (curl_version_info(CURLVERSION_NOW)->version_num < 0x075700)
            return Failure(QStringLiteral("本机的 libcurl 版本过旧 (至少需要 7.87), 无法下载"));
        return success();
    }();
    return ready;
}

// Characters allowed in a header name. Blanks are not among them, so "Content-Length : 5" is
// refused rather than read as some other field.
bool isTokenChar(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

bool isToken(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (!isTokenChar(c))
            return false;
    }
    return true;
}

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

// A header name for a message: what cannot be shown is shown as '?'.
QString shown(const QByteArray &text)
{
    QString out;
    for (const char c : text.left(60))
        out += c > ' ' && c < 127 ? QChar::fromLatin1(c) : QLatin1Char('?');
    return out;
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// What OpenSSL's verification (CURLINFO_SSL_VERIFYRESULT, X509_V_ERR_*)
// says about a certificate libcurl refused. libcurl checks the server's
// name itself, before it reads OpenSSL's result: a wrong name leaves the
// result at its start value (1) or at X509_V_OK.
QString certificateText(long verifyResult)
{
    switch (verifyResult) {
    case 0:
    case 1:
    case 62: // X509_V_ERR_HOSTNAME_MISMATCH
    case 64: // X509_V_ERR_IP_ADDRESS_MISMATCH
        return QStringLiteral("服务器的证书不属于这个地址");
    case 10: return QStringLiteral("服务器的证书已过期");
    case 9: return QStringLiteral("服务器的证书尚未生效");
    case 23: return QStringLiteral("服务器的证书已被吊销");
    case 2:  // UNABLE_TO_GET_ISSUER_CERT
    case 18: // DEPTH_ZERO_SELF_SIGNED_CERT
    case 19: // SELF_SIGNED_CERT_IN_CHAIN
    case 20: // UNABLE_TO_GET_ISSUER_CERT_LOCALLY
    case 21: // UNABLE_TO_VERIFY_LEAF_SIGNATURE
    case 27: // CERT_UNTRUSTED
        return QStringLiteral("服务器的证书不受信任");
    default: return QStringLiteral("服务器的证书无法验证");
    }
}

// The headers sent unless the caller gives one of the same name.
QList<QPair<QByteArray, QByteArray>> defaultHeaders()
{
    return {
        {"User-Agent", HttpGet::kDefaultUserAgent},
        {"Accept", "text/html, */*"},
        // No cached copy, from any cache on the way.
        {"Cache-Control", "no-cache"},
        {"Pragma", "no-cache"},
        // One request per connection: no second request can ever share
        // the first one's answer.
        {"Connection", "close"},
    };
}

} // namespace

// ---------------------------------------------------------------------------

struct HttpCookies::Jar
{
    CURLSH *share = nullptr;
    // One lock for each kind of data libcurl may share; requests on
    // different threads use the jar at the same time.
    std::array<std::mutex, CURL_LOCK_DATA_LAST> locks;

    static void lock(CURL *, curl_lock_data data, curl_lock_access, void *jar)
    {
        if (const auto index = size_t(data); index < std::size(static_cast<Jar *>(jar)->locks))
            static_cast<Jar *>(jar)->locks[index].lock();
    }
    static void unlock(CURL *, curl_lock_data data, void *jar)
    {
        if (const auto index = size_t(data); index < std::size(static_cast<Jar *>(jar)->locks))
            static_cast<Jar *>(jar)->locks[index].unlock();
    }
};

HttpCookies::HttpCookies()
    : m_jar(std::make_unique<Jar>())
{
    if (!curlReady())
        return;
    CURLSH *share = curl_share_init();
    if (!share)
        return;
    if (curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Jar::lock) != CURLSHE_OK ||
        curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Jar::unlock) != CURLSHE_OK ||
        curl_share_setopt(share, CURLSHOPT_USERDATA, m_jar.get()) != CURLSHE_OK ||
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE) != CURLSHE_OK) {
        curl_share_cleanup(share);
        return;
    }
    m_jar->share = share;
}

HttpCookies::~HttpCookies()
{
    // Every request that used it is gone: each holds the jar while it runs.
    if (m_jar->share)
        curl_share_cleanup(m_jar->share);
}

// ---------------------------------------------------------------------------

// One answer: the libcurl handles of one request (a redirect is a new
// Transfer), the sockets and timers that drive them, and what came so far.
class HttpGet::Transfer
{
  public:
    enum class Framing { UntilClose, Length, Chunked };
    // Why a callback of ours stopped the transfer.
    enum class Stop { None, Redirect, HttpStatus, TooLarge, Invalid, TransferCoding };

    Transfer(HttpGet *owner, QUrl url);
    ~Transfer();
    Transfer(const Transfer &) = delete;
    Transfer &operator=(const Transfer &) = delete;

    // Sets the request up and hands it to libcurl; from then on the event
    // loop drives it.
    Status open(const QList<QPair<QByteArray, QByteArray>> &headers, std::shared_ptr<HttpCookies> cookies,
                const QByteArray &caCertificates);

    // libcurl's result once the transfer has ended.
    std::optional<CURLcode> result();
    // The message for a transfer libcurl ended with this error.
    QString errorText(CURLcode code) const;
    qint64 downloaded() const;

    HttpGet *const owner;
    const QUrl url;
    const qint64 maxBytes;
    const int timeoutMs;

    // The final answer, as far as it came.
    int status = 0;
    bool headDone = false;
    QByteArray location;
    QByteArray contentLength;
    bool hasLength = false;
    QByteArray transferEncoding;
    QByteArray contentEncoding;
    bool lengthConflict = false;
    Framing framing = Framing::UntilClose;
    qint64 total = -1; // the unpacked size, when announced
    QByteArray body;
    qint64 reported = -1;
    Stop stop = Stop::None;

    bool bodyComing() const { return headDone && stop == Stop::None && status / 100 == 2; }

  private:
    struct Watch
    {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };

    // libcurl's callbacks; userp is the Transfer.
    static int onSocket(CURL *, curl_socket_t socket, int what, void *userp, void *);
    static int onTimer(CURLM *, long timeoutMs, void *userp);
    static size_t onHeader(char *data, size_t size, size_t count, void *userp);
    static size_t onBody(char *data, size_t size, size_t count, void *userp);
    static int onProgress(void *userp, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t);
    static int onConnected(void *userp, char *, char *, int, int);

    void watch(std::unique_ptr<QSocketNotifier> &notifier, curl_socket_t socket, QSocketNotifier::Type type,
               bool wanted, int action);
    // Lets libcurl act on a socket (or its timer) and the owner see what
    // came. Nothing may follow the owner's turn: it may have deleted this.
    void drive(curl_socket_t socket, int action);
    bool headerLine(QByteArrayView line);
    bool endOfHead();
    bool stopWith(Stop why);
    void transferred() { m_sinceTransfer.restart(); }
    void onIdle();

    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    curl_slist *m_headerList = nullptr;
    std::shared_ptr<HttpCookies> m_cookies; // outlives m_easy, which uses it
    std::map<curl_socket_t, Watch> m_watches;
    QTimer m_curlTimer;
    QTimer m_idleTimer;
    QElapsedTimer m_sinceTransfer;
    curl_off_t m_lastDownloaded = 0;
};

HttpGet::Transfer::Transfer(HttpGet *getter, QUrl address)
    : owner(getter)
    , url(std::move(address))
    , maxBytes(getter->m_maxBytes)
    , timeoutMs(getter->m_timeoutMs)
{
    m_curlTimer.setSingleShot(true);
    QObject::connect(&m_curlTimer, &QTimer::timeout, owner, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
    m_idleTimer.setSingleShot(true);
    QObject::connect(&m_idleTimer, &QTimer::timeout, owner, [this] { onIdle(); });
}

HttpGet::Transfer::~Transfer()
{
    // libcurl still calls onSocket and onTimer from here, so everything
    // they touch lives until the handles are gone.
    if (m_easy) {
        if (m_multi)
            curl_multi_remove_handle(m_multi, m_easy);
        curl_easy_cleanup(m_easy);
    }
    if (m_multi)
        curl_multi_cleanup(m_multi);
    curl_slist_free_all(m_headerList);
}

Status HttpGet::Transfer::open(const QList<QPair<QByteArray, QByteArray>> &headers,
                               std::shared_ptr<HttpCookies> cookies, const QByteArray &caCertificates)
{
    if (const Status &ready = curlReady(); !ready)
        return ready;
    if (cookies && !cookies->m_jar->share)
        return Failure(kNoCurl);
    m_multi = curl_multi_init();
    m_easy = curl_easy_init();
    if (!m_multi || !m_easy)
        return Failure(kNoCurl);

    QList<QPair<QByteArray, QByteArray>> all;
    for (const auto &header : defaultHeaders()) {
        const bool replaced = std::any_of(headers.begin(), headers.end(), [&](const auto &given) {
            return given.first.compare(header.first, Qt::CaseInsensitive) == 0;
        });
        if (!replaced)
            all.append(header);
    }
    all.append(headers);
    for (const auto &[name, value] : std::as_const(all)) {
        // "Name:" alone would tell libcurl to leave the header out.
        const QByteArray line =
            value.trimmed().isEmpty() ? QByteArray(name + ';') : QByteArray(name + ": " + value);
        curl_slist *list = curl_slist_append(m_headerList, line.constData());
        if (!list)
            return Failure(kNoCurl);
        m_headerList = list;
    }

    if (curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Transfer::onSocket) != CURLM_OK ||
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this) != CURLM_OK ||
        curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &Transfer::onTimer) != CURLM_OK ||
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this) != CURLM_OK)
        return Failure(kNoCurl);

    CURLcode code = CURLE_OK;
    const auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK)
            code = curl_easy_setopt(m_easy, option, value);
    };
    const QByteArray address = url.toEncoded(QUrl::RemoveFragment);
    set(CURLOPT_URL, address.constData());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // HTTP/1.1 frames every body by its length, its chunks or the close,
    // which is what endProven() tells apart.
    set(CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Redirects are followed here, by redirectAllowed.
    set(CURLOPT_FOLLOWLOCATION, 0L);
    // A connection of its own, closed after the answer: libcurl sends a
    // request again only on a reused connection that died.
    set(CURLOPT_FRESH_CONNECT, 1L);
    set(CURLOPT_FORBID_REUSE, 1L);
    set(CURLOPT_NOSIGNAL, 1L);
    // Taking the handle out never waits for a slow name look-up.
    set(CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // A proxy's answer to CONNECT is not the server's.
    set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Every packing libcurl can unpack; the ceiling counts unpacked bytes.
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_HTTPHEADER, m_headerList);
    set(CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    set(CURLOPT_WRITEDATA, this);
    set(CURLOPT_NOPROGRESS, 0L);
    set(CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    set(CURLOPT_XFERINFODATA, this);
    set(CURLOPT_PREREQFUNCTION, &Transfer::onConnected);
    set(CURLOPT_PREREQDATA, this);
    if (cookies) {
        // The cookie engine on, reading no file; without COOKIEJAR nothing
        // is ever written.
        set(CURLOPT_SHARE, cookies->m_jar->share);
        set(CURLOPT_COOKIEFILE, "");
        m_cookies = std::move(cookies);
    }
    if (!caCertificates.isEmpty()) {
        curl_blob blob{const_cast<char *>(caCertificates.constData()), size_t(caCertificates.size()),
                       CURL_BLOB_COPY};
        set(CURLOPT_CAINFO_BLOB, &blob);
    }
    if (code != CURLE_OK)
        return Failure(kNoCurl);

    m_sinceTransfer.start();
    if (timeoutMs > 0)
        m_idleTimer.start(timeoutMs);
    // libcurl asks through onTimer to be called from the event loop.
    if (curl_multi_add_handle(m_multi, m_easy) != CURLM_OK)
        return Failure(kNoCurl);
    return {};
}

int HttpGet::Transfer::onSocket(CURL *, curl_socket_t socket, int what, void *userp, void *)
{
    auto *t = static_cast<Transfer *>(userp);
    if (what == CURL_POLL_REMOVE) {
        // Before libcurl closes it, so a new socket with the same number
        // gets notifiers of its own.
        t->m_watches.erase(socket);
        return 0;
    }
    Watch &w = t->m_watches[socket];
    t->watch(w.read, socket, QSocketNotifier::Read, what & CURL_POLL_IN, CURL_CSELECT_IN);
    t->watch(w.write, socket, QSocketNotifier::Write, what & CURL_POLL_OUT, CURL_CSELECT_OUT);
    return 0;
}

void HttpGet::Transfer::watch(std::unique_ptr<QSocketNotifier> &notifier, curl_socket_t socket,
                              QSocketNotifier::Type type, bool wanted, int action)
{
    if (!wanted) {
        if (notifier)
            notifier->setEnabled(false);
        return;
    }
    if (!notifier) {
        notifier = std::make_unique<QSocketNotifier>(qintptr(socket), type);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, owner,
                         [this, socket, action] { drive(socket, action); });
    }
    notifier->setEnabled(true);
}

int HttpGet::Transfer::onTimer(CURLM *, long timeoutMs, void *userp)
{
    auto *t = static_cast<Transfer *>(userp);
    if (timeoutMs < 0)
        t->m_curlTimer.stop();
    else
        t->m_curlTimer.start(int(qMin<long>(timeoutMs, std::numeric_limits<int>::max())));
    return 0;
}

void HttpGet::Transfer::drive(curl_socket_t socket, int action)
{
    int running = 0;
    curl_multi_socket_action(m_multi, socket, action, &running);
    owner->driven();
}

void HttpGet::Transfer::onIdle()
{
    const qint64 idle = m_sinceTransfer.elapsed();
    if (idle < timeoutMs) {
        m_idleTimer.start(int(timeoutMs - idle));
        return;
    }
    owner->complete(false, QStringLiteral("服务器 %1 长时间没有回应, 已超时").arg(url.host()));
}

size_t HttpGet::Transfer::onHeader(char *data, size_t size, size_t count, void *userp)
{
    auto *t = static_cast<Transfer *>(userp);
    t->transferred();
    const size_t length = size * count;
    return t->headerLine(QByteArrayView(data, qsizetype(length))) ? length : 0;
}

bool HttpGet::Transfer::headerLine(QByteArrayView line)
{
    if (headDone)
        return true; // the trailer of a chunked body
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.startsWith("HTTP/")) {
        // A status line starts an answer (the real one after an interim 1xx).
        const qsizetype space = line.indexOf(' ');
        QByteArrayView code = space < 0 ? QByteArrayView() : line.sliced(space + 1);
        code = code.first(qMin<qsizetype>(3, code.size()));
        status = code.size() == 3 && isDigits(code) ? code.toInt() : 0;
        location.clear();
        contentLength.clear();
        hasLength = false;
        transferEncoding.clear();
        contentEncoding.clear();
        lengthConflict = false;
        return true;
    }
    if (!line.isEmpty()) {
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            return true; // libcurl's to judge
        const QByteArray name = line.first(colon).trimmed().toByteArray().toLower();
        const QByteArray value = line.sliced(colon + 1).trimmed().toByteArray();
        const auto join = [&](QByteArray &to) { to = to.isEmpty() ? value : to + ", " + value; };
        if (name == "content-length") {
            // Two different lengths: no way to know which one frames the body.
            lengthConflict = lengthConflict || (hasLength && contentLength != value);
            contentLength = value;
            hasLength = true;
        } else if (name == "transfer-encoding") {
            join(transferEncoding);
        } else if (name == "content-encoding") {
            join(contentEncoding);
        } else if (name == "location") {
            location = value;
        }
        return true;
    }
    if (status >= 100 && status < 200)
        return true; // interim; the real answer follows
    headDone = true;
    return endOfHead();
}

bool HttpGet::Transfer::endOfHead()
{
    // An error or a redirect is decided by its head; its body is not read.
    if (isRedirect(status))
        return stopWith(Stop::Redirect);
    if (status / 100 != 2)
        return stopWith(Stop::HttpStatus);
    const QByteArray coding = transferEncoding.toLower();
    if (!coding.isEmpty()) {
        // Takes precedence over any Content-Length. Only plain chunks are
        // understood; anything packed inside them would not be the file.
        if (coding != "chunked")
            return stopWith(Stop::TransferCoding);
        framing = Framing::Chunked;
    } else if (status == 204) {
        framing = Framing::Length; // never has a body
    } else if (hasLength) {
        if (lengthConflict || !isDigits(contentLength) || contentLength.size() > 18)
            return stopWith(Stop::Invalid);
        framing = Framing::Length;
        const QByteArray packing = contentEncoding.toLower();
        if (packing.isEmpty() || packing == "identity") {
            total = contentLength.toLongLong();
            if (total > maxBytes)
                return stopWith(Stop::TooLarge); // refused before any of it is read
        }
    } else {
        framing = Framing::UntilClose;
    }
    return true;
}

bool HttpGet::Transfer::stopWith(Stop why)
{
    stop = why;
    return false;
}

size_t HttpGet::Transfer::onBody(char *data, size_t size, size_t count, void *userp)
{
    auto *t = static_cast<Transfer *>(userp);
    t->transferred();
    const size_t length = size * count;
    if (!t->bodyComing()) {
        t->stopWith(Stop::Invalid);
        return CURL_WRITEFUNC_ERROR;
    }
    if (qint64(length) > t->maxBytes - t->body.size()) {
        t->stopWith(Stop::TooLarge); // a packed body is stopped as it unpacks
        return CURL_WRITEFUNC_ERROR;
    }
    t->body.append(data, qsizetype(length));
    return length;
}

int HttpGet::Transfer::onProgress(void *userp, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t)
{
    // Packed bytes count as a transfer even before they unpack to anything.
    auto *t = static_cast<Transfer *>(userp);
    if (dlnow != t->m_lastDownloaded) {
        t->m_lastDownloaded = dlnow;
        t->transferred();
    }
    return 0;
}

int HttpGet::Transfer::onConnected(void *userp, char *, char *, int, int)
{
    // Connected: the server's time to answer starts now.
    static_cast<Transfer *>(userp)->transferred();
    return CURL_PREREQFUNC_OK;
}

std::optional<CURLcode> HttpGet::Transfer::result()
{
    int left = 0;
    while (const CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE)
            return message->data.result;
    }
    return std::nullopt;
}

qint64 HttpGet::Transfer::downloaded() const
{
    curl_off_t bytes = 0;
    if (curl_easy_getinfo(m_easy, CURLINFO_SIZE_DOWNLOAD_T, &bytes) != CURLE_OK)
        return body.size();
    return qint64(bytes);
}

QString HttpGet::Transfer::errorText(CURLcode code) const
{
    const QString host = url.host();
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST: return QStringLiteral("找不到服务器 %1").arg(host);
    case CURLE_COULDNT_RESOLVE_PROXY: return QStringLiteral("找不到代理服务器, 无法连接服务器 %1").arg(host);
    case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        curl_easy_getinfo(m_easy, CURLINFO_OS_ERRNO, &osError);
        if (osError == ECONNREFUSED)
            return QStringLiteral("服务器 %1 拒绝连接").arg(host);
        if (osError == ETIMEDOUT)
            return QStringLiteral("连接服务器 %1 超时").arg(host);
        return QStringLiteral("网络出错, 无法连接服务器 %1").arg(host);
    }
    case CURLE_OPERATION_TIMEDOUT: return QStringLiteral("连接服务器 %1 超时").arg(host);
    case CURLE_PROXY: return QStringLiteral("代理服务器出错, 无法连接服务器 %1").arg(host);
    case CURLE_GOT_NOTHING: return QStringLiteral("服务器没有回应就断开了连接");
    case CURLE_PARTIAL_FILE: return QStringLiteral("服务器的回应不完整, 连接已断开");
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY: return kInvalid;
    case CURLE_BAD_CONTENT_ENCODING: return QStringLiteral("服务器的回应经过了无法解开的压缩");
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return QStringLiteral("网络出错, 与服务器 %1 的连接中断").arg(host);
    case CURLE_SSL_CONNECT_ERROR: return QStringLiteral("无法与服务器 %1 建立安全连接").arg(host);
    case CURLE_PEER_FAILED_VERIFICATION: {
        long verifyResult = 0;
        curl_easy_getinfo(m_easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
        return QStringLiteral("无法与服务器 %1 建立安全连接: ").arg(host) + certificateText(verifyResult);
    }
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER: return QStringLiteral("本机无法建立安全连接 (https), 无法访问 ") + host;
    case CURLE_OUT_OF_MEMORY: return kNoCurl;
    default: return QStringLiteral("无法连接服务器 %1 (网络错误 %2)").arg(host).arg(int(code));
    }
}

// ---------------------------------------------------------------------------

HttpGet::HttpGet(QObject *parent)
    : QObject(parent)
{}

HttpGet::~HttpGet()
{
    m_transfer.reset(); // before the members it reads
}

namespace {

// An address of this machine or of its own network: a redirect there would
// let a server outside reach a service that is not its own.
bool isLocalHost(const QString &host)
{
    const QString name = host.toLower();
    if (name == u"localhost" || name.endsWith(u".localhost"))
        return true;
    const QHostAddress address(name);
    if (address.isNull())
        return false;
    if (address.isLoopback() || address.isLinkLocal() || address.isUniqueLocalUnicast() ||
        address.isSiteLocal() || address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6)
        return true;
    for (const char *subnet : {"10.0.0.0/8", "172.16.0.0/12", "192.168.0.0/16", "0.0.0.0/8"})
        if (address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(subnet))))
            return true;
    return false;
}

int effectivePort(const QUrl &url)
{
    return url.port(url.scheme().toLower() == u"https" ? 443 : 80);
}

} // namespace

bool HttpGet::redirectAllowed(const QUrl &from, const QUrl &to)
{
    const QString scheme = to.scheme().toLower();
    if (!to.isValid() || to.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return false;
    if (from.scheme().toLower() == u"https" && scheme == u"http")
        return false;
    // Into this machine or its network only where the answer came from:
    // never to another port of it, never from outside.
    if (isLocalHost(to.host()))
        return to.host().compare(from.host(), Qt::CaseInsensitive) == 0 &&
               effectivePort(to) == effectivePort(from);
    return true;
}

void HttpGet::setHeaders(const QList<QPair<QByteArray, QByteArray>> &headers)
{
    m_headers.clear();
    m_headerError.clear();
    for (const auto &header : headers) {
        const QByteArray &value = header.second;
        if (!isToken(header.first) || value.contains('\r') || value.contains('\n') || value.contains('\0')) {
            if (m_headerError.isEmpty())
                m_headerError = QStringLiteral("请求头 %1 无效, 请求没有发出").arg(shown(header.first));
            continue;
        }
        m_headers.append(header);
    }
}

void HttpGet::setCookies(std::shared_ptr<HttpCookies> cookies)
{
    m_cookies = std::move(cookies);
}

void HttpGet::setCaCertificates(const QByteArray &pem)
{
    m_caCertificates = pem;
}

void HttpGet::get(const QUrl &url, qint64 maxBytes, int timeoutMs)
{
    m_transfer.reset();
    m_running = true;
    m_endProven = false;
    m_cutShort = false;
    m_status = 0;
    m_maxBytes = qMax<qint64>(0, maxBytes);
    m_timeoutMs = qMax(0, timeoutMs);
    m_redirects = 0;
    // Started from the event loop, so that finished never comes from
    // inside get(), whatever fails first.
    const quint64 generation = ++m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, url] {
            if (m_running && generation == m_generation)
                start(url);
        },
        Qt::QueuedConnection);
}

// Unlike get(), this emits finished before it returns; with nothing running it does nothing.
void HttpGet::abort()
{
    if (m_running)
        complete(false, QStringLiteral("下载已取消"));
}

void HttpGet::start(const QUrl &url)
{
    m_transfer.reset();
    if (!m_headerError.isEmpty()) {
        complete(false, m_headerError);
        return;
    }
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        complete(false, url.isEmpty() ? QStringLiteral("地址无效")
                                      : QStringLiteral("地址无效: ") + url.toDisplayString());
        return;
    }
    auto transfer = std::make_unique<Transfer>(this, url);
    const Status opened = transfer->open(m_headers, m_cookies, m_caCertificates);
    m_transfer = std::move(transfer);
    if (!opened)
        complete(false, opened.error());
}

void HttpGet::driven()
{
    Transfer *t = m_transfer.get();
    if (!t)
        return;
    if (t->bodyComing() && t->body.size() != t->reported) {
        t->reported = t->body.size();
        const QPointer<HttpGet> alive(this);
        const quint64 generation = m_generation;
        emit progress(t->reported, t->total);
        if (!alive || !m_running || generation != m_generation)
            return; // the receiver stopped, restarted or deleted it
    }
    if (const std::optional<CURLcode> result = t->result())
        transferDone(*result);
}

void HttpGet::transferDone(int result)
{
    const Transfer &t = *m_transfer;
    const auto code = CURLcode(result);
    if (code == CURLE_OK) {
        if (!t.bodyComing()) {
            complete(false, kInvalid);
            return;
        }
        m_endProven = t.framing != Transfer::Framing::UntilClose;
        complete(true, {});
        return;
    }
    using Stop = Transfer::Stop;
    if (code == CURLE_WRITE_ERROR && t.stop != Stop::None) {
        switch (t.stop) {
        case Stop::Redirect: {
            const QUrl next = t.url.resolved(QUrl::fromEncoded(t.location));
            if (t.location.isEmpty() || !next.isValid()) {
                complete(false, QStringLiteral("服务器要求转到别的地址, 却没有给出有效的地址"));
            } else if (++m_redirects > kMaxRedirects) {
                complete(false, QStringLiteral("服务器转向的次数过多"));
            } else if (!redirectAllowed(t.url, next)) {
                complete(false, QStringLiteral("服务器要求转到不安全或不支持的地址, 已拒绝: ") +
                                    next.toDisplayString());
            } else {
                m_status = t.status;
                start(next);
            }
            return;
        }
        case Stop::HttpStatus:
            complete(false, QStringLiteral("服务器回应错误 (HTTP %1)").arg(t.status));
            return;
        case Stop::TooLarge: complete(false, kTooLarge); return;
        case Stop::TransferCoding:
            complete(false, QStringLiteral("服务器的回应使用了不支持的传输编码"));
            return;
        case Stop::Invalid:
        case Stop::None: complete(false, kInvalid); return;
        }
    }
    if (code == CURLE_PARTIAL_FILE && t.bodyComing()) {
        // Closed before the announced end: the one error that shows a cut.
        m_cutShort = true;
        switch (t.framing) {
        case Transfer::Framing::Length:
            complete(false, QStringLiteral("文件下载不完整: 服务器声明 %1 字节, 只收到 %2 字节连接就断开了")
                                .arg(QString::fromLatin1(t.contentLength))
                                .arg(t.downloaded()));
            return;
        case Transfer::Framing::Chunked:
            complete(false, QStringLiteral("文件下载不完整: 收到 %1 字节后连接断开, 没有收到分块传输的结束块")
                                .arg(t.downloaded()));
            return;
        case Transfer::Framing::UntilClose:
            complete(false, QStringLiteral("文件下载不完整: 收到 %1 字节后连接断开").arg(t.downloaded()));
            return;
        }
    }
    complete(false, t.errorText(code));
}

void HttpGet::complete(bool ok, QString error) // a copy: it may be the transfer's, gone below
{
    QByteArray body;
    if (m_transfer && m_transfer->status != 0)
        m_status = m_transfer->status;
    if (ok && m_transfer)
        body = std::move(m_transfer->body);
    m_transfer.reset();
    m_running = false;
    if (!ok)
        m_endProven = false;
    // Last: the receiver may start the next request or delete this.
    emit finished(ok, body, error);
}
