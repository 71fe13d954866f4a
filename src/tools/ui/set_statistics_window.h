#pragma once

#include "tools/set_statistics.h"

#include <QDialog>
#include <QPixmap>
#include <QStringList>

class FlagColumns;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QWidget;
class Session;

// "集合统计": sets of numbers, typed or read from text files, combined by
// intersection with tolerance or by union; find a number in them; keep the
// whole collection as a set-list file (.NMY). Modeless and on top of the
// program; printing goes through the print window (printRequested).
class TF_Jhentool : public QDialog
{
    Q_OBJECT
  public:
    // The set list's columns.
    enum Column { ColIndex = 0, ColUse = 1, ColName = 2, ColCount = 3, ColKeep = 4, ColTolerant = 5 };

    // session: the program folder with the flag pictures.
    explicit TF_Jhentool(Session &session, QWidget *parent = nullptr);

    const SetCollection &sets() const { return m_sets; }
    // The numbers the result memo was last filled with.
    const QStringList &shownNumbers() const { return m_shown; }

    // Panel 添加: the typed numbers as a set named by the name edit.
    bool addTypedSet();
    // Bottom 添加: a set from a text file chosen in a dialog.
    bool addSetFromFile();
    void deleteSelectedSet();
    void clearSets();
    // 运算: intersection or union by the chosen option.
    void runOperation();
    void findNumber();
    bool saveCollection();
    bool openCollection();
    bool saveResult();
    void printResult();
    void showSelectedSet();

  signals:
    // 打印: the three-character pieces of the result memo.
    void printRequested(const QStringList &numbers);

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void build();
    void buildTypingBox(QHBoxLayout *upper);
    void buildSettingsBox(QHBoxLayout *upper);
    void buildSetList();
    void buildResultBox();
    void buildBottomRow();
    void connectControls();
    void layOut();
    void refreshList();
    void toggleFlag(int row, int column);
    void operationChosen();
    void toleranceClicked();
    void showNumbers(const QStringList &numbers);
    void addSet(NumberSetEntry set);

    Session &m_session;
    SetCollection m_sets;
    QStringList m_shown;
    QPixmap m_flagOn;
    QPixmap m_flagOff;
    FlagColumns *m_flags = nullptr;
    QWidget *m_middle = nullptr;
    QPlainTextEdit *m_typingMemo = nullptr;     // Hm_PanelValue
    QLineEdit *m_setNameEdit = nullptr;         // Jiao_ji_Add_Txt
    QPushButton *m_addTypedButton = nullptr;    // 添加 (panel)
    QPushButton *m_clearTypingButton = nullptr; // 清空 (panel)
    QTreeWidget *m_setList = nullptr;           // Jiao_Ji_ListView
    QGroupBox *m_settingsBox = nullptr;         // 设置
    QRadioButton *m_intersectionRadio = nullptr;
    QRadioButton *m_unionRadio = nullptr;
    QCheckBox *m_toleranceCheck = nullptr;  // 容错
    QSpinBox *m_toleranceFrom = nullptr;    // JJi_ECuo_BegValue
    QSpinBox *m_toleranceTo = nullptr;      // JJi_ECuo_EndValue
    QComboBox *m_columnsCombo = nullptr;    // JiaoJi_List (列数：)
    QLineEdit *m_findEdit = nullptr;        // Find_Hm
    QPushButton *m_findButton = nullptr;    // 查询
    QPlainTextEdit *m_findMemo = nullptr;   // Find_JieGuo
    QGroupBox *m_resultBox = nullptr;       // caption "共: (n)"
    QPlainTextEdit *m_resultMemo = nullptr; // Jiao_Ji_JieGuo
    QPushButton *m_saveResultButton = nullptr;
    QPushButton *m_printResultButton = nullptr;
    QPushButton *m_runButton = nullptr;
    QPushButton *m_addFileButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QPushButton *m_openButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QWidget *m_upperPanel = nullptr;
    QWidget *m_bottomRow = nullptr;
};
