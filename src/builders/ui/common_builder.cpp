#include "builders/ui/common_builder.h"

#include "attributes/get_fun_class.h"
#include "builders/entry_lists.h"
#include "common/ui/flag_columns.h"
#include "common/ui/grid_drawing.h"
#include "common/ui/msg.h"
#include "common/ui/string_grid.h"
#include "common/ui/table_list.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <string>

using namespace Builders;
using K = ConditionKind;

namespace {

// Cell values are passed to Mark_Y_Cells as words separated by single spaces; sumWords builds its
// lists in the same form.
const QString kDigits = QStringLiteral("0 1 2 3 4 5 6 7 8 9");

// Auto-default is switched off because a dialog would otherwise let Enter press one of these
// buttons while the user is in an edit or grid. Callers with two-character captions widen the
// button afterwards.
QPushButton *smallButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setFixedSize(36, 22);
    return b;
}

// Lists the values from, from + step and so on up to 27, the largest sum of three digits (9 + 9 +
// 9). sumWords(2, 3) gives "2 5 8 … 26". The step must be positive or the loop does not end.
QString sumWords(int from, int step)
{
    QStringList out;
    for (int v = from; v <= 27; v += step)
        out.append(QString::number(v));
    return out.join(u' ');
}

} // namespace

TF_GuoL_FuZhu::TF_GuoL_FuZhu(const Get_Bmp_Inf &pictures, const GridData &drawGrid,
                             const QString &programFolder, TF_TjcanShu &chooser, QWidget *parent)
    : BuilderWindow(pictures, parent)
{
    setObjectName(QStringLiteral("TF_GuoL_FuZhu"));
    setDrawGrid(&drawGrid);
    setValueChooser(&chooser);
    m_flagOn = QPixmap(programFolder + QStringLiteral("1.bmp"));
    m_flagOff = QPixmap(programFolder + QStringLiteral("0.bmp"));

    buildGroupTypePage();
    buildGridPage(K::SortedDigits, "Tj_02_Grid_",
                  {{"Shong_xu_1_All", "Shong_xu_1_nuAll"},
                   {"Shong_xu_2_All", "Shong_xu_2_NuAll"},
                   {"Shong_xu_3_All", "Shong_xu_3_NuAll"}});
    // 大小, 奇偶 and 质合: four boxes to a line, spread over the page.
    const PageLook spread{.lineSpacing = -1,
                          .valuesBottom = 8,
                          .valuesColumnSpacing = 12,
                          .valuesRowSpacing = -1,
                          .boxColumns = 4,
                          .boxesPacked = false};
    for (ConditionKind kind : {K::BigSmall, K::OddEven, K::PrimeComposite})
        buildKindPage(kind, spread)->addStretch(1);
    buildSumPage();
    buildGridPage(K::Positions, "Tj_07_Grid_",
                  {{"DingWei_Grid_B_All", "DingWei_Grid_B_nuAll"},
                   {"DingWei_Grid_S_All", "DingWei_Grid_S_NuAll"},
                   {"DingWei_Grid_G_All", "DingWei_Grid_G_NuAll"}});
    buildPositionEntryPage();
    buildGroupEntryPage();
    buildTwoDigitPage();
    buildRecentPage();
    Setup_For_Kind(K::GroupType);
}

TF_GuoL_FuZhu::~TF_GuoL_FuZhu() = default;

// --- pages ----------------------------------------------------------------

