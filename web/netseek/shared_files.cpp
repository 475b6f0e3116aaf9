/*
 * Loads street networks, polygon layers and stop layers through one cache template. Each of the
 * three public functions keeps a static FileCache of its own and passes get() a key, the path
 * whose files are stamped and a loader that runs on a miss. A changed stamp leads to a new load,
 * and the shared pointers handed out earlier keep the older copy alive. A loader that throws
 * leaves the cache as it was.
 */
#include "web/netseek/shared_files.h"

#include "platform/system/error.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <system_error>

namespace zv::web {

namespace {

// What tells one state of a shapefile from another: its main and attribute files' times and sizes.
struct FileStamp {
    std::filesystem::file_time_type shp_time{}, dbf_time{};
    std::uintmax_t shp_size = 0, dbf_size = 0;
    bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const std::string& shp_path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    FileStamp stamp;
    fs::path shp(shp_path);
    // A name without extension stands for the whole shapefile: "zone" is stamped by zone.shp and
    // zone.dbf.
    if (shp.extension().empty())
        shp += ".shp";
    // Errors go to ec and do not throw: a missing file still gives a stamp, made of the library's
    // failure values for time and size, and the loader is left to report it.
    stamp.shp_time = fs::last_write_time(shp, ec);
    stamp.shp_size = fs::file_size(shp, ec);
    fs::path dbf = shp;
    dbf.replace_extension(".dbf");
    stamp.dbf_time = fs::last_write_time(dbf, ec);
    stamp.dbf_size = fs::file_size(dbf, ec);
    return stamp;
}

// Entries are replaced and never removed, so the latest copy for each key stays in memory.
template <class T>
class FileCache {
public:
    std::shared_ptr<const T> get(const std::string& key, const std::string& shp_path,
                                 const std::function<std::shared_ptr<const T>()>& load) {
        // Taken before loading: if the file changes while it is read, the entry carries the old
        // stamp and the next request loads again.
        const FileStamp stamp = stampOf(shp_path);
        {
            std::lock_guard lock(m_mutex);
            if (auto it = m_entries.find(key); it != m_entries.end() && it->second.stamp == stamp)
                return it->second.value;
        }
        // One reader a file at a time: requests that arrive meanwhile wait for its result.
        std::lock_guard loading(m_loading);
        {
            // Looks again, because a request that waited for m_loading may find that the one
            // before it has stored the result.
            std::lock_guard lock(m_mutex);
            if (auto it = m_entries.find(key); it != m_entries.end() && it->second.stamp == stamp)
                return it->second.value;
        }
        // Runs without m_mutex, so entries already in memory can be handed out while a file is
        // read.
        std::shared_ptr<const T> value = load();
        std::lock_guard lock(m_mutex);
        m_entries[key] = {stamp, value};
        return value;
    }

private:
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const T> value;
    };
    // m_mutex guards m_entries and is held briefly; m_loading lets one load run at a time in this
    // cache, whatever the key. m_mutex is taken inside m_loading, never the other way round.
    std::mutex m_mutex, m_loading;
    std::map<std::string, Entry> m_entries;
};

// A field added to StreetFields belongs here too, or two settings that differ in it would share an
// entry. The bars keep "A", "BC" apart from "AB", "C".
std::string fieldsKey(const geo::StreetFields& f) {
    return f.from_left + "|" + f.to_left + "|" + f.from_right + "|" + f.to_right + "|" + f.left_zone + "|" +
           f.right_zone + "|" + f.street_name + "|" + f.pre_dir + "|" + f.street_type + "|" + f.suf_dir;
}

std::string fieldText(const geo::ShapeTable& table, std::size_t record, int field) {
    return std::string(geo::shapeValue(table, record, field));
}

}  // namespace

std::shared_ptr<const LoadedStreets> sharedStreets(const std::string& shp_path,
                                                   const geo::StreetFields& fields) {
    static FileCache<LoadedStreets> cache;
    return cache.get(shp_path + "\n" + fieldsKey(fields), shp_path, [&] {
        auto loaded = std::make_shared<LoadedStreets>();
        loaded->network = geo::loadStreetNetwork(shp_path, fields);
        // Built from the network already in its final place; the two are then kept and released
        // together.
        loaded->geocoder = geo::buildGeocoder(loaded->network);
        return std::shared_ptr<const LoadedStreets>(std::move(loaded));
    });
}

std::shared_ptr<const geo::PolygonLayer> sharedPolygonLayer(const std::string& shp_path) {
    static FileCache<geo::PolygonLayer> cache;
    return cache.get(shp_path, shp_path, [&] {
        return std::make_shared<const geo::PolygonLayer>(geo::loadPolygonLayer(shp_path, "SCHOOL"));
    });
}

std::shared_ptr<const StopLayer> sharedStopLayer(const std::string& shp_path) {
    static FileCache<StopLayer> cache;
    return cache.get(shp_path, shp_path, [&] {
        const geo::ShapeTable table = geo::readShapefile(shp_path);
        if (table.kind != geo::ShapeKind::Point)
            throw Error(ErrBadFileName,
                        QStringLiteral("%1 holds no points.").arg(QString::fromStdString(shp_path)));
        const auto field = [&](const char* name) { return geo::findShapeField(table, name); };
        const int stop_id = field("STOPID"), address = field("ADDR1"), ride_kind = field("RIDEKIND"),
                  stop_time = field("STOPTIME"), run = field("RUN"), pick_up = field("PICKUP"),
                  vehicle = field("VEHICLE"), school = field("SCHOOL"), description = field("STOPDESC");
        // The look-up writes every one of them; without them (an attribute table deleted or not yet
        // in place) no stop could pass the school and trip-type tests, and the search would answer
        // that none are near.
        for (const int f :
             {stop_id, address, ride_kind, stop_time, run, pick_up, vehicle, school, description})
            if (f < 0)
                throw Error(
                    ErrBadFileName,
                    QStringLiteral("%1 has lost its stop attributes").arg(QString::fromStdString(shp_path)));
        auto layer = std::make_shared<StopLayer>();
        std::vector<StopFeature>* features = &layer->features;
        const std::size_t records = geo::shapeRecordCount(table);
        features->reserve(records);
        for (std::size_t r = 0; r < records; ++r) {
            if (table.record_first_part[r] == table.record_first_part[r + 1])
                continue;  // a null shape lies nowhere
            StopFeature f;
            // From the record to its first part, and from there to that part's first point.
            f.point = table.points[table.part_first_point[table.record_first_part[r]]];
            f.stop_id = fieldText(table, r, stop_id);
            f.address = fieldText(table, r, address);
            f.ride_kind = fieldText(table, r, ride_kind);
            f.stop_time = fieldText(table, r, stop_time);
            f.run = fieldText(table, r, run);
            const std::string pick = fieldText(table, r, pick_up);
            // Any other value, an empty one included, makes the stop a drop-off.
            f.pick_up = pick == "1" || pick == "T" || pick == "t" || pick == "Y" || pick == "y";
            f.vehicle = fieldText(table, r, vehicle);
            f.school = fieldText(table, r, school);
            f.description = fieldText(table, r, description);
            features->push_back(std::move(f));
        }
        // Equal X values are allowed: 5, 3, 3, 1 counts as descending, 5, 3, 4 does not.
        // ExecuteSearch may bisect on X only when this holds.
        layer->x_descending =
            std::is_sorted(features->begin(), features->end(),
                           [](const StopFeature& a, const StopFeature& b) { return a.point.x > b.point.x; });
        return std::shared_ptr<const StopLayer>(std::move(layer));
    });
}

}  // namespace zv::web
