#pragma once

// The controls of a builder window as a test reaches them: by the names the
// window gives them (TestSupport::control), never through its members.

#include "builders/builder_choices.h"
#include "support/controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>

namespace TestSupport {

// The controls of sub-condition index of a page that buildKindPage lays
// out: the main box is named as the kind table says, the others extend
// its name.
struct PageSub
{
    QCheckBox *main = nullptr;
    QRadioButton *keep = nullptr;
    QRadioButton *drop = nullptr;
    QCheckBox *tolerant = nullptr;
    QLineEdit *edit = nullptr;
    QList<QCheckBox *> boxes;
    QList<QRadioButton *> radios;
    QRadioButton *once = nullptr;
    QRadioButton *many = nullptr;
};

inline PageSub pageSub(const QObject &window, ConditionKind kind, int index)
{
    const Builders::SubSpec &spec = Builders::kindSpec(kind)->subs.at(index);
    const QByteArray base = spec.objectName.toLatin1();
    const auto named = [&base](const char *suffix) { return QByteArray(base + suffix); };
    PageSub s;
    s.main = control<QCheckBox>(window, base.constData());
    s.keep = control<QRadioButton>(window, named("_1").constData());
    s.drop = control<QRadioButton>(window, named("_2").constData());
    s.tolerant = control<QCheckBox>(window, named("_Err").constData());
    switch (spec.form) {
    case ValueForm::Text: s.edit = control<QLineEdit>(window, named("_Edit").constData()); break;
    case ValueForm::Counted:
        s.edit = control<QLineEdit>(window, named("_Edit").constData());
        for (int b = 0; b < spec.captions.size(); ++b)
            s.boxes.append(
                control<QCheckBox>(window, QByteArray(base + "_Count" + QByteArray::number(b)).constData()));
        s.once = control<QRadioButton>(window, named("_Once").constData());
        s.many = control<QRadioButton>(window, named("_Many").constData());
        break;
    case ValueForm::Captions:
        for (int b = 0; b < spec.captions.size(); ++b)
            s.boxes.append(control<QCheckBox>(
                window, QByteArray(base + "_Box" + QByteArray::number(b + 1)).constData()));
        break;
    case ValueForm::Choice:
        for (int r = 0; r < spec.captions.size(); ++r)
            s.radios.append(control<QRadioButton>(
                window, QByteArray(base + "_Radio" + QByteArray::number(r + 1)).constData()));
        break;
    default: break;
    }
    return s;
}

// The page of a kind, named as the kind table says.
inline QTabWidget *kindPage(const QObject &window, ConditionKind kind)
{
    return control<QTabWidget>(window, kindFacts(kind).builderPage);
}

// The controls every builder window shares.
inline QPushButton *addButton(const QObject &window)
{
    return control<QPushButton>(window, "Btn_Add_Tj");
}
inline QPushButton *closeButton(const QObject &window)
{
    return control<QPushButton>(window, "Btn_Close");
}
inline QCheckBox *rangeCheck(const QObject &window)
{
    return control<QCheckBox>(window, "Err_Check_Box");
}
inline QSpinBox *rangeBeg(const QObject &window)
{
    return control<QSpinBox>(window, "JJi_ECuo_BegValue");
}
inline QSpinBox *rangeEnd(const QObject &window)
{
    return control<QSpinBox>(window, "JJi_ECuo_EndValue");
}
inline QStatusBar *statusBar(const QObject &window)
{
    return control<QStatusBar>(window, "Sta_R");
}
inline QLabel *conditionStatus(const QObject &window)
{
    return control<QLabel>(window, "StatusBar1_0");
}
inline QLabel *toleranceStatus(const QObject &window)
{
    return control<QLabel>(window, "StatusBar1_1");
}
// 随最新开奖更新 of a digit-set kind and the line of the draw its sets are of.
inline QCheckBox *followCheck(const QObject &window, ConditionKind kind)
{
    return control<QCheckBox>(window,
                              QByteArray("Follow_Draws_" + QByteArray::number(kindNumber(kind))).constData());
}
inline QLabel *basisLabel(const QObject &window, ConditionKind kind)
{
    return control<QLabel>(window,
                           QByteArray("Sets_Basis_" + QByteArray::number(kindNumber(kind))).constData());
}

} // namespace TestSupport
