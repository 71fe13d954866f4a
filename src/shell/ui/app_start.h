#pragma once

#include <QApplication>
#include <QProxyStyle>

// The program's title, as the desktop shows it for the running program.
QString applicationTitle();

// The application object of Numyra: an error escaping an event handler is
// shown as a message and the program keeps running, as it would for any
// failing operation.
class NumyraApplication : public QApplication
{
  public:
    NumyraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Tool tips come almost at once and stay for ten seconds.
class HintTimingStyle : public QProxyStyle
{
  public:
    static constexpr int kWakeUpMs = 10;
    static constexpr int kFallAsleepMs = 10000;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
};
