#include "cli/output.h"

#include "cli/arguments.h"

#include <QByteArray>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Cli {

namespace {

// Big enough that a long output takes few system calls, small enough that
// a failed write is noticed long before a long output is complete.
constexpr qsizetype kPieceBytes = 64 * 1024;

struct Stdout
{
    QByteArray pending;
    int error = 0; // errno of the first failed write; 0 while all went out
    bool closedAtStart = false;
};

Stdout &state()
{
    static Stdout s;
    return s;
}

// Writes what is gathered straight to descriptor 1, nothing in between
// that could keep a failure to itself.
void writePending()
{
    Stdout &s = state();
    if (s.closedAtStart && !s.pending.isEmpty() && s.error == 0)
        s.error = EBADF;
    const char *data = s.pending.constData();
    qsizetype left = s.pending.size();
    while (left > 0 && s.error == 0) {
        const ssize_t n = ::write(STDOUT_FILENO, data, size_t(left));
        if (n < 0) {
            if (errno != EINTR)
                s.error = errno;
            continue;
        }
        if (n == 0) {
            // A device that takes nothing and says nothing would loop
            // for ever.
            s.error = EIO;
            continue;
        }
        data += n;
        left -= n;
    }
    s.pending.clear();
}

} // namespace

void setStdoutClosedAtStart()
{
    state().closedAtStart = true;
}

void writeOut(const QString &text)
{
    Stdout &s = state();
    if (s.error != 0)
        return;
    s.pending += text.toUtf8();
    if (s.pending.size() >= kPieceBytes)
        writePending();
}

bool outputFailed()
{
    return state().error != 0;
}

QString outputErrorMessage(int errorNumber)
{
    QString reason;
    switch (errorNumber) {
    case ENOSPC: reason = QStringLiteral("磁盘空间不足"); break;
    case EDQUOT: reason = QStringLiteral("超出磁盘配额"); break;
    case EFBIG: reason = QStringLiteral("文件太大"); break;
    case EIO: reason = QStringLiteral("输入/输出错误"); break;
    case EBADF: reason = QStringLiteral("标准输出没有打开或不可写"); break;
    default: reason = QString::fromLocal8Bit(std::strerror(errorNumber)); break;
    }
    return QStringLiteral("无法写入标准输出: ") + reason;
}

int finishOutput(int status)
{
    writePending();
    const int error = state().error;
    if (error == 0 || status != 0)
        return status;
    if (error == EPIPE)
        return kReaderLeftStatus;
    writeErr(QStringLiteral("numyra-cli: ") + outputErrorMessage(error) + u'\n');
    return kOutputFailedStatus;
}

} // namespace Cli
