#include "tools/ui/set_statistics_window.h"

#include "common/file_names.h"
#include "common/text_file.h"
#include "common/ui/flag_columns.h"
#include "common/ui/fonts.h"
#include "common/ui/msg.h"
#include "common/ui/table_list.h"
#include "filter/number_file.h"
#include "filter/number_sets.h"
#include "session/session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kKeepWidth = 35; // 保留 and 容错 with 交集; hidden with 并集
constexpr int kMargin = 6;
constexpr int kMinimumHeight = 500;
constexpr int kBottomRowHeight = 28;
constexpr int kBottomGap = 20;

// Makes a push button with an object name and, if a hint is given, a tooltip. The parent owns the
// button.
QPushButton *button(const QString &text, const char *name, QWidget *parent, const QString &hint = {})
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Buttons inside a QDialog are auto-default unless told otherwise, and Enter in a line edit
    // could then press one of them.
    b->setAutoDefault(false);
    b->setMinimumHeight(24);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

// Changes a copy of the widget's current font and sets it back, so family and size stay as they
// were.
void setBold(QWidget *w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

// Reads the memo as it stands now, including what the user typed or changed since the program
// filled it.
QStringList memoLines(const QPlainTextEdit *memo)
{
    return TextFile::splitLines(memo->toPlainText());
}

// Enter in the find edit runs the find, as the button does.
class EnterFilter : public QObject
{
  public:
    // The parent owns the filter, so it lives as long as the window, and the callback may capture
    // the window.
    EnterFilter(QObject *parent, std::function<void()> onEnter)
        : QObject(parent)
        , m_onEnter(std::move(onEnter))
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Key_Return is the main key and Key_Enter the one on the keypad; both must be tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
                // Returning true ends the event here, so neither the edit nor the dialog's own
                // Enter handling sees the key.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> m_onEnter;
};

} // namespace

TF_Jhentool::TF_Jhentool(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("F_Jhentool"));
    setWindowTitle(QStringLiteral("集合统计"));
    // Modeless, above the program's other windows while the user works in
    // them.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowStaysOnTopHint);
    setModal(false);
    m_flagOn = QPixmap(m_session.App_Path() + QStringLiteral("1.bmp"));
    m_flagOff = QPixmap(m_session.App_Path() + QStringLiteral("0.bmp"));
    build();
    // Low enough for a screen of 540 (1080 at scale 2) with its title bar.
    setMinimumSize(778, kMinimumHeight);
    resize(778, 676);
    // At start: 交集, the tolerance box enabled but its range disabled.
    operationChosen();
    m_toleranceFrom->setEnabled(false);
    m_toleranceTo->setEnabled(false);
    showNumbers({});
}

void TF_Jhentool::build()
{
    // Upper panel: typing, settings and find.
    m_upperPanel = new QWidget(this);
    m_upperPanel->setObjectName(QStringLiteral("Panel_Top"));
    auto *upper = new QHBoxLayout(m_upperPanel);
    upper->setContentsMargins(0, 0, 0, 0);

    buildTypingBox(upper);
    buildSettingsBox(upper);
    m_findMemo = new QPlainTextEdit(m_upperPanel);
    m_findMemo->setObjectName(QStringLiteral("Find_JieGuo"));
    m_findMemo->setReadOnly(true);
    upper->addWidget(m_findMemo, 4);

    buildSetList();
    buildResultBox();
    buildBottomRow();
    connectControls();
}

