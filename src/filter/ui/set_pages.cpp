#include "filter/ui/set_pages.h"

#include "common/text_file.h"
#include "common/ui/centre.h"
#include "common/ui/msg.h"
#include "filter/bet_list.h"
#include "filter/ui/filter_window.h"
#include "filter/ui/flag_columns.h"
#include "filter/ui/set_dialogs.h"
#include "tools/number_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTextFilter = QStringLiteral("*.txt (*.txt)");

QPushButton *pageButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumHeight(24);
    // Just as wide as the text: the page is narrow and a row holds up to
    // five controls.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(text) + 12);
    return b;
}

QTreeWidget *setList(const char *name, const QStringList &headers, QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels(headers);
    list->header()->setSectionsMovable(false);
    list->header()->setStretchLastSection(false);
    list->header()->setMinimumSectionSize(0);
    for (int c = 0; c < headers.size(); ++c)
        list->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    return list;
}

void syncRows(QTreeWidget *list, const QList<QStringList> &rows)
{
    while (list->topLevelItemCount() > rows.size())
        delete list->takeTopLevelItem(list->topLevelItemCount() - 1);
    while (list->topLevelItemCount() < rows.size()) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c < list->columnCount(); ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
        list->addTopLevelItem(item);
    }
    for (int i = 0; i < rows.size(); ++i)
        for (int c = 0; c < rows[i].size(); ++c)
            list->topLevelItem(i)->setText(c, rows[i][c]);
}

QString flipped(const QString &flag)
{
    return flag != u"0" ? QStringLiteral("0") : QStringLiteral("1");
}

QString countCaption(const QString &prefix, qsizetype count)
{
    return prefix + QStringLiteral(" (共:") + QString::number(count) + QStringLiteral("注)");
}

} // namespace

LinkLabel::LinkLabel(const QString &text, const QString &name, std::function<void()> onClick, QWidget *parent)
    : QLabel(text, parent)
    , m_onClick(std::move(onClick))
{
    setObjectName(name);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("color: rgb(22, 77, 137);"));
}

void LinkLabel::setBold(bool bold)
{
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

void LinkLabel::enterEvent(QEnterEvent *event)
{
    setBold(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent *event)
{
    setBold(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_onClick)
        m_onClick();
    QLabel::mousePressEvent(event);
}

SetPages::SetPages(TF_ZuHaoSuoShui *window, Env env, const QPixmap *flagOn, const QPixmap *flagOff)
    : QObject(window)
    , m_window(window)
    , m_env(std::move(env))
    , m_flagOn(flagOn)
    , m_flagOff(flagOff)
{
    Memo_PopupMenu = new QMenu(window);
    Memo_PopupMenu->setObjectName(QStringLiteral("Memo_PopupMenu"));
    QAction *clear = Memo_PopupMenu->addAction(QStringLiteral("清空"));
    clear->setObjectName(QStringLiteral("N1"));
    connect(clear, &QAction::triggered, this, [this] {
        if (m_menuMemo)
            m_menuMemo->clear();
    });
    QAction *copy = Memo_PopupMenu->addAction(QStringLiteral("全部复制"));
    copy->setObjectName(QStringLiteral("N3"));
    connect(copy, &QAction::triggered, this, [this] {
        if (!m_menuMemo)
            return;
        QApplication::clipboard()->setText(m_menuMemo->toPlainText());
        Msg::info(m_window, QStringLiteral("已复制"));
    });
}

void SetPages::addPages()
{
    m_window->bsSkinPageControl2->addTab(buildIntersectionPage(), QStringLiteral("直选大底交集"));
    m_window->bsSkinPageControl2->addTab(buildStagingPage(), QStringLiteral("奖号暂存区"));
    m_window->bsSkinPageControl2->addTab(buildDrawNumberPage(), QStringLiteral("开奖号码"));
}

// --- layout -------------------------------------------------------------

QPlainTextEdit *SetPages::buildMemo(const char *name)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(QLatin1String(name));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f = memo->font();
    f.setPointSize(10);
    memo->setFont(f);
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo, &QWidget::customContextMenuRequested, this,
            [this, memo](const QPoint &pos) { showMemoMenu(memo, memo->viewport()->mapToGlobal(pos)); });
    return memo;
}

