#include "builders/ui/builder_window.h"

#include "common/ui/grid_drawing.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "common/ui/string_grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

using namespace Builders;

namespace {

constexpr int kCellWidth = 22;
constexpr int kCellHeight = 20;
constexpr int kPageLeft = 11;
constexpr int kPageTop = 10;
constexpr int kMinPageWidth = 460;

} // namespace

BuilderWindow::BuilderWindow(const Get_Bmp_Inf &pictures, QWidget *parent)
    : QDialog(parent)
    , m_pictures(pictures)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    rangeCheck = new QCheckBox(QStringLiteral("本级容错："), this);
    rangeCheck->setObjectName(QStringLiteral("Err_Check_Box"));
    rangeBeg = new QSpinBox(this);
    rangeBeg->setObjectName(QStringLiteral("JJi_ECuo_BegValue"));
    rangeEnd = new QSpinBox(this);
    rangeEnd->setObjectName(QStringLiteral("JJi_ECuo_EndValue"));
    for (QSpinBox *s : {rangeBeg, rangeEnd}) {
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setFixedWidth(56);
        s->setEnabled(false);
    }
    rangeLabel = new QLabel(QStringLiteral("至"), this);
    rangeLabel->setObjectName(QStringLiteral("Label12"));
    addButton = new QPushButton(QString::fromUtf8(kAddCaption), this);
    addButton->setObjectName(QStringLiteral("Btn_Add_Tj"));
    closeButton = new QPushButton(QStringLiteral("取消"), this);
    closeButton->setObjectName(QStringLiteral("Btn_Close"));
    for (QPushButton *b : {addButton, closeButton}) {
        b->setAutoDefault(false);
        b->setFixedSize(80, 25);
    }
    rangeCheck->adjustSize();
    rangeLabel->adjustSize();

    statusBar = new QStatusBar(this);
    statusBar->setObjectName(QStringLiteral("Sta_R"));
    statusBar->setSizeGripEnabled(false);
    conditionStatus = new QLabel(conditionStatusText(0), statusBar);
    conditionStatus->setObjectName(QStringLiteral("StatusBar1_0"));
    conditionStatus->setMinimumWidth(120);
    toleranceStatus = new QLabel(toleranceStatusText(0), statusBar);
    toleranceStatus->setObjectName(QStringLiteral("StatusBar1_1"));
    statusBar->addWidget(conditionStatus);
    statusBar->addWidget(toleranceStatus, 1);

    connect(rangeCheck, &QCheckBox::toggled, this, [this](bool on) {
        rangeBeg->setEnabled(on);
        rangeEnd->setEnabled(on);
        Recount_Conditions();
    });
    connect(addButton, &QPushButton::clicked, this, &BuilderWindow::Btn_Add_TjClick);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool BuilderWindow::editing() const
{
    return addButton->text() == QString::fromUtf8(kSaveCaption);
}

QWidget *BuilderWindow::addPage(int kind, const char *name, const QString &tabCaption)
{
    auto *page = new QTabWidget(this);
    page->setObjectName(QLatin1String(name));
    auto *sheet = new QWidget;
    page->addTab(sheet, tabCaption);
    page->hide();
    m_pages[kind].page = page;
    return sheet;
}

void BuilderWindow::addSub(int kind, const SubConditionControls &controls)
{
    m_pages[kind].subs.append(controls);
    const SubConditionControls &s = controls;
    if (s.main) {
        boldWhenChecked(s.main);
        connect(s.main, &QCheckBox::toggled, this, [this, kind] {
            updateEnabling(kind);
            Recount_Conditions();
        });
    }
    if (s.tolerant)
        connect(s.tolerant, &QCheckBox::toggled, this, &BuilderWindow::Recount_Conditions);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(s.keep), static_cast<QAbstractButton *>(s.drop),
                               static_cast<QAbstractButton *>(s.tolerant)})
        if (b)
            boldWhenChecked(b);
    for (QCheckBox *b : s.boxes)
        boldWhenChecked(b);
    updateEnabling(kind);
}

void BuilderWindow::boldWhenChecked(QAbstractButton *button)
{
    auto apply = [button](bool on) {
        QFont f = button->font();
        f.setBold(on);
        button->setFont(f);
    };
    apply(button->isChecked());
    QObject::connect(button, &QAbstractButton::toggled, button, apply);
}

