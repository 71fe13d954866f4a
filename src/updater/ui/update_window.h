#pragma once

#include "updater/release_updater.h"

#include <QUrl>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QTimer;

// The updater's one window: a line per release file with its progress, a
// progress bar for the running download and a file counter. The work
// starts a second after the window is up and the window closes when it is
// done, which ends the program. Its objectName stays "TForm1".
class UpdateWindow : public QWidget
{
    Q_OBJECT
  public:
    // appPath: the program folder, ending with '/'.
    explicit UpdateWindow(const QString &appPath, QWidget *parent = nullptr);

    ReleaseUpdater *updater() { return &m_updater; }

    // How the release page is handed to the desktop (replaced in tests).
    using UrlOpener = std::function<bool(const QUrl &)>;
    void setUrlOpener(UrlOpener opener) { m_openUrl = std::move(opener); }

    // Runs once, when the start delay ends: stops the timer and starts the
    // update.
    void startUpdate();

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    void onVersionAnswered(const QString &version);
    void onEntryStarted(int number, int count);
    void onEntryProgress(int number, int percent, qint64 received);
    void onEntryFinished(int number, ReleaseUpdater::EntryResult result);
    void onFinished(ReleaseUpdater::Outcome outcome);

    QListWidget *fileList;
    QProgressBar *progressBar;
    QLabel *fileCounter;
    QTimer *startDelay;
    QLineEdit *focusSink; // outside the visible area: takes the keyboard focus

    ReleaseUpdater m_updater;
    UrlOpener m_openUrl;
    QString m_fileLabel;
};