QComboBox *SetPages::buildColumnCombo(const char *name, QPlainTextEdit *memo)
{
    auto *combo = new QComboBox;
    combo->setObjectName(QLatin1String(name));
    for (int k = 1; k <= 10; ++k)
        combo->addItem(QString::number(k));
    combo->setCurrentIndex(9);
    combo->setFixedWidth(46);
    connect(combo, &QComboBox::activated, this, [this, combo, memo] { columnCountClicked(combo, memo); });
    return combo;
}

namespace {

QWidget *newPage(const char *name, QVBoxLayout *&v)
{
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(name));
    v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    return page;
}

// "[caption]" on the left, the link labels on the right.
QHBoxLayout *linkRow(const QString &caption, std::initializer_list<LinkLabel *> labels)
{
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(caption));
    row->addStretch();
    for (LinkLabel *l : labels) {
        row->addWidget(l);
        row->addSpacing(6);
    }
    return row;
}

void setColumnWidths(QTreeWidget *list, std::initializer_list<int> widths)
{
    int c = 0;
    for (int w : widths)
        list->setColumnWidth(c++, w);
}

} // namespace

QGroupBox *SetPages::resultGroup(const QString &title, const char *name, QPlainTextEdit *memo, QComboBox *combo,
                                 std::initializer_list<QPushButton *> buttons)
{
    auto *group = new QGroupBox(title);
    group->setObjectName(QLatin1String(name));
    auto *gv = new QVBoxLayout(group);
    gv->setContentsMargins(4, 4, 4, 4);
    gv->setSpacing(3);
    gv->addWidget(memo, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(3);
    bottom->addWidget(new QLabel(QStringLiteral("列数：")));
    bottom->addWidget(combo);
    bottom->addStretch();
    for (QPushButton *b : buttons)
        bottom->addWidget(b);
    gv->addLayout(bottom);
    return group;
}

QWidget *SetPages::buildIntersectionPage()
{
    QVBoxLayout *v = nullptr;
    QWidget *page = newPage("TabSheet_JiaoJi", v);
    Label9 = new LinkLabel(QStringLiteral("打开"), QStringLiteral("Label9"), [this] { Label9Click(); });
    Label10 = new LinkLabel(QStringLiteral("删除"), QStringLiteral("Label10"), [this] { Label10Click(); });
    Label11 = new LinkLabel(QStringLiteral("清空"), QStringLiteral("Label11"), [this] { Label11Click(); });
    v->addLayout(linkRow(QStringLiteral("[大底列表]"), {Label9, Label10, Label11}));

    Jiao_Ji_ListView = setList("Jiao_Ji_ListView",
                               {QStringLiteral("序号"), QStringLiteral("使用"), QStringLiteral("交集名称"),
                                QStringLiteral("Vennor参数"), QStringLiteral("注数"), QStringLiteral("保留"),
                                QStringLiteral("容错")},
                               page);
    setColumnWidths(Jiao_Ji_ListView, {30, 32, 76, 80, 40, 32, 32});
    new FlagColumns(Jiao_Ji_ListView, {BUse, BKeep, BTolerant}, m_flagOn, m_flagOff,
                    [this](int row, int column) { toggleBaseFlag(row, column); });
    v->addWidget(Jiao_Ji_ListView, 2);

    auto *run = new QHBoxLayout;
    run->setSpacing(4);
    JiaoJi_Btn = pageButton(QStringLiteral("交集"), "JiaoJi_Btn", page);
    JiaoJi_Btn->setFixedWidth(60);
    connect(JiaoJi_Btn, &QPushButton::clicked, this, &SetPages::JiaoJi_BtnClick);
    Jiao_Ji_ErrCuo = new QCheckBox(QStringLiteral("总容错："), page);
    Jiao_Ji_ErrCuo->setObjectName(QStringLiteral("Jiao_Ji_ErrCuo"));
    connect(Jiao_Ji_ErrCuo, &QCheckBox::toggled, this, &SetPages::Jiao_Ji_ErrCuoClick);
    JJi_ECuo_BegValue = new QSpinBox(page);
    JJi_ECuo_BegValue->setObjectName(QStringLiteral("JJi_ECuo_BegValue"));
    JJi_ECuo_EndValue = new QSpinBox(page);
    JJi_ECuo_EndValue->setObjectName(QStringLiteral("JJi_ECuo_EndValue"));
    for (QSpinBox *s : {JJi_ECuo_BegValue, JJi_ECuo_EndValue}) {
        s->setRange(0, 100);
        s->setFixedWidth(48);
        s->setEnabled(false);
    }
    run->addWidget(JiaoJi_Btn);
    run->addSpacing(6);
    run->addWidget(Jiao_Ji_ErrCuo);
    run->addWidget(JJi_ECuo_BegValue);
    run->addWidget(new QLabel(QStringLiteral("至")));
    run->addWidget(JJi_ECuo_EndValue);
    run->addStretch();
    v->addLayout(run);

    Jiao_Ji_JieGuo = buildMemo("Jiao_Ji_JieGuo");
    JiaoJi_List = buildColumnCombo("JiaoJi_List", Jiao_Ji_JieGuo);
    JiaoJi_GuoLV = pageButton(QStringLiteral("结果过滤"), "JiaoJi_GuoLV", page);
    Jiao_Ji_OutputTxt = pageButton(QStringLiteral("另存为"), "Jiao_Ji_OutputTxt", page);
    bsSkinSpeedButton5 = pageButton(QStringLiteral("打印"), "bsSkinSpeedButton5", page);
    AddJj_ZanCun = pageButton(QStringLiteral("转入暂存区"), "AddJj_ZanCun", page);
    JiaoJi_GuoLV->setToolTip(QStringLiteral("将交集结果导入投注区"));
    connect(JiaoJi_GuoLV, &QPushButton::clicked, this, &SetPages::resultImport);
    connect(Jiao_Ji_OutputTxt, &QPushButton::clicked, this, [this] { saveMemo(Jiao_Ji_JieGuo); });
    connect(bsSkinSpeedButton5, &QPushButton::clicked, this, [this] { printMemo(Jiao_Ji_JieGuo); });
    connect(AddJj_ZanCun, &QPushButton::clicked, this, &SetPages::AddJj_ZanCunClick);
    GroupBox_JjResult = resultGroup(QStringLiteral("交集结果"), "GroupBox_JjResult", Jiao_Ji_JieGuo, JiaoJi_List,
                                    {JiaoJi_GuoLV, Jiao_Ji_OutputTxt, bsSkinSpeedButton5, AddJj_ZanCun});
    v->addWidget(GroupBox_JjResult, 3);
    return page;
}

QWidget *SetPages::buildStagingPage()
{
    QVBoxLayout *v = nullptr;
    QWidget *page = newPage("TabSheet_ZanCun", v);
    Label15 = new LinkLabel(QStringLiteral("打开"), QStringLiteral("Label15"), [this] { Label15Click(); });
    Label17 = new LinkLabel(QStringLiteral("删除"), QStringLiteral("Label17"), [this] { Label17Click(); });
    Label18 = new LinkLabel(QStringLiteral("清空"), QStringLiteral("Label18"), [this] { Label18Click(); });
    v->addLayout(linkRow(QStringLiteral("[奖号大底]"), {Label15, Label17, Label18}));

    Zan_Cun_Listview = setList("Zan_Cun_Listview",
                               {QStringLiteral("序号"), QStringLiteral("使用"), QStringLiteral("名称"),
                                QStringLiteral("注数")},
                               page);
    setColumnWidths(Zan_Cun_Listview, {30, 32, 180, 60});
    new FlagColumns(Zan_Cun_Listview, {SUse}, m_flagOn, m_flagOff,
                    [this](int row, int column) { toggleStagedFlag(row, column); });
    connect(Zan_Cun_Listview, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item)
            stagedRowSelected(Zan_Cun_Listview->indexOfTopLevelItem(item));
    });
    v->addWidget(Zan_Cun_Listview, 2);

    auto *move = new QHBoxLayout;
    Jiang_Hao_ZhuanCun = pageButton(QStringLiteral("转入交集区"), "Jiang_Hao_ZhuanCun", page);
    Jiang_Hao_ZhuanCun->setToolTip(QStringLiteral("把选中使用的奖号大底转入直选大底交集区"));
    connect(Jiang_Hao_ZhuanCun, &QPushButton::clicked, this, &SetPages::Jiang_Hao_ZhuanCunClick);
    move->addWidget(Jiang_Hao_ZhuanCun);
    move->addStretch();
    v->addLayout(move);

    Zan_C_Memo = buildMemo("Zan_C_Memo");
    ZanCun_List = buildColumnCombo("ZanCun_List", Zan_C_Memo);
    bsSkinSpeedButton3 = pageButton(QStringLiteral("结果过滤"), "bsSkinSpeedButton3", page);
    ZanCun_OutputTxt = pageButton(QStringLiteral("另存为"), "ZanCun_OutputTxt", page);
    bsSkinSpeedButton6 = pageButton(QStringLiteral("打印"), "bsSkinSpeedButton6", page);
    connect(bsSkinSpeedButton3, &QPushButton::clicked, this, &SetPages::resultImport);
    connect(ZanCun_OutputTxt, &QPushButton::clicked, this, [this] { saveMemo(Zan_C_Memo); });
    connect(bsSkinSpeedButton6, &QPushButton::clicked, this, [this] { printMemo(Zan_C_Memo); });
    GroupBox_ZcResult = resultGroup(QStringLiteral("暂存号码"), "GroupBox_ZcResult", Zan_C_Memo, ZanCun_List,
                                    {bsSkinSpeedButton3, ZanCun_OutputTxt, bsSkinSpeedButton6});
    v->addWidget(GroupBox_ZcResult, 3);
    return page;
}

