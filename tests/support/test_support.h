#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace TestSupport {

// The program folder the build produced (with its generated data).
QString builtProgramFolder();
// The project's own folder (with fuzz/corpus, data, ...), ending with '/'.
QString sourceFolder();

// Forgets the proxies of the environment (http_proxy, https_proxy,
// all_proxy, no_proxy), which every download would follow: the tests' local
// servers are reached directly. Every other host is sent to a dead local
// proxy, so nothing leaves the machine, the children the tests start
// included. The mains of the test programs call it first.
void keepNetworkLocal();

// Makes the database at path refuse every new row (as a read-only or full
// database would; the tests run as root, so file modes cannot do it).
bool refuseNewRows(const QString &databasePath);

// Reads (failReads) or writes (failWrites) of the file at path fail as an
// I/O error or a full disk would, through the file helpers' fault seam (the
// tests run as root, whom file modes do not stop). An empty path ends it.
void failReads(const QString &path);
void failWrites(const QString &path);

// A fresh, empty temporary folder, removed when the object dies. path()
// ends with '/', like App_Path.
class TempFolder
{
  public:
    TempFolder();
    QString path() const;
    QString file(const QString &relative) const { return path() + relative; }
    bool write(const QString &relative, const QByteArray &bytes) const;
    // A sparse file one byte over TextFile::kMaxFileBytes: no disk used.
    // Returns its path.
    QString oversized(const QString &relative) const;
    QByteArray read(const QString &relative) const;
    // Copies files of the built program folder (names relative to it).
    bool copyBuilt(const QStringList &relative) const;

  private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A temporary copy of the built program folder's data files, for tests
// that must not touch the build's own folder.
class TempProgramFolder : public TempFolder
{
  public:
    TempProgramFolder();
};

// A small file system of its own, mounted in a temporary folder: a disk
// that fill() makes full to the last byte. Mounting needs root (as the
// tests run in CI); where it is refused, mounted() is false and the test
// skips itself. Unmounted when the object dies.
class SmallDisk
{
  public:
    explicit SmallDisk(int kilobytes = 256);
    ~SmallDisk();
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool mounted() const { return m_mounted; }
    // Ends with '/'.
    QString path() const { return m_folder.file(QStringLiteral("disk/")); }
    // Takes every free byte with a file named "filler".
    void fill() const;
    // Mounts the disk again read-only: even root cannot write it then.
    bool makeReadOnly() const;

  private:
    TempFolder m_folder;
    bool m_mounted = false;
};

} // namespace TestSupport
