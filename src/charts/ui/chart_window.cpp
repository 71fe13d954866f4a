#include "charts/ui/chart_window.h"

#include "charts/chart_catalogue.h"
#include "charts/ui/chart_painter.h"
#include "charts/ui/statistics_page.h"
#include "common/ui/fonts.h"
#include "common/ui/full_screen.h"
#include "common/ui/msg.h"
#include "common/ui/picture_sets.h"
#include "common/ui/string_grid.h"
#include "session/session.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Charts;

// The issues both range lists offer, each made when a list shows it: a
// history of a million draws would otherwise make a million texts at every
// opening of the window.
class IssueListModel : public QAbstractListModel
{
  public:
    using QAbstractListModel::QAbstractListModel;
    void setSeries(const DrawSeries *series)
    {
        beginResetModel();
        m_series = series;
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !m_series ? 0 : m_series->size();
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!m_series || !index.isValid() || index.row() >= m_series->size() ||
            (role != Qt::DisplayRole && role != Qt::EditRole))
            return QVariant();
        return m_series->issue(index.row());
    }

  private:
    const DrawSeries *m_series = nullptr;
};

namespace {

const QString kChartCaption = QStringLiteral("『Numyra』图表分析");
const QString kStatisticsCaption = QStringLiteral("『Numyra』遗漏查询");
const QString kNoHelp = QStringLiteral("无帮助");
constexpr int kMinTreeWidth = 100;
// Two lines of help.
constexpr int kMinHelpHeight = 48;
constexpr int kHelpHeight = 160;
const QColor kHelpColour(73, 102, 198);

// A file of the program folder, found whatever the letter case of its
// name (the pictures were named where case never mattered).
QString findIgnoringCase(const QString &folder, const QString &name)
{
    // The name is appended as it stands, so folder has to end in a slash. Trying the exact
    // spelling first spares listing the folder.
    const QString exact = folder + name;
    if (QFileInfo(exact).isFile())
        return exact;
    const QDir dir(folder);
    // Both names are folded, so tubiao.JPG also finds TuBiao.jpg. If several files differ in case
    // alone, the first in the directory listing is taken.
    const QString folded = name.toCaseFolded();
    for (const QString &entry : dir.entryList(QDir::Files))
        if (entry.toCaseFolded() == folded)
            return folder + entry;
    // Callers test for this empty result: without a path no picture is read, and showPixmap then
    // leaves its label as it was.
    return QString();
}

// The catalogue pictures 0 … 3: a closed and an open folder, a page and a
// marked page.
QIcon catalogueIcon(bool leaf)
{
    auto picture = [](bool isLeaf, bool selected) {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        if (isLeaf) {
            p.setPen(QColor(70, 96, 150));
            p.setBrush(selected ? QColor(255, 236, 160) : Qt::white);
            // The half-pixel offsets put the one-pixel outline on whole pixels; with antialiasing
            // on, whole coordinates would spread it over two.
            p.drawRect(QRectF(3.5, 1.5, 9, 13));
            p.setPen(selected ? QColor(200, 60, 40) : QColor(120, 140, 180));
            for (int y = 5; y <= 11; y += 3)
                p.drawLine(5, y, 11, y);
        } else {
            p.setPen(QColor(150, 110, 30));
            p.setBrush(selected ? QColor(255, 214, 102) : QColor(240, 190, 70));
            p.drawRect(QRectF(1.5, 4.5, 13, 9));
            p.drawRect(QRectF(1.5, 2.5, 6, 2));
        }
        return pm;
    };
    QIcon icon;
    // The view asks for the Selected picture when it draws a selected item, so the marked page
    // follows the selection without any code of this window.
    icon.addPixmap(picture(leaf, false), QIcon::Normal);
    icon.addPixmap(picture(leaf, true), QIcon::Selected);
    return icon;
}

// Breaks a help text into display lines: at its own line breaks and
// wherever a line would be wider than width (at a blank when there is one
// on the line, else between characters, as Chinese text breaks).
QStringList wrapLines(const QString &text, const QFontMetrics &fm, int width)
{
    // Each paragraph is cut from the front: the longest start that fits becomes a line and the
    // rest goes round again. Measuring starts of the text rather than adding up single characters
    // keeps kerning in the figure.
    QStringList out;
    QString normal = text;
    // The pair goes first; replacing the lone return before it would turn one line break into two.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(u'\r', u'\n');
    for (const QString &paragraph : normal.split(u'\n')) {
        QString rest = paragraph;
        while (!rest.isEmpty() && fm.horizontalAdvance(rest) > width) {
            // Starting at 1 takes at least one character per line even when width is smaller than
            // that character; with 0 the outer loop would not end.
            qsizetype fit = 1;
            while (fit < rest.size() && fm.horizontalAdvance(rest.first(fit + 1)) <= width)
                ++fit;
            // With "ab cde" and room for five characters, the blank is at 2 and cut is 3: "ab"
            // goes out and "cde" remains. A blank at position 0 is passed over, as cutting there
            // would give an empty line.
            const qsizetype blank = rest.first(fit).lastIndexOf(u' ');
            const qsizetype cut = blank > 0 && fit < rest.size() ? blank + 1 : fit;
            out.append(rest.first(cut).trimmed());
            rest = rest.sliced(cut);
        }
        // An empty paragraph skips the loop and arrives here, so blank lines of the help text stay
        // in the list.
        out.append(rest);
    }
    return out;
}

} // namespace

