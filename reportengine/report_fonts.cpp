/*
 * Swaps the font names found in layouts for installed families of the same metrics, through one
 * table that both functions read: one looks up a name, the other checks that the table's targets
 * exist on this machine.
 */
#include "reportengine/report_fonts.h"

#include <QFontDatabase>
#include <array>

namespace zv::report {

namespace {

struct Twin {
    const char* layoutFamily;
    const char* installed;
};

constexpr std::array Twins{
    Twin{"Arial", "Liberation Sans"},         Twin{"Helvetica", "Liberation Sans"},
    Twin{"MS Sans Serif", "Liberation Sans"}, Twin{"Times New Roman", "Liberation Serif"},
    Twin{"Times", "Liberation Serif"},        Twin{"Courier New", "Liberation Mono"},
    Twin{"Courier", "Liberation Mono"},
};

}  // namespace

QString installedFamily(const QString& layoutFamily) {
    // Matching ignores case and outer spaces, so " helvetica" gives Liberation Sans; a name
    // outside the table comes back trimmed.
    const QString name = layoutFamily.trimmed();
    for (const Twin& twin : Twins) {
        if (name.compare(QLatin1String(twin.layoutFamily), Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(twin.installed);
        }
    }
    return name;
}

QStringList missingReportFamilies() {
    const QStringList installed = QFontDatabase::families();
    QStringList missing;
    for (const Twin& twin : Twins) {
        const QString family = QString::fromLatin1(twin.installed);
        // Several rows share a target, so without the second test a missing family would be listed
        // more than once.
        if (!installed.contains(family, Qt::CaseInsensitive) && !missing.contains(family)) {
            missing << family;
        }
    }
    return missing;
}

}  // namespace zv::report