void TF_GuoL_FuZhu::buildGroupTypePage()
{
    QWidget *sheet = addPage(K::GroupType);
    auto *v = new QVBoxLayout(sheet);
    // subRow returns a plain struct of pointers. It is completed here and handed to addSub only
    // when its value boxes are in place.
    SubConditionControls s = subRow(sheet, QStringLiteral("组选类型"), QStringLiteral("Tz_L_Baozj"),
                                    QStringLiteral("Tz_L_Baozj_1"), QStringLiteral("Tz_L_Baozj_2"),
                                    QStringLiteral("Tz_L_Baozj_Err"), v);
    // The order must match both the captions of the kind table and the indices kLeopard …
    // kSixNoRun, because the boxes are later addressed by those indices alone.
    const char *names[kGroupTypeBoxes] = {"Tz_L_Baozi", "Tz_L_ZuSan",  "Tz_L_ZuSan_Lian", "Tz_L_ZuSan_BuLian",
                                          "Tz_L_ZuLiu", "Tz_L_ShunZi", "Tz_L_BanShun",    "Tz_L_ZaLiu"};
    const QStringList captions = kindSpec(K::GroupType)->subs.first().captions;
    for (int i = 0; i < kGroupTypeBoxes; ++i) {
        auto *b = new QCheckBox(captions.at(i), sheet);
        b->setObjectName(QLatin1String(names[i]));
        s.boxes.append(b);
    }
    // The nested options start ticked while the pair and six boxes start clear. Ticking a parent
    // box therefore begins with its whole group chosen, and the user narrows it from there.
    for (int i : {kPairRun, kPairNoRun, kSixRun, kSixHalfRun, kSixNoRun})
        s.boxes.at(i)->setChecked(true);
    // Each row holds a parent box in column 0 with its nested options to the right: the pair with
    // two, the six with three. The leopard box has none.
    auto *grid = new QGridLayout;
    grid->setContentsMargins(20, 4, 4, 4);
    grid->setHorizontalSpacing(14);
    grid->addWidget(s.boxes.at(kLeopard), 0, 0);
    grid->addWidget(s.boxes.at(kPair), 1, 0);
    grid->addWidget(s.boxes.at(kPairRun), 1, 1);
    grid->addWidget(s.boxes.at(kPairNoRun), 1, 2);
    grid->addWidget(s.boxes.at(kSix), 2, 0);
    grid->addWidget(s.boxes.at(kSixRun), 2, 1);
    grid->addWidget(s.boxes.at(kSixHalfRun), 2, 2);
    grid->addWidget(s.boxes.at(kSixNoRun), 2, 3);
    v->addLayout(grid);
    v->addStretch(1);
    addSub(K::GroupType, s);
    // The nested options depend on these two boxes as well as on the main box, so a change of
    // either has to work the enabling out again.
    for (int i : {kPair, kSix})
        connect(s.boxes.at(i), &QCheckBox::toggled, this, [this] { updateEnabling(K::GroupType); });
    // Brings the nested options in line with the unticked parents at once, without waiting for a
    // first click.
    updateEnabling(K::GroupType);
}

// The base version runs first and enables by the main box alone; the nested options are then
// narrowed. In the reverse order the base pass could enable an option whose parent box is clear.
void TF_GuoL_FuZhu::updateEnabling(ConditionKind kind)
{
    BuilderWindow::updateEnabling(kind);
    // hasKind is asked before kindPage because kindPage uses operator[] and would register an
    // empty page for a missing kind. The subs can still be empty while the page is being built,
    // between addPage and addSub.
    if (kind != K::GroupType || !hasKind(K::GroupType) || kindPage(K::GroupType).subs.isEmpty())
        return;
    // Nested: the pair and six options only with their own box.
    const SubConditionControls &s = kindPage(K::GroupType).subs.first();
    // With the main box and the six box ticked and the pair box clear, the three six options are
    // enabled and the two pair options are not. Only the enabled state changes; the ticks stay for
    // the next time the parent is chosen.
    const bool on = s.main->isChecked();
    for (int i : {kPairRun, kPairNoRun})
        s.boxes.at(i)->setEnabled(on && s.boxes.at(kPair)->isChecked());
    for (int i : {kSixRun, kSixHalfRun, kSixNoRun})
        s.boxes.at(i)->setEnabled(on && s.boxes.at(kSix)->isChecked());
}

void TF_GuoL_FuZhu::buildGridPage(ConditionKind kind, const char *gridPrefix,
                                  const QList<QPair<const char *, const char *>> &buttons)
{
    // Each grid with 选 and 清 beside it.
    PageLook look{.lineSpacing = -1, .valuesColumnSpacing = -1};
    look.addValues = [this, gridPrefix, &buttons](int index, SubConditionControls &s, QGridLayout *values,
                                                  QWidget *sheet) {
        s.grid->setObjectName(QLatin1String(gridPrefix) + QString::number(index + 1));
        auto *all = smallButton(QStringLiteral("选"), QLatin1String(buttons.at(index).first), sheet);
        auto *none = smallButton(QStringLiteral("清"), QLatin1String(buttons.at(index).second), sheet);
        StringGrid *grid = s.grid;
        connect(all, &QPushButton::clicked, this, [grid] { Mark_Y_Cells(*grid, kDigits); });
        connect(none, &QPushButton::clicked, this, [grid] { Mark_Y_Cells(*grid, QString()); });
        s.valueWidgets = {all, none};
        values->addWidget(all, 0, 1);
        values->addWidget(none, 0, 2);
        values->setColumnStretch(3, 1);
    };
    buildKindPage(kind, look)->addStretch(1);
}

