#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QWidget;

// Every message box of the program goes through here, so that tests can
// replace the modal box by a recorder that answers from a script.
namespace Msg {

enum class Icon { Information, Warning, Critical, Question, None };

// The buttons of a box: a plain message has "确定" only; a question asks
// with the buttons its text names, "是"/"否" or "确定"/"取消".
enum class Buttons { Ok, YesNo, OkCancel };

struct Shown
{
    Icon icon;
    QString caption;
    QString text;
    Buttons buttons = Buttons::Ok;
};

class Handler
{
  public:
    virtual ~Handler() = default;
    // Returns true for "是"/"确定" where a choice is asked.
    virtual bool show(QWidget *parent, Icon icon, const QString &caption, const QString &text,
                      Buttons buttons) = 0;
};

// Installs a handler (nullptr restores the real message boxes).
void setHandler(Handler *handler);

// The start's splash stays above every other window: a box shown while it
// is up would lie under it, and the start would wait for an answer nobody
// can see. The window set here (nullptr: none) is closed before the next
// box shows, a handler's included; a splash destroyed before is forgotten.
void setSplash(QWidget *splash);

void info(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"));
void warning(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"));
void critical(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("错误"));
// A box without an icon, for the few messages that carry none.
void plain(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"));
bool question(QWidget *parent, const QString &text, const QString &caption = QStringLiteral("提示"),
              Buttons buttons = Buttons::YesNo);

// The lines a box shows text in: every line of text wider than maxWidth
// is broken into lines of even width, at most maxWidth where its words
// allow. Breaks fall between Chinese characters, after punctuation or at
// blanks, never inside a run of letters and digits nor between a number
// and the word that follows it ("1 个"), so that no word stands alone on a
// line. Blanks at a break are dropped.
QString layoutLines(const QString &text, const QFontMetrics &metrics, int maxWidth);

// Test handler: records every box and answers questions from a queue
// (true when the queue is empty).
class Recorder : public Handler
{
  public:
    Recorder() { setHandler(this); }
    ~Recorder() override { setHandler(nullptr); }
    bool show(QWidget *, Icon icon, const QString &caption, const QString &text, Buttons buttons) override
    {
        shown.append({icon, caption, text, buttons});
        if (buttons != Buttons::Ok && !answers.isEmpty())
            return answers.takeFirst();
        return true;
    }
    QStringList texts() const
    {
        QStringList t;
        for (const Shown &s : shown)
            t.append(s.text);
        return t;
    }
    QList<Shown> shown;
    QList<bool> answers;
};

} // namespace Msg

// File dialogs, behind the same kind of seam.
namespace Dialogs {

class Handler
{
  public:
    virtual ~Handler() = default;
    virtual QString openFile(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter) = 0;
    virtual QString saveFile(QWidget *parent, const QString &caption, const QString &dir,
                             const QString &filter) = 0;
};

void setHandler(Handler *handler);

// An empty result means the user cancelled.
QString openFile(QWidget *parent, const QString &caption, const QString &dir = {},
                 const QString &filter = {});
QString saveFile(QWidget *parent, const QString &caption, const QString &dir = {},
                 const QString &filter = {});

// Test handler: answers from queues of paths (empty: cancelled) and keeps
// the captions and folders it was asked with.
class Recorder : public Handler
{
  public:
    Recorder() { setHandler(this); }
    ~Recorder() override { setHandler(nullptr); }
    QString openFile(QWidget *, const QString &caption, const QString &dir, const QString &) override
    {
        asked.append(caption);
        offered.append(dir);
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString saveFile(QWidget *, const QString &caption, const QString &dir, const QString &) override
    {
        asked.append(caption);
        offered.append(dir);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    QStringList openAnswers;
    QStringList saveAnswers;
    QStringList asked;
    // The folder or file each dialog was opened on.
    QStringList offered;
};

} // namespace Dialogs
