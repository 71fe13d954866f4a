#include "store/ui/source_list_dialog.h"

#include "common/ini_file.h"
#include "common/settings_keys.h"
#include "common/ui/msg.h"
#include "common/ui/named_button.h"
#include "store/draw_update.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// How many draws of a trial are listed.
constexpr int kShownDraws = 10;

QString drawLine(const DrawRecord &d)
{
    return d.issue + QLatin1Char(' ') + d.number + drawDetailsText(d.date, d.testNumber);
}

} // namespace

SourceListDialog::SourceListDialog(IniFile *settings, DrawStore *store, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_store(store)
{
    setObjectName(QStringLiteral("TF_DataSource"));
    setWindowTitle(QStringLiteral("数据源"));

    auto *hint = new QLabel(
        QStringLiteral(
            "按可信程度排列: 第一个答复的数据源给出开奖数据, 其余的用来核对。\n"
            "每行: 格式 网址 [首访=网址] [请求头=值] …, 格式为 列表、文本、福彩JSON 或 体彩JSON。"),
        this);
    hint->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("Source_List"));
    connect(m_list, &QListWidget::currentRowChanged, this, &SourceListDialog::showSelected);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Source_Edit"));
    m_result = new QPlainTextEdit(this);
    m_result->setObjectName(QStringLiteral("Test_Result"));
    m_result->setReadOnly(true);
    m_result->setPlaceholderText(QStringLiteral("测试的结果显示在这里 (不存入任何数据)"));
    m_autoRefresh =
        new QCheckBox(QStringLiteral("自动更新开奖数据 (启动时、打开彩种时和每晚开奖后; 所有彩种)"), this);
    m_autoRefresh->setObjectName(QStringLiteral("Auto_Refresh_Check"));

    struct
    {
        const char16_t *text;
        const char *name;
        void (SourceListDialog::*slot)();
    } const actions[] = {
        {u"上移", "Btn_Up", &SourceListDialog::moveUp},
        {u"下移", "Btn_Down", &SourceListDialog::moveDown},
        {u"添加", "Btn_Add", &SourceListDialog::addSource},
        {u"修改", "Btn_Change", &SourceListDialog::changeSource},
        {u"删除", "Btn_Remove", &SourceListDialog::removeSource},
        {u"测试", "Btn_Test", &SourceListDialog::testSource},
        {u"恢复默认", "Btn_Default", &SourceListDialog::restoreDefaults},
    };
    auto *buttons = new QVBoxLayout;
    for (const auto &a : actions) {
        QPushButton *b = namedButton(QString::fromUtf16(a.text), a.name, this);
        connect(b, &QPushButton::clicked, this, a.slot);
        buttons->addWidget(b);
        if (a.slot == &SourceListDialog::testSource)
            m_testButton = b;
    }
    buttons->addStretch();
    QPushButton *ok = namedButton(QStringLiteral("确定"), "Btn_Ok", this);
    connect(ok, &QPushButton::clicked, this, &SourceListDialog::save);
    buttons->addWidget(ok);
    QPushButton *cancel = namedButton(QStringLiteral("取消"), "Btn_Cancel", this);
    connect(cancel, &QPushButton::clicked, this, &SourceListDialog::reject);
    buttons->addWidget(cancel);

    auto *grid = new QGridLayout(this);
    grid->addWidget(hint, 0, 0, 1, 2);
    grid->addWidget(m_list, 1, 0);
    grid->addLayout(buttons, 1, 1, 3, 1);
    grid->addWidget(m_edit, 2, 0);
    grid->addWidget(m_result, 3, 0);
    grid->addWidget(m_autoRefresh, 4, 0);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(3, 1);
    resize(720, 460);
}

void SourceListDialog::prepare(const LotteryInfo &lottery, const QString &dataServer)
{
    m_lottery = lottery;
    m_dataServer = dataServer;
    setWindowTitle(lottery.name + QStringLiteral(" 的数据源"));
    m_result->clear();
    m_autoRefresh->setChecked(
        m_settings->readInteger(kDrawRefreshSection, kAutoRefreshKey, kDefaultAutoRefresh) != 0);
    const Result<QList<DrawSource>> sources = sourcesFor(*m_settings, lottery.name, dataServer);
    if (!sources) {
        // Shown so it can be mended; the window starts from the built-in list.
        m_result->setPlainText(QStringLiteral("设置中的数据源无法读取, 下面是默认的数据源:\n") +
                               sources.error());
        m_sources = builtInSources(lottery.name, dataServer);
    } else {
        m_sources = *sources;
    }
    showList(0);
}

void SourceListDialog::showList(int current)
{
    m_list->clear();
    for (const DrawSource &s : std::as_const(m_sources))
        m_list->addItem(sourceListText({s}));
    if (!m_sources.isEmpty())
        m_list->setCurrentRow(std::clamp(current, 0, int(m_sources.size()) - 1));
    showSelected();
}

void SourceListDialog::showSelected()
{
    const int row = m_list->currentRow();
    if (row >= 0 && row < m_sources.size())
        m_edit->setText(sourceListText({m_sources.at(row)}));
}