void TF_GuoL_FuZhu::buildSumPage()
{
    QWidget *sheet = addPage(K::Sum);
    auto *v = new QVBoxLayout(sheet);
    const QString base = QLatin1String(kindFacts(K::Sum).builderPage) + QStringLiteral("_01");
    SubConditionControls s = subRow(sheet, QStringLiteral("和值"), base, base + QStringLiteral("_1"),
                                    base + QStringLiteral("_2"), base + QStringLiteral("_Err"), v);
    // The 15 x 2 grid has 30 cells, of which the sums 0 to 27 use 28; the upper bound leaves the
    // last two without a value.
    s.grid = makeValueGrid("Tj_06_Grid_1", 15, 2, 27, sheet);
    m_sumGrid = s.grid;
    auto *quick = new QComboBox(sheet);
    quick->setObjectName(QStringLiteral("tmp_He_zhi"));
    quick->addItems({QStringLiteral("奇数"), QStringLiteral("偶数"), QStringLiteral("0路"),
                     QStringLiteral("1路"), QStringLiteral("2路")});
    // Adding items to an empty combo box selects the first one. Index -1 undoes that, so the
    // placeholder shows and no quick pick looks chosen.
    quick->setCurrentIndex(-1);
    quick->setPlaceholderText(QStringLiteral("快速选择"));
    // activated comes from user choices only, and also when the same item is picked again. A pick
    // can therefore be applied once more after single cells were changed by hand.
    connect(quick, &QComboBox::activated, this, &TF_GuoL_FuZhu::applySumQuickPick);
    auto *all = new QPushButton(QStringLiteral("全选"), sheet);
    all->setObjectName(QStringLiteral("SpeedButton4"));
    auto *none = new QPushButton(QStringLiteral("全清"), sheet);
    none->setObjectName(QStringLiteral("SpeedButton3"));
    for (QPushButton *b : {all, none})
        b->setAutoDefault(false);
    // sumWords(0, 1) lists each value from 0 to 27, which is the whole grid.
    connect(all, &QPushButton::clicked, this, [this] { Mark_Y_Cells(*m_sumGrid, sumWords(0, 1)); });
    connect(none, &QPushButton::clicked, this, [this] { Mark_Y_Cells(*m_sumGrid, QString()); });
    s.valueWidgets = {quick, all, none};
    v->addWidget(s.grid);
    auto *row = new QHBoxLayout;
    row->addWidget(quick);
    row->addStretch(1);
    row->addWidget(all);
    row->addWidget(none);
    v->addLayout(row);
    v->addStretch(1);
    addSub(K::Sum, s);
}

// The picks stand in the order of the combo items: odd, even, then remainder 0, 1 and 2 on
// division by 3. Item 3 (1路) marks sumWords(1, 3), that is 1, 4, 7 … 25. An index outside the five
// leaves the grid as it is.
void TF_GuoL_FuZhu::applySumQuickPick(int item)
{
    const QString picks[] = {sumWords(1, 2), sumWords(0, 2), sumWords(0, 3), sumWords(1, 3), sumWords(2, 3)};
    if (item >= 0 && item < 5)
        Mark_Y_Cells(*m_sumGrid, picks[item]);
}

void TF_GuoL_FuZhu::buildTwoDigitPage()
{
    QBoxLayout *v = buildKindPage(
        K::TwoDigitCodes,
        {.lineSpacing = -1, .valuesColumnSpacing = -1, .valuesRowSpacing = -1, .editWidth = 340});
    v->addWidget(hintLabel(K::TwoDigitCodes,
                           QStringLiteral("提示：只要号码的任意一组二码组合在限定范围内就符合条件。"),
                           page(K::TwoDigitCodes)->widget(0)));
    v->addStretch(1);
}

