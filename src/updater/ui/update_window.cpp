#include "updater/ui/update_window.h"

#include "common/ui/fonts.h"
#include "common/ui/msg.h"

#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTimer>

namespace {

// The list takes the top 179 − 19 = 160 pixels; the strip below holds the bar, 217 wide, and the
// counter, 346 − 217 = 129.
constexpr int kWidth = 346;
constexpr int kHeight = 179;
constexpr int kStripHeight = 19;
constexpr int kBarWidth = 217;

QString resultText(ReleaseUpdater::EntryResult result)
{
    using R = ReleaseUpdater::EntryResult;
    switch (result) {
    case R::Installed: return {};
    case R::Skipped: return QStringLiteral("  空行,已跳过");
    case R::NoLocalName: return QStringLiteral("  缺少本地文件名,未更新");
    case R::NoChecksum: return QStringLiteral("  列表中没有校验值,已拒绝");
    case R::UnsafePath: return QStringLiteral("  文件路径不安全,已拒绝");
    case R::DownloadFailed: return QStringLiteral("  文件下载出错");
    case R::ChecksumMismatch: return QStringLiteral("  文件校验失败,已拒绝");
    case R::DownloadIncomplete: return QStringLiteral("  文件下载不完整,已拒绝");
    case R::WriteFailed: return QStringLiteral("  文件写入出错");
    }
    return {};
}

} // namespace

// CustomizeWindowHint turns off the default title bar hints and only the title is asked for again,
// so no close button is requested.
UpdateWindow::UpdateWindow(const QString &appPath, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_updater(appPath)
    , m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("软件升级"));
    setFixedSize(kWidth, kHeight);
    setFont(Fonts::song(12));

    fileList = new QListWidget(this);
    fileList->setObjectName(QStringLiteral("update_List"));
    fileList->setGeometry(0, 0, kWidth, kHeight - kStripHeight);
    // A line naming a backup is longer than the window is wide.
    fileList->setWordWrap(true);

    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("P_B"));
    progressBar->setGeometry(0, kHeight - kStripHeight, kBarWidth, kStripHeight);
    progressBar->setRange(0, 100);
    progressBar->setValue(0);
    progressBar->setTextVisible(false);

    fileCounter = new QLabel(this);
    fileCounter->setObjectName(QStringLiteral("Label1"));
    fileCounter->setGeometry(kBarWidth, kHeight - kStripHeight, kWidth - kBarWidth, kStripHeight);
    fileCounter->setAlignment(Qt::AlignCenter);
    fileCounter->setFont(Fonts::song(19, true));
    QPalette palette = fileCounter->palette();
    palette.setColor(QPalette::WindowText, QColor(73, 102, 198));
    fileCounter->setPalette(palette);

    focusSink = new QLineEdit(this);
    focusSink->setObjectName(QStringLiteral("Edit1"));
    // Placed outside rather than hidden, because a hidden widget cannot take the focus.
    focusSink->setGeometry(-200, -200, 20, 20);

    startDelay = new QTimer(this);
    startDelay->setObjectName(QStringLiteral("Timer1"));
    // The timer repeats by default; startUpdate stops it, and its active state doubles as the "not
    // started yet" flag.
    startDelay->setInterval(1000);
    connect(startDelay, &QTimer::timeout, this, &UpdateWindow::startUpdate);
    startDelay->start();

    // A timeout needs the event loop, so these connections exist before the timer can start the
    // updater.
    connect(&m_updater, &ReleaseUpdater::versionAnswered, this, &UpdateWindow::onVersionAnswered);
    connect(&m_updater, &ReleaseUpdater::entryStarted, this, &UpdateWindow::onEntryStarted);
    connect(&m_updater, &ReleaseUpdater::entryProgress, this, &UpdateWindow::onEntryProgress);
    connect(&m_updater, &ReleaseUpdater::entryFinished, this, &UpdateWindow::onEntryFinished);
    connect(&m_updater, &ReleaseUpdater::finished, this, &UpdateWindow::onFinished);
}

void UpdateWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    focusSink->setFocus();
}

void UpdateWindow::startUpdate()
{
    if (!startDelay->isActive())
        return; // already started
    // Stopped before start(), so a call made while start() runs already finds the timer inactive
    // and returns.
    startDelay->stop();
    m_updater.start();
}

void UpdateWindow::onVersionAnswered(const QString &version)
{
    setWindowTitle(QStringLiteral("最新版本号：") + version);
}

void UpdateWindow::onEntryStarted(int number, int count)
{
    fileCounter->setText(QStringLiteral("(%1/%2)").arg(number).arg(count));
    m_fileLabel = QStringLiteral("文件") + QString::number(number);
    // Becomes row number − 1, the row the later slots look up: entry 3 must be the third one
    // started.
    fileList->addItem(m_fileLabel + QStringLiteral(" 当前进度: 0%"));
    progressBar->setValue(0);
}

void UpdateWindow::onEntryProgress(int number, int percent, qint64 received)
{
    // item() gives null for a row that does not exist, such as progress for an entry never
    // started.
    QListWidgetItem *line = fileList->item(number - 1);
    if (!line)
        return;
    if (percent < 0) {
        // The server sent no size: count what has arrived instead.
        line->setText(m_fileLabel + QStringLiteral(" 当前进度: ") + QString::number(received / 1024) +
                      QStringLiteral(" KB"));
        // The bar stays at its last value, 0 if no percentage came for this entry. The division
        // truncates: 5000 bytes show as 4 KB.
        return;
    }
    line->setText(m_fileLabel + QStringLiteral(" 当前进度: ") + QString::number(percent) + QLatin1Char('%'));
    progressBar->setValue(percent);
}

void UpdateWindow::onEntryFinished(int number, ReleaseUpdater::EntryResult result)
{
    QString text = resultText(result);
    // entryBackup() takes no entry number, so it is read here, while the updater is reporting this
    // entry.
    if (result == ReleaseUpdater::EntryResult::Installed && !m_updater.entryBackup().isEmpty())
        text = QStringLiteral(" 已更新, 原文件备份为 ") + m_updater.entryBackup();
    QListWidgetItem *line = fileList->item(number - 1);
    if (line && !text.isEmpty())
        line->setText(m_fileLabel + text);
}

void UpdateWindow::onFinished(ReleaseUpdater::Outcome outcome)
{
    using O = ReleaseUpdater::Outcome;
    switch (outcome) {
    case O::ServerUnreachable: Msg::info(this, QStringLiteral("Numyra网站无法访问")); break;
    case O::UpToDate: break;
    case O::ListUnavailable:
        Msg::critical(this, QStringLiteral("无法下载更新列表: ") + m_updater.errorText());
        break;
    case O::ListRefused:
        Msg::critical(this,
                      QStringLiteral("更新列表未通过安全检查, 没有安装任何文件:\n") + m_updater.errorText());
        break;
    case O::Complete: {
        Msg::info(this, QStringLiteral("软件已经升级完毕"));
        const QUrl page = m_updater.releasePage();
        if (page.isValid())
            m_openUrl(page); // a failure to open stays silent
        break;
    }
    case O::Incomplete:
        Msg::warning(this, QStringLiteral("软件升级未完成,部分文件未能更新,下次启动时将重新升级"));
        break;
    case O::SettingsNotWritten:
        Msg::critical(this, QStringLiteral("升级结束时设置文件无法写入:\n") + m_updater.errorText());
        break;
    }
    close();
}
