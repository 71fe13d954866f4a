#pragma once

// For window tests only (QtWidgets and GoogleTest).

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace TestSupport {

// How long onNextModal waits for the modal window before it fails the test.
constexpr int kModalWaitMs = 10000;

// Closes a modal window a handler left open, so that the exec() under test
// returns instead of blocking the test for good.
inline void closeModal(QWidget *w)
{
    if (auto *dialog = qobject_cast<QDialog *>(w))
        dialog->done(QDialog::Rejected);
    else
        w->close();
    if (w->isVisible())
        w->hide();
}

// Runs `act` on the next modal window that opens (the code under test calls
// exec(), which would otherwise block the test). Whatever `act` does (a
// failed ASSERT_ returns from it early), the window is closed afterwards if
// it is still open, and a handler that leaves it open fails the test. A modal
// window that never opens fails the test after kModalWaitMs, and a wait left
// over from a finished test ends without touching the next one.
inline void onNextModal(std::function<void(QWidget *)> act)
{
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto *poll = new QTimer;
    poll->setInterval(0); // the first look comes at once, as exec() starts
    const QDeadlineTimer deadline(kModalWaitMs);
    QObject::connect(poll, &QTimer::timeout, [poll, act, test, deadline] {
        if (::testing::UnitTest::GetInstance()->current_test_info() != test) {
            poll->deleteLater();
            return;
        }
        QWidget *w = QApplication::activeModalWidget();
        if (!w) {
            if (deadline.hasExpired()) {
                poll->deleteLater();
                ADD_FAILURE() << "no modal window opened within " << kModalWaitMs << " ms";
                return;
            }
            poll->setInterval(10);
            return;
        }
        // Stopped before the handler: it may run event loops of its own.
        poll->stop();
        poll->deleteLater();
        const QPointer<QWidget> modal(w);
        try {
            act(w);
        } catch (...) {
            ADD_FAILURE() << "the modal window's handler threw";
        }
        if (modal && modal->isVisible()) {
            const bool failedAlready = ::testing::Test::HasFailure();
            closeModal(modal);
            if (!failedAlready)
                ADD_FAILURE() << "the handler left the modal window open";
        }
    });
    poll->start();
}

} // namespace TestSupport
