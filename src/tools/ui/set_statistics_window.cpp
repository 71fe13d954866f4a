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

QPushButton *button(const QString &text, const char *name, QWidget *parent, const QString &hint = {})
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setMinimumHeight(24);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

void setBold(QWidget *w, bool bold)
{
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

QStringList memoLines(const QPlainTextEdit *memo)
{
    return TextFile::splitLines(memo->toPlainText());
}

// Enter in the find edit runs the find, as the button does.
class EnterFilter : public QObject
{
  public:
    EnterFilter(QObject *parent, std::function<void()> onEnter)
        : QObject(parent)
        , m_onEnter(std::move(onEnter))
    {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_onEnter();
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
    toleranceFrom->setEnabled(false);
    toleranceTo->setEnabled(false);
    showNumbers({});
}

void TF_Jhentool::build()
{
    // Upper panel: typing, settings and find.
    upperPanel = new QWidget(this);
    upperPanel->setObjectName(QStringLiteral("Panel_Top"));
    auto *upper = new QHBoxLayout(upperPanel);
    upper->setContentsMargins(0, 0, 0, 0);

    auto *typingBox = new QGroupBox(QStringLiteral("输入号码"), upperPanel);
    auto *tv = new QVBoxLayout(typingBox);
    tv->setContentsMargins(6, 4, 6, 4);
    typingMemo = new QPlainTextEdit(typingBox);
    typingMemo->setObjectName(QStringLiteral("Hm_PanelValue"));
    tv->addWidget(typingMemo, 1);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("集合名："), typingBox));
    setNameEdit = new QLineEdit(typingBox);
    setNameEdit->setObjectName(QStringLiteral("Jiao_ji_Add_Txt"));
    nameRow->addWidget(setNameEdit, 1);
    addTypedButton = button(QStringLiteral("添加"), "Panel_Add", typingBox);
    clearTypingButton = button(QStringLiteral("清空"), "Panel_Clear", typingBox);
    for (QPushButton *b : {addTypedButton, clearTypingButton}) {
        b->setFixedWidth(56);
        nameRow->addWidget(b);
    }
    tv->addLayout(nameRow);
    upper->addWidget(typingBox, 5);

    settingsBox = new QGroupBox(QStringLiteral("设置"), upperPanel);
    settingsBox->setObjectName(QStringLiteral("GroupBox_Set"));
    auto *sv = new QVBoxLayout(settingsBox);
    sv->setContentsMargins(6, 4, 6, 4);
    sv->setSpacing(4);
    auto *choice = new QHBoxLayout;
    intersectionRadio = new QRadioButton(QStringLiteral("交集"), settingsBox);
    intersectionRadio->setObjectName(QStringLiteral("RadioButton_JiaoJi"));
    unionRadio = new QRadioButton(QStringLiteral("并集"), settingsBox);
    unionRadio->setObjectName(QStringLiteral("RadioButton_BingJi"));
    auto *group = new QButtonGroup(this);
    group->addButton(intersectionRadio);
    group->addButton(unionRadio);
    intersectionRadio->setChecked(true);
    choice->addWidget(intersectionRadio);
    choice->addWidget(unionRadio);
    choice->addStretch();
    sv->addLayout(choice);
    auto *tolRow = new QHBoxLayout;
    toleranceCheck = new QCheckBox(QStringLiteral("容错"), settingsBox);
    toleranceCheck->setObjectName(QStringLiteral("Jiao_Ji_ErrCuo"));
    toleranceFrom = new QSpinBox(settingsBox);
    toleranceFrom->setObjectName(QStringLiteral("JJi_ECuo_BegValue"));
    toleranceTo = new QSpinBox(settingsBox);
    toleranceTo->setObjectName(QStringLiteral("JJi_ECuo_EndValue"));
    for (QSpinBox *s : {toleranceFrom, toleranceTo}) {
        s->setRange(0, 100);
        s->setFixedWidth(52);
        s->setEnabled(false);
    }
    tolRow->addWidget(toleranceCheck);
    tolRow->addWidget(toleranceFrom);
    tolRow->addWidget(new QLabel(QStringLiteral("至"), settingsBox));
    tolRow->addWidget(toleranceTo);
    tolRow->addStretch();
    sv->addLayout(tolRow);
    auto *colRow = new QHBoxLayout;
    colRow->addWidget(new QLabel(QStringLiteral("列数："), settingsBox));
    columnsCombo = new QComboBox(settingsBox);
    columnsCombo->setObjectName(QStringLiteral("JiaoJi_List"));
    columnsCombo->addItems({QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"),
                            QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("25"),
                            QStringLiteral("30")});
    columnsCombo->setCurrentText(QStringLiteral("10"));
    colRow->addWidget(columnsCombo);
    colRow->addStretch();
    sv->addLayout(colRow);
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("号码"), settingsBox));
    findEdit = new QLineEdit(settingsBox);
    findEdit->setObjectName(QStringLiteral("Find_Hm"));
    findEdit->setFixedWidth(60);
    findButton = button(QStringLiteral("查询"), "Find_Btn", settingsBox,
                        QStringLiteral("查询号码在集合列表中出现的位置"));
    findRow->addWidget(findEdit);
    findRow->addWidget(findButton);
    findRow->addStretch();
    sv->addLayout(findRow);
    sv->addStretch();
    upper->addWidget(settingsBox, 4);

    findMemo = new QPlainTextEdit(upperPanel);
    findMemo->setObjectName(QStringLiteral("Find_JieGuo"));
    findMemo->setReadOnly(true);
    upper->addWidget(findMemo, 4);

    // The set list.
    setList = newTableList("Jiao_Ji_ListView",
                           {QStringLiteral("序号"), QStringLiteral("运算"), QStringLiteral("名称"),
                            QStringLiteral("注数"), QStringLiteral("保留"), QStringLiteral("容错")},
                           this);
    setList->header()->setMinimumSectionSize(0);
    setList->setColumnWidth(ColIndex, 50);
    setList->setColumnWidth(ColUse, 40);
    setList->setColumnWidth(ColName, 300);
    setList->setColumnWidth(ColCount, 80);
    m_flags = new FlagColumns(setList, {ColUse, ColKeep, ColTolerant}, &m_flagOn, &m_flagOff,
                              [this](int row, int column) { toggleFlag(row, column); });

    // The result.
    resultBox = new QGroupBox(this);
    resultBox->setObjectName(QStringLiteral("GroupBox_JieGuo"));
    auto *rh = new QHBoxLayout(resultBox);
    rh->setContentsMargins(6, 4, 6, 4);
    resultMemo = new QPlainTextEdit(resultBox);
    resultMemo->setObjectName(QStringLiteral("Jiao_Ji_JieGuo"));
    resultMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    rh->addWidget(resultMemo, 1);
    auto *rv = new QVBoxLayout;
    saveResultButton = button(QStringLiteral("保存"), "JieGuo_Save", resultBox);
    printResultButton = button(QStringLiteral("打印"), "JieGuo_Print", resultBox);
    rv->addWidget(saveResultButton);
    rv->addWidget(printResultButton);
    rv->addStretch();
    rh->addLayout(rv);

    // The bottom row.
    bottomRow = new QWidget(this);
    auto *bh = new QHBoxLayout(bottomRow);
    bh->setContentsMargins(0, 0, 0, 0);
    runButton = button(QStringLiteral("运算"), "Btn_Run", bottomRow);
    addFileButton = button(QStringLiteral("添加"), "Btn_Add", bottomRow, QStringLiteral("添加 直选大底记录"));
    deleteButton = button(QStringLiteral("删除"), "Btn_Delete", bottomRow);
    clearButton = button(QStringLiteral("清空"), "Btn_Clear", bottomRow);
    openButton =
        button(QStringLiteral("打开"), "Btn_Open", bottomRow, QStringLiteral("打开（集合列表）记录"));
    saveButton =
        button(QStringLiteral("保存"), "Btn_Save", bottomRow, QStringLiteral("保存（集合列表）记录"));
    closeButton = button(QStringLiteral("关闭"), "Btn_Close", bottomRow);
    for (QPushButton *b :
         {runButton, addFileButton, deleteButton, clearButton, openButton, saveButton, closeButton}) {
        b->setFixedWidth(72);
        bh->addWidget(b);
    }
    bh->addStretch();

    connect(addTypedButton, &QPushButton::clicked, this, [this] { addTypedSet(); });
    connect(clearTypingButton, &QPushButton::clicked, typingMemo, &QPlainTextEdit::clear);
    connect(intersectionRadio, &QRadioButton::clicked, this, &TF_Jhentool::operationChosen);
    connect(unionRadio, &QRadioButton::clicked, this, &TF_Jhentool::operationChosen);
    connect(toleranceCheck, &QCheckBox::clicked, this, &TF_Jhentool::toleranceClicked);
    connect(columnsCombo, &QComboBox::currentTextChanged, this, [this] { showNumbers(m_shown); });
    connect(findButton, &QPushButton::clicked, this, &TF_Jhentool::findNumber);
    findEdit->installEventFilter(new EnterFilter(this, [this] { findNumber(); }));
    connect(setList, &QTreeWidget::itemSelectionChanged, this, &TF_Jhentool::showSelectedSet);
    connect(saveResultButton, &QPushButton::clicked, this, [this] { saveResult(); });
    connect(printResultButton, &QPushButton::clicked, this, &TF_Jhentool::printResult);
    connect(runButton, &QPushButton::clicked, this, &TF_Jhentool::runOperation);
    connect(addFileButton, &QPushButton::clicked, this, [this] { addSetFromFile(); });
    connect(deleteButton, &QPushButton::clicked, this, &TF_Jhentool::deleteSelectedSet);
    connect(clearButton, &QPushButton::clicked, this, &TF_Jhentool::clearSets);
    connect(openButton, &QPushButton::clicked, this, [this] { openCollection(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveCollection(); });
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
}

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
    const int h = std::max(upperPanel->minimumSizeHint().height(), (height() - 350) / 2);
    upperPanel->setGeometry(kMargin, kMargin, w, h);
    const int bottomY = height() - kMargin - kBottomRowHeight;
    const int resultY = bottomY - kBottomGap - h;
    resultBox->setGeometry(kMargin, resultY, w, h);
    bottomRow->setGeometry(0, bottomY, width(), kBottomRowHeight);
    const int listY = kMargin + h + kMargin;
    setList->setGeometry(kMargin, listY, w, std::max(0, resultY - kMargin - listY));
}

