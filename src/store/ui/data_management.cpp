#include "store/ui/data_management.h"

#include "common/http_get.h"
#include "common/text_file.h"
#include "common/ui/msg.h"
#include "common/ui/named_button.h"
#include "common/ui/string_grid.h"
#include "store/draw_management.h"
#include "store/draw_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kHeaderColor(232, 240, 249);
const QColor kIssueColor(228, 236, 247);
const QColor kIssueBorder(144, 180, 228);


} // namespace

TF_DataGL::TF_DataGL(DrawStore *store, QWidget *parent)
    : QDialog(parent)
    , m_store(store)
{
    setObjectName(QStringLiteral("TF_DataGL"));
    setWindowTitle(QStringLiteral("数据管理"));

    View_SG = new StringGrid(this);
    View_SG->setObjectName(QStringLiteral("View_SG"));
    View_SG->setColCount(2);
    View_SG->setRowCount(2);
    View_SG->setFixedRows(1);
    View_SG->setFixedCols(0);
    View_SG->setColWidth(0, 60);
    View_SG->setColWidth(1, 90);
    View_SG->setDefaultRowHeight(20);
    View_SG->setRowSelect(true);
    View_SG->setDefaultDrawing(false);
    View_SG->setDrawCell([this](QPainter &p, int row, int col, const QRect &r, StringGrid::CellState state) {
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        const bool selected = state.testFlag(StringGrid::Selected);
        if (row == 0)
            p.fillRect(r, kHeaderColor);
        else if (col == 0 || selected)
            p.fillRect(r, kIssueColor);
        else
            p.fillRect(r, Qt::white);
        if (row > 0 && col == 0) {
            p.setPen(kIssueBorder);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
        p.setPen(Qt::black);
        p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignVCenter | (row == 0 ? Qt::AlignHCenter : Qt::AlignLeft),
                   View_SG->cell(row, col));
    });
    connect(View_SG, &StringGrid::cellDoubleClicked, this, [this](int row, int) {
        if (row > 0)
            Btn_ChangeClick();
    });

    struct
    {
        const char16_t *text;
        const char *name;
        void (TF_DataGL::*slot)();
    } const actions[] = {
        {u"新增", "Btn_Add", &TF_DataGL::Btn_AddClick},
        {u"修改", "Btn_Change", &TF_DataGL::Btn_ChangeClick},
        {u"删除", "Btn_Delete", &TF_DataGL::Btn_DeleteClick},
        {u"清空", "Btn_Clear", &TF_DataGL::Btn_ClearClick},
        {u"导出", "Btn_Export", &TF_DataGL::Btn_ExportClick},
        {u"导入", "Btn_Import", &TF_DataGL::Btn_ImportClick},
        {u"网上更新", "Btn_Online", &TF_DataGL::Btn_OnlineClick},
    };
    auto *buttons = new QVBoxLayout;
    for (const auto &a : actions) {
        QPushButton *b = namedButton(QString::fromUtf16(a.text), a.name, this);
        connect(b, &QPushButton::clicked, this, a.slot);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    QPushButton *close = namedButton(QStringLiteral("关闭"), "Btn_Close", this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);

    Status_Label = new QLabel(this);
    Status_Label->setObjectName(QStringLiteral("Status_Label"));
    Gauge = new QProgressBar(this);
    Gauge->setRange(0, 100);
    Gauge->hide();
    Wait_Label = new QLabel(QStringLiteral("请稍等......"), this);
    Wait_Label->hide();
    auto *status = new QHBoxLayout;
    status->addWidget(Status_Label);
    status->addWidget(Gauge, 1);
    status->addWidget(Wait_Label);

    auto *grid = new QGridLayout(this);
    grid->addWidget(View_SG, 0, 0);
    grid->addLayout(buttons, 0, 1);
    grid->addLayout(status, 1, 0, 1, 2);
    resize(300, 460);
}

void TF_DataGL::prepare(const LotteryInfo &lottery, const QStringList &draws, const QString &programDir,
                        const QString &dataServer)
{
    m_lottery = lottery;
    m_programDir = programDir;
    m_dataServer = dataServer;
    m_changed = false;
    fill(draws);
}

void TF_DataGL::fill(const QStringList &lines)
{
    const int n = int(lines.size());
    View_SG->setRowCount(std::max(n, 1) + 1);
    GridData &d = View_SG->data();
    d.clearCells();
    d.setCell(0, 0, QStringLiteral("期号"));
    d.setCell(0, 1, QStringLiteral("开奖号码"));
    for (int i = 0; i < n; ++i) {
        const DrawText::DrawLine draw = DrawText::splitLine(lines.at(i));
        d.setCell(i + 1, 0, draw.issue);
        d.setCell(i + 1, 1, draw.number);
    }
    View_SG->dataChanged();
    View_SG->setCurrentCell(View_SG->rowCount() - 1, 0);
    View_SG->scrollToRow(View_SG->rowCount() - 1);
    updateStatus();
}

bool TF_DataGL::isEmpty() const
{
    return View_SG->rowCount() <= 2 && View_SG->cell(1, 0).isEmpty();
}

QString TF_DataGL::currentNumber() const
{
    return View_SG->cell(View_SG->row(), 1);
}

void TF_DataGL::updateStatus()
{
    Status_Label->setText(QStringLiteral("共: ") + QString::number(isEmpty() ? 0 : View_SG->rowCount() - 1) +
                          QStringLiteral(" 期"));
}

QStringList TF_DataGL::drawLines() const
{
    QStringList lines;
    for (int r = 1; r < View_SG->rowCount(); ++r)
        if (!View_SG->cell(r, 0).isEmpty())
            lines.append(View_SG->cell(r, 0) + QLatin1Char(' ') + View_SG->cell(r, 1));
    return lines;
}

void TF_DataGL::Btn_AddClick()
{
    TF_DataAdd dialog(m_store, m_lottery, TF_DataAdd::Mode::Add, this, this);
    if (!isEmpty())
        dialog.prefill(Next_Issue(View_SG->cell(View_SG->rowCount() - 1, 0)));
    dialog.exec();
}

void TF_DataGL::Btn_ChangeClick()
{
    const int row = View_SG->row();
    if (row < 1 || View_SG->cell(row, 0).isEmpty())
        return;
    TF_DataAdd dialog(m_store, m_lottery, TF_DataAdd::Mode::Change, this, this);
    dialog.prefill(View_SG->cell(row, 0), View_SG->cell(row, 1));
    dialog.exec();
    updateStatus();
}

void TF_DataGL::entryStored(bool changeMode, const QString &issue, const QString &number)
{
    int row = View_SG->row();
    if (!changeMode) {
        if (isEmpty()) {
            row = 1;
        } else {
            View_SG->setRowCount(View_SG->rowCount() + 1);
            row = View_SG->rowCount() - 1;
        }
        m_changed = true;
    } else {
        m_changed = true; // the grid now differs from the draws shown in the main window
    }
    View_SG->setCell(row, 0, issue);
    View_SG->setCell(row, 1, number);
    View_SG->setCurrentCell(row, 0);
    View_SG->scrollToRow(row);
    updateStatus();
}

void TF_DataGL::Btn_DeleteClick()
{
    const int row = View_SG->row();
    if (isEmpty() || row < 1)
        return;
    if (const Status deleted = m_store->deleteDraw(m_lottery, View_SG->cell(row, 0), View_SG->cell(row, 1));
        !deleted) {
        Msg::critical(this, deleted.error());
        return;
    }
    GridData &d = View_SG->data();
    for (int r = row; r + 1 < d.rowCount(); ++r) {
        d.setCell(r, 0, d.cell(r + 1, 0));
        d.setCell(r, 1, d.cell(r + 1, 1));
    }
    if (d.rowCount() > 2)
        View_SG->setRowCount(d.rowCount() - 1);
    else
        d.clearRow(1);
    View_SG->dataChanged();
    View_SG->setCurrentCell(std::min(row, View_SG->rowCount() - 1), 0);
    updateStatus();
    m_changed = true;
}

void TF_DataGL::Btn_ClearClick()
{
    if (isEmpty())
        return;
    if (const Status cleared = m_store->clearLottery(m_lottery); !cleared) {
        Msg::critical(this, cleared.error());
        return;
    }
    fill({});
    m_changed = true;
}

void TF_DataGL::Btn_ExportClick()
{
    QString path = Dialogs::saveFile(this, QStringLiteral("导出"), QString(), QStringLiteral("*.txt"));
    if (path.isEmpty())
        return;
    if (!QFileInfo(path).fileName().contains(QLatin1Char('.')))
        path += QStringLiteral(".txt");
    QString error;
    if (!TextFile::writeLines(path, drawLines(), &error))
        Msg::critical(this, error);
}

void TF_DataGL::Btn_ImportClick()
{
    const QString path = Dialogs::openFile(this, QStringLiteral("导入"), QString(), QStringLiteral("*.txt"));
    if (path.isEmpty())
        return;
    if (!Msg::question(this, QStringLiteral("本次导入将覆盖当前数据 确定吗?"), QStringLiteral("询问")))
        return;
    QStringList lines;
    QString error;
    if (!TextFile::readLines(path, lines, &error)) {
        Msg::critical(this, error);
        return;
    }
    importLines(lines, true);
}

void TF_DataGL::importLines(const QStringList &lines, bool replace)
{
    Gauge->setValue(0);
    Gauge->show();
    Wait_Label->show();
    int step = 0;
    const ImportResult r =
        Import_Draws(*m_store, m_lottery, lines, replace, replace ? QStringList() : drawLines(),
                     [this, &step](int percent) {
                         Gauge->setValue(percent);
                         if (step++ % 20 == 0)
                             QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                     });
    Gauge->hide();
    Wait_Label->hide();
    fill(r.lines);
    m_changed = true;
    if (!r.error.isEmpty())
        Msg::info(this, r.error);
}

void TF_DataGL::Btn_OnlineClick()
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    if (m_download)
        return; // one download at a time
    m_download = new HttpGet(m_network, this);
    connect(m_download, &HttpGet::finished, this,
            [this](bool ok, const QByteArray &body, const QString &) { onDownloaded(ok, body); });
    setEnabled(false);
    m_download->get(drawListUrl(m_dataServer, m_lottery.name), kDrawListMaxBytes, kDrawListTimeoutMs);
}

