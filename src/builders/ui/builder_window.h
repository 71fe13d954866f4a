#pragma once

#include "builders/builder_choices.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QPointer>
#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QScrollArea;
class QTabWidget;
class QBoxLayout;
class QGridLayout;
class QLayout;
class Get_Bmp_Inf;
class GridData;
class StringGrid;
class TF_TjcanShu;

// The controls of one sub-condition: its main box, the 保留/排除 pair, the
// 容错 box and whichever value controls its form uses. The value controls
// are enabled only with the main box.
struct SubConditionControls
{
    QCheckBox *main = nullptr;
    QRadioButton *keep = nullptr;
    QRadioButton *drop = nullptr;
    QCheckBox *tolerant = nullptr;
    StringGrid *grid = nullptr;   // ValueForm::Grid
    QList<QCheckBox *> boxes;     // ValueForm::Captions, GroupType
    QLineEdit *edit = nullptr;    // ValueForm::Text
    QComboBox *periods = nullptr; // ValueForm::Recent
    QList<QRadioButton *> radios; // ValueForm::Choice: the pair
    QRadioButton *once = nullptr; // ValueForm::Counted: 重复数字算1个
    QRadioButton *many = nullptr; //                     重复数字算多个
    // Enabled and disabled with the main box (grids, buttons, edits, …).
    QList<QWidget *> valueWidgets;
};

// What every condition builder window shares: one page per kind of which
// only the current one shows, the status panels that hold N and M, the
// in-kind tolerance 本级容错, "加入列表"/"保存修改" and "取消". A builder adds
// its pages with their sub-condition controls; choices move between those
// controls and the builder logic (builders/builder_choices.h), which writes
// and loads the rows.
//
// The window is made once and kept: the controls of each kind keep their
// state between openings, so a new condition starts from what the user set
// last time for that kind. The 本级容错 controls are shared by the pages,
// their state is kept per kind all the same.
class BuilderWindow : public QDialog
{
    Q_OBJECT
  public:
    static constexpr const char *kAddCaption = "加入列表";
    static constexpr const char *kSaveCaption = "保存修改";

    // pictures: the value pictures of Qiu/GuoLv ("Y5", "N5").
    BuilderWindow(const Get_Bmp_Inf &pictures, QWidget *parent);

    // Centres the window before it is shown.
    void setVisible(bool visible) override;

    bool hasKind(ConditionKind kind) const { return m_pages.contains(kind); }
    ConditionKind currentKind() const { return m_kind; }

    // Opens for a new row of kind (caption: the kind's button caption) or
    // for rewriting rows[row]; rows are the filter's rows at that moment.
    void prepareNew(ConditionKind kind, const QString &caption, const ConditionList &rows);
    void prepareEdit(ConditionKind kind, const ConditionList &rows, int row);
    // After the modal run: the row to append or to put in place of the
    // edited one; nothing when the window was closed without writing.
    std::optional<ConditionRow> writtenRow() const { return m_written; }
    bool editing() const;

    // Shows only the kind's page and sizes the window around it.
    void Setup_For_Kind(ConditionKind kind);
    // The row's choices into the controls of the current kind.
    void Load_Condition(const ConditionRow &row);
    void Recount_Conditions();
    // 加入列表 / 保存修改.
    void Btn_Add_TjClick();

    // What the controls of the current kind say, and the other way round.
    Builders::Choices choices() const;
    void showChoices(const Builders::Choices &choices);

    // The value chooser for the edit of sub-condition index of kind: what
    // the user ticks replaces the edit's text, focus goes to its main box.
    void chooseValues(ConditionKind kind, int index);
    // The kind's digit sets from the draws of the category chosen on its
    // page; a category the draw grid does not show is reported and the
    // sets stay as they were.
    void recomputeSets(ConditionKind kind);
    // The lottery the draw grid shows, recorded in the rows that read the
    // draws; set before every opening.
    void setLottery(const QString &lottery) { m_lottery = lottery; }

