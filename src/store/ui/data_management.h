#pragma once

#include "store/draw_history.h"
#include "store/draw_store.h"

#include <QDialog>

class DrawUpdate;
class IniFile;
struct DrawUpdateReport;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class StringGrid;

// "数据管理": the current lottery's draws, edited one by one or imported,
// exported and downloaded. The main window reads changed() and drawLines()
// when it closes.
class TF_DataGL : public QDialog
{
    Q_OBJECT
  public:
    // settings: where the lottery's sources are read and written.
    TF_DataGL(DrawStore *store, IniFile *settings, QWidget *parent = nullptr);

    // The grid's columns: 期号, 开奖号码, 日期, 试机号.
    enum Column { IssueCol, NumberCol, DateCol, TestNumberCol, ColumnCount };

    // Fills the grid from the current lottery's draws with their dates and
    // test numbers.
    void prepare(const DrawHistory &history, const QString &programDir, const QString &dataServer);
    bool changed() const { return m_changed; }
    // Rows with an issue, in grid order, as "issue number" (what 导出 writes).
    QStringList drawLines() const;
    // The lottery and the same rows with the dates and test numbers shown:
    // what the main window shows after a change.
    DrawHistory drawHistory() const;
    const LotteryInfo &lottery() const { return m_lottery; }

    void enterNewDraw();
    void changeSelectedDraw();
    void deleteSelectedDraw();
    void clearAllDraws();
    void exportDraws();
    void importDraws();
    void downloadNewDraws();
    void stopUpdate();

    // Used by the entry dialog.
    void entryStored(bool changeMode, const QString &issue, const QString &number);
    void updateStatus();
    bool isEmpty() const;
    // The draws in the grid.
    int drawCount() const;
    QString currentNumber() const;

  signals:
    // The download of "网上更新" ended (success or not); for tests.
    void onlineUpdateFinished();
    // 网上更新 ended (stopped too): what it did, for the status bar.
    void drawsUpdated(const DrawUpdateReport &report);
    // 数据源: the player wants to see or change the lottery's sources.
    void sourcesRequested(const LotteryInfo &lottery, const QString &dataServer);

  private:
    void buildDrawGrid();
    QVBoxLayout *buildButtons();
    QHBoxLayout *buildStatusRow();
    StringGrid *m_drawGrid = nullptr;
    QLabel *m_statusLabel = nullptr;
    QProgressBar *m_progressBar = nullptr;
    QLabel *m_waitLabel = nullptr;
    void fill(const DrawHistory &history);
    // Column widths that fit the captions and the widest contents (issues
    // as long as longestIssue).
    void fitColumns(qsizetype longestIssue);
    // The dates and test numbers of the rows that show any.
    QHash<qint64, DrawDetails> shownDetails() const;
    void importLines(const QStringList &lines, bool replace);
    void setUpdating(bool updating);
    void onUpdateFinished(const DrawUpdateReport &report);
    // What an update or an appending import did, in a box (a warning when
    // it failed).
    void showReport(const DrawUpdateReport &report, const QString &caption);
    // Shows the lottery's draws as the store now holds them.
    void reloadDraws();
    void reject() override;

    DrawStore *m_store;
    IniFile *m_settings;
    LotteryInfo m_lottery;
    QString m_programDir;
    QString m_dataServer;
    bool m_changed = false;
    DrawUpdate *m_update = nullptr;
    QPushButton *m_stopButton = nullptr;
};

// The draw entry dialog, for one draw; made for each use.
class TF_DataAdd : public QDialog
{
    Q_OBJECT
  public:
    enum class Mode { Add, Change };
    // owner: the management window, or nullptr when opened from the main window.
    TF_DataAdd(DrawStore *store, const LotteryInfo &lottery, Mode mode, TF_DataGL *owner, QWidget *parent);

    // A pre-filled issue (and, when changing, the number); the number
    // field then takes the focus.
    void prefill(const QString &issue, const QString &number = {});

    bool stored() const { return m_stored; }
    QString storedIssue() const { return m_issue; }
    QString storedNumber() const { return m_number; }

    void storeDraw();

  private:
    QLineEdit *m_issueEdit = nullptr;
    QLineEdit *m_numberEdit = nullptr;
    QLabel *m_hintLabel = nullptr; // an example number of the lottery's digit count
    // Shows why the entry was refused, then hands the keyboard back to the
    // field to correct, its text selected.
    void refuse(QLineEdit *field, const QString &message);

    DrawStore *m_store;
    IniFile *m_settings;
    LotteryInfo m_lottery;
    Mode m_mode;
    TF_DataGL *m_owner;
    bool m_prefilled = false;
    bool m_stored = false;
    QString m_issue;
    QString m_number;
};
