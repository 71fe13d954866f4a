#include "updater/release_updater.h"

#include "common/http_get.h"
#include "common/ini_file.h"
#include "common/server_urls.h"
#include "common/settings_keys.h"
#include "common/text_file.h"
#include "updater/list_signature.h"
#include "updater/safe_install.h"

#include <QDir>
#include <QFileInfo>

QUrl releasePageUrl(const QString &programFolder, const QString &value)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return url;
    const QString path = SafeInstall::resolveInside(programFolder, text);
    const QFileInfo info(path);
    const QString suffix = info.suffix().toLower();
    if (path.isEmpty() || !info.isFile() || (suffix != u"htm" && suffix != u"html" && suffix != u"txt"))
        return {};
    return QUrl::fromLocalFile(path);
}

ReleaseUpdater::ReleaseUpdater(QString programFolder, QObject *parent)
    : QObject(parent)
    , m_folder(std::move(programFolder))
{
    if (!m_folder.endsWith(QLatin1Char('/')))
        m_folder += QLatin1Char('/');
    // Redirects may move to another address but never from https to http
    // (HttpGet's own rule).
    m_get = new HttpGet(this);
    connect(m_get, &HttpGet::progress, this, &ReleaseUpdater::onReplyProgress);
    connect(m_get, &HttpGet::finished, this, &ReleaseUpdater::onFetched);
}

ReleaseUpdater::~ReleaseUpdater() = default;

void ReleaseUpdater::setSizeLimits(qint64 textBytes, qint64 fileBytes)
{
    m_textLimit = textBytes;
    m_fileLimit = fileBytes;
}

void ReleaseUpdater::setCaCertificates(const QByteArray &pem)
{
    m_get->setCaCertificates(pem);
}

QString ReleaseUpdater::settingsPath() const
{
    return m_folder + kSettingsFileName;
}

QUrl ReleaseUpdater::releasePage() const
{
    const IniFile settings(settingsPath());
    return releasePageUrl(m_folder, settings.readString(kVersionSection, kReleasePageKey));
}

void ReleaseUpdater::start()
{
    if (m_stage != Stage::Idle)
        return;
    const IniFile settings(settingsPath());
    m_baseUrl = dataServerBaseUrl(settings);
    const QString product = settings.readString(kVersionSection, kProductKey, kDefaultProduct);
    m_errorText.clear();
    m_stage = Stage::Version;
    fetch(versionCheckUrl(m_baseUrl, product), m_textLimit);
}

void ReleaseUpdater::fetch(const QUrl &url, qint64 limit)
{
    m_limit = limit;
    m_lastPercent = 0;
    m_lastKilobytes = 0;
    // An invalid address fails like a network error, from the event loop.
    m_get->get(url, limit, m_timeout);
}

void ReleaseUpdater::onReplyProgress(qint64 received, qint64 total)
{
    if (received > m_limit)
        return; // the download refuses it
    if (m_stage != Stage::File)
        return;
    if (total > 0) {
        const int percent = int(qMin<qint64>(received * 100 / total, 100));
        if (percent != m_lastPercent) {
            m_lastPercent = percent;
            emit entryProgress(m_current, percent, received);
        }
    } else {
        const qint64 kilobytes = received / 1024;
        if (kilobytes != m_lastKilobytes) {
            m_lastKilobytes = kilobytes;
            emit entryProgress(m_current, -1, received);
        }
    }
}

void ReleaseUpdater::onFetched(bool ok, const QByteArray &body, const QString &error)
{
    onAnswer(ok ? Result<QByteArray>(body) : Failure(error));
}

void ReleaseUpdater::onAnswer(const Result<QByteArray> &answer)
{
    switch (m_stage) {
    case Stage::Version: onVersion(answer); break;
    case Stage::List: onList(answer); break;
    case Stage::Signature: onSignature(answer); break;
    case Stage::File: onFile(answer); break;
    case Stage::Idle: break;
    }
}

