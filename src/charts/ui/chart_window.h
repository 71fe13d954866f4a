#pragma once

#include "charts/chart_catalogue.h"
#include "charts/missing_stats.h"

#include <QDialog>
#include <QPixmap>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class ChartPainter;
class IssueListModel;
class QBoxLayout;
class QAction;
class Get_Bmp_Inf;
class QButtonGroup;
class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class Session;
class StatisticsPage;
class StringGrid;
class TF_LeiXinDWei;

// The chart window: the draws of one series of the main grid (the drawn
// numbers or a Vennor level) as trend charts ("图表分析") and, on its second
// page, as missing-value statistics ("遗漏查询").
//
// The window copies the series once when it is opened (Open_Chart_Window)
// and works on that copy. The catalogue tree on the left chooses a chart
// or a reference picture; the range bar chooses the draws; the chart grid
// paints the chart with its trend lines, and its prediction row takes the
// user's picks.
class TF_TuBiao : public QDialog
{
    Q_OBJECT
  public:
    enum class Page { Charts, Statistics };

    TF_TuBiao(Session &session, const Get_Bmp_Inf &qiu, QWidget *parent = nullptr);
    ~TF_TuBiao() override;

    // Copies the series whose first digit is in main-grid column firstCol,
    // fills the range lists (the last 1000 draws of a longer history) and
    // the status panels, and adjusts the catalogue to the lottery's digit
    // count. Call before showing the window.
    void Open_Chart_Window(int firstCol, const QString &sourceLabel, const QString &statusText);
    // Shows one of the two pages with its caption. On the chart page,
    // before any chart was chosen, the introduction picture is shown.
    void showPage(Page page);
    Page page() const;

    // Builds the chart of that caption over the chosen range, or shows the
    // reference picture of that name (a 固定图表 leaf).
    void Build_Chart(const QString &caption);
    // Chooses a catalogue leaf as a click would: builds it and shows its help.
    void chooseCaption(const QString &caption);
    // Takes the range lists' choice ("请正常设置范围!" when Beg is not
    // before End) and rebuilds the chart last chosen.
    void applyRange();
    // Jin_Qshu: the last N draws ("全部期数": all).
    void chooseLastDraws(int item);

    // At program shutdown: lets go of the draw list, the charts and the
    // statistics.
    void Release_Chart_Resources();
    // The quick locate window of the statistics page (made once at start).
    void setQuickLocate(TF_LeiXinDWei *locate);
    StatisticsPage *statisticsPage() const { return m_statisticsView; }
    // Every way of closing (关闭, the title bar, Esc) ends here: the quick
    // locate window goes with the chart window.
    void done(int result) override;
    const MissingStats::Statistics &statistics() const { return m_statistics; }

    // What tests and the composition root read.
    int Current_Chart() const { return m_currentChart; }
    // The whole series' lines, made when asked for.
    QStringList drawList() const { return m_series.lines({0, m_series.size() - 1}); }
    Charts::DrawRange range() const;
    StringGrid *chartGrid() const { return m_grid; }
    QTreeWidget *catalogueTree() const { return m_tree; }
    QListWidget *helpList() const { return m_help; }
    bool isChartAreaShown() const;
    bool isPictureShown() const;
    QString statusText(int panel) const;
    // Prediction-row click at column col of M_Grid (what a mouse press
    // there does).
    void clickPrediction(int col);
    // The chart grid alone on the whole screen until the user leaves it
    // (its context menu "全屏显示").
    void showChartFullScreen();
    QAction *fullScreenAction() const { return m_fullScreenAction; }

  signals:
    // "Vennor缩水": the filter window is wanted.
    void filterRequested();
    // "软件帮助": the program help is wanted.
    void helpRequested();

  protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildTopBar();
    void buildChartPage(QWidget *page);
    void buildTree();
    void buildRangeBar(QWidget *right, QVBoxLayout *column);
    void buildChartArea();
    void buildPictureArea(QVBoxLayout *area);
    void buildHelpList();
    void buildFoldButtons(QWidget *page);
    void buildStatusBar();
    void buildCatalogue();
    void adjustCatalogue(int digitCount);
    // Wide enough for the longest caption of the catalogue opened out.
    int catalogueWidth() const;
    void showIntroPicture();
    void showPicture(const QString &path, bool naturalSize);
    void showPixmap(const QPixmap &picture, bool naturalSize);
    void showChartArea();
    void showHelp(const QString &caption);
    void rewrapHelp();
    void fitHelpList();
    void placeSplitterButtons();
    void toggleTree();
    void toggleHelpList();
    void hoverGrid(int row, int col);
    void markGridUnbuilt();
    // A press at (row, col) of the chart grid: what the chart's family
    // makes of it (a pick, a hint or nothing).
    void pressCell(int row, int col);
    // The grid that shows the charts of a family.
    StringGrid *gridOf(const Charts::ChartFamily *family) const;
    // Load_Range: the statistics follow the range bar.
    void loadStatisticsRange();
    // The lines of the range, from m_rangeLines when it holds them.
    const QStringList &rangeLines(const Charts::DrawRange &range);
    // Takes the series of the main grid, or none, into the range lists.
    void setSeries(Charts::DrawSeries series);

    Session &m_session;
    const Get_Bmp_Inf &m_qiu;
    std::unique_ptr<ChartPainter> m_painter;
    Charts::DrawSeries m_series;
    // The lines of m_linesRange, made once for the chart and the statistics
    // of the range shown: the series itself keeps no text per draw.
    QStringList m_rangeLines;
    Charts::DrawRange m_linesRange;
    QString m_lastCaption; // the catalogue leaf chosen last (Chart_Captions[0])
    int m_currentChart = Charts::kPictureMode;
    const Charts::CatalogueEntry *m_chart = nullptr; // the chart shown, nullptr for a picture
    bool m_gridBuilt = false;
    // The range of the chart and statistics on screen, for the range bar
    // to show again after a refused range.
    Charts::DrawRange m_shownRange{0, -1};
    QString m_helpText;
    QPixmap m_introPicture;

    QButtonGroup *m_pageButtons = nullptr;
    QPushButton *m_chartButton = nullptr;
    QPushButton *m_statisticsButton = nullptr;
    QLabel *m_sourceLabel = nullptr;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_chartPage = nullptr;
    QWidget *m_statisticsPage = nullptr;
    MissingStats::Statistics m_statistics;
    bool m_theoryLoaded = false;
    StatisticsPage *m_statisticsView = nullptr;
    QWidget *m_rangeBar = nullptr;
    QBoxLayout *m_rangeColumn = nullptr;
    QSplitter *m_treeSplitter = nullptr;
    QSplitter *m_helpSplitter = nullptr;
    QTreeWidget *m_tree = nullptr;
    QWidget *m_chartArea = nullptr;
    StringGrid *m_grid = nullptr; // the grid showing the current chart
    // One grid a family (M_Grid, PianTai_Fx_Grid, Xie_Line_Grid): only the
    // current chart's is visible.
    std::vector<std::pair<const Charts::ChartFamily *, StringGrid *>> m_grids;
    QLabel *m_hint = nullptr; // Xie_Line_hint, on the grid whose cell it names
    QScrollArea *m_pictureScroll = nullptr;
    QLabel *m_picture = nullptr;
    QListWidget *m_help = nullptr;
    IssueListModel *m_issues = nullptr; // the issues both range lists offer
    QComboBox *m_beg = nullptr;
    QComboBox *m_end = nullptr;
    QComboBox *m_lastDraws = nullptr;
    QPushButton *m_helpButton = nullptr;
    QToolButton *m_treeButton = nullptr;
    QToolButton *m_helpListButton = nullptr;
    QLabel *m_status[3] = {};
    QProgressBar *m_gauge = nullptr;
    int m_treeWidthBeforeHiding = 200;
    // The player dragged the help list's edge: it keeps that height.
    bool m_helpHeightChosen = false;
    QAction *m_fullScreenAction = nullptr;
};
