/*
 * Readies the geocoder from the settings and answers questions about one address. PrepareGeocoder
 * must succeed first, since it sets m_streets, which prepared() tests for the other members here;
 * MatchAddress then yields the point that GetSchool and GetWALKZONE look up in polygon files. Each
 * of these four starts by setting the error text to "NA", and failWith turns exceptions into error
 * text, so a caller compares ErrorText with "NA" to learn whether the call went wrong.
 */
#include "web/netseek/netseek.h"

#include "web/netseek/shared_files.h"
#include "web/text.h"

#include "geo/street_network.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace zv::web {

namespace {

constexpr const char* Module = " of Module: clsNetseek.  ";

// A number as the settings write one: blanks around it allowed, nothing else beside it.
std::optional<double> numericValue(const std::string& text) {
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::nullopt;
    const std::size_t end = text.find_last_not_of(' ') + 1;
    const std::string number = text.substr(begin, end - begin);
    char* stop = nullptr;
    const double value = std::strtod(number.c_str(), &stop);
    // strtod must use up the whole text: " 80 " gives 80, but "80 %" stops early and counts as no
    // number. It also accepts "inf" and "nan", which isfinite turns away.
    if (stop != number.c_str() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string resolved(const std::string& path) {
    return sys::resolveCaseBlind(QString::fromStdString(path)).toStdString();
}

}  // namespace

// Not recursive: a member that holds it must not call another that takes it, so CreateStopLayer
// removes the old layer through removeLayer and not through DeleteStopLayer.
std::shared_mutex& clsNetseek::stopLayerLock() {
    static std::shared_mutex lock;
    return lock;
}

// Stores the message and also hands it back, so that a member returning text can fail in one
// statement.
std::string clsNetseek::fail(const char* member, const std::string& detail) {
    m_errorText = std::string("Error in Procedure: ") + member + Module + detail;
    return m_errorText;
}

// An Error keeps its own number and description; any other exception is reported under ErrDatabase
// with the text of what().
std::string clsNetseek::failWith(const char* member, const std::exception& e) {
    if (const auto* error = dynamic_cast<const Error*>(&e))
        return fail(member, "Error: " + std::to_string(error->number()) + ".  " +
                                withFullStop(error->description().toStdString()));
    return fail(member,
                std::string("Error: ") + std::to_string(ErrDatabase) + ".  " + withFullStop(e.what()));
}

bool clsNetseek::prepared(const char* member) {
    if (m_streets)
        return true;
    fail(member, "Error: 91.  The geocoder is not prepared.");
    return false;
}

// Throws when fileInFolder yields no path, so callers use it inside their try block.
std::string clsNetseek::layerPath(const std::string& name) const {
    const auto path =
        sys::fileInFolder(QString::fromStdString(ShapefileDirectory), QString::fromStdString(name));
    if (!path)
        throw Error(ErrBadFileName, QStringLiteral("Bad file name: %1").arg(QString::fromStdString(name)));
    return path->toStdString();
}

std::string clsNetseek::PrepareGeocoder() {
    constexpr const char* Member = "PrepareGeocoder";
    m_errorText = "NA";
    // Dropped first, so that after a failed attempt the instance counts as not prepared and does
    // not answer from the former streets.
    m_streets.reset();
    try {
        if (ShapefileDirectory.empty() ||
            !QFileInfo(QString::fromStdString(resolved(ShapefileDirectory))).isDir())
            return fail(Member, "dc.connected error, connecting to " + ShapefileDirectory);
        const std::string street_file = resolved(ShapefileDirectory + ShapefileName + ".shp");
        if (ShapefileName.empty() || !QFileInfo(QString::fromStdString(street_file)).isFile())
            return fail(Member, "Error finding geodataset, " + ShapefileDirectory + ShapefileName);
        if (!QFileInfo(QString::fromStdString(resolved(ESRIGeoPath + "us_addr.stn"))).isFile())
            return fail(Member, "Couldn't make the Standardizer Valid.");

        // Without zones the two zone field names stay empty, which also gives the network a cache
        // entry of its own in sharedStreets.
        const bool zones = UseZip == "Y";
        geo::StreetFields fields;
        fields.from_left = FromLeft;
        fields.to_left = ToLeft;
        fields.from_right = FromRight;
        fields.to_right = ToRight;
        fields.left_zone = zones ? LeftZone : "";
        fields.right_zone = zones ? RightZone : "";
        fields.street_name = StreetName;
        fields.pre_dir = PreDir;
        fields.street_type = StreetType;
        fields.suf_dir = SufDir;
        std::shared_ptr<const LoadedStreets> streets;
        // An Error from the load gets one fixed message; other exceptions go on to the outer
        // handler.
        try {
            streets = sharedStreets(street_file, fields);
        } catch (const Error&) {
            return fail(Member, "Cannot build geocoding index.");
        }
        // No street name to index: the name field is missing or empty throughout.
        if (std::none_of(streets->network.street_name.begin(), streets->network.street_name.end(),
                         [](const geo::StreetName& n) { return !n.name.empty(); }))
            return fail(Member, "Cannot add geocoding index.");
        if (zones) {
            const bool has_zones = std::any_of(streets->network.segment_zip_left.begin(),
                                               streets->network.segment_zip_left.end(),
                                               [](const std::string& z) { return !z.empty(); }) ||
                                   std::any_of(streets->network.segment_zip_right.begin(),
                                               streets->network.segment_zip_right.end(),
                                               [](const std::string& z) { return !z.empty(); });
            if (!has_zones)
                return fail(Member, "Cannot add geocoding index with zones.");
        }

        // Each setting only when it is a number; otherwise the geocoder keeps its own.
        m_settings = geo::GeocodeSettings{};
        // Clamped before rounding: "79.6" becomes 80, "150" becomes 100 and "-5" becomes 0.
        if (const auto v = numericValue(MinScore))
            m_settings.min_match_score = static_cast<int>(std::lround(std::clamp(*v, 0.0, 100.0)));
        if (const auto v = numericValue(Spelling))
            m_settings.spelling_sensitivity = static_cast<int>(std::lround(std::clamp(*v, 0.0, 100.0)));
        if (const auto v = numericValue(Offset))
            m_settings.offset = *v;
        if (const auto v = numericValue(Squeeze))
            m_settings.squeeze = *v;
        // The candidate threshold never lies above the match threshold: a MinScore of 5 brings it
        // down to 5 if it was higher.
        m_settings.min_candidate_score = std::min(m_settings.min_candidate_score, m_settings.min_match_score);
        // Set last, after the checks have passed, because a non-null m_streets is what marks the
        // instance as prepared.
        m_streets = std::move(streets);
    } catch (const std::exception& e) {
        return failWith(Member, e);
    }
    return m_errorText;
}

NetseekPoint clsNetseek::MatchAddress(const std::string& strAddress, const std::string& ZIP) {
    constexpr const char* Member = "MatchAddress";
    m_errorText = "NA";
    const NetseekPoint none{NotFoundCoordinate, NotFoundCoordinate};
    // Stays the answer of LastMatchStatus when the geocoder is not prepared or throws.
    m_lastStatus = geo::MatchStatus::NotFound;
    if (!prepared(Member))
        return none;
    try {
        const geo::GeocodeMatch match = geo::geocodeAddress(m_streets->geocoder, strAddress,
                                                            UseZip == "Y" ? ZIP : std::string(), m_settings);
        m_lastStatus = match.status;
        switch (match.status) {
            case geo::MatchStatus::Matched:
                return {match.position.x, match.position.y};
            // A tie gives no point, just as a failure does; LastMatchStatus and the error text
            // tell the two apart.
            case geo::MatchStatus::Tied:
                fail(Member, "Geocode Partial Success.");
                return none;
            case geo::MatchStatus::BelowMinimum:
            case geo::MatchStatus::NotFound:
                fail(Member, "Geocode Failed.");
                return none;
        }
    } catch (const std::exception& e) {
        failWith(Member, e);
    }
    return none;
}

std::string clsNetseek::GetSchool(const NetseekPoint& pt, const std::string& bndry) {
    constexpr const char* Member = "GetSchool";
    m_errorText = "NA";
    std::string answer = "Not Found";
    if (!prepared(Member))
        return answer;
    try {
        const auto layer = sharedPolygonLayer(layerPath(bndry));
        const auto inside = geo::polygonsContainingPoint(*layer, {pt[0], pt[1]});
        // Where polygons overlap, the first record returned decides. A point outside all of them
        // is no error: the answer is "Not Found" and the error text stays "NA".
        if (!inside.empty())
            answer = layer->codes[inside.front()];
    } catch (const std::exception& e) {
        failWith(Member, e);
        return "Not Found";
    }
    return answer;
}

// Tests every zone around the point, since zones may overlap and any of them may be the school's;
// codes are compared without regard to case. A failure gives "UNKNOWN", so that it is not taken
// for either answer.
std::string clsNetseek::GetWALKZONE(const NetseekPoint& pt, const std::string& WALKZONE,
                                    const std::string& SCHOOL) {
    constexpr const char* Member = "GetWALKZONE";
    m_errorText = "NA";
    std::string answer = "Eligible for Transport";
    if (!prepared(Member))
        return "UNKNOWN";
    try {
        const auto layer = sharedPolygonLayer(layerPath(WALKZONE));
        const std::string school = upper(SCHOOL);
        for (uint32_t record : geo::polygonsContainingPoint(*layer, {pt[0], pt[1]}))
            if (upper(layer->codes[record]) == school)
                answer = "Ineligible for Transport, Within the school's walkzone boundry.";
    } catch (const std::exception& e) {
        failWith(Member, e);
        return "UNKNOWN";
    }
    return answer;
}

}  // namespace zv::web
