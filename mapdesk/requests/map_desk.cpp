/*
 * Takes a request by its script name to its handler and turns the outcome into a reply. Both entry
 * points, answer for a link and answerText for plain text, build a RequestContext around the
 * shared state and events and hand it to dispatch. Handlers return nothing: a normal return means
 * okay, and a failure travels as an exception that the entry point catches.
 */
#include "mapdesk/requests/map_desk.h"

#include "mapdesk/requests/assign_stop_request.h"
#include "mapdesk/requests/boundary_request.h"
#include "mapdesk/requests/close_streets_request.h"
#include "mapdesk/requests/dead_head_request.h"
#include "mapdesk/requests/geocode_request.h"
#include "mapdesk/requests/run_trace_request.h"
#include "mapdesk/requests/show_requests.h"
#include "platform/system/error.h"

namespace zv::mapdesk {

MapDesk::MapDesk(MapState& state, MapEvents& events) : m_state(state), m_events(events) {}

void MapDesk::dispatch(RequestContext& context) {
    const QString script = context.request.script.trimmed();
    // Script names match whole and in any case, so the order of the branches does not matter for
    // Geo.BatchGeoCode and its longer _Parcel form.
    auto is = [&](const char* name) { return script.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("ShowMap")) {
        answerShowMap(context);
    } else if (is("Show.ShowPoints")) {
        answerShowPoints(context);
    } else if (is("ShuffleTOC")) {
        answerShuffleToc(context);
    } else if (is("Geo.BatchGeoCode")) {
        answerBatchGeocode(context, false);
    } else if (is("Geo.BatchGeoCode_Parcel")) {
        answerBatchGeocode(context, true);
    } else if (is("FindAddr_Open")) {
        answerFindAddress(context, false);
    } else if (is("FindAddr_Parcel_Open")) {
        answerFindAddress(context, true);
    } else if (is("Boundry.GetStudentsInSchools")) {
        answerStudentsInSchools(context);
    } else if (is("Boundry.Setup")) {
        answerBoundarySetup(context);
    } else if (is("CloseStreets")) {
        answerCloseStreets(context);
    } else if (is("AssignStop")) {
        answerAssignStop(context);
    } else if (is("AssignDead")) {
        answerAssignDead(context);
    } else if (is("SolveRun")) {
        answerSolveRun(context);
    } else if (is("StartRun")) {
        answerStartRun(context);
    } else if (is("Form.RunStop.UpdateCost")) {
        // Run warnings share one handler; the entry found for the script tells it which warning to
        // show.
        answerUpdateCost(context);
    } else if (const RunWarningScript* warning = findRunWarningScript(script)) {
        answerRunWarning(context, *warning);
    } else {
        throw Error(maplink::ErrUnknownScript, QStringLiteral("Unknown script: %1").arg(script));
    }
}

void MapDesk::answer(const std::shared_ptr<maplink::MapCall>& call) {
    RequestContext context{m_state, m_events, call->request()};
    // The callbacks hold their own share of the call, so a copy that outlives this function still
    // has a call to ask.
    context.linkClosed = [call] { return call->linkClosed(); };
    context.replyNow = [call] { call->reply(maplink::MapReply::okay()); };
    try {
        dispatch(context);
        // After an early replyNow this second reply has no effect.
        call->reply(maplink::MapReply::okay());
    } catch (const RequestCancelled&) {
        call->reply(maplink::MapReply::cancelled());
    } catch (const Error& e) {
        // Ignored when the request had replied already; the person still sees why it failed.
        call->reply(maplink::MapReply::failure(e.number(), e.description()));
        m_events.notice(QStringLiteral("%1: %2").arg(call->request().script, e.description()));
    } catch (const std::exception& e) {
        // Other exceptions carry no error number of their own, so they go out under ErrDatabase.
        call->reply(maplink::MapReply::failure(ErrDatabase, QString::fromUtf8(e.what())));
    }
}

maplink::MapReply MapDesk::answerText(const QString& requestText) {
    const maplink::MapParseResult parsed = maplink::parseMapRequest(requestText);
    if (!parsed.request) {
        return maplink::MapReply::failure(maplink::ErrMalformedRequest, parsed.error);
    }
    maplink::MapReply result = maplink::MapReply::okay();
    bool replied = false;
    // linkClosed keeps its default here, so stopIfCancelled never throws.
    RequestContext context{m_state, m_events, *parsed.request};
    context.replyNow = [&] { replied = true; };
    try {
        dispatch(context);
    } catch (const Error& e) {
        // Once a handler has replied early, okay stands and a later error is dropped, just as on a
        // link, where the first reply counts.
        if (!replied) {
            result = maplink::MapReply::failure(e.number(), e.description());
        }
    }
    return result;
}

}  // namespace zv::mapdesk
