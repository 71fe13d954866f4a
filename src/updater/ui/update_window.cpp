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
    case R::UnsafePath: return QStringLiteral("  文件路径不安全,已拒绝");
    case R::DownloadFailed: return QStringLiteral("  文件下载出错");
    case R::ChecksumMismatch: return QStringLiteral("  文件校验失败,已拒绝");
    case R::WriteFailed: return QStringLiteral("  文件写入出错");
    }
    return {};
}

} // namespace

TForm1::TForm1(const QString &appPath, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_updater(appPath)
    , m_openUrl([](const QUrl &url) { return QDesktopServices::openUrl(url); })
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("软件升级"));
    setFixedSize(kWidth, kHeight);
    setFont(Fonts::song(12));

    update_List = new QListWidget(this);
    update_List->setObjectName(QStringLiteral("update_List"));
    update_List->setGeometry(0, 0, kWidth, kHeight - kStripHeight);

    P_B = new QProgressBar(this);
    P_B->setObjectName(QStringLiteral("P_B"));
    P_B->setGeometry(0, kHeight - kStripHeight, kBarWidth, kStripHeight);
    P_B->setRange(0, 100);
    P_B->setValue(0);
    P_B->setTextVisible(false);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(kBarWidth, kHeight - kStripHeight, kWidth - kBarWidth, kStripHeight);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(Fonts::song(19, true));
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, QColor(73, 102, 198));
    Label1->setPalette(palette);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(-200, -200, 20, 20);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();

    connect(&m_updater, &ReleaseUpdater::versionAnswered, this, &TForm1::onVersionAnswered);
    connect(&m_updater, &ReleaseUpdater::entryStarted, this, &TForm1::onEntryStarted);
    connect(&m_updater, &ReleaseUpdater::entryProgress, this, &TForm1::onEntryProgress);
    connect(&m_updater, &ReleaseUpdater::entryFinished, this, &TForm1::onEntryFinished);
    connect(&m_updater, &ReleaseUpdater::finished, this, &TForm1::onFinished);
}

void TForm1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Edit1->setFocus();
}

void TForm1::Timer1Timer()
{
    if (!Timer1->isActive())
        return; // already started
    Timer1->stop();
    m_updater.start();
}

void TForm1::onVersionAnswered(const QString &version)
{
    setWindowTitle(QStringLiteral("最新版本号：") + version);
}

void TForm1::onEntryStarted(int number, int count)
{
    Label1->setText(QStringLiteral("(%1/%2)").arg(number).arg(count));
    m_fileLabel = QStringLiteral("文件") + QString::number(number);
    update_List->addItem(m_fileLabel + QStringLiteral(" 当前进度: 0%"));
    P_B->setValue(0);
}

void TForm1::onEntryProgress(int number, int percent, qint64 received)
{
    QListWidgetItem *line = update_List->item(number - 1);
    if (!line)
        return;
    if (percent < 0) {
        // The server sent no size: count what has arrived instead.
        line->setText(m_fileLabel + QStringLiteral(" 当前进度: ") + QString::number(received / 1024) +
                      QStringLiteral(" KB"));
        return;
    }
    line->setText(m_fileLabel + QStringLiteral(" 当前进度: ") + QString::number(percent) + QLatin1Char('%'));
    P_B->setValue(percent);
}

void TForm1::onEntryFinished(int number, ReleaseUpdater::EntryResult result)
{
    const QString text = resultText(result);
    QListWidgetItem *line = update_List->item(number - 1);
    if (line && !text.isEmpty())
        line->setText(m_fileLabel + text);
}

void TForm1::onFinished(ReleaseUpdater::Outcome outcome)
{
    using O = ReleaseUpdater::Outcome;
    switch (outcome) {
    case O::ServerUnreachable: Msg::info(this, QStringLiteral("Numyra网站无法访问")); break;
    case O::UpToDate: break;
    case O::ListUnavailable:
        Msg::critical(this, QStringLiteral("无法下载更新列表: ") + m_updater.errorText());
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
    }
    close();
}
