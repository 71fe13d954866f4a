// The floor of a start: a bare Qt window with a text table, ending once the
// table has first been painted, as `Numyra --quit-after-start` does. Run by
// bench/startup_bench.py beside Numyra; rows by the first argument.
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>

namespace {

// Quits after the first paint of the table's cells has ended.
class FirstPaint : public QObject
{
  public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

  private:
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 1000;
    const int cols = 36;
    QTableWidget table(rows, cols);
    for (int r = 0; r < rows; ++r) {
        table.setItem(r, 0, new QTableWidgetItem(QString::number(2004001 + r)));
        for (int c = 1; c < cols; ++c)
            table.setItem(r, c, new QTableWidgetItem(QString::number((r * 7 + c * 13) % 10)));
    }
    table.horizontalHeader()->setDefaultSectionSize(24);
    table.resize(893, 620);
    FirstPaint firstPaint;
    table.viewport()->installEventFilter(&firstPaint);
    table.scrollToBottom();
    table.show();
    return app.exec();
}
