#include "tracking/ui/scheme_tracking_window.h"

#include "common/ui/table_list.h"

#include "common/file_names.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "session/session.h"
#include "tracking/scheme_tracker.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using Tracking::SchemeFigures;

namespace {

const QColor kMissedFill(255, 228, 228);
const QColor kMissedText(200, 0, 0);
const QColor kFailedText(150, 150, 150);
const QColor kBetterText(0, 120, 0);

QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

SchemeTrackingWindow::SchemeTrackingWindow(Session &session, SchemeTracker &tracker, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_tracker(tracker)
{
    setObjectName(QStringLiteral("TF_FangAnGenZong"));
    setWindowTitle(QStringLiteral("方案跟踪"));
    setModal(false);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);

    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_lotteryLabel = new QLabel(this);
    m_lotteryLabel->setObjectName(QStringLiteral("lotteryLabel"));
    m_lotteryLabel->setTextFormat(Qt::PlainText);
    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("stateLabel"));
    m_stateLabel->setTextFormat(Qt::PlainText);
    m_stateLabel->setWordWrap(true);
    top->addWidget(m_lotteryLabel);
    top->addWidget(m_stateLabel, 1);
    layout->addLayout(top);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->setChildrenCollapsible(false);
    m_schemeTable = newFigureTable(QStringLiteral("schemeTable"), Tracking::tableCaptions(), split);
    auto *lower = new QWidget(split);
    auto *lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    m_recentLabel = new QLabel(
        QStringLiteral("选中一个方案，这里列出它最近 %1 期的结果。").arg(Tracking::kShortDraws), lower);
    m_recentLabel->setObjectName(QStringLiteral("recentLabel"));
    m_recentLabel->setTextFormat(Qt::PlainText);
    m_recentTable = newFigureTable(QStringLiteral("recentTable"), Tracking::recentCaptions(), lower);
    lowerLayout->addWidget(m_recentLabel);
    lowerLayout->addWidget(m_recentTable, 1);
    split->addWidget(m_schemeTable);
    split->addWidget(lower);
    split->setSizes({220, 300});
    layout->addWidget(split, 1);

    auto *bottom = new QHBoxLayout;
    m_addButton = button(QStringLiteral("添加方案..."), "addButton", this);
    m_removeButton = button(QStringLiteral("移除"), "removeButton", this);
    m_backtestButton = button(QStringLiteral("回测"), "backtestButton", this);
    m_betButton = button(QStringLiteral("投注"), "betButton", this);
    m_exportTextButton = button(QStringLiteral("导出文本"), "exportTextButton", this);
    m_exportExcelButton = button(QStringLiteral("导出Excel"), "exportExcelButton", this);
    m_closeButton = button(QStringLiteral("关闭"), "closeButton", this);
    m_backtestButton->setToolTip(QStringLiteral("把这个方案导入过滤窗口并回测"));
    m_betButton->setToolTip(QStringLiteral("把这个方案导入过滤窗口"));
    connect(m_addButton, &QPushButton::clicked, this, &SchemeTrackingWindow::addFromFile);
    connect(m_removeButton, &QPushButton::clicked, this, &SchemeTrackingWindow::removeSelected);
    connect(m_backtestButton, &QPushButton::clicked, this, &SchemeTrackingWindow::backtestSelected);
    connect(m_betButton, &QPushButton::clicked, this, &SchemeTrackingWindow::betSelected);
    connect(m_exportTextButton, &QPushButton::clicked, this, &SchemeTrackingWindow::exportText);
    connect(m_exportExcelButton, &QPushButton::clicked, this, &SchemeTrackingWindow::exportExcel);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);
    for (QPushButton *b : {m_addButton, m_removeButton, m_backtestButton, m_betButton})
        bottom->addWidget(b);
    bottom->addStretch(1);
    for (QPushButton *b : {m_exportTextButton, m_exportExcelButton, m_closeButton})
        bottom->addWidget(b);
    layout->addLayout(bottom);

    connect(m_schemeTable, &QTableWidget::itemSelectionChanged, this, [this] {
        showRecent();
        updateButtons();
    });
    connect(&m_tracker, &SchemeTracker::listChanged, this, &SchemeTrackingWindow::showFigures);
    connect(&m_tracker, &SchemeTracker::figuresChanged, this, &SchemeTrackingWindow::showFigures);
    connect(&m_session, &Session::lotteryChanged, this, &SchemeTrackingWindow::showState);
    showFigures();
    resize(960, 600);
}

