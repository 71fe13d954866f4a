// libFuzzer target: arbitrary bytes as the answer of a 文本 draw source (see fuzz/README.md).
#include "support/fuzz_entries.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString finding = fuzzTextAnswer(data, size);
    if (!finding.isEmpty()) {
        std::fprintf(stderr, "finding: %s\n", finding.toUtf8().constData());
        std::abort();
    }
    return 0;
}
