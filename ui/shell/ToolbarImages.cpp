#include "ui/shell/ToolbarImages.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace qv::ui {
namespace {

struct Look {
    QColor colour;
    QString glyph;
};

// Each icon is drawn here: a coloured disc with a short glyph, so the program ships
// no image files.
const QHash<QString, Look>& looks() {
    static const QHash<QString, Look> table = {
        {"add", {QColor(46, 139, 87), "+"}},      {"compl", {QColor(218, 165, 32), "C"}},
        {"compute", {QColor(70, 130, 180), "="}}, {"delete", {QColor(178, 34, 34), "×"}},
        {"edit", {QColor(106, 90, 205), "✎"}},    {"elimin", {QColor(205, 92, 92), "−"}},
        {"exit", {QColor(128, 0, 0), "⏻"}},       {"export", {QColor(0, 128, 128), "→"}},
        {"file", {QColor(160, 120, 60), "▤"}},    {"graph", {QColor(65, 105, 225), "▥"}},
        {"import", {QColor(34, 139, 34), "←"}},   {"modify", {QColor(138, 43, 226), "✎"}},
        {"OK", {QColor(0, 128, 0), "✓"}},         {"cancel", {QColor(165, 42, 42), "✗"}},
        {"print", {QColor(47, 79, 79), "⎙"}},     {"random", {QColor(255, 140, 0), "?"}},
        {"select", {QColor(30, 144, 255), "☐"}},  {"stats", {QColor(72, 61, 139), "Σ"}},
        {"verify", {QColor(0, 100, 0), "✔"}},
    };
    return table;
}

}  // namespace

const QStringList& ToolbarImages::keys() {
    static const QStringList list = {"add",    "compl",  "compute", "delete", "edit",   "elimin", "exit",
                                     "export", "file",   "graph",   "import", "modify", "OK",     "cancel",
                                     "print",  "random", "select",  "stats",  "verify"};
    return list;
}

QIcon ToolbarImages::icon(const QString& key) {
    static QHash<QString, QIcon> cache;
    if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
    const auto look = looks().constFind(key);
    if (look == looks().constEnd()) return {};
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(look->colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 22, 22);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(14);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, look->glyph);
    painter.end();
    const QIcon icon(pixmap);
    cache.insert(key, icon);
    return icon;
}

}  // namespace qv::ui
