#pragma once

#include <QString>
#include <vector>

// The cells and column sizes of a grid, without any widget. Logic that
// decides what a grid shows (draw table, charts, statistics) fills one of
// these; StringGrid displays it and tests read it directly.
// Cells are addressed (row, column); out-of-range reads give an empty text
// and out-of-range writes are ignored.
class GridData
{
  public:
    GridData() = default;
    GridData(int rows, int cols) { resize(rows, cols); }

    int rowCount() const { return m_rows; }
    int colCount() const { return m_cols; }
    // Keeps the cells that stay inside the new size.
    void resize(int rows, int cols);
    void setRowCount(int rows) { resize(rows, m_cols); }
    void setColCount(int cols) { resize(m_rows, cols); }

    const QString &cell(int row, int col) const
    {
        if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
            return empty();
        return m_cells[size_t(row) * size_t(m_cols) + size_t(col)];
    }
    void setCell(int row, int col, const QString &text)
    {
        if (row < 0 || col < 0 || row >= m_rows || col >= m_cols)
            return;
        m_cells[size_t(row) * size_t(m_cols) + size_t(col)] = text;
    }
    void clearCells();
    void clearRow(int row);

    int defaultColWidth() const { return m_defaultColWidth; }
    void setDefaultColWidth(int w) { m_defaultColWidth = w; }
    // Width of one column: its own width when set, else the default.
    int colWidth(int col) const;
    void setColWidth(int col, int width);

  private:
    static const QString &empty();
    int m_rows = 0;
    int m_cols = 0;
    std::vector<QString> m_cells;
    int m_defaultColWidth = 64;
    std::vector<int> m_colWidths; // -1: default
};
