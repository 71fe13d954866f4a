#pragma once

#include "tools/stake_plan.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QTimer>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

// "请输入倍数": the multiple of one issue, digits only.
class MultipleDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit MultipleDialog(QWidget *parent = nullptr);
    // The typed multiple; 0 for an empty text.
    qint64 multiple() const;

  private:
    QComboBox *m_multipleCombo = nullptr; // Bei_s
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// "倍投方案": the plan of the stake plan logic on a list, computed in
// slices so that the window keeps answering (and the stop button works)
// however long the search for a multiple takes. A double click on a row
// changes that issue's multiple and recomputes the plan from there; the
// plan can be written as a spreadsheet report.
class StakePlanWindow : public QDialog
{
    Q_OBJECT
  public:
    enum Column { ColIssue = 0, ColMultiple, ColCost, ColTotal, ColPrize, ColProfit, ColRate, ColumnCount };

    // How one cell of the plan list is drawn.
    struct CellStyle
    {
        QColor background; // invalid: the list's own
        QColor text;
        bool bold = false;
        int pointSize = 10;
    };
    static CellStyle cellStyle(int column, bool lastRow, bool negativeProfit, const QString &text);

    // lotteryName: the lottery shown when the report is written (the window
    // is kept while the user switches lotteries). dataFolder: where the
    // report is offered when the user has no documents folder.
    StakePlanWindow(std::function<QString()> lotteryName, const QString &dataFolder,
                    QWidget *parent = nullptr);
    ~StakePlanWindow() override;

    const QList<StakeRow> &rows() const { return m_rows; }
    bool isComputing() const { return m_timer.isActive(); }
    // The report's title, for the lottery shown now.
    QString reportTitle() const;

    // 查询: checks the settings and computes the plan from issue 1.
    bool query();
    // The stop button.
    void stop();
    // A double click on a row: asks for its multiple and recomputes.
    void changeMultiple(int row);
    // 将结果导入Excel 进行打印.
    void exportReport();

    // Closing in any way (关闭, Esc, the title bar) stops a running plan.
    void done(int result) override;

  private:
    void buildSettings(QVBoxLayout *left);
    void buildButtons(QVBoxLayout *left);
    void buildPlanList(QHBoxLayout *h);
    QString lotteryName() const;
    // Settings as typed; a refusal is shown and focuses its control.
    std::optional<StakeSettings> checkedSettings();
    void startLoop(const QString &caption);
    void runSlice();
    void endLoop();
    void appendRow(const StakeRow &row);
    void setRowTexts(int index, const StakeRow &row);

    QList<StakeRow> m_rows;
    std::optional<StakePlan> m_plan;
    StakeSettings m_settings;
    QTimer m_timer;
    std::function<QString()> m_lotteryName;
    QString m_dataFolder;
    QComboBox *m_costCombo = nullptr;     // Cmd_0
    QComboBox *m_prizeCombo = nullptr;    // Cmd_1
    QComboBox *m_startCombo = nullptr;    // Bei
    QLineEdit *m_issuesEdit = nullptr;    // Cmd_2
    QComboBox *m_rateCombo = nullptr;     // Bfb
    QPushButton *m_queryButton = nullptr; // 查询
    QPushButton *m_stopButton = nullptr;  // 请稍候单击停止..
    QPushButton *m_reportButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QTreeWidget *m_planList = nullptr; // Lv_gxr
    QGroupBox *m_planBox = nullptr;
    MultipleDialog *m_multipleDialog = nullptr; // made on first use
};
