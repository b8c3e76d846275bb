#pragma once
// imgToolBar: the keyed icons every toolbar of the main window takes its images from.
#include <QIcon>
#include <QString>
#include <QStringList>

namespace qv::ui {

class ToolbarImages {
public:
    // The 19 keys, in the list's order (position 1 is "add").
    static const QStringList& keys();
    // The icon of a key; a null icon for an unknown key.
    static QIcon icon(const QString& key);
};

}  // namespace qv::ui