void BuilderWindow::enableSub(const SubConditionControls &s, bool on)
{
    for (QWidget *w :
         {static_cast<QWidget *>(s.keep), static_cast<QWidget *>(s.drop), static_cast<QWidget *>(s.tolerant),
          static_cast<QWidget *>(s.grid), static_cast<QWidget *>(s.edit), static_cast<QWidget *>(s.periods)})
        if (w)
            w->setEnabled(on);
    for (QCheckBox *b : s.boxes)
        b->setEnabled(on);
    for (QWidget *w : s.valueWidgets)
        w->setEnabled(on);
}

void BuilderWindow::updateEnabling(int kind)
{
    for (const SubConditionControls &s : m_pages[kind].subs)
        enableSub(s, s.main && s.main->isChecked());
}

StringGrid *BuilderWindow::makeValueGrid(const char *name, int cols, int rows, int upper, QWidget *parent)
{
    auto *grid = new StringGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setFixedRows(0);
    grid->setFixedCols(0);
    grid->setRowCount(rows);
    grid->setColCount(cols);
    grid->setDefaultColWidth(kCellWidth);
    grid->setDefaultRowHeight(kCellHeight);
    grid->setSelectionVisible(false);
    grid->setDefaultDrawing(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFocusPolicy(Qt::NoFocus);
    Fill_Value_Grid(grid, QStringLiteral("N"), upper);
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(grid->gridExtent() + QSize(frame, frame));
    grid->setDrawCell([this, grid](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState) {
        drawValueCell(grid, p, row, col, rect);
    });
    // Tj_02_Grid_1SelectCell: a click swaps the cell's mark.
    connect(grid, &StringGrid::cellClicked, this, [grid](int row, int col) {
        const QString &text = grid->cell(row, col);
        if (text.isEmpty())
            return;
        grid->setCell(row, col,
                      (text.startsWith(u'Y') ? QStringLiteral("N") : QStringLiteral("Y")) + text.mid(1));
    });
    return grid;
}

void BuilderWindow::Fill_Value_Grid(StringGrid *grid, const QString &mark, int upper)
{
    GridData &data = grid->data();
    bool stopped = false;
    for (int r = 0; r < data.rowCount(); ++r) {
        for (int c = 0; c < data.colCount(); ++c) {
            const int value = c + r * 15;
            stopped = stopped || (upper >= 0 && value > upper);
            data.setCell(r, c, stopped ? QString() : mark + QString::number(value));
        }
    }
    grid->dataChanged();
}

void BuilderWindow::drawValueCell(StringGrid *grid, QPainter &painter, int row, int col, const QRect &rect)
{
    painter.fillRect(rect, grid->palette().base());
    const QString &text = grid->cell(row, col);
    if (text.isEmpty())
        return;
    if (const QPixmap *picture = m_pictures.loaded(text)) {
        painter.drawPixmap(rect.topLeft() + QPoint(1, 1), *picture);
        return;
    }
    // Without the picture the choice must still show.
    painter.setPen(text.startsWith(u'Y') ? QColor(200, 0, 0) : QColor(128, 128, 128));
    painter.drawText(rect, Qt::AlignCenter, text.mid(1));
}

void BuilderWindow::prepareNew(int kind, const QString &caption, const ConditionList &rows)
{
    m_rows = rows;
    m_editRow = -1;
    m_written.reset();
    setWindowTitle(caption);
    Setup_For_Kind(kind);
    addButton->setText(QString::fromUtf8(kAddCaption));
}

void BuilderWindow::prepareEdit(int kind, const ConditionList &rows, int row)
{
    m_rows = rows;
    m_editRow = row;
    m_written.reset();
    setWindowTitle(kindName(kind));
    Setup_For_Kind(kind);
    if (row >= 0 && row < rows.size())
        Load_Condition(rows.at(row));
    addButton->setText(QString::fromUtf8(kSaveCaption));
}

void BuilderWindow::Setup_For_Kind(int kind)
{
    if (!m_pages.contains(kind))
        return;
    for (auto it = m_pages.begin(); it != m_pages.end(); ++it)
        it->page->setVisible(it.key() == kind);
    QTabWidget *page = m_pages[kind].page;
    page->adjustSize();
    // Wide enough for the bottom row (本级容错 and the two buttons).
    page->resize(page->sizeHint().expandedTo(QSize(kMinPageWidth, 0)));
    page->move(kPageLeft, kPageTop);
    const bool range = kindSpec(kind) && kindSpec(kind)->hasRange();
    for (QWidget *w : {static_cast<QWidget *>(rangeCheck), static_cast<QWidget *>(rangeBeg),
                       static_cast<QWidget *>(rangeEnd), static_cast<QWidget *>(rangeLabel)})
        w->setVisible(range);
    m_kind = kind;
    setFixedSize(page->width() + 30, page->height() + 120);
    FormResize();
    Recount_Conditions();
}

void BuilderWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void BuilderWindow::FormResize()
{
    // The bottom row stays at the bottom whatever the page's height.
    const int h = height();
    const int w = width();
    rangeCheck->move(kPageLeft, h - 96);
    rangeBeg->move(rangeCheck->x() + rangeCheck->width() + 4, h - 98);
    rangeLabel->move(rangeBeg->x() + rangeBeg->width() + 6, h - 92);
    rangeEnd->move(rangeLabel->x() + rangeLabel->width() + 6, h - 98);
    addButton->move(w - 195, h - 100);
    closeButton->move(w - 110, h - 100);
    const int barHeight = statusBar->sizeHint().height();
    statusBar->setGeometry(0, h - barHeight, w, barHeight);
}

void BuilderWindow::showEvent(QShowEvent *event)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (editing())
        Recount_Conditions();
    QDialog::showEvent(event);
}

void BuilderWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

Choices BuilderWindow::choices() const
{
    Choices c;
    c.kind = m_kind;
    const KindPage page = m_pages.value(m_kind);
    for (const SubConditionControls &s : page.subs) {
        SubChoice sub;
        sub.checked = s.main && s.main->isChecked();
        sub.keep = !s.keep || s.keep->isChecked();
        sub.tolerant = s.tolerant && s.tolerant->isChecked();
        if (s.grid)
            sub.values = Collect_Y_Cells(*s.grid, QStringLiteral(" "));
        else if (s.edit)
            sub.values = s.edit->text();
        else if (s.periods)
            sub.values = s.periods->currentText();
        for (QCheckBox *b : s.boxes)
            sub.boxes.append(b->isChecked());
        c.subs.append(sub);
    }
    if (page.category)
        c.category = page.category->currentIndex();
    c.rangeOn = rangeCheck->isChecked();
    c.rangeBeg = rangeBeg->value();
    c.rangeEnd = rangeEnd->value();
    readExtraChoices(c);
    return c;
}

void BuilderWindow::showChoices(const Choices &c)
{
    if (c.kind != m_kind)
        return;
    KindPage &page = m_pages[m_kind];
    for (int i = 0; i < page.subs.size() && i < c.subs.size(); ++i) {
        const SubConditionControls &s = page.subs.at(i);
        const SubChoice &sub = c.subs.at(i);
        for (int b = 0; b < s.boxes.size() && b < sub.boxes.size(); ++b)
            s.boxes.at(b)->setChecked(sub.boxes.at(b));
        if (s.grid)
            Mark_Y_Cells(*s.grid, sub.values);
        if (s.edit)
            s.edit->setText(sub.values);
        if (s.periods)
            s.periods->setCurrentText(sub.values);
        if (s.keep && s.drop)
            (sub.keep ? s.keep : s.drop)->setChecked(true);
        if (s.tolerant)
            s.tolerant->setChecked(sub.tolerant);
        if (s.main)
            s.main->setChecked(sub.checked);
    }
    if (page.category && c.category >= 0 && c.category < page.category->count())
        page.category->setCurrentIndex(c.category);
    if (kindSpec(m_kind) && kindSpec(m_kind)->hasRange()) {
        rangeCheck->setChecked(c.rangeOn);
        rangeBeg->setValue(c.rangeBeg);
        rangeEnd->setValue(c.rangeEnd);
    }
    showExtraChoices(c);
    updateEnabling(m_kind);
    Recount_Conditions();
}

void BuilderWindow::Load_Condition(const ConditionRow &row)
{
    Choices c = choices();
    Builders::Load_Condition(c, row);
    showChoices(c);
    Recount_Conditions();
}

void BuilderWindow::Recount_Conditions()
{
    const Counts counts = Builders::Recount_Conditions(choices());
    conditionStatus->setText(conditionStatusText(counts.n));
    toleranceStatus->setText(toleranceStatusText(counts.m));
}

void BuilderWindow::Btn_Add_TjClick()
{
    const Choices c = choices();
    // The panels are what the user sees, so they are what is written.
    const Counts counts{countFromStatusText(conditionStatus->text()),
                        countFromStatusText(toleranceStatus->text())};
    const Written w = writeRow({c, counts, windowTitle(), m_rows, editing() ? m_editRow : -1});
    if (!w.row) {
        Msg::info(this, w.refusal.text, w.refusal.caption);
        return;
    }
    m_written = w.row;
    accept();
}
