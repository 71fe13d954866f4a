#include "common/text_file.h"

#include "common/file_faults.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>
#include <QStringDecoder>
#include <QStringEncoder>

namespace TextFile {

namespace {
const char *const kGbk = "GBK";

QString cannotWrite(const QString &path, const QString &reason)
{
    return QStringLiteral("无法写入文件 %1: %2").arg(path, reason);
}
} // namespace

bool gbkAvailable()
{
    QStringEncoder enc(kGbk);
    QStringDecoder dec(kGbk);
    if (!enc.isValid() || !dec.isValid())
        return false;
    // A converter that exists but is not the real GBK table would still
    // corrupt files; check one known mapping both ways.
    const QString sample = QStringLiteral("体彩");
    const QByteArray bytes = enc.encode(sample);
    return bytes == QByteArray("\xcc\xe5\xb2\xca", 4) && QString(dec.decode(bytes)) == sample;
}

QByteArray encodeGbk(QStringView text)
{
    QStringEncoder enc(kGbk);
    return enc.encode(text);
}

QString decodeGbk(const QByteArray &bytes)
{
    QStringDecoder dec(kGbk);
    return dec.decode(bytes);
}

QString decode(const QByteArray &bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(body.constData() + 3, body.size() - 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8.decode(body);
    if (!utf8.hasError())
        return asUtf8;
    return decodeGbk(body);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

std::optional<QByteArray> readAllCapped(QFile &file, bool &tooLarge)
{
    QByteArray bytes;
    if (!file.isSequential()) {
        // A regular file tells its size up front. Reading it with a ceiling
        // as the size would allocate the whole ceiling for every small file.
        tooLarge = file.size() > kMaxFileBytes;
        if (tooLarge)
            return std::nullopt;
        bytes = file.readAll();
    } else {
        // A device or pipe does not: read in pieces to at most one byte past
        // the ceiling, and refuse if that byte came.
        constexpr qint64 kPiece = 64 * 1024;
        while (bytes.size() <= kMaxFileBytes) {
            const QByteArray piece = file.read(std::min(kPiece, kMaxFileBytes + 1 - bytes.size()));
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
    }
    tooLarge = bytes.size() > kMaxFileBytes;
    if (tooLarge || file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

Result<QString> readText(const QString &path)
{
    if (const std::optional<QString> fault = FileFaults::readFault(path))
        return Failure(QStringLiteral("无法读取文件 %1: %2").arg(path, *fault));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Failure(QStringLiteral("无法读取文件 %1: %2").arg(path, f.errorString()));
    bool tooLarge = false;
    const std::optional<QByteArray> bytes = readAllCapped(f, tooLarge);
    if (!bytes)
        return Failure(tooLarge ? QStringLiteral("文件 %1 太大(超过 %2 MB),不是 Numyra 能读的文件")
                                      .arg(path)
                                      .arg(kMaxFileBytes / (1024 * 1024))
                                : QStringLiteral("无法读取文件 %1: %2").arg(path, f.errorString()));
    return decode(*bytes);
}

Result<QStringList> readLines(const QString &path)
{
    const Result<QString> text = readText(path);
    if (!text)
        return Failure(text.error());
    return splitLines(*text);
}

Status writeBytes(const QString &path, const QByteArray &bytes)
{
    if (const std::optional<QString> fault = FileFaults::writeFault(path))
        return Failure(cannotWrite(path, *fault));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Failure(cannotWrite(path, writeFailureReason(f.errorString(), path, bytes.size())));
    return writeAndCommit(f, path, bytes);
}

Status writeAndCommit(QSaveFile &file, const QString &path, const QByteArray &bytes)
{
    if (file.write(bytes) != bytes.size()) {
        const QString reason = writeFailureReason(file.errorString(), path, bytes.size());
        file.cancelWriting();
        return Failure(cannotWrite(path, reason));
    }
    return commitSaveFile(file, path);
}

Status commitSaveFile(QSaveFile &file, const QString &path)
{
    // Flushed and checked here, while the error still says why: after a
    // failed commit QSaveFile only knows "Unknown error".
    const bool flushed = file.flush();
    if (!flushed || file.error() != QFileDevice::NoError) {
        const QString reason = writeFailureReason(file.errorString(), path, file.size());
        file.cancelWriting();
        return Failure(cannotWrite(path, reason));
    }
    const qint64 size = file.size();
    if (!file.commit())
        return Failure(cannotWrite(path, writeFailureReason(file.errorString(), path, size)));
    return {};
}

QString writeFailureReason(const QString &systemReason, qint64 bytesAvailable, qint64 bytesNeeded)
{
    // A file system keeps some room back in blocks; a write that failed with
    // less than a few blocks left was short of room whatever it was told.
    constexpr qint64 kSlack = 64 * 1024;
    if (bytesAvailable >= 0 && bytesAvailable < std::max<qint64>(bytesNeeded, 0) + kSlack)
        return QStringLiteral("磁盘空间不足");
    const QString reason = systemReason.trimmed();
    if (reason.isEmpty() || reason == QLatin1String("Unknown error") || reason == QStringLiteral("未知错误"))
        return QStringLiteral("写入失败, 系统未说明原因");
    return reason;
}

QString writeFailureReason(const QString &systemReason, const QString &path, qint64 bytesNeeded)
{
    const QStorageInfo storage(QFileInfo(path).absolutePath());
    const qint64 available = storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
    return writeFailureReason(systemReason, available, bytesNeeded);
}

QByteArray encodeLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &line : lines) {
        out += encodeGbk(line);
        out += "\r\n";
    }
    return out;
}

Status writeLines(const QString &path, const QStringList &lines)
{
    return writeBytes(path, encodeLines(lines));
}

} // namespace TextFile
