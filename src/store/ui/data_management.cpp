#include "store/ui/data_management.h"

#include "common/file_names.h"
#include "common/ini_file.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/named_button.h"
#include "common/ui/string_grid.h"
#include "store/draw_management.h"
#include "store/draw_text.h"
#include "store/draw_update.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

const QColor kHeaderColor(232, 240, 249);
const QColor kIssueColor(228, 236, 247);
const QColor kIssueBorder(144, 180, 228);

// A text as wide as the widest of its length: digits are the widest
// characters of an issue, a number or a date.
QString widestDigits(qsizetype count)
{
    return QString(std::max<qsizetype>(count, 1), u'8');
}

} // namespace

TF_DataGL::TF_DataGL(DrawStore *store, IniFile *settings, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("TF_DataGL"));
    setWindowTitle(QStringLiteral("数据管理"));

    buildDrawGrid();
    QVBoxLayout *buttons = buildButtons();
    QHBoxLayout *status = buildStatusRow();

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_drawGrid, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addLayout(status, 1, 0, 1, 2);
    fitColumns(0);
    resize(std::max(300, sizeHint().width()), 460);
}

// The grid of the stored draws, a double click changing one.
void TF_DataGL::buildDrawGrid()
{
    m_drawGrid = new StringGrid(this);
    m_drawGrid->setObjectName(QStringLiteral("View_SG"));
    m_drawGrid->setColCount(ColumnCount);
    m_drawGrid->setRowCount(2);
    m_drawGrid->setFixedRows(1);
    m_drawGrid->setFixedCols(0);
    m_drawGrid->setDefaultRowHeight(20);
    m_drawGrid->setRowSelect(true);
    m_drawGrid->setDefaultDrawing(false);
    m_drawGrid->setDrawCell([this](QPainter &p, int row, int col, const QRect &r,
                                   StringGrid::CellState state) {
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const bool selected = state.testFlag(StringGrid::Selected);
        if (row == 0)
            p.fillRect(r, kHeaderColor);
        else if (col == IssueCol || selected)
            p.fillRect(r, kIssueColor);
        else
            p.fillRect(r, Qt::white);
        if (row > 0 && col == IssueCol) {
            p.setPen(kIssueBorder);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        p.setPen(Qt::black);
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | (row == 0 ? Qt::AlignHCenter : Qt::AlignLeft),
                   m_drawGrid->cell(row, col));
    });
    connect(m_drawGrid, &StringGrid::cellDoubleClicked, this, [this](int row, int) {
        if (row > 0)
            changeSelectedDraw();
    });
}

// The column of buttons, one per command.
QVBoxLayout *TF_DataGL::buildButtons()
{
    struct
    {
        const char16_t *text;
        const char *name;
        void (TF_DataGL::*slot)();
    } const actions[] = {
        {u"新增", "Btn_Add", &TF_DataGL::enterNewDraw},
        {u"修改", "Btn_Change", &TF_DataGL::changeSelectedDraw},
        {u"删除", "Btn_Delete", &TF_DataGL::deleteSelectedDraw},
        {u"清空", "Btn_Clear", &TF_DataGL::clearAllDraws},
        {u"导出", "Btn_Export", &TF_DataGL::exportDraws},
        {u"导入", "Btn_Import", &TF_DataGL::importDraws},
        {u"网上更新", "Btn_Online", &TF_DataGL::downloadNewDraws},
    };
    auto *buttons = new QVBoxLayout;
    for (const auto &a : actions) {
        QPushButton *b = namedButton(QString::fromUtf16(a.text), a.name, this);
        connect(b, &QPushButton::clicked, this, a.slot);
        buttons->addWidget(b);
    }
    QPushButton *sources = namedButton(QStringLiteral("数据源"), "Btn_Sources", this);
    connect(sources, &QPushButton::clicked, this, [this] { emit sourcesRequested(m_lottery, m_dataServer); });
    buttons->addWidget(sources);
    m_stopButton = namedButton(QStringLiteral("停止"), "Btn_Stop", this);
    m_stopButton->hide();
    connect(m_stopButton, &QPushButton::clicked, this, &TF_DataGL::stopUpdate);
    buttons->addWidget(m_stopButton);
    buttons->addStretch();
    QPushButton *close = namedButton(QStringLiteral("关闭"), "Btn_Close", this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);
    return buttons;
}

