/*
 * Builds the requests for the map's dead-head calculation and looks after the files it answers
 * with. The caller clears the old files first, sends the requests in their given order, then polls
 * deadHeadResultsDone, with deadHeadResultSize as a sign of progress. Nothing is kept between
 * calls; the state is in the program folder.
 */
#include "batch/deadhead/dead_head_map_request.h"

#include <QFileInfo>

#include "batch/deadhead/travel_matrix.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

namespace zv::batch {

namespace {

QString programFile(const QString& progPath, const QString& name) {
    return sys::resolveCaseBlind(sys::joinPath(progPath, name));
}

// The folder and "stops.avl" are put together without a separator, so progPath must end with one.
maplink::MapRequest layer(const Paths& paths, const QString& name, const QString& sql) {
    using maplink::MapArgument;
    return {QStringLiteral("Show.ShowPoints"),
            {MapArgument::ofText(name), MapArgument::ofFlag(true),
             MapArgument::ofText(paths.progPath.trimmed() + QStringLiteral("stops.avl")),
             MapArgument::ofText(sql), MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
             MapArgument::ofText(QStringLiteral("DATABASE='") + paths.dataPath + QLatin1Char('\'')),
             MapArgument::ofFlag(true)}};
}

}  // namespace

// The two conditions do not exclude each other: a destination that is also a run end point goes
// into both layers.
std::vector<maplink::MapRequest> deadHeadMapRequests(const Paths& paths) {
    return {layer(paths, QStringLiteral("Stops_Dest"),
                  QStringLiteral("Select STOP.* FROM STOP WHERE STOP.DESTINATION_STOP=TRUE OR "
                                 "STOP.STOPTYPE='SCHOOL' OR STOP.STOPTYPE='GARAGE'")),
            layer(paths, QStringLiteral("Stops_Orig"),
                  QStringLiteral("Select STOP.* FROM STOP WHERE STOP.RUNENDPOINT=TRUE")),
            {QStringLiteral("AssignDead"), {maplink::MapArgument::ofText(paths.progPath)}}};
}

void clearDeadHeadResults(const QString& progPath) {
    for (const QString& name :
         {DeadHeadSecondsFile, DeadHeadSecondsFlag, DeadHeadMilesFile, DeadHeadMilesFlag}) {
        const QString path = programFile(progPath, name);
        // Anything of that name, a file or not, would be taken for the new answer or keep it from being
        // written.
        if (QFileInfo::exists(path) && !sys::removeFile(path)) {
            throw Error(
                ErrFileAccess,
                QStringLiteral("The old result file %1 cannot be removed, so the new results could not be "
                               "told from it.  Please close the program that holds it and try again.")
                    .arg(path));
        }
    }
}

bool deadHeadResultsDone(const QString& progPath) {
    // One flag is not enough, as the seconds and the miles are separate files with a flag each.
    return sys::doneFlagWritten(progPath, DeadHeadMilesFlag) &&
           sys::doneFlagWritten(progPath, DeadHeadSecondsFlag);
}

qint64 deadHeadResultSize(const QString& progPath) {
    const QFileInfo file(programFile(progPath, DeadHeadSecondsFile));
    // -1 keeps a file that is not there apart from one that exists but is still empty, which gives
    // 0.
    return file.exists() ? file.size() : -1;
}

}  // namespace zv::batch
