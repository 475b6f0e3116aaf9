/*
 * Sorts runs into time zones, counts them by group and turns the result into chart rows, bands and
 * legends. Zones and code lists must be filled first, then clearRuns sizes the counters to them,
 * and addRun places and counts one run at a time. The drawing functions only read that shared
 * TimeLineData, so they can be called repeatedly between changes. Two conventions hold it
 * together: the last zone and the last entry of each code list are the catch-alls, and counters
 * are indexed by the positions in those lists. Bars carry a run id, which runIndex resolves back
 * to a run.
 */
#include "runs/timeline/timeline_model.h"

#include <algorithm>

#include "platform/system/texts.h"
#include "platform/ui/colours.h"
#include "runs/rules/time_of_day.h"

namespace zv::runs::timeline {

namespace {

// 86399, that is 23:59:59, so the catch-all zone ends within the day and not on the next midnight.
constexpr int LastSecondOfDay = 24 * 60 * 60 - 1;

// Maps an empty or all-blank code to the single blank that is the catch-all's key, so a run
// without a school is counted under the catch-all school.
QString normalisedKey(const QString& code) {
    const QString trimmed = code.trimmed();
    return trimmed.isEmpty() ? QStringLiteral(" ") : trimmed;
}

// The cells are indexed [group][zone] without a bounds check, so the counters must be built anew
// whenever the list or the number of zones changes.
GroupCounters emptyCounters(const CodeList& list, std::size_t zones) {
    GroupCounters counters;
    counters.total.assign(list.entries.size(), 0);
    counters.cells.assign(list.entries.size(), std::vector<Cell>(zones));
    return counters;
}

// Needs run.zone to be set already. The total includes runs without times, because a Cell counts
// them too.
void count(GroupCounters& counters, const CodeList& list, const QString& code, const TimeLineRun& run) {
    const std::optional<int> group = list.find(code);
    if (!group) {
        return;
    }
    const auto g = static_cast<std::size_t>(*group);
    ++counters.total[g];
    counters.cells[g][static_cast<std::size_t>(run.zone)].add(run.startMinute, run.endMinute);
}

QString vehiclesText(const QString& text, int sum) {
    return text + QStringLiteral("   (") + text::numberWithSign(sum) + QStringLiteral(" Vehicles)");
}

// Written as zone + 1 because size() is unsigned and size() - 1 would wrap on an empty list. With
// four zones, index 3 is the catch-all and the one that can be hidden.
bool zoneShown(const TimeLineData& data, std::size_t zone, bool hideNoZone) {
    return !hideNoZone || zone + 1 < data.zones.size();
}

// A group's row: a bar for every shown zone that holds its runs, and its runs counted in the text.
ui::ScheduleRow groupRow(const TimeLineData& data, const QString& text, const std::vector<Cell>& cells,
                         bool hideNoZone) {
    ui::ScheduleRow row;
    int sum = 0;
    for (std::size_t z = 0; z < cells.size() && z < data.zones.size(); ++z) {
        const Cell& cell = cells[z];
        if (cell.count == 0) {
            continue;
        }
        // Added before the test for visibility, so the number in the text stays the same when the
        // catch-all zone is hidden, and it includes runs that have no times and hence no bar.
        sum += cell.count;
        if (zoneShown(data, z, hideNoZone) && cell.timed) {
            row.bars.push_back({.startMinute = cell.earliest,
                                .endMinute = cell.latest,
                                .colour = data.zones[z].colour,
                                .text = text::numberWithSign(cell.count),
                                .data = barValue(BarKind::Summary),
                                .movable = false,
                                .textBeside = true});
        }
    }
    row.cells = {vehiclesText(text, sum)};
    return row;
}

// The catch-all's key is a blank and would leave the row without a visible name, so it gets the
// caption of the view instead.
QString labelOf(const CodeList& list, std::size_t entry, const QString& catchAllLabel) {
    return static_cast<int>(entry) == list.catchAll() ? catchAllLabel : list.entries[entry].key;
}

// With everyGroup set, groups without runs keep their row, showing a zero count and no bars.
// Otherwise the total over all zones decides, so a group whose runs are all in a hidden zone still
// gets a row.
ChartContent groupSummary(const TimeLineData& data, const CodeList& list, const GroupCounters& counters,
                          const QString& column, const QString& catchAllLabel, bool everyGroup,
                          bool hideNoZone) {
    ChartContent content{{{column, 100}}, {}};
    for (std::size_t g = 0; g < list.entries.size(); ++g) {
        if (!everyGroup && counters.total[g] == 0) {
            continue;
        }
        content.rows.push_back(
            groupRow(data, labelOf(list, g, catchAllLabel), counters.cells[g], hideNoZone));
    }
    return content;
}

ui::ScheduleRow headingRow(const QString& text) {
    ui::ScheduleRow row;
    row.cells = {text};
    row.heading = true;
    row.background = HeadingColour;
    row.text = ui::readableTextOn(HeadingColour);
    return row;
}

}  // namespace

// Only the searched code is normalised here; the entries' keys must already be trimmed, with a
// single blank for none. The first match wins, and an unknown code yields no index, which callers
// treat differently from the catch-all.
std::optional<int> CodeList::find(const QString& code) const {
    const QString key = normalisedKey(code);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].key.compare(key, Qt::CaseInsensitive) == 0) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