// m_lastCaption starts as the caption of chart 1, so that applyRange has a chart to build before
// one was chosen; the catalogue must therefore have an entry 1. The default theory counts are a
// placeholder until loadStatisticsRange puts in the real table.
TF_TuBiao::TF_TuBiao(Session &session, const Get_Bmp_Inf &qiu, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_qiu(qiu)
    , m_painter(std::make_unique<ChartPainter>(qiu))
    , m_lastCaption(QString::fromUtf16(entryOf(1)->caption))
    , m_statistics(MissingStats::TheoryCounts())
{
    setObjectName(QStringLiteral("F_TuBiao"));
    setWindowTitle(kChartCaption);
    setFont(Fonts::song(14));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // Modal to the main window only: the filter window it can show stays usable.
    setWindowModality(Qt::WindowModal);
    resize(1000, 700);

    // The layout comes before the build calls because buildTopBar and buildStatusBar add their
    // bars through layout(), and the order of the calls is the order from top to bottom.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildTopBar();
    m_pages = new QStackedWidget(this);
    m_chartPage = new QWidget(m_pages);
    m_chartPage->setObjectName(QStringLiteral("P_TuBiao"));
    m_statisticsView = new StatisticsPage(m_statistics, m_pages);
    m_statisticsPage = m_statisticsView;
    m_pages->addWidget(m_chartPage);
    m_pages->addWidget(m_statisticsPage);
    layout->addWidget(m_pages, 1);
    buildChartPage(m_chartPage);
    buildStatusBar();
    buildCatalogue();
    // Needs the filled tree, since catalogueWidth measures its captions.
    m_treeSplitter->setSizes({catalogueWidth(), 800});
    showIntroPicture();
    // The gauge is made by buildStatusBar and the page further up, so the two can be joined from
    // here on.
    connect(m_statisticsView, &StatisticsPage::queryRunning, m_gauge, &QWidget::setVisible);
    connect(m_statisticsView, &StatisticsPage::queryProgress, m_gauge, &QProgressBar::setValue);
}

TF_TuBiao::~TF_TuBiao()
{
    // The painter goes before the grid (a child, deleted by QWidget later).
    for (const auto &[family, grid] : m_grids) {
        grid->setDrawCell({});
        grid->setDrawOverlay({});
        grid->setMergedBlocks({});
    }
}

void TF_TuBiao::buildTopBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Top_Panel"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    auto button = [bar, row](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, bar);
        b->setObjectName(name);
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    m_chartButton = button(QStringLiteral("btn_Tu_Biao"), QStringLiteral("图表分析"));
    m_statisticsButton = button(QStringLiteral("btn_YiLou"), QStringLiteral("遗漏查询"));
    m_chartButton->setCheckable(true);
    m_statisticsButton->setCheckable(true);
    m_pageButtons = new QButtonGroup(this);
    m_pageButtons->setExclusive(true);
    m_pageButtons->addButton(m_chartButton);
    m_pageButtons->addButton(m_statisticsButton);
    connect(m_chartButton, &QPushButton::clicked, this, [this] { showPage(Page::Charts); });
    connect(m_statisticsButton, &QPushButton::clicked, this, [this] { showPage(Page::Statistics); });
    QPushButton *filter = button(QStringLiteral("btn_SuoShui"), QStringLiteral("Vennor缩水"));
    connect(filter, &QPushButton::clicked, this, &TF_TuBiao::filterRequested);
    QPushButton *close = button(QStringLiteral("bsSkinSpeedButton4"), QStringLiteral("关闭    "));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    row->addStretch(1);
    auto *source = new QLabel(QStringLiteral("数据来源："), bar);
    source->setObjectName(QStringLiteral("Label8"));
    m_sourceLabel = new QLabel(bar);
    m_sourceLabel->setTextFormat(Qt::PlainText);
    m_sourceLabel->setObjectName(QStringLiteral("Label9"));
    row->addWidget(source);
    row->addWidget(m_sourceLabel);
    layout()->addWidget(bar);
}

void TF_TuBiao::buildChartPage(QWidget *page)
{
    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    m_treeSplitter = new QSplitter(Qt::Horizontal, page);
    m_treeSplitter->setObjectName(QStringLiteral("bsSkinSplitter2"));
    m_treeSplitter->setChildrenCollapsible(false);
    m_treeSplitter->setHandleWidth(6);
    layout->addWidget(m_treeSplitter);

    buildTree();

    auto *right = new QWidget(m_treeSplitter);
    auto *column = new QVBoxLayout(right);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    buildRangeBar(right, column);

    m_helpSplitter = new QSplitter(Qt::Vertical, right);
    m_helpSplitter->setObjectName(QStringLiteral("bsSkinSplitter1"));
    m_helpSplitter->setChildrenCollapsible(false);
    m_helpSplitter->setHandleWidth(6);
    column->addWidget(m_helpSplitter, 1);

    buildChartArea();
    buildHelpList();

    m_treeSplitter->setStretchFactor(0, 0);
    m_treeSplitter->setStretchFactor(1, 1);

    buildFoldButtons(page);
    m_helpSplitter->installEventFilter(this);
    m_chartArea->installEventFilter(this);
}

