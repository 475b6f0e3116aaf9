/*
 * Turns a MapReply into its single line and back; line() and parseMapReply() must agree on the
 * blanks that separate the fields.
 */
#include "platform/maplink/map_reply.h"

namespace zv::maplink {

QString MapReply::line() const {
    if (status == Status::Ok) {
        return QStringLiteral("OK");
    }
    QString flat = text;
    flat.replace(u'\r', u' ').replace(u'\n', u' ');
    return QStringLiteral("ERR %1 %2").arg(number).arg(flat).trimmed();
}

std::optional<MapReply> parseMapReply(QStringView line) {
    const QStringView trimmed = line.trimmed();
    if (trimmed == u"OK") {
        return MapReply::okay();
    }
    if (!trimmed.startsWith(u"ERR ")) {
        return std::nullopt;
    }
    // "ERR 438 No such script" leaves "438 No such script": the first blank splits number from
    // text. "ERR 7" has no blank, so the text stays empty.
    const QStringView rest = trimmed.sliced(4).trimmed();
    const qsizetype blank = rest.indexOf(u' ');
    bool isNumber = false;
    const int number = (blank < 0 ? rest : rest.first(blank)).toInt(&isNumber);
    if (!isNumber) {
        return std::nullopt;
    }
    return MapReply::failure(number, blank < 0 ? QString() : rest.sliced(blank + 1).trimmed().toString());
}

}  // namespace zv::maplink
