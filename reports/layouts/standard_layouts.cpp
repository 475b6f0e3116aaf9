#include "reports/layouts/standard_layouts.h"

#include "reports/standard_layout_files.h"

namespace zv::reports {

std::vector<StandardLayoutFile> standardLayoutFiles() {
    std::vector<StandardLayoutFile> files;
    for (const EmbeddedLayoutFile& file : kStandardLayoutFiles) {
        files.push_back({QString::fromUtf8(file.name), QByteArray(file.text)});
    }
    return files;
}

}  // namespace zv::reports
