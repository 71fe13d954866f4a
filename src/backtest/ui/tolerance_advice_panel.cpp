#include "backtest/ui/tolerance_advice_panel.h"

#include "backtest/ui/advice_table.h"
#include "backtest/ui/tolerance_chart.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

using AdviceTable::SortItem;

namespace {

const QColor kCurrentFill(255, 244, 214);

QString emptyNote()
{
    return QStringLiteral("开始回测后，这里列出每个总容错范围的回测结果。");
}

} // namespace

ToleranceAdvicePanel::ToleranceAdvicePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("tolerancePage"));
    auto *layout = new QVBoxLayout(this);
    m_note = new QLabel(emptyNote(), this);
    m_note->setObjectName(QStringLiteral("rangeNote"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    m_table =
        AdviceTable::make(QStringLiteral("rangeTable"),
                          {QStringLiteral("总容错"), QStringLiteral("保留率"), QStringLiteral("平均注数"),
                           QStringLiteral("提升倍数"), QStringLiteral("随机机会"),
                           QStringLiteral("最长连续错杀"), QStringLiteral("盈亏")},
                          split);
    m_chart = new ToleranceChart(split);
    m_chart->setObjectName(QStringLiteral("toleranceChart"));
    split->addWidget(m_table);
    split->addWidget(m_chart);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 1);
    split->setSizes({720, 280});
    layout->addWidget(split, 1);
    auto *applyRow = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("应用"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    m_apply->setToolTip(QStringLiteral("把过滤窗口的总容错设为选中的范围"));
    connect(m_apply, &QPushButton::clicked, this, &ToleranceAdvicePanel::applyRequested);
    m_applyNote = new QLabel(this);
    m_applyNote->setObjectName(QStringLiteral("applyNote"));
    applyRow->addWidget(m_applyNote);
    applyRow->addStretch(1);
    applyRow->addWidget(m_apply);
    layout->addLayout(applyRow);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] {
        m_chart->setChosen(chosenRange());
        emit chosenRangeChanged();
    });
    connect(m_chart, &ToleranceChart::pointClicked, this, &ToleranceAdvicePanel::chooseRange);
}

void ToleranceAdvicePanel::showAdvice(const Backtest::Advice &advice, const TotalTolerance &inUse)
{
    const QLocale c = QLocale::c();
    const int current = advice.rowOf(inUse);
    m_applyNote->clear();

    m_ranges = advice.ranges;
    m_ranges.append(advice.none);
    m_table->setSortingEnabled(false);
    m_table->clearSelection();
    m_table->setRowCount(int(m_ranges.size()));
    QList<ToleranceChart::Point> points;
    for (int i = 0; i < m_ranges.size(); ++i) {
        const Backtest::RangeFigures &f = m_ranges.at(i);
        const Backtest::Summary &s = f.summary;
        // Sorting the range column keeps the order B then E, the run
        // without 总容错 last.
        auto *range = new SortItem(Backtest::rangeText(f.range), i);
        range->setData(kRangeIndexRole, i);
        const QList<QTableWidgetItem *> items = {
            range,
            new SortItem(QString::number(s.keepRate * 100, 'f', 1) + u'%', s.keepRate),
            new SortItem(c.toString(s.meanBets, 'f', 1), s.meanBets),
            new SortItem(s.meanBets > 0 ? c.toString(s.lift, 'f', 2) : QStringLiteral("—"), s.lift),
            new SortItem(Backtest::chanceText(s.chance), s.chance),
            new SortItem(QString::number(s.longestMissRun), s.longestMissRun),
            new SortItem(QString::number(s.net()), double(s.net())),
        };
        for (int col = 0; col < items.size(); ++col)
            m_table->setItem(i, col, items.at(col));
        points.append({Backtest::rangeText(f.range), s.meanBets, s.keepRate});
    }
    markCurrentRange(current);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(RangeColRange, Qt::AscendingOrder);
    m_table->resizeColumnsToContents();
    m_chart->setPoints(points, Backtest::paretoFront(m_ranges), current);

    QString note = QStringLiteral("标记容错的使用条件 %1 条，列出全部 %2 个总容错范围和不用总容错。")
                       .arg(advice.tolerantRows)
                       .arg(advice.ranges.size());
    note +=
        QStringLiteral("随机机会：随机选同样多的号码保留同样多期的机会，高于 5% 即与随机选号无明显差别。"
                       "图中蓝线上的范围在同样保留率下注数最少；选中一行后按“应用”设为过滤窗口的总容错。");
    m_note->setText(note);
}

void ToleranceAdvicePanel::clear()
{
    m_ranges.clear();
    m_table->setRowCount(0);
    m_chart->clear();
    m_note->setText(emptyNote());
    m_applyNote->clear();
}

const Backtest::RangeFigures *ToleranceAdvicePanel::rangeAt(int index) const
{
    return index >= 0 && index < m_ranges.size() ? &m_ranges.at(index) : nullptr;
}

int ToleranceAdvicePanel::chosenRange() const
{
    const QList<QTableWidgetItem *> selected = m_table->selectedItems();
    for (QTableWidgetItem *item : selected)
        if (item->column() == RangeColRange)
            return item->data(kRangeIndexRole).toInt();
    return -1;
}

void ToleranceAdvicePanel::chooseRange(int index)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem *item = m_table->item(row, RangeColRange);
        if (item && item->data(kRangeIndexRole).toInt() == index) {
            m_table->selectRow(row);
            m_table->scrollToItem(item);
            return;
        }
    }
}

void ToleranceAdvicePanel::showApplied(int index)
{
    const Backtest::RangeFigures *f = rangeAt(index);
    if (!f)
        return;
    // The range applied is the one in use now. The note beside the button
    // keeps its one line, so the table above does not move under the
    // pointer.
    markCurrentRange(index);
    m_chart->setCurrent(index);
    m_applyNote->setText(
        f->range.enabled ? QStringLiteral("已将过滤窗口的总容错设为 %1。").arg(Backtest::rangeText(f->range))
                         : QStringLiteral("已取消过滤窗口的总容错。"));
}

void ToleranceAdvicePanel::setApplyEnabled(bool enabled)
{
    m_apply->setEnabled(enabled);
}

void ToleranceAdvicePanel::markCurrentRange(int index)
{
    // Sorting stays as it is: only texts and looks change, never the keys.
    const bool sorting = m_table->isSortingEnabled();
    m_table->setSortingEnabled(false);
    QFont bold = m_table->font();
    bold.setBold(true);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QTableWidgetItem *range = m_table->item(row, RangeColRange);
        const Backtest::RangeFigures *f = range ? rangeAt(range->data(kRangeIndexRole).toInt()) : nullptr;
        if (!f)
            continue;
        const bool current = range->data(kRangeIndexRole).toInt() == index;
        range->setText(Backtest::rangeText(f->range) + (current ? QStringLiteral("（当前）") : QString()));
        for (int col = 0; col < m_table->columnCount(); ++col) {
            QTableWidgetItem *item = m_table->item(row, col);
            if (!item)
                continue;
            item->setData(Qt::BackgroundRole, current ? QVariant(QBrush(kCurrentFill)) : QVariant());
            item->setData(Qt::FontRole, current ? QVariant(bold) : QVariant());
        }
    }
    m_table->setSortingEnabled(sorting);
}
