/*
 * Cuts a map pick's clipboard text into its fields and starts the two-request chain that lets the
 * user make such a pick, with the clipboard as the only thing that joins the two halves.
 */
#include "students/map/map_pick.h"

#include <QClipboard>
#include <QGuiApplication>

#include "foundation/lookups/getters.h"
#include "platform/maplink/map_chain.h"

namespace zv::students {

namespace {

std::optional<double> number(const QString& field) {
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

std::optional<MapPick> parseMapPick(const QString& clipboardText) {
    const qsizetype b1 = clipboardText.indexOf(u'|');
    // A missing bar gives -1, which is carried forward, so the one test of b3 covers all three.
    // "12 Oak St|500.5|1200|" gives b1 = 9, b2 = 15 and b3 = 20, hence "500.5" and "1200".
    const qsizetype b2 = b1 < 0 ? -1 : clipboardText.indexOf(u'|', b1 + 1);
    const qsizetype b3 = b2 < 0 ? -1 : clipboardText.indexOf(u'|', b2 + 1);
    if (b3 < 0) {
        return std::nullopt;
    }
    MapPick pick;
    pick.address = clipboardText.left(b1);
    pick.xText = clipboardText.mid(b1 + 1, b2 - b1 - 1);
    pick.yText = clipboardText.mid(b2 + 1, b3 - b2 - 1);
    const auto x = number(pick.xText);
    const auto y = number(pick.yText);
    if (!x || !y) {
        return std::nullopt;
    }
    pick.x = *x;
    pick.y = *y;
    return pick;
}

maplink::MapChain& FindAddr(AppContext& ctx, maplink::MapLink& link) {
    // Emptied before the requests go out, so that a text left from an earlier pick is not taken
    // for the new one.
    if (QGuiApplication::clipboard() != nullptr) {
        QGuiApplication::clipboard()->clear();
    }
    const lookups::GeocodeParams params = lookups::GetDistrictGEOCODE_PARAMS(ctx);
    using maplink::MapArgument;
    auto* chain = new maplink::MapChain(link);
    chain->then({QStringLiteral("ShowMap"), {MapArgument::ofText(ctx.paths.dataPath)}, false})
        .then({params.byParcel ? QStringLiteral("FindAddr_Parcel_Open") : QStringLiteral("FindAddr_Open"),
               {},
               false});
    chain->start();
    return *chain;
}

}  // namespace zv::students
