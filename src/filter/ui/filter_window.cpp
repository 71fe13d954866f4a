#include "filter/ui/filter_window.h"

#include "filter/filter_run.h"
#include "filter/ui/bet_list_panel.h"
#include "filter/ui/condition_list_panel.h"
#include "filter/ui/digit_selection_panel.h"
#include "filter/ui/draw_number_page.h"
#include "filter/ui/intersection_page.h"
#include "filter/ui/staging_page.h"
#include "session/session.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Appended to dataFolder() as it is, so that folder has to end with a separator.
const QString kWorkingCopy = QStringLiteral("~tmp_tj.ag");

} // namespace

TF_ZuHaoSuoShui::TF_ZuHaoSuoShui(Session &session, const Get_Bmp_Inf &valuePictures,
                                 TF_Jiaoji_Frm &baseDialog,
                                 std::function<TF_VennorConvert &()> drawNumberDialog, RowRenewer renewRows,
                                 QWidget *parent)
    : QWidget(parent)
    , m_session(session)
    , m_baseDialog(baseDialog)
{
    setObjectName(QStringLiteral("TF_ZuHaoSuoShui"));
    setWindowTitle(QStringLiteral("Vennor缩水"));
    // A window of its own even when owned by the main window; only the
    // close button, as the window is neither minimised nor maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_flagOn = QPixmap(m_session.App_Path() + QStringLiteral("1.bmp"));
    m_flagOff = QPixmap(m_session.App_Path() + QStringLiteral("0.bmp"));

    auto *strip = new QWidget(this);
    strip->setFixedHeight(20);
    m_selectStepLabel = new QLabel(QStringLiteral("一：（选号）"), strip);
    m_selectStepLabel->setObjectName(QStringLiteral("Label_Step1"));
    m_filterStepLabel = new QLabel(QStringLiteral("二：（过滤）"), strip);
    m_filterStepLabel->setObjectName(QStringLiteral("Label_Step2"));
    m_resultStepLabel = new QLabel(QStringLiteral("三：（投注结果）"), strip);
    m_resultStepLabel->setObjectName(QStringLiteral("Label_Step3"));
    m_betCountLabel = new QLabel(QStringLiteral("共：0注"), strip);
    m_betCountLabel->setObjectName(QStringLiteral("Label8"));
    for (QLabel *l : {m_selectStepLabel, m_filterStepLabel, m_resultStepLabel, m_betCountLabel}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    m_betCountLabel->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));

    m_selection = new DigitSelectionPanel(valuePictures, this);
    QWidget *pages = buildPageControl(std::move(drawNumberDialog), std::move(renewRows));
    m_betList = new BetListPanel(this);

    connect(m_selection, &DigitSelectionPanel::betsRequested, this, &TF_ZuHaoSuoShui::generateBets);
    connect(m_conditions, &ConditionListPanel::newConditionRequested, this,
            &TF_ZuHaoSuoShui::newConditionRequested);
    connect(m_conditions, &ConditionListPanel::editConditionRequested, this,
            &TF_ZuHaoSuoShui::editConditionRequested);
    connect(m_conditions, &ConditionListPanel::backtestRequested, this, &TF_ZuHaoSuoShui::backtestRequested);
    connect(m_conditions, &ConditionListPanel::trackRequested, this,
            [this](const QString &path) { emit trackSchemeRequested(path, totalTolerance()); });
    connect(m_conditions, &ConditionListPanel::filterRequested, this, &TF_ZuHaoSuoShui::runFilter);
    connect(m_betList, &BetListPanel::betCountChanged, this, &TF_ZuHaoSuoShui::showBetCount);
    connect(m_betList, &BetListPanel::addToIntersectionRequested, this,
            [this] { m_intersection->addBets(betNumbers(), m_conditions->findVennorCategory(-1).category); });
    connect(m_betList, &BetListPanel::drawNumbersRequested, this,
            [this] { m_drawNumbers->generateFrom(betNumbers()); });
    connect(m_betList, &BetListPanel::printRequested, this,
            [this](const QStringList &numbers) { emit printRequested(numbers, true); });

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("Splitter1"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(pages);
    m_splitter->addWidget(m_betList);
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    m_splitter->installEventFilter(this);

    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(4);
    body->addWidget(m_selection);
    body->addWidget(m_splitter, 1);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 2, 4, 4);
    main->setSpacing(2);
    main->addWidget(strip);
    main->addLayout(body, 1);

    m_selection->installEventFilter(this);
    m_pagePanel->installEventFilter(this);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { placeStepLabels(); });

    resize(kWidth, kHeight);
    m_splitter->setSizes({kPageControlWidth, kWidth - kPageControlWidth});
    placeStepLabels();

    // Rows that follow the draws are renewed from the session's grid; while
    // it is rebuilt (the lottery may already be the next one) there is none.
    const auto showDraws = [this] {
        m_conditions->setDraws(m_session.history().lottery.name,
                               m_session.isRebuilding() ? nullptr : &m_session.drawGrid());
    };
    connect(&m_session, &Session::rebuildStarted, this, showDraws);
    connect(&m_session, &Session::drawsChanged, this, showDraws);
    showDraws();
    m_conditions->loadWorkingCopy();
}

