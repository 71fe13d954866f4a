#pragma once

// What the three set pages of the filter window share: the link labels
// over their lists, the memo group under them and a few small builders.
// The pages themselves are IntersectionPage (直选大底交集), StagingPage
// (奖号暂存区) and DrawNumberPage (开奖号码), a class and a file each.

#include <QGroupBox>
#include <QLabel>
#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

// A link-like label ("打开", "删除", "清空"): bold while the pointer is
// over it, acts on a left click.
class LinkLabel : public QLabel
{
  public:
    LinkLabel(const QString &text, const QString &name, std::function<void()> onClick,
              QWidget *parent = nullptr);

  protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    void setBold(bool bold);
    std::function<void()> m_onClick;
};

// The numbers of a set page: a memo laid out n numbers to a line ("列数：",
// 1 … 10), with the pop-up 清空 / 全部复制 and the page's buttons beside the
// column count. 另存为, 打印 and 结果过滤 act on what the memo holds, as the
// user may have edited it.
class NumberMemo : public QGroupBox
{
    Q_OBJECT
  public:
    // name, memoName, columnsName: the objectNames of the group, the memo
    // and the column count.
    NumberMemo(const QString &title, const char *name, const char *memoName, const char *columnsName,
               QWidget *parent = nullptr);

    // A button of the page, after the column count.
    void addButton(QPushButton *button);

    bool isEmpty() const;
    // The three-character words of the memo.
    QStringList numbers() const;
    // Shows numbers, perLine to a line, under "caption (共:n注)".
    void showNumbers(const QStringList &numbers, const QString &caption, int perLine);
    // The column count chosen.
    int columns() const;

    void save();           // 另存为: the memo's lines to a text file
    void print();          // 打印: asks for the memo's numbers to be printed
    void offerToBetList(); // 结果过滤: asks for the memo's words as the bet list

  signals:
    void printRequested(const QStringList &numbers);
    void betNumbersOffered(const QStringList &words);

  private:
    QStringList lines() const;
    void layOut(const QStringList &numbers, int perLine);
    void columnsChosen();
    void showMenu(const QPoint &globalPos);

    QPlainTextEdit *m_memo = nullptr;
    QComboBox *m_columns = nullptr;
    QHBoxLayout *m_buttons = nullptr;
    QMenu *m_menu = nullptr;
};

// Small pieces the pages are built from.
namespace SetPage {

// The layout of a page of the page control, which the page's objectName
// names.
QVBoxLayout *pageLayout(QWidget *page, const char *name);
// A button just as wide as its text: a page is narrow and a row holds up
// to five controls.
QPushButton *button(const QString &text, const char *name, QWidget *parent);
// "[caption]" on the left, the link labels on the right.
QHBoxLayout *linkRow(const QString &caption, std::initializer_list<LinkLabel *> labels);
// The list of a page's sets, centred cells.
QTreeWidget *setList(const char *name, const QStringList &headers, std::initializer_list<int> widths,
                     QWidget *parent);
// The list shows rows, one item each.
void syncRows(QTreeWidget *list, const QList<QStringList> &rows);
// The selected row, -1 when none is.
int selectedRow(const QTreeWidget *list);
// A flag cell's other value.
QString flipped(const QString &flag);
// A number text file the user picks; nothing when cancelled or unreadable
// (the reason is shown over parent).
std::optional<QStringList> openNumberFile(QWidget *parent);

} // namespace SetPage