void TF_GuoL_FuZhu::buildRecentPage()
{
    QWidget *sheet = addPage(K::RecentDraws);
    auto *v = new QVBoxLayout(sheet);
    const QString base = QLatin1String(kindFacts(K::RecentDraws).builderPage) + QStringLiteral("_01");
    SubConditionControls s = subRow(sheet, QStringLiteral("已出号码"), base, base + QStringLiteral("_2"),
                                    base + QStringLiteral("_3"), base + QStringLiteral("_Err"), v);
    // subRow starts with 保留 chosen. This page starts with 排除 instead, in line with its hint about
    // filtering out the numbers of the last N draws.
    s.drop->setChecked(true);
    s.periods = new QComboBox(sheet);
    s.periods->setObjectName(base + QStringLiteral("_1"));
    // The list offers 10 to 150 in tens and then 200; being editable, the box also takes other
    // counts.
    s.periods->setEditable(true);
    for (int n = 10; n <= 150; n += 10)
        s.periods->addItem(QString::number(n));
    s.periods->addItem(QStringLiteral("200"));
    // Clears the automatic choice of the first item, so that no number of periods is preset and
    // the user has to give one.
    s.periods->setCurrentIndex(-1);
    s.periods->setEditText(QString());
    s.periods->setMinimumWidth(80);
    auto *category = new QComboBox(sheet);
    category->setObjectName(QStringLiteral("Vennor_LeiBie1"));
    category->addItems(categoryNames());
    category->setCurrentIndex(0);
    // Registering the combo in the page makes it reachable through categoryCombo, like that of
    // other kinds that carry a category.
    kindPage(K::RecentDraws).category = category;
    auto *row = new QHBoxLayout;
    row->setContentsMargins(20, 0, 0, 6);
    row->addWidget(new QLabel(QStringLiteral("近"), sheet));
    row->addWidget(s.periods);
    row->addWidget(new QLabel(QStringLiteral("期"), sheet));
    row->addSpacing(16);
    row->addWidget(new QLabel(QStringLiteral("Vennor参数："), sheet));
    row->addWidget(category);
    row->addStretch(1);
    v->addLayout(row);
    v->addWidget(hintLabel(K::RecentDraws, QStringLiteral("提示： 过滤近N期的开奖号码。"), sheet));
    v->addStretch(1);
    addSub(K::RecentDraws, s);
}

// --- entry lists (定位复式 and 号码组) ---------------------------------------------

QTreeWidget *TF_GuoL_FuZhu::buildEntryList(ConditionKind kind, const char *name, const QStringList &headers,
                                           const QList<int> &widths, const QList<int> &flagColumns,
                                           QWidget *parent)
{
    // Makes the list of an entry page and stores it in m_entries, where the button and selection
    // handlers look it up by kind. headers and widths run in parallel, and flagColumns are list
    // columns counted with the number column as 0.
    QTreeWidget *list = newTableList(name, headers, parent);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    int total = 0;
    for (int c = 0; c < widths.size(); ++c) {
        list->setColumnWidth(c, widths.at(c));
        total += widths.at(c);
    }
    // Wide enough for the full set of columns plus the frame on both sides and a little slack. For
    // 定位复式 the widths add up to 35 + 35 + 140 + 60 + 35 + 35 = 340.
    list->setMinimumSize(total + 2 * list->frameWidth() + 4, 150);
    QFont f = list->font();
    f.setPointSize(9);
    list->setFont(f);
    m_entries[kind].list = list;
    // Flag cells hold "1" or "0" as text and are drawn with the two pixmaps. A click on one comes
    // back as row and column and goes to toggleEntryFlag, which changes the text.
    m_entries[kind].flags =
        new FlagColumns(list, flagColumns, &m_flagOn, &m_flagOff,
                        [this, kind](int row, int column) { toggleEntryFlag(kind, row, column); });
    // Selecting an entry loads it into the editor, so that 修改 starts from its present values.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, kind] { loadSelectedEntry(kind); });
    return list;
}

// names must be in the order add, modify, delete, clear, since the handlers are connected by
// index. Add and modify share one handler and differ in the flag alone.
void TF_GuoL_FuZhu::addEntryButtons(ConditionKind kind, const std::array<const char *, 4> &names,
                                    QWidget *sheet, QBoxLayout *row)
{
    const QString texts[4] = {QStringLiteral("添加"), QStringLiteral("修改"), QStringLiteral("删除"),
                              QStringLiteral("清空")};
    QPushButton *buttons[4];
    for (int i = 0; i < 4; ++i) {
        buttons[i] = smallButton(texts[i], QLatin1String(names[size_t(i)]), sheet);
        buttons[i]->setFixedWidth(48);
        row->addWidget(buttons[i]);
    }
    connect(buttons[0], &QPushButton::clicked, this, [this, kind] { addOrModifyEntry(kind, false); });
    connect(buttons[1], &QPushButton::clicked, this, [this, kind] { addOrModifyEntry(kind, true); });
    connect(buttons[2], &QPushButton::clicked, this, [this, kind] { deleteEntries(kind); });
    connect(buttons[3], &QPushButton::clicked, this, [this, kind] { clearEntries(kind); });
}

