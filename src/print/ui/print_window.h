#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QValidator;
class Session;

// "数据打印": lays a number list out as text lines, hands them to the Print
// program through "print_data.txt" and Sys_Set.ini [print_param], and
// starts Print. The window stays open after printing, so the user can try
// another layout.
class TF_print : public QDialog
{
    Q_OBJECT
  public:
    static constexpr int kTitleMaxTyped = 20;

    // session: the program folder it writes to, the current lottery and
    // its newest issue (for the title).
    explicit TF_print(const Session &session, QWidget *parent = nullptr);

    void setNumbers(const QStringList &numbers) { m_numbers = numbers; }
    const QStringList &numbers() const { return m_numbers; }

    // Every time the window is shown: the count and a fresh title.
    void refreshCountAndTitle();
    // "打印": writes the lines and the settings and starts Print. A write
    // failure is shown and Print is not started; returns false then.
    bool printClicked();

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildFields();
    void buildButtons();
    void layOut();
    void setTitle(const QString &title);
    QLabel *m_countLabel = nullptr; // 打印注数, then "共：N注"
    QLineEdit *m_titleEdit = nullptr;
    QComboBox *m_separatorCombo = nullptr;     // 号码分隔符
    QComboBox *m_perLineCombo = nullptr;       // 列数: numbers per line
    QComboBox *m_linesPerGroupCombo = nullptr; // 空行间隔: an empty line after so many
    QCheckBox *m_numberingCheck = nullptr;     // 标记序号
    QPushButton *m_printButton = nullptr;      // 打印
    QPushButton *m_cancelButton = nullptr;     // 取消
    const Session &m_session;
    QStringList m_numbers;
    QValidator *m_titleLimit = nullptr;
};

// The bet list's 打印: an empty list only gets the message
// "没有可打印的组合!"; otherwise the window gets the numbers in list order
// and is shown modally. Returns whether the window was shown.
bool Show_Print_Window(TF_print &window, const QStringList &betNumbers, QWidget *parent = nullptr);

// The memos' and the set statistics' 打印: the window gets the numbers and
// is shown modally, also for an empty list (count 0).
void showPrintNumbers(TF_print &window, const QStringList &numbers, QWidget *parent = nullptr);