void TF_DataGL::onDownloaded(bool ok, const QByteArray &body)
{
    m_download->deleteLater();
    m_download = nullptr;
    setEnabled(true);
    if (!ok) {
        Msg::info(this, QStringLiteral("无法连接Numyra服务器 可能网站目前无法正常防问!"), QString());
        emit onlineUpdateFinished();
        return;
    }
    const QString lastIssue = isEmpty() ? QString() : View_SG->cell(View_SG->rowCount() - 1, 0);
    QString error;
    const QStringList fresh =
        Select_New_Draws(TextFile::splitLines(TextFile::decode(body)), lastIssue, &error);
    TextFile::writeLines(m_programDir + QStringLiteral("~tmp_m.txt"), fresh);
    if (!error.isEmpty())
        Msg::info(this, error);
    if (!fresh.isEmpty())
        importLines(fresh, false);
    Msg::info(this, QStringLiteral("更新成功"));
    emit onlineUpdateFinished();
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
    Qhao = new QLineEdit(this);
    Qhao->setObjectName(QStringLiteral("Qhao"));
    Qhao->setEnabled(mode == Mode::Add);
    K_Haom = new QLineEdit(this);
    K_Haom->setObjectName(QStringLiteral("K_Haom"));
    K_Haom->setMaxLength(5);
    connect(K_Haom, &QLineEdit::returnPressed, this, &TF_DataAdd::Btn_OkClick);
    auto *ok = namedButton(QStringLiteral("确定"), "Btn_Ok", this);
    auto *cancel = namedButton(QStringLiteral("取消"), "Btn_Cancel", this);
    connect(ok, &QPushButton::clicked, this, &TF_DataAdd::Btn_OkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("期号："), this), 0, 0);
    grid->addWidget(Qhao, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("开奖号码："), this), 1, 0);
    grid->addWidget(K_Haom, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("格式: 1234   (输入后 直接按 Enter)"), this), 2, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
}

