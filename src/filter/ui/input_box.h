#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// One-line input boxes, behind a seam like Msg, so that tests can answer
// them from a script.
namespace InputBox {

class Handler
{
  public:
    virtual ~Handler() = default;
    // Nothing when the user cancelled.
    virtual std::optional<QString> ask(QWidget *parent, const QString &caption, const QString &prompt,
                                       const QString &initial) = 0;
};

// Installs a handler (nullptr restores the real input box).
void setHandler(Handler *handler);

std::optional<QString> ask(QWidget *parent, const QString &caption, const QString &prompt,
                           const QString &initial = {});

// Test handler: answers from a queue (empty: cancelled) and keeps the
// prompts it was asked with.
class Recorder : public Handler
{
  public:
    Recorder() { setHandler(this); }
    ~Recorder() override { setHandler(nullptr); }
    std::optional<QString> ask(QWidget *, const QString &caption, const QString &prompt,
                               const QString &) override
    {
        asked.append(caption + u'|' + prompt);
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
    QList<QString> answers;
    QStringList asked;
};

} // namespace InputBox
