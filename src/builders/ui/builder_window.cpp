#include "builders/ui/builder_window.h"

#include "builders/digit_sets.h"
#include "builders/row_renewal.h"
#include "builders/ui/value_chooser_window.h"
#include "common/ui/centre.h"
#include "common/ui/grid_drawing.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "common/ui/screen_fit.h"
#include "common/ui/string_grid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Builders;

namespace {

constexpr int kCellWidth = 22;
constexpr int kCellHeight = 20;
constexpr int kPageLeft = 11;
constexpr int kPageTop = 10;
constexpr int kMinPageWidth = 460;
// The bottom row (本级容错 and the two buttons) below the page, then the
// status panels right under it.
constexpr int kRowGap = 8;
constexpr int kButtonHeight = 25;
constexpr int kBarGap = 4;

} // namespace

BuilderWindow::BuilderWindow(const Get_Bmp_Inf &pictures, QWidget *parent)
    : QDialog(parent)
    , m_pictures(pictures)
{
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_rangeCheck = new QCheckBox(QStringLiteral("本级容错："), this);
    m_rangeCheck->setObjectName(QStringLiteral("Err_Check_Box"));
    m_rangeBeg = new QSpinBox(this);
    m_rangeBeg->setObjectName(QStringLiteral("JJi_ECuo_BegValue"));
    m_rangeEnd = new QSpinBox(this);
    m_rangeEnd->setObjectName(QStringLiteral("JJi_ECuo_EndValue"));
    for (QSpinBox *s : {m_rangeBeg, m_rangeEnd}) {
        s->setRange(0, 100);
        s->setSingleStep(1);
        s->setFixedWidth(56);
        s->setEnabled(false);
    }
    m_rangeLabel = new QLabel(QStringLiteral("至"), this);
    m_rangeLabel->setObjectName(QStringLiteral("Label12"));
    m_addButton = new QPushButton(QString::fromUtf8(kAddCaption), this);
    m_addButton->setObjectName(QStringLiteral("Btn_Add_Tj"));
    m_closeButton = new QPushButton(QStringLiteral("取消"), this);
    m_closeButton->setObjectName(QStringLiteral("Btn_Close"));
    for (QPushButton *b : {m_addButton, m_closeButton}) {
        b->setAutoDefault(false);
        b->setFixedSize(80, kButtonHeight);
    }
    m_rangeCheck->adjustSize();
    m_rangeLabel->adjustSize();

    m_pageScroll = new QScrollArea(this);
    m_pageScroll->setObjectName(QStringLiteral("PageScroll"));
    m_pageScroll->setFrameShape(QFrame::NoFrame);
    m_pageScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pageHolder = new QWidget;
    m_pageScroll->setWidget(m_pageHolder);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("Sta_R"));
    m_statusBar->setSizeGripEnabled(false);
    m_conditionStatus = new QLabel(conditionStatusText(0), m_statusBar);
    m_conditionStatus->setObjectName(QStringLiteral("StatusBar1_0"));
    m_conditionStatus->setMinimumWidth(120);
    m_toleranceStatus = new QLabel(toleranceStatusText(0), m_statusBar);
    m_toleranceStatus->setObjectName(QStringLiteral("StatusBar1_1"));
    m_statusBar->addWidget(m_conditionStatus);
    m_statusBar->addWidget(m_toleranceStatus, 1);

    connect(m_rangeCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_rangeBeg->setEnabled(on);
        m_rangeEnd->setEnabled(on);
        Recount_Conditions();
    });
    connect(m_addButton, &QPushButton::clicked, this, &BuilderWindow::Btn_Add_TjClick);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

bool BuilderWindow::editing() const
{
    return m_addButton->text() == QString::fromUtf8(kSaveCaption);
}

QWidget *BuilderWindow::addPage(ConditionKind kind)
{
    const ConditionKindFacts &facts = kindFacts(kind);
    auto *page = new QTabWidget(m_pageHolder);
    page->setObjectName(QLatin1String(facts.builderPage));
    auto *sheet = new QWidget;
    page->addTab(sheet, QString::fromUtf16(facts.builderTab));
    page->hide();
    m_pages[kind].page = page;
    return sheet;
}

