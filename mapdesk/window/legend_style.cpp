/*
 * Chooses how a point layer is drawn in two steps: defaults picked by words found in the legend's
 * file name and the layer name, then the lines of the legend file laid over them. When the file
 * can't be used, the defaults stand alone.
 */
#include "mapdesk/window/legend_style.h"

#include "platform/system/files.h"

#include <QFileInfo>

namespace zv::mapdesk {

LegendStyle defaultLegendStyle(const QString& legendFile, const QString& layerName) {
    const QString name =
        (QFileInfo(sys::normalizeSeparators(legendFile)).baseName() + u' ' + layerName).toLower();
    // The first match wins, so the order counts: "stops - " here and "runstop" below must be tried
    // before the plain "stop", which would otherwise catch them both.
    if (name.contains(u"err") || name.contains(u"stops - ")) {
        return {Symbol::Diamond, QColor(0xe0, 0x4a, 0x1b), 10};
    }
    if (name.contains(u"school")) {
        return {Symbol::Star, QColor(0x7b, 0x2c, 0xbf), 12};
    }
    if (name.contains(u"runstop") || name.contains(u"arun")) {
        return {Symbol::Circle, QColor(0x0b, 0x7a, 0x3e), 9};
    }
    if (name.contains(u"dest") || name.contains(u"orig")) {
        return {Symbol::Triangle, QColor(0x8a, 0x5a, 0x00), 8};
    }
    if (name.contains(u"stop")) {
        return {Symbol::Square, QColor(0xd1, 0x28, 0x28), 10};
    }
    return {Symbol::Circle, QColor(0x1f, 0x6f, 0xd1), 8};
}

LegendStyle parseLegendStyle(const QString& text, LegendStyle style) {
    for (const QString& rawLine : text.split(u'\n')) {
        const QString line = rawLine.trimmed();
        const qsizetype equals = line.indexOf(u'=');
        // Zero as well as -1 is skipped, so a line such as "=5", with no key, is ignored like one
        // without an equals sign.
        if (line.startsWith(u'#') || line.startsWith(u';') || equals <= 0) {
            continue;
        }
        const QString key = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed().toLower();
        // A key given twice takes the last valid value, as later lines overwrite the style.
        if (key == u"symbol") {
            static const std::pair<const char*, Symbol> symbols[] = {
                {"circle", Symbol::Circle},   {"square", Symbol::Square}, {"triangle", Symbol::Triangle},
                {"diamond", Symbol::Diamond}, {"star", Symbol::Star},     {"cross", Symbol::Cross}};
            for (const auto& [word, symbol] : symbols) {
                if (value == QLatin1String(word)) {
                    style.symbol = symbol;
                }
            }
        } else if (key == u"color" || key == u"colour") {
            const QColor color = QColor::fromString(value);
            if (color.isValid()) {
                style.color = color;
            }
        } else if (key == u"size") {
            bool ok = false;
            const int size = value.toInt(&ok);
            // A size out of range is ignored rather than clamped: size=50 keeps the default, not
            // 40.
            if (ok && size >= 2 && size <= 40) {
                style.size = size;
            }
        }
    }
    return style;
}

LegendStyle loadLegendStyle(const QString& legendFile, const QString& layerName) {
    const LegendStyle defaults = defaultLegendStyle(legendFile, layerName);
    if (legendFile.trimmed().isEmpty()) {
        return defaults;
    }
    const QString path = sys::resolveCaseBlind(sys::normalizeSeparators(legendFile.trimmed()));
    const std::optional<QByteArray> content = sys::readFile(path);
    // A file above 64 KiB is treated like an unreadable one and not parsed.
    if (!content || content->size() > 64 * 1024) {
        return defaults;
    }
    return parseLegendStyle(QString::fromUtf8(*content), defaults);
}

}  // namespace zv::mapdesk