QWidget *SetPages::buildDrawNumberPage()
{
    QVBoxLayout *v = nullptr;
    QWidget *page = newPage("TabSheet_Kjhm", v);

    Kj_hm_Menu = new QMenu(m_window);
    Kj_hm_Menu->setObjectName(QStringLiteral("Kj_hm_Menu"));
    auto entry = [this](const QString &text, const char *name, auto handler) {
        QAction *a = Kj_hm_Menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
    };
    entry(QStringLiteral("另存为"), "Kj_hm_menu_01", [this] { saveMemo(Kjhm_Memo); });
    entry(QStringLiteral("打印"), "Kj_hm_menu_02", [this] { printMemo(Kjhm_Memo); });
    entry(QStringLiteral("结果过滤"), "Kj_hm_menu_03", [this] { resultImport(); });
    Kj_hm_Menu->addSeparator();
    entry(QStringLiteral("组变单"), "Kj_hm_menu_04", [this] { Kj_hm_menu_04Click(); });
    entry(QStringLiteral("单变组"), "Kj_hm_menu_05", [this] { Kj_hm_menu_05Click(); });

    Kjhm_Memo = buildMemo("Kjhm_Memo");
    Kj_hm_List = buildColumnCombo("Kj_hm_List", Kjhm_Memo);
    Kj_hm_MenuBtn = pageButton(QStringLiteral("结果处理"), "Kj_hm_MenuBtn", page);
    connect(Kj_hm_MenuBtn, &QPushButton::clicked, this,
            [this] { Kj_hm_Menu->popup(Kj_hm_MenuBtn->mapToGlobal(QPoint(0, Kj_hm_MenuBtn->height()))); });
    Add_ZanCun = pageButton(QStringLiteral("转入暂存区"), "Add_ZanCun", page);
    connect(Add_ZanCun, &QPushButton::clicked, this, &SetPages::Add_ZanCunClick);
    GroupBox_Kjhm = resultGroup(QStringLiteral("开奖号码"), "GroupBox_Kjhm", Kjhm_Memo, Kj_hm_List,
                                {Kj_hm_MenuBtn, Add_ZanCun});
    v->addWidget(GroupBox_Kjhm);
    return page;
}