void TF_GuoL_FuZhu::buildPositionEntryPage()
{
    QWidget *sheet = addPage(K::PositionEntries);
    // operator[] creates the record for this kind; buildEntryList later completes the same record
    // with the list.
    EntryPage &e = m_entries[K::PositionEntries];
    auto *v = new QVBoxLayout(sheet);
    const char *letters[3] = {"B", "S", "G"};
    const QString captions[3] = {QStringLiteral("百位"), QStringLiteral("十位"), QStringLiteral("个位")};
    auto *grids = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        StringGrid *g = makeValueGrid(("Tj_08_Grid_" + std::to_string(i + 1)).c_str(), 10, 1, -1, sheet);
        // The order 百位, 十位, 个位 is relied on when an entry is written and when its content is split
        // up again.
        e.grids.append(g);
        const QString prefix = QStringLiteral("Tj_Cmd_1_08_01_") + QLatin1String(letters[i]);
        auto *all = smallButton(QStringLiteral("全选"), prefix + QStringLiteral("_AllSelect"), sheet);
        auto *none = smallButton(QStringLiteral("全清"), prefix + QStringLiteral("_UnSelect"), sheet);
        all->setFixedWidth(44);
        none->setFixedWidth(44);
        connect(all, &QPushButton::clicked, this, [g] { Mark_Y_Cells(*g, kDigits); });
        connect(none, &QPushButton::clicked, this, [g] { Mark_Y_Cells(*g, QString()); });
        grids->addWidget(new QLabel(captions[i] + u'：', sheet), i, 0);
        grids->addWidget(g, i, 1);
        grids->addWidget(all, i, 2);
        grids->addWidget(none, i, 3);
    }
    grids->setColumnStretch(4, 1);
    v->addLayout(grids);

    auto *positions = new QHBoxLayout;
    // The index is the number of right positions, 0 to 3, and is what gets written into the entry.
    // The object name counts from 1, so "…_03" is the box for two right positions.
    for (int i = 0; i < 4; ++i) {
        auto *b = new QCheckBox(QString::number(i) + QStringLiteral("个位置正确"), sheet);
        b->setObjectName(QStringLiteral("Con_Tj_Cmd_1_08_01_0") + QString::number(i + 1));
        BuilderWindow::boldWhenChecked(b);
        e.positions.append(b);
        positions->addWidget(b);
    }
    positions->addStretch(1);
    v->addLayout(positions);

    auto *flags = new QHBoxLayout;
    keepDropTolerant(sheet, QStringLiteral("Con_Tj_Cmd_1_08_01_05"), QStringLiteral("Con_Tj_Cmd_1_08_01_06"),
                     QStringLiteral("Con_Tj_Cmd_1_08_01_07"), e.keep, e.drop, e.tolerant);
    // The casts give the list one element type, which the range loop needs: radio buttons and a
    // check box share only the base class QAbstractButton.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(e.keep), static_cast<QAbstractButton *>(e.drop),
                               static_cast<QAbstractButton *>(e.tolerant)}) {
        BuilderWindow::boldWhenChecked(b);
        flags->addWidget(b);
    }
    flags->addStretch(1);
    addEntryButtons(
        K::PositionEntries,
        {"Con_Tj_Cmd_1_08_01_08", "Con_Tj_Cmd_1_08_01_09", "Con_Tj_Cmd_1_08_01_10", "Con_Tj_Cmd_1_08_01_11"},
        sheet, flags);
    v->addLayout(flags);

    auto *group = new QGroupBox(QStringLiteral("已存在条件"), sheet);
    group->setObjectName(QStringLiteral("GroupBox_08"));
    auto *gv = new QVBoxLayout(group);
    // Columns 1, 4 and 5 (使用, 保留, 容错) are the flag columns. Their positions must agree with the
    // order of the cells that positionEntry returns, moved on by one for the number column.
    gv->addWidget(buildEntryList(K::PositionEntries, "Tj_08_Grid_4",
                                 {QStringLiteral("序号"), QStringLiteral("使用"), QStringLiteral("内容"),
                                  QStringLiteral("正确位置"), QStringLiteral("保留"), QStringLiteral("容错")},
                                 {35, 35, 140, 60, 35, 35}, {1, 4, 5}, group));
    v->addWidget(group, 1);
}