  protected:
    struct KindPage
    {
        QTabWidget *page = nullptr;
        QList<SubConditionControls> subs;
        QComboBox *category = nullptr; // kinds that carry a category
        QList<QLineEdit *> setEdits;   // digit-set kinds: the three sets
        int setsCategory = 0;          // the category the sets shown are of
        QCheckBox *follow = nullptr;   // 随最新开奖更新
        QLabel *basisLabel = nullptr;
        // The basis of the sets shown when they are an edited fixed row's
        // own; nothing while they are the newest draws'.
        std::optional<RowBasis> setsBasis;
        // 本级容错 of the kind while another kind's page shows: the range
        // controls are shared, what they hold is each kind's own.
        bool rangeOn = false;
        int rangeBeg = 0;
        int rangeEnd = 0;
    };

    // A page control with one tab sheet, named and captioned as the kind
    // table says; its content is laid out by the builder. The page is
    // registered for kind.
    QWidget *addPage(ConditionKind kind);
    KindPage &kindPage(ConditionKind kind) { return m_pages[kind]; }
    QTabWidget *page(ConditionKind kind) const { return m_pages.value(kind).page; }
    // Controls of a sub-condition (kind, page order).
    const SubConditionControls &sub(ConditionKind kind, int index) const
    {
        return m_pages.find(kind)->subs.at(index);
    }
    // 本级容错's label, which some builders name differently.
    QLabel *rangeLabel() const { return m_rangeLabel; }
    // Registers the controls of the next sub-condition of kind and
    // connects their enabling and counting.
    void addSub(ConditionKind kind, const SubConditionControls &controls);
    // 保留 and 排除 as a pair with 保留 chosen, and the 容错 box.
    static void keepDropTolerant(QWidget *sheet, const QString &keepName, const QString &dropName,
                                 const QString &tolName, QRadioButton *&keep, QRadioButton *&drop,
                                 QCheckBox *&tolerant);
    // A main box with its 保留/排除 pair (保留 chosen) and 容错 box, in
    // one line of into.
    SubConditionControls subRow(QWidget *sheet, const QString &caption, const QString &mainName,
                                const QString &keepName, const QString &dropName, const QString &tolName,
                                QLayout *into);
    // A page whose sub-conditions are laid out as the kind table says
    // (value grids, boxes, radio pairs, chooser edits with 出现个数);
    // returns the page's layout for what the builder adds below.
    QBoxLayout *buildKindPage(ConditionKind kind);
    // How a builder lays out the value controls of its pages: the spacing
    // of the sub-condition lines, the margin below and the spacing of the
    // value controls (-1: the style's), the columns of check boxes (0: as
    // many as their captions fit), whether they are packed to the left or
    // spread over the page, and the width of a value edit.
    struct PageLook
    {
        int lineSpacing = 4;
        int valuesBottom = 6;
        int valuesColumnSpacing = 10;
        int valuesRowSpacing = 2;
        int boxColumns = 0;
        bool boxesPacked = true;
        // The least width of a value edit beside no 出现个数 boxes.
        int editWidth = 420;
        // What the builder adds to the value controls of sub-condition
        // index (buttons beside a grid, …), registered with them.
        std::function<void(int index, SubConditionControls &controls, QGridLayout *values, QWidget *sheet)>
            addValues = {};
    };
    QBoxLayout *buildKindPage(ConditionKind kind, const PageLook &look);
    // A page for every kind of builder, in the kind table's order, laid out
    // by buildKindPage; extras adds what a page shows beyond its
    // sub-conditions (nothing for most), then the page ends in a stretch.
    void buildKindPages(KindBuilder builder,
                        const std::function<void(ConditionKind kind, QBoxLayout *page)> &extras = {});
    // The three read-only set edits (names, labels) and the category combo
    // of a digit-set kind; a new category recomputes the sets at once.
    void addSetsPanel(ConditionKind kind, QBoxLayout *into, const QStringList &names,
                      const QStringList &labels, const char *comboName);
    // The draws the digit sets are computed from; the chooser of the edits.
    void setDrawGrid(const GridData *grid) { m_drawGrid = grid; }
    void setValueChooser(TF_TjcanShu *chooser) { m_valueChooser = chooser; }
    // Entering edit (the sub-condition index of kind) opens the value
    // chooser with the range the kind table gives it.
    void watchChooserEdit(QLineEdit *edit, ConditionKind kind, int index);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // A value grid of cols x rows cells: "N" + value from 0 on, stopping
    // after upper (-1: no upper bound). A click swaps the cell's mark.
    StringGrid *makeValueGrid(const char *name, int cols, int rows, int upper, QWidget *parent);
    static void Fill_Value_Grid(StringGrid *grid, const QString &mark, int upper);

