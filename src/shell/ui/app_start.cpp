/*
 * Turns exceptions that leave an event handler into message boxes, and sets two tool tip delays
 * through a proxy style that passes every other question on to its base.
 */
#include "shell/ui/app_start.h"

#include "common/ui/msg.h"

#include <exception>

QString applicationTitle()
{
    return QStringLiteral("Numyra数字3『Numyra』Vennor版");
}

NumyraApplication::NumyraApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{}

bool NumyraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        Msg::critical(nullptr, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Msg::critical(nullptr, QStringLiteral("发生未知错误。"));
    }
    // Reached only after an exception: the event counts as not handled, and the program goes on.
    return false;
}

int HintTimingStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                               QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_ToolTip_WakeUpDelay: return kWakeUpMs;
    case SH_ToolTip_FallAsleepDelay: return kFallAsleepMs;
    default: return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}
