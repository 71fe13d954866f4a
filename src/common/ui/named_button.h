#pragma once

#include <QPushButton>

// A dialog button found by its object name (tests and the window code use
// the name); never a default button, so Enter goes to the field with focus.
inline QPushButton *namedButton(const QString &text, const char *name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}
