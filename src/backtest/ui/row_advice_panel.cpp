#include "backtest/ui/row_advice_panel.h"

#include "backtest/ui/advice_table.h"

#include <QClipboard>
#include <QDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using AdviceTable::SortItem;

namespace {

const QColor kWorstFill(255, 228, 228);
const QColor kWorstText(200, 0, 0);

QString emptyNote()
{
    return QStringLiteral("开始回测后，这里列出每条使用的条件单独过滤时的回测结果。");
}

// Issues ten to a line, as the tip and the copy window show them.
QString issueLines(const QStringList &issues)
{
    QStringList lines;
    for (qsizetype i = 0; i < issues.size(); i += 10)
        lines.append(issues.mid(i, 10).join(u' '));
    return lines.join(u'\n');
}

} // namespace

RowAdvicePanel::RowAdvicePanel(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("rowsPage"));
    auto *layout = new QVBoxLayout(this);
    m_note = new QLabel(emptyNote(), this);
    m_note->setObjectName(QStringLiteral("rowNote"));
    m_note->setWordWrap(true);
    layout->addWidget(m_note);
    m_table = AdviceTable::make(QStringLiteral("rowTable"), Backtest::rowCaptions(), this);
    connect(m_table, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem *item) {
        if (item->column() == RowColOnlyCutIssues)
            showOnlyCutIssues(item->data(Qt::UserRole).toInt());
    });
    layout->addWidget(m_table, 1);
}

void RowAdvicePanel::showAdvice(const Backtest::Advice &advice)
{
    m_rows = advice.rows;
    m_table->setSortingEnabled(false);
    m_table->clearSelection();
    m_table->setRowCount(int(advice.rows.size()));
    const QList<int> worst = Backtest::worstRows(advice);
    for (int i = 0; i < advice.rows.size(); ++i) {
        const Backtest::RowFigures &r = advice.rows.at(i);
        const QStringList fields = Backtest::rowFields(r);
        const QList<QTableWidgetItem *> items = {
            new SortItem(fields.at(0), r.rowNumber),
            new SortItem(r.name, i),
            new SortItem(fields.at(2), r.tolerant ? 1 : 0),
            new SortItem(fields.at(3), r.summary.kept),
            new SortItem(fields.at(4), r.summary.keepRate),
            new SortItem(fields.at(5), r.summary.meanBets),
            new SortItem(fields.at(6), double(r.onlyCutIssues.size())),
            new SortItem(fields.at(7), i),
        };
        // The list is cut short in the cell: whole in the tip, and on a
        // double-click in a window to copy it from.
        if (!r.onlyCutIssues.isEmpty())
            items.at(RowColOnlyCutIssues)
                ->setToolTip(issueLines(r.onlyCutIssues) + QStringLiteral("\n（双击可复制）"));
        for (int col = 0; col < items.size(); ++col) {
            if (worst.contains(i)) {
                items.at(col)->setBackground(kWorstFill);
                items.at(col)->setForeground(kWorstText);
            }
            m_table->setItem(i, col, items.at(col));
        }
    }
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(RowColRow, Qt::AscendingOrder);
    m_table->resizeColumnsToContents();
    m_note->setText(
        worst.isEmpty()
            ? QStringLiteral("每条使用的条件单独过滤（只用它自己的本级容错）时的保留率与平均注数；没有哪一条"
                             "单独错杀过中奖号码。")
            : QStringLiteral(
                  "每条使用的条件单独过滤（只用它自己的本级容错）时的保留率与平均注数。“唯一错杀”是只有这一条"
                  "排除了中奖号码的期数；红色的条件单独错杀最多，最值得检查。"));
}

void RowAdvicePanel::clear()
{
    m_rows.clear();
    m_table->setRowCount(0);
    m_note->setText(emptyNote());
}

void RowAdvicePanel::showOnlyCutIssues(int index)
{
    if (index < 0 || index >= m_rows.size())
        return;
    const Backtest::RowFigures &r = m_rows.at(index);
    if (!m_onlyCutDialog) {
        m_onlyCutDialog = new QDialog(this);
        m_onlyCutDialog->setObjectName(QStringLiteral("onlyCutDialog"));
        auto *layout = new QVBoxLayout(m_onlyCutDialog);
        m_onlyCutText = new QPlainTextEdit(m_onlyCutDialog);
        m_onlyCutText->setObjectName(QStringLiteral("onlyCutText"));
        m_onlyCutText->setReadOnly(true);
        layout->addWidget(m_onlyCutText, 1);
        auto *buttons = new QHBoxLayout;
        auto *copy = new QPushButton(QStringLiteral("复制"), m_onlyCutDialog);
        copy->setObjectName(QStringLiteral("copyButton"));
        connect(copy, &QPushButton::clicked, this,
                [this] { QGuiApplication::clipboard()->setText(m_onlyCutText->toPlainText()); });
        auto *close = new QPushButton(QStringLiteral("关闭"), m_onlyCutDialog);
        connect(close, &QPushButton::clicked, m_onlyCutDialog, &QDialog::accept);
        buttons->addStretch(1);
        buttons->addWidget(copy);
        buttons->addWidget(close);
        layout->addLayout(buttons);
        const QFontMetrics fm(m_onlyCutText->font());
        m_onlyCutDialog->resize(fm.horizontalAdvance(QStringLiteral("2026001 ")) * 10 + 60,
                                fm.height() * 12 + 80);
    }
    m_onlyCutDialog->setWindowTitle(
        QStringLiteral("第%1条 唯一错杀的期（%2 期）").arg(r.rowNumber).arg(r.onlyCutIssues.size()));
    m_onlyCutText->setPlainText(issueLines(r.onlyCutIssues));
    m_onlyCutText->selectAll();
    m_onlyCutDialog->show();
    m_onlyCutDialog->raise();
    m_onlyCutDialog->activateWindow();
}
