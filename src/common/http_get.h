#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class QTcpSocket;
class QTimer;

// Reads the answer to one GET from the bytes of its connection, as they
// come. The head is read always; the body only for a success (2xx), since
// an error or a redirect is decided by its status alone. The body is framed
// in one of three ways, and only the first two prove where it ends:
//   - Content-Length: exactly that many bytes; a close before is a cut;
//   - chunked: chunk sizes parsed strictly, ending with the zero chunk and
//     its (possibly empty) trailer; a close before is a cut;
//   - neither: everything until the server closes. A cut looks the same as
//     a whole body, so the end is not proven.
// maxBytes bounds the body: an announced larger length is refused before
// any of it is read, a body that grows past it when it comes.
class HttpAnswerReader
{
  public:
    enum class State {
        Head,   // waiting for the rest of the head
        Body,   // head read, body coming
        Done,   // complete: status() and, for a success, body() are final
        Failed, // error() says why; cut() tells a body cut short
    };

    explicit HttpAnswerReader(qint64 maxBytes);

    // Bytes as they arrive; does nothing once done or failed.
    void feed(QByteArrayView bytes);
    // The server closed the connection.
    void closed();

    State state() const { return m_state; }
    int status() const { return m_status; }
    // The value of a header (name in any case), null when absent.
    QByteArray header(const QByteArray &name) const { return m_headers.value(name.toLower()); }
    // The announced body size, -1 when the body is chunked or ends at the close.
    qint64 declaredLength() const { return m_framing == Framing::Length ? m_length : -1; }
    const QByteArray &body() const { return m_body; }
    // True once done when the body ended where its framing says it ends.
    bool endProven() const { return m_state == State::Done && m_framing != Framing::UntilClose; }
    // The connection closed before the announced end of the body.
    bool cut() const { return m_cut; }
    const QString &error() const { return m_error; }

  private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStep { Size, Data, DataEnd, Trailer };

    void readHead();
    bool parseHead(QByteArrayView head);
    void startBody();
    void readBody();
    void readChunks();
    // Where the line at the start of the buffer ends (its CR), or -1 while
    // it has not come whole or when it is broken (then failed).
    qsizetype lineEnd(qsizetype maxLength);
    void appendBody(QByteArrayView bytes);
    void fail(const QString &message, bool cut = false);
    void finishBody();

    qint64 m_maxBytes;
    State m_state = State::Head;
    QByteArray m_buffer; // bytes received but not yet taken apart
    int m_status = 0;
    QHash<QByteArray, QByteArray> m_headers;
    Framing m_framing = Framing::None;
    qint64 m_length = 0;
    ChunkStep m_chunkStep = ChunkStep::Size;
    qint64 m_chunkLeft = 0;
    qint64 m_trailerBytes = 0;
    QByteArray m_body;
    bool m_cut = false;
    QString m_error;
};

// One HTTP GET with the limits every download of the program needs: no
// cached copy, a transfer time-out, a ceiling on the body so a broken or
// hostile server cannot fill memory, and a body whose end is checked.
// Each GET is sent exactly once on its own connection, never repeated
// behind the caller's back: a repeated request whose answer is glued to
// the part of the first one that had already arrived is how a cut file
// used to pass as whole. Redirects are followed for a few hops, never from
// https to http; https verifies the server's certificate.
// finished is emitted exactly once per get(), always from the event loop,
// and the messages are ready for the user (Chinese).
class HttpGet : public QObject
{
    Q_OBJECT
  public:
    explicit HttpGet(QObject *parent = nullptr);
    ~HttpGet() override; // drops a running request without emitting finished

    static constexpr int kMaxRedirects = 5;

    // Starts a GET; a running one is dropped first, without finished.
    // timeoutMs: time without any transfer after which the request is
    // given up; 0 waits for ever.
    void get(const QUrl &url, qint64 maxBytes, int timeoutMs);
    // Stops the running request; finished reports it as cancelled.
    void abort();
    bool isRunning() const { return m_running; }

    // After finished: whether the body ended where the server said it
    // would (exactly its Content-Length, or the last chunk). False for a
    // body that ran until the connection closed, whose end no one can see.
    bool endProven() const { return m_endProven; }
    // After a failed finished: the server closed the connection before
    // the announced end of the body.
    bool cutShort() const { return m_cutShort; }

    // Whether a redirect from one address to the other is followed: only
    // to http or https, and never from https down to http.
    static bool redirectAllowed(const QUrl &from, const QUrl &to);

  signals:
    // total is -1 when the server announced no size.
    void progress(qint64 received, qint64 total);
    void finished(bool ok, const QByteArray &body, const QString &error);

  private:
    void request(const QUrl &url);
    void sendRequest();
    void onReadyRead();
    void onClosed();
    void onSocketError(QAbstractSocket::SocketError error);
    void onTimeout();
    void handleAnswer();
    void complete(bool ok, QString error);
    void dropSocket();

    QTcpSocket *m_socket = nullptr;
    QTimer *m_timer = nullptr;
    QUrl m_url;
    qint64 m_maxBytes = 0;
    int m_timeoutMs = 0;
    HttpAnswerReader m_reader{0};
    qint64 m_reported = -1;
    int m_redirects = 0;
    quint64 m_generation = 0;
    QString m_tlsError;
    bool m_running = false;
    bool m_endProven = false;
    bool m_cutShort = false;
};