void SetPages::showMemoMenu(QPlainTextEdit *memo, const QPoint &globalPos)
{
    m_menuMemo = memo;
    const bool hasText = !memo->toPlainText().isEmpty();
    for (QAction *a : Memo_PopupMenu->actions())
        a->setEnabled(hasText);
    Memo_PopupMenu->popup(globalPos);
}

// --- lists --------------------------------------------------------------

void SetPages::syncBases()
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < m_bases.size(); ++i) {
        const IntersectionBase &b = m_bases[i];
        rows.append({QString::number(i + 1), b.use, b.name, b.category, QString::number(b.numbers.size()), b.keep,
                     b.tolerant});
    }
    syncRows(Jiao_Ji_ListView, rows);
}

void SetPages::syncStaged()
{
    QList<QStringList> rows;
    for (qsizetype i = 0; i < m_staged.size(); ++i)
        rows.append({QString::number(i + 1), m_staged[i].use, m_staged[i].name,
                     QString::number(m_staged[i].numbers.size())});
    syncRows(Zan_Cun_Listview, rows);
}

void SetPages::toggleBaseFlag(int row, int column)
{
    if (row < 0 || row >= m_bases.size())
        return;
    IntersectionBase &b = m_bases[row];
    QString &flag = column == BUse ? b.use : column == BKeep ? b.keep : b.tolerant;
    flag = flipped(flag);
    syncBases();
}

