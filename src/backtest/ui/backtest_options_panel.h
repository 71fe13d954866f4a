#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
struct LotteryInfo;

// The backtest window's top: the lottery, what a run tests (回测期数, 底码,
// 单注金额, 直选中奖) and the run itself (开始, 停止 and its progress). It
// asks for a run by signal; the window says when one runs and how far it
// has come.
class BacktestOptionsPanel : public QWidget
{
    Q_OBJECT
  public:
    // The choices of 底码.
    enum Base { AllNumbers = 0, BetListBase = 1 };

    explicit BacktestOptionsPanel(QWidget *parent = nullptr);

    // The lottery the runs test, and whether on its first three digits.
    void showLottery(const LotteryInfo &lottery);

    int drawCount() const;
    Base base() const;
    int stake() const;
    int prize() const;

    // While a run goes on the options and 开始 are off and 停止 on.
    void setRunning(bool running);
    // 停止 was pressed: it stays off until the run has ended.
    void showStopping();
    // A run of up to `total` draws starts: the bar counts them.
    void startProgress(int total);
    // `done` draws tested of `total` (0: the total the run started with).
    void showProgress(int done, int total = 0);

  signals:
    void startRequested();
    void stopRequested();

  private:
    QLabel *m_lottery = nullptr;
    QSpinBox *m_drawCount = nullptr;
    QComboBox *m_base = nullptr;
    QSpinBox *m_stake = nullptr;
    QSpinBox *m_prize = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_stop = nullptr;
    QProgressBar *m_progress = nullptr;
};
