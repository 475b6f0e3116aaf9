/*
 * Reads the rows that a request selects, places their addresses on the streets and leaves the
 * results as files. Arguments and columns are checked first, then the rows are reduced to parallel
 * lists of keys, addresses and zips, which are geocoded chunk by chunk. The result lines gather in
 * memory and are written only after the last chunk, so a request cancelled on the way leaves no
 * files.
 */
#include "mapdesk/requests/geocode_request.h"

#include "mapdesk/requests/data_source.h"
#include "mapdesk/requests/exchange_files.h"
#include "platform/maplink/map_reply.h"
#include "platform/system/error.h"

#include <QSet>

namespace zv::mapdesk {

namespace {
// Between two chunks the request reports progress and notices a closed link, so this size sets how
// often that happens.
constexpr qsizetype GeocodeChunk = 2000;

int scoreArgument(const QString& text, int fallback) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // A score of 85.5 becomes 86 and 130 becomes 100; text that is no number keeps the
    // installation's value.
    return ok ? static_cast<int>(std::lround(std::clamp(value, 0.0, 100.0))) : fallback;
}
}  // namespace

QString geocodeKeyColumn(const QString& kind) {
    const QString k = kind.trimmed();
    if (k.compare(u"Student", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("INT_STUID");
    }
    if (k.compare(u"Stop", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("STOPID");
    }
    if (k.compare(u"School", Qt::CaseInsensitive) == 0) {
        return QStringLiteral("SCHOOL");
    }
    return {};
}

QString csvKey(const QString& key) {
    if (!key.contains(u',') && !key.contains(u'"')) {
        return key;
    }
    QString quoted = key;
    // Inner quotes are doubled before the outer ones are added, so a"b becomes "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

void answerBatchGeocode(RequestContext& context, bool byParcel) {
    const maplink::MapRequest& r = context.request;
    // Arguments 0 to 9 are all read below.
    requireArguments(context, 10);
    const QString keyColumn = geocodeKeyColumn(r.text(5));
    if (keyColumn.isEmpty()) {
        throw Error(maplink::ErrWrongArguments, QStringLiteral("Unknown record kind: %1").arg(r.text(5)));
    }
    const QString folder = requestFolder(context.state.settings, r.text(3));
    const QString addressColumn = r.text(4).trimmed();
    const QString zipColumn = r.text(6).trimmed();
    // The scores come with the request; the place beside the street is the installation's.
    geo::GeocodeSettings settings = context.state.settings.geocoding;
    settings.spelling_sensitivity = scoreArgument(r.text(7), settings.spelling_sensitivity);
    settings.min_match_score = scoreArgument(r.text(8), settings.min_match_score);
    settings.min_candidate_score = scoreArgument(r.text(9), settings.min_candidate_score);

    // The shared pointer keeps this street map alive to the end, even if the state is given
    // another one.
    const std::shared_ptr<const StreetMap> streets = context.state.streets();
    const db::Rows rows = readSelection(context.state.settings, r.text(0), r.text(1), r.text(2));
    // An empty selection has no row to check; it still yields a Match.txt with just the header,
    // and the flag.
    if (!rows.empty()) {
        for (const QString& column : {keyColumn, addressColumn, zipColumn}) {
            if (!rows.front().has(column)) {
                throw Error(ErrDatabase, QStringLiteral("The selection has no column %1").arg(column));
            }
        }
    }

    // Each key once, the first row that carries it.
    QStringList keys;
    std::vector<std::string> addresses;
    std::vector<std::string> zips;
    QSet<QString> seen;
    for (const db::Row& row : rows) {
        const QString key = row.text(keyColumn).trimmed();
        // Rows without a key are dropped. The three lists grow together, so one index means the
        // same record in each of them.
        if (key.isEmpty() || seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        keys.push_back(key);
        addresses.push_back(row.text(addressColumn).trimmed().toStdString());
        zips.push_back(row.text(zipColumn).trimmed().toStdString());
    }

    QStringList lines{QStringLiteral("KEY,X,Y,MATCH")};
    const qsizetype total = keys.size();
    for (qsizetype first = 0; first < total; first += GeocodeChunk) {
        // The last chunk may be shorter: 4500 keys run as 2000, 2000 and 500.
        const qsizetype count = std::min(GeocodeChunk, total - first);
        const std::vector<std::string> chunkAddresses(addresses.begin() + first,
                                                      addresses.begin() + first + count);
        const std::vector<std::string> chunkZips(zips.begin() + first, zips.begin() + first + count);
        const std::vector<geo::GeocodeMatch> matches =
            geo::geocodeAddresses(streets->geocoder, chunkAddresses, chunkZips, settings, byParcel);
        // Here i counts within the chunk, as do matches and chunkAddresses, while keys needs first
        // + i.
        for (qsizetype i = 0; i < count; ++i) {
            const geo::GeocodeMatch& match = matches[static_cast<std::size_t>(i)];
            if (!match.matched || chunkAddresses[static_cast<std::size_t>(i)].empty()) {
                continue;
            }
            QString line = csvKey(keys[first + i]) + u',' + coordinateText(match.position.x) + u',' +
                           coordinateText(match.position.y);
            // A match at an intersection ends after Y. Any other match adds its address unquoted,
            // so commas in it turn into spaces to keep it one field.
            if (!match.intersection) {
                QString matched = QString::fromStdString(match.matched_address);
                matched.replace(u',', u' ');
                line += u',' + matched;
            }
            lines.push_back(line);
        }
        stopIfCancelled(context);
        context.events.progress(QStringLiteral("Locating addresses"), first + count, total);
    }

    // With no keys the loop never runs, and this is the only check before the files are written.
    stopIfCancelled(context);
    writeExchangeLines(exchangeFile(folder, QStringLiteral("Match.txt")), lines);
    writeDoneFlag(exchangeFile(folder, QStringLiteral("GeoDone.txt")));
    // The header is one of the lines, hence the 1 taken off.
    context.events.notice(QStringLiteral("Located %1 of %2 addresses").arg(lines.size() - 1).arg(total));
}

}  // namespace zv::mapdesk
