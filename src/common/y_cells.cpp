/*
 * Sets and reads the choice held in the first character of each grid text, leaving the value
 * behind it as it is.
 */
#include "common/y_cells.h"

#include "common/text_pieces.h"

void Mark_Y_Cells(GridData &grid, const QString &values)
{
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            const QString &text = grid.cell(r, c);
            if (text.isEmpty())
                continue;
            const QString value = text.mid(1);
            const QChar mark = Has_Word(value, values) ? u'Y' : u'N';
            // Writes only when the mark differs: with values "1 3", "N3" becomes "Y3" and "Y1" is
            // not touched.
            if (text.at(0) != mark)
                grid.setCell(r, c, mark + value);
        }
    }
}

QString Collect_Y_Cells(const GridData &grid, const QString &separator)
{
    QString out;
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < grid.colCount(); ++c) {
            const QString &text = grid.cell(r, c);
            // Cells "Y1", "N2", "Y3" with separator "," give "1,3,", the last separator included.
            if (text.startsWith(u'Y'))
                out += QStringView(text).mid(1) + separator;
        }
    }
    return out;
}
