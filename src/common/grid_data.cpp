#include "common/grid_data.h"

#include <algorithm>

const QString &GridData::empty()
{
    static const QString e;
    return e;
}

void GridData::resize(int rows, int cols)
{
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows == m_rows && cols == m_cols)
        return;
    if (cols == m_cols) {
        m_cells.resize(size_t(rows) * size_t(cols));
    } else {
        std::vector<QString> cells(size_t(rows) * size_t(cols));
        const int keepRows = std::min(rows, m_rows);
        const int keepCols = std::min(cols, m_cols);
        for (int r = 0; r < keepRows; ++r)
            for (int c = 0; c < keepCols; ++c)
                cells[size_t(r) * size_t(cols) + size_t(c)] =
                    std::move(m_cells[size_t(r) * size_t(m_cols) + size_t(c)]);
        m_cells.swap(cells);
    }
    m_rows = rows;
    m_cols = cols;
    m_colWidths.resize(size_t(cols), -1);
}

void GridData::clearCells()
{
    for (QString &s : m_cells)
        s.clear();
}

void GridData::clearRow(int row)
{
    for (int c = 0; c < m_cols; ++c)
        setCell(row, c, QString());
}

int GridData::colWidth(int col) const
{
    if (col < 0 || col >= m_cols)
        return m_defaultColWidth;
    const int w = m_colWidths[size_t(col)];
    return w < 0 ? m_defaultColWidth : w;
}

void GridData::setColWidth(int col, int width)
{
    if (col >= 0 && col < m_cols)
        m_colWidths[size_t(col)] = width;
}