// The catalogue tree at the left of the chart page.
void TF_TuBiao::buildTree()
{
    m_tree = new QTreeWidget(m_treeSplitter);
    m_tree->setObjectName(QStringLiteral("M_view"));
    m_tree->setHeaderHidden(true);
    m_tree->setMinimumWidth(kMinTreeWidth);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && item->childCount() == 0)
            chooseCaption(item->text(0));
    });
}

// The bar above the chart: the range of issues it is built over and the help button.
void TF_TuBiao::buildRangeBar(QWidget *right, QVBoxLayout *column)
{
    auto *bar = new QWidget(right);
    bar->setObjectName(QStringLiteral("Range_Panel"));
    m_rangeBar = bar;
    m_rangeColumn = column;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 3, 6, 3);
    auto label = [bar, row](const QString &text) { row->addWidget(new QLabel(text, bar)); };
    auto combo = [bar, row](const QString &name, int width) {
        auto *c = new QComboBox(bar);
        c->setObjectName(name);
        c->setMinimumWidth(width);
        c->setMaxVisibleItems(20);
        row->addWidget(c);
        return c;
    };
    label(QStringLiteral("奖号范围："));
    m_beg = combo(QStringLiteral("TjFanWei_Beg"), 110);
    label(QStringLiteral("至"));
    m_end = combo(QStringLiteral("TjFanWei_End"), 110);
    // Both lists show the same issues, up to millions of them: one list
    // whose texts are made as they are shown, rather than an item object
    // per issue in each.
    m_issues = new IssueListModel(this);
    m_beg->setModel(m_issues);
    m_end->setModel(m_issues);
    // Wide enough for the longest issue by its count of characters
    // (Open_Chart_Window): measuring every issue's text for the width would
    // take longer than the rest of the window's first opening.
    for (QComboBox *c : {m_beg, m_end})
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    label(QStringLiteral("近："));
    m_lastDraws = combo(QStringLiteral("Jin_Qshu"), 90);
    m_lastDraws->addItems(lastDrawChoices());
    m_lastDraws->setCurrentIndex(int(lastDrawChoices().indexOf(QStringLiteral("1000"))));
    label(QStringLiteral("期"));
    row->addStretch(1);
    m_helpButton = new QPushButton(QStringLiteral("软件帮助"), bar);
    m_helpButton->setObjectName(QStringLiteral("bsSkinSpeedButton3"));
    m_helpButton->setAutoDefault(false);
    row->addWidget(m_helpButton);
    row->addSpacing(14);
    connect(m_helpButton, &QPushButton::clicked, this, &TF_TuBiao::helpRequested);
    connect(m_beg, &QComboBox::activated, this, [this] { applyRange(); });
    connect(m_end, &QComboBox::activated, this, [this] { applyRange(); });
    connect(m_lastDraws, &QComboBox::activated, this, [this](int item) { chooseLastDraws(item); });
    column->addWidget(bar);
}

// The chart grids, one per family, with their hint and menu, and the picture shown instead.
void TF_TuBiao::buildChartArea()
{
    m_chartArea = new QWidget(m_helpSplitter);
    m_chartArea->setObjectName(QStringLiteral("Chart_Panel"));
    auto *area = new QVBoxLayout(m_chartArea);
    area->setContentsMargins(0, 0, 0, 0);
    // Each family's charts show on a grid of their own; m_grid is the one
    // showing the current chart, and only it is visible.
    for (const ChartFamily *family : families()) {
        auto *grid = new StringGrid(m_chartArea);
        grid->setObjectName(family->gridName());
        if (!m_grids.empty())
            grid->hide();
        m_grids.emplace_back(family, grid);
    }
    m_grid = m_grids.front().second;
    // The hint under a prediction cell names its class.
    m_hint = new QLabel(m_grid);
    m_hint->setObjectName(QStringLiteral("Xie_Line_hint"));
    m_hint->setFixedSize(110, 21);
    m_hint->setAutoFillBackground(true);
    {
        QPalette palette = m_hint->palette();
        palette.setColor(QPalette::Window, QColor(200, 219, 240));
        palette.setColor(QPalette::WindowText, QColor(17, 58, 104));
        m_hint->setPalette(palette);
        QFont font = Fonts::song(14, true);
        m_hint->setFont(font);
    }
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_hint->hide();
    auto *menu = new QMenu(this);
    m_fullScreenAction = menu->addAction(QStringLiteral("全屏显示"));
    m_fullScreenAction->setObjectName(QStringLiteral("FullScreen_Item"));
    connect(m_fullScreenAction, &QAction::triggered, this, &TF_TuBiao::showChartFullScreen);
    for (const auto &[family, grid] : m_grids) {
        grid->setDefaultRowHeight(kDefaultRowHeight);
        grid->setDefaultColWidth(kValueColWidth);
        grid->setGridLineColor(QColor(214, 222, 234));
        grid->setThumbTracking(true);
        m_painter->attach(*grid);
        connect(grid, &StringGrid::cellPressed, this,
                [this](int pressedRow, int col, Qt::MouseButton button, QPoint) {
                    if (button == Qt::LeftButton)
                        pressCell(pressedRow, col);
                });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint &pos) { menu->popup(m_grid->mapToGlobal(pos)); });
        connect(grid, &StringGrid::mouseMovedOverCell, this,
                [this](int hoveredRow, int col, QPoint) { hoverGrid(hoveredRow, col); });
        area->addWidget(grid);
    }

    buildPictureArea(area);
}

