/*
 * Computes travel seconds and miles from destination stops to origin stops and writes them as two
 * text files, each with a done flag. answerAssignDead reads both layers, replies, and leaves the
 * matrix to a worker thread that handles one destination at a time. The line builders return
 * seconds and miles together, so the two files stay in step. The job in the map state lets a later
 * request stop the earlier worker and wait for it, because both may write to the same files.
 */
#include "mapdesk/requests/dead_head_request.h"

#include "mapdesk/requests/exchange_files.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <cmath>

namespace zv::mapdesk {

// The first row with an id decides its place; blank ids and later duplicates are dropped. Stops
// that cannot be placed, or any stop when there is no network, stay in the list without a place,
// because they still need output lines.
std::vector<DeadHeadStop> placeDeadHeadStops(const PointLayer* layer, const geo::StreetNetwork* network) {
    std::vector<DeadHeadStop> stops;
    if (layer == nullptr) {
        return stops;
    }
    QSet<QString> seen;
    for (std::size_t i = 0; i < layer->rows.size(); ++i) {
        const QString id = layer->rows[i].text(QStringLiteral("INT_STOPID")).trimmed();
        if (id.isEmpty() || seen.contains(id)) {
            continue;
        }
        seen.insert(id);
        DeadHeadStop stop{id, std::nullopt};
        if (layer->places[i] && network != nullptr) {
            stop.place = geo::snapToStreet(*network, *layer->places[i], nullptr, StopSnapLimitFeet);
        }
        stops.push_back(std::move(stop));
    }
    return stops;
}

// Leaves out ends without a place, so positions here differ from those in ends.
// deadHeadLinesOfDestination counts its way back to them.
std::vector<geo::StreetPlace> placedEnds(const std::vector<DeadHeadStop>& ends) {
    std::vector<geo::StreetPlace> places;
    for (const DeadHeadStop& end : ends) {
        if (end.place) {
            places.push_back(*end.place);
        }
    }
    return places;
}

namespace {

QString noneFound(const QString& id) {
    return id + QStringLiteral(",NONE FOUND,0");
}

class GrowingFile {
public:
    // The header is written at once, so a matrix without destinations or origins still leaves a
    // file with its heading.
    GrowingFile(const QString& path, const QString& header) : m_file(path) {
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw Error(ErrPermissionDenied, QStringLiteral("Cannot write %1").arg(path));
        }
        write({header});
    }
    void write(const QStringList& lines) {
        for (const QString& line : lines) {
            m_file.write(line.toUtf8() + "\r\n");
        }
        // Hands the lines over after each call, so the file grows destination by destination.
        m_file.flush();
    }
    void close() { m_file.close(); }

private:
    QFile m_file;
};

}  // namespace

// travelToPlacedEnds must hold one entry for each placed end, in the order of ends. A destination
// without a place gives one NONE FOUND line per file instead of a line for each end.
DeadHeadLines deadHeadLinesOfDestination(const DeadHeadStop& destination,
                                         const std::vector<DeadHeadStop>& ends,
                                         const std::vector<geo::Travel>& travelToPlacedEnds) {
    DeadHeadLines lines;
    if (!destination.place) {
        lines.seconds.push_back(noneFound(destination.id));
        lines.miles.push_back(noneFound(destination.id));
        return lines;
    }
    // Index into travelToPlacedEnds. With ends A and C placed and B not, A uses entry 0, B none
    // and C entry 1.
    std::size_t placed = 0;
    for (const DeadHeadStop& end : ends) {
        const QString pair = destination.id + u',' + end.id + u',';
        if (end.id == destination.id) {
            lines.seconds.push_back(pair + u'0');
            lines.miles.push_back(pair + u'0');
        } else if (!end.place) {
            lines.seconds.push_back(pair + QStringLiteral("-180"));
            lines.miles.push_back(pair + QStringLiteral("-3"));
        } else {
            const geo::Travel& travel = travelToPlacedEnds[placed];
            if (travel.found) {
                // Seconds are rounded to whole numbers and feet become miles with two decimals:
                // 125.6 seconds gives 126, and 7920 feet gives 1.50.
                lines.seconds.push_back(pair + QString::number(std::llround(travel.seconds)));
                lines.miles.push_back(pair + QString::number(travel.feet / 5280.0, 'f', 2));
            } else {
                lines.seconds.push_back(pair + QStringLiteral("-180"));
                lines.miles.push_back(pair + QStringLiteral("-3"));
            }
        }
        // Counts the destination's own entry too, although its line is a fixed 0; otherwise the
        // ends after it would read their neighbour's travel.
        if (end.place) {
            ++placed;
        }
    }
    return lines;
}

DeadHeadLines deadHeadLinesFrom(const geo::StreetNetwork& network, const DeadHeadStop& destination,
                                const std::vector<DeadHeadStop>& ends,
                                const std::vector<geo::StreetPlace>& placedEndPlaces) {
    std::vector<geo::Travel> travel;
    // When this is skipped, travel stays empty. That does no harm: either the destination has no
    // place and returns early, or no end has one, so no entry is read.
    if (destination.place && !placedEndPlaces.empty()) {
        travel =
            geo::computeTravelMatrix(network, {*destination.place}, placedEndPlaces, geo::PathCost::Seconds);
    }
    return deadHeadLinesOfDestination(destination, ends, travel);
}

