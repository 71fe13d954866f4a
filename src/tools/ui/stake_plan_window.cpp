#include "tools/ui/stake_plan_window.h"

#include "common/file_names.h"
#include "common/ui/fonts.h"
#include "common/ui/msg.h"
#include "common/ui/shell_open.h"
#include "tools/stake_report.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// One slice of the plan loop: the window answers between slices.
constexpr int kSliceMs = 15;

// Makes a combo box that offers common values but accepts typed text. The text is not checked
// here; checkedSettings does that when the value is needed.
QComboBox *editableCombo(const char *name, const QStringList &items, const QString &current, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    // Pressing Enter on a typed value uses it without adding it to the list.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentText(current);
    c->setFixedWidth(90);
    return c;
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Keeps Enter in an input field from pressing a button that merely happens to be auto-default.
    b->setAutoDefault(false);
    b->setMinimumHeight(26);
    return b;
}

// Draws plan cells entirely by itself, without the base class, because colors depend on the
// column, the sign of the profit and whether the row is the last.
class PlanRowDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QAbstractItemModel *model = index.model();
        // Worked out at paint time, so a row loses its last-row colors as soon as another follows
        // it and it is painted again.
        const bool last = index.row() == model->rowCount() - 1;
        // The sign is read from the text of the row's profit cell, so a leading minus there
        // affects the other columns of the row too.
        const bool negative =
            model->index(index.row(), StakePlanWindow::ColProfit).data().toString().startsWith(u'-');
        const QString text = index.data().toString();
        const StakePlanWindow::CellStyle style =
            StakePlanWindow::cellStyle(index.column(), last, negative, text);
        painter->save();
        QRect r = option.rect;
        // Selection takes precedence over the style's background, while the text keeps the style's
        // color and font.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(r, option.palette.highlight().color().lighter(160));
        else if (style.background.isValid())
            painter->fillRect(r, style.background);
        QFont f = Fonts::songPt(style.pointSize, style.bold);
        painter->setFont(f);
        painter->setPen(style.text);
        painter->drawText(r, Qt::AlignCenter, text);
        // The grid lines of the list.
        painter->setPen(QColor(208, 208, 208));
        // Only the bottom and right edges are drawn; neighboring cells supply the other two, so no
        // line is doubled.
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }
};

} // namespace

MultipleDialog::MultipleDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TF_Form1"));
    setWindowTitle(QStringLiteral("请输入倍数"));
    auto *v = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("请输入倍数："), this));
    m_multipleCombo = new QComboBox(this);
    m_multipleCombo->setObjectName(QStringLiteral("Bei_s"));
    m_multipleCombo->setEditable(true);
    m_multipleCombo->setInsertPolicy(QComboBox::NoInsert);
    for (int m = 10; m <= 100; m += 10)
        m_multipleCombo->addItem(QString::number(m));
    // Digits only, and no more than a multiple any plan can use.
    m_multipleCombo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), m_multipleCombo));
    row->addWidget(m_multipleCombo);
    v->addLayout(row);
    auto *buttons = new QHBoxLayout;
    m_okButton = button(QStringLiteral("确定"), "Btn_Ok", this);
    m_cancelButton = button(QStringLiteral("取消"), "Btn_Cancel", this);
    m_okButton->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    v->addLayout(buttons);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

qint64 MultipleDialog::multiple() const
{
    return m_multipleCombo->currentText().toLongLong();
}

