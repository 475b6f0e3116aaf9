/*
 * Invents a school district and writes it into an installation as map files and stored records.
 * One random generator, seeded from the number of students, runs through the town and then the
 * plan, and the later steps only write out what these two hold. fillDemoDistrict does this without
 * a user; makeDemoDistrict calls it and adds the sign-on.
 */
#include "installation/demo/demo_district.h"

#include "installation/demo/demo_shapefiles.h"
#include "installation/demo/demo_store.h"
#include "installation/demo/demo_trace.h"
#include "installation/demo/district_plan.h"
#include "installation/installer.h"
#include "installation/street_file.h"
#include "installation/users.h"
#include "platform/system/files.h"

namespace zv::install {
namespace {

using namespace demo;

// Sets the size asked of the town: 2000 students give 1200 segments. The figures report the number
// the town really has.
constexpr double SegmentsPerStudent = 0.6;

// Writes the streets, then two area files for each level: the school boundaries and, under the
// same name with "_walk", the walk zones. A level without schools still gets both, with no areas.
void writeMapFiles(const Layout& layout, const Town& town, const DistrictPlan& plan) {
    const QString map = layout.folder(Folder::Map);
    writeStreetFile(map + QStringLiteral("streets"), town);
    for (Level level : Levels) {
        std::vector<Area> boundaries;
        std::vector<Area> walkZones;
        for (const School& school : plan.schools) {
            if (school.level != level) {
                continue;
            }
            const Rect& r = school.area;
            // The four corners run clockwise when y points up, and the first is not repeated at
            // the end.
            boundaries.push_back(
                {school.code, school.name, {{r.x0, r.y0}, {r.x0, r.y1}, {r.x1, r.y1}, {r.x1, r.y0}}});
            Area walk{school.code, school.name, walkZone(school)};
            walkZones.push_back(std::move(walk));
        }
        const QString name = QString::fromLatin1(levelInfo(level).shapeName);
        writeAreaFile(map + name, town, boundaries);
        writeAreaFile(map + name + QStringLiteral("_walk"), town, walkZones);
    }
}

}  // namespace

DemoFigures fillDemoDistrict(const Layout& layout, int students, DemoRuns runs) {
    // Town and planDistrict draw from this same generator, so their order matters: one extra draw
    // in the town changes the whole plan after it.
    DemoRandom random(0x5EED0F7A11ULL ^ (static_cast<std::uint64_t>(students) * 0x9E3779B97F4A7C15ULL));
    const Town town(static_cast<int>(students * SegmentsPerStudent), random);
    const DistrictPlan plan = planDistrict(town, students, random);
    writeMapFiles(layout, town, plan);
    writeSideOffset(layout);
    storeDistrict(layout, town, plan);
    // Tracing receives only the layout, so it comes after the map files and the records are
    // written. Its time is the fixed DemoStamp, not the clock.
    if (runs == DemoRuns::Traced) {
        traceDemoRuns(layout, QDateTime::fromString(QString::fromLatin1(DemoStamp),
                                                    QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }
    closeToOthers(layout.root());

    DemoFigures figures;
    figures.schools = static_cast<int>(plan.schools.size());
    figures.students = static_cast<int>(plan.students.size());
    figures.riders = plan.riders;
    figures.stops = static_cast<int>(plan.stops.size());
    figures.runs = static_cast<int>(plan.runs.size());
    figures.routes = static_cast<int>(plan.routes.size());
    figures.vehicles = static_cast<int>(plan.vehicles.size());
    figures.employees = static_cast<int>(plan.employees.size());
    figures.streetSegments = static_cast<int>(town.segments().size());
    return figures;
}

DemoResult makeDemoDistrict(const Layout& layout, int students, DemoRuns runs) {
    DemoResult result;
    result.figures = fillDemoDistrict(layout, students, runs);
    result.userId = QStringLiteral("ADMIN");
    result.password = generatePassword();
    setUser(layout, result.userId, result.password, RightsGrant{true, {}});
    const QString text =
        QStringLiteral("Demo sign-on\nUser id:  %1\nPassword: %2\n").arg(result.userId, result.password);
    sys::writeFileAtomically(layout.demoSignOnFile(), text.toUtf8());
    // Called again because the user and the sign-on file were written after the call in
    // fillDemoDistrict.
    closeToOthers(layout.root());
    return result;
}

}  // namespace zv::install
