#pragma once

// For window tests only (QtWidgets and GoogleTest).

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace TestSupport {

// A window's control as a test reaches it: by its objectName, the name the
// window gives each control it shows, never through the window's members.
// A missing control fails the test where it is asked for.
template <typename T> T *control(const QObject &window, const char *objectName)
{
    T *found = window.findChild<T *>(QLatin1String(objectName));
    EXPECT_NE(found, nullptr) << window.objectName().toStdString() << " has no control " << objectName;
    return found;
}

} // namespace TestSupport
