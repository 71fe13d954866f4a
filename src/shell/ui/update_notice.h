#pragma once

#include <QGroupBox>
#include <QTimer>

// "自动更新提示": shown centred for a few seconds after new draws arrived.
class UpdateNotice : public QGroupBox
{
  public:
    static constexpr int kShowMs = 6000;

    explicit UpdateNotice(QWidget *parent);
    // Centred over its parent; hides itself after a few seconds.
    void showCentred();

  private:
    QTimer m_timer;
};