void BuilderWindow::addSub(ConditionKind kind, const SubConditionControls &controls)
{
    // The order of the calls fixes the index: choices, showChoices and chooseValues pair the n-th
    // controls added here with the n-th sub-condition of the kind. The controls are copied, so
    // pointers set by the caller afterwards would not arrive.
    m_pages[kind].subs.append(controls);
    const SubConditionControls &s = controls;
    if (s.main) {
        boldWhenChecked(s.main);
        // The handler captures the kind and not the controls, since the reference to them ends
        // with this call.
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
    // Brings the new controls in line with their main box, which has sent no signal yet.
    updateEnabling(kind);
}

void BuilderWindow::keepDropTolerant(QWidget *sheet, const QString &keepName, const QString &dropName,
                                     const QString &tolName, QRadioButton *&keep, QRadioButton *&drop,
                                     QCheckBox *&tolerant)
{
    keep = new QRadioButton(QStringLiteral("保留"), sheet);
    keep->setObjectName(keepName);
    drop = new QRadioButton(QStringLiteral("排除"), sheet);
    drop->setObjectName(dropName);
    tolerant = new QCheckBox(QStringLiteral("容错"), sheet);
    tolerant->setObjectName(tolName);
    // Radio buttons under one parent exclude each other unless they are grouped. Without a group
    // per row, choosing 保留 in one sub-condition would clear the choice in another on the same
    // sheet.
    auto *pair = new QButtonGroup(sheet);
    pair->addButton(keep);
    pair->addButton(drop);
    keep->setChecked(true);
}

SubConditionControls BuilderWindow::subRow(QWidget *sheet, const QString &caption, const QString &mainName,
                                           const QString &keepName, const QString &dropName,
                                           const QString &tolName, QLayout *into)
{
    SubConditionControls s;
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    s.main = new QCheckBox(caption, sheet);
    s.main->setObjectName(mainName);
    keepDropTolerant(sheet, keepName, dropName, tolName, s.keep, s.drop, s.tolerant);
    row->addWidget(s.main);
    row->addStretch(1);
    row->addWidget(s.keep);
    row->addWidget(s.drop);
    row->addWidget(s.tolerant);
    if (auto *box = qobject_cast<QBoxLayout *>(into))
        box->addLayout(row);
    return s;
}

namespace {

// Columns of a set of boxes: the 27 ordered words in three blocks of nine,
// short captions in one line, long ones five to a line.
int boxColumns(const QStringList &captions)
{
    if (captions.size() == 27)
        return 9;
    int longest = 0;
    for (const QString &c : captions)
        longest = qMax(longest, int(c.size()));
    // Ten captions of up to four characters share one line; twelve of five characters go eight to
    // a line, twelve of seven characters five to a line. An empty list gives 0 columns, which is
    // harmless only because the caller divides by it inside its loop over the captions.
    if (captions.size() <= 10 && longest <= 4)
        return int(captions.size());
    return longest > 6 ? 5 : 8;
}

} // namespace

void BuilderWindow::buildKindPages(KindBuilder builder,
                                   const std::function<void(ConditionKind kind, QBoxLayout *page)> &extras)
{
    for (const ConditionKindFacts &facts : kConditionKinds) {
        if (facts.builder != builder)
            continue;
        QBoxLayout *page = buildKindPage(facts.kind);
        if (extras)
            extras(facts.kind, page);
        page->addStretch(1);
    }
}

QBoxLayout *BuilderWindow::buildKindPage(ConditionKind kind)
{
    return buildKindPage(kind, PageLook{});
}

QBoxLayout *BuilderWindow::buildKindPage(ConditionKind kind, const PageLook &look)
{
    const char *pageName = kindFacts(kind).builderPage;
    QWidget *sheet = addPage(kind);
    auto *v = new QVBoxLayout(sheet);
    if (look.lineSpacing >= 0)
        v->setSpacing(look.lineSpacing);
    const KindSpec *spec = kindSpec(kind);
    for (int i = 0; spec && i < spec->subs.size(); ++i) {
        const SubSpec &sub = spec->subs.at(i);
        const QString &base = sub.objectName;
        SubConditionControls s = subRow(sheet, sub.name, base, base + QStringLiteral("_1"),
                                        base + QStringLiteral("_2"), base + QStringLiteral("_Err"), v);
        auto *values = new QGridLayout;
        values->setContentsMargins(20, 0, 0, look.valuesBottom);
        if (look.valuesColumnSpacing >= 0)
            values->setHorizontalSpacing(look.valuesColumnSpacing);
        if (look.valuesRowSpacing >= 0)
            values->setVerticalSpacing(look.valuesRowSpacing);
        switch (sub.form) {
        case ValueForm::Grid:
            s.grid = makeValueGrid((QLatin1String(pageName) + QStringLiteral("_Grid")).toLatin1().constData(),
                                   10, 1, -1, sheet);
            values->addWidget(s.grid, 0, 0, Qt::AlignLeft);
            break;
        case ValueForm::Choice: addChoiceValues(s, sub, values, sheet); break;
        case ValueForm::Text:
        case ValueForm::Counted:
            s.edit = new QLineEdit(sheet);
            s.edit->setObjectName(base + QStringLiteral("_Edit"));
            s.edit->setMinimumWidth(sub.form == ValueForm::Counted ? 260 : look.editWidth);
            watchChooserEdit(s.edit, kind, i);
            values->addWidget(s.edit, 0, 0);
            if (sub.form == ValueForm::Counted)
                addCountedValues(s, sub, values, sheet);
            break;
        case ValueForm::Captions: addCaptionValues(s, sub, look, values, sheet); break;
        case ValueForm::GroupType:
        case ValueForm::Recent:
        case ValueForm::Entries: break; // pages of their own
        }
        if (look.addValues)
            look.addValues(i, s, values, sheet);
        v->addLayout(values);
        addSub(kind, s);
    }
    return v;
}

void BuilderWindow::addChoiceValues(SubConditionControls &s, const SubSpec &sub, QGridLayout *values,
                                    QWidget *sheet)
{
    auto *pair = new QButtonGroup(sheet);
    for (int r = 0; r < sub.captions.size(); ++r) {
        auto *radio = new QRadioButton(sub.captions.at(r), sheet);
        radio->setObjectName(sub.objectName + QStringLiteral("_Radio") + QString::number(r + 1));
        pair->addButton(radio);
        s.radios.append(radio);
        s.valueWidgets.append(radio);
        boldWhenChecked(radio);
        values->addWidget(radio, 0, r, Qt::AlignLeft);
    }
    if (!s.radios.isEmpty())
        s.radios.first()->setChecked(true);
    values->setColumnStretch(int(sub.captions.size()), 1);
}

// "出现个数：" with a box per count, and whether a repeated digit counts once.
void BuilderWindow::addCountedValues(SubConditionControls &s, const SubSpec &sub, QGridLayout *values,
                                     QWidget *sheet)
{
    const QString &base = sub.objectName;
    auto *line = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("出现个数："), sheet);
    s.valueWidgets.append(label);
    line->addWidget(label);
    for (int b = 0; b < sub.captions.size(); ++b) {
        auto *box = new QCheckBox(sub.captions.at(b), sheet);
        box->setObjectName(base + QStringLiteral("_Count") + QString::number(b));
        box->setChecked(b == sub.defaultBox);
        s.boxes.append(box);
        line->addWidget(box);
    }
    auto *repeat = new QButtonGroup(sheet);
    s.once = new QRadioButton(QStringLiteral("重复数字算1个"), sheet);
    s.once->setObjectName(base + QStringLiteral("_Once"));
    s.many = new QRadioButton(QStringLiteral("重复数字算多个"), sheet);
    s.many->setObjectName(base + QStringLiteral("_Many"));
    for (QRadioButton *r : {s.once, s.many}) {
        repeat->addButton(r);
        s.valueWidgets.append(r);
        boldWhenChecked(r);
    }
    s.once->setChecked(true);
    line->addSpacing(12);
    line->addWidget(s.once);
    line->addWidget(s.many);
    line->addStretch(1);
    values->addLayout(line, 1, 0);
}

