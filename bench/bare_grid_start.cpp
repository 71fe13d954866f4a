// The floor of a start: a bare Qt window with a Chinese caption that paints
// a grid of text, digits under the issue numbers, in the CJK font Numyra
// sets up (Fonts::install, the same source file), and ends once that first
// paint is over, as `Numyra --quit-after-start` does. Nothing else: no
// database, no model, no item objects; the texts are made while painting.
// Run by bench/startup_bench.py beside Numyra.
#include "common/ui/fonts.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class BareGrid : public QWidget
{
  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const int rowHeight = fontMetrics().height() + 4;
        const int issueWidth = 80, cellWidth = 22, cols = 35;
        p.drawText(QRect(0, 0, width(), rowHeight), Qt::AlignCenter, QStringLiteral("期号　奖号　维恩分析"));
        for (int r = 1, y = rowHeight; y < height(); ++r, y += rowHeight) {
            p.setPen(Qt::lightGray);
            p.drawLine(0, y, width(), y);
            p.setPen(Qt::black);
            p.drawText(QRect(0, y, issueWidth, rowHeight), Qt::AlignCenter, QString::number(2026000 + r));
            for (int c = 0; c < cols; ++c)
                p.drawText(QRect(issueWidth + c * cellWidth, y, cellWidth, rowHeight), Qt::AlignCenter,
                           QString::number((r * 7 + c * 13) % 10));
        }
        if (!m_painted) {
            m_painted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

  private:
    bool m_painted = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Fonts::install();
    BareGrid grid;
    grid.setWindowTitle(QStringLiteral("彩票分析"));
    grid.resize(893, 620); // the main window's size
    grid.show();
    return app.exec();
}
