#pragma once
// The geocoding answer of the map, as rules over plain structs: the themes, the result file
// `Match.txt` split into lines, and the plan that says which selected record gets which position
// and which loses its position. Nothing here touches a database or a window.

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <optional>
#include <vector>

namespace zv::students {

// The kind of record geocoded; any other theme text means Schools.
enum class GeocodeTheme { Students, Stops, Schools };

GeocodeTheme geocodeTheme(const QString& text);
QString themeText(GeocodeTheme theme);   // "Students", "Stops", "Schools"
QString recordKind(GeocodeTheme theme);  // "Student", "Stop", "School": the map's argument
QString keyColumn(GeocodeTheme theme);   // INT_STUID, STOPID, SCHOOL

// One line of Match.txt after the header: key, x, y and the rest (the matched address, empty for
// a street intersection). A field that is not a number leaves its coordinate empty.
struct MatchLine {
    QString key;
    std::optional<double> x;
    std::optional<double> y;
    QString rest;

    bool located() const { return x.has_value() && y.has_value(); }
    bool intersection() const { return rest.trimmed().isEmpty(); }
};

// The lines of Match.txt, its header skipped. A key in double quotes may hold commas. Empty lines
// are passed over. Throws zv::Error when a line has fewer than two commas.
std::vector<MatchLine> parseMatchFile(const QByteArray& content);

// One selected record: its key as the map writes it, what identifies its row for the update, and
// (stops) whether it may only be served on the right side.
struct GeocodeRecord {
    QString key;
    QVariantList identity;
    bool rightSide = false;
};

// Keys compare as the database compares codes: trimmed, without regard to case; a student's key
// is a whole number.
bool sameKey(GeocodeTheme theme, const QString& a, const QString& b);

struct LocatedRecord {
    std::size_t record;  // index into the records
    double x = 0;
    double y = 0;
};

struct GeocodePlan {
    std::vector<LocatedRecord> located;  // each record at most once: its last numeric line
    std::vector<std::size_t> emptied;    // records without a numeric line lose their position
    bool rightSideIntersection = false;  // a right-side-only stop located at an intersection
    std::optional<QString> foreignKey;   // a key that is in no record: the whole answer is refused

    bool allLocated() const { return emptied.empty() && !foreignKey; }
};

// Matches the lines to the records. A foreign key refuses the whole answer (nothing located,
// nothing emptied).
GeocodePlan planGeocode(GeocodeTheme theme, const std::vector<GeocodeRecord>& records,
                        const std::vector<MatchLine>& lines);

}  // namespace zv::students