void ReleaseUpdater::onVersion(const Result<QByteArray> &answer)
{
    if (!answer) {
        m_errorText = answer.error();
        finish(Outcome::ServerUnreachable);
        return;
    }
    const QString version = versionFromAnswer(TextFile::decode(*answer));
    if (version.isNull()) {
        m_errorText = QStringLiteral("版本服务的回应无效");
        finish(Outcome::ServerUnreachable);
        return;
    }
    m_serverVersion = version;
    emit versionAnswered(version);
    const IniFile settings(settingsPath());
    if (sameVersion(settings.readString(kVersionSection, kVersionKey, kDefaultVersion), version)) {
        finish(Outcome::UpToDate);
        return;
    }
    // Nothing is fetched that the program could not check: the key first,
    // then a secure way to the server. The list and the files lie below
    // the base address (urlBelow keeps its scheme), and HttpGet never
    // follows a redirect from https down to http.
    const QString keyText = settings.readString(kVersionSection, kUpdatePublicKeyKey).trimmed();
    const Result<QByteArray> key =
        ListSignature::publicKeyFromText(keyText.isEmpty() ? kDefaultUpdatePublicKey : keyText);
    if (!key) {
        m_errorText = QStringLiteral("无法验证更新列表: %1 中的").arg(kSettingsFileName) + key.error();
        finish(Outcome::ListRefused);
        return;
    }
    m_publicKey = *key;
    if (QUrl(m_baseUrl).scheme() != u"https") {
        m_errorText =
            QStringLiteral("数据服务器地址 %1 不是 https 安全连接: 升级文件只从安全连接下载").arg(m_baseUrl);
        finish(Outcome::ListRefused);
        return;
    }
    const QString listPath = settings.readString(kVersionSection, kUpdateListKey, kDefaultUpdateList);
    m_listUrl = urlBelow(m_baseUrl, listPath);
    m_stage = Stage::List;
    fetch(m_listUrl, m_textLimit);
}

void ReleaseUpdater::onList(const Result<QByteArray> &answer)
{
    if (!answer) {
        m_errorText = answer.error();
        finish(Outcome::ListUnavailable);
        return;
    }
    // A list cut short at a line end would still parse, and the files it
    // lost would never be fetched while the version went on record.
    if (!m_get->endProven()) {
        m_errorText = QStringLiteral("更新列表下载不完整: 服务器没有给出列表的长度, 无法确认收到了整个列表");
        finish(Outcome::ListUnavailable);
        return;
    }
    m_list = *answer;
    QUrl signatureUrl = m_listUrl;
    signatureUrl.setPath(m_listUrl.path() + QStringLiteral(".sig"));
    m_stage = Stage::Signature;
    fetch(signatureUrl, ListSignature::kMaxSignatureFileBytes);
}

void ReleaseUpdater::onSignature(const Result<QByteArray> &answer)
{
    // Whoever can change the list on its way can drop its signature too:
    // a list without one is refused like a list with a wrong one.
    if (!answer) {
        m_errorText =
            QStringLiteral("无法下载更新列表的签名 %1.sig: ").arg(m_listUrl.fileName()) + answer.error();
        finish(Outcome::ListRefused);
        return;
    }
    const Result<QByteArray> signature = ListSignature::signatureFromFile(*answer);
    if (!signature) {
        m_errorText = signature.error();
        finish(Outcome::ListRefused);
        return;
    }
    if (const Status verified = ListSignature::verifyListSignature(m_list, *signature, m_publicKey);
        !verified) {
        m_errorText = verified.error();
        finish(Outcome::ListRefused);
        return;
    }
    m_entries = parseUpdateList(TextFile::decode(m_list));
    m_current = 0;
    m_allInstalled = true;
    m_stage = Stage::File;
    nextEntry();
}

void ReleaseUpdater::nextEntry()
{
    if (m_current >= m_entries.size()) {
        recordVersion();
        return;
    }
    ++m_current;
    m_backup.clear();
    emit entryStarted(m_current, int(m_entries.size()));
    const UpdateEntry &entry = m_entries.at(m_current - 1);
    switch (entry.kind) {
    case UpdateEntry::Kind::Blank: finishEntry(EntryResult::Skipped); return;
    case UpdateEntry::Kind::NoLocalName: finishEntry(EntryResult::NoLocalName); return;
    case UpdateEntry::Kind::File: break;
    }
    if (!entry.checksumValid) {
        finishEntry(EntryResult::ChecksumMismatch);
        return;
    }
    // The signed list vouches for a file only through its checksum.
    if (entry.sha256.isEmpty()) {
        finishEntry(EntryResult::NoChecksum);
        return;
    }
    m_target = SafeInstall::resolveInside(m_folder, entry.localName);
    if (m_target.isEmpty()) {
        finishEntry(EntryResult::UnsafePath);
        return;
    }
    fetch(urlBelow(m_baseUrl, entry.remotePath), m_fileLimit);
}

