// What 导入 覆盖 does, as a program of its own, for the test that kills it
// half way (tests/store/replace_killed_test.cpp):
//
//   replace_draws_child DATABASE LOTTERY FILE
//
// replaces the draws of the lottery named LOTTERY in DATABASE by those of
// the draw file FILE. It writes "replacing" on stdout just before it
// starts, and ends with 0 when the draws are replaced.
#include "common/text_file.h"
#include "store/draw_management.h"
#include "store/draw_store.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() != 3) {
        std::fputs("usage: replace_draws_child DATABASE LOTTERY FILE\n", stderr);
        return 2;
    }
    DrawStore store(args[0]);
    const Result<std::optional<LotteryInfo>> lottery = store.lookupLottery(args[1]);
    const Result<QStringList> lines = TextFile::readLines(args[2]);
    QString error = !lottery ? lottery.error() : !lines ? lines.error() : QString();
    if (error.isEmpty() && !lottery->has_value())
        error = QStringLiteral("no lottery %1").arg(args[1]);
    if (error.isEmpty()) {
        std::fputs("replacing\n", stdout);
        std::fflush(stdout);
        error = importDrawLines(store, **lottery, *lines, true, {}).error;
    }
    store.closeThreadConnection();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }
    return 0;
}