void TF_Jhentool::buildTypingBox(QHBoxLayout *upper)
{
    auto *typingBox = new QGroupBox(QStringLiteral("输入号码"), m_upperPanel);
    auto *tv = new QVBoxLayout(typingBox);
    tv->setContentsMargins(6, 4, 6, 4);
    m_typingMemo = new QPlainTextEdit(typingBox);
    m_typingMemo->setObjectName(QStringLiteral("Hm_PanelValue"));
    tv->addWidget(m_typingMemo, 1);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("集合名："), typingBox));
    m_setNameEdit = new QLineEdit(typingBox);
    m_setNameEdit->setObjectName(QStringLiteral("Jiao_ji_Add_Txt"));
    nameRow->addWidget(m_setNameEdit, 1);
    m_addTypedButton = button(QStringLiteral("添加"), "Panel_Add", typingBox);
    m_clearTypingButton = button(QStringLiteral("清空"), "Panel_Clear", typingBox);
    for (QPushButton *b : {m_addTypedButton, m_clearTypingButton}) {
        b->setFixedWidth(56);
        nameRow->addWidget(b);
    }
    tv->addLayout(nameRow);
    upper->addWidget(typingBox, 5);
}

// 设置: intersection or union, the tolerance, the result's columns and the number to find.
void TF_Jhentool::buildSettingsBox(QHBoxLayout *upper)
{
    m_settingsBox = new QGroupBox(QStringLiteral("设置"), m_upperPanel);
    m_settingsBox->setObjectName(QStringLiteral("GroupBox_Set"));
    auto *sv = new QVBoxLayout(m_settingsBox);
    sv->setContentsMargins(6, 4, 6, 4);
    sv->setSpacing(4);
    auto *choice = new QHBoxLayout;
    m_intersectionRadio = new QRadioButton(QStringLiteral("交集"), m_settingsBox);
    m_intersectionRadio->setObjectName(QStringLiteral("RadioButton_JiaoJi"));
    m_unionRadio = new QRadioButton(QStringLiteral("并集"), m_settingsBox);
    m_unionRadio->setObjectName(QStringLiteral("RadioButton_BingJi"));
    auto *group = new QButtonGroup(this);
    group->addButton(m_intersectionRadio);
    group->addButton(m_unionRadio);
    m_intersectionRadio->setChecked(true);
    choice->addWidget(m_intersectionRadio);
    choice->addWidget(m_unionRadio);
    choice->addStretch();
    sv->addLayout(choice);
    auto *tolRow = new QHBoxLayout;
    m_toleranceCheck = new QCheckBox(QStringLiteral("容错"), m_settingsBox);
    m_toleranceCheck->setObjectName(QStringLiteral("Jiao_Ji_ErrCuo"));
    m_toleranceFrom = new QSpinBox(m_settingsBox);
    m_toleranceFrom->setObjectName(QStringLiteral("JJi_ECuo_BegValue"));
    m_toleranceTo = new QSpinBox(m_settingsBox);
    m_toleranceTo->setObjectName(QStringLiteral("JJi_ECuo_EndValue"));
    for (QSpinBox *s : {m_toleranceFrom, m_toleranceTo}) {
        s->setRange(0, 100);
        s->setFixedWidth(52);
        s->setEnabled(false);
    }
    tolRow->addWidget(m_toleranceCheck);
    tolRow->addWidget(m_toleranceFrom);
    tolRow->addWidget(new QLabel(QStringLiteral("至"), m_settingsBox));
    tolRow->addWidget(m_toleranceTo);
    tolRow->addStretch();
    sv->addLayout(tolRow);
    auto *colRow = new QHBoxLayout;
    colRow->addWidget(new QLabel(QStringLiteral("列数："), m_settingsBox));
    m_columnsCombo = new QComboBox(m_settingsBox);
    m_columnsCombo->setObjectName(QStringLiteral("JiaoJi_List"));
    m_columnsCombo->addItems({QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"),
                              QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                              QStringLiteral("30")});
    m_columnsCombo->setCurrentText(QStringLiteral("10"));
    colRow->addWidget(m_columnsCombo);
    colRow->addStretch();
    sv->addLayout(colRow);
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("号码"), m_settingsBox));
    m_findEdit = new QLineEdit(m_settingsBox);
    m_findEdit->setObjectName(QStringLiteral("Find_Hm"));
    m_findEdit->setFixedWidth(60);
    m_findButton = button(QStringLiteral("查询"), "Find_Btn", m_settingsBox,
                          QStringLiteral("查询号码在集合列表中出现的位置"));
    findRow->addWidget(m_findEdit);
    findRow->addWidget(m_findButton);
    findRow->addStretch();
    sv->addLayout(findRow);
    sv->addStretch();
    upper->addWidget(m_settingsBox, 4);
}

