/*
 * Writes each built-in report layout separately into the reports folder, so a failure partway
 * leaves the earlier ones in place.
 */
#include "installation/standard_reports.h"

#include "platform/system/files.h"
#include "reports/layouts/standard_layouts.h"

namespace zv::install {

void installStandardReports(const Layout& layout) {
    for (const reports::StandardLayoutFile& file : reports::standardLayoutFiles()) {
        sys::writeFileAtomically(layout.reportsFolder() + file.name, file.text);
    }
}

}  // namespace zv::install
