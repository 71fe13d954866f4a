#include "backtest/ui/backtest_results_panel.h"

#include "backtest/ui/bet_count_chart.h"
#include "common/ui/string_grid.h"
#include "filter/number_sets.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

const QColor kMissedFill(255, 228, 228);
const QColor kMissedText(200, 0, 0);

QString keptText(bool kept)
{
    return kept ? QStringLiteral("中") : QStringLiteral("未中");
}

} // namespace

BacktestResultsPanel::BacktestResultsPanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("resultsPanel"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_split = new QSplitter(Qt::Vertical, this);
    m_split->setObjectName(QStringLiteral("resultSplitter"));
    m_split->setChildrenCollapsible(false);
    layout->addWidget(m_split);

    auto *overview = new QWidget(m_split);
    auto *overviewRow = new QHBoxLayout(overview);
    overviewRow->setContentsMargins(0, 0, 0, 0);
    m_summary = new QLabel(QStringLiteral("选择回测期数与底码后点“开始”。"), overview);
    m_summary->setObjectName(QStringLiteral("summaryLabel"));
    m_summary->setWordWrap(true);
    m_summary->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_summary->setFrameShape(QFrame::StyledPanel);
    m_summary->setMargin(4);
    m_summary->setFixedWidth(
        QFontMetrics(m_summary->font())
            .horizontalAdvance(QStringLiteral("投入 10000000 元，回报 1000000 元，盈亏 -9000000 元")) +
        16);
    m_chart = new BetCountChart(overview);
    m_chart->setObjectName(QStringLiteral("betChart"));
    overviewRow->addWidget(m_summary);
    overviewRow->addWidget(m_chart, 1);

    m_grid = new StringGrid(m_split);
    m_grid->setObjectName(QStringLiteral("resultGrid"));
    m_grid->setColCount(ColCount);
    m_grid->setRowCount(1);
    m_grid->setFixedRows(1);
    m_grid->setRowSelect(true);
    m_grid->setColSizing(true);
    m_grid->setDefaultRowHeight(QFontMetrics(m_grid->font()).height() + 6);
    const QStringList captions{QStringLiteral("期号"), QStringLiteral("开奖号码"), QStringLiteral("保留"),
                               QStringLiteral("注数"), QStringLiteral("错杀原因")};
    const QFontMetrics fm(m_grid->font());
    const int widths[ColCount] = {fm.horizontalAdvance(QStringLiteral("20240001")) + 16,
                                  fm.horizontalAdvance(QStringLiteral("开奖号码")) + 16,
                                  fm.horizontalAdvance(QStringLiteral("未中")) + 16,
                                  fm.horizontalAdvance(QStringLiteral("10000")) + 16,
                                  fm.horizontalAdvance(QStringLiteral("第1,2,3,4,5,6,7,8条")) + 16};
    for (int c = 0; c < ColCount; ++c) {
        m_grid->setCell(0, c, captions[c]);
        m_grid->setColWidth(c, widths[c]);
    }
    m_minReasonWidth = widths[ColReason];
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &StringGrid::colWidthChanged, this, [this](int col) {
        if (col != ColReason)
            fitReasonColumn();
    });
    m_grid->setDrawCell(
        [this](QPainter &p, int row, int col, const QRect &rect, StringGrid::CellState state) {
            drawResultCell(p, row, col, rect, int(state));
        });
    m_split->addWidget(overview);
    m_split->addWidget(m_grid);
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({160, 400});
}

void BacktestResultsPanel::showSummary(const Backtest::Report &report)
{
    QStringList summary = Backtest::summaryLines(report.summary, report.stopped);
    const int category = report.heading.category;
    if (category > 0)
        summary.prepend(Backtest::categoryLine(category));
    // Which rows were made again per draw and which were tested as written.
    if (const QString brief = Backtest::drawRowsBrief(report.heading); !brief.isEmpty())
        summary.append(brief);
    m_summary->setText(summary.join(u'\n'));
    m_summary->setToolTip(Backtest::drawRowLines(report.heading).join(u'\n'));
    fitSummary();
}

void BacktestResultsPanel::showDraws(const Backtest::Report &report)
{
    const int category = report.heading.category;
    GridData &cells = m_grid->data();
    cells.setRowCount(int(report.draws.size()) + 1);
    QList<int> bets;
    m_kept.clear();
    QList<bool> missed;
    bets.reserve(report.draws.size());
    missed.reserve(report.draws.size());
    for (int i = 0; i < report.draws.size(); ++i) {
        const Backtest::DrawResult &d = report.draws[i];
        cells.setCell(i + 1, ColIssue, d.issue);
        cells.setCell(i + 1, ColNumber,
                      category > 0 ? d.number + QStringLiteral("（") + d.tested + u'）' : d.number);
        cells.setCell(i + 1, ColKept, keptText(d.kept));
        cells.setCell(i + 1, ColBets, QString::number(d.bets));
        cells.setCell(i + 1, ColReason, d.reason());
        bets.append(d.bets);
        missed.append(!d.kept);
        m_kept.append(d.kept);
    }
    // In a Vennor scheme the number column shows the value tested beside
    // the draw.
    cells.setCell(0, ColNumber,
                  category > 0
                      ? QStringLiteral("开奖号码（") + categoryText(category) + QStringLiteral("值）")
                      : QStringLiteral("开奖号码"));
    const QFontMetrics fm(m_grid->font());
    m_grid->setColWidth(ColNumber, fm.horizontalAdvance(cells.cell(0, ColNumber)) + 16);
    m_grid->dataChanged();
    fitReasonColumn();
    if (!report.draws.isEmpty()) {
        m_grid->scrollToRow(m_grid->rowCount() - 1);
        m_chart->setSeries(bets, missed, report.draws.first().issue, report.draws.last().issue);
    } else {
        m_chart->clear();
    }
}

void BacktestResultsPanel::clear()
{
    m_kept.clear();
    m_summary->clear();
    m_grid->data().setRowCount(1);
    m_grid->dataChanged();
    m_chart->clear();
}

void BacktestResultsPanel::fitSummary()
{
    // The label's width is fixed: its height follows from its lines. The
    // pane above the table grows to hold them whatever the window's size.
    const int needed = m_summary->heightForWidth(m_summary->width());
    m_summary->setMinimumHeight(needed);
    const QList<int> sizes = m_split->sizes();
    if (sizes.size() == 2 && sizes.at(0) < needed) {
        const int total = sizes.at(0) + sizes.at(1);
        m_split->setSizes({needed, std::max(0, total - needed)});
    }
}

bool BacktestResultsPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitReasonColumn();
    return QWidget::eventFilter(watched, event);
}

void BacktestResultsPanel::fitReasonColumn()
{
    // 错杀原因 takes the width the other columns leave, so the table has no
    // empty strip on its right.
    int others = 0;
    for (int c = 0; c < ColReason; ++c)
        others += m_grid->colWidth(c) + m_grid->gridLineWidth();
    const int width = m_grid->viewport()->width() - others - m_grid->gridLineWidth();
    m_grid->setColWidth(ColReason, std::max(m_minReasonWidth, width));
}

void BacktestResultsPanel::drawResultCell(QPainter &painter, int row, int col, const QRect &rect, int state)
{
    // Missed draws stand out in red, unless the row is selected and drawn
    // in the highlight colour.
    if (row < 1 || (state & StringGrid::Selected) || row > m_kept.size() || m_kept.at(row - 1))
        return;
    painter.fillRect(rect, kMissedFill);
    painter.setPen(kMissedText);
    painter.setFont(m_grid->font());
    painter.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, m_grid->cell(row, col));
}
