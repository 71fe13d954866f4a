#pragma once

#include "builders/ui/builder_window.h"

#include <QPixmap>

#include <array>

class FlagColumns;
class QBoxLayout;
class QButtonGroup;
class QTreeWidget;
class TF_TjcanShu;

// The common-parameter builder (KindBuilder::Common): rows of 组选类型 …
// 号码组, 二码过滤 and 已出号码, one page per kind. 定位复式 and 号码组
// collect entries in a list; every entry is one record of the row.
class TF_GuoL_FuZhu : public BuilderWindow
{
    Q_OBJECT
  public:
    // programFolder: the flag pictures 1.bmp/0.bmp of the entry lists;
    // chooser: fills the 二码 edits; drawGrid: the main grid, whose groups
    // decide which categories 已出号码 can read.
    TF_GuoL_FuZhu(const Get_Bmp_Inf &pictures, const GridData &drawGrid, const QString &programFolder,
                  TF_TjcanShu &chooser, QWidget *parent = nullptr);
    ~TF_GuoL_FuZhu() override;

  protected:
    void readExtraChoices(Builders::Choices &c) const override;
    void showExtraChoices(const Builders::Choices &c) override;
    void updateEnabling(ConditionKind kind) override;

  private:
    // tmp_He_zhi: 0 奇数, 1 偶数, 2 0路, 3 1路, 4 2路.
    void applySumQuickPick(int item);
    // 添加 / 修改 of the entry area of 定位复式 or 号码组.
    void addOrModifyEntry(ConditionKind kind, bool modify);
    void deleteEntries(ConditionKind kind);
    void clearEntries(ConditionKind kind);
    // The selected entry of kind's list into its entry area.
    void loadSelectedEntry(ConditionKind kind);

    struct EntryPage
    {
        QTreeWidget *list = nullptr;
        FlagColumns *flags = nullptr;
        QList<StringGrid *> grids;
        QList<QCheckBox *> positions; // 定位复式: 0 … 3 positions correct
        QRadioButton *once = nullptr; // 号码组: 重复数字算1个
        QRadioButton *many = nullptr;
        QRadioButton *keep = nullptr;
        QRadioButton *drop = nullptr;
        QCheckBox *tolerant = nullptr;
    };

    void buildGroupTypePage();
    void buildGridPage(ConditionKind kind, const char *gridPrefix,
                       const QList<QPair<const char *, const char *>> &buttons);
    void buildSumPage();
    void buildTwoDigitPage();
    void buildRecentPage();
    void buildPositionEntryPage();
    void buildGroupEntryPage();
    // 添加 / 修改 / 删除 / 清空 of an entry area, at the end of row.
    void addEntryButtons(ConditionKind kind, const std::array<const char *, 4> &names, QWidget *sheet,
                         QBoxLayout *row);
    QTreeWidget *buildEntryList(ConditionKind kind, const char *name, const QStringList &headers,
                                const QList<int> &widths, const QList<int> &flagColumns, QWidget *parent);
    void toggleEntryFlag(ConditionKind kind, int row, int column);
    void fillEntryList(ConditionKind kind, const QList<QStringList> &entries);

    QPixmap m_flagOn;
    QPixmap m_flagOff;
    QMap<ConditionKind, EntryPage> m_entries;
    StringGrid *m_sumGrid = nullptr;
};
