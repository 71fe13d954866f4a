#pragma once

#include <QString>
#include <optional>

// The one place the file helpers (TextFile, IniFile) ask whether a read or
// a write is to fail as the disk would have failed it. The program installs
// nothing, so every operation goes to the disk; tests install a handler to
// see how a caller takes an unreadable file or a full disk, which file modes
// cannot show them because they run as root.
namespace FileFaults {

class Handler
{
  public:
    virtual ~Handler() = default;
    // The reason a read or write of absolutePath fails, or nothing to let
    // it go to the disk.
    virtual std::optional<QString> readFault(const QString &absolutePath) = 0;
    virtual std::optional<QString> writeFault(const QString &absolutePath) = 0;
};

// Installs a handler (nullptr: none).
void setHandler(Handler *handler);

// What the installed handler answers for path (made absolute first).
std::optional<QString> readFault(const QString &path);
std::optional<QString> writeFault(const QString &path);

} // namespace FileFaults
