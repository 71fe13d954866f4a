#pragma once

#include "attributes/get_fun_class.h"

#include <QMainWindow>

// The main window. For now it carries the program folder and the menu
// frame; the draw grid comes with the store.
class TF_Main : public QMainWindow
{
    Q_OBJECT
public:
    explicit TF_Main(const QString &appPath, QWidget *parent = nullptr);

    Get_Fun_Class *funClass() { return &m_fun; }

private:
    Get_Fun_Class m_fun;
};