void BuilderWindow::addCaptionValues(SubConditionControls &s, const SubSpec &sub, const PageLook &look,
                                     QGridLayout *values, QWidget *sheet)
{
    const QString &base = sub.objectName;
    const int columns = look.boxColumns > 0 ? look.boxColumns : boxColumns(sub.captions);
    for (int b = 0; b < sub.captions.size(); ++b) {
        auto *box = new QCheckBox(sub.captions.at(b), sheet);
        box->setObjectName(base + QStringLiteral("_Box") + QString::number(b + 1));
        box->setChecked(b == sub.defaultBox);
        s.boxes.append(box);
        values->addWidget(box, b / columns, b % columns);
    }
    if (look.boxesPacked)
        values->setColumnStretch(columns, 1);
}

void BuilderWindow::addSetsPanel(ConditionKind kind, QBoxLayout *into, const QStringList &names,
                                 const QStringList &labels, const char *comboName)
{
    QWidget *sheet = m_pages[kind].page->widget(0);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 6, 0, 0);
    for (int i = 0; i < 3; ++i) {
        line->addWidget(new QLabel(labels.value(i), sheet));
        auto *edit = new QLineEdit(sheet);
        edit->setObjectName(names.value(i));
        edit->setReadOnly(true);
        edit->setFixedWidth(96);
        m_pages[kind].setEdits.append(edit);
        line->addWidget(edit);
        line->addSpacing(6);
    }
    line->addWidget(new QLabel(QStringLiteral("Vennor参数："), sheet));
    auto *combo = new QComboBox(sheet);
    combo->setObjectName(QLatin1String(comboName));
    combo->addItems(categoryNames());
    combo->setCurrentIndex(0);
    m_pages[kind].category = combo;
    line->addWidget(combo);
    line->addStretch(1);
    into->addLayout(line);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, kind] { recomputeSets(kind); });

    auto *basisLine = new QHBoxLayout;
    auto *follow = new QCheckBox(QStringLiteral("随最新开奖更新"), sheet);
    follow->setObjectName(QStringLiteral("Follow_Draws_") + QString::number(kindNumber(kind)));
    follow->setChecked(true);
    follow->setToolTip(
        QStringLiteral("勾选：每次有新的开奖，这一行的码集按最新开奖重新计算，回测也按每期前的开奖重算。\n"
                       "不勾选：这一行固定用现在的码集，过滤和回测都按所写的码集。"));
    auto *basis = new QLabel(sheet);
    basis->setObjectName(QStringLiteral("Sets_Basis_") + QString::number(kindNumber(kind)));
    basis->setStyleSheet(QStringLiteral("color: rgb(22, 77, 137);"));
    basisLine->addWidget(follow);
    basisLine->addSpacing(12);
    basisLine->addWidget(basis);
    basisLine->addStretch(1);
    into->addLayout(basisLine);
    m_pages[kind].follow = follow;
    m_pages[kind].basisLabel = basis;
    // Following means the newest draws' sets; unticked, the sets shown
    // stay as they are.
    connect(follow, &QCheckBox::toggled, this, [this, kind](bool on) {
        if (on)
            recomputeSets(kind);
        showSetsBasis(kind);
    });
}

