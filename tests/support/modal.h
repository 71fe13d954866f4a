#pragma once

// For window tests only (QtWidgets and GoogleTest).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace TestSupport {

// Runs `act` on the next modal dialog that opens (the code under test
// calls exec(), which would otherwise block the test).
inline void onNextModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

} // namespace TestSupport