// Chooses colors and weight from its arguments alone. The rules run in order and later ones
// override earlier ones, so moving a branch changes the look.
StakePlanWindow::CellStyle StakePlanWindow::cellStyle(int column, bool lastRow, bool negativeProfit,
                                                      const QString &text)
{
    CellStyle s;
    // Returns before the loss colors are applied, so the issue column stays gray in a losing row
    // as well.
    if (column == ColIssue) {
        s.text = QColor(128, 128, 128);
        return s;
    }
    s.bold = true;
    s.text = Qt::black;
    // Marks the whole row at first. The branches below take the pink background back from cost to
    // profit, so it remains in the multiple and rate columns.
    if (negativeProfit) {
        s.background = QColor(255, 128, 128);
        s.text = Qt::blue;
    }
    if (column == ColMultiple) {
        // Undoes the blue text of a losing row but leaves its pink background.
        s.text = Qt::black;
    } else if (column >= ColCost && column <= ColProfit) {
        // Replaces the pink if it was set. The cost column has no text color of its own below, so
        // in a losing row its text stays blue.
        s.background = QColor(231, 237, 254);
        if (column == ColTotal)
            s.text = lastRow ? QColor(Qt::blue) : QColor(0, 128, 0);
        else if (column == ColPrize)
            s.text = lastRow ? QColor(0, 64, 128) : QColor(0, 128, 0);
        else if (column == ColProfit)
            s.text = lastRow ? QColor(189, 0, 0) : QColor(51, 129, 170);
    } else if (column == ColRate && text.size() > 3) {
        // Decided by the length of the text, not its value: "100%" has four characters and turns
        // blue, "10%" has three and does not.
        s.text = Qt::blue;
    }
    return s;
}

StakePlanWindow::StakePlanWindow(std::function<QString()> lotteryName, const QString &dataFolder,
                                 QWidget *parent)
    : QDialog(parent)
    , m_lotteryName(std::move(lotteryName))
    , m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("TForm15"));
    setWindowTitle(QStringLiteral("倍投方案"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *h = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    buildSettings(left);
    buildButtons(left);
    h->addLayout(left);
    buildPlanList(h);
    // Room for every column with the widest plans' numbers.
    m_planList->setMinimumWidth(590);
    resize(900, 500);

    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &StakePlanWindow::runSlice);
    connect(m_queryButton, &QPushButton::clicked, this, [this] { query(); });
    connect(m_stopButton, &QPushButton::clicked, this, &StakePlanWindow::stop);
    connect(m_reportButton, &QPushButton::clicked, this, &StakePlanWindow::exportReport);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_planList, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { changeMultiple(m_planList->indexOfTopLevelItem(item)); });
}

// 倍投方案设置: the cost, prize, starting multiple, issues and profit rate.
void StakePlanWindow::buildSettings(QVBoxLayout *left)
{
    auto *settings = new QGroupBox(QStringLiteral("倍投方案设置"), this);
    auto *grid = new QGridLayout(settings);
    m_costCombo = editableCombo("Cmd_0",
                                {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("8"),
                                 QStringLiteral("12"), QStringLiteral("16"), QStringLiteral("24"),
                                 QStringLiteral("100"), QStringLiteral("200")},
                                QStringLiteral("2"), settings);
    m_prizeCombo =
        editableCombo("Cmd_1", {QStringLiteral("160"), QStringLiteral("320"), QStringLiteral("1000")},
                      QStringLiteral("160"), settings);
    m_startCombo = editableCombo("Bei",
                                 {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
                                  QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10")},
                                 QStringLiteral("1"), settings);
    m_issuesEdit = new QLineEdit(QStringLiteral("15"), settings);
    m_issuesEdit->setObjectName(QStringLiteral("Cmd_2"));
    m_issuesEdit->setFixedWidth(90);
    QStringList rates;
    for (int r = 10; r <= 100; r += 10)
        rates.append(QString::number(r));
    m_rateCombo = editableCombo("Bfb", rates, QStringLiteral("10"), settings);
    const QList<std::pair<QString, QWidget *>> rows = {
        {QStringLiteral("1.当期投入："), m_costCombo},     {QStringLiteral("2.中奖奖金："), m_prizeCombo},
        {QStringLiteral("3. 起始倍数："), m_startCombo},   {QStringLiteral("4. 倍投期数："), m_issuesEdit},
        {QStringLiteral("5.中奖利润率>=："), m_rateCombo},
    };
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(new QLabel(rows[i].first, settings), i, 0);
        grid->addWidget(rows[i].second, i, 1);
        if (i < 2)
            grid->addWidget(new QLabel(QStringLiteral("元"), settings), i, 2);
    }
    left->addWidget(settings);
}