TF_ZuHaoSuoShui::~TF_ZuHaoSuoShui() = default;

QWidget *TF_ZuHaoSuoShui::buildPageControl(std::function<TF_VennorConvert &()> drawNumberDialog,
                                           RowRenewer renewRows)
{
    m_pagePanel = new QWidget(this);
    m_pagePanel->setObjectName(QStringLiteral("PagePanel"));
    m_pagePanel->setMinimumWidth(kPageControlWidth);
    auto *v = new QVBoxLayout(m_pagePanel);
    v->setContentsMargins(0, 0, 0, 0);
    m_pageTabs = new QTabWidget(m_pagePanel);
    m_pageTabs->setObjectName(QStringLiteral("bsSkinPageControl2"));
    m_conditions = new ConditionListPanel(workingCopyPath(), &m_flagOn, &m_flagOff, std::move(renewRows));
    m_pageTabs->addTab(m_conditions, QStringLiteral("条件过滤"));
    addSetPages(std::move(drawNumberDialog));
    connect(m_pageTabs, &QTabWidget::currentChanged, this, &TF_ZuHaoSuoShui::updatePageCaption);
    v->addWidget(m_pageTabs);
    return m_pagePanel;
}

void TF_ZuHaoSuoShui::addSetPages(std::function<TF_VennorConvert &()> drawNumberDialog)
{
    m_intersection = new IntersectionPage(m_session.vennor(), m_baseDialog, &m_flagOn, &m_flagOff);
    m_staging = new StagingPage(m_baseDialog, &m_flagOn, &m_flagOff);
    m_drawNumbers = new DrawNumberPage(m_session.vennor(), std::move(drawNumberDialog));
    m_pageTabs->addTab(m_intersection, QStringLiteral("直选大底交集"));
    m_pageTabs->addTab(m_staging, QStringLiteral("奖号暂存区"));
    m_pageTabs->addTab(m_drawNumbers, QStringLiteral("开奖号码"));

    const auto show = [this](QWidget *page) { return [this, page] { m_pageTabs->setCurrentWidget(page); }; };
    const auto print = [this](const QStringList &numbers) { emit printRequested(numbers, false); };
    const auto toBetList = [this](const QStringList &numbers) { setBetNumbers(numbers); };
    connect(m_intersection, &IntersectionPage::showRequested, this, show(m_intersection));
    connect(m_intersection, &IntersectionPage::stageRequested, m_staging, &StagingPage::stage);
    connect(m_intersection, &IntersectionPage::betNumbersOffered, this, toBetList);
    connect(m_intersection, &IntersectionPage::printRequested, this, print);
    connect(m_staging, &StagingPage::showRequested, this, show(m_staging));
    connect(m_staging, &StagingPage::intersectionRequested, m_intersection,
            &IntersectionPage::addStagedBases);
    connect(m_staging, &StagingPage::betNumbersOffered, this, toBetList);
    connect(m_staging, &StagingPage::printRequested, this, print);
    connect(m_drawNumbers, &DrawNumberPage::showRequested, this, show(m_drawNumbers));
    connect(m_drawNumbers, &DrawNumberPage::stageRequested, m_staging, &StagingPage::stage);
    connect(m_drawNumbers, &DrawNumberPage::betNumbersOffered, this, toBetList);
    connect(m_drawNumbers, &DrawNumberPage::printRequested, this, print);
}

// Puts each caption above the part it names. With a selection panel 200 wide and pages 375 wide,
// the filter caption starts at 220, the result caption at 595 and the bet count at 715.
void TF_ZuHaoSuoShui::placeStepLabels()
{
    const int group = m_selection->width();
    const int margin = layout() ? layout()->contentsMargins().left() : 0;
    m_selectStepLabel->move(margin, 2);
    m_filterStepLabel->move(group + 20, 2);
    m_resultStepLabel->move(group + m_pagePanel->width() + 20, 2);
    m_betCountLabel->move(m_resultStepLabel->x() + 120, 2);
    for (QLabel *l : {m_selectStepLabel, m_filterStepLabel, m_resultStepLabel, m_betCountLabel})
        l->adjustSize();
}

