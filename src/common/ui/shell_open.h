#pragma once

#include <QString>
#include <QStringList>

// Hands a file, a program or a web address to the desktop, the way a user
// double-clicks it: programs are started (in their own folder), other files
// open in their application, addresses in the browser. Outside programs
// and pages are optional, so every failure is silent; the result only
// tells whether the desktop accepted the request.
bool Shell_Open(const QString &target);

namespace ShellOpen {

class Handler
{
  public:
    virtual ~Handler() = default;
    virtual bool open(const QString &target) = 0;
};

// Installs a handler (nullptr restores the desktop).
void setHandler(Handler *handler);

// What the desktop does without a handler.
bool openWithDesktop(const QString &target);

// Test handler: records every request; with passThrough the request is
// also carried out (to start a stub program).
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
        return m_passThrough ? openWithDesktop(target) : true;
    }
    QStringList opened;

  private:
    bool m_passThrough;
};

} // namespace ShellOpen