void ReleaseUpdater::onFile(const Result<QByteArray> &answer)
{
    if (!answer) {
        m_errorText = answer.error();
        finishEntry(m_get->cutShort() ? EntryResult::DownloadIncomplete : EntryResult::DownloadFailed);
        return;
    }
    const QByteArray &body = *answer;
    const UpdateEntry &entry = m_entries.at(m_current - 1);
    // Also what shows that a body without a length, which ran until the
    // connection closed, is whole.
    if (!checksumMatches(entry, body)) {
        finishEntry(EntryResult::ChecksumMismatch);
        return;
    }
    // The name is checked again right before writing: an earlier file of
    // the same list may have changed what lies on the way.
    m_target = SafeInstall::resolveInside(m_folder, entry.localName);
    if (m_target.isEmpty()) {
        finishEntry(EntryResult::UnsafePath);
        return;
    }
    if (isUsersOwnFile(m_target) && QFileInfo::exists(m_target)) {
        const Result<QString> backup = SafeInstall::keepNumberedBackup(m_target);
        if (!backup) {
            m_errorText = backup.error();
            finishEntry(EntryResult::WriteFailed);
            return;
        }
        m_backup = QDir(m_folder).relativeFilePath(*backup);
    }
    if (const Status installed = SafeInstall::installFile(m_folder, m_target, body); !installed) {
        m_errorText = installed.error();
        finishEntry(EntryResult::WriteFailed);
        return;
    }
    if (m_lastPercent != 100) {
        m_lastPercent = 100;
        emit entryProgress(m_current, 100, body.size());
    }
    finishEntry(EntryResult::Installed);
}

bool ReleaseUpdater::isUsersOwnFile(const QString &path) const
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    for (const QString &name : {kDatabaseFileName, kSettingsFileName}) {
        if (QFileInfo(m_folder + name).canonicalFilePath() == canonical)
            return true;
    }
    return false;
}

void ReleaseUpdater::finishEntry(EntryResult result)
{
    if (result != EntryResult::Installed && result != EntryResult::Skipped)
        m_allInstalled = false;
    emit entryFinished(m_current, result);
    // Through the event loop: a long list of blank or refused lines must
    // not nest calls, and the window repaints between entries.
    QMetaObject::invokeMethod(this, &ReleaseUpdater::nextEntry, Qt::QueuedConnection);
}

void ReleaseUpdater::recordVersion()
{
    IniFile settings(settingsPath());
    if (!m_allInstalled) {
        // Lets the main program start once without handing over again,
        // so a file the server keeps failing on cannot lock the user out.
        if (const Status marked =
                settings.writeString(kVersionSection, kUnfinishedVersionKey, m_serverVersion);
            !marked) {
            m_errorText =
                QStringLiteral("部分文件未能更新, 且无法在设置中记下这次未完成的升级: ") + marked.error();
            finish(Outcome::SettingsNotWritten);
            return;
        }
        finish(Outcome::Incomplete);
        return;
    }
    // The version goes on record last, and before the mark is cleared: if
    // it cannot be written, the mark keeps the next start from handing
    // over again at once, and the start after that tries again.
    if (const Status recorded = settings.writeString(kVersionSection, kVersionKey, m_serverVersion);
        !recorded) {
        m_errorText = QStringLiteral("文件已全部更新, 但无法记录新版本号 %1, 下次启动时将重新升级: ")
                          .arg(m_serverVersion) +
                      recorded.error();
        if (const Status marked =
                settings.writeString(kVersionSection, kUnfinishedVersionKey, m_serverVersion);
            !marked) {
            m_errorText += QStringLiteral("\n也无法记下这次未完成的升级");
            m_errorText += marked.error() == recorded.error()
                               ? QStringLiteral("。")
                               : QString(QStringLiteral(": ") + marked.error());
        }
        finish(Outcome::SettingsNotWritten);
        return;
    }
    if (const Status cleared = settings.writeString(kVersionSection, kUnfinishedVersionKey, QString());
        !cleared) {
        // Harmless for the next start (the mark names the installed
        // version), but the settings file is not writable: the user must know.
        m_errorText = QStringLiteral("新版本 %1 已安装并记录, 但无法清除设置中未完成升级的标记: ")
                          .arg(m_serverVersion) +
                      cleared.error();
        finish(Outcome::SettingsNotWritten);
        return;
    }
    finish(Outcome::Complete);
}

void ReleaseUpdater::finish(Outcome outcome)
{
    m_stage = Stage::Idle;
    emit finished(outcome);
}
