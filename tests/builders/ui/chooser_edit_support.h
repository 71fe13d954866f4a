#pragma once

// For the builder window tests: the value chooser opened by entering one
// of a builder's chooser edits.

#include "builders/ui/value_chooser_window.h"
#include "support/controls.h"
#include "support/modal.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace TestSupport {

// Focus coming back to edit with the window leaves the chooser closed; the
// user entering it opens the chooser, where item `tick` is ticked and 确定
// clicked.
inline void enterChooserEdit(QLineEdit *edit, TF_TjcanShu &chooser, int tick)
{
    QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(edit, &back);
    QApplication::processEvents();
    EXPECT_FALSE(chooser.isVisible());

    QFocusEvent entered(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(edit, &entered);
    bool handled = false;
    bool opened = false;
    onNextModal([&](QWidget *w) {
        handled = true;
        opened = w == &chooser;
        control<QListWidget>(chooser, "M_List")->item(tick)->setCheckState(Qt::Checked);
        control<QPushButton>(chooser, "Btn_Ok")->click();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return handled; }, kModalWaitMs));
    EXPECT_TRUE(opened);
}

} // namespace TestSupport
