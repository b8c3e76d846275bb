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
    // The icon of a key, drawn sharp at every size up to four times the design's;
    // a null icon for an unknown key.
    static QIcon icon(const QString& key);
    // The size an icon designed at `designPixels` square is shown at: enlarged, as
    // the captions beside it, by the display scale.
    static QSize iconSize(int designPixels);
};

}  // namespace qv::ui
