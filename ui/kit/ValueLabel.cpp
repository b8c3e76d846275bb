/*
 * Builds the boxed, centred, plain-text value labels with a filled background, and widens one to
 * fit the longest value it will show.
 */
#include "ui/kit/ValueLabel.h"

#include "ui/kit/TextRoom.h"
#include "ui/shell/displayScale.h"

#include <QLabel>

namespace qv::ui {

QLabel* makeValueLabel(QWidget* parent, const char* name, const QColor& background, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);  // a value (the money unit the user typed included) as written
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    if (bold) {
        QFont font = designFace(QFont("MS Sans Serif"), 8.25);
        font.setBold(true);
        label->setFont(font);
    }
    // Auto-fill makes the label paint its palette's Window colour behind the text, and the text is
    // set to black whatever the inherited palette gives.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

void widenForValue(QLabel* label, const QString& widest) { widenForText(label, ' ' + widest + ' '); }

}  // namespace qv::ui