void SetPages::toggleStagedFlag(int row, int)
{
    if (row < 0 || row >= m_staged.size())
        return;
    m_staged[row].use = flipped(m_staged[row].use);
    syncStaged();
}

int SetPages::selectedRow(const QTreeWidget *list)
{
    const QList<QTreeWidgetItem *> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void SetPages::Add_Intersection_Base(const QString &name, const QString &category, const QStringList &numbers)
{
    IntersectionBase b;
    b.name = name;
    b.category = category;
    b.numbers = numbers;
    m_bases.append(b);
    syncBases();
}

void SetPages::Remove_Intersection_Base(int index)
{
    if (index < 0 || index >= m_bases.size())
        return;
    m_bases.removeAt(index);
    syncBases();
}

void SetPages::Add_Staged_Set(const QString &name, const QStringList &numbers)
{
    m_staged.append({name, numbers});
    syncStaged();
}

void SetPages::Remove_Staged_Set(int index)
{
    if (index < 0 || index >= m_staged.size())
        return;
    m_staged.removeAt(index);
    syncStaged();
}

void SetPages::release()
{
    m_bases.clear();
    m_staged.clear();
    syncBases();
    syncStaged();
}

// --- memos --------------------------------------------------------------

void SetPages::Layout_Numbers(const QStringList &numbers, QPlainTextEdit *memo, int perLine)
{
    memo->setPlainText(Write_Number_Lines(numbers, perLine).join(QLatin1Char('\n')));
}

QStringList SetPages::memoLines(const QPlainTextEdit *memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

int SetPages::columnCount(const QComboBox *combo)
{
    return combo->currentText().toInt();
}

QPlainTextEdit *SetPages::currentMemo() const
{
    switch (m_window->bsSkinPageControl2->currentIndex()) {
    case TabIntersection: return Jiao_Ji_JieGuo;
    case TabStaging: return Zan_C_Memo;
    case TabDrawNumbers: return Kjhm_Memo;
    default: return nullptr;
    }
}

void SetPages::columnCountClicked(QComboBox *combo, QPlainTextEdit *memo)
{
    const QStringList lines = memoLines(memo);
    if (!lines.isEmpty())
        Layout_Numbers(Numbers_Of_Memo(lines), memo, columnCount(combo));
}

void SetPages::resultImport()
{
    const QPlainTextEdit *memo = currentMemo();
    if (!memo)
        return;
    const QStringList lines = memoLines(memo);
    if (lines.isEmpty())
        return;
    m_window->setBetNumbers(Words_Of_Memo(lines));
    Msg::info(m_window, QStringLiteral("已导入投注区"));
}

void SetPages::saveMemo(QPlainTextEdit *memo)
{
    const QString chosen = Dialogs::saveFile(m_window, QStringLiteral("另存为"), QString(),
                                             QStringLiteral("文本文件*.txt (*.txt)"));
    if (chosen.isEmpty())
        return;
    QString error;
    if (!TextFile::writeLines(betFileName(chosen), memoLines(memo), &error))
        Msg::critical(m_window, error);
}

void SetPages::printMemo(QPlainTextEdit *memo)
{
    if (m_env.print)
        m_env.print(Numbers_Of_Memo(memoLines(memo)));
}

// --- base dialog --------------------------------------------------------


void SetPages::Tou_zhu_Cmd_D0Click()
{
    const QStringList numbers = m_window->betNumbers();
    const int found = m_window->findVennorCategory(-1).category;
    // A category the combos do not offer is treated like none.
    const int index = found >= 0 && found <= kMaxVennorCategory ? found : 0;
    TF_Jiaoji_Frm *d = dialog();
    d->setCount(numbers.size());
    d->Jiao_Ji_Name->setCurrentIndex(index);
    d->Jiao_Ji_LeiBie->setCurrentIndex(index);
    if (!d->ask(m_window))
        return;
    Add_Intersection_Base(d->name(), d->categoryText(), numbers);
    m_window->bsSkinPageControl2->setCurrentIndex(TabIntersection);
}

void SetPages::Label9Click()
{
    const std::optional<QStringList> numbers = openNumberFile();
    if (!numbers)
        return;
    TF_Jiaoji_Frm *d = dialog();
    d->Jiao_Ji_Name->setCurrentText(QStringLiteral("交集") + QString::number(m_bases.size() + 1));
    d->setCount(numbers->size());
    if (!d->ask(m_window))
        return;
    Add_Intersection_Base(d->name(), d->categoryText(), *numbers);
}

void SetPages::Label10Click()
{
    Remove_Intersection_Base(selectedRow(Jiao_Ji_ListView));
}

void SetPages::Label11Click()
{
    m_bases.clear();
    syncBases();
}

void SetPages::Jiao_Ji_ErrCuoClick()
{
    const bool on = Jiao_Ji_ErrCuo->isChecked();
    JJi_ECuo_BegValue->setEnabled(on);
    JJi_ECuo_EndValue->setEnabled(on);
    QFont f = Jiao_Ji_ErrCuo->font();
    f.setBold(on);
    Jiao_Ji_ErrCuo->setFont(f);
    if (on)
        JJi_ECuo_BegValue->setFocus();
}

void SetPages::JiaoJi_BtnClick()
{
    const IntersectionTolerance tolerance{Jiao_Ji_ErrCuo->isChecked(), JJi_ECuo_BegValue->value(),
                                          JJi_ECuo_EndValue->value()};
    const QStringList forecast = m_env.forecast ? m_env.forecast() : QStringList();
    const IntersectionOutcome outcome = Intersect_Bases(m_bases, forecast, tolerance);
    switch (outcome.status) {
    case IntersectionOutcome::Status::NoneEnabled: Msg::info(m_window, outcome.message); return;
    case IntersectionOutcome::Status::NoOffset: Msg::warning(m_window, outcome.message); return;
    case IntersectionOutcome::Status::Done: break;
    }
    Layout_Numbers(outcome.numbers, Jiao_Ji_JieGuo, columnCount(JiaoJi_List));
    GroupBox_JjResult->setTitle(countCaption(QStringLiteral("交集结果为开奖号码"), outcome.numbers.size()));
}

// --- staging --------------------------------------------------------------

void SetPages::AddJj_ZanCunClick()
{
    if (memoLines(Jiao_Ji_JieGuo).isEmpty()) {
        Msg::info(m_window, QStringLiteral("没有号码"));
        return;
    }
    stageMemo(Jiao_Ji_JieGuo);
}

void SetPages::Add_ZanCunClick()
{
    if (!memoLines(Kjhm_Memo).isEmpty())
        stageMemo(Kjhm_Memo);
}

void SetPages::stageMemo(const QPlainTextEdit *memo)
{
    const QStringList numbers = Numbers_Of_Memo(memoLines(memo));
    TF_Jiaoji_Frm *d = dialog();
    d->Jiao_Ji_Name->setCurrentText(QStringLiteral("奖号大底") + QString::number(m_staged.size() + 1));
    d->setCount(numbers.size());
    d->Jiao_Ji_LeiBie->setCurrentIndex(0);
    d->setStaging(true);
    const bool ok = d->ask(m_window);
    d->setStaging(false);
    if (!ok)
        return;
    Add_Staged_Set(d->name(), numbers);
    m_window->bsSkinPageControl2->setCurrentIndex(TabStaging);
}

std::optional<QStringList> SetPages::openNumberFile()
{
    const QString chosen = Dialogs::openFile(m_window, QStringLiteral("打开"), QString(), kTextFilter);
    if (chosen.isEmpty())
        return std::nullopt;
    return Read_Number_File(chosen);
}

void SetPages::Label15Click()
{
    const std::optional<QStringList> numbers = openNumberFile();
    if (!numbers)
        return;
    TF_Jiaoji_Frm *d = dialog();
    d->Jiao_Ji_Name->setCurrentText(QStringLiteral("奖号大底") + QString::number(m_staged.size() + 1));
    d->setCount(numbers->size());
    d->Jiao_Ji_LeiBie->setCurrentIndex(0);
    d->Jiao_Ji_LeiBie->setEnabled(false);
    const bool ok = d->ask(m_window);
    d->Jiao_Ji_LeiBie->setEnabled(true);
    if (ok)
        Add_Staged_Set(d->name(), *numbers);
}

void SetPages::Label17Click()
{
    Remove_Staged_Set(selectedRow(Zan_Cun_Listview));
}

void SetPages::Label18Click()
{
    m_staged.clear();
    syncStaged();
}

void SetPages::stagedRowSelected(int row)
{
    if (row < 0 || row >= m_staged.size())
        return;
    Layout_Numbers(m_staged[row].numbers, Zan_C_Memo, columnCount(ZanCun_List));
    GroupBox_ZcResult->setTitle(countCaption(QStringLiteral("暂存号码"), m_staged[row].numbers.size()));
}

void SetPages::Jiang_Hao_ZhuanCunClick()
{
    int moved = 0;
    for (const StagedSet &s : std::as_const(m_staged)) {
        if (s.use != u"1")
            continue;
        Add_Intersection_Base(s.name, categoryText(0), s.numbers);
        ++moved;
    }
    if (moved == 0)
        return;
    Msg::info(m_window, QStringLiteral("共转入 ") + QString::number(moved) + QStringLiteral(" 个奖号大底"));
    m_window->bsSkinPageControl2->setCurrentIndex(TabIntersection);
}

// --- draw numbers ---------------------------------------------------------

void SetPages::setDrawNumberResult(const QStringList &numbers)
{
    Layout_Numbers(numbers, Kjhm_Memo, columnCount(Kj_hm_List));
    GroupBox_Kjhm->setTitle(countCaption(QStringLiteral("开奖号码"), numbers.size()));
}

void SetPages::Kj_hm_menu_04Click()
{
    setDrawNumberResult(Group_To_Straight(Numbers_Of_Memo(memoLines(Kjhm_Memo))));
}

void SetPages::Kj_hm_menu_05Click()
{
    setDrawNumberResult(Straight_To_Group(Numbers_Of_Memo(memoLines(Kjhm_Memo))));
}

void SetPages::bsSkinSpeedButton1Click()
{
    TF_VennorConvert *d = m_drawNumberDialog;
    d->setGenerate([this](int category) { return generateDrawNumbers(category); });
    centreOver(d, m_window);
    d->exec();
    d->setGenerate(nullptr);
}

bool SetPages::generateDrawNumbers(int category)
{
    QString error;
    const QStringList forecast = m_env.forecast ? m_env.forecast() : QStringList();
    const std::optional<QString> value = categoryOffset(categoryText(category), forecast, &error);
    if (!value) {
        Msg::warning(m_window, error);
        return false;
    }
    const DrawNumberConversion converted = Convert_To_Draw_Numbers(m_window->betNumbers(), *value);
    Layout_Numbers(converted.numbers, Kjhm_Memo, 10);
    m_window->bsSkinPageControl2->setCurrentIndex(TabDrawNumbers);
    GroupBox_Kjhm->setTitle(countCaption(QStringLiteral("开奖号码"), converted.numbers.size()));
    if (converted.skipped > 0)
        Msg::info(m_window, QStringLiteral("已跳过 ") + QString::number(converted.skipped) +
                                QStringLiteral(" 个不是三位数字的号码"));
    return true;
}