void TF_Jhentool::buildSetList()
{
    // The set list.
    m_setList = newTableList("Jiao_Ji_ListView",
                             {QStringLiteral("序号"), QStringLiteral("运算"), QStringLiteral("名称"),
                              QStringLiteral("注数"), QStringLiteral("保留"), QStringLiteral("容错")},
                             this);
    m_setList->header()->setMinimumSectionSize(0);
    m_setList->setColumnWidth(ColIndex, 50);
    m_setList->setColumnWidth(ColUse, 40);
    m_setList->setColumnWidth(ColName, 300);
    m_setList->setColumnWidth(ColCount, 80);
    m_flags = new FlagColumns(m_setList, {ColUse, ColKeep, ColTolerant}, &m_flagOn, &m_flagOff,
                              [this](int row, int column) { toggleFlag(row, column); });
}

// The result memo with its 保存 and 打印.
void TF_Jhentool::buildResultBox()
{
    // The result.
    m_resultBox = new QGroupBox(this);
    m_resultBox->setObjectName(QStringLiteral("GroupBox_JieGuo"));
    auto *rh = new QHBoxLayout(m_resultBox);
    rh->setContentsMargins(6, 4, 6, 4);
    m_resultMemo = new QPlainTextEdit(m_resultBox);
    m_resultMemo->setObjectName(QStringLiteral("Jiao_Ji_JieGuo"));
    m_resultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    rh->addWidget(m_resultMemo, 1);
    auto *rv = new QVBoxLayout;
    m_saveResultButton = button(QStringLiteral("保存"), "JieGuo_Save", m_resultBox);
    m_printResultButton = button(QStringLiteral("打印"), "JieGuo_Print", m_resultBox);
    rv->addWidget(m_saveResultButton);
    rv->addWidget(m_printResultButton);
    rv->addStretch();
    rh->addLayout(rv);
}

void TF_Jhentool::buildBottomRow()
{
    // The bottom row.
    m_bottomRow = new QWidget(this);
    m_bottomRow->setObjectName(QStringLiteral("Panel_Bottom"));
    auto *bh = new QHBoxLayout(m_bottomRow);
    bh->setContentsMargins(0, 0, 0, 0);
    m_runButton = button(QStringLiteral("运算"), "Btn_Run", m_bottomRow);
    m_addFileButton =
        button(QStringLiteral("添加"), "Btn_Add", m_bottomRow, QStringLiteral("添加 直选大底记录"));
    m_deleteButton = button(QStringLiteral("删除"), "Btn_Delete", m_bottomRow);
    m_clearButton = button(QStringLiteral("清空"), "Btn_Clear", m_bottomRow);
    m_openButton =
        button(QStringLiteral("打开"), "Btn_Open", m_bottomRow, QStringLiteral("打开（集合列表）记录"));
    m_saveButton =
        button(QStringLiteral("保存"), "Btn_Save", m_bottomRow, QStringLiteral("保存（集合列表）记录"));
    m_closeButton = button(QStringLiteral("关闭"), "Btn_Close", m_bottomRow);
    for (QPushButton *b : {m_runButton, m_addFileButton, m_deleteButton, m_clearButton, m_openButton,
                           m_saveButton, m_closeButton}) {
        b->setFixedWidth(72);
        bh->addWidget(b);
    }
    bh->addStretch();
}

