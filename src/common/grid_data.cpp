#include "common/grid_data.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace {

// Codes: 0 is the empty text, 1 … 10 the digits "0" … "9", from
// kFirstTextCode on the grid's other texts. A code with the top bit set
// is a number of kMinNumberLength … kMaxNumberLength digits (leading zeros
// kept): its length in bits 27 … 30, its value in bits 0 … 26.
constexpr std::uint32_t kFirstDigitCode = 1;
constexpr std::uint32_t kFirstTextCode = 11;
constexpr std::uint32_t kNumberFlag = 0x8000'0000u;
constexpr int kLengthShift = 27;
// The largest eight-digit value, 99,999,999, is below 2^27 = 134,217,728, so a value never reaches
// the length bits.
constexpr std::uint32_t kValueMask = (1u << kLengthShift) - 1;
// Shorter numbers recur (sums, spans, three-digit numbers) and are cheaper
// as shared texts in narrow columns; eight digits still fit the value bits.
constexpr int kMinNumberLength = 4;
constexpr int kMaxNumberLength = 8;

const std::array<QString, 10> &digitTexts()
{
    // Literals: copies share static data and never count references.
    static const std::array<QString, 10> texts = {
        QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
        QStringLiteral("8"), QStringLiteral("9"),
    };
    return texts;
}

// "0123" has length 4 and value 123, which gives 0xA000007B; textOf() pads 123 back to four
// digits. Anything but 4 to 8 digits gives nullopt.
std::optional<std::uint32_t> numberCode(const QString &text)
{
    const qsizetype n = text.size();
    if (n < kMinNumberLength || n > kMaxNumberLength)
        return std::nullopt;
    std::uint32_t value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // ASCII digits only: textOf() writes ASCII, so other digit characters would not come back
        // as they were.
        if (u < u'0' || u > u'9')
            return std::nullopt;
        value = value * 10 + std::uint32_t(u - u'0');
    }
    return kNumberFlag | (std::uint32_t(n) << kLengthShift) | value;
}

// One byte holds codes up to 255, so the first 245 shared texts (11 … 255) still fit it; a number
// code has the top bit set and needs four bytes.
int widthFor(std::uint32_t code)
{
    if (code <= std::numeric_limits<std::uint8_t>::max())
        return 1;
    if (code <= std::numeric_limits<std::uint16_t>::max())
        return 2;
    return 4;
}

template <typename To, typename From> std::vector<To> widened(const std::vector<From> &from)
{
    return std::vector<To>(from.begin(), from.end());
}

} // namespace

// The row must exist: callers check it. A column only widens here; clear() makes it narrow again.
void GridData::Column::set(size_t row, std::uint32_t code)
{
    const int need = widthFor(code);
    if (need > width) {
        if (need == 2) {
            middle = widened<std::uint16_t>(narrow);
        } else if (width == 1) {
            wide = widened<std::uint32_t>(narrow);
        } else {
            wide = widened<std::uint32_t>(middle);
        }
        // Swapping with an empty temporary frees the memory, which clear() on the vector need not
        // do.
        std::vector<std::uint8_t>().swap(narrow);
        if (need == 4)
            std::vector<std::uint16_t>().swap(middle);
        width = need;
    }
    switch (width) {
    case 1: narrow[row] = std::uint8_t(code); break;
    case 2: middle[row] = std::uint16_t(code); break;
    default: wide[row] = code; break;
    }
}

void GridData::Column::resize(size_t rows)
{
    switch (width) {
    case 1: narrow.resize(rows); break;
    case 2: middle.resize(rows); break;
    default: wide.resize(rows); break;
    }
}

void GridData::Column::clear(size_t rows)
{
    *this = Column();
    // Code 0 reads as the empty text, so a zero-filled column is an empty one.
    narrow.assign(rows, 0);
}

GridData::GridData()
    : d(new Data)
{}

GridData::GridData(int rows, int cols)
    : GridData()
{
    resize(rows, cols);
}

GridData::GridData(const GridData &) = default;
GridData &GridData::operator=(const GridData &) = default;
GridData::~GridData() = default;