void TF_Jhentool::refreshList()
{
    const QFont itemFont = Fonts::songPt(9);
    QSignalBlocker block(setList);
    const int selected = setList->currentItem() ? setList->indexOfTopLevelItem(setList->currentItem()) : -1;
    while (setList->topLevelItemCount() > m_sets.size())
        delete setList->takeTopLevelItem(setList->topLevelItemCount() - 1);
    while (setList->topLevelItemCount() < m_sets.size()) {
        auto *item = new QTreeWidgetItem;
        for (int c = 0; c <= ColTolerant; ++c) {
            item->setTextAlignment(c, c == ColName ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            item->setFont(c, itemFont);
            item->setForeground(c, c == ColIndex ? QColor(128, 128, 128) : QColor(Qt::black));
        }
        setList->addTopLevelItem(item);
    }
    for (int i = 0; i < m_sets.size(); ++i) {
        QTreeWidgetItem *item = setList->topLevelItem(i);
        const NumberSetEntry &s = m_sets[i];
        item->setText(ColIndex, QString::number(i + 1));
        item->setText(ColUse, s.use);
        item->setText(ColName, s.name);
        item->setText(ColCount, QString::number(s.numbers.size()));
        item->setText(ColKeep, s.keep);
        item->setText(ColTolerant, s.tolerant);
    }
    if (selected >= 0 && selected < m_sets.size())
        setList->setCurrentItem(setList->topLevelItem(selected));
}

void TF_Jhentool::toggleFlag(int row, int column)
{
    if (row < 0 || row >= m_sets.size())
        return;
    NumberSetEntry &s = m_sets[row];
    QString &flag = column == ColUse ? s.use : column == ColKeep ? s.keep : s.tolerant;
    flag = flag == u"1" ? QStringLiteral("0") : QStringLiteral("1");
    refreshList();
}

void TF_Jhentool::operationChosen()
{
    const bool intersection = intersectionRadio->isChecked();
    // 交集 enables the tolerance whatever the check box says; 并集 has none.
    toleranceCheck->setEnabled(intersection);
    toleranceFrom->setEnabled(intersection);
    toleranceTo->setEnabled(intersection);
    setBold(intersectionRadio, intersection);
    setBold(unionRadio, !intersection);
    setBold(toleranceCheck, toleranceCheck->isChecked());
    m_flags->setActive(intersection);
    setList->setColumnWidth(ColKeep, intersection ? kKeepWidth : 0);
    setList->setColumnWidth(ColTolerant, intersection ? kKeepWidth : 0);
}

void TF_Jhentool::toleranceClicked()
{
    const bool on = toleranceCheck->isChecked();
    toleranceFrom->setEnabled(on);
    toleranceTo->setEnabled(on);
    setBold(toleranceCheck, on);
}

void TF_Jhentool::showNumbers(const QStringList &numbers)
{
    m_shown = numbers;
    resultMemo->setPlainText(Write_Number_Lines(numbers, columnsCombo->currentText().toInt()).join(u'\n'));
    resultBox->setTitle(QStringLiteral("共: (") + QString::number(numbers.size()) + u')');
}

void TF_Jhentool::addSet(NumberSetEntry set)
{
    m_sets.append(std::move(set));
    refreshList();
}

bool TF_Jhentool::addTypedSet()
{
    const QString name = setNameEdit->text().trimmed();
    if (const Status ok = checkSetName(name, m_sets); !ok) {
        Msg::info(this, ok.error());
        return false;
    }
    // Parsed in memory: nothing is written to the program folder.
    const QStringList numbers = Parse_Number_Text(memoLines(typingMemo));
    if (numbers.isEmpty()) {
        Msg::info(this, QStringLiteral("输入错误 输入的号码不够组成正确号码!"));
        return false;
    }
    addSet({name, numbers});
    return true;
}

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
    const QStringList &numbers = *read;
    if (numbers.isEmpty()) {
        Msg::info(this, QStringLiteral("文件为空 或 数据格式不正确!"));
        return false;
    }
    addSet({setNameForFile(QFileInfo(path).fileName(), m_sets), numbers});
    return true;
}