// The status line: what is stored, and an update's progress.
QHBoxLayout *TF_DataGL::buildStatusRow()
{
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("Status_Label"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("Progress_Bar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->hide();
    m_waitLabel = new QLabel(QStringLiteral("请稍等......"), this);
    m_waitLabel->setObjectName(QStringLiteral("Wait_Label"));
    // What an update is doing can name a long address: the label takes the
    // room there is and never widens the window.
    m_waitLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_waitLabel->setMinimumWidth(0);
    // It shows what the update is reading: sources' addresses from the
    // settings, as they stand.
    m_waitLabel->setTextFormat(Qt::PlainText);
    m_waitLabel->hide();
    auto *status = new QHBoxLayout;
    status->addWidget(m_statusLabel);
    status->addWidget(m_progressBar, 1);
    status->addWidget(m_waitLabel);
    return status;
}

void TF_DataGL::prepare(const DrawHistory &history, const QString &programDir, const QString &dataServer)
{
    m_lottery = history.lottery;
    m_programDir = programDir;
    m_dataServer = dataServer;
    m_changed = false;
    fill(history);
}

void TF_DataGL::fitColumns(qsizetype longestIssue)
{
    // Measured in the grid's bold font: at any scale the captions and the
    // widest contents are shown whole, with the cell's margins and a few
    // pixels to spare for the rounding of a scaled font.
    QFont f = font();
    f.setBold(true);
    const QFontMetrics fm(f);
    const qsizetype issueLength = std::max<qsizetype>(longestIssue, 7); // YYYYNNN
    const struct
    {
        Column col;
        QString caption;
        QString widest;
    } columns[] = {
        {IssueCol, QStringLiteral("期号"), widestDigits(issueLength)},
        {NumberCol, QStringLiteral("开奖号码"), widestDigits(m_lottery.digits)},
        {DateCol, QStringLiteral("日期"), QStringLiteral("8888-88-88")},
        {TestNumberCol, QStringLiteral("试机号"), widestDigits(m_lottery.digits)},
    };
    int total = 0;
    for (const auto &c : columns) {
        const int width = std::max(fm.horizontalAdvance(c.caption), fm.horizontalAdvance(c.widest)) + 4 + 8;
        m_drawGrid->setColWidth(c.col, width);
        total += width + m_drawGrid->gridLineWidth();
    }
    m_drawGrid->setMinimumWidth(total + m_drawGrid->verticalScrollBar()->sizeHint().width() +
                                2 * m_drawGrid->frameWidth());
}

void TF_DataGL::fill(const DrawHistory &history)
{
    const QStringList &lines = history.draws;
    const int n = int(lines.size());
    m_drawGrid->setRowCount(std::max(n, 1) + 1);
    // Issues grow with time; the first and the last are the longest there
    // are but for leading zeros.
    qsizetype longestIssue = 0;
    for (const QString &line : {lines.value(0), lines.value(n - 1)})
        longestIssue = std::max(longestIssue, DrawText::splitLine(line).issue.size());
    fitColumns(longestIssue);
    GridData &d = m_drawGrid->data();
    d.clearCells();
    d.setCell(0, IssueCol, QStringLiteral("期号"));
    d.setCell(0, NumberCol, QStringLiteral("开奖号码"));
    d.setCell(0, DateCol, QStringLiteral("日期"));
    d.setCell(0, TestNumberCol, QStringLiteral("试机号"));
    for (int i = 0; i < n; ++i) {
        const DrawText::DrawLine draw = DrawText::splitLine(lines.at(i));
        d.setCell(i + 1, IssueCol, draw.issue);
        d.setCell(i + 1, NumberCol, draw.number);
        if (history.details.isEmpty())
            continue;
        const DrawDetails known = history.detailsOf(draw.issue);
        if (!known.date.isEmpty())
            d.setCell(i + 1, DateCol, known.date);
        if (!known.testNumber.isEmpty())
            d.setCell(i + 1, TestNumberCol, known.testNumber);
    }
    m_drawGrid->dataChanged();
    m_drawGrid->setCurrentCell(m_drawGrid->rowCount() - 1, 0);
    m_drawGrid->scrollToRow(m_drawGrid->rowCount() - 1);
    updateStatus();
}

bool TF_DataGL::isEmpty() const
{
    return m_drawGrid->rowCount() <= 2 && !m_drawGrid->hasText(1, 0);
}

QString TF_DataGL::currentNumber() const
{
    return m_drawGrid->cell(m_drawGrid->row(), NumberCol);
}

int TF_DataGL::drawCount() const
{
    return isEmpty() ? 0 : m_drawGrid->rowCount() - 1;
}

void TF_DataGL::updateStatus()
{
    m_statusLabel->setText(QStringLiteral("共: ") + QString::number(drawCount()) + QStringLiteral(" 期"));
}

QStringList TF_DataGL::drawLines() const
{
    QStringList lines;
    for (int r = 1; r < m_drawGrid->rowCount(); ++r)
        if (m_drawGrid->hasText(r, IssueCol))
            lines.append(m_drawGrid->cell(r, IssueCol) + QLatin1Char(' ') + m_drawGrid->cell(r, NumberCol));
    return lines;
}

QHash<qint64, DrawDetails> TF_DataGL::shownDetails() const
{
    QHash<qint64, DrawDetails> details;
    for (int r = 1; r < m_drawGrid->rowCount(); ++r) {
        if (!m_drawGrid->hasText(r, DateCol) && !m_drawGrid->hasText(r, TestNumberCol))
            continue;
        if (const Result<qint64> issue = DrawStore::parseIssue(m_drawGrid->cell(r, IssueCol)); issue)
            details.insert(*issue, {m_drawGrid->cell(r, DateCol), m_drawGrid->cell(r, TestNumberCol)});
    }
    return details;
}

DrawHistory TF_DataGL::drawHistory() const
{
    return {m_lottery, drawLines(), shownDetails()};
}

void TF_DataGL::enterNewDraw()
{
    TF_DataAdd dialog(m_store, m_lottery, TF_DataAdd::Mode::Add, this, this);
    if (!isEmpty()) {
        const int last = m_drawGrid->rowCount() - 1;
        dialog.prefill(offeredIssue(m_drawGrid->cell(last, IssueCol), m_drawGrid->cell(last, DateCol),
                                    QDate::currentDate()));
    }
    dialog.exec();
}

void TF_DataGL::changeSelectedDraw()
{
    const int row = m_drawGrid->row();
    if (row < 1 || !m_drawGrid->hasText(row, IssueCol))
        return;
    TF_DataAdd dialog(m_store, m_lottery, TF_DataAdd::Mode::Change, this, this);
    dialog.prefill(m_drawGrid->cell(row, IssueCol), m_drawGrid->cell(row, NumberCol));
    dialog.exec();
    updateStatus();
}

void TF_DataGL::entryStored(bool changeMode, const QString &issue, const QString &number)
{
    int row = m_drawGrid->row();
    if (!changeMode) {
        if (isEmpty()) {
            row = 1;
        } else {
            m_drawGrid->setRowCount(m_drawGrid->rowCount() + 1);
            row = m_drawGrid->rowCount() - 1;
        }
        m_changed = true;
    } else {
        m_changed = true; // the grid now differs from the draws shown in the main window
    }
    // A change keeps the draw's date and test number: only its number
    // changed in the store.
    m_drawGrid->setCell(row, IssueCol, issue);
    m_drawGrid->setCell(row, NumberCol, number);
    m_drawGrid->setCurrentCell(row, 0);
    m_drawGrid->scrollToRow(row);
    updateStatus();
}

void TF_DataGL::deleteSelectedDraw()
{
    const int row = m_drawGrid->row();
    if (isEmpty() || row < 1)
        return;
    if (const Status deleted =
            m_store->deleteDraw(m_lottery, m_drawGrid->cell(row, IssueCol), m_drawGrid->cell(row, NumberCol));
        !deleted) {
        Msg::critical(this, deleted.error());
        return;
    }
    GridData &d = m_drawGrid->data();
    for (int r = row; r + 1 < d.rowCount(); ++r)
        for (int c = 0; c < ColumnCount; ++c)
            d.setCell(r, c, d.cell(r + 1, c));
    if (d.rowCount() > 2)
        m_drawGrid->setRowCount(d.rowCount() - 1);
    else
        d.clearRow(1);
    m_drawGrid->dataChanged();
    m_drawGrid->setCurrentCell(std::min(row, m_drawGrid->rowCount() - 1), 0);
    updateStatus();
    m_changed = true;
}

void TF_DataGL::clearAllDraws()
{
    if (isEmpty())
        return;
    if (!Msg::question(
            this,
            QStringLiteral("将删除 %1 的全部 %2 期开奖数据, 确定吗?").arg(m_lottery.name).arg(drawCount()),
            QStringLiteral("询问"), Msg::Buttons::OkCancel))
        return;
    if (const Status cleared = m_store->clearLottery(m_lottery); !cleared) {
        Msg::critical(this, cleared.error());
        return;
    }
    fill({});
    m_changed = true;
}

void TF_DataGL::exportDraws()
{
    const QString chosen =
        Dialogs::saveFile(this, QStringLiteral("导出"), QString(), QStringLiteral("*.txt"));
    if (chosen.isEmpty())
        return;
    // The extension is added only after the cancel check, since an empty name stands for a
    // cancelled dialog.
    const QString path = withDefaultExtension(chosen, QStringLiteral("txt"));
    if (const Status written = TextFile::writeLines(path, drawLines()); !written)
        Msg::critical(this, written.error());
}

void TF_DataGL::importDraws()
{
    const QString path = Dialogs::openFile(this, QStringLiteral("导入"), QString(), QStringLiteral("*.txt"));
    if (path.isEmpty())
        return;
    // Adding is the default: it keeps every stored draw, typed ones
    // included, and passes the checks of a download.
    const QString newest = isEmpty() ? QString() : m_drawGrid->cell(m_drawGrid->rowCount() - 1, 0);
    // The box's default answer (Enter, or closing it) is "否": 追加.
    const QString replaceText =
        QStringLiteral("用文件中的开奖数据覆盖当前数据吗?\n\n选择「否」(默认) 则追加导入: 只加入文件中") +
        (newest.isEmpty() ? QString() : QStringLiteral("比最新一期 ") + newest + QStringLiteral(" 新的")) +
        QStringLiteral("开奖数据, 已有的数据不变。");
    if (!Msg::question(this, replaceText, QStringLiteral("导入"), Msg::Buttons::YesNo)) {
        // A long file takes a moment to check and store: the window says so
        // before it is busy.
        m_progressBar->setRange(0, 0);
        m_progressBar->show();
        m_waitLabel->show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const DrawUpdateReport report = appendDrawFile(m_lottery, m_store->path(), path);
        m_progressBar->hide();
        m_progressBar->setRange(0, 100);
        m_waitLabel->hide();
        if (!report.added.isEmpty()) {
            reloadDraws();
            m_changed = true;
        }
        showReport(report, QStringLiteral("导入"));
        return;
    }
    if (!Msg::question(this, QStringLiteral("本次导入将覆盖当前数据 确定吗?"), QStringLiteral("询问"),
                       Msg::Buttons::OkCancel))
        return;
    const Result<QStringList> lines = TextFile::readLines(path);
    if (!lines) {
        Msg::critical(this, lines.error());
        return;
    }
    // Before anything is deleted: a file without a draw of the lottery
    // would leave it empty, one with unreadable lines with less than the
    // player thinks.
    const Result<std::optional<QString>> question =
        replacementQuestion(m_lottery, readDrawFile(*lines, m_lottery.digits), drawCount());
    if (!question) {
        Msg::warning(this, question.error(), QStringLiteral("导入"));
        return;
    }
    if (*question && !Msg::question(this, **question, QStringLiteral("询问"), Msg::Buttons::OkCancel))
        return;
    importLines(*lines, true);
}

void TF_DataGL::importLines(const QStringList &lines, bool replace)
{
    m_progressBar->setValue(0);
    m_progressBar->show();
    m_waitLabel->show();
    int step = 0;
    // The rows kept in front keep their dates and test numbers; the text
    // imported has none.
    const QHash<qint64, DrawDetails> kept = replace ? QHash<qint64, DrawDetails>() : shownDetails();
    const ImportResult r =
        importDrawLines(*m_store, m_lottery, lines, replace, drawLines(), [this, &step](int percent) {
            m_progressBar->setValue(percent);
            if (step++ % 20 == 0)
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    m_progressBar->hide();
    m_waitLabel->hide();
    if (r.stored == 0) {
        // Nothing was stored (one transaction), nothing deleted: the grid
        // stays as it is.
        if (r.writeFailed)
            Msg::critical(this, r.error);
        else if (!r.error.isEmpty())
            Msg::info(this, r.error);
        return;
    }
    fill({m_lottery, r.lines, kept});
    m_changed = true;
    if (!r.error.isEmpty())
        Msg::info(this, r.error);
}

void TF_DataGL::downloadNewDraws()
{
    if (m_update && m_update->isRunning())
        return; // one update at a time
    const Result<QList<DrawSource>> sources = sourcesFor(*m_settings, m_lottery.name, m_dataServer);
    if (!sources) {
        Msg::critical(this,
                      sources.error() +
                          QStringLiteral("\n\n请在 数据源 中改正, 或删去 Sys_Set.ini 的 [数据源] 节中 ") +
                          m_lottery.name + QStringLiteral(" 一项以使用默认的数据源。"));
        return;
    }
    if (!m_update) {
        m_update = new DrawUpdate(this);
        connect(m_update, &DrawUpdate::progress, m_waitLabel, &QLabel::setText);
        connect(m_update, &DrawUpdate::finished, this, &TF_DataGL::onUpdateFinished);
    }
    setUpdating(true);
    m_update->start({m_lottery, *sources, m_store->path(), true});
}

void TF_DataGL::reloadDraws()
{
    const Result<DrawHistory> history = Load_Lottery(*m_store, m_lottery);
    if (!history) {
        Msg::critical(this, history.error());
        return;
    }
    fill(*history);
}

void TF_DataGL::stopUpdate()
{
    if (m_update)
        m_update->stop();
}

void TF_DataGL::setUpdating(bool updating)
{
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setEnabled(!updating || b == m_stopButton);
    m_stopButton->setVisible(updating);
    m_waitLabel->setText(QStringLiteral("请稍等......"));
    m_waitLabel->setVisible(updating);
}

void TF_DataGL::onUpdateFinished(const DrawUpdateReport &report)
{
    setUpdating(false);
    emit drawsUpdated(report);
    // Stopped by closing the window: the player has left, nothing to tell.
    if (report.stopped && !isVisible()) {
        emit onlineUpdateFinished();
        return;
    }
    const QString shownNewest =
        isEmpty() ? QString() : m_drawGrid->cell(m_drawGrid->rowCount() - 1, IssueCol);
    if (report.added.isEmpty() && !report.newest.issue.isEmpty() && report.newest.issue != shownNewest) {
        // Another update (the background refresh) stored the draws first.
        reloadDraws();
        m_changed = true;
    }
    if (!report.added.isEmpty()) {
        QStringList lines;
        for (const DrawRecord &d : report.added)
            lines.append(d.issue + QLatin1Char(' ') + d.number);
        // The copy is a convenience; the draws themselves are stored.
        if (const Status copied = TextFile::writeLines(m_programDir + QStringLiteral("~tmp_m.txt"), lines);
            !copied)
            Msg::warning(this, QStringLiteral("无法保存下载的开奖数据副本:\n") + copied.error());
        reloadDraws();
        m_changed = true;
    }
    showReport(report, QStringLiteral("网上更新"));
    emit onlineUpdateFinished();
}

void TF_DataGL::showReport(const DrawUpdateReport &report, const QString &caption)
{
    if (report.failed())
        Msg::warning(this, report.details(), caption);
    else
        Msg::info(this, report.details(), caption);
}

void TF_DataGL::reject()
{
    // Closing the window during an update stops it; what it had not yet
    // stored is not stored.
    stopUpdate();
    QDialog::reject();
}

TF_DataAdd::TF_DataAdd(DrawStore *store, const LotteryInfo &lottery, Mode mode, TF_DataGL *owner,
                       QWidget *parent)
    : QDialog(parent)
    , m_store(store)
    , m_lottery(lottery)
    , m_mode(mode)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("TF_DataAdd"));
    setWindowTitle(mode == Mode::Change ? QStringLiteral("修改") : QStringLiteral("新增奖号"));
    m_issueEdit = new QLineEdit(this);
    m_issueEdit->setObjectName(QStringLiteral("Qhao"));
    m_issueEdit->setEnabled(mode == Mode::Add);
    m_numberEdit = new QLineEdit(this);
    m_numberEdit->setObjectName(QStringLiteral("K_Haom"));
    m_numberEdit->setMaxLength(5);
    connect(m_numberEdit, &QLineEdit::returnPressed, this, &TF_DataAdd::storeDraw);
    auto *ok = namedButton(QStringLiteral("确定"), "Btn_Ok", this);
    auto *cancel = namedButton(QStringLiteral("取消"), "Btn_Cancel", this);
    connect(ok, &QPushButton::clicked, this, &TF_DataAdd::storeDraw);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("期号："), this), 0, 0);
    grid->addWidget(m_issueEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("开奖号码："), this), 1, 0);
    grid->addWidget(m_numberEdit, 1, 1);
    m_hintLabel = new QLabel(entryHint(lottery.digits), this);
    m_hintLabel->setObjectName(QStringLiteral("Hint_Label"));
    grid->addWidget(m_hintLabel, 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
}