void BuilderWindow::showSetsBasis(ConditionKind kind)
{
    const KindPage &page = m_pages[kind];
    if (!page.basisLabel)
        return;
    QString text;
    if (page.setsBasis)
        text =
            page.setsBasis->recorded()
                ? QStringLiteral("码集基于 %1 第 %2 期").arg(page.setsBasis->lottery, page.setsBasis->issue)
                : QStringLiteral("码集为原条件所写，未记录期号");
    else if (m_drawGrid && !newestIssue(*m_drawGrid).isEmpty())
        text = QStringLiteral("码集基于第 %1 期").arg(newestIssue(*m_drawGrid));
    page.basisLabel->setText(text);
}

void BuilderWindow::showOwnSets(ConditionKind kind, const ConditionRow &row)
{
    KindPage &page = m_pages[kind];
    if (!page.follow || page.follow->isChecked() || page.setEdits.size() < 3)
        return;
    const std::optional<DigitSets> own = setsOf(row);
    const std::optional<int> category = splitSetsPiece(row.content).category;
    if (!own || (category && *category != page.setsCategory))
        return;
    page.setEdits.at(0)->setText(own->first);
    page.setEdits.at(1)->setText(own->second);
    page.setEdits.at(2)->setText(own->third);
    page.setsBasis = row.basis;
    showSetsBasis(kind);
}

