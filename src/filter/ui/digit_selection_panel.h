#pragma once

#include "filter/bet_list.h"

#include <QGroupBox>

class QComboBox;
class QPainter;
class QPushButton;
class QRadioButton;
class QRect;
class StringGrid;
class Get_Bmp_Inf;

// The filter window's "选号" group: the digits of 百位, 十位 and 个位 in
// three grids with their quick selections, 全选 / 全清, the bet type and
// "投注", which only asks for the bets (betsRequested); the window hands
// the digits and the type to the bet list.
class DigitSelectionPanel : public QGroupBox
{
    Q_OBJECT
  public:
    // valuePictures: the value pictures of the digit grids.
    explicit DigitSelectionPanel(const Get_Bmp_Inf &valuePictures, QWidget *parent = nullptr);

    // The selected digits in ascending order; position 0 百位, 1 十位, 2 个位.
    QString selectedDigits(int position) const;
    BetType betType() const;

  signals:
    // "投注".
    void betsRequested();

  private:
    StringGrid *buildDigitGrid(const char *name);
    StringGrid *gridOf(int position) const;
    QComboBox *quickSelectionOf(int position) const;
    void drawDigitCell(StringGrid *grid, QPainter &painter, int row, int col, const QRect &rect);
    void flipDigitCell(StringGrid *grid, int row, int col);
    void setAllDigits(bool select); // 全选 / 全清
    void applyQuickSelection(int position, int item);
    void updateBetTypeFonts();

    const Get_Bmp_Inf &m_valuePictures;
    StringGrid *m_hundredsGrid = nullptr;
    StringGrid *m_tensGrid = nullptr;
    StringGrid *m_unitsGrid = nullptr;
    QComboBox *m_hundredsQuickSelection = nullptr;
    QComboBox *m_tensQuickSelection = nullptr;
    QComboBox *m_unitsQuickSelection = nullptr;
    QPushButton *m_selectAllButton = nullptr;
    QPushButton *m_clearAllButton = nullptr;
    QRadioButton *m_group3Radio = nullptr;
    QRadioButton *m_group6Radio = nullptr;
    QRadioButton *m_allCombinationsRadio = nullptr;
    QPushButton *m_betButton = nullptr;
};
