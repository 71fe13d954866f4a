#pragma once

#include "store/draw_update.h"

#include <QEventLoop>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace TestSupport {

// Runs an update to its end on the event loop (at most 30 s), with what
// the test does meanwhile (stop it, say), and gives its report.
inline DrawUpdateReport runToEnd(DrawUpdate &update, const DrawUpdateRequest &request,
                                 const std::function<void()> &meanwhile = {})
{
    DrawUpdateReport report;
    bool ended = false;
    QEventLoop loop;
    const QMetaObject::Connection c =
        QObject::connect(&update, &DrawUpdate::finished, &loop, [&](const DrawUpdateReport &r) {
            report = r;
            ended = true;
            loop.quit();
        });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    update.start(request);
    if (meanwhile)
        meanwhile();
    if (!ended)
        loop.exec();
    QObject::disconnect(c);
    EXPECT_TRUE(ended);
    return report;
}

} // namespace TestSupport