// Index 0 is the condition list and -1 means no tab is current; both show the fixed caption, other
// tabs their own title.
void TF_ZuHaoSuoShui::updatePageCaption(int index)
{
    m_filterStepLabel->setText(index <= 0 ? QStringLiteral("二：（过滤）") : m_pageTabs->tabText(index));
    m_filterStepLabel->adjustSize();
}

void TF_ZuHaoSuoShui::showBetCount(int count)
{
    m_betCountLabel->setText(betCountText(count));
    // No layout resizes the label, so without this a longer count would be cut off at the old
    // width.
    m_betCountLabel->adjustSize();
}

bool TF_ZuHaoSuoShui::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_selection || watched == m_pagePanel) && event->type() == QEvent::Resize) {
        placeStepLabels();
    }
    if (watched == m_splitter && event->type() == QEvent::Resize) {
        // A larger window (maximised) widens the condition list, where the
        // rows' texts want the room; the bet list keeps the width it had,
        // so its buttons do not stretch. Given before the splitter lays
        // itself out, which then finds the sizes already summing up.
        const auto *resize = static_cast<QResizeEvent *>(event);
        const int grown = resize->size().width() - resize->oldSize().width();
        QList<int> sizes = m_splitter->sizes();
        if (resize->oldSize().isValid() && grown != 0 && sizes.size() == 2) {
            sizes[0] += grown;
            m_splitter->setSizes(sizes);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TF_ZuHaoSuoShui::setVisible(bool visible)
{
    // Centred before the show, so that the fit to the screen that every
    // window gets as it is shown (ScreenFit) comes after it.
    if (visible && !m_centred) {
        m_centred = true;
        if (QScreen *s = screen()) {
            const QRect area = s->availableGeometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QWidget::setVisible(visible);
}

// --- between the panels -------------------------------------------------

void TF_ZuHaoSuoShui::generateBets()
{
    m_betList->generateBets(m_selection->selectedDigits(0), m_selection->selectedDigits(1),
                            m_selection->selectedDigits(2), m_selection->betType());
}

void TF_ZuHaoSuoShui::runFilter()
{
    // Conditions and tolerance are fetched at the click, so the latest edits count without any
    // further step.
    m_betList->runFilter(m_conditions->conditions(), m_conditions->totalTolerance(), m_session.drawGrid());
}

// --- what other windows call --------------------------------------------

QString TF_ZuHaoSuoShui::workingCopyPath() const
{
    return m_session.dataFolder() + kWorkingCopy;
}

// A reference, not a snapshot: a caller that needs the rows after changing the list has to copy
// them first.
const ConditionList &TF_ZuHaoSuoShui::conditions() const
{
    return m_conditions->conditions();
}

void TF_ZuHaoSuoShui::setConditions(const ConditionList &rows)
{
    m_conditions->setConditions(rows);
}

void TF_ZuHaoSuoShui::appendCondition(const ConditionRow &row)
{
    m_conditions->appendCondition(row);
}

void TF_ZuHaoSuoShui::replaceCondition(int row, const ConditionRow &condition)
{
    m_conditions->replaceCondition(row, condition);
}

bool TF_ZuHaoSuoShui::Save_Condition_File(const QString &path)
{
    return m_conditions->Save_Condition_File(path);
}

bool TF_ZuHaoSuoShui::Load_Condition_File(const QString &path)
{
    return m_conditions->Load_Condition_File(path);
}

TotalTolerance TF_ZuHaoSuoShui::totalTolerance() const
{
    return m_conditions->totalTolerance();
}

void TF_ZuHaoSuoShui::setTotalTolerance(const TotalTolerance &total)
{
    m_conditions->setTotalTolerance(total);
}

void TF_ZuHaoSuoShui::release()
{
    m_conditions->release();
    m_flagOn = QPixmap();
    m_flagOff = QPixmap();
    m_intersection->release();
    m_staging->release();
}

QStringList TF_ZuHaoSuoShui::betNumbers() const
{
    return m_betList->numbers();
}

void TF_ZuHaoSuoShui::setBetNumbers(const QStringList &numbers)
{
    m_betList->setNumbers(numbers);
}