// A run lacking either time raises the count but leaves the span alone. Runs of 420 to 450 and 400
// to 430 minutes give 400 to 450; a third without an end makes the count 3 and changes nothing
// else.
void Cell::add(std::optional<int> start, std::optional<int> end) {
    ++count;
    if (!start || !end) {
        return;
    }
    // The first timed run sets the span outright, since the initial zeros would otherwise win
    // every comparison for the earliest minute.
    if (!timed) {
        earliest = *start;
        latest = *end;
        timed = true;
        return;
    }
    earliest = std::min(earliest, *start);
    latest = std::max(latest, *end);
}

std::vector<Zone> zonesWithCatchAll(std::vector<Zone> zones, QColor catchAllColour) {
    // zoneOfRun takes the first zone that fits and so depends on this order. Zones equal in both
    // times keep the order they came in.
    std::stable_sort(zones.begin(), zones.end(), [](const Zone& a, const Zone& b) {
        return a.endSeconds != b.endSeconds ? a.endSeconds < b.endSeconds : a.startSeconds < b.startSeconds;
    });
    Zone catchAll;
    catchAll.name = NoTimeZone;
    // Read after the sort, when back() is the zone with the latest end. Zones ending at 32400 and
    // 54000 give a catch-all from 54000 to 86399; without any zones it covers the whole day.
    catchAll.startSeconds = zones.empty() ? 0 : zones.back().endSeconds;
    catchAll.endSeconds = LastSecondOfDay;
    catchAll.colour = std::move(catchAllColour);
    zones.push_back(std::move(catchAll));
    return zones;
}

// The list must already end with the catch-all, whose index is the answer when nothing else fits.
// Starts are not looked at: with zones ending at 32400 and 54000, a run ending at 32400 gets zone
// 0, one ending at 32401 gets zone 1 even if that zone starts later, and one ending at 54001 gets
// the catch-all.
int zoneOfRun(const std::vector<Zone>& zones, std::optional<int> endSeconds) {
    const int catchAll = static_cast<int>(zones.size()) - 1;
    if (!endSeconds) {
        return catchAll;
    }
    for (int z = 0; z < catchAll; ++z) {
        if (zones[static_cast<std::size_t>(z)].endSeconds >= *endSeconds) {
            return z;
        }
    }
    return catchAll;
}

