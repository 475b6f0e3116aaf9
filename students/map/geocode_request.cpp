/*
 * Carries one batch of records to the map and brings the answer back into the database. prepare()
 * reads the selection into m_records, addTo() queues the step that clears the old answer files and
 * builds the request, and answer() turns the chain's reply into an outcome through
 * applyMatchFile(). They must run in that order on one object, because answer() checks Match.txt
 * against the records prepare() kept. The queued step also holds a pointer to the object, which
 * therefore has to outlive the chain's run.
 */
#include "students/map/geocode_request.h"

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "students/map/geocode_store.h"
#include "students/map/map_exchange.h"

namespace zv::students {

namespace {

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);

// Calling an empty std::function throws, so the test is what lets callers leave out the progress.
void tell(const GeocodeProgress& progress, const QString& text, const QColor& colour) {
    if (progress) {
        progress(text, colour);
    }
}

}  // namespace

// The arguments are positional. dataPath goes straight in front of the file name, so it must end
// in a separator: "D:\data\" gives DATABASE='D:\data\Zivavid.mdb'.
maplink::MapRequest geocodeMapRequest(const Paths& paths, const lookups::GeocodeParams& params,
                                      const QString& selectionSql, GeocodeTheme theme) {
    using maplink::MapArgument;
    maplink::MapRequest request;
    request.totalShown = true;
    // Only the script differs for parcels; the argument list is the same for both.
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
    // Blank content has to stop here: it would parse into no lines, and the plan would then take
    // the position from all selected records.
    if (!content || content->trimmed().isEmpty()) {
        outcome.status = GeocodeStatus::EmptyAnswer;
        return outcome;
    }
    tell(progress, QStringLiteral("Updating the database..."), Red);
    const std::vector<MatchLine> lines = parseMatchFile(*content);
    const GeocodePlan plan = planGeocode(theme, records, lines);
    // This must come before the write, since applyGeocodePlan() throws for a plan with a foreign
    // key.
    if (plan.foreignKey) {
        outcome.status = GeocodeStatus::Mismatch;
        return outcome;
    }
    // The counts are filled in only after the write has succeeded; a failure leaves by exception.
    // With five records and four numeric matches they become 4 located and 1 emptied, which is
    // PartlyLocated.
    applyGeocodePlan(routing, theme, records, plan, stamp);
    outcome.located = static_cast<int>(plan.located.size());
    outcome.emptied = static_cast<int>(plan.emptied.size());
    outcome.rightSideIntersection = plan.rightSideIntersection;
    outcome.status = plan.allLocated() ? GeocodeStatus::Located : GeocodeStatus::PartlyLocated;
    return outcome;
}

GeocodeRequest::GeocodeRequest(AppContext& ctx, db::Sql selection, GeocodeTheme theme,
                               GeocodeProgress progress)
    : m_ctx(ctx), m_selection(std::move(selection)), m_theme(theme), m_progress(std::move(progress)) {}

bool GeocodeRequest::prepare() {
    tell(m_progress, QStringLiteral("Finding %1 on the map...").arg(themeText(m_theme)), Yellow);
    m_records = readGeocodeRecords(m_ctx.connection(Database::Zivavid), m_selection, m_theme);
    return !m_records.empty();
}

// Nothing is removed or read here; the work happens when the chain reaches the step. The
// GEOCODE_PARAMS are therefore those in force at that moment, not at construction.
void GeocodeRequest::addTo(maplink::MapChain& chain) {
    maplink::MapLink& link = chain.link();
    chain.then([this, &link]() -> std::optional<maplink::MapRequest> {
        requireMap(link);  // 282 before anything is cleared or sent
        // Old answers go first, so that a late or a previous answer is never read as this one's.
        for (const QString& name : {QStringLiteral("GeoDone.txt"), QStringLiteral("Match.txt")}) {
            const QString file = exchangeFile(m_ctx.paths.progPath, name);
            // An absent file is fine. One that cannot be removed ends the step before a request is
            // returned.
            if (sys::fileExists(file) && !sys::removeFile(file)) {
                throw Error(ErrPermissionDenied, QStringLiteral("Unable to remove %1").arg(file));
            }
        }
        const lookups::GeocodeParams params = lookups::GetDistrictGEOCODE_PARAMS(m_ctx);
        tell(m_progress, QStringLiteral("Waiting for ArcView to finish..."), Yellow);
        return geocodeMapRequest(m_ctx.paths, params, m_selection.render(), m_theme);
    });
}

GeocodeOutcome GeocodeRequest::answer(const maplink::MapReply& reply) {
    GeocodeOutcome outcome;
    // Cancelling is an ordinary outcome and is sorted out first; other replies that are not ok
    // become exceptions.
    if (reply.isCancelled()) {
        outcome.status = GeocodeStatus::Cancelled;
        return outcome;
    }
    if (!reply.ok()) {
        throw Error(reply.number, reply.text);
    }
    tell(m_progress, QStringLiteral("ArcView is writing the results to a file..."), Yellow);
    const std::optional<QByteArray> flag =
        sys::readFile(exchangeFile(m_ctx.paths.progPath, QStringLiteral("GeoDone.txt")));
    // GeoDone.txt must hold at least one byte before Match.txt is opened. It is not trimmed, so a
    // lone line break counts as written.
    if (!flag || flag->isEmpty()) {
        outcome.status = GeocodeStatus::EmptyAnswer;
        return outcome;
    }
    // The time is taken once, so the rows of one answer share the same CHANGEDDT.
    return applyMatchFile(m_ctx.connection(Database::Zivavid), m_ctx.paths.progPath, m_theme, m_records,
                          sys::now(), m_progress);
}

}  // namespace zv::students