    // Builders with lists (or other controls outside the sub-conditions)
    // move those choices here; the default has none.
    virtual void readExtraChoices(Builders::Choices &) const {}
    virtual void showExtraChoices(const Builders::Choices &) {}
    // After a main box or one of the nested boxes changed.
    virtual void updateEnabling(ConditionKind kind);

    // The blue hint line "Label_Hint_<kind>" under a page's controls.
    static QLabel *hintLabel(ConditionKind kind, const QString &text, QWidget *sheet);
    // The same enabling for one sub-condition.
    static void enableSub(const SubConditionControls &s, bool on);
    // A checked box, and the chosen radio of a pair, is drawn bold.
    static void boldWhenChecked(QAbstractButton *button);

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void FormResize();
    // The value controls of one sub-condition of a kind page, by its form.
    static void addChoiceValues(SubConditionControls &s, const Builders::SubSpec &sub, QGridLayout *values,
                                QWidget *sheet);
    static void addCountedValues(SubConditionControls &s, const Builders::SubSpec &sub, QGridLayout *values,
                                 QWidget *sheet);
    static void addCaptionValues(SubConditionControls &s, const Builders::SubSpec &sub, const PageLook &look,
                                 QGridLayout *values, QWidget *sheet);

    QCheckBox *m_rangeCheck = nullptr;    // Err_Check_Box
    QSpinBox *m_rangeBeg = nullptr;       // JJi_ECuo_BegValue
    QSpinBox *m_rangeEnd = nullptr;       // JJi_ECuo_EndValue
    QLabel *m_rangeLabel = nullptr;       // Label12
    QPushButton *m_addButton = nullptr;   // Btn_Add_Tj
    QPushButton *m_closeButton = nullptr; // Btn_Close
    QStatusBar *m_statusBar = nullptr;    // Sta_R
    QLabel *m_conditionStatus = nullptr;  // StatusBar1_0
    QLabel *m_toleranceStatus = nullptr;  // StatusBar1_1
    void showSetsBasis(ConditionKind kind);
    // An edited fixed row shows the sets it was written with, as long as
    // its category is the one shown.
    void showOwnSets(ConditionKind kind, const ConditionRow &row);
    void drawValueCell(StringGrid *grid, QPainter &painter, int row, int col, const QRect &rect);

    const Get_Bmp_Inf &m_pictures;
    const GridData *m_drawGrid = nullptr;
    TF_TjcanShu *m_valueChooser = nullptr;
    // The chooser edits of the kind pages: (kind, sub-condition index).
    QMap<QLineEdit *, QPair<ConditionKind, int>> m_chooserEdits;
    bool m_choosing = false;
    QMap<ConditionKind, KindPage> m_pages;
    // The pages scroll when a page is taller than the screen has room for
    // (the tallest at scale 2 on 1920×1080).
    QScrollArea *m_pageScroll = nullptr;
    QWidget *m_pageHolder = nullptr;
    ConditionKind m_kind{};
    ConditionList m_rows;
    QString m_lottery;
    int m_editRow = -1;
    std::optional<ConditionRow> m_written;
};