std::optional<DrawSource> SourceListDialog::editedSource()
{
    const Result<QList<DrawSource>> parsed = parseSourceList(m_edit->text().trimmed());
    if (!parsed) {
        Msg::warning(this, QStringLiteral("这一行不是可用的数据源:\n") + parsed.error());
        return std::nullopt;
    }
    if (parsed->size() != 1) {
        Msg::warning(this, QStringLiteral("一次只能添加或修改一个数据源。"));
        return std::nullopt;
    }
    return parsed->first();
}

void SourceListDialog::moveUp()
{
    const int row = m_list->currentRow();
    if (row < 1)
        return;
    m_sources.swapItemsAt(row, row - 1);
    showList(row - 1);
}

void SourceListDialog::moveDown()
{
    const int row = m_list->currentRow();
    if (row < 0 || row + 1 >= m_sources.size())
        return;
    m_sources.swapItemsAt(row, row + 1);
    showList(row + 1);
}

void SourceListDialog::addSource()
{
    if (const std::optional<DrawSource> s = editedSource()) {
        m_sources.append(*s);
        showList(int(m_sources.size()) - 1);
    }
}

void SourceListDialog::changeSource()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    if (const std::optional<DrawSource> s = editedSource()) {
        m_sources[row] = *s;
        showList(row);
    }
}

void SourceListDialog::removeSource()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    m_sources.removeAt(row);
    showList(row);
}

void SourceListDialog::restoreDefaults()
{
    m_result->clear();
    m_sources = builtInSources(m_lottery.name, m_dataServer);
    showList(0);
}

void SourceListDialog::testSource()
{
    // The edit line's source: what the player is mending is what is tried.
    const std::optional<DrawSource> s = editedSource();
    if (!s)
        return;
    if (!m_trial) {
        m_trial = new DrawUpdate(this);
        connect(m_trial, &DrawUpdate::progress, m_result, &QPlainTextEdit::setPlainText);
        connect(m_trial, &DrawUpdate::finished, this, &SourceListDialog::onTested);
    }
    m_testButton->setEnabled(false);
    // The player is mending this source: it is asked even while it rests
    // after a refusal.
    DrawUpdateRequest trial{m_lottery, {*s}, m_store->path(), false};
    trial.respectRests = false;
    m_trial->start(trial);
}

void SourceListDialog::onTested(const DrawUpdateReport &report)
{
    m_testButton->setEnabled(true);
    QStringList lines;
    if (report.failed()) {
        lines << QStringLiteral("测试失败:");
        lines << report.sourceFailures;
        if (!report.storeError.isEmpty())
            lines << report.storeError;
    } else {
        lines << QStringLiteral("数据源答复正常 (没有存入任何数据)。");
        if (report.added.isEmpty()) {
            lines << QStringLiteral("没有比已存的 %1 更新的开奖数据。").arg(describeDraw(report.newest));
        } else {
            lines << QStringLiteral("比已存的新的开奖数据共 %1 期:").arg(report.added.size());
            const qsizetype from = std::max<qsizetype>(0, report.added.size() - kShownDraws);
            if (from > 0)
                lines << QStringLiteral("  … (只列出最新的 %1 期)").arg(kShownDraws);
            for (qsizetype i = from; i < report.added.size(); ++i)
                lines << QStringLiteral("  ") + drawLine(report.added.at(i));
        }
        for (const QString &g : report.gaps)
            lines << QStringLiteral("缺期: ") + g;
        for (const QString &c : report.storedConflicts)
            lines << QStringLiteral("与已存数据不同: ") + c;
    }
    m_result->setPlainText(lines.join(QLatin1Char('\n')));
    emit testFinished();
}

void SourceListDialog::save()
{
    if (m_sources.isEmpty()) {
        Msg::info(this, QStringLiteral("至少要有一个数据源。可以选择「恢复默认」。"));
        return;
    }
    // The built-in list is kept as no entry at all, so that a later
    // release's mended defaults reach this player too.
    const bool builtIn = m_sources == builtInSources(m_lottery.name, m_dataServer);
    const Status written =
        builtIn ? m_settings->removeKey(kSourcesSection, m_lottery.name)
                : m_settings->writeString(kSourcesSection, m_lottery.name, sourceListText(m_sources));
    if (!written) {
        Msg::critical(this, written.error());
        return;
    }
    const bool autoRefresh = m_autoRefresh->isChecked();
    if (autoRefresh !=
        (m_settings->readInteger(kDrawRefreshSection, kAutoRefreshKey, kDefaultAutoRefresh) != 0)) {
        if (const Status switched =
                m_settings->writeInteger(kDrawRefreshSection, kAutoRefreshKey, autoRefresh ? 1 : 0);
            !switched) {
            Msg::critical(this, switched.error());
            return;
        }
    }
    accept();
}

void SourceListDialog::reject()
{
    if (m_trial)
        m_trial->stop();
    QDialog::reject();
}