// Also allocates the counters, so it has to run after the zones and the four code lists are
// complete.
void clearRuns(TimeLineData& data) {
    data.runs.clear();
    for (Zone& zone : data.zones) {
        zone.runCount = 0;
        zone.timed = false;
        zone.earliest = zone.latest = 0;
    }
    const std::size_t zones = data.zones.size();
    data.bySchool = emptyCounters(data.schools, zones);
    data.byCampuskind = emptyCounters(data.campuskinds, zones);
    data.byRidekind = emptyCounters(data.ridekinds, zones);
    data.byLocation = emptyCounters(data.locations, zones);
}

void addRun(TimeLineData& data, TimeLineRun run) {
    // Sets up counters that do not match the school list yet, which also drops the runs added so
    // far. Only that list is compared: after a change to the zones or another list, clearRuns must
    // be called explicitly.
    if (data.bySchool.total.size() != data.schools.entries.size()) {
        clearRuns(data);
    }
    run.zone = zoneOfRun(data.zones, run.endSeconds);
    Zone& zone = data.zones[static_cast<std::size_t>(run.zone)];
    // The zone's own figures pass through a Cell so that zones and groups follow the same rule for
    // runs without times.
    Cell cell{zone.runCount, zone.timed, zone.earliest, zone.latest};
    cell.add(run.startMinute, run.endMinute);
    zone.runCount = cell.count;
    zone.timed = cell.timed;
    zone.earliest = cell.earliest;
    zone.latest = cell.latest;
    count(data.bySchool, data.schools, run.school, run);
    count(data.byCampuskind, data.campuskinds, run.campuskind, run);
    count(data.byRidekind, data.ridekinds, run.ridekind, run);
    count(data.byLocation, data.locations, run.areamark, run);
    // The move comes last because the counting above still reads the run's codes and times.
    data.runs.push_back(std::move(run));
}

ChartContent drawSummary(const TimeLineData& data, Summary summary, bool hideNoZone) {
    switch (summary) {
        case Summary::TimeZone: {
            ChartContent content{{{QStringLiteral("Time Zone"), 100}}, {}};
            // Zones without runs keep their row, with a zero count and no bar.
            for (std::size_t z = 0; z < data.zones.size(); ++z) {
                if (!zoneShown(data, z, hideNoZone)) {
                    continue;
                }
                const Zone& zone = data.zones[z];
                ui::ScheduleRow row;
                row.cells = {vehiclesText(zone.name, zone.runCount)};
                if (zone.runCount > 0 && zone.timed) {
                    row.bars.push_back({.startMinute = zone.earliest,
                                        .endMinute = zone.latest,
                                        .colour = zone.colour,
                                        .text = text::numberWithSign(zone.runCount),
                                        .data = barValue(BarKind::Summary),
                                        .movable = false,
                                        .textBeside = true});
                }
                content.rows.push_back(std::move(row));
            }
            return content;
        }
        case Summary::School:
            return groupSummary(data, data.schools, data.bySchool, QStringLiteral("School"),
                                QStringLiteral("NO SCHOOL"), false, hideNoZone);
        case Summary::SchoolType:
            return groupSummary(data, data.campuskinds, data.byCampuskind, QStringLiteral("School Type"),
                                QStringLiteral("NO SCHOOL TYPE"), true, hideNoZone);
        case Summary::Ridekind:
            return groupSummary(data, data.ridekinds, data.byRidekind, QStringLiteral("Trip Type"),
                                QStringLiteral("NO RIDEKIND"), false, hideNoZone);
        case Summary::Location:
            return groupSummary(data, data.locations, data.byLocation, QStringLiteral("Location"),
                                QStringLiteral("NO LOCATION"), true, hideNoZone);
        case Summary::SchoolBySchoolType: {
            ChartContent content{{{QStringLiteral("School"), 100}}, {}};
            for (std::size_t t = 0; t < data.campuskinds.entries.size(); ++t) {
                // Schools are matched to a type by the school list's own campuskind, not by that
                // of the runs. Schools without a type normalise to a blank and so fall under the
                // catch-all type's heading, and a type without any listed school still shows its
                // heading.
                const QString typeKey = data.campuskinds.entries[t].key;
                content.rows.push_back(
                    headingRow(labelOf(data.campuskinds, t, QStringLiteral("NO SCHOOL TYPE"))));
                // The catch-all school has no school type and is never listed here.
                for (int s = 0; s < data.schools.catchAll(); ++s) {
                    const auto si = static_cast<std::size_t>(s);
                    const CodeEntry& school = data.schools.entries[si];
                    if (data.bySchool.total[si] == 0 ||
                        normalisedKey(school.campuskind).compare(typeKey, Qt::CaseInsensitive) != 0) {
                        continue;
                    }
                    content.rows.push_back(groupRow(data, school.key, data.bySchool.cells[si], hideNoZone));
                }
            }
            return content;
        }
    }
    return {};
}

