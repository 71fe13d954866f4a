#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

// The fuzz targets' work, shared by the libFuzzer programs and the test
// that replays the corpus. Each takes arbitrary bytes and returns an empty
// text, or the description of a broken rule: a finding.

// The bytes as a condition file: Load_Condition_File, then the filter run
// over the 1000 numbers with and without the total tolerance, checked
// against each number on its own and against a plain reading of the rules.
QString fuzzConditionFile(const uint8_t *data, size_t size);

// The bytes as a number file: Read_Number_File, writing and reading the
// list again, and the filter run over the entries.
QString fuzzNumberFile(const uint8_t *data, size_t size);

// The bytes as a set-list file (.NMY): loadSetList, the intersection
// against the plain set algebra, the union and the search, and the list
// saved and read again.
QString fuzzSetListFile(const uint8_t *data, size_t size);

// The bytes as a draw file: readDrawFile of numyra-cli against
// DrawText::parse, the parse of its own output, the main grid and one
// chart built on the draws.
QString fuzzDrawFile(const uint8_t *data, size_t size);

// The bytes as an item list and a range: the first line is the list of
// numyra-cli stats --items (names joined by ","), the other lines draws.
// The statistics of the items over the draws, checked against each draw's
// own values.
QString fuzzStatItems(const uint8_t *data, size_t size);

// The bytes as the answer of a draw source in one format (文本, 福彩JSON,
// 体彩JSON, 列表): readSourceAnswer for a three- or five-digit lottery (by
// the size), then its draws reconciled with a stored tail made of their
// first ones and checked against a second source giving the same draws.
// A finding is a draw out of order or not of the lottery's shape, an
// answer read differently twice, or a reconciliation that stores what it
// must not.
QString fuzzTextAnswer(const uint8_t *data, size_t size);
QString fuzzCwlAnswer(const uint8_t *data, size_t size);
QString fuzzSportteryAnswer(const uint8_t *data, size_t size);
QString fuzzListAnswer(const uint8_t *data, size_t size);

// The bytes as the value of a [数据源] key: parseSourceList; a list it reads
// must hold only http(s) addresses with a host and headers that cannot
// smuggle another, and read back the same from sourceListText.
QString fuzzSourceList(const uint8_t *data, size_t size);