void BuilderWindow::recomputeSets(ConditionKind kind)
{
    KindPage &page = m_pages[kind];
    const SetsKind setsKind = kindFacts(kind).sets;
    if (setsKind == SetsKind::None || page.setEdits.size() < 3 || !page.category || !m_drawGrid)
        return;
    const int category = page.category->currentIndex();
    // Refused: the combo goes back to the category of the sets shown, so
    // that the row written never pairs one category with another's sets.
    const auto refuse = [this, &page](const QString &why) {
        {
            const QSignalBlocker quiet(page.category);
            page.category->setCurrentIndex(page.setsCategory);
        }
        Msg::info(this, why);
    };
    const Result<QStringList> series = drawSeries(*m_drawGrid, category);
    if (!series.ok()) {
        refuse(series.error());
        return;
    }
    const std::optional<Result<DigitSets>> sets = computeSets(setsKind, *series);
    if (!sets) {
        page.setsCategory = category; // 任意位合 before the second draw: no sets yet
        return;
    }
    if (!sets->ok()) {
        refuse(sets->error());
        return;
    }
    page.setEdits.at(0)->setText(sets->value().first);
    page.setEdits.at(1)->setText(sets->value().second);
    page.setEdits.at(2)->setText(sets->value().third);
    page.setsCategory = category;
    page.setsBasis.reset();
    showSetsBasis(kind);
}

void BuilderWindow::watchChooserEdit(QLineEdit *edit, ConditionKind kind, int index)
{
    edit->installEventFilter(this);
    m_chooserEdits.insert(edit, {kind, index});
}

