/*
 * Builds requests for the map and looks after the files through which it answers.
 * addAssignStopSteps() strings together the matching of students with stops: show the layers,
 * clear the old answer, close streets if asked, then run AssignStop. After the chain has ended,
 * readAssignAnswer() reads the result files, and tellMapFailure() tells the user about a failed
 * reply. requireMap() is a separate check, which addAssignStopSteps() does not make itself.
 */
#include "students/map/map_exchange.h"

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "students/map/map_messages.h"

namespace zv::students {

namespace {

// The legend follows the layer name without regard to case; a name other than Stops or Schools
// gets the students' legend.
QString legendOf(const QString& layer) {
    if (layer.compare(u"Stops", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("stops.avl");
    }
    if (layer.compare(u"Schools", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("school.avl");
    }
    return QStringLiteral("students.avl");
}

const QColor Green(0, 255, 0);
const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QString AssignDoneFlag = QStringLiteral("AsgnDone.txt");
const QString AssignResultFile = QStringLiteral("AsgnRes.txt");

}  // namespace

// Removing and reading both build their path here, so they look for an exchange file in the same
// way.
QString exchangeFile(const QString& progPath, const QString& name) {
    return sys::resolveCaseBlind(sys::joinPath(progPath, name));
}

// Missing files are passed over. The first one that cannot be removed ends the loop, with the
// names before it already gone.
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
    // The legend name is appended directly to progPath, which must therefore end in a separator;
    // exchangeFile() joins its path through joinPath() instead.
    return {QStringLiteral("Show.ShowPoints"),
            {MapArgument::ofText(layer), MapArgument::ofFlag(true),
             MapArgument::ofText(paths.progPath + legendOf(layer)), MapArgument::ofText(sql.render()),
             MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
             MapArgument::ofText(QStringLiteral("DATABASE='%1Zivavid.mdb'").arg(paths.dataPath)),
             MapArgument::ofFlag(true)},
            false};
}

// The arguments are all sent as text in the given order, so a number has to be made into text
// first, as AssignStop does with its distance.
maplink::MapRequest mapScriptRequest(const QString& script, const std::vector<QString>& texts) {
    maplink::MapRequest request{script, {}, false};
    for (const QString& text : texts) {
        request.arguments.push_back(maplink::MapArgument::ofText(text));
    }
    return request;
}

// An empty answer from whyNoMap() means the map can be used. Otherwise its reason becomes the text
// of the error, and a step that calls this first ends before it clears or sends anything.
void requireMap(maplink::MapLink& link) {
    if (const std::optional<QString> why = maplink::MapLink::whyNoMap(link.linkName())) {
        throw Error(ErrMapNotRunning, *why);
    }
}

// The steps run later, so they capture the paths, the call and the progress by value; the caller's
// own objects may be gone by then. A step that returns nothing sends no request.
void addAssignStopSteps(maplink::MapChain& chain, const Paths& paths, const AssignStopCall& call,
                        const MapProgress& progress) {
    chain
        .then([paths, call, progress]() -> std::optional<maplink::MapRequest> {
            tellProgress(progress, call.studentsText, Green);
            return showLayerRequest(paths, call.students, QStringLiteral("Students"));
        })
        .then([paths, call, progress]() -> std::optional<maplink::MapRequest> {
            // With the stops layer reused, neither the request nor its status text is issued.
            if (call.reuseStopsLayer) {
                return std::nullopt;
            }
            tellProgress(progress, call.stopsText, Yellow);
            return showLayerRequest(paths, call.stops, QStringLiteral("Stops"));
        })
        .then([paths, call, progress]() -> std::optional<maplink::MapRequest> {
            tellProgress(progress, call.matchingText, Red);
            // The old flag and result must be gone before AssignStop is sent, or
            // readAssignAnswer() could take an earlier run's files for this one's. It stands ahead
            // of the street test so that it also happens when no streets are closed.
            removeExchangeFiles(paths.progPath, {AssignDoneFlag, AssignResultFile});
            if (call.closedStreetFile.trimmed().isEmpty()) {
                return std::nullopt;
            }
            return maplink::MapRequest{
                QStringLiteral("CloseStreets"),
                {maplink::MapArgument::ofFlag(true), maplink::MapArgument::ofText(call.closedStreetFile),
                 maplink::MapArgument::ofText(QString())},
                false};
        })
        .then([paths, call, progress]() -> std::optional<maplink::MapRequest> {
            tellProgress(progress,
                         QStringLiteral("Waiting for ArcView to finish matching students with stops..."),
                         Red);
            // progPath is the folder in which readAssignAnswer() later looks for the flag and the
            // result.
            return mapScriptRequest(QStringLiteral("AssignStop"),
                                    {QStringLiteral("Int_STUID"), QStringLiteral("Int_STOPID"),
                                     maplink::mapNumberText(call.distanceFeet), paths.progPath});
        })
        .then([progress]() -> std::optional<maplink::MapRequest> {
            // Sends nothing; the step is there only to change the status text once the AssignStop
            // step is over.
            tellProgress(progress, QStringLiteral("Verifying ArcView is finished..."), Red);
            return std::nullopt;
        });
}

// No value means that the flag was not written. With the flag there but no result file, empty
// content is parsed instead, so the two cases stay distinct for the caller.
std::optional<AssignFile> readAssignAnswer(const QString& progPath) {
    if (!doneFlagWritten(progPath, AssignDoneFlag)) {
        return std::nullopt;
    }
    return parseAssignFile(sys::readFile(exchangeFile(progPath, AssignResultFile)).value_or(QByteArray()));
}

// Replies that did not fail, a cancelled one among them, are passed over silently. A map that is
// not running gets its own explanation, other failures their number and text, such as "5 - Some
// text".
void tellMapFailure(const maplink::MapReply& reply) {
    if (reply.status != maplink::MapReply::Status::Failed) {
        return;
    }
    if (reply.number == ErrMapNotRunning) {
        sys::showMessage(mapNotRunningText(), mapNotRunningTitle(), sys::Buttons::Ok, sys::Icon::Information);
        return;
    }
    sys::showMessage(QStringLiteral("%1 - %2").arg(reply.number).arg(reply.text), QString(), sys::Buttons::Ok,
                     sys::Icon::None);
}

}  // namespace zv::students