void GridData::resize(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows == d->rows && cols == d->cols)
        return;
    Data &data = *d;
    // Existing columns get the new height first; columns added below are built with that height,
    // so all end up equally tall.
    if (rows != data.rows)
        for (Column &column : data.columns)
            column.resize(size_t(rows));
    if (cols != data.cols) {
        Column fresh;
        fresh.narrow.assign(size_t(rows), 0);
        data.columns.resize(size_t(cols), fresh);
        data.colWidths.resize(size_t(cols), -1);
    }
    data.rows = rows;
    data.cols = cols;
}

QString GridData::textOf(std::uint32_t code) const
{
    if (code == 0)
        return QString();
    if (code & kNumberFlag) {
        const int length = int((code & ~kNumberFlag) >> kLengthShift);
        // Restores the leading zeros: value 123 with length 4 gives "0123".
        return QString::number(code & kValueMask).rightJustified(length, u'0');
    }
    if (code < kFirstTextCode)
        return digitTexts()[code - kFirstDigitCode];
    return d->texts[code - kFirstTextCode];
}

QString GridData::cell(int row, int col) const
{
    if (!inRange(row, col))
        return QString();
    return textOf(d->columns[size_t(col)].at(size_t(row)));
}

bool GridData::hasText(int row, int col) const
{
    return inRange(row, col) && d->columns[size_t(col)].at(size_t(row)) != 0;
}

int GridData::textLength(int row, int col) const
{
    if (!inRange(row, col))
        return 0;
    const std::uint32_t code = d->columns[size_t(col)].at(size_t(row));
    if (code == 0)
        return 0;
    if (code & kNumberFlag)
        return int((code & ~kNumberFlag) >> kLengthShift);
    if (code < kFirstTextCode)
        return 1;
    return int(d->texts[code - kFirstTextCode].size());
}

int GridData::digitAt(int row, int col) const
{
    if (!inRange(row, col))
        return -1;
    const std::uint32_t code = d->columns[size_t(col)].at(size_t(row));
    return code >= kFirstDigitCode && code < kFirstTextCode ? int(code - kFirstDigitCode) : -1;
}

std::uint32_t GridData::codeFor(const QString &text)
{
    if (text.isEmpty())
        return 0;
    if (text.size() == 1) {
        const char16_t u = text.front().unicode();
        if (u >= u'0' && u <= u'9')
            return kFirstDigitCode + std::uint32_t(u - u'0');
    }
    // Tried before the table, so that issue numbers, nearly all different, do not fill it.
    if (const std::optional<std::uint32_t> number = numberCode(text))
        return *number;
    Data &data = *d;
    const auto found = data.textCodes.constFind(text);
    if (found != data.textCodes.cend())
        return *found;
    // The code is the index the text is about to get plus 11: the first text stored gets 11, the
    // next 12.
    const std::uint32_t code = kFirstTextCode + std::uint32_t(data.texts.size());
    data.texts.push_back(text);
    data.textCodes.insert(text, code);
    return code;
}

void GridData::setCell(int row, int col, const QString &text)
{
    if (!inRange(row, col))
        return;
    const std::uint32_t code = codeFor(text);
    d->columns[size_t(col)].set(size_t(row), code);
}

void GridData::setDigit(int row, int col, int digit)
{
    if (!inRange(row, col) || digit < 0 || digit > 9)
        return;
    d->columns[size_t(col)].set(size_t(row), kFirstDigitCode + std::uint32_t(digit));
}

// Size and column widths stay. Codes and texts go together: a code of 11 or more left behind would
// index an emptied table.
void GridData::clearCells()
{
    Data &data = *d;
    for (Column &column : data.columns)
        column.clear(size_t(data.rows));
    // Nothing refers to the texts any more.
    data.texts.clear();
    data.textCodes.clear();
}

void GridData::clearRow(int row)
{
    if (row < 0 || row >= d->rows)
        return;
    // Code 0 fits every width, so this never widens a column.
    for (Column &column : d->columns)
        column.set(size_t(row), 0);
}

int GridData::colWidth(int col) const
{
    if (col < 0 || col >= d->cols)
        return d->defaultColWidth;
    // Any negative width means the default, so setColWidth(col, -1) takes a column's own width
    // away.
    const int w = d->colWidths[size_t(col)];
    return w < 0 ? d->defaultColWidth : w;
}

void GridData::setColWidth(int col, int width)
{
    if (col >= 0 && col < d->cols)
        d->colWidths[size_t(col)] = width;
}