void TF_DataAdd::prefill(const QString &issue, const QString &number)
{
    m_prefilled = !issue.isEmpty();
    Qhao->setText(issue);
    K_Haom->setText(number);
    if (m_mode == Mode::Add && m_prefilled)
        setWindowTitle(QStringLiteral("新增"));
    if (m_prefilled)
        K_Haom->setFocus();
}

void TF_DataAdd::Btn_OkClick()
{
    const QString issue = Qhao->text().trimmed();
    const QString number = K_Haom->text().trimmed();
    if (issue.isEmpty() || number.isEmpty()) {
        Msg::info(this, QStringLiteral("请正确输入!"));
        return;
    }
    if (!DrawText::isValidNumber(number, m_lottery.digits)) {
        Msg::info(this, QStringLiteral("奖号位数不正确!"));
        return;
    }
    const Status stored =
        m_mode == Mode::Add
            ? m_store->addDraw(m_lottery, issue, number)
            : m_store->changeDraw(m_lottery, issue, m_owner ? m_owner->currentNumber() : QString(), number);
    if (!stored) {
        // A refused issue (not a whole number) or a database failure: the
        // entry stays in the dialog so nothing typed is lost.
        Msg::info(this, stored.error());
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
        Qhao->setText(Next_Issue(issue));
        K_Haom->clear();
        K_Haom->setFocus();
        return;
    }
    accept();
}