const SchemeFigures *SchemeTrackingWindow::figuresAt(int index) const
{
    const QList<SchemeFigures> &figures = m_tracker.figures();
    if (index < 0 || index >= figures.size() || index >= m_tracker.schemes().size() ||
        !(figures.at(index).scheme == m_tracker.schemes().at(index)))
        return nullptr;
    return &figures.at(index);
}

void SchemeTrackingWindow::showState()
{
    const LotteryInfo &lottery = m_session.history().lottery;
    m_lotteryLabel->setText(QStringLiteral("彩种：") +
                            (lottery.name.isEmpty() ? QStringLiteral("（未选择）") : lottery.name));
    if (!m_tracker.listError().isEmpty())
        m_stateLabel->setText(m_tracker.listError());
    else if (m_tracker.isRenewing())
        m_stateLabel->setText(QStringLiteral("正在计算..."));
    else if (m_tracker.schemes().isEmpty())
        m_stateLabel->setText(
            QStringLiteral("还没有跟踪的方案：在过滤窗口的“命令”菜单中选“跟踪此方案”，或按“添加方案”。"));
    else
        m_stateLabel->setText(m_tracker.note());
}

void SchemeTrackingWindow::showFigures()
{
    const int selected = selectedScheme();
    const QList<Tracking::TrackedScheme> &schemes = m_tracker.schemes();
    m_schemeTable->clearSelection();
    m_schemeTable->setRowCount(int(schemes.size()));
    for (int i = 0; i < schemes.size(); ++i) {
        const SchemeFigures *f = figuresAt(i);
        QStringList fields(Tracking::ColCount);
        if (f) {
            fields = Tracking::tableFields(*f);
        } else {
            fields[Tracking::ColName] = schemes.at(i).name;
            fields[Tracking::ColLastBets] = QStringLiteral("正在计算...");
        }
        for (int c = 0; c < Tracking::ColCount; ++c) {
            QTableWidgetItem *item = cell(fields.at(c));
            if (c == Tracking::ColName)
                item->setToolTip(QDir::toNativeSeparators(schemes.at(i).path));
            if (f && !f->ok()) {
                item->setForeground(kFailedText);
                item->setToolTip(f->error);
            } else if (f && !f->lastDraw().kept && c == Tracking::ColLastResult) {
                item->setBackground(kMissedFill);
                item->setForeground(kMissedText);
            } else if (f && (c == Tracking::ColShortChance || c == Tracking::ColLongChance)) {
                const double chance =
                    c == Tracking::ColShortChance ? f->shortSummary.chance : f->report.summary.chance;
                item->setToolTip(QStringLiteral("随机选同样多的号码保留这么多期的机会 ") +
                                 Backtest::chanceText(chance));
                if (chance <= 0.05)
                    item->setForeground(kBetterText);
            }
            m_schemeTable->setItem(i, c, item);
        }
    }
    m_schemeTable->resizeColumnsToContents();
    if (selected >= 0 && selected < schemes.size())
        selectScheme(selected);
    else if (!schemes.isEmpty())
        selectScheme(0);
    showRecent();
    showState();
    updateButtons();
}

int SchemeTrackingWindow::selectedScheme() const
{
    const QList<QTableWidgetItem *> items = m_schemeTable->selectedItems();
    return items.isEmpty() ? -1 : items.first()->row();
}

void SchemeTrackingWindow::selectScheme(int index)
{
    if (index >= 0 && index < m_schemeTable->rowCount())
        m_schemeTable->selectRow(index);
}

void SchemeTrackingWindow::showRecent()
{
    const int index = selectedScheme();
    const SchemeFigures *f = figuresAt(index);
    m_recentTable->setRowCount(0);
    if (index < 0) {
        m_recentLabel->setText(
            QStringLiteral("选中一个方案，这里列出它最近 %1 期的结果。").arg(Tracking::kShortDraws));
        return;
    }
    const QString name = m_tracker.schemes().at(index).name;
    if (!f) {
        m_recentLabel->setText(name + QStringLiteral("：正在计算..."));
        return;
    }
    if (!f->ok()) {
        m_recentLabel->setText(name + QStringLiteral("：无法计算，") + f->error);
        return;
    }
    const QList<QStringList> rows = Tracking::recentRows(*f);
    m_recentLabel->setText(QStringLiteral("%1：最近 %2 期").arg(name).arg(rows.size()));
    m_recentTable->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const bool missed = rows.at(r).value(2) != QStringLiteral("中");
        for (int c = 0; c < rows.at(r).size(); ++c) {
            QTableWidgetItem *item = cell(rows.at(r).at(c));
            if (missed) {
                item->setBackground(kMissedFill);
                item->setForeground(kMissedText);
            }
            m_recentTable->setItem(r, c, item);
        }
    }
    m_recentTable->resizeColumnsToContents();
    m_recentTable->scrollToBottom();
}

