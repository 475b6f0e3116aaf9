#pragma once
// How a point layer is drawn, from its legend file (`*.avl`: lines of key=value, such as
// symbol=circle, color=#rrggbb, size=6). Read tolerantly: unknown keys, bad values and a missing
// file fall back to defaults picked by the legend's name.

#include <QColor>
#include <QString>

namespace zv::mapdesk {

enum class Symbol { Circle, Square, Triangle, Diamond, Star, Cross };

struct LegendStyle {
    Symbol symbol = Symbol::Circle;
    QColor color = QColor(0x1f, 0x6f, 0xd1);
    int size = 6;  // pixels
};

// The defaults of a legend name ("students.avl", "stops.avl", "school.avl", "manyerr.avl" ...).
LegendStyle defaultLegendStyle(const QString& legendFile, const QString& layerName);
// The style of the text of a legend file, over the defaults.
LegendStyle parseLegendStyle(const QString& text, LegendStyle defaults);
// Reads the legend file when it exists (found without regard to case).
LegendStyle loadLegendStyle(const QString& legendFile, const QString& layerName);

}  // namespace zv::mapdesk
