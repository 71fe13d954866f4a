#include "support/test_support.h"

#include "common/file_faults.h"
#include "common/text_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace TestSupport {

QString builtProgramFolder()
{
    return QStringLiteral(NUMYRA_PROGRAM_DIR "/");
}

QString sourceFolder()
{
    return QStringLiteral(NUMYRA_SOURCE_DIR "/");
}

void keepNetworkLocal()
{
    for (const char *name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"})
        qunsetenv(name);
    // A request for any other host goes to a proxy that is not there and
    // fails at once, without even a name look-up: a test that forgot to
    // point a download at its local server cannot reach the public sites.
    qputenv("all_proxy", "http://127.0.0.1:9");
    qputenv("no_proxy", "127.0.0.1,localhost,::1");
}

namespace {

// The files the tests made fail; installed as the seam's handler while any
// is named.
class FailingFiles : public FileFaults::Handler
{
  public:
    std::optional<QString> readFault(const QString &absolutePath) override
    {
        if (absolutePath != reads)
            return std::nullopt;
        return QStringLiteral("输入/输出错误");
    }
    std::optional<QString> writeFault(const QString &absolutePath) override
    {
        if (absolutePath != writes)
            return std::nullopt;
        return QStringLiteral("磁盘空间不足");
    }
    void update() { FileFaults::setHandler(reads.isEmpty() && writes.isEmpty() ? nullptr : this); }

    QString reads;
    QString writes;
};

FailingFiles g_failing;

QString absolute(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

void failReads(const QString &path)
{
    g_failing.reads = absolute(path);
    g_failing.update();
}

void failWrites(const QString &path)
{
    g_failing.writes = absolute(path);
    g_failing.update();
}

TempFolder::TempFolder()
    : m_dir(std::make_unique<QTemporaryDir>())
{}

QString TempFolder::path() const
{
    return m_dir->path() + QLatin1Char('/');
}

bool TempFolder::write(const QString &relative, const QByteArray &bytes) const
{
    const QString p = file(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QString TempFolder::oversized(const QString &relative) const
{
    const QString p = file(relative);
    QFile f(p);
    if (!f.open(QIODevice::WriteOnly) || !f.resize(TextFile::kMaxFileBytes + 1))
        return QString();
    return p;
}

QByteArray TempFolder::read(const QString &relative) const
{
    QFile f(file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool TempFolder::copyBuilt(const QStringList &relative) const
{
    for (const QString &rel : relative) {
        QDir().mkpath(QFileInfo(file(rel)).absolutePath());
        if (!QFile::copy(builtProgramFolder() + rel, file(rel)))
            return false;
    }
    return true;
}

TempProgramFolder::TempProgramFolder()
{
    const QString from = builtProgramFolder();
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QFileInfo fi(src);
        if (fi.isExecutable() && fi.suffix().isEmpty())
            continue; // programs are not data
        const QString rel = QDir(from).relativeFilePath(src);
        QDir().mkpath(QFileInfo(file(rel)).absolutePath());
        QFile::copy(src, file(rel));
    }
}

bool refuseNewRows(const QString &databasePath)
{
    const QString name = QStringLiteral("refuseNewRows");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(databasePath);
        ok = db.open();
        QStringList tables;
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
        while (ok && q.next())
            tables.append(q.value(0).toString());
        for (const QString &table : std::as_const(tables)) {
            ok = ok && q.exec(QStringLiteral("CREATE TRIGGER \"refuse_%1\" BEFORE INSERT ON \"%1\" "
                                             "BEGIN SELECT RAISE(ABORT, 'database is read-only'); END")
                                  .arg(table));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

SmallDisk::SmallDisk(int kilobytes)
{
    const QString mountPoint = path();
    m_mounted = QDir().mkpath(mountPoint) &&
                QProcess::execute(QStringLiteral("mount"),
                                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                   QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"),
                                   mountPoint}) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        QProcess::execute(QStringLiteral("umount"), {path()});
}

bool SmallDisk::makeReadOnly() const
{
    return m_mounted && QProcess::execute(QStringLiteral("mount"),
                                          {QStringLiteral("-o"), QStringLiteral("remount,ro"), path()}) == 0;
}

void SmallDisk::fill() const
{
    QFile filler(path() + QStringLiteral("filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return;
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    // The last partial block.
    filler.unsetError();
    while (filler.write("x", 1) == 1 && filler.flush()) {
    }
}

} // namespace TestSupport
