#include "shell/ui/app_start.h"

#include "common/ui/msg.h"
#include "filter/ui/filter_window.h"
#include "filter/ui/set_dialogs.h"
#include "print/ui/print_window.h"
#include "shell/ui/main_window.h"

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

void createLongLivedWindows(TF_Main &main)
{
    // In this order, each reachable through its global reference once made
    // (the later ones use the earlier ones when they are created):
    //   1. TF_Jiaoji_Frm    base intersection
    //   2. TF_TjcanShu      value chooser
    //   3. TF_TuBiao        chart window        -> main.hooks().openChart, releaseChart
    //   4. TF_LeiXinDWei    quick locate
    //   5. TF_ZuHaoSuoShui  filter window       -> main.hooks().showFilter, saveConditions, releaseFilter
    //   6. TF_VennorConvert draw-number generator (hidden)
    // Windows 2-4 do not exist yet.

    // 1. The base dialog, reused by every command that names a set.
    setBaseDialog(new TF_Jiaoji_Frm(&main));

    // 5. The filter window, hidden until "Vennor缩水"; owned by the main
    // window so that it goes with it.
    auto *filter = new TF_ZuHaoSuoShui(FilterWindowEnv::of(main), &main);
    setFilterWindow(filter);
    main.hooks().showFilter = [filter] {
        filter->show();
        filter->raise();
        filter->activateWindow();
    };
    main.hooks().saveConditions = [filter](const QString &conditionFile) {
        filter->Save_Condition_File(conditionFile);
    };
    main.hooks().releaseFilter = [filter] { filter->release(); };
    // The print window is made on first use.
    TF_Main *m = &main;
    filter->hooks().print = [m, filter](const QStringList &numbers, bool betList) {
        TF_print *window = printWindow(PrintWindowEnv::of(*m), m);
        if (betList)
            Show_Print_Window(*window, numbers, filter);
        else
            Show_Print_Numbers(*window, numbers, filter);
    };

    // 6. The draw-number generator, opened from the bet list.
    setDrawNumberDialog(new TF_VennorConvert(&main));
}
