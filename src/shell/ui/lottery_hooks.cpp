/*
 * Fills the main window's hooks with the dialogs and the background refresh they start. Each hook
 * reads the window's present lottery and draws when it is called, and hands a result back through
 * Load_Lottery() or showDraws(). The refresher reports stored draws by signal, upon which the
 * window shows a notice and reloads. Refresher and notice are children of the window or its
 * central widget and end with them.
 */
#include "shell/ui/lottery_hooks.h"

#include "shell/auto_update_data.h"
#include "shell/ui/main_window.h"
#include "store/draw_management.h"
#include "store/ui/data_management.h"
#include "store/ui/select_lottery.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// "自动更新提示": shown centred for a few seconds after new draws arrived.
class UpdateNotice : public QGroupBox
{
  public:
    static constexpr int kShowMs = 6000;

    explicit UpdateNotice(QWidget *parent)
        : QGroupBox(QStringLiteral("自动更新提示"), parent)
    {
        // The style sheet below selects by this name, so the two must change together.
        setObjectName(QStringLiteral("ShiShi_update_hint"));
        setFixedSize(353, 176);
        setStyleSheet(
            QStringLiteral("QGroupBox#ShiShi_update_hint { background: rgb(227,238,253); "
                           "border: 1px solid rgb(144,180,228); margin-top: 1.2em; font-weight: bold; }"));
        auto *text = new QLabel(QStringLiteral("最新数据已更新"), this);
        QFont f = text->font();
        f.setPixelSize(32);
        f.setBold(true);
        text->setFont(f);
        text->setAlignment(Qt::AlignCenter);
        text->setStyleSheet(QStringLiteral("color: rgb(22,77,137);"));
        auto *close = new QLabel(QStringLiteral("<a href=\"#\">关闭</a>"), this);
        close->setObjectName(QStringLiteral("Close_Label"));
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QLabel::linkActivated, this, &QWidget::hide);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(text, 1);
        layout->addWidget(close, 0, Qt::AlignRight | Qt::AlignBottom);
        m_timer.setSingleShot(true);
        m_timer.setInterval(kShowMs);
        connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
        hide();
    }

    // The place is worked out at each showing because the parent may have been resized. Starting a
    // timer that already runs restarts it, so a second notice also stays its full time.
    void showCentred()
    {
        const QWidget *p = parentWidget();
        move((p->width() - width()) / 2, (p->height() - height()) / 2);
        show();
        raise();
        m_timer.start();
    }

  private:
    QTimer m_timer;
};

// The values follow the field order of RefreshRequest. They are taken at the moment of the call,
// so a request waiting in the queue keeps its own lottery and last issue.
RefreshRequest refreshRequest(TF_Main &main)
{
    return {main.history().lottery, main.history().lastIssue(), main.store().path(), main.App_Path(),
            main.dataServerUrl()};
}

} // namespace

void installLotteryWindows(TF_Main &main)
{
    TF_Main *w = &main;
    auto *refresher = new Auto_update_Data(w);
    refresher->setObjectName(QStringLiteral("Auto_update_Data"));
    auto *notice = new UpdateNotice(w->centralWidget() ? w->centralWidget() : w);
    QObject::connect(refresher, &Auto_update_Data::newDrawsStored, w,
                     [w, notice](const LotteryInfo &lottery) {
                         // A refresh of a lottery the user has left since stored its draws;
                         // there is nothing on screen to update.
                         if (lottery.name != w->history().lottery.name)
                             return;
                         notice->showCentred();
                         w->Load_Lottery(w->history().lottery);
                     });

    TF_Main::Hooks &hooks = w->hooks();
    hooks.startBackgroundRefresh = [w, refresher] { refresher->start(refreshRequest(*w)); };

    // A hook must be copyable, so the dialog pointer sits in a shared slot that all copies of the
    // lambda see. QPointer turns null when the dialog is destroyed, and the next call then makes a
    // new one.
    auto selection = std::make_shared<QPointer<TF_SelectCP>>();
    hooks.selectLottery = [w, refresher, selection] {
        if (!*selection)
            *selection = new TF_SelectCP(&w->store(), w);
        TF_SelectCP *dialog = *selection;
        dialog->prepare(w->history().lottery.name);
        if (dialog->exec() != QDialog::Accepted || !dialog->chosen())
            return;
        // The request is built after the load has succeeded, so it carries the new lottery and its
        // last issue, not those shown before.
        if (w->Load_Lottery(*dialog->chosen()))
            refresher->start(refreshRequest(*w));
    };

    auto management = std::make_shared<QPointer<TF_DataGL>>();
    hooks.manageData = [w, management] {
        if (!*management)
            *management = new TF_DataGL(&w->store(), w);
        TF_DataGL *dialog = *management;
        // The dialog is kept between calls and must be given the present lottery and draws each
        // time. Afterwards changed() decides about the grid, however the dialog was closed.
        dialog->prepare(w->history().lottery, w->history().draws, w->App_Path(), w->dataServerUrl());
        dialog->exec();
        if (dialog->changed())
            w->showDraws(dialog->drawLines());
    };

    hooks.addDraw = [w] {
        TF_DataAdd dialog(&w->store(), w->history().lottery, TF_DataAdd::Mode::Add, nullptr, w);
        // An empty history has no last issue to count on from, so the entry then starts without a
        // prefilled one.
        if (!w->history().draws.isEmpty())
            dialog.prefill(Next_Issue(w->history().lastIssue()));
        if (dialog.exec() == QDialog::Accepted && dialog.stored()) {
            QStringList draws = w->history().draws;
            // A draw line is the issue, a space and the number, such as "2024001 123".
            draws.append(dialog.storedIssue() + QLatin1Char(' ') + dialog.storedNumber());
            w->showDraws(draws);
        }
    };
}