void TF_DataAdd::prefill(const QString &issue, const QString &number)
{
    m_prefilled = !issue.isEmpty();
    m_issueEdit->setText(issue);
    m_numberEdit->setText(number);
    if (m_mode == Mode::Add && m_prefilled)
        setWindowTitle(QStringLiteral("新增"));
    if (m_prefilled)
        m_numberEdit->setFocus();
}

void TF_DataAdd::refuse(QLineEdit *field, const QString &message)
{
    Msg::info(this, message);
    field->setFocus();
    field->selectAll();
}

void TF_DataAdd::storeDraw()
{
    const QString issue = m_issueEdit->text().trimmed();
    const QString number = m_numberEdit->text().trimmed();
    if (issue.isEmpty() || number.isEmpty()) {
        refuse(issue.isEmpty() ? m_issueEdit : m_numberEdit, QStringLiteral("请正确输入!"));
        return;
    }
    if (!DrawText::isValidNumber(number, m_lottery.digits)) {
        refuse(m_numberEdit, QStringLiteral("奖号位数不正确!"));
        return;
    }
    const Status stored =
        m_mode == Mode::Add
            ? m_store->addDraw(m_lottery, issue, number)
            : m_store->changeDraw(m_lottery, issue, m_owner ? m_owner->currentNumber() : QString(), number);
    if (!stored) {
        // A refused issue (not a whole number) or a database failure: the
        // entry stays in the dialog so nothing typed is lost.
        refuse(DrawStore::parseIssue(issue) ? m_numberEdit : m_issueEdit, stored.error());
        return;
    }
    m_stored = true;
    m_issue = issue;
    m_number = number;
    if (!m_owner) {
        accept();
        return;
    }
    m_owner->entryStored(m_mode == Mode::Change, issue, number);
    if (m_mode == Mode::Add && m_prefilled) {
        // Ready for the next draw without reopening.
        m_issueEdit->setText(Next_Issue(issue));
        m_numberEdit->clear();
        m_numberEdit->setFocus();
        return;
    }
    accept();
}
