/*
 * Hands out the report layouts compiled into the program, from two tables: the standard files and
 * the fixed ones. The lists keep the order of their table.
 */
#include "reports/layouts/standard_layouts.h"

#include "reports/fixed_layout_files.h"
#include "reports/standard_layout_files.h"

namespace zv::reports {

std::vector<StandardLayoutFile> standardLayoutFiles() {
    std::vector<StandardLayoutFile> files;
    for (const EmbeddedLayoutFile& file : kStandardLayoutFiles) {
        files.push_back({QString::fromUtf8(file.name), QByteArray(file.text)});
    }
    return files;
}

std::vector<StandardLayoutFile> fixedLayoutFiles() {
    std::vector<StandardLayoutFile> files;
    for (const EmbeddedLayoutFile& file : kFixedLayoutFiles) {
        files.push_back({QString::fromUtf8(file.name), QByteArray(file.text)});
    }
    return files;
}

// Letter case is ignored, so "rundir.rpx" finds "RunDir.rpx". The first match wins.
QByteArray fixedLayout(const QString& fileName) {
    for (const EmbeddedLayoutFile& file : kFixedLayoutFiles) {
        if (fileName.compare(QLatin1String(file.name), Qt::CaseInsensitive) == 0)
            return QByteArray(file.text);
    }
    // An unknown name raises no error here; the caller sees it only as an empty array.
    return {};
}

}  // namespace zv::reports
