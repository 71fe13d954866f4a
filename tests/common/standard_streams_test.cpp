#include "common/standard_streams.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

// In a child that starts with some of 0, 1 and 2 closed: which of them it
// reports closed, and where each one points afterwards (the program the
// child runs then lists them).
struct Start
{
    const char *name;
    bool closeIn, closeOut, closeErr;
};

TEST(StandardStreams, ClosedDescriptorsAreOpenedOnDevNullAndTheOthersLeftAlone)
{
    const Start starts[] = {
        {"none closed", false, false, false}, {"stdin", true, false, false},   {"stdout", false, true, false},
        {"stderr", false, false, true},       {"all three", true, true, true},
    };
    for (const Start &s : starts) {
        SCOPED_TRACE(s.name);
        // The child's findings go through a pipe of its own: its stdout may
        // be one of those closed.
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setChildProcessModifier([s, report] {
            ::close(report[0]);
            if (s.closeIn)
                ::close(STDIN_FILENO);
            if (s.closeOut)
                ::close(STDOUT_FILENO);
            if (s.closeErr)
                ::close(STDERR_FILENO);
            const StandardStreams::Closed closed = StandardStreams::openClosedOnDevNull();
            char line[64];
            int n = 0;
            for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
                char target[32] = {};
                char path[] = "/proc/self/fd/0";
                path[sizeof path - 2] = char('0' + fd);
                const ssize_t got = ::readlink(path, target, sizeof target - 1);
                line[n++] = got == 9 && std::string_view(target, 9) == "/dev/null" ? 'n' : 'o';
            }
            line[n++] = closed.in ? 'I' : '-';
            line[n++] = closed.out ? 'O' : '-';
            line[n++] = closed.err ? 'E' : '-';
            // The program's next file never takes 0, 1 or 2.
            const int probe = ::open("/dev/null", O_RDONLY);
            line[n++] = probe > 2 ? '+' : '!';
            (void)!::write(report[1], line, size_t(n));
            ::close(report[1]);
        });
        child.start(QStringLiteral("true"), {});
        ::close(report[1]);
        ASSERT_TRUE(child.waitForFinished(30000));
        char got[16] = {};
        const ssize_t n = ::read(report[0], got, sizeof got);
        ::close(report[0]);
        ASSERT_EQ(n, 7);
        const std::string said(got, size_t(n));
        // Descriptors the test process gave the child (pipes, /dev/null or
        // a terminal) stay what they were: only the closed ones are surely
        // /dev/null afterwards.
        std::string expected;
        for (bool c : {s.closeIn, s.closeOut, s.closeErr})
            expected += c ? 'n' : said.at(expected.size());
        expected += s.closeIn ? 'I' : '-';
        expected += s.closeOut ? 'O' : '-';
        expected += s.closeErr ? 'E' : '-';
        expected += '+'; // the next file opened is never 0, 1 or 2
        EXPECT_EQ(said, expected);
    }
}

} // namespace