void StakePlanWindow::buildButtons(QVBoxLayout *left)
{
    m_queryButton = button(QStringLiteral("查询"), "Btn_Query", this);
    m_stopButton = button(QStringLiteral("请稍候单击停止.."), "Btn_Stop", this);
    m_stopButton->setVisible(false);
    m_reportButton = button(QStringLiteral("将结果导入Excel 进行打印"), "Btn_Excel", this);
    m_closeButton = button(QStringLiteral("关闭"), "Btn_Close", this);
    for (QPushButton *b : {m_queryButton, m_stopButton, m_reportButton, m_closeButton})
        left->addWidget(b);
    left->addStretch();
}

// The plan, issue by issue.
void StakePlanWindow::buildPlanList(QHBoxLayout *h)
{
    m_planBox = new QGroupBox(QStringLiteral("显示方案信息  双击修改当期投入倍数"), this);
    auto *pv = new QVBoxLayout(m_planBox);
    m_planList = new QTreeWidget(m_planBox);
    m_planList->setObjectName(QStringLiteral("Lv_gxr"));
    m_planList->setRootIsDecorated(false);
    m_planList->setUniformRowHeights(true);
    m_planList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_planList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_planList->setAllColumnsShowFocus(true);
    m_planList->setHeaderLabels({QStringLiteral("期数"), QStringLiteral("倍数"), QStringLiteral("当期投入"),
                                 QStringLiteral("累计投入"), QStringLiteral("中奖奖金"),
                                 QStringLiteral("利润"), QStringLiteral("利润率")});
    m_planList->header()->setSectionsMovable(false);
    m_planList->header()->setDefaultAlignment(Qt::AlignCenter);
    const int widths[ColumnCount] = {46, 76, 80, 96, 96, 90, 80};
    for (int c = 0; c < ColumnCount; ++c)
        m_planList->setColumnWidth(c, widths[c]);
    m_planList->setItemDelegate(new PlanRowDelegate(m_planList));
    pv->addWidget(m_planList);
    h->addWidget(m_planBox, 1);
}

StakePlanWindow::~StakePlanWindow() = default;

QString StakePlanWindow::lotteryName() const
{
    return m_lotteryName ? m_lotteryName() : QString();
}

QString StakePlanWindow::reportTitle() const
{
    return stakeReportTitle(lotteryName());
}

std::optional<StakeSettings> StakePlanWindow::checkedSettings()
{
    const StakeSettingsCheck check =
        checkStakeSettings(m_costCombo->currentText(), m_prizeCombo->currentText(),
                           m_startCombo->currentText(), m_issuesEdit->text(), m_rateCombo->currentText());
    if (check.ok())
        return check.settings;
    if (check.icon == StakeSettingsCheck::Icon::Error)
        Msg::critical(this, check.message, QStringLiteral("提示"));
    else
        Msg::plain(this, check.message);
    switch (check.focus) {
    case StakeSettingsCheck::Field::Cost: m_costCombo->setFocus(); break;
    case StakeSettingsCheck::Field::Prize: m_prizeCombo->setFocus(); break;
    case StakeSettingsCheck::Field::Issues: m_issuesEdit->setFocus(); break;
    case StakeSettingsCheck::Field::Rate: m_rateCombo->setFocus(); break;
    case StakeSettingsCheck::Field::None: break;
    }
    return std::nullopt;
}

bool StakePlanWindow::query()
{
    if (isComputing())
        return false;
    const std::optional<StakeSettings> settings = checkedSettings();
    if (!settings)
        return false;
    m_settings = *settings;
    m_plan.emplace(m_settings);
    m_rows.clear();
    m_planList->clear();
    startLoop(QStringLiteral("正确处理如果时间过长请单击停止..."));
    return true;
}

void StakePlanWindow::startLoop(const QString &caption)
{
    m_closeButton->setVisible(false);
    m_queryButton->setEnabled(false);
    m_reportButton->setEnabled(false);
    m_stopButton->setVisible(true);
    setWindowTitle(caption);
    m_timer.start();
}

void StakePlanWindow::endLoop()
{
    m_timer.stop();
    setWindowTitle(QStringLiteral("投注方案"));
    m_stopButton->setVisible(false);
    m_closeButton->setVisible(true);
    m_queryButton->setEnabled(true);
    m_reportButton->setEnabled(true);
}

