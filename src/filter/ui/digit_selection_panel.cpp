/*
 * Lets the user pick digits for the hundreds, tens and units of a number, together with a bet
 * type. Each position has a 2 x 5 grid whose cell texts are the selection itself: "Y7" is a chosen
 * 7 and "N7" one not chosen. Clicks, the combo of quick selections and the two buttons for all
 * digits rewrite those texts, while drawing and selectedDigits() read them. The bet button only
 * emits betsRequested; the digits and the type are then available from selectedDigits() and
 * betType().
 */
#include "filter/ui/digit_selection_panel.h"

#include "common/ui/grid_drawing.h"
#include "common/ui/named_button.h"
#include "common/ui/picture_sets.h"
#include "common/ui/string_grid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

DigitSelectionPanel::DigitSelectionPanel(const Get_Bmp_Inf &valuePictures, QWidget *parent)
    : QGroupBox(QStringLiteral("选号"), parent)
    , m_valuePictures(valuePictures)
{
    setObjectName(QStringLiteral("GroupBox9"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    v->setSpacing(3);

    // Grids and combos must exist before the loop below, which reaches them by position through
    // gridOf() and quickSelectionOf().
    m_hundredsGrid = buildDigitGrid("Grid_B");
    m_tensGrid = buildDigitGrid("Grid_S");
    m_unitsGrid = buildDigitGrid("Grid_G");
    m_hundredsQuickSelection = new QComboBox;
    m_hundredsQuickSelection->setObjectName(QStringLiteral("Bai_Box_Style"));
    m_tensQuickSelection = new QComboBox;
    m_tensQuickSelection->setObjectName(QStringLiteral("Shi_Box_Style"));
    m_unitsQuickSelection = new QComboBox;
    m_unitsQuickSelection->setObjectName(QStringLiteral("Ge_Box_Style"));
    const QString captions[3] = {QStringLiteral("百位："), QStringLiteral("十位："),
                                 QStringLiteral("个位：")};
    for (int pos = 0; pos < 3; ++pos) {
        QComboBox *box = quickSelectionOf(pos);
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(new QLabel(captions[pos]));
        box->addItems(quickSelectionItems());
        box->setMaxVisibleItems(16);
        box->setFixedWidth(66);
        row->addWidget(box);
        row->addStretch();
        v->addLayout(row);
        v->addWidget(gridOf(pos));
        if (pos < 2)
            v->addSpacing(4);
        // activated fires only when the user picks an item. The setCurrentIndex(0) calls in
        // flipDigitCell() and setAllDigits() therefore do not come back here and overwrite the
        // grid.
        connect(box, &QComboBox::activated, this, [this, pos](int item) { applyQuickSelection(pos, item); });
    }

    m_selectAllButton = namedButton(QStringLiteral("全选"), "B_All", this);
    m_clearAllButton = namedButton(QStringLiteral("全清"), "B_nulAll", this);
    connect(m_selectAllButton, &QPushButton::clicked, this, [this] { setAllDigits(true); });
    connect(m_clearAllButton, &QPushButton::clicked, this, [this] { setAllDigits(false); });
    auto *allRow = new QHBoxLayout;
    allRow->setSpacing(4);
    allRow->addWidget(m_selectAllButton);
    allRow->addWidget(m_clearAllButton);
    v->addSpacing(4);
    v->addLayout(allRow);

    auto *typeGroup = new QGroupBox(QStringLiteral("投注类型"), this);
    typeGroup->setObjectName(QStringLiteral("GroupBox_TzType"));
    auto *tv = new QVBoxLayout(typeGroup);
    tv->setContentsMargins(6, 4, 6, 4);
    tv->setSpacing(2);
    m_group3Radio = new QRadioButton(QStringLiteral("组3直选"), typeGroup);
    m_group3Radio->setObjectName(QStringLiteral("Tz_L_1"));
    m_group6Radio = new QRadioButton(QStringLiteral("组6直选"), typeGroup);
    m_group6Radio->setObjectName(QStringLiteral("Tz_L_2"));
    m_allCombinationsRadio = new QRadioButton(QStringLiteral("所有组合"), typeGroup);
    m_allCombinationsRadio->setObjectName(QStringLiteral("Tz_L_3"));
    // Checked before the toggled connections exist, so no signal sets the bold font; the direct
    // call of updateBetTypeFonts() after the loop does it.
    m_allCombinationsRadio->setChecked(true);
    for (QRadioButton *r : {m_group3Radio, m_group6Radio, m_allCombinationsRadio}) {
        tv->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] { updateBetTypeFonts(); });
    }
    updateBetTypeFonts();
    v->addWidget(typeGroup);

    m_betButton = namedButton(QStringLiteral("投注"), "Tou_Zhu_Btn", this);
    m_betButton->setMinimumHeight(28);
    connect(m_betButton, &QPushButton::clicked, this, &DigitSelectionPanel::betsRequested);
    v->addWidget(m_betButton);
    v->addStretch();

    // One grid stands for all three, since buildDigitGrid() gives them the same size.
    setFixedWidth(m_hundredsGrid->width() + 26);
}