void TF_Jhentool::connectControls()
{
    connect(m_addTypedButton, &QPushButton::clicked, this, [this] { addTypedSet(); });
    connect(m_clearTypingButton, &QPushButton::clicked, m_typingMemo, &QPlainTextEdit::clear);
    connect(m_intersectionRadio, &QRadioButton::clicked, this, &TF_Jhentool::operationChosen);
    connect(m_unionRadio, &QRadioButton::clicked, this, &TF_Jhentool::operationChosen);
    connect(m_toleranceCheck, &QCheckBox::clicked, this, &TF_Jhentool::toleranceClicked);
    connect(m_columnsCombo, &QComboBox::currentTextChanged, this, [this] { showNumbers(m_shown); });
    connect(m_findButton, &QPushButton::clicked, this, &TF_Jhentool::findNumber);
    m_findEdit->installEventFilter(new EnterFilter(this, [this] { findNumber(); }));
    connect(m_setList, &QTreeWidget::itemSelectionChanged, this, &TF_Jhentool::showSelectedSet);
    connect(m_saveResultButton, &QPushButton::clicked, this, [this] { saveResult(); });
    connect(m_printResultButton, &QPushButton::clicked, this, &TF_Jhentool::printResult);
    connect(m_runButton, &QPushButton::clicked, this, &TF_Jhentool::runOperation);
    connect(m_addFileButton, &QPushButton::clicked, this, [this] { addSetFromFile(); });
    connect(m_deleteButton, &QPushButton::clicked, this, &TF_Jhentool::deleteSelectedSet);
    connect(m_clearButton, &QPushButton::clicked, this, &TF_Jhentool::clearSets);
    connect(m_openButton, &QPushButton::clicked, this, [this] { openCollection(); });
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveCollection(); });
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

// The panels follow the window's size by layOut alone, since the dialog itself has no layout.
void TF_Jhentool::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    layOut();
}

// The upper panel and the result box share what the list and the button
// row leave: each ⌊(height − 350) / 2⌋ high, but never less than the upper
// panel needs (a short window on a small screen takes it from the list);
// the button row sits 20 pixels below the result box at the left edge.
void TF_Jhentool::layOut()
{
    const int w = width() - 2 * kMargin;
    const int h = std::max(m_upperPanel->minimumSizeHint().height(), (height() - 350) / 2);
    m_upperPanel->setGeometry(kMargin, kMargin, w, h);
    const int bottomY = height() - kMargin - kBottomRowHeight;
    const int resultY = bottomY - kBottomGap - h;
    m_resultBox->setGeometry(kMargin, resultY, w, h);
    m_bottomRow->setGeometry(0, bottomY, width(), kBottomRowHeight);
    const int listY = kMargin + h + kMargin;
    m_setList->setGeometry(kMargin, listY, w, std::max(0, resultY - kMargin - listY));
}

void TF_Jhentool::refreshList()
{
    const QFont itemFont = Fonts::songPt(9);
    QSignalBlocker block(m_setList);
    const int selected =
        m_setList->currentItem() ? m_setList->indexOfTopLevelItem(m_setList->currentItem()) : -1;
    while (m_setList->topLevelItemCount() > m_sets.size())
        delete m_setList->takeTopLevelItem(m_setList->topLevelItemCount() - 1);
    while (m_setList->topLevelItemCount() < m_sets.size()) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c <= ColTolerant; ++c) {
            item->setTextAlignment(c, c == ColName ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            item->setFont(c, itemFont);
            item->setForeground(c, c == ColIndex ? QColor(128, 128, 128) : QColor(Qt::black));
        }
        m_setList->addTopLevelItem(item);
    }
    for (int i = 0; i < m_sets.size(); ++i) {
        QTreeWidgetItem *item = m_setList->topLevelItem(i);
        const NumberSetEntry &s = m_sets[i];
        item->setText(ColIndex, QString::number(i + 1));
        item->setText(ColUse, s.use);
        item->setText(ColName, s.name);
        item->setText(ColCount, QString::number(s.numbers.size()));
        item->setText(ColKeep, s.keep);
        item->setText(ColTolerant, s.tolerant);
    }
    if (selected >= 0 && selected < m_sets.size())
        m_setList->setCurrentItem(m_setList->topLevelItem(selected));
}