// A new heading starts whenever the label differs from the previous run's, so data.runs must
// arrive sorted by the chosen grouping; a group that is split up would get several headings. For
// schools A, A, B the rows are heading, run, run, heading, run, and the first heading reads "A   2
// Vehicles" once B is met.
ChartContent drawRunDetail(const TimeLineData& data, GroupBy groupBy) {
    ChartContent content{{{QStringLiteral("Vehicle"), 100}, {QStringLiteral("Runs"), 100}}, {}};
    const QString unit = groupBy == GroupBy::School ? QStringLiteral(" Vehicles") : QStringLiteral(" Runs");
    // An index rather than a reference, because adding rows can reallocate the vector.
    std::optional<std::size_t> heading;
    QString label;
    int inGroup = 0;
    const auto closeGroup = [&] {
        if (heading) {
            content.rows[*heading].cells = {label + QStringLiteral("   ") + QString::number(inGroup) + unit};
        }
    };
    for (std::size_t i = 0; i < data.runs.size(); ++i) {
        const TimeLineRun& run = data.runs[i];
        const QString runLabel = groupBy == GroupBy::School ? run.school : run.routeId;
        // The test for a heading is needed for the first run, whose label may be empty and would
        // then equal the initial label.
        if (!heading || runLabel != label) {
            closeGroup();
            label = runLabel;
            inGroup = 0;
            heading = content.rows.size();
            content.rows.push_back(headingRow(label));
        }
        ++inGroup;
        ui::ScheduleRow row;
        row.cells = {run.vehicle, run.runId};
        // The position in data.runs, which holds only until the runs are reloaded or reordered;
        // the bars carry the id instead.
        row.data = static_cast<int>(i);
        if (run.regenerate) {
            row.background = RegenerateColour;
            row.text = ui::readableTextOn(RegenerateColour);
        }
        if (run.bellMinute) {
            row.bars.push_back(
                ui::ScheduleBar::marker(*run.bellMinute, BellColour, barValue(BarKind::Bell, run.runId)));
        }
        // A run that lacks its start or end still has its row, and its bell marker if there is a
        // bell time.
        if (run.startMinute && run.endMinute) {
            row.bars.push_back(
                {.startMinute = *run.startMinute,
                 .endMinute = *run.endMinute,
                 .colour = schoolTypeColour(data, run.campuskind),
                 .data = barValue(BarKind::Run, run.runId),
                 .movable = false,
                 .toolTip = QStringLiteral("Total Students: ") + text::numberWithSign(run.totalStudents)});
        }
        content.rows.push_back(std::move(row));
    }
    // The last group has no following run to trigger its count.
    closeGroup();
    return content;
}

std::vector<ui::ScheduleBand> zoneBands(const TimeLineData& data) {
    std::vector<ui::ScheduleBand> bands;
    for (std::size_t z = 0; z + 1 < data.zones.size(); ++z) {
        const Zone& zone = data.zones[z];
        bands.push_back({diffMinutes(0, zone.startSeconds), diffMinutes(0, zone.endSeconds), zone.colour});
    }
    return bands;
}

QColor schoolTypeColour(const TimeLineData& data, const QString& campuskind) {
    const std::optional<int> entry = data.campuskinds.find(campuskind);
    return entry ? data.campuskinds.entries[static_cast<std::size_t>(*entry)].colour : QColor();
}

