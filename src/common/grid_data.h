#pragma once

#include <QHash>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <cstdint>
#include <vector>

// The cells and column sizes of a grid, without any widget. Logic that
// decides what a grid shows (draw table, charts, statistics) fills one of
// these; StringGrid displays it and tests read it directly.
// Cells are addressed (row, column); out-of-range reads give an empty text
// and out-of-range writes are ignored.
//
// A history of 100,000 draws gives grids of millions of cells, nearly all
// of them one digit, a few recurring words or an issue number. A cell is
// therefore kept as a small code, not as a text: the ten digits have codes
// of their own, a number of four to eight digits (an issue) is kept as its
// value, and any other text is kept once per grid and referred to by
// index. Each column stores its codes in one, two or four bytes, widening
// only when a code needs it, so a column of digits costs a byte a row. The
// text of a cell is made when it is read, which is when it is painted or
// written out.
//
// Copies share the cells until one of them changes (implicit sharing), so
// handing a grid to a widget costs nothing.
class GridData
{
  public:
    GridData();
    GridData(int rows, int cols);
    // No moves: a copy only counts a reference, and a moved-from grid
    // must still read as an empty one.
    GridData(const GridData &);
    GridData &operator=(const GridData &);
    ~GridData();

    int rowCount() const { return d->rows; }
    int colCount() const { return d->cols; }
    // Keeps the cells that stay inside the new size.
    void resize(int rows, int cols);
    void setRowCount(int rows) { resize(rows, d->cols); }
    void setColCount(int cols) { resize(d->rows, cols); }

    QString cell(int row, int col) const;
    // Whether the cell holds any text, without making it.
    bool hasText(int row, int col) const;
    // The length of the cell's text, without making it.
    int textLength(int row, int col) const;
    // The digit 0 … 9 the cell holds, else -1, without making its text.
    int digitAt(int row, int col) const;
    void setCell(int row, int col, const QString &text);
    // The text of one digit 0 … 9 without making it: grids of many
    // thousands of draws are mostly digits.
    void setDigit(int row, int col, int digit);
    void clearCells();
    void clearRow(int row);

    int defaultColWidth() const { return d->defaultColWidth; }
    void setDefaultColWidth(int w) { d->defaultColWidth = w; }
    // Width of one column: its own width when set, else the default.
    int colWidth(int col) const;
    void setColWidth(int col, int width);

  private:
    // The codes of one column, in the narrowest width that holds them all.
    struct Column
    {
        int width = 1; // bytes a code
        std::vector<std::uint8_t> narrow;
        std::vector<std::uint16_t> middle;
        std::vector<std::uint32_t> wide;

        std::uint32_t at(size_t row) const
        {
            switch (width) {
            case 1: return narrow[row];
            case 2: return middle[row];
            default: return wide[row];
            }
        }
        void set(size_t row, std::uint32_t code);
        void resize(size_t rows);
        void clear(size_t rows);
    };
    struct Data : QSharedData
    {
        int rows = 0;
        int cols = 0;
        std::vector<Column> columns;
        std::vector<QString> texts; // the other texts, by code - kFirstTextCode
        QHash<QString, std::uint32_t> textCodes;
        int defaultColWidth = 64;
        std::vector<int> colWidths; // -1: default
    };

    bool inRange(int row, int col) const { return row >= 0 && col >= 0 && row < d->rows && col < d->cols; }
    std::uint32_t codeFor(const QString &text);
    QString textOf(std::uint32_t code) const;

    QSharedDataPointer<Data> d;
};