void TF_Jhentool::deleteSelectedSet()
{
    QTreeWidgetItem *item = setList->currentItem();
    const int row = item ? setList->indexOfTopLevelItem(item) : -1;
    if (row < 0 || row >= m_sets.size())
        return;
    m_sets.removeAt(row);
    {
        QSignalBlocker block(setList);
        delete setList->takeTopLevelItem(row);
        setList->setCurrentItem(nullptr);
    }
    refreshList();
}

void TF_Jhentool::clearSets()
{
    m_sets.clear();
    refreshList();
}

void TF_Jhentool::showSelectedSet()
{
    QTreeWidgetItem *item = setList->currentItem();
    const int row = item ? setList->indexOfTopLevelItem(item) : -1;
    if (row >= 0 && row < m_sets.size())
        showNumbers(m_sets[row].numbers);
}

void TF_Jhentool::runOperation()
{
    if (m_sets.isEmpty()) {
        Msg::info(this, QStringLiteral("集合列表中没有数据!"));
        return;
    }
    if (!intersectionRadio->isChecked()) {
        showNumbers(unionSets(m_sets));
        return;
    }
    const Result<QStringList> result =
        intersectSets(m_sets, {toleranceCheck->isChecked(), toleranceFrom->value(), toleranceTo->value()});
    if (!result) {
        Msg::info(this, result.error());
        return;
    }
    showNumbers(*result);
}

void TF_Jhentool::findNumber()
{
    const SetFindOutcome found = findInSets(m_sets, findEdit->text());
    if (found.status == SetFindOutcome::Status::Found)
        findMemo->setPlainText(found.lines.join(u'\n'));
    else
        Msg::info(this, found.message, found.caption);
}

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
    setList->clear();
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
    if (const Status written = TextFile::writeLines(path, memoLines(resultMemo)); !written) {
        Msg::warning(this, written.error());
        return false;
    }
    return true;
}

void TF_Jhentool::printResult()
{
    emit printRequested(Numbers_Of_Memo(memoLines(resultMemo)));
}