void TF_GuoL_FuZhu::buildGroupEntryPage()
{
    QWidget *sheet = addPage(K::DigitGroups);
    EntryPage &e = m_entries[K::DigitGroups];
    auto *v = new QVBoxLayout(sheet);
    auto *grids = new QGridLayout;
    StringGrid *digits = makeValueGrid("Tj_09_Grid_1", 10, 1, -1, sheet);
    // Four cells, 0 to 3, for how many digits of the group may occur.
    StringGrid *hits = makeValueGrid("Tj_09_Grid_2", 4, 1, -1, sheet);
    e.grids = {digits, hits};
    auto *all = smallButton(QStringLiteral("全选"), QStringLiteral("SpeedButton2"), sheet);
    auto *none = smallButton(QStringLiteral("全清"), QStringLiteral("SpeedButton1"), sheet);
    all->setFixedWidth(44);
    none->setFixedWidth(44);
    connect(all, &QPushButton::clicked, this, [digits] { Mark_Y_Cells(*digits, kDigits); });
    connect(none, &QPushButton::clicked, this, [digits] { Mark_Y_Cells(*digits, QString()); });
    grids->addWidget(new QLabel(QStringLiteral("号码组:"), sheet), 0, 0);
    grids->addWidget(digits, 0, 1);
    grids->addWidget(all, 0, 2);
    grids->addWidget(none, 0, 3);
    grids->addWidget(new QLabel(QStringLiteral("中出个数："), sheet), 1, 0);
    grids->addWidget(hits, 1, 1, Qt::AlignLeft);
    grids->setColumnStretch(4, 1);
    v->addLayout(grids);

    auto *counting = new QHBoxLayout;
    e.once = new QRadioButton(QStringLiteral("重复数字算1个"), sheet);
    e.once->setObjectName(QStringLiteral("Con_Tj_Cmd_1_09_01_01"));
    e.many = new QRadioButton(QStringLiteral("重复数字算多个"), sheet);
    e.many->setObjectName(QStringLiteral("Con_Tj_Cmd_1_09_01_02"));
    // Radio buttons with the same parent exclude each other by default. A group of its own keeps
    // this pair from switching off 保留 or 排除, which sit on the same sheet.
    auto *countPair = new QButtonGroup(sheet);
    countPair->addButton(e.once);
    countPair->addButton(e.many);
    e.once->setChecked(true);
    counting->addWidget(e.once);
    counting->addWidget(e.many);
    counting->addStretch(1);
    v->addLayout(counting);

    auto *flags = new QHBoxLayout;
    keepDropTolerant(sheet, QStringLiteral("Con_Tj_Cmd_1_09_01_03"), QStringLiteral("Con_Tj_Cmd_1_09_01_04"),
                     QStringLiteral("Con_Tj_Cmd_1_09_01_05"), e.keep, e.drop, e.tolerant);
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(e.once), static_cast<QAbstractButton *>(e.many),
                               static_cast<QAbstractButton *>(e.keep), static_cast<QAbstractButton *>(e.drop),
                               static_cast<QAbstractButton *>(e.tolerant)})
        BuilderWindow::boldWhenChecked(b);
    flags->addWidget(e.keep);
    flags->addWidget(e.drop);
    flags->addWidget(e.tolerant);
    flags->addStretch(1);
    addEntryButtons(
        K::DigitGroups,
        {"Con_Tj_Cmd_1_09_01_06", "Con_Tj_Cmd_1_09_01_07", "Con_Tj_Cmd_1_09_01_08", "Con_Tj_Cmd_1_09_01_09"},
        sheet, flags);
    v->addLayout(flags);

    auto *group = new QGroupBox(QStringLiteral("已存在条件"), sheet);
    group->setObjectName(QStringLiteral("GroupBox_09"));
    auto *gv = new QVBoxLayout(group);
    QTreeWidget *list = buildEntryList(
        K::DigitGroups, "Tj_09_Grid_3",
        {QStringLiteral("序号"), QStringLiteral("使用"), QStringLiteral("号码组"), QStringLiteral("中出个数"),
         QStringLiteral("算1个"), QStringLiteral("保留"), QStringLiteral("容错")},
        {35, 35, 100, 60, 40, 35, 35}, {1, 4, 5, 6}, group);
    gv->addWidget(list);
    v->addWidget(group, 1);
}

