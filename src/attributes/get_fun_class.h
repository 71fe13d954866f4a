#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <span>
#include <vector>

// Digits of a number, 百位 first. Functions that sort work on a copy.
using Digits = std::span<const qint8>;

// The shared utility object: the program folder and the classification of
// numbers that every analysis, chart and filter relies on. The functions
// are pure; only App_Path is state.
class Get_Fun_Class
{
  public:
    Get_Fun_Class() = default;
    explicit Get_Fun_Class(QString appPath)
        : App_Path(std::move(appPath))
    {}

    // The program folder, always ending with '/'.
    QString App_Path;

    // --- text helpers -----------------------------------------------------
    // Split_Str and Has_Word of common/text_pieces.h, under the names the
    // condition files are written against.
    static QStringList Split_Str(const QString &separator, const QString &text, bool keepEmpty = false);
    static bool Has_Word(const QString &word, const QString &list);
    // How many characters of a occur in b (duplicates of a counted).
    static qint8 Count_In_Set(QStringView a, QStringView b);
    // Characters of b that occur (Keep) or do not occur (Drop) in a.
    static QString Keep_In_Set(QStringView a, QStringView b);
    static QString Drop_In_Set(QStringView a, QStringView b);

    static void Sort_Digits(std::span<qint8> digits);
    static void Sort_Ints(std::span<int> values);

    // --- attributes of a number ---------------------------------------------
    static qint8 Get_Span(Digits d);
    static QString Get_Road_Shape(Digits d);
    static QString Get_Size3_Pattern(Digits d);
    // mode 1: ≥5 (大/小), 2: odd (奇/偶), 3: in {1,2,3,5,7} (质/合).
    static QString Get_Two_Class_Pattern(Digits d, int mode, const QString &yes, const QString &no,
                                         bool counted);
    static QString Pick_By_Pattern(const QString &cls, const QString &pattern, const QString &number,
                                   bool counted);
    static QString Get_Shape_Name(Digits d);
    static int Get_Shape_Code(Digits d);
    static QString Get_Order_Code(Digits d);
    static QString Get_Run_Code(Digits d);
    static QString Get_Bias_Class(Digits d);
    static QString Get_Neighbours(const QString &number);

    // --- relations to earlier draws -----------------------------------------
    static QString Get_Repeat_Pattern(const QString &number, const QString &previous,
                                      const QString &beforePrevious, bool counted);
    static QString Get_Neighbour_Pattern(const QString &number, const QString &previous, bool counted);
    static QString Get_Heat_Pattern(const QString &number, const QStringList &earlier, bool counted);
};

// Digits of a digit string ("507" → 5, 0, 7); characters other than
// '0'…'9' become -1 so that no attribute mistakes them for a digit.
std::vector<qint8> toDigits(QStringView number);
// The number written as text from its digits.
QString digitsText(Digits d);