void SchemeTrackingWindow::updateButtons()
{
    const int index = selectedScheme();
    const SchemeFigures *f = figuresAt(index);
    const bool listOk = m_tracker.listError().isEmpty();
    m_addButton->setEnabled(listOk);
    m_removeButton->setEnabled(listOk && index >= 0);
    m_backtestButton->setEnabled(index >= 0);
    m_betButton->setEnabled(index >= 0);
    m_exportTextButton->setEnabled(f && f->ok());
    m_exportExcelButton->setEnabled(f && f->ok());
}

void SchemeTrackingWindow::addFromFile()
{
    const QString chosen = Dialogs::openFile(this, QStringLiteral("添加跟踪方案"), m_session.dataFolder(),
                                             QStringLiteral("*.ag (*.ag)"));
    if (chosen.isEmpty())
        return;
    if (const Status added = m_tracker.add({Tracking::schemeNameOf(chosen), chosen, {}}); !added)
        Msg::warning(this, added.error());
}

void SchemeTrackingWindow::removeSelected()
{
    const int index = selectedScheme();
    if (index < 0)
        return;
    const QString name = m_tracker.schemes().at(index).name;
    if (!Msg::question(this, QStringLiteral("不再跟踪方案“%1”吗？\n条件文件本身不会删除。").arg(name)))
        return;
    if (const Status removed = m_tracker.remove(index); !removed)
        Msg::warning(this, removed.error());
}

void SchemeTrackingWindow::backtestSelected()
{
    const int index = selectedScheme();
    if (index >= 0)
        emit backtestRequested(m_tracker.schemes().at(index));
}

void SchemeTrackingWindow::betSelected()
{
    const int index = selectedScheme();
    if (index >= 0)
        emit betRequested(m_tracker.schemes().at(index));
}

QString SchemeTrackingWindow::askExportPath(const QString &caption, const QString &fileName,
                                            const QString &filter)
{
    const QString chosen =
        Dialogs::saveFile(this, caption, QDir(m_session.dataFolder()).filePath(fileName), filter);
    if (chosen.isEmpty())
        return {};
    return withDefaultExtension(chosen, QFileInfo(fileName).suffix());
}

void SchemeTrackingWindow::exportText()
{
    const SchemeFigures *f = figuresAt(selectedScheme());
    if (!f || !f->ok())
        return;
    const QString path =
        askExportPath(QStringLiteral("导出文本"), QStringLiteral("方案跟踪_%1.txt").arg(f->scheme.name),
                      QStringLiteral("文本文件 (*.txt)"));
    if (path.isEmpty())
        return;
    const Backtest::Report report = Tracking::exportReport(*f, m_session.history().lottery.name);
    if (const Status written = TextFile::writeLines(path, Backtest::reportLines(report)); !written) {
        Msg::warning(this, written.error());
        return;
    }
    Msg::info(this, QStringLiteral("跟踪结果已导出到：") + QDir::toNativeSeparators(path));
}

void SchemeTrackingWindow::exportExcel()
{
    const SchemeFigures *f = figuresAt(selectedScheme());
    if (!f || !f->ok())
        return;
    const QString path =
        askExportPath(QStringLiteral("导出Excel"), QStringLiteral("方案跟踪_%1.xlsx").arg(f->scheme.name),
                      QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (path.isEmpty())
        return;
    const Backtest::Report report = Tracking::exportReport(*f, m_session.history().lottery.name);
    if (const Status written = Backtest::writeBacktestWorkbook(path, report); !written) {
        Msg::warning(this, written.error());
        return;
    }
    Msg::info(this, QStringLiteral("跟踪结果已导出到：") + QDir::toNativeSeparators(path));
}