void TF_TuBiao::buildPictureArea(QVBoxLayout *area)
{
    m_pictureScroll = new QScrollArea(m_chartArea);
    m_pictureScroll->setObjectName(QStringLiteral("Scr_Img_Piction"));
    m_pictureScroll->setBackgroundRole(QPalette::Base);
    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("Img_Piction"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_pictureScroll->setWidget(m_picture);
    area->addWidget(m_pictureScroll);
}

// The help list under the chart.
void TF_TuBiao::buildHelpList()
{
    m_help = new QListWidget(m_helpSplitter);
    m_help->setObjectName(QStringLiteral("Tj_Help_file"));
    m_help->setMinimumHeight(kMinHelpHeight);
    m_help->setFont(Fonts::song(14));
    QPalette pal = m_help->palette();
    pal.setColor(QPalette::Text, kHelpColour);
    m_help->setPalette(pal);
    // A text to read: clicking it neither selects a line nor takes the
    // keyboard from the chart.
    m_help->setFocusPolicy(Qt::NoFocus);
    m_help->setSelectionMode(QAbstractItemView::NoSelection);
    m_help->viewport()->installEventFilter(this);
    m_helpSplitter->setStretchFactor(0, 1);
    m_helpSplitter->setStretchFactor(1, 0);
    m_helpSplitter->setSizes({600, kHelpHeight});
}

void TF_TuBiao::buildFoldButtons(QWidget *page)
{
    // The small buttons that fold the tree and the help list away.
    m_treeButton = new QToolButton(page);
    m_treeButton->setObjectName(QStringLiteral("bsSkinSpeedButton1"));
    m_treeButton->setText(QStringLiteral("<"));
    m_treeButton->setFixedSize(12, 40);
    connect(m_treeButton, &QToolButton::clicked, this, &TF_TuBiao::toggleTree);
    m_helpListButton = new QToolButton(page);
    m_helpListButton->setObjectName(QStringLiteral("bsSkinSpeedButton2"));
    m_helpListButton->setFixedSize(40, 10);
    m_helpListButton->setIcon(QIcon(m_qiu.picture(u"Split_Bom")));
    m_helpListButton->setIconSize(QSize(16, 8));
    connect(m_helpListButton, &QToolButton::clicked, this, &TF_TuBiao::toggleHelpList);
    connect(m_treeSplitter, &QSplitter::splitterMoved, this, &TF_TuBiao::placeSplitterButtons);
    connect(m_helpSplitter, &QSplitter::splitterMoved, this, &TF_TuBiao::placeSplitterButtons);
    connect(m_helpSplitter, &QSplitter::splitterMoved, this, [this] { m_helpHeightChosen = true; });
}

void TF_TuBiao::buildStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("Skin_Status"));
    bar->setSizeGripEnabled(false);
    const int widths[3] = {220, 260, 300};
    for (int i = 0; i < 3; ++i) {
        m_status[i] = new QLabel(bar);
        m_status[i]->setTextFormat(Qt::PlainText); // a lottery's name, a draw
        m_status[i]->setObjectName(QStringLiteral("StatusBar1_%1").arg(i));
        m_status[i]->setMinimumWidth(widths[i]);
        bar->addWidget(m_status[i]);
    }
    m_gauge = new QProgressBar(bar);
    m_gauge->setObjectName(QStringLiteral("P_Gauge"));
    m_gauge->setRange(0, 100);
    m_gauge->hide();
    bar->addPermanentWidget(m_gauge);
    layout()->addWidget(bar);
}

// Puts in the entries for five digits as well; adjustCatalogue takes them out when a lottery with
// three is opened. The leaves of the fixed node are picture captions, and Build_Chart looks for a
// file of that name when a caption has no chart number.
void TF_TuBiao::buildCatalogue()
{
    const QIcon node = catalogueIcon(false), leaf = catalogueIcon(true);
    for (const QString &top : topNodes()) {
        auto *item = new QTreeWidgetItem(m_tree, {top});
        item->setIcon(0, node);
        if (top == fixedChartsNode()) {
            for (const QString &caption : fixedPictureCaptions())
                (new QTreeWidgetItem(item, {caption}))->setIcon(0, leaf);
            continue;
        }
        for (const CatalogueEntry &e : catalogue())
            if (top == QStringView(e.top))
                (new QTreeWidgetItem(item, {QString::fromUtf16(e.caption)}))->setIcon(0, leaf);
    }
}

