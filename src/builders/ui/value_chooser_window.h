#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

// The value chooser "请选择": the user ticks values from a list and the
// builder that opened it takes them as one blank-separated text. A builder
// calls Fill_Chooser, runs the dialog and reads result(); an empty result
// (取消, Ctrl+Q) means "leave the edit as it is".
class TF_TjcanShu : public QDialog
{
    Q_OBJECT
  public:
    explicit TF_TjcanShu(QWidget *parent = nullptr);

    // Centres the window before it is shown.
    void setVisible(bool visible) override;

    // The items start … end (pad: 0 … 9 with a leading "0") or the words
    // of list when it has any; the words of current come ticked.
    void Fill_Chooser(int start, int end, const QString &list, bool pad, const QString &current);
    QString result() const { return m_result; }

    // Fill_Chooser, the modal run and the result in one call.
    QString choose(int start, int end, const QString &list, bool pad, const QString &current);

    // The items shown, and those ticked, in list order.
    QStringList items() const;
    QStringList tickedItems() const;

  protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void setAllTicks(bool ticked); // 全选 / 全不选
    void invertTicks();            // 反选
    void tickRange();              // the two range combos
    void confirm();                // 确定
    void updateCount();
    QString m_result;
    QListWidget *m_valueList = nullptr;
    QPushButton *m_selectAllButton = nullptr;
    QPushButton *m_selectNoneButton = nullptr;
    QPushButton *m_invertButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QComboBox *m_rangeStart = nullptr;
    QComboBox *m_rangeEnd = nullptr;
    QLabel *m_countLabel = nullptr;
};
