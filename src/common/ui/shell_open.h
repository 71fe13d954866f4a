#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Hands a file, a program or a web address to the desktop, the way a user
// double-clicks it: programs are started (in their own folder), other files
// open in their application, addresses in the browser. Nothing is shown
// here; the result tells whether the program was started (false for a
// missing file or one that cannot run) or the desktop accepted the
// request, so a caller that needs the program can say so.
bool Shell_Open(const QString &target);

class QWidget;

// Opens a file the program wrote or ships with the desktop's program for
// it. When the file is missing, or no program takes it, the user is told
// where the file is and that it opens with openWith ("网页浏览器"). The
// desktop's opener says whether a program took the file only when it
// ends, so that message may come after this returns, from the event loop.
void openFileOrTell(QWidget *parent, const QString &path, const QString &openWith);

namespace ShellOpen {

class Handler
{
  public:
    virtual ~Handler() = default;
    virtual bool open(const QString &target) = 0;
    // A file for openFileOrTell: done(false) when no program took it, now
    // or later.
    virtual void openFile(const QString &path, std::function<void(bool opened)> done) { done(open(path)); }
};

// Installs a handler (nullptr restores the desktop).
void setHandler(Handler *handler);

// What the desktop does without a handler.
bool openWithDesktop(const QString &target);

// The desktop's opener for a file: runs the opener program with the path
// and calls done once it has ended, with true for exit status 0 (a program
// took the file). An opener that cannot start leaves it to Qt's own
// request to the desktop.
void openFileWithDesktop(const QString &path, std::function<void(bool opened)> done);

// The opener program ("xdg-open"); tests set a stub of their own.
void setOpenerProgram(const QString &program);

// Test handler: records every request; with passThrough the request is
// also carried out (to start a stub program). With fails set, every
// request is recorded but answered as a program that could not start.
class Recorder : public Handler
{
  public:
    explicit Recorder(bool passThrough = false)
        : m_passThrough(passThrough)
    {
        setHandler(this);
    }
    ~Recorder() override { setHandler(nullptr); }
    bool open(const QString &target) override
    {
        opened.append(target);
        if (fails)
            return false;
        return m_passThrough ? openWithDesktop(target) : true;
    }
    QStringList opened;
    bool fails = false;

  private:
    bool m_passThrough;
};

} // namespace ShellOpen
