#include "students/map/geocode_request.h"

#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "students/map/geocode_store.h"

namespace zv::students {

namespace {

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

void tell(const GeocodeProgress& progress, const QString& text, const QColor& colour) {
    if (progress) {
        progress(text, colour);
    }
}

QString exchangeFile(const QString& progPath, const QString& name) {
    return sys::resolveCaseBlind(sys::joinPath(progPath, name));
}

}  // namespace

maplink::MapRequest geocodeMapRequest(const Paths& paths, const lookups::GeocodeParams& params,
                                      const QString& selectionSql, GeocodeTheme theme) {
    using maplink::MapArgument;
    maplink::MapRequest request;
    request.totalShown = true;
    request.script =
        params.byParcel ? QStringLiteral("Geo.BatchGeoCode_Parcel") : QStringLiteral("Geo.BatchGeoCode");
    request.arguments = {
        MapArgument::ofText(QStringLiteral("MS Access Zivavid")),
        MapArgument::ofText(QStringLiteral("DATABASE='%1Zivavid.mdb'").arg(paths.dataPath)),
        MapArgument::ofText(selectionSql),
        MapArgument::ofText(paths.progPath),
        MapArgument::ofText(QStringLiteral("ADDR1")),
        MapArgument::ofText(recordKind(theme)),
        MapArgument::ofText(QStringLiteral("ZIP")),
        MapArgument::ofText(maplink::mapNumberText(params.spellWeight)),
        MapArgument::ofText(maplink::mapNumberText(params.minMatchScore)),
        MapArgument::ofText(maplink::mapNumberText(params.minCandidateScore)),
    };
    return request;
}

GeocodeOutcome applyMatchFile(db::Connection& routing, const QString& progPath, GeocodeTheme theme,
                              const std::vector<GeocodeRecord>& records, const QDateTime& stamp,
                              const GeocodeProgress& progress) {
    GeocodeOutcome outcome;
    const std::optional<QByteArray> content =
        sys::readFile(exchangeFile(progPath, QStringLiteral("Match.txt")));
    if (!content || content->trimmed().isEmpty()) {
        outcome.status = GeocodeStatus::EmptyAnswer;
        return outcome;
    }
    tell(progress, QStringLiteral("Updating the database..."), Red);
    const std::vector<MatchLine> lines = parseMatchFile(*content);
    const GeocodePlan plan = planGeocode(theme, records, lines);
    if (plan.foreignKey) {
        outcome.status = GeocodeStatus::Mismatch;
        return outcome;
    }
    applyGeocodePlan(routing, theme, records, plan, stamp);
    outcome.located = static_cast<int>(plan.located.size());
    outcome.emptied = static_cast<int>(plan.emptied.size());
    outcome.rightSideIntersection = plan.rightSideIntersection;
    outcome.status = plan.allLocated() ? GeocodeStatus::Located : GeocodeStatus::PartlyLocated;
    return outcome;
}

GeocodeOutcome geocodeSelection(AppContext& ctx, maplink::MapLink& link, const db::Sql& selection,
                                GeocodeTheme theme, const GeocodeProgress& progress) {
    tell(progress, QStringLiteral("Finding %1 on the map...").arg(themeText(theme)), Yellow);
    db::Connection& routing = ctx.connection(Database::Zivavid);
    const std::vector<GeocodeRecord> records = readGeocodeRecords(routing, selection, theme);
    GeocodeOutcome outcome;
    if (records.empty()) {
        outcome.status = GeocodeStatus::NothingSelected;
        return outcome;
    }
    link.open();  // 282 before anything is cleared or sent

    // Old answers go first, so that a late or a previous answer is never read as this one's.
    const QString done = exchangeFile(ctx.paths.progPath, QStringLiteral("GeoDone.txt"));
    const QString match = exchangeFile(ctx.paths.progPath, QStringLiteral("Match.txt"));
    for (const QString& file : {done, match}) {
        if (sys::fileExists(file) && !sys::removeFile(file)) {
            throw Error(ErrPermissionDenied, QStringLiteral("Unable to remove %1").arg(file));
        }
    }

    const lookups::GeocodeParams params = lookups::GetDistrictGEOCODE_PARAMS(ctx);
    const maplink::MapRequest request = geocodeMapRequest(ctx.paths, params, selection.render(), theme);
    tell(progress, QStringLiteral("Waiting for ArcView to finish..."), Yellow);
    const maplink::MapReply reply = link.send(request);
    if (reply.status == maplink::MapReply::Status::Cancelled) {
        outcome.status = GeocodeStatus::Cancelled;
        return outcome;
    }
    if (!reply.ok()) {
        throw Error(reply.number, reply.text);
    }
    tell(progress, QStringLiteral("ArcView is writing the results to a file..."), Yellow);
    const std::optional<QByteArray> flag =
        sys::readFile(exchangeFile(ctx.paths.progPath, QStringLiteral("GeoDone.txt")));
    if (!flag || flag->isEmpty()) {
        outcome.status = GeocodeStatus::EmptyAnswer;
        return outcome;
    }
    return applyMatchFile(routing, ctx.paths.progPath, theme, records, sys::now(), progress);
}

}  // namespace zv::students
