#pragma once

#include "store/draw_store.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class TF_Cpadd;

// "彩票选择": the catalogue of lotteries; open, add and delete.
class TF_SelectCP : public QDialog
{
    Q_OBJECT
  public:
    explicit TF_SelectCP(DrawStore *store, QWidget *parent = nullptr);

    // Fills the list and selects the lottery of that name.
    void prepare(const QString &currentName);
    // The lottery the user chose to open (set when the dialog is accepted).
    const std::optional<LotteryInfo> &chosen() const { return m_chosen; }

    void openSelectedLottery();
    void askNewLottery();
    void deleteSelectedLottery();
    // Used by the add dialog.
    bool nameListed(const QString &name) const;
    bool addLottery(const QString &name, const QString &category);

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QTreeWidget *m_lotteryList = nullptr;
    void fillList();
    void appendItem(const LotteryInfo &info, bool withDigits);
    QString m_currentName;
    DrawStore *m_store;
    std::optional<LotteryInfo> m_chosen;
    TF_Cpadd *m_add = nullptr;
};

// "新增彩票": name and category of a new lottery.
class TF_Cpadd : public QDialog
{
    Q_OBJECT
  public:
    explicit TF_Cpadd(TF_SelectCP *owner);
    // Asks for a new lottery, the name field empty; the owner's list gains
    // it when the user confirms.
    void askNew();
    void confirm();

  private:
    QLineEdit *m_nameEdit = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    TF_SelectCP *m_owner;
};
