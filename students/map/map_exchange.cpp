#include "students/map/map_exchange.h"

#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

namespace zv::students {

namespace {

QString legendOf(const QString& layer) {
    if (layer.compare(u"Stops", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("stops.avl");
    }
    if (layer.compare(u"Schools", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("school.avl");
    }
    return QStringLiteral("students.avl");
}

bool answered(const maplink::MapReply& reply) {
    if (reply.status == maplink::MapReply::Status::Cancelled) {
        return false;
    }
    if (!reply.ok()) {
        throw Error(reply.number, reply.text);
    }
    return true;
}

}  // namespace

QString exchangeFile(const QString& progPath, const QString& name) {
    return sys::resolveCaseBlind(sys::joinPath(progPath, name));
}

void removeExchangeFiles(const QString& progPath, const QStringList& names) {
    for (const QString& name : names) {
        const QString file = exchangeFile(progPath, name);
        if (sys::fileExists(file) && !sys::removeFile(file)) {
            throw Error(ErrPermissionDenied, QStringLiteral("Unable to remove %1").arg(file));
        }
    }
}

maplink::MapRequest showLayerRequest(const Paths& paths, const db::Sql& sql, const QString& layer) {
    using maplink::MapArgument;
    return {QStringLiteral("Show.ShowPoints"),
            {MapArgument::ofText(layer), MapArgument::ofFlag(true),
             MapArgument::ofText(paths.progPath + legendOf(layer)), MapArgument::ofText(sql.render()),
             MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
             MapArgument::ofText(QStringLiteral("DATABASE='%1Zivavid.mdb'").arg(paths.dataPath)),
             MapArgument::ofFlag(true)},
            false};
}

maplink::MapRequest mapScriptRequest(const QString& script, const std::vector<QString>& texts) {
    maplink::MapRequest request{script, {}, false};
    for (const QString& text : texts) {
        request.arguments.push_back(maplink::MapArgument::ofText(text));
    }
    return request;
}

void requireMap(maplink::MapLink& link) {
    link.open();  // a local connection is made or refused at once
    link.close();
}

bool showLayer(maplink::MapLink& link, const Paths& paths, const db::Sql& sql, const QString& layer) {
    return answered(link.send(showLayerRequest(paths, sql, layer)));
}

bool sendMapScript(maplink::MapLink& link, const QString& script, const std::vector<QString>& texts) {
    return answered(link.send(mapScriptRequest(script, texts)));
}

}  // namespace zv::students
