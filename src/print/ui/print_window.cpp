#include "print/ui/print_window.h"

#include "common/ui/centre.h"
#include "common/ui/fonts.h"
#include "common/ui/msg.h"
#include "common/ui/named_button.h"
#include "common/ui/shell_open.h"
#include "print/print_layout.h"
#include "session/draw_grid.h"
#include "session/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The title field takes at most kTitleMaxTyped typed characters, but a
// longer title the window sets itself (a long lottery name) stays whole:
// the limit is the longer of the two and shrinks as the user deletes.
// A validator does this without resetting the cursor the way changing
// QLineEdit::maxLength does. QLineEdit only rejects an edit when the text
// before it was valid, so the window raises the limit before it sets a
// long title itself.
class TypedLengthValidator : public QValidator
{
  public:
    TypedLengthValidator(int minimum, QObject *parent)
        : QValidator(parent)
        , m_minimum(minimum)
        , m_limit(minimum)
    {}
    void follow(const QString &text) { m_limit = std::max<qsizetype>(m_minimum, text.size()); }
    State validate(QString &input, int &) const override
    {
        return input.size() <= m_limit ? Acceptable : Invalid;
    }

  private:
    qsizetype m_minimum;
    qsizetype m_limit;
};

// The blank separator would be an invisible row in the list.
class SeparatorDelegate : public QStyledItemDelegate
{
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        if (value.toString() == QStringLiteral(" "))
            return QStringLiteral("空格");
        return QStyledItemDelegate::displayText(value, locale);
    }
};

QComboBox *combo(const char *name, const QStringList &items, const QString &current, bool editable,
                 QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    c->addItems(items);
    c->setCurrentIndex(int(items.indexOf(current)));
    if (editable) {
        // Enter must not grow the list, and inline completion would turn a
        // typed "1" into "10" behind the user's back.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setCompleter(nullptr);
    }
    return c;
}

QLabel *caption(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TF_print::TF_print(const Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("TF_print"));
    setWindowTitle(QStringLiteral("数据打印"));
    setModal(true);
    setFont(Fonts::song(12));

    m_countLabel = new QLabel(QStringLiteral("打印注数："), this);
    m_countLabel->setObjectName(QStringLiteral("Label4"));
    m_countLabel->setFont(Fonts::song(12, true));

    buildFields();
    buildButtons();
    layOut();
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
}

// The title and the fields that shape the printed lines.
void TF_print::buildFields()
{
    m_titleEdit = new QLineEdit(this);
    m_titleEdit->setObjectName(QStringLiteral("Print_Title"));
    auto *titleLimit = new TypedLengthValidator(kTitleMaxTyped, m_titleEdit);
    m_titleLimit = titleLimit;
    m_titleEdit->setValidator(titleLimit);
    connect(m_titleEdit, &QLineEdit::textChanged, this,
            [titleLimit](const QString &t) { titleLimit->follow(t); });

    m_separatorCombo = combo("Cmd_txt_01", {QStringLiteral("-"), QStringLiteral(","), QStringLiteral(" ")},
                             QStringLiteral(","), true, this);
    m_separatorCombo->setItemDelegate(new SeparatorDelegate(m_separatorCombo));
    // One character at most, whichever way it gets there (typing, paste,
    // input method); the key rule below keeps a typed one from replacing it.
    m_separatorCombo->lineEdit()->setMaxLength(1);
    m_separatorCombo->lineEdit()->installEventFilter(this);

    QStringList columns;
    for (int i = 1; i <= 10; ++i)
        columns.append(QString::number(i));
    m_perLineCombo = combo("Cmd_txt_02", columns, QStringLiteral("6"), false, this);

    m_linesPerGroupCombo = combo("Cmd_txt_03",
                                 {QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"),
                                  QStringLiteral("20"), QStringLiteral("1000")},
                                 QStringLiteral("5"), true, this);
    // Digits only; an empty field means no empty lines.
    m_linesPerGroupCombo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,6}")), m_linesPerGroupCombo));

    m_numberingCheck = new QCheckBox(QStringLiteral("标记序号"), this);
    m_numberingCheck->setObjectName(QStringLiteral("Xu_hao"));
    connect(m_numberingCheck, &QCheckBox::toggled, this, [this](bool on) {
        QFont f = m_numberingCheck->font();
        f.setBold(on);
        m_numberingCheck->setFont(f);
    });
}

