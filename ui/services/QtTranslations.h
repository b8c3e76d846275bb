#pragma once
// Qt's own French texts: the standard dialogs and buttons (file dialogs, message
// boxes, input boxes) speak French like the program's windows.
class QCoreApplication;

namespace qv::ui {

// Loads Qt's French catalogue from Qt's translations folder into the application,
// once; false when the catalogue is not installed (the standard texts stay English).
bool installQtTranslations(QCoreApplication& application);

}  // namespace qv::ui