bool BuilderWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The user entering the edit; not focus coming back with the window.
    if (event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason &&
        static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        // The cast pointer serves only as a lookup key and is not dereferenced, so other watched
        // objects simply are not found.
        const auto it = m_chooserEdits.constFind(static_cast<QLineEdit *>(watched));
        // Deferred: a modal run inside the focus change would leave focus
        // half moved.
        if (it != m_chooserEdits.constEnd() && !m_choosing) {
            // Copied out of the map because the iterator must not be relied on once the timer
            // fires. With this as the timer's context, the call is dropped if the window is
            // destroyed first.
            const QPair<ConditionKind, int> at = it.value();
            QTimer::singleShot(0, this, [this, at] { chooseValues(at.first, at.second); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void BuilderWindow::chooseValues(ConditionKind kind, int index)
{
    const KindSpec *spec = kindSpec(kind);
    if (!spec || index < 0 || index >= spec->subs.size() || !m_pages.contains(kind) ||
        index >= m_pages[kind].subs.size() || !m_valueChooser || m_choosing)
        return;
    const SubConditionControls &s = m_pages[kind].subs.at(index);
    if (!s.edit)
        return;
    m_choosing = true;
    const ChooserRange &range = spec->subs.at(index).chooser;
    keepAbove(m_valueChooser, this);
    const QString chosen =
        m_valueChooser->choose(range.start, range.end, range.list, range.pad, s.edit->text());
    giveBackTo(this);
    if (!chosen.isEmpty())
        s.edit->setText(chosen);
    // Away from the edit, so that entering it again opens the chooser.
    if (s.main)
        s.main->setFocus();
    m_choosing = false;
}

QLabel *BuilderWindow::hintLabel(ConditionKind kind, const QString &text, QWidget *sheet)
{
    auto *hint = new QLabel(text, sheet);
    hint->setObjectName(QStringLiteral("Label_Hint_") + QString::number(kindNumber(kind)));
    hint->setStyleSheet(QStringLiteral("color: rgb(22, 77, 137);"));
    return hint;
}

void BuilderWindow::boldWhenChecked(QAbstractButton *button)
{
    auto apply = [button](bool on) {
        QFont f = button->font();
        f.setBold(on);
        button->setFont(f);
    };
    // toggled reports only changes, so a button that is already checked gets its font here.
    apply(button->isChecked());
    QObject::connect(button, &QAbstractButton::toggled, button, apply);
}

void BuilderWindow::enableSub(const SubConditionControls &s, bool on)
{
    // The main box is left out on purpose: it must stay usable to switch the sub-condition on
    // again.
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

void BuilderWindow::updateEnabling(ConditionKind kind)
{
    // Without a main box a sub-condition counts as off and its controls stay disabled.
    for (const SubConditionControls &s : m_pages[kind].subs)
        enableSub(s, s.main && s.main->isChecked());
}

// Each cell holds its mark and its number as one text, "N7" for unchosen and "Y7" for chosen. That
// text is the only record of the choice: clicks change it, drawValueCell paints from it, and
// choices and showChoices read and set it.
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
    // The frame is added on both sides; with the scroll bars off, a smaller size would cut off the
    // last column and row.
    grid->setFixedSize(grid->gridExtent() + QSize(frame, frame));
    grid->setDrawCell([this, grid](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState) {
        drawValueCell(grid, p, row, col, rect);
    });
    // Tj_02_Grid_1SelectCell: a click swaps the cell's mark.
    connect(grid, &StringGrid::cellClicked, this, [grid](int row, int col) {
        // Cells past the grid's upper value are empty and have nothing to mark.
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
            // Numbering moves on by 15 per row whatever the column count, so a grid of several
            // rows counts without gaps or repeats only if it has 15 columns. Row 1, column 2 is
            // 17.
            const int value = c + r * 15;
            // stopped stays set once upper is passed: with 15 columns and upper 27, row 1 is
            // filled up to column 12 and blank after it. A negative upper sets no limit.
            stopped = stopped || (upper >= 0 && value > upper);
            data.setCell(r, c, stopped ? QString() : mark + QString::number(value));
        }
    }
    // The cells were written straight into the grid's data, so the widget has to be told.
    grid->dataChanged();
}

void BuilderWindow::drawValueCell(StringGrid *grid, QPainter &painter, int row, int col, const QRect &rect)
{
    painter.fillRect(rect, grid->palette().base());
    const QString &text = grid->cell(row, col);
    if (text.isEmpty())
        return;
    // The whole cell text, mark included, is the picture's name, so a value has one picture for Y
    // and another for N.
    if (const QPixmap *picture = m_pictures.loaded(text)) {
        painter.drawPixmap(rect.topLeft() + QPoint(1, 1), *picture);
        return;
    }
    // Without the picture the choice must still show.
    painter.setPen(text.startsWith(u'Y') ? QColor(200, 0, 0) : QColor(128, 128, 128));
    painter.drawText(rect, Qt::AlignCenter, text.mid(1));
}

void BuilderWindow::prepareNew(ConditionKind kind, const QString &caption, const ConditionList &rows)
{
    m_rows = rows;
    m_editRow = -1;
    m_written.reset();
    setWindowTitle(caption);
    Setup_For_Kind(kind);
    // A new row is built from the offered sets and follows the draws.
    if (QCheckBox *follow = m_pages[kind].follow)
        follow->setChecked(true);
    if (m_pages.contains(kind)) {
        m_pages[kind].setsBasis.reset();
        showSetsBasis(kind);
    }
    m_addButton->setText(QString::fromUtf8(kAddCaption));
}

void BuilderWindow::prepareEdit(ConditionKind kind, const ConditionList &rows, int row)
{
    m_rows = rows;
    m_editRow = row;
    m_written.reset();
    setWindowTitle(kindName(kind));
    Setup_For_Kind(kind);
    if (m_pages.contains(kind))
        m_pages[kind].setsBasis.reset();
    if (row >= 0 && row < rows.size()) {
        Load_Condition(rows.at(row));
        showOwnSets(kind, rows.at(row));
    }
    m_addButton->setText(QString::fromUtf8(kSaveCaption));
}

void BuilderWindow::Setup_For_Kind(ConditionKind kind)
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
    for (QWidget *w : {static_cast<QWidget *>(m_rangeCheck), static_cast<QWidget *>(m_rangeBeg),
                       static_cast<QWidget *>(m_rangeEnd), static_cast<QWidget *>(m_rangeLabel)})
        w->setVisible(range);
    // The shared 本级容错 controls leave with the kind shown and come back
    // with the kind's own state.
    if (m_pages.contains(m_kind)) {
        KindPage &leaving = m_pages[m_kind];
        leaving.rangeOn = m_rangeCheck->isChecked();
        leaving.rangeBeg = m_rangeBeg->value();
        leaving.rangeEnd = m_rangeEnd->value();
    }
    m_kind = kind;
    m_rangeCheck->setChecked(m_pages[kind].rangeOn);
    m_rangeBeg->setValue(m_pages[kind].rangeBeg);
    m_rangeEnd->setValue(m_pages[kind].rangeEnd);
    // The sets shown are always those of the latest draws.
    recomputeSets(kind);
    // As tall as the page, the bottom row and the status panels need; on a
    // screen without that room, as tall as it has, the page scrolling.
    const QSize content(page->width() + 30, kPageTop + page->height());
    m_pageHolder->resize(content);
    const int below = kRowGap + kButtonHeight + kBarGap + m_statusBar->sizeHint().height();
    QSize size(content.width(), content.height() + below);
    const int room = ScreenFit::room(this).height();
    if (size.height() > room && room > below + 100) {
        size.setHeight(room);
        size.rwidth() += m_pageScroll->verticalScrollBar()->sizeHint().width();
    }
    setFixedSize(size);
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
    // The bottom row stays right above the status panels whatever the
    // page's height.
    const int h = height();
    const int w = width();
    const int barHeight = m_statusBar->sizeHint().height();
    const int row = h - barHeight - kBarGap - kButtonHeight;
    m_rangeCheck->move(kPageLeft, row + 4);
    m_rangeBeg->move(m_rangeCheck->x() + m_rangeCheck->width() + 4, row + 2);
    m_rangeLabel->move(m_rangeBeg->x() + m_rangeBeg->width() + 6, row + 8);
    m_rangeEnd->move(m_rangeLabel->x() + m_rangeLabel->width() + 6, row + 2);
    m_pageScroll->setGeometry(0, 0, w, row - kRowGap);
    m_addButton->move(w - 195, row);
    m_closeButton->move(w - 110, row);
    m_statusBar->setGeometry(0, h - barHeight, w, barHeight);
}

void BuilderWindow::setVisible(bool visible)
{
    // Centred before the show, so that the fit to the screen that every
    // window gets as it is shown (ScreenFit) comes after it.
    if (visible)
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    QDialog::setVisible(visible);
}

void BuilderWindow::showEvent(QShowEvent *event)
{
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
        for (QRadioButton *r : s.radios)
            sub.boxes.append(r->isChecked());
        if (s.once)
            sub.once = s.once->isChecked();
        c.subs.append(sub);
    }
    if (page.setEdits.size() >= 3)
        c.sets = {page.setEdits.at(0)->text(), page.setEdits.at(1)->text(), page.setEdits.at(2)->text()};
    if (page.category)
        c.category = page.category->currentIndex();
    if (page.follow)
        c.follows = page.follow->isChecked();
    c.setsBasis = page.setsBasis;
    c.rangeOn = m_rangeCheck->isChecked();
    c.rangeBeg = m_rangeBeg->value();
    c.rangeEnd = m_rangeEnd->value();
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
        for (int r = 0; r < s.radios.size() && r < sub.boxes.size(); ++r)
            if (sub.boxes.at(r))
                s.radios.at(r)->setChecked(true);
        if (s.once && s.many)
            (sub.once ? s.once : s.many)->setChecked(true);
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
    if (page.follow)
        page.follow->setChecked(c.follows);
    if (kindSpec(m_kind) && kindSpec(m_kind)->hasRange()) {
        m_rangeCheck->setChecked(c.rangeOn);
        m_rangeBeg->setValue(c.rangeBeg);
        m_rangeEnd->setValue(c.rangeEnd);
    }
    showExtraChoices(c);
    updateEnabling(m_kind);
    Recount_Conditions();
}

void BuilderWindow::Load_Condition(const ConditionRow &row)
{
    // Starts from the page's present choices, which already have the right kind and one entry per
    // sub-condition. With a blank Choices, showChoices would find no sub-conditions to set.
    Choices c = choices();
    Builders::loadChoices(c, row);
    showChoices(c);
    Recount_Conditions();
}

void BuilderWindow::Recount_Conditions()
{
    const Counts counts = Builders::Recount_Conditions(choices());
    m_conditionStatus->setText(conditionStatusText(counts.n));
    m_toleranceStatus->setText(toleranceStatusText(counts));
}

void BuilderWindow::Btn_Add_TjClick()
{
    const Choices c = choices();
    // The panels are what the user sees, so they are what is written.
    const Counts counts{countFromStatusText(m_conditionStatus->text()),
                        countFromStatusText(m_toleranceStatus->text())};
    const Written w =
        writeRow({c, counts, windowTitle(), m_rows, editing() ? m_editRow : -1, m_drawGrid, m_lottery});
    if (!w.row) {
        Msg::info(this, w.refusal.text, w.refusal.caption);
        return;
    }
    m_written = w.row;
    accept();
}
