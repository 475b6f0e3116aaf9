// The stop layer: the district's scheduled regular stops as a point file in the map folder, one
// feature a stop and trip type, and the search for those near a point.

#include "web/netseek/netseek.h"
#include "web/netseek/shared_files.h"
#include "web/routing_file.h"

#include "geo/shapefile.h"
#include "platform/system/error.h"
#include "platform/system/files.h"

#include <SQLiteCpp/Statement.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

namespace zv::web {

namespace {

// The main file comes first because removeLayer deletes in this order. The list used for renaming
// in CreateStopLayer has it last.
constexpr const char* Extensions[] = {".shp", ".shx", ".dbf", ".prj"};

bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

std::string trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A text cut to its field's width, on a whole UTF-8 character.
std::string fitted(std::string text, std::size_t width) {
    if (text.size() <= width)
        return text;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to where that
    // character starts. For "abcé", five bytes, and a width of 4, byte 4 is the second half of é,
    // so the cut moves to 3 and "abc" is left.
    std::size_t end = width;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

// A home stop is described "<last name>, <first name> ID#<student number>": it names a child and
// never goes on the public layer.
bool isHomeStop(const std::string& description) {
    return description.find(" ID#") != std::string::npos;
}

// The layer's files, existing ones found without regard to case.
std::vector<std::string> layerFiles(const std::string& folder, const std::string& name) {
    std::vector<std::string> files;
    for (const char* extension : Extensions) {
        const auto path =
            sys::fileInFolder(QString::fromStdString(folder), QString::fromStdString(name + extension));
        if (path)
            files.push_back(path->toStdString());
    }
    return files;
}

// One file is enough, so that a partial layer is also found and cleared before a build.
bool layerExists(const std::string& folder, const std::string& name) {
    const auto files = layerFiles(folder, name);
    return std::any_of(files.begin(), files.end(),
                       [](const std::string& f) { return std::filesystem::exists(f); });
}

// Removes whatever files of a layer are there, the main file first: a layer without it is no layer
// to anyone who looks. A file already gone is no failure. False when there was none to remove.
// Throws zv::Error when a file stays.
bool removeLayer(const std::string& folder, const std::string& name) {
    bool removed = false;
    for (const std::string& file : layerFiles(folder, name)) {
        std::error_code ec;
        // remove returns false without an error when the file is not there. Any other error ends
        // the loop, and the files after it are not tried.
        if (std::filesystem::remove(file, ec))
            removed = true;
        else if (ec && ec != std::errc::no_such_file_or_directory)
            throw Error(ErrPermissionDenied, QString::fromStdString(ec.message()));
    }
    return removed;
}

}  // namespace

std::string twelveHourTime(const std::string& stored) {
    std::string time = trimmed(stored);
    if (const std::size_t t = time.find_first_of("T "); t != std::string::npos && time.find('-') < t)
        time = time.substr(t + 1);  // a date before the time
    int hour = 0, minute = 0, second = 0;
    char rest = 0;
    // The count tells the form: 2 is a time without seconds, which stay 0, 3 has them, and 4 means
    // that text follows, as in "7:35:00 AM", which is then returned unchanged.
    const int read = std::sscanf(time.c_str(), "%d:%d:%d%c", &hour, &minute, &second, &rest);
    if (read < 2 || read > 3 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        return stored;
    // Hours 0 and 12 both show as 12: "00:05:00" becomes "12:05:00 AM" and "13:05:00" becomes
    // "1:05:00 PM".
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d:%02d %s", shown, minute, second, hour < 12 ? "AM" : "PM");
    return text;
}

std::string stopLine(const std::string& show, const std::string& stopTime, const std::string& address,
                     const std::string& description, const std::string& vehicle) {
    std::string time = "Time is Not Available";
    if (!stopTime.empty()) {
        // Drops the seconds by position: hours and minutes from the front, the blank and AM or PM
        // from the last three characters. "7:35:00 AM" has its colon at 1, so 4 characters and "
        // AM" give "7:35 AM"; "12:05:00 PM" takes 5 and gives "12:05 PM".
        const std::size_t colon = stopTime.find(':');
        const std::size_t head = colon == 1 ? 4 : 5;
        time = stopTime.substr(0, std::min(head, stopTime.size())) +
               (stopTime.size() >= 3 ? stopTime.substr(stopTime.size() - 3) : stopTime);
    }
    const std::string shown_address = isBlank(address) ? "Not Available" : address;
    const std::string shown_description = isBlank(description) ? "Not Available" : description;
    const std::string bus = isBlank(vehicle) ? "" : "Bus #" + vehicle;
    const std::string mode = upper(show);
    if (mode == "BOTH")
        return time + " - " + shown_address + " (" + shown_description + ") " + ", " + bus;
    if (mode == "ADDR")
        return time + " - " + shown_address + ", " + bus;
    return time + " - " + shown_description + ", " + bus;
}

// An error counts as not whole, so the answer is false and nothing is thrown. Before
// PrepareGeocoder has succeeded the units are unknown and no projection file is asked for.
bool clsNetseek::StopLayerIsWhole() const {
    try {
        std::shared_lock lock(stopLayerLock());
        // The build writes a projection file only beside streets in degrees.
        const bool projected = m_streets && m_streets->network.units == geo::MapUnits::Degrees;
        for (const char* extension : Extensions) {
            if (!projected && std::string_view(extension) == ".prj")
                continue;
            const auto path =
                sys::fileInFolder(QString::fromStdString(ShapefileDirectory),
                                  QString::fromStdString(StopLayerName + std::string(extension)));
            if (!path || !QFileInfo(*path).isFile())
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Finding no file to delete is reported in the error text; a successful delete leaves that text as
// it was.
void clsNetseek::DeleteStopLayer(const std::string& lyrName) {
    try {
        std::unique_lock lock(stopLayerLock());
        if (!removeLayer(ShapefileDirectory, lyrName))
            m_errorText = "Unable to delete stop layer, " + lyrName;
    } catch (const std::exception& e) {
        failWith("DeleteStopLayer", e);
    }
}

// Builds the layer under a temporary name and then renames it into place. The trace grows by a
// phrase ahead of the main steps, so the text returned on failure shows how far the build came.
// Both outcomes return text: a failure starts with "ERROR in Procedure", a success with the trace
// itself.
std::string clsNetseek::CreateStopLayer(const std::string& DataPath) {
    m_errorText = "NA";
    std::string trace = "**about to define DESC**";
    const std::string prefix = "ERROR in Procedure: CreateStopLayer of Module: clsNetseek.  ";
    const auto failed = [&](const std::string& detail) {
        m_errorText = prefix + detail;
        return m_errorText;
    };
    if (!prepared("CreateStopLayer"))
        return failed(trace);
    std::string temp_base;
    try {
        using T = geo::ShapeFieldType;
        geo::ShapeTable table;
        table.kind = geo::ShapeKind::Point;
        // Names, types and the values appended for each row correspond by position, eleven of
        // each, so a change to one needs the same change to the others. sharedStopLayer finds the
        // fields by these names and refuses a layer that lacks one it reads.
        table.field_names = {"STOPID", "XPOS",   "YPOS",    "ADDR1",  "RIDEKIND", "STOPTIME",
                             "RUN",    "PICKUP", "VEHICLE", "SCHOOL", "STOPDESC"};
        const std::vector<T> types = {T::Text, T::Number,  T::Number, T::Text, T::Text, T::Text,
                                      T::Text, T::Integer, T::Text,   T::Text, T::Text};
        // StopLayerIsWhole makes the same test on the units, so the two must change together.
        table.projection = m_streets->network.units == geo::MapUnits::Degrees
                               ? geo::projectionTextOfMapUnits(geo::MapUnits::Degrees)
                               : std::string();

        trace += "**look for geodataset, if exists delete**";
        // One build at a time, and no search reads the layer while it is replaced.
        std::unique_lock lock(stopLayerLock());
        // Whatever is left of a layer goes, whole or in part; only a file that stays is a failure.
        if (layerExists(ShapefileDirectory, StopLayerName)) {
            try {
                removeLayer(ShapefileDirectory, StopLayerName);
            } catch (const std::exception&) {
                return failed(std::string("Unable to delete stop layer, ") + StopLayerName);
            }
        }

        trace += "**about to addgeodataset**";
        static std::atomic<int> serial{0};
        // The process number separates the builds of several processes, the counter those within
        // one, so that no two write to the same files.
        temp_base = layerPath(std::string(StopLayerName) + ".tmp" + std::to_string(::getpid()) + "-" +
                              std::to_string(++serial));

        trace += "**about to set layr to geodataset**";
        trace += "**openning routing connection**";
        // No separator is added, so DataPath has to end with one. The connection is declared
        // before the query and so outlives it, as the statement needs.
        const auto db = openRoutingFile(DataPath + "zivavid.mdb");

        trace += "**openning rs**";
        // A stop comes once for each of its STOP_RIDEKIND rows that has a ride kind and a run; the
        // left join keeps a run without a route, with a null vehicle. The descending XPOS is what
        // lets sharedStopLayer set x_descending and ExecuteSearch look at a band only.
        SQLite::Statement query(
            *db,
            "SELECT STOP.STOPID, STOP.SCHOOL, STOP.ADDR1, STOP_RIDEKIND.RIDEKIND, STOP_RIDEKIND.RUN, "
            "STOP_RIDEKIND.TIME_AT_STOP, STOP.XPOS, STOP.YPOS, ROUTE.VEHICLE, RUN.PICKUP, STOP.DESCRIPTION, "
            "RIDEKIND.CATEGORY FROM RIDEKIND INNER JOIN STOP_RIDEKIND ON RIDEKIND.RIDEKIND = "
            "STOP_RIDEKIND.RIDEKIND "
            "INNER JOIN STOP ON STOP.INT_STOPID = STOP_RIDEKIND.INT_STOPID "
            "INNER JOIN RUN ON STOP_RIDEKIND.RUN = RUN.RUN "
            "LEFT JOIN ROUTE ON ROUTE.INT_ROUTEID = RUN.INT_ROUTEID "
            "WHERE STOP.ACTIVE = 1 AND STOP.STOPTYPE = 'REGULAR' ORDER BY STOP.XPOS DESC");

        trace += "**add data to layer**";
        while (query.executeStep()) {
            // A stop without both coordinates lies nowhere.
            if (query.getColumn(6).isNull() || query.getColumn(7).isNull())
                continue;
            const std::string description = columnText(query.getColumn(10));
            // Tested on the full text, before fitted cuts it to 100 bytes and could cut off the
            // mark.
            if (isHomeStop(description))
                continue;
            const double x = query.getColumn(6).getDouble();
            const double y = query.getColumn(7).getDouble();
            if (!std::isfinite(x) || !std::isfinite(y))
                continue;
            // getInt gives 0 for a null, and 0 is one of the pick-up categories below; -1 keeps a
            // ride kind without a category among the drop-offs.
            const int category = query.getColumn(11).isNull() ? -1 : query.getColumn(11).getInt();
            char xs[32], ys[32];
            std::snprintf(xs, sizeof xs, "%.6f", x);
            std::snprintf(ys, sizeof ys, "%.6f", y);
            const std::string time = columnText(query.getColumn(5));
            geo::appendShapeRecord(
                table, {{{x, y}}},
                {fitted(columnText(query.getColumn(0)), 16), xs, ys,
                 fitted(columnText(query.getColumn(2)), 100), fitted(columnText(query.getColumn(3)), 20),
                 fitted(time.empty() ? "" : twelveHourTime(time), 20),
                 fitted(trimmed(columnText(query.getColumn(4))), 20),
                 category == 0 || category == 2 ? "1" : "0", fitted(columnText(query.getColumn(8)), 20),
                 fitted(columnText(query.getColumn(1)), 30), fitted(description, 100)});
        }
        geo::writeShapefile(temp_base, table, types);

        trace += "**closing rs**";
        // The parts take their places first and the main file last: until it is there, nobody
        // sees a layer, and after it the layer is whole.
        const std::string final_base = layerPath(StopLayerName);
        // A projection file is there only for a map in degrees, hence the test for existence. If a
        // rename fails, the parts already moved stay behind without a main file and the next build
        // clears them.
        for (const char* extension : {".shx", ".dbf", ".prj", ".shp"}) {
            const std::string from = temp_base + extension;
            if (!std::filesystem::exists(from))
                continue;
            std::filesystem::rename(from, final_base + extension);
        }
        temp_base.clear();
    } catch (const std::exception&) {
        if (!temp_base.empty())
            for (const char* extension : Extensions) {
                std::error_code ec;
                std::filesystem::remove(temp_base + extension, ec);
            }
        return failed(trace);
    }
    m_errorText = trace + "**add data to layer**";
    return m_errorText;
}

// Returns the last used index of each list, pick-ups first, or "ERROR": three pick-ups and no
// drop-offs give "2,-1". The lines themselves are read through PUStops and DOStops. Stops pass
// three tests in turn: distance, school and ride kind.
std::string clsNetseek::ExecuteSearch(const NetseekPoint& pt, const std::string& strSearchDist,
                                      const std::string& sName, const std::string& strSCHOOL, bool,
                                      const std::vector<std::string>& strRIDEKINDS, int i) {
    try {
        if (!m_streets)
            throw Error(91, QStringLiteral("The geocoder is not prepared"));
        char* end = nullptr;
        const std::string distance_text = trimmed(strSearchDist);
        const double distance = std::strtod(distance_text.c_str(), &end);
        if (distance_text.empty() || end != distance_text.c_str() + distance_text.size() ||
            !std::isfinite(distance))
            throw Error(ErrTypeMismatch, QStringLiteral("Type mismatch"));
        // i is how many entries from the front of strRIDEKINDS count, so it may equal the size; 0
        // lets no stop through.
        if (i < 0 || static_cast<std::size_t>(i) > strRIDEKINDS.size())
            throw Error(9, QStringLiteral("Subscript out of range"));
        std::shared_ptr<const StopLayer> layer;
        {
            // Held only while the layer is fetched. The search then works on the copy in memory,
            // which the shared pointer keeps even if the layer is replaced.
            std::shared_lock lock(stopLayerLock());
            layer = sharedStopLayer(layerPath(sName + ".shp"));
        }
        // In file order. A layer written by X from east to west is searched in its band of X only.
        const std::vector<StopFeature>& features = layer->features;
        auto first = features.begin(), last = features.end();
        if (layer->x_descending && distance >= 0) {
            // Both bisections rely on X falling from front to back. With X values 9, 7, 5, 3, a
            // point at 6 and a distance of 1.5, the first skips 9 (above 7.5), the second stops
            // before 3 (below 4.5), and 7 and 5 go on to the circle test.
            first = std::partition_point(first, last,
                                         [&](const StopFeature& f) { return f.point.x > pt[0] + distance; });
            last = std::partition_point(first, last,
                                        [&](const StopFeature& f) { return f.point.x >= pt[0] - distance; });
        }
        std::vector<const StopFeature*> near;
        const double limit = distance * distance;
        for (auto f = first; f != last; ++f) {
            const double dx = f->point.x - pt[0], dy = f->point.y - pt[1];
            if (dx * dx + dy * dy <= limit)
                near.push_back(&*f);
        }
        int pick_ups = 0, drop_offs = 0;
        if (!near.empty()) {
            // Sized before the school and ride-kind tests, for the case that every near stop lands
            // in one list; slots left over stay empty, and the returned indexes tell where the
            // lines end.
            m_puStops.assign(near.size() + 1, std::string());
            m_doStops.assign(near.size() + 1, std::string());
        }
        const std::string school = upper(trimmed(strSCHOOL));
        for (const StopFeature* f : near) {
            const std::string stop_school = isBlank(f->school) ? "Not Available" : trimmed(f->school);
            const std::string ride_kind = isBlank(f->ride_kind) ? "Not Available" : f->ride_kind;
            // A stop without a school is offered to every school.
            if (stop_school != "Not Available" && upper(stop_school) != school)
                continue;
            // The comparison is exact, case included; a blank ride kind passes only if "Not
            // Available" is among the first i entries.
            if (std::find(strRIDEKINDS.begin(), strRIDEKINDS.begin() + i, ride_kind) ==
                strRIDEKINDS.begin() + i)
                continue;
            const std::string line =
                stopLine(ShowStopDescAddrBoth, f->stop_time, f->address, f->description, f->vehicle);
            if (f->pick_up)
                m_puStops[static_cast<std::size_t>(pick_ups++)] = line;
            else
                m_doStops[static_cast<std::size_t>(drop_offs++)] = line;
        }
        return std::to_string(pick_ups - 1) + "," + std::to_string(drop_offs - 1);
    } catch (const std::exception& e) {
        failWith("ExecuteSearch", e);
        return "ERROR";
    }
}

}  // namespace zv::web