void TF_print::buildButtons()
{
    m_printButton = namedButton(QStringLiteral("打印"), "bsSkinSpeedButton2", this);
    m_cancelButton = namedButton(QStringLiteral("取消"), "bsSkinSpeedButton1", this);
    connect(m_printButton, &QPushButton::clicked, this, [this] { printClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_print::layOut()
{
    for (QComboBox *c : {m_separatorCombo, m_perLineCombo, m_linesPerGroupCombo})
        c->setMinimumWidth(64);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    grid->addWidget(caption(QStringLiteral("标题："), m_titleEdit, this), 0, 0);
    grid->addWidget(m_titleEdit, 0, 1, 1, 3);
    grid->addWidget(caption(QStringLiteral("号码分隔符："), m_separatorCombo, this), 1, 0);
    grid->addWidget(m_separatorCombo, 1, 1);
    grid->addWidget(caption(QStringLiteral("列数："), m_perLineCombo, this), 1, 2);
    grid->addWidget(m_perLineCombo, 1, 3);
    grid->addWidget(caption(QStringLiteral("空行间隔："), m_linesPerGroupCombo, this), 2, 0);
    grid->addWidget(m_linesPerGroupCombo, 2, 1);
    grid->addWidget(m_numberingCheck, 2, 2, 1, 2, Qt::AlignCenter);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_printButton);
    buttons->addWidget(m_cancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(m_countLabel);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void TF_print::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        refreshCountAndTitle();
}

void TF_print::refreshCountAndTitle()
{
    m_countLabel->setText(QStringLiteral("共：") + QString::number(m_numbers.size()) + QStringLiteral("注"));
    const GridData &grid = m_session.drawGrid();
    const QString issue = grid.cell(DrawGrid::newestDrawRow(grid), 0);
    setTitle(printTitle(m_session.history().lottery.name, issue));
}

void TF_print::setTitle(const QString &title)
{
    static_cast<TypedLengthValidator *>(m_titleLimit)->follow(title);
    m_titleEdit->setText(title);
    m_titleEdit->setCursorPosition(0);
}

bool TF_print::printClicked()
{
    const QStringList lines = layoutPrintLines(
        m_numbers, m_separatorCombo->currentText(), printCountValue(m_perLineCombo->currentText()),
        printCountValue(m_linesPerGroupCombo->currentText()), m_numberingCheck->isChecked());
    if (const Status written =
            Write_Print_Data(m_session.dataFolder(), lines, m_titleEdit->text(), int(m_numbers.size()));
        !written) {
        Msg::critical(this, written.error());
        return false;
    }
    // The data is written either way; without the Print program it would
    // never reach paper, and the user must hear that rather than wait.
    const QString program = m_session.App_Path() + QStringLiteral("Print");
    if (!Shell_Open(program)) {
        Msg::critical(this, QStringLiteral("无法启动打印程序 %1, 请检查它是否存在并可执行。").arg(program));
        return false;
    }
    return true;
}

bool TF_print::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_separatorCombo->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Delete stays the way to clear the field; every other key that
        // types or erases a character waits until it is empty.
        const bool typesOrErases =
            key->key() == Qt::Key_Backspace || (!key->text().isEmpty() && key->text().front().isPrint());
        if (key->key() != Qt::Key_Delete && typesOrErases && !m_separatorCombo->currentText().isEmpty())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool Show_Print_Window(TF_print &window, const QStringList &betNumbers, QWidget *parent)
{
    if (betNumbers.isEmpty()) {
        Msg::info(parent, QStringLiteral("没有可打印的组合!"));
        return false;
    }
    window.setNumbers(betNumbers);
    execOver(&window, parent);
    return true;
}

void showPrintNumbers(TF_print &window, const QStringList &numbers, QWidget *parent)
{
    window.setNumbers(numbers);
    execOver(&window, parent);
}