namespace {

// The cells of an entry sit in the list's columns 1 … n; column 0 is its number.
QStringList entryCells(const QTreeWidgetItem *item, int fields)
{
    // Cell k of an entry is list column k + 1. The same shift appears as "1 + kPos…" and "1 +
    // kGrp…" where an entry is loaded back.
    QStringList cells;
    for (int c = 1; c <= fields; ++c)
        cells.append(item->text(c));
    return cells;
}

// Writes a whole entry into its row, for new and modified entries alike. The number is for
// display: entryCells leaves column 0 out, so it is never part of the condition.
void setEntryCells(QTreeWidgetItem *item, const QStringList &cells, int number)
{
    item->setText(0, QString::number(number));
    item->setForeground(0, QColor(128, 128, 128));
    for (int c = 0; c < cells.size(); ++c) {
        item->setText(c + 1, cells.at(c));
        if (c != 1 && c != 2) // 内容/号码组 and 正确位置/中出个数 stay left
            item->setTextAlignment(c + 1, Qt::AlignCenter);
    }
}

} // namespace

// Builds the entry from the editor first and touches the list only when that succeeded. A refused
// input shows the message from the builder logic and leaves the entries as they were.
void TF_GuoL_FuZhu::addOrModifyEntry(ConditionKind kind, bool modify)
{
    EntryPage &e = m_entries[kind];
    const QList<QTreeWidgetItem *> selected = e.list->selectedItems();
    if (modify && selected.isEmpty()) {
        Msg::info(this, QStringLiteral("您没有选择可以修改的条件"));
        return;
    }
    // Only a starting value, since Result needs one; both branches below replace it.
    Result<QStringList> entry = Failure(QString());
    if (kind == K::PositionEntries) {
        QString positions;
        // The ticked counts are joined without a separator: boxes 0 and 2 give "02". One character
        // per count is enough because the counts end at 3.
        for (int i = 0; i < e.positions.size(); ++i)
            if (e.positions.at(i)->isChecked())
                positions += QString::number(i);
        entry = positionEntry(Collect_Y_Cells(*e.grids.at(0), QString()),
                              Collect_Y_Cells(*e.grids.at(1), QString()),
                              Collect_Y_Cells(*e.grids.at(2), QString()), positions, e.keep->isChecked(),
                              e.tolerant->isChecked());
    } else {
        entry =
            groupEntry(Collect_Y_Cells(*e.grids.at(0), QString()), Collect_Y_Cells(*e.grids.at(1), QString()),
                       e.once->isChecked(), e.keep->isChecked(), e.tolerant->isChecked());
    }
    if (!entry) {
        Msg::info(this, entry.error());
        return;
    }
    // The first selected entry as the list shows them, not as they were picked.
    QTreeWidgetItem *item = nullptr;
    // The loop ends at the first selected row because item is then set. In add mode it does not
    // run at all, even when entries are selected.
    for (int i = 0; modify && !item && i < e.list->topLevelItemCount(); ++i)
        if (e.list->topLevelItem(i)->isSelected())
            item = e.list->topLevelItem(i);
    // Constructing the item with the list as parent appends it and gives the list ownership.
    if (!item)
        item = new QTreeWidgetItem(e.list);
    // The number comes from the row's present position, so modifying also renews it. If the first
    // of three entries was deleted, the old number 2 becomes 1 when it is modified.
    setEntryCells(item, *entry, e.list->indexOfTopLevelItem(item) + 1);
    Recount_Conditions();
}

// Deleting a QTreeWidgetItem also takes it out of its list. selectedItems returns a separate list
// of pointers, so the loop is not disturbed while the selection shrinks.
void TF_GuoL_FuZhu::deleteEntries(ConditionKind kind)
{
    // The entries left keep their numbers.
    qDeleteAll(m_entries[kind].list->selectedItems());
    Recount_Conditions();
}

// Clearing the list deletes its items. The count is renewed afterwards, as after every change the
// user makes to the entries.
void TF_GuoL_FuZhu::clearEntries(ConditionKind kind)
{
    m_entries[kind].list->clear();
    Recount_Conditions();
}

