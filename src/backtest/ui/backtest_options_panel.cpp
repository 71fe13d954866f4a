#include "backtest/ui/backtest_options_panel.h"

#include "store/draw_store.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

BacktestOptionsPanel::BacktestOptionsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("optionsPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *options = new QGridLayout;
    options->setHorizontalSpacing(8);
    m_lottery = new QLabel(this);
    m_lottery->setTextFormat(Qt::PlainText); // the lottery's name as the catalogue has it
    m_lottery->setObjectName(QStringLiteral("lotteryLabel"));
    options->addWidget(m_lottery, 0, 0, 1, 2);

    m_drawCount = new QSpinBox(this);
    m_drawCount->setObjectName(QStringLiteral("drawCountSpin"));
    m_drawCount->setRange(1, 10000);
    m_drawCount->setValue(100);
    m_drawCount->setSuffix(QStringLiteral(" 期"));
    options->addWidget(new QLabel(QStringLiteral("回测期数："), this), 0, 2, Qt::AlignRight);
    options->addWidget(m_drawCount, 0, 3);

    m_base = new QComboBox(this);
    m_base->setObjectName(QStringLiteral("baseCombo"));
    m_base->addItem(QStringLiteral("全部 1000 注"));
    m_base->addItem(QStringLiteral("投注列表"));
    options->addWidget(new QLabel(QStringLiteral("底码："), this), 0, 4, Qt::AlignRight);
    options->addWidget(m_base, 0, 5);

    m_stake = new QSpinBox(this);
    m_stake->setObjectName(QStringLiteral("stakeSpin"));
    m_stake->setRange(1, 10000);
    m_stake->setValue(2);
    m_stake->setSuffix(QStringLiteral(" 元"));
    options->addWidget(new QLabel(QStringLiteral("单注金额："), this), 1, 2, Qt::AlignRight);
    options->addWidget(m_stake, 1, 3);

    m_prize = new QSpinBox(this);
    m_prize->setObjectName(QStringLiteral("prizeSpin"));
    m_prize->setRange(1, 10000000);
    m_prize->setValue(1040);
    m_prize->setSuffix(QStringLiteral(" 元"));
    options->addWidget(new QLabel(QStringLiteral("直选中奖："), this), 1, 4, Qt::AlignRight);
    options->addWidget(m_prize, 1, 5);
    options->setColumnStretch(1, 1);
    layout->addLayout(options);

    auto *runRow = new QHBoxLayout;
    m_start = new QPushButton(QStringLiteral("开始"), this);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_start->setDefault(true);
    connect(m_start, &QPushButton::clicked, this, &BacktestOptionsPanel::startRequested);
    m_stop = new QPushButton(QStringLiteral("停止"), this);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_stop->setEnabled(false);
    connect(m_stop, &QPushButton::clicked, this, &BacktestOptionsPanel::stopRequested);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setFormat(QStringLiteral("%v / %m 期"));
    m_progress->setTextVisible(false); // until there is a count to show
    runRow->addWidget(m_start);
    runRow->addWidget(m_stop);
    runRow->addWidget(m_progress, 1);
    layout->addLayout(runRow);
}

void BacktestOptionsPanel::showLottery(const LotteryInfo &lottery)
{
    QString text =
        QStringLiteral("彩种：") + (lottery.name.isEmpty() ? QStringLiteral("（未选择）") : lottery.name);
    if (lottery.digits > 3)
        text += QStringLiteral("（按前三位回测）");
    m_lottery->setText(text);
}

int BacktestOptionsPanel::drawCount() const
{
    return m_drawCount->value();
}

BacktestOptionsPanel::Base BacktestOptionsPanel::base() const
{
    return m_base->currentIndex() == BetListBase ? BetListBase : AllNumbers;
}

int BacktestOptionsPanel::stake() const
{
    return m_stake->value();
}

int BacktestOptionsPanel::prize() const
{
    return m_prize->value();
}

void BacktestOptionsPanel::setRunning(bool running)
{
    for (QWidget *w :
         {static_cast<QWidget *>(m_drawCount), static_cast<QWidget *>(m_base),
          static_cast<QWidget *>(m_stake), static_cast<QWidget *>(m_prize), static_cast<QWidget *>(m_start)})
        w->setEnabled(!running);
    m_stop->setEnabled(running);
}

void BacktestOptionsPanel::showStopping()
{
    m_stop->setEnabled(false);
}

void BacktestOptionsPanel::startProgress(int total)
{
    m_progress->setRange(0, total);
    m_progress->setValue(0);
    m_progress->setTextVisible(true);
}

void BacktestOptionsPanel::showProgress(int done, int total)
{
    if (total > 0 && m_progress->maximum() != total)
        m_progress->setRange(0, total);
    m_progress->setValue(done);
}
