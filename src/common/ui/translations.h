#pragma once

class QCoreApplication;

namespace Translations {

// Loads Qt's own Chinese texts (qtbase_zh_CN, and qt_zh_CN where present)
// from Qt's translations folder, so that the standard dialogs speak Chinese.
// Returns whether qtbase_zh_CN was loaded; without it the program still
// runs, since its own texts and message box buttons are Chinese anyway.
// Makes zh_CN the default locale too.
bool install(QCoreApplication &app);

} // namespace Translations