// Flips one flag of one set. A row outside the list is ignored, which also covers -1.
void TF_Jhentool::toggleFlag(int row, int column)
{
    if (row < 0 || row >= m_sets.size())
        return;
    NumberSetEntry &s = m_sets[row];
    // A reference into the set itself, so the assignment below changes m_sets. A column other than
    // ColUse and ColKeep is taken as the 容错 column.
    QString &flag = column == ColUse ? s.use : column == ColKeep ? s.keep : s.tolerant;
    // Flags are the texts "1" and "0"; a value other than "1" counts as off and becomes "1".
    flag = flag == u"1" ? QStringLiteral("0") : QStringLiteral("1");
    refreshList();
}

void TF_Jhentool::operationChosen()
{
    const bool intersection = m_intersectionRadio->isChecked();
    // 交集 enables the tolerance whatever the check box says; 并集 has none.
    m_toleranceCheck->setEnabled(intersection);
    m_toleranceFrom->setEnabled(intersection);
    m_toleranceTo->setEnabled(intersection);
    setBold(m_intersectionRadio, intersection);
    setBold(m_unionRadio, !intersection);
    setBold(m_toleranceCheck, m_toleranceCheck->isChecked());
    m_flags->setActive(intersection);
    m_setList->setColumnWidth(ColKeep, intersection ? kKeepWidth : 0);
    m_setList->setColumnWidth(ColTolerant, intersection ? kKeepWidth : 0);
}

void TF_Jhentool::toleranceClicked()
{
    const bool on = m_toleranceCheck->isChecked();
    m_toleranceFrom->setEnabled(on);
    m_toleranceTo->setEnabled(on);
    setBold(m_toleranceCheck, on);
}

void TF_Jhentool::showNumbers(const QStringList &numbers)
{
    m_shown = numbers;
    m_resultMemo->setPlainText(
        Write_Number_Lines(numbers, m_columnsCombo->currentText().toInt()).join(u'\n'));
    m_resultBox->setTitle(QStringLiteral("共: (") + QString::number(numbers.size()) + u')');
}

// Takes the set by value so that a temporary can be moved into the list without copying its
// numbers.
void TF_Jhentool::addSet(NumberSetEntry set)
{
    m_sets.append(std::move(set));
    refreshList();
}

bool TF_Jhentool::addTypedSet()
{
    const QString name = m_setNameEdit->text().trimmed();
    if (const Status ok = checkSetName(name, m_sets); !ok) {
        Msg::info(this, ok.error());
        return false;
    }
    // Parsed in memory: nothing is written to the program folder.
    const QStringList numbers = Parse_Number_Text(memoLines(m_typingMemo));
    if (numbers.isEmpty()) {
        Msg::info(this, QStringLiteral("输入错误 输入的号码不够组成正确号码!"));
        return false;
    }
    addSet({name, numbers});
    return true;
}

// Returns false without a message if the dialog is cancelled. A file that cannot be read and a
// file that yields no numbers are told apart by their messages, and neither changes the list.
bool TF_Jhentool::addSetFromFile()
{
    const QString path = Dialogs::openFile(this, QStringLiteral("添加"), m_session.dataFolder(),
                                           QStringLiteral("文本文件(*.txt)"));
    if (path.isEmpty())
        return false;
    const Result<QStringList> read = Read_Number_File(path);
    if (!read) {
        Msg::warning(this, read.error());
        return false;
    }
    // Refers to the list inside read, which stays alive until the method returns.
    const QStringList &numbers = *read;
    if (numbers.isEmpty()) {
        Msg::info(this, QStringLiteral("文件为空 或 数据格式不正确!"));
        return false;
    }
    // The name is derived from the file name without its folder, and the present sets are passed
    // along so that it can be chosen with regard to them.
    addSet({setNameForFile(QFileInfo(path).fileName(), m_sets), numbers});
    return true;
}

