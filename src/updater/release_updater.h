#pragma once

#include "common/result.h"
#include "updater/update_list.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class HttpGet;

// What the value of "升级网页说明" may open: an http or https address as it
// is, or a file name inside the program folder ending in .htm, .html or
// .txt. Anything else (other schemes, files outside the folder, programs,
// desktop entries) gives an invalid URL: a value that a release could have
// written must never make the desktop run something.
QUrl releasePageUrl(const QString &programFolder, const QString &value);

// Fetches a new release into the program folder:
//   1. asks the version service for the current version (product number
//      from "Sys_Set.ini", section "软件版本号", key "软件编号");
//   2. stops when it equals the installed "版本号";
//   3. fetches the update list ("更新列表", default "tmp.txt") and its
//      signature ("<list>.sig", see list_signature.h), both over https;
//   4. only when the list's end is proven and the signature of the
//      program's public key ("升级公钥") verifies over its exact bytes,
//      downloads entry by entry each file and installs it inside the
//      program folder;
//   5. records the new version only when every file was installed, so an
//      interrupted or partly failed update is tried again at the next start.
// The signed list is the root of trust: every file it names must carry a
// SHA-256 there, and a file is installed only when it matches it. A line
// without one is refused before anything is fetched; a body that was cut
// before its announced end is refused whatever it hashes to.
// The user's own files a list may name (the draw database and the
// settings) are copied to a numbered backup before they are replaced.
// Everything runs on the caller's event loop; the signals report progress.
class ReleaseUpdater : public QObject
{
    Q_OBJECT
  public:
    enum class Outcome {
        ServerUnreachable, // version service failed: nothing written
        UpToDate,          // the installed version is current
        ListUnavailable,   // the update list could not be fetched: nothing written
        // The list would not come over https, or its signature was missing,
        // malformed or not the release key's: nothing fetched after it,
        // nothing written. errorText() says which.
        ListRefused,
        Complete,   // every file installed, version recorded
        Incomplete, // some file was not installed: version left as it was
        // The settings could not be written at the end (the new version,
        // or the mark of an unfinished update): errorText() says which and
        // why, and whether every file was installed.
        SettingsNotWritten,
    };
    Q_ENUM(Outcome)

    enum class EntryResult {
        Installed,
        Skipped,          // a line of blanks: nothing to fetch
        NoLocalName,      // the line names no file to write
        NoChecksum,       // the line gives no SHA-256: nothing could vouch for the file
        UnsafePath,       // the local name would leave the program folder
        DownloadFailed,   // network error, HTTP error, time-out, too large
        ChecksumMismatch, // the file is not the one the list describes
        // The connection closed before the announced end of the file.
        DownloadIncomplete,
        WriteFailed,
    };
    Q_ENUM(EntryResult)

    explicit ReleaseUpdater(QString programFolder, QObject *parent = nullptr);
    ~ReleaseUpdater() override;

    // Time without any data after which a request is given up (ms).
    void setTransferTimeout(int milliseconds) { m_timeout = milliseconds; }
    // Largest accepted answer of the version service and the list, and
    // largest release file.
    void setSizeLimits(qint64 textBytes, qint64 fileBytes);
    // The authorities (PEM) the server's certificate must come from instead
    // of the system's, for a test server with a certificate of its own.
    // Certificates and names are checked either way; there is no setting
    // for it.
    void setCaCertificates(const QByteArray &pem);

    // Starts the run; finished() is emitted once at the end.
    void start();

    const QString &programFolder() const { return m_folder; }
    // The version the server announced (trimmed), once known.
    const QString &serverVersion() const { return m_serverVersion; }
    // Why the last step failed (the version or the list could not be
    // fetched, a file not installed), for the message that goes with
    // finished(): the outcome names what failed, this says why.
    const QString &errorText() const { return m_errorText; }
    // The release page to show after a complete update ("升级网页说明"):
    // an http(s) address, or an .htm/.html/.txt file inside the program
    // folder. Invalid when none is configured or the value is not allowed.
    QUrl releasePage() const;
    // The backup kept of the user's database or settings before the entry
    // just finished replaced it (relative to the program folder); empty
    // when none was needed.
    const QString &entryBackup() const { return m_backup; }

  signals:
    void versionAnswered(const QString &version);
    // Entry number (1-based) of count is being worked on.
    void entryStarted(int number, int count);
    // Percentage of the running download, emitted when it changes; when the
    // server sends no size, percent is -1 and received counts the bytes.
    void entryProgress(int number, int percent, qint64 received);
    void entryFinished(int number, ReleaseUpdater::EntryResult result);
    void finished(ReleaseUpdater::Outcome outcome);

  private:
    enum class Stage { Idle, Version, List, Signature, File };

    QString settingsPath() const;
    void fetch(const QUrl &url, qint64 limit);
    void onReplyProgress(qint64 received, qint64 total);
    void onFetched(bool ok, const QByteArray &body, const QString &error);
    // The answer of the running request, to the handler of the stage.
    void onAnswer(const Result<QByteArray> &answer);
    void onVersion(const Result<QByteArray> &answer);
    void onList(const Result<QByteArray> &answer);
    void onSignature(const Result<QByteArray> &answer);
    void onFile(const Result<QByteArray> &answer);
    void nextEntry();
    void finishEntry(EntryResult result);
    // The last step: the version on record, or the mark of an unfinished
    // update when a file failed.
    void recordVersion();
    bool isUsersOwnFile(const QString &path) const;
    void finish(Outcome outcome);

    QString m_folder;
    HttpGet *m_get = nullptr;
    Stage m_stage = Stage::Idle;
    int m_timeout = 10000;
    qint64 m_textLimit = 64 * 1024;
    qint64 m_fileLimit = 50 * 1024 * 1024;
    qint64 m_limit = 0;

    QString m_baseUrl;
    QString m_serverVersion;
    QString m_errorText;
    QUrl m_listUrl;
    QByteArray m_publicKey; // raw, from the settings or built in
    QByteArray m_list;      // the exact bytes the signature must cover
    QList<UpdateEntry> m_entries;
    int m_current = 0; // 1-based number of the running entry
    QString m_target;  // resolved local path of the running entry
    QString m_backup;
    int m_lastPercent = 0;
    qint64 m_lastKilobytes = 0;
    bool m_allInstalled = true;
};