// An unplaced destination already has its NONE FOUND line, so its id is put in the set first. An
// unplaced stop 17 that is both destination and origin therefore appears as "17,NONE FOUND,0"
// once.
DeadHeadLines deadHeadLinesOfUnplacedEnds(const std::vector<DeadHeadStop>& destinations,
                                          const std::vector<DeadHeadStop>& ends) {
    QSet<QString> alreadyNoneFound;
    for (const DeadHeadStop& destination : destinations) {
        if (!destination.place) {
            alreadyNoneFound.insert(destination.id);
        }
    }
    DeadHeadLines lines;
    for (const DeadHeadStop& end : ends) {
        if (!end.place && !alreadyNoneFound.contains(end.id)) {
            alreadyNoneFound.insert(end.id);
            lines.seconds.push_back(noneFound(end.id));
            lines.miles.push_back(noneFound(end.id));
        }
    }
    return lines;
}

void answerAssignDead(RequestContext& context) {
    requireArguments(context, 1);
    const QString folder = requestFolder(context.state.settings, context.request.text(0));
    const std::shared_ptr<const StreetMap> streets = context.state.streets();
    const QString secondsPath = exchangeFile(folder, QStringLiteral("DeadResS.txt"));
    const QString milesPath = exchangeFile(folder, QStringLiteral("DeadResS_Miles.txt"));
    const QString milesFlag = exchangeFile(folder, QStringLiteral("DeadResSDone_Miles.txt"));
    const QString secondsFlag = exchangeFile(folder, QStringLiteral("DeadResSDone.txt"));
    const geo::StreetNetwork* network = streets ? &streets->network : nullptr;
    const std::vector<DeadHeadStop> destinations =
        placeDeadHeadStops(context.state.layers.find(QStringLiteral("Stops_Dest")), network);
    const std::vector<DeadHeadStop> ends =
        placeDeadHeadStops(context.state.layers.find(QStringLiteral("Stops_Orig")), network);
    // Comes before the earlier job is touched, so a request cancelled here leaves that matrix
    // running.
    stopIfCancelled(context);
    if (const std::shared_ptr<DeadHeadJob> earlier = std::exchange(context.state.deadHeadJob, nullptr)) {
        // Its requester has gone or asks again: the worker stops at its next destination.
        earlier->givenUp = true;
        if (earlier->worker) {
            // Waiting ensures that the earlier worker can no longer write its files or flags when
            // the flags are removed below.
            earlier->worker->wait();
        }
    }
    // Flags that an earlier matrix wrote after the requester cleared them would end its wait at once.
    sys::removeFile(milesFlag);
    sys::removeFile(secondsFlag);
    // Steps whose errors should reach the requester belong above this line; later failures in the
    // worker are just logged.
    context.replyNow();

    auto job = std::make_shared<DeadHeadJob>();
    MapEvents* events = &context.events;
    // Captures by value, so the worker has its own stop lists and shares ownership of the street
    // map and the job. events is a plain pointer and must outlive the worker.
    QThread* worker = QThread::create([=] {
        const std::vector<geo::StreetPlace> endPlaces = placedEnds(ends);
        try {
            GrowingFile seconds(secondsPath, QStringLiteral("DEST,ORIG,SECONDS"));
            GrowingFile miles(milesPath, QStringLiteral("DEST,ORIG,MILES"));
            if (!destinations.empty() && !ends.empty()) {
                qsizetype done = 0;
                for (const DeadHeadStop& destination : destinations) {
                    // Checked once per destination, so a running computation is finished first.
                    // Returning here skips the flags.
                    if (job->givenUp) {
                        return;
                    }
                    // Runs on the application object's thread, not the worker's. done is copied,
                    // so the call shows the count at the time it was posted.
                    QMetaObject::invokeMethod(qApp, [events, done, n = destinations.size()] {
                        events->backgroundProgress(QStringLiteral("Dead-head times"), done,
                                                   static_cast<qsizetype>(n));
                    });
                    ++done;
                    const DeadHeadLines lines =
                        deadHeadLinesFrom(streets->network, destination, ends, endPlaces);
                    seconds.write(lines.seconds);
                    miles.write(lines.miles);
                }
                const DeadHeadLines unplaced = deadHeadLinesOfUnplacedEnds(destinations, ends);
                seconds.write(unplaced.seconds);
                miles.write(unplaced.miles);
            }
            // Both files are closed before the flags appear, since the requester may read them as
            // soon as it sees a flag.
            seconds.close();
            // An exception that left the thread function would end the program; caught here, it
            // lets control go on to the flags.
            miles.close();
        } catch (const std::exception& e) {
            qWarning("Dead-head matrix: %s", e.what());
        }
        // After OK the flags are always written, unless a later matrix took over: the requester
        // waits for them with no time-out.
        if (job->givenUp) {
            return;
        }
        try {
            // The miles flag goes first, so once the seconds flag exists the miles flag has been
            // written too.
            writeDoneFlag(milesFlag);
            writeDoneFlag(secondsFlag);
        } catch (const std::exception& e) {
            qWarning("Dead-head flags: %s", e.what());
        }
    });
    QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // The worker object belongs to the thread that created it, and as the connection's context it
    // makes this run there.
    QObject::connect(worker, &QThread::finished, worker, [events, job, n = destinations.size()] {
        if (!job->givenUp) {  // else the later matrix shows its own progress
            events->backgroundProgress(QString(), 1, 1);
            events->notice(QStringLiteral("Dead-head times written for %1 destinations").arg(n));
        }
    });
    // The job is filled in and stored before the thread starts, so a later request can find and
    // stop it.
    job->worker = worker;
    context.state.deadHeadJob = job;
    worker->start();
}

}  // namespace zv::mapdesk