// The reverse of addOrModifyEntry: puts the cells of the current entry back into the editor. The
// entry itself changes only through 修改 or a click on a flag.
void TF_GuoL_FuZhu::loadSelectedEntry(ConditionKind kind)
{
    EntryPage &e = m_entries[kind];
    // With extended selection the current item may be one the user has just deselected with Ctrl.
    // The editor then keeps what it shows.
    QTreeWidgetItem *item = e.list->currentItem();
    if (!item || !item->isSelected())
        return;
    if (kind == K::PositionEntries) {
        // The content holds the digits of the three positions separated by "/": "12/3/45" marks 1
        // and 2 for 百位, 3 for 十位, 4 and 5 for 个位. value(i) yields an empty string for a missing
        // part, so short content does not read past the end.
        const QStringList parts = Get_Fun_Class::Split_Str(QStringLiteral("/"), item->text(1 + kPosContent));
        for (int i = 0; i < 3; ++i)
            Mark_Y_Cells(*e.grids.at(i), Spread_Chars(parts.value(i)));
        const QString counts = item->text(1 + kPosCounts);
        // Searching for a single digit is enough, because the counts are one character each: "02"
        // ticks boxes 0 and 2 and clears 1 and 3.
        for (int i = 0; i < e.positions.size(); ++i)
            e.positions.at(i)->setChecked(counts.contains(QString::number(i)));
        (item->text(1 + kPosKeep) == u"1" ? e.keep : e.drop)->setChecked(true);
        // Only the text "1" counts as set when an entry is loaded; the same test chooses between
        // 保留 and 排除.
        e.tolerant->setChecked(item->text(1 + kPosTolerant) == u"1");
    } else {
        Mark_Y_Cells(*e.grids.at(0), Spread_Chars(item->text(1 + kGrpDigits)));
        Mark_Y_Cells(*e.grids.at(1), Spread_Chars(item->text(1 + kGrpHits)));
        (item->text(1 + kGrpOnce) == u"1" ? e.once : e.many)->setChecked(true);
        (item->text(1 + kGrpKeep) == u"1" ? e.keep : e.drop)->setChecked(true);
        e.tolerant->setChecked(item->text(1 + kGrpTolerant) == u"1");
    }
}

// column is the list column itself, number column included, so no shift is needed here. A row
// without an item is ignored.
void TF_GuoL_FuZhu::toggleEntryFlag(ConditionKind kind, int row, int column)
{
    QTreeWidgetItem *item = m_entries[kind].list->topLevelItem(row);
    if (!item)
        return;
    // Any text other than "0" counts as on, so an empty cell becomes "0" at the first click.
    item->setText(column, item->text(column) != u"0" ? QStringLiteral("0") : QStringLiteral("1"));
    Recount_Conditions();
}

// Replaces the list with entries and numbers them afresh from 1, so gaps left by deletions go away
// when a condition is loaded.
void TF_GuoL_FuZhu::fillEntryList(ConditionKind kind, const QList<QStringList> &entries)
{
    QTreeWidget *list = m_entries[kind].list;
    // With the list's signals blocked, clearing and refilling does not run loadSelectedEntry, and
    // the editor controls stay untouched.
    const QSignalBlocker block(list);
    list->clear();
    for (const QStringList &cells : entries) {
        auto *item = new QTreeWidgetItem(list);
        // The item is already in the list when the count is taken, so the first entry gets number
        // 1.
        setEntryCells(item, cells, list->topLevelItemCount());
    }
}

// Adds the entries in list order, each with the number of cells the kind table gives. They are
// appended, so c.entries should come in empty. For kinds without an entry list c is left
// unchanged.
void TF_GuoL_FuZhu::readExtraChoices(Choices &c) const
{
    if (!m_entries.contains(c.kind))
        return;
    const KindSpec *spec = kindSpec(c.kind);
    QTreeWidget *list = m_entries.value(c.kind).list;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        c.entries.append(entryCells(list->topLevelItem(i), spec->entryFields));
}

void TF_GuoL_FuZhu::showExtraChoices(const Choices &c)
{
    // Asking contains first matters: fillEntryList uses operator[], which would create a record
    // without a list for other kinds.
    if (m_entries.contains(c.kind))
        fillEntryList(c.kind, c.entries);
}
