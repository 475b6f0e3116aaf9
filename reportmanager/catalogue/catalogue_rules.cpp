/*
 * Works out the catalogue's captions and file names from its arguments alone, without touching the
 * database or the disk.
 */
#include "reportmanager/catalogue/catalogue_rules.h"

namespace zv::reportmanager {

QString layoutCaption(LayoutRole role) {
    switch (role) {
        case LayoutRole::Main:
            return QStringLiteral("main report");
        case LayoutRole::Sub:
            return QStringLiteral("Sub-report");
        case LayoutRole::SubSub:
            return QStringLiteral("Sub-Sub-report");
        case LayoutRole::SubSub2:
            return QStringLiteral("Sub-Sub-Report #2");
    }
    return {};
}

bool hasRefusedCharacter(const QString& shortName) {
    static const QString refused = QStringLiteral(".',:;/\\?{}[]|`!@#$%^&*()+=\"");
    for (const QChar c : shortName)
        if (refused.contains(c))
            return true;
    return false;
}

QString copyFileName(const QString& shortName, LayoutRole role) {
    // Indexed by the enum's value, so the order must follow LayoutRole.
    static const char* const suffixes[] = {".rpx", "Sub.rpx", "SubSub.rpx", "SubSub2.rpx"};
    return shortName.trimmed() + QLatin1String(suffixes[int(role)]);
}

QString layoutFileName(const QString& stored) {
    QString name = stored.trimmed();
    // With no separator both searches give -1 and the whole name stays; "old\ab.rpx" is cut at 3
    // and gives "ab.rpx". A name that ends in a separator gives an empty one.
    const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    name = name.mid(cut + 1).trimmed();
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    return name;
}

}  // namespace zv::reportmanager
