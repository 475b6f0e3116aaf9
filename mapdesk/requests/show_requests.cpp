/*
 * Answers the requests that change what the map shows: a point layer filled by SQL, the layer
 * order, the address finder and the run warnings. Handlers that alter the layers change
 * context.state first and then announce it through context.events, so listeners find the new
 * state. For a warning, findRunWarningScript turns a script name into a table entry, which
 * answerRunWarning then takes.
 */
#include "mapdesk/requests/show_requests.h"

#include "mapdesk/requests/data_source.h"
#include "platform/maplink/map_reply.h"
#include "platform/system/error.h"

namespace zv::mapdesk {

namespace {
// The entries last as long as the program, so the pointers handed out by findRunWarningScript stay
// valid.
constexpr RunWarningScript RunWarningScripts[] = {
    {"Error_NumPassengers", "Stops - Too Many Passengers"},
    {"Error_RunTooLong", "Stops - Too Long Ride Time"},
    {"Error_RunLateBellTime", "Stops - Too Late for Bell Time"},
    {"Error_RunEarlyBellTime", "Stops - Too Early for Bell Time"},
    {"Error_Careflag", "Stops - Special Needs Error"},
    {"Error_RightSide", "Stops - Right Side Error"},
};
}  // namespace

void answerShowMap(RequestContext& context) {
    context.events.showMap();
}

void answerShowPoints(RequestContext& context) {
    requireArguments(context, 7);
    const maplink::MapRequest& r = context.request;
    const QString name = r.text(0).trimmed();
    if (name.isEmpty()) {
        throw Error(maplink::ErrWrongArguments, QStringLiteral("Show.ShowPoints needs a layer name"));
    }
    db::Rows rows = readSelection(context.state.settings, r.text(4), r.text(5), r.text(3));
    // Checked before the layers are touched, so a cancelled request leaves the earlier layer in
    // place.
    stopIfCancelled(context);
    PointLayer layer = makePointLayer(name, r.text(2).trimmed(), std::move(rows));
    layer.visible = r.flag(1);
    // Counted now because the layer is moved away on the next line.
    const qsizetype count = static_cast<qsizetype>(layer.rows.size());
    context.state.layers.replace(std::move(layer));
    context.events.layersChanged(name, r.flag(6));
    context.events.notice(QStringLiteral("%1: %2 records").arg(name, QString::number(count)));
}

void answerShuffleToc(RequestContext& context) {
    requireArguments(context, 1);
    // Nothing is announced when moveToTop reports false.
    if (context.state.layers.moveToTop(context.request.text(0).trimmed())) {
        context.events.layersChanged(context.request.text(0).trimmed(), false);
    }
}

void answerFindAddress(RequestContext& context, bool byParcel) {
    context.events.openFindAddress(byParcel);
}

const RunWarningScript* findRunWarningScript(const QString& script) {
    for (const RunWarningScript& warning : RunWarningScripts) {
        if (script.compare(QLatin1String(warning.script), Qt::CaseInsensitive) == 0) {
            return &warning;
        }
    }
    return nullptr;
}

QString runWarningText(const QString& script, const maplink::MapRequest& request) {
    // This warning has a fixed text and ignores the arguments.
    if (script.compare(u"Error_RightSide", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("Stops on the wrong side of the street for their pupils");
    }
    if (script.compare(u"Error_RunTooLong", Qt::CaseInsensitive) == 0) {
        // Arguments "95" and "60" give "Ride time too long: 95 minutes, the most allowed is 60
        // minutes".
        return QStringLiteral("Ride time too long: %1 minutes, the most allowed is %2 minutes")
            .arg(request.text(0).trimmed(), request.text(1).trimmed());
    }
    QStringList texts;
    for (std::size_t i = 0; i < request.arguments.size(); ++i) {
        texts.push_back(request.text(i));
    }
    // The other warnings show their arguments one per line; the trim drops empty ones at either
    // end, so "a", "b", "" gives two lines.
    return texts.join(u'\n').trimmed();
}

void answerRunWarning(RequestContext& context, const RunWarningScript& warning) {
    context.events.runWarning(QString::fromLatin1(warning.layer),
                              runWarningText(QString::fromLatin1(warning.script), context.request));
}

}  // namespace zv::mapdesk