// Makes as many attempts as fit into one slice, then returns so the window can handle input. The
// time is looked at between attempts, so a single long attempt can overrun the limit.
void StakePlanWindow::runSlice()
{
    if (!m_plan) {
        endLoop();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kSliceMs) {
        switch (m_plan->attempt()) {
        // No row came of this attempt; the break leaves the switch and the loop tries again.
        case StakePlan::Step::Tried: break;
        case StakePlan::Step::Accepted: appendRow(m_plan->row()); break;
        // Returns from the method, as a break would leave just the switch and go on attempting.
        case StakePlan::Step::Done: endLoop(); return;
        case StakePlan::Step::Overflow:
            // The loop ends before the message: a box that runs its own event loop would otherwise
            // let the timer enter runSlice again.
            endLoop();
            Msg::info(this, QStringLiteral("分析自动停止!"));
            return;
        }
    }
}

void StakePlanWindow::stop()
{
    endLoop();
}

// Accepting, rejecting, Escape and the title bar's close button all lead here, so the computation
// does not go on behind a closed window.
void StakePlanWindow::done(int result)
{
    if (isComputing())
        endLoop();
    QDialog::done(result);
}

void StakePlanWindow::appendRow(const StakeRow &row)
{
    m_rows.append(row);
    auto *item = new QTreeWidgetItem(m_planList);
    Q_UNUSED(item);
    setRowTexts(int(m_rows.size()) - 1, row);
    // The row before was the last one and is drawn so no longer.
    m_planList->viewport()->update();
}

void StakePlanWindow::setRowTexts(int index, const StakeRow &row)
{
    QTreeWidgetItem *item = m_planList->topLevelItem(index);
    const QStringList cells = row.cells();
    for (int c = 0; c < ColumnCount; ++c)
        item->setText(c, cells[c]);
}

void StakePlanWindow::changeMultiple(int row)
{
    if (isComputing() || row < 0 || row >= m_rows.size())
        return;
    if (!m_multipleDialog)
        m_multipleDialog = new MultipleDialog(this);
    if (m_multipleDialog->exec() != QDialog::Accepted)
        return;
    const qint64 v = m_multipleDialog->multiple();
    if (v <= 0)
        return;
    const std::optional<StakeSettings> settings = checkedSettings();
    if (!settings)
        return;
    const qint64 previousTotal = row > 0 ? m_rows[row - 1].total : 0;
    const std::optional<StakeRow> changed = changedStakeRow(*settings, m_rows[row].issue, previousTotal, v);
    if (!changed) {
        Msg::info(this, QStringLiteral("分析自动停止!"));
        return;
    }
    m_settings = *settings;
    m_rows[row] = *changed;
    m_rows.erase(m_rows.begin() + row + 1, m_rows.end());
    while (m_planList->topLevelItemCount() > row + 1)
        delete m_planList->takeTopLevelItem(m_planList->topLevelItemCount() - 1);
    setRowTexts(row, *changed);
    m_plan.emplace(m_settings);
    m_plan->resume(changed->issue + 1, changed->total, v);
    startLoop(QStringLiteral("正在分析请稍等一下"));
}

void StakePlanWindow::exportReport()
{
    if (isComputing())
        return;
    StakeSettings settings = m_settings;
    if (m_rows.isEmpty()) {
        const std::optional<StakeSettings> typed = checkedSettings();
        if (!typed)
            return;
        settings = *typed;
    }
    const QString suggested = QDir(savingFolder(m_dataFolder)).filePath(QStringLiteral("倍投计划表.xlsx"));
    const QString chosen = Dialogs::saveFile(this, QStringLiteral("将结果导入Excel 进行打印"), suggested,
                                             QStringLiteral("Excel 工作簿 (*.xlsx)"));
    if (chosen.isEmpty())
        return;
    const QString path = withDefaultExtension(chosen, QStringLiteral("xlsx"));
    if (const Status written = writeStakeReport(path, lotteryName(), settings, m_rows); !written) {
        Msg::warning(this, written.error());
        return;
    }
    // The file stays where it is written, whether or not a program opens it.
    openFileOrTell(this, path,
                   QStringLiteral("表格程序（如 WPS 表格、LibreOffice Calc 或 Microsoft Excel）"));
}
