#pragma once

#include "tracking/tracking.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;
class Session;
class SchemeTracker;

// "方案跟踪": the tracked schemes side by side, one row each (how each did
// on the newest draw, its current run, its keep rates over the last 30 and
// 100 draws against random lists of the same sizes, its mean bets and its
// bets for the next draw), and the last 30 draws of the scheme selected.
// Non-modal, a child of the main window.
//
// The window shows what the tracker holds and follows it: a renewal after
// new draws (on the tracker's worker thread for a long list) redraws the
// rows when it ends, keeping the selection. What other windows do with a
// scheme it asks for by signal (回测, 投注).
class SchemeTrackingWindow : public QDialog
{
    Q_OBJECT
  public:
    SchemeTrackingWindow(Session &session, SchemeTracker &tracker, QWidget *parent = nullptr);

    // The scheme of the selected row, -1 when none.
    int selectedScheme() const;
    void selectScheme(int index);

    // --- what its buttons do ---------------------------------------------
    // 添加方案: a condition file from a file dialog, tracked without 总容错.
    void addFromFile();
    void removeSelected();
    void backtestSelected();
    void betSelected();
    void exportText();
    void exportExcel();

  signals:
    // 回测: the backtest window on this scheme.
    void backtestRequested(const Tracking::TrackedScheme &scheme);
    // 投注: this scheme into the filter window.
    void betRequested(const Tracking::TrackedScheme &scheme);

  private:
    void showFigures();
    void showState();
    void showRecent();
    void updateButtons();
    // The figures of the scheme at index when they belong to it.
    const Tracking::SchemeFigures *figuresAt(int index) const;
    QString askExportPath(const QString &caption, const QString &fileName, const QString &filter);

    Session &m_session;
    SchemeTracker &m_tracker;
    QLabel *m_lotteryLabel = nullptr;
    QLabel *m_stateLabel = nullptr; // "正在计算…", the list file's trouble
    QTableWidget *m_schemeTable = nullptr;
    QLabel *m_recentLabel = nullptr;
    QTableWidget *m_recentTable = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_backtestButton = nullptr;
    QPushButton *m_betButton = nullptr;
    QPushButton *m_exportTextButton = nullptr;
    QPushButton *m_exportExcelButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
