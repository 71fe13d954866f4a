#pragma once

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdint>
#include <cstring>
#include <vector>

// The tolerance rule (容错), one level of it: items — the sub-conditions of
// a row, the rows of a run, the bases of an intersection — are fed in
// order. An item whose test disagrees with its keep flag is a miss. A miss
// of an item that may not be tolerated rejects at once; misses of items
// that may be are counted, and the count must end inside [beg, end].
// Without a range ("无设置", total tolerance off) the range is [0, 0]: any
// miss rejects. beg > end accepts nothing.
class ToleranceTally
{
  public:
    ToleranceTally() = default;
    ToleranceTally(int beg, int end)
        : m_beg(beg)
        , m_end(end)
    {}

    // Feeds one item; false once the candidate is rejected, after which
    // further items need not be fed.
    bool add(bool missed, bool tolerant)
    {
        if (!missed || m_rejected)
            return !m_rejected;
        if (!tolerant || ++m_misses > m_end)
            m_rejected = true;
        return !m_rejected;
    }
    bool accepted() const { return !m_rejected && m_misses >= m_beg && m_misses <= m_end; }
    int misses() const { return m_misses; }

  private:
    int m_beg = 0;
    int m_end = 0;
    int m_misses = 0;
    bool m_rejected = false;
};

// Numbers 000 … 999 as a set, bit n for the number n.
using NumberSet = std::bitset<1000>;

// The count of numbers in a set, as set.count() gives it. The program is
// built for any x86-64, where count() calls a library routine per word;
// the backtest counts a few sets per row and draw, so the words are
// counted here inline, by halves, quarters and bytes.
inline int countOf(const NumberSet &set)
{
    static_assert(sizeof(NumberSet) == 16 * sizeof(std::uint64_t));
    std::uint64_t words[16];
    std::memcpy(words, &set, sizeof words);
    int n = 0;
    for (std::uint64_t x : words) {
        x -= (x >> 1) & 0x5555555555555555u;
        x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
        x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
        n += int((x * 0x0101010101010101u) >> 56);
    }
    return n;
}

// How many of the sets in misses hold each number, for all numbers at
// once. The counts are kept bit-sliced, one set per binary digit (digits[k]
// holds bit k of each number's count), so that adding a set costs a few set
// operations, not one step per number.
// digits is filled in place, for a caller that counts again and again.
inline void missCounts(const std::vector<NumberSet> &misses, std::vector<NumberSet> &digits)
{
    digits.clear();
    // A count of n sets has at most bit_width(n) binary digits.
    digits.reserve(size_t(std::bit_width(misses.size())));
    for (const NumberSet &m : misses) {
        NumberSet carry = m;
        for (size_t k = 0; carry.any(); ++k) {
            if (k == digits.size())
                digits.emplace_back();
            const NumberSet next = digits[k] & carry;
            digits[k] ^= carry;
            carry = next;
        }
    }
}

inline std::vector<NumberSet> missCounts(const std::vector<NumberSet> &misses)
{
    std::vector<NumberSet> digits;
    missCounts(misses, digits);
    return digits;
}

// The same rule for all numbers at once: strictPass holds the numbers that
// no untolerated item missed, misses one set per tolerated item (the
// numbers it missed).
inline NumberSet toleratedWithin(const NumberSet &strictPass, const std::vector<NumberSet> &misses, int beg,
                                 int end)
{
    if (beg > end || end < 0)
        return NumberSet();
    const std::vector<NumberSet> digits = missCounts(misses);
    const int most = int(misses.size());
    NumberSet out;
    for (int v = std::max(beg, 0); v <= std::min(end, most); ++v) {
        NumberSet equal = strictPass;
        for (size_t k = 0; k < digits.size(); ++k)
            equal &= (v >> k) & 1 ? digits[k] : ~digits[k];
        if ((v >> digits.size()) == 0)
            out |= equal;
    }
    return out;
}