StringGrid *DigitSelectionPanel::buildDigitGrid(const char *name)
{
    auto *grid = new StringGrid;
    grid->setObjectName(QLatin1String(name));
    grid->setFixedRows(0);
    grid->setFixedCols(0);
    grid->setRowCount(2);
    grid->setColCount(5);
    grid->setDefaultColWidth(22);
    grid->setDefaultRowHeight(20);
    grid->setSelectionVisible(false);
    // With default drawing off, drawDigitCell() has to paint the whole cell, background included.
    grid->setDefaultDrawing(false);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setFocusPolicy(Qt::NoFocus);
    // Fill_Digit_Grid: every digit selected.
    for (int r = 0; r < 2; ++r) {
        // The digit follows from the position, c + 5 * r: the first row holds 0 to 4, and row 1,
        // column 2 holds "Y7".
        for (int c = 0; c < 5; ++c)
            grid->data().setCell(r, c, QStringLiteral("Y") + QString::number(c + 5 * r));
    }
    // The cells were filled directly through data(), so the grid is told once after all ten are
    // set.
    grid->dataChanged();
    // The frame takes space on both sides, hence twice its width. With the scroll bars off, a
    // smaller widget would cut off cells that could not be scrolled to.
    const int frame = 2 * grid->frameWidth();
    grid->setFixedSize(grid->gridExtent() + QSize(frame, frame));
    grid->setDrawCell([this, grid](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState) {
        drawDigitCell(grid, p, row, col, rect);
    });
    connect(grid, &StringGrid::cellClicked, this,
            [this, grid](int row, int col) { flipDigitCell(grid, row, col); });
    return grid;
}

void DigitSelectionPanel::updateBetTypeFonts()
{
    // A change of type toggles two buttons, the old one and the new one. Setting the font of all
    // three each time keeps exactly the checked one bold, whichever signal comes first.
    for (QRadioButton *r : {m_group3Radio, m_group6Radio, m_allCombinationsRadio}) {
        if (!r)
            continue;
        QFont f = r->font();
        f.setBold(r->isChecked());
        r->setFont(f);
    }
}

StringGrid *DigitSelectionPanel::gridOf(int position) const
{
    // Positions are 0 for hundreds, 1 for tens and 2 for units, here and in quickSelectionOf().
    // Any other value gives null, which callers taking a position from outside have to test.
    switch (position) {
    case 0: return m_hundredsGrid;
    case 1: return m_tensGrid;
    case 2: return m_unitsGrid;
    default: return nullptr;
    }
}

QComboBox *DigitSelectionPanel::quickSelectionOf(int position) const
{
    QComboBox *const boxes[3] = {m_hundredsQuickSelection, m_tensQuickSelection, m_unitsQuickSelection};
    return position >= 0 && position < 3 ? boxes[position] : nullptr;
}

void DigitSelectionPanel::drawDigitCell(StringGrid *grid, QPainter &painter, int row, int col,
                                        const QRect &rect)
{
    painter.fillRect(rect, grid->palette().base());
    const QString &text = grid->cell(row, col);
    if (text.isEmpty())
        return;
    // The picture is looked up by the full cell text, so the chosen and the unchosen state of a
    // digit have separate keys, such as "Y7" and "N7".
    const QPixmap picture = m_valuePictures.picture(text);
    if (!picture.isNull()) {
        painter.drawPixmap(rect.topLeft() + QPoint(1, 1), picture);
        return;
    }
    // Without the picture the choice must still show.
    const bool chosen = text.startsWith(u'Y');
    painter.setPen(chosen ? QColor(200, 0, 0) : QColor(128, 128, 128));
    // mid(1) drops the leading letter, so the fallback shows just the digit, red when chosen and
    // grey when not.
    painter.drawText(rect, Qt::AlignCenter, text.mid(1));
}

void DigitSelectionPanel::flipDigitCell(StringGrid *grid, int row, int col)
{
    const QString &text = grid->cell(row, col);
    if (text.isEmpty())
        return;
    // Only the letter changes and the digit stays: "Y7" becomes "N7", and the next click brings
    // "Y7" back. The new text is complete before setCell() replaces the old one that text may
    // refer to.
    grid->setCell(row, col,
                  (text.startsWith(u'Y') ? QStringLiteral("N") : QStringLiteral("Y")) + text.mid(1));
    // The grid no longer shows the quick selection its combo names.
    for (int position = 0; position < 3; ++position)
        if (gridOf(position) == grid)
            quickSelectionOf(position)->setCurrentIndex(0);
}

QString DigitSelectionPanel::selectedDigits(int position) const
{
    const StringGrid *grid = gridOf(position);
    // An unknown position gives an empty result, like a position without a chosen digit.
    return grid ? Collect_Y_Cells(*grid, QString()) : QString();
}

void DigitSelectionPanel::setAllDigits(bool select)
{
    const QString words = select ? digitWords(QStringLiteral("0123456789")) : QString();
    for (StringGrid *g : {m_hundredsGrid, m_tensGrid, m_unitsGrid})
        Mark_Y_Cells(*g, words);
    // The grids were just changed without the combos, so these return to their first item, as
    // after a single click on a cell.
    for (int position = 0; position < 3; ++position)
        quickSelectionOf(position)->setCurrentIndex(0);
}

void DigitSelectionPanel::applyQuickSelection(int position, int item)
{
    StringGrid *grid = gridOf(position);
    if (!grid || item < 0 || item >= quickSelectionItems().size())
        return;
    // The digits chosen now are passed along with the item, so they have to be read before
    // Mark_Y_Cells() rewrites the grid.
    const QString digits = quickSelectionDigits(quickSelectionItems().at(item), selectedDigits(position));
    Mark_Y_Cells(*grid, digitWords(digits));
}

BetType DigitSelectionPanel::betType() const
{
    // Radio buttons with the same parent exclude one another, so two tests are enough and what
    // remains is all combinations, the choice set at the start.
    if (m_group3Radio->isChecked())
        return BetType::Group3;
    if (m_group6Radio->isChecked())
        return BetType::Group6;
    return BetType::All;
}