void TF_Jhentool::deleteSelectedSet()
{
    QTreeWidgetItem *item = m_setList->currentItem();
    const int row = item ? m_setList->indexOfTopLevelItem(item) : -1;
    if (row < 0 || row >= m_sets.size())
        return;
    m_sets.removeAt(row);
    {
        QSignalBlocker block(m_setList);
        delete m_setList->takeTopLevelItem(row);
        m_setList->setCurrentItem(nullptr);
    }
    refreshList();
}

void TF_Jhentool::clearSets()
{
    // Emptying m_sets is enough, since refreshList removes the items. The result memo keeps its
    // text.
    m_sets.clear();
    refreshList();
}

void TF_Jhentool::showSelectedSet()
{
    QTreeWidgetItem *item = m_setList->currentItem();
    const int row = item ? m_setList->indexOfTopLevelItem(item) : -1;
    if (row >= 0 && row < m_sets.size())
        showNumbers(m_sets[row].numbers);
}

void TF_Jhentool::runOperation()
{
    if (m_sets.isEmpty()) {
        Msg::info(this, QStringLiteral("集合列表中没有数据!"));
        return;
    }
    if (!m_intersectionRadio->isChecked()) {
        showNumbers(unionSets(m_sets));
        return;
    }
    const Result<QStringList> result = intersectSets(
        m_sets, {m_toleranceCheck->isChecked(), m_toleranceFrom->value(), m_toleranceTo->value()});
    if (!result) {
        Msg::info(this, result.error());
        return;
    }
    showNumbers(*result);
}

void TF_Jhentool::findNumber()
{
    const SetFindOutcome found = findInSets(m_sets, m_findEdit->text());
    if (found.status == SetFindOutcome::Status::Found)
        m_findMemo->setPlainText(found.lines.join(u'\n'));
    else
        Msg::info(this, found.message, found.caption);
}

// Writes all sets to one file. Returns true only after the write succeeded; a cancelled dialog
// gives false without a message.
bool TF_Jhentool::saveCollection()
{
    if (m_sets.isEmpty()) {
        Msg::info(this, QStringLiteral("集合列表没有可保存的记录"));
        return false;
    }
    const QString chosen = Dialogs::saveFile(this, QStringLiteral("保存"), m_session.dataFolder(),
                                             QStringLiteral("保存集合列表 (*.NMY)"));
    if (chosen.isEmpty())
        return false;
    // The extension is settled before writing, because the user may type a bare name in the
    // dialog.
    const QString path = withDefaultExtension(chosen, QStringLiteral("NMY"));
    if (const Status saved = saveSetList(path, m_sets); !saved) {
        Msg::warning(this, saved.error());
        return false;
    }
    return true;
}

bool TF_Jhentool::openCollection()
{
    const QString path = Dialogs::openFile(this, QStringLiteral("打开"), m_session.dataFolder(),
                                           QStringLiteral("保存集合列表 (*.NMY)"));
    if (path.isEmpty())
        return false;
    // The list changes only when the whole file was read.
    Result<SetCollection> loaded = loadSetList(path);
    if (!loaded) {
        Msg::warning(this, loaded.error());
        return false;
    }
    m_sets = std::move(*loaded);
    m_setList->clear();
    refreshList();
    return true;
}

bool TF_Jhentool::saveResult()
{
    const QString chosen = Dialogs::saveFile(this, QStringLiteral("保存"), m_session.dataFolder(),
                                             QStringLiteral("保存交集结果 (*.txt)"));
    if (chosen.isEmpty())
        return false;
    const QString path = withDefaultExtension(chosen, QStringLiteral("txt"));
    if (const Status written = TextFile::writeLines(path, memoLines(m_resultMemo)); !written) {
        Msg::warning(this, written.error());
        return false;
    }
    return true;
}

void TF_Jhentool::printResult()
{
    emit printRequested(Numbers_Of_Memo(memoLines(m_resultMemo)));
}
