/*
 * Runs map requests to their end inside the test process and plays the map's side of the file
 * exchange. runToEnd waits in a local event loop, while the handler set by answerGeocoding writes
 * the result files into the program folder before it replies, so they are in place when the reply
 * arrives.
 */
#include "tests/students/map_desk.h"

#include <QEventLoop>

#include "platform/maplink/map_chain.h"
#include "platform/system/files.h"
#include "tests/support/queries.h"

namespace zv::test {

maplink::MapReply runToEnd(maplink::MapChain& chain) {
    maplink::MapReply result = maplink::MapReply::cancelled();
    QEventLoop loop;
    // Connected before the chain starts, so that its end has a listener. The loop is the context
    // object: the connection goes with it, and no later signal can write to these locals.
    QObject::connect(&chain, &maplink::MapChain::finished, &loop, [&](const maplink::MapReply& reply) {
        result = reply;
        loop.quit();
    });
    chain.start();
    loop.exec();
    return result;
}

MapDesk::MapDesk()
    : ProgramDesk({.programName = QStringLiteral("Schools"),
                   .title = QStringLiteral("Schools"),
                   .startupModule = QStringLiteral("mdlSchool"),
                   .databases = Databases::all(),
                   .usesMap = true}) {}

MapDesk::~MapDesk() = default;

void MapDesk::writeProgramFile(const QString& name, const QByteArray& content) const {
    sys::writeFileAtomically(sys::joinPath(ctx.paths.progPath, name), content);
}

bool MapDesk::programFileExists(const QString& name) const {
    return sys::fileExists(sys::resolveCaseBlind(sys::joinPath(ctx.paths.progPath, name)));
}

void MapDesk::answerGeocoding(const QStringList& lines) {
    // Holds its own copy of the lines, because the handler runs after this method has returned.
    answer = [this, lines](const std::shared_ptr<maplink::MapCall>& call) {
        if (call->request().script.startsWith(u"Geo.BatchGeoCode")) {
            writeProgramFile(
                QStringLiteral("Match.txt"),
                (QStringList{QStringLiteral("KEY,X,Y,MATCH")} + lines).join(u"\r\n").toUtf8() + "\r\n");
            writeProgramFile(QStringLiteral("GeoDone.txt"), "Done\r\n");
        }
        call->reply(maplink::MapReply::okay());
    };
}

QStringList MapDesk::snapshot(const QString& table, const QString& key) {
    return rowTexts(
        routing(),
        QStringLiteral("SELECT %1, XPOS, YPOS, CHANGEDBY, CHANGEDDT FROM %2 ORDER BY %1").arg(key, table));
}

}  // namespace zv::test
