#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

#include <memory>

// Cookies that several requests share, as a browser keeps them for a site:
// what one answer sets (Set-Cookie) goes with the later requests of every
// HttpGet given the same object, on any thread. Kept in memory only, never
// written to disk; gone with the last HttpGet that holds it.
class HttpCookies
{
  public:
    HttpCookies();
    ~HttpCookies();
    HttpCookies(const HttpCookies &) = delete;
    HttpCookies &operator=(const HttpCookies &) = delete;

  private:
    friend class HttpGet;
    struct Jar;
    std::unique_ptr<Jar> m_jar;
};

// One HTTP GET with the limits every download of the program needs: no
// cached copy, a transfer time-out, a ceiling on the body so a broken or
// hostile server cannot fill memory, and a body whose end is checked.
// Each GET is sent exactly once on its own connection, never repeated
// behind the caller's back: a repeated request whose answer is glued to
// the part of the first one that had already arrived is how a cut file
// used to pass as whole. Redirects are followed for a few hops, never from
// https to http; https verifies the server's certificate and name. A
// compressed answer is unpacked, and the ceiling counts the unpacked bytes.
// Proxies come from the environment (http_proxy, https_proxy, no_proxy).
// finished is emitted exactly once per get(), from the event loop of the
// thread the object lives on (never from inside get()), and the messages
// are ready for the user (Chinese).
class HttpGet : public QObject
{
    Q_OBJECT
  public:
    explicit HttpGet(QObject *parent = nullptr);
    ~HttpGet() override; // drops a running request without emitting finished

    static constexpr int kMaxRedirects = 5;
    // Sent as User-Agent unless setHeaders gives one: some public sites
    // answer nothing useful to a client they do not recognise.
    static constexpr char kDefaultUserAgent[] =
        "Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0";

    // Extra request headers for every following get(); a name given here
    // replaces the header of the same name that is sent by default
    // (User-Agent, Accept, Cache-Control, Pragma, Connection). A name that
    // is not an HTTP token or a value holding CR, LF or NUL is dropped, and
    // every get() fails with a message until the next setHeaders: outside
    // data never adds a header of its own.
    void setHeaders(const QList<QPair<QByteArray, QByteArray>> &headers);
    // The cookies the following requests send and keep; none (the
    // default): no cookie is kept, not even from one redirect to the next.
    void setCookies(std::shared_ptr<HttpCookies> cookies);
    // The authorities (PEM) an https server's certificate must come from,
    // instead of the system's; empty: the system's. For a server with a
    // certificate of its own (and the tests): the checks stay on.
    void setCaCertificates(const QByteArray &pem);

    // Starts a GET; a running one is dropped first, without finished.
    // timeoutMs: time without any transfer after which the request is
    // given up; 0 waits for ever.
    void get(const QUrl &url, qint64 maxBytes, int timeoutMs);
    // Stops the running request at once; finished, emitted before abort()
    // returns, reports it as cancelled.
    void abort();
    bool isRunning() const { return m_running; }

    // After finished: the HTTP status of the last answer that came (that
    // of a redirect when following it failed), 0 when none came.
    int status() const { return m_status; }
    // After finished: whether the body ended where the server said it
    // would (exactly its Content-Length, or the last chunk). False for a
    // body that ran until the connection closed, whose end no one can see.
    bool endProven() const { return m_endProven; }
    // After a failed finished: the server closed the connection before
    // the announced end of the body.
    bool cutShort() const { return m_cutShort; }

    // Whether a redirect from one address to the other is followed: only
    // to http or https, never from https down to http, and to an address of
    // this machine or its own network (loopback, private, link-local,
    // "localhost") only on the same host and port it came from.
    static bool redirectAllowed(const QUrl &from, const QUrl &to);

  signals:
    // Bytes of the (unpacked) body so far; total is -1 when the server
    // announced no size or sends the body packed.
    void progress(qint64 received, qint64 total);
    void finished(bool ok, const QByteArray &body, const QString &error);

  private:
    class Transfer; // one answer's libcurl handles and what came so far

    void start(const QUrl &url);
    void driven();
    void transferDone(int code);
    void complete(bool ok, QString error);

    std::unique_ptr<Transfer> m_transfer;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    QString m_headerError; // why the last setHeaders was refused
    std::shared_ptr<HttpCookies> m_cookies;
    QByteArray m_caCertificates;
    qint64 m_maxBytes = 0;
    int m_timeoutMs = 0;
    int m_redirects = 0;
    quint64 m_generation = 0;
    int m_status = 0;
    bool m_running = false;
    bool m_endProven = false;
    bool m_cutShort = false;
};