int TF_TuBiao::catalogueWidth() const
{
    // Every caption whole with the tree opened out: its indentation (the
    // top nodes' branch mark takes one step too), the icon and the text,
    // plus the frame and a vertical scroll bar.
    const QFontMetrics fm(m_tree->font());
    const int icon = m_tree->iconSize().isValid() ? m_tree->iconSize().width()
                                                  : m_tree->style()->pixelMetric(QStyle::PM_SmallIconSize);
    int widest = 0;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *top = m_tree->topLevelItem(i);
        // With an indentation of 20, a top caption 80 wide needs 100 and a child caption 90 wide
        // needs 40 + 90 = 130, so 130 is kept. Icon, margins and scroll bar are the same for both
        // and are added once at the end.
        widest = std::max(widest, m_tree->indentation() + fm.horizontalAdvance(top->text(0)));
        for (int j = 0; j < top->childCount(); ++j)
            widest =
                std::max(widest, 2 * m_tree->indentation() + fm.horizontalAdvance(top->child(j)->text(0)));
    }
    const int margins = 2 * m_tree->frameWidth() + 16;
    return std::max(kMinTreeWidth,
                    widest + icon + margins + m_tree->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

// Runs at every opening and can be repeated: entries already gone or already present are left
// alone, so changing between lotteries neither loses nor doubles a leaf.
void TF_TuBiao::adjustCatalogue(int digitCount)
{
    // The slant-line charts need the digits beyond the third.
    QTreeWidgetItem *advanced = nullptr;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        if (m_tree->topLevelItem(i)->text(0) == advancedNode())
            advanced = m_tree->topLevelItem(i);
    if (!advanced)
        return;
    if (digitCount == 3) {
        // Backwards, because taking a child out moves the later ones down by one and a forward
        // loop would skip the next.
        for (int i = advanced->childCount() - 1; i >= 0; --i) {
            const CatalogueEntry *e = entryOf(chartNumberOf(advanced->child(i)->text(0)));
            // takeChild hands the item over to the caller, who has to delete it.
            if (e && e->fiveDigitsOnly)
                delete advanced->takeChild(i);
        }
        return;
    }
    const QIcon leaf = catalogueIcon(true);
    for (const CatalogueEntry &e : catalogue()) {
        if (!e.fiveDigitsOnly)
            continue;
        bool present = false;
        for (int i = 0; i < advanced->childCount(); ++i)
            present = present || advanced->child(i)->text(0) == QStringView(e.caption);
        // A leaf put back goes to the end of the node, whatever its place in the catalogue.
        if (!present)
            (new QTreeWidgetItem(advanced, {QString::fromUtf16(e.caption)}))->setIcon(0, leaf);
    }
}

void TF_TuBiao::Open_Chart_Window(int firstCol, const QString &sourceLabel, const QString &statusText)
{
    const int digits = m_session.history().lottery.digits == 5 ? 5 : 3;
    setSeries(DrawSeries(m_session.drawGrid(), firstCol, digits));
    for (QComboBox *c : {m_beg, m_end})
        c->setMinimumContentsLength(m_series.longestIssue());
    const DrawRange opening = openingRange(m_series.size());
    m_beg->setCurrentIndex(m_series.isEmpty() ? -1 : opening.beg);
    m_end->setCurrentIndex(m_series.size() - 1);
    m_shownRange = range();
    m_lastDraws->setCurrentIndex(int(lastDrawChoices().indexOf(QStringLiteral("1000"))));

    m_sourceLabel->setText(sourceLabel);
    m_status[0]->setText(statusText);
    if (!m_series.isEmpty()) {
        const QStringList last = m_series.line(m_series.size() - 1).split(u' ');
        m_status[1]->setText(QStringLiteral("第") + last.value(0) + QStringLiteral("期 ") + last.value(1));
    } else {
        m_status[1]->clear();
    }
    m_status[2]->setText(QStringLiteral("共:") + QString::number(m_series.size()) +
                         QStringLiteral("期 当前统计：") + QString::number(std::max(0, opening.count())) +
                         QStringLiteral("期"));
    markGridUnbuilt();
    loadStatisticsRange();
    adjustCatalogue(digits);
    placeSplitterButtons();
}

void TF_TuBiao::setSeries(DrawSeries series)
{
    m_series = std::move(series);
    m_rangeLines.clear();
    m_linesRange = {};
    m_issues->setSeries(&m_series);
}

const QStringList &TF_TuBiao::rangeLines(const DrawRange &range)
{
    if (range != m_linesRange) {
        m_rangeLines = m_series.lines(range);
        m_linesRange = range;
    }
    return m_rangeLines;
}

// The cells stay in the grid, but clickPrediction and showChartFullScreen do nothing and showPage
// falls back to the introduction until Build_Chart sets the flag again.
void TF_TuBiao::markGridUnbuilt()
{
    m_gridBuilt = false;
}

void TF_TuBiao::loadStatisticsRange()
{
    // Read when the window is first opened, not at program start.
    if (!m_theoryLoaded) {
        Result<MissingStats::TheoryCounts> table =
            MissingStats::TheoryCounts::ofProgramFolder(m_session.App_Path());
        if (!table) {
            // The build counts that table from the same item values, so
            // counting again gives the same figures; but a file of the
            // program folder that cannot be read is the user's to hear of.
            Msg::warning(this, table.error() + QStringLiteral("\n遗漏查询的理论次数将按号码重新统计。"));
        }
        m_statistics.setTheory(table ? std::move(*table) : MissingStats::TheoryCounts::counted());
        m_theoryLoaded = true;
    }
    const DrawRange r = range();
    const bool usable = r.beg >= 0 && r.end < m_series.size() && r.count() > 0;
    m_statistics.Load_Range(usable ? rangeLines(r) : QStringList());
    m_statisticsView->rangeLoaded();
}

void TF_TuBiao::setQuickLocate(TF_LeiXinDWei *locate)
{
    m_statisticsView->setQuickLocate(locate);
}

// The ends are positions in the issue boxes and so in m_drawList, both included. The pair 0 and -1
// stands for no draws.
DrawRange TF_TuBiao::range() const
{
    // A lottery without draws shows its charts empty.
    if (m_beg->count() == 0)
        return {0, -1};
    return {m_beg->currentIndex(), m_end->currentIndex()};
}

TF_TuBiao::Page TF_TuBiao::page() const
{
    return m_pages->currentWidget() == m_chartPage ? Page::Charts : Page::Statistics;
}

void TF_TuBiao::showPage(Page page)
{
    if (page == Page::Charts) {
        m_pages->setCurrentWidget(m_chartPage);
        // After an opening or a change of range made on the statistics page there is no current
        // chart to show, so the introduction comes up. Moving the current item to the top node
        // also lets a click on the leaf chosen before count as a change and build its chart.
        if (!m_gridBuilt) {
            QTreeWidgetItem *first = m_tree->topLevelItem(0);
            first->setExpanded(true);
            // Keeps the move from reaching the handler that builds a chart.
            const QSignalBlocker quiet(m_tree);
            m_tree->setCurrentItem(first);
            showIntroPicture();
        }
        setWindowTitle(kChartCaption);
        // One range bar serves both pages: it goes where the page shows.
        m_rangeColumn->insertWidget(0, m_rangeBar);
        // Qt hides a widget when it gets a new parent, so the bar has to be shown again after each
        // move between the pages.
        m_rangeBar->show();
        placeSplitterButtons();
        m_chartButton->setChecked(true);
    } else {
        m_statisticsView->holdRangeBar(m_rangeBar);
        m_rangeBar->show();
        m_pages->setCurrentWidget(m_statisticsPage);
        setWindowTitle(kStatisticsCaption);
        m_statisticsButton->setChecked(true);
    }
}

void TF_TuBiao::showIntroPicture()
{
    m_currentChart = kPictureMode;
    m_chart = nullptr;
    m_painter->setLines({});
    // Decoded once: it comes back at every opening of the window.
    if (m_introPicture.isNull()) {
        const QString path =
            findIgnoringCase(m_session.App_Path() + QStringLiteral("Image/"), QStringLiteral("tubiao.JPG"));
        if (!path.isEmpty())
            m_introPicture = QPixmap::fromImage(QImageReader(path).read());
    }
    showPixmap(m_introPicture, false);
}

void TF_TuBiao::showPicture(const QString &path, bool naturalSize)
{
    QPixmap picture;
    if (!path.isEmpty())
        picture = QPixmap::fromImage(QImageReader(path).read());
    showPixmap(picture, naturalSize);
}

// The counterpart of showChartArea: grid and fold button go, the scroll area comes. Both work on
// m_grid, so it must point at the grid on screen when either is called.
void TF_TuBiao::showPixmap(const QPixmap &picture, bool naturalSize)
{
    m_grid->hide();
    m_helpListButton->hide();
    m_pictureScroll->show();
    // The introduction fills the area; a reference table keeps its size
    // and scrolls.
    m_pictureScroll->setWidgetResizable(!naturalSize);
    m_picture->setAlignment(naturalSize ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignCenter);
    // A picture that cannot be read leaves the previous one.
    if (!picture.isNull())
        m_picture->setPixmap(picture);
    // With widgetResizable off the scroll area leaves the label's size alone, so the label has to
    // take that of its picture itself.
    if (naturalSize)
        m_picture->adjustSize();
}

void TF_TuBiao::showChartArea()
{
    m_pictureScroll->hide();
    // Lets go of the large picture while a chart is shown; the introduction is still held in
    // m_introPicture.
    m_picture->clear();
    m_grid->show();
    m_helpListButton->show();
    placeSplitterButtons();
    m_treeButton->raise();
    m_helpListButton->raise();
}

bool TF_TuBiao::isChartAreaShown() const
{
    // isHidden asks whether the grid itself was hidden. isVisible would also be false while the
    // window is not yet shown or the other page is in front.
    return !m_grid->isHidden();
}

bool TF_TuBiao::isPictureShown() const
{
    return !m_pictureScroll->isHidden();
}

QString TF_TuBiao::statusText(int panel) const
{
    return panel >= 0 && panel < 3 ? m_status[panel]->text() : QString();
}

void TF_TuBiao::Build_Chart(const QString &caption)
{
    const int chart = chartNumberOf(caption);
    if (chart == 0) {
        m_currentChart = kPictureMode;
        m_chart = nullptr;
        m_painter->setLines({});
        showPicture(findIgnoringCase(m_session.App_Path() + QStringLiteral("Image/"),
                                     caption + QStringLiteral(".jpg")),
                    true);
        return;
    }
    const CatalogueEntry *entry = entryOf(chart);
    if (!entry) {
        Msg::info(this, QStringLiteral("“") + caption + QStringLiteral("”图表暂未提供。"));
        return;
    }
    // Built on the lines of the range alone, which are the only ones a
    // chart reads.
    const DrawRange r = range();
    std::optional<GridData> built = r.beg < 0 || r.end >= m_series.size()
                                        ? std::nullopt
                                        : Charts::buildChartGrid(chart, rangeLines(r), {0, r.end - r.beg});
    if (!built)
        return;
    const ChartFamily &family = *entry->family;
    StringGrid *target = gridOf(&family);
    m_hint->hide();
    if (target != m_grid) {
        const bool shown = isChartAreaShown();
        m_grid->hide();
        m_grid = target;
        if (shown)
            showChartArea();
    }
    if (!isChartAreaShown())
        showChartArea();
    m_currentChart = chart;
    m_chart = entry;
    m_painter->setChart(entry, *built);
    m_painter->setLines(family.lines(*entry, *built));
    // Widened in place: a copy would take the cells of the whole range
    // once more (they are shared until changed).
    GridData &cells = *built;
    m_painter->fitColumns(cells);
    const RowRange statistics = family.statisticsRows(*entry, cells);
    m_grid->setData(cells);
    m_grid->setFixedCols(family.fixedCols());
    m_grid->setFixedRows(family.fixedRows());
    m_grid->resetRowHeights();
    const int rows = m_grid->rowCount();
    for (int statisticsRow = statistics.first; statisticsRow <= statistics.last; ++statisticsRow)
        m_grid->setRowHeight(statisticsRow, m_painter->statisticsRowHeight());
    m_grid->dataChanged();
    m_gridBuilt = true;
    // The newest draws and the statistics come into view, again once the
    // layout has given a grid that was hidden until now its size.
    m_grid->setCurrentCell(rows - 1, std::max(family.fixedCols(), m_grid->leftCol()));
    m_grid->scrollToRow(rows - 1);
    QTimer::singleShot(0, m_grid, [grid = m_grid] { grid->scrollToRow(grid->rowCount() - 1); });
}

// Remembers pictures as well as charts, so a later change of range on this page brings up the same
// entry again.
void TF_TuBiao::chooseCaption(const QString &caption)
{
    Build_Chart(caption);
    m_lastCaption = caption;
    showHelp(caption);
}

void TF_TuBiao::showHelp(const QString &caption)
{
    m_helpText = kNoHelp;
    // A failed read shows its error in the list in place of the help. A closed store or a caption
    // without an entry leaves the default text.
    if (m_session.isStoreOpen()) {
        const Result<std::optional<QString>> help = m_session.store().chartHelp(caption);
        if (!help)
            m_helpText = help.error();
        else if (help->has_value())
            m_helpText = **help;
    }
    rewrapHelp();
}

void TF_TuBiao::rewrapHelp()
{
    const int width = std::max(40, m_help->viewport()->width() - 8);
    const int linesBefore = m_help->count();
    m_help->clear();
    m_help->addItems(wrapLines(m_helpText, QFontMetrics(m_help->font()), width));
    // Only a new number of lines changes the height: a drag of the edge
    // also rewraps, and must stay where the player put it.
    if (m_help->count() != linesBefore)
        fitHelpList();
}

void TF_TuBiao::fitHelpList()
{
    // The draw rows take the room: the help list is as high as its lines
    // need, at most a fifth of the column (a maximised window at scale 1.5
    // showed nine draws beside 160 pixels of help), unless the player has
    // dragged its edge.
    if (m_helpHeightChosen || m_help->isHidden() || m_help->count() == 0)
        return;
    const int total = m_helpSplitter->height() - m_helpSplitter->handleWidth();
    const int lines = m_help->count() * m_help->sizeHintForRow(0) + 2 * m_help->frameWidth() + 4;
    const int height = std::clamp(lines, kMinHelpHeight, std::max(kMinHelpHeight, total / 5));
    if (total > 0 && m_help->height() != height) {
        m_helpSplitter->setSizes({total - height, height});
        // The fold button sits on the handle, which has moved only now.
        placeSplitterButtons();
    }
}

void TF_TuBiao::applyRange()
{
    const DrawRange r = range();
    if (!isValidRange(r, m_series.size())) {
        // The chart on screen stays, and so does the range it shows.
        m_beg->setCurrentIndex(m_beg->count() > 0 ? m_shownRange.beg : -1);
        m_end->setCurrentIndex(m_shownRange.end);
        Msg::info(this, QStringLiteral("请正常设置范围!"));
        return;
    }
    m_shownRange = r;
    m_status[2]->setText(QStringLiteral("当前统计：") + QString::number(r.count()) + QStringLiteral("期"));
    markGridUnbuilt();
    loadStatisticsRange();
    if (page() == Page::Charts)
        Build_Chart(m_lastCaption);
}

// Turns the choice into a pair of issues and goes on through applyRange, as if the user had set
// both boxes. The first item, or a text that is not a number, counts as 0.
void TF_TuBiao::chooseLastDraws(int item)
{
    const int count = m_beg->count();
    const int n = item <= 0 ? 0 : m_lastDraws->itemText(item).toInt();
    const DrawRange r = lastDrawsRange(count, n);
    m_beg->setCurrentIndex(count > 0 ? r.beg : -1);
    m_end->setCurrentIndex(count - 1);
    applyRange();
}

StringGrid *TF_TuBiao::gridOf(const ChartFamily *family) const
{
    for (const auto &[f, grid] : m_grids)
        if (f == family)
            return grid;
    return m_grids.front().second;
}

void TF_TuBiao::clickPrediction(int col)
{
    if (m_chart)
        pressCell(m_chart->family->predictionRow(*m_chart, m_grid->data()), col);
}

void TF_TuBiao::pressCell(int row, int col)
{
    if (!m_chart || !m_gridBuilt) {
        m_hint->hide();
        return;
    }
    const PredictionClick click = m_chart->family->click(*m_chart, m_grid->data(), row, col);
    if (click.changed)
        // The lines from the last draw to the pick change with the cells.
        m_grid->viewport()->update();
    if (click.hint.isEmpty()) {
        m_hint->hide();
        return;
    }
    if (m_hint->parentWidget() != m_grid)
        m_hint->setParent(m_grid);
    m_hint->setText(click.hint);
    const QRect cell = m_grid->cellRect(row, col);
    const QPoint at = m_grid->viewport()->mapTo(m_grid, cell.topLeft());
    m_hint->move(at.x() - m_hint->width() / 2, at.y() + 18);
    m_hint->show();
    m_hint->raise();
}

void TF_TuBiao::showChartFullScreen()
{
    // When the grid sits in another top-level window it is already shown full screen, and a second
    // start would move it again. The action stays disabled until runFullScreen returns.
    if (m_grid->window() != this || !m_gridBuilt)
        return;
    m_fullScreenAction->setEnabled(false);
    runFullScreen(m_grid, m_chartArea);
    m_fullScreenAction->setEnabled(true);
    placeSplitterButtons();
}

void TF_TuBiao::hoverGrid(int row, int col)
{
    const bool hand = m_chart && m_chart->family->isPickCell(*m_chart, m_grid->data(), row, col);
    m_grid->viewport()->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Centres each button on its splitter handle, in the coordinates of the chart page that owns the
// buttons. A handle 6 wide at 200 puts the button, 12 wide, at 200 + (6 - 12) / 2 = 197, so it
// stands out by 3 on both sides.
void TF_TuBiao::placeSplitterButtons()
{
    if (!m_treeSplitter)
        return;
    // Handle 1 is the one between the two panes; Qt keeps handle 0, before the first pane, hidden.
    const QWidget *treeHandle = m_treeSplitter->handle(1);
    const QPoint treeAt = treeHandle->mapTo(m_chartPage, QPoint(0, 0));
    m_treeButton->move(treeAt.x() + (treeHandle->width() - m_treeButton->width()) / 2,
                       treeAt.y() + (treeHandle->height() - m_treeButton->height()) / 2);
    const QWidget *helpHandle = m_helpSplitter->handle(1);
    const QPoint helpAt = helpHandle->mapTo(m_chartPage, QPoint(0, 0));
    m_helpListButton->move(helpAt.x() + (helpHandle->width() - m_helpListButton->width()) / 2,
                           helpAt.y() + (helpHandle->height() - m_helpListButton->height()) / 2);
    m_treeButton->raise();
    m_helpListButton->raise();
}

void TF_TuBiao::toggleTree()
{
    if (m_tree->isVisible()) {
        // Read before hiding, so that unfolding can give back the width the user had set.
        m_treeWidthBeforeHiding = m_tree->width();
        m_tree->hide();
        m_treeButton->setText(QStringLiteral(">"));
    } else {
        m_tree->show();
        // A stored width of 20 or less is not worth going back to, so the tree opens at the width
        // of its captions.
        const int width = m_treeWidthBeforeHiding <= 20 ? catalogueWidth() : m_treeWidthBeforeHiding;
        m_treeSplitter->setSizes({width, std::max(100, m_treeSplitter->width() - width)});
        m_treeButton->setText(QStringLiteral("<"));
    }
    placeSplitterButtons();
}

void TF_TuBiao::toggleHelpList()
{
    if (m_help->isVisible()) {
        m_help->hide();
        m_helpListButton->setIcon(QIcon(m_qiu.picture(u"Split_Top")));
    } else {
        m_help->show();
        const int height = m_helpSplitter->height();
        m_helpSplitter->setSizes({std::max(0, height - kHelpHeight - 10), kHelpHeight});
        m_helpHeightChosen = false;
        fitHelpList();
        m_helpListButton->setIcon(QIcon(m_qiu.picture(u"Split_Bom")));
    }
    placeSplitterButtons();
}

void TF_TuBiao::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeSplitterButtons();
}

bool TF_TuBiao::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_chartArea && event->type() == QEvent::Resize)
        placeSplitterButtons();
    if (watched == m_helpSplitter && event->type() == QEvent::Resize)
        fitHelpList();
    if (watched == m_help->viewport() && event->type() == QEvent::Resize && !m_helpText.isEmpty())
        rewrapHelp();
    return QDialog::eventFilter(watched, event);
}

void TF_TuBiao::done(int result)
{
    // The copy of the series is taken again at the next opening.
    m_statisticsView->closeQuickLocate();
    setSeries({});
    m_statistics.Load_Range({});
    m_statisticsView->rangeLoaded();
    m_picture->clear();
    markGridUnbuilt();
    QDialog::done(result);
}

void TF_TuBiao::Release_Chart_Resources()
{
    setSeries({});
    m_statistics.Load_Range({});
    m_chart = nullptr;
    m_painter->setChart(nullptr, GridData());
    m_painter->setLines({});
    m_grid->setData(GridData());
    markGridUnbuilt();
}