QVariant barValue(BarKind kind, const QString& runId) {
    return QVariant::fromValue(BarData{kind, runId});
}

// An empty id is what summary bars carry, so it is turned away before it could match a run without
// an id. The comparison is exact, unlike the case-blind one for codes.
std::optional<int> runIndex(const TimeLineData& data, const QString& runId) {
    if (runId.isEmpty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < data.runs.size(); ++i) {
        if (data.runs[i].runId == runId) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

void recountRuns(TimeLineData& data) {
    // The runs are taken out first because clearRuns empties data.runs. Adding them again in the
    // same order also recomputes each run's zone, so a run whose end time changed moves to its new
    // zone.
    std::vector<TimeLineRun> runs = std::move(data.runs);
    clearRuns(data);
    data.runs.reserve(runs.size());
    for (TimeLineRun& run : runs) {
        addRun(data, std::move(run));
    }
}

std::vector<ui::ScheduleLegendEntry> schoolTypeLegend(const TimeLineData& data) {
    // Marking first and listing afterwards gives each used type once and in list order, whatever
    // the order of the runs. Runs with a type in no list add no entry.
    std::vector<bool> used(data.campuskinds.entries.size(), false);
    for (const TimeLineRun& run : data.runs) {
        if (const std::optional<int> entry = data.campuskinds.find(run.campuskind)) {
            used[static_cast<std::size_t>(*entry)] = true;
        }
    }
    std::vector<ui::ScheduleLegendEntry> legend;
    for (std::size_t t = 0; t < used.size(); ++t) {
        if (used[t]) {
            legend.push_back({data.campuskinds.entries[t].colour,
                              labelOf(data.campuskinds, t, QStringLiteral("NO SCHOOL TYPE"))});
        }
    }
    return legend;
}

std::vector<ui::ScheduleLegendEntry> zoneLegend(const TimeLineData& data, bool hideNoZone) {
    std::vector<ui::ScheduleLegendEntry> legend;
    for (std::size_t z = 0; z < data.zones.size(); ++z) {
        if (data.zones[z].runCount > 0 && zoneShown(data, z, hideNoZone)) {
            // Trimmed because the catch-all zone's name ends in a blank.
            legend.push_back({data.zones[z].colour, data.zones[z].name.trimmed()});
        }
    }
    return legend;
}

std::vector<ui::ScheduleLegendEntry> bandLegend(const TimeLineData& data) {
    std::vector<ui::ScheduleLegendEntry> legend;
    for (std::size_t z = 0; z + 1 < data.zones.size(); ++z) {
        legend.push_back({data.zones[z].colour, data.zones[z].name.trimmed() + QStringLiteral(" (time zone)"),
                          ui::ScheduleLegendEntry::Kind::Band});
    }
    return legend;
}

std::vector<ui::ScheduleLegendEntry> runDetailLegend(const TimeLineData& data) {
    std::vector<ui::ScheduleLegendEntry> legend = schoolTypeLegend(data);
    // The bell and regenerate entries appear only if some run has the mark, so the legend does not
    // explain colours absent from the view.
    const auto any = [&](auto test) { return std::any_of(data.runs.begin(), data.runs.end(), test); };
    if (any([](const TimeLineRun& r) { return r.bellMinute.has_value(); })) {
        legend.push_back({BellColour, QStringLiteral("Bell time"), ui::ScheduleLegendEntry::Kind::Marker});
    }
    if (any([](const TimeLineRun& r) { return r.regenerate; })) {
        legend.push_back({RegenerateColour, QStringLiteral("Must be traced again on the map")});
    }
    return legend;
}

BarData barData(const ui::ScheduleBar& bar) {
    // A bar without BarData is read as a summary bar with an empty id, for which runIndex finds no
    // run.
    return bar.data.canConvert<BarData>() ? bar.data.value<BarData>() : BarData{};
}

}  // namespace zv::runs::timeline
