#pragma once
// The delivered report layouts of an installation, written into its RouteRpts folder. Their
// catalogue rows come with the schema of QORRpt.mdb.

#include "installation/layout.h"

namespace zv::install {

// Writes every standard layout file into `layout.reportsFolder()`, replacing a file of the same name.
// Throws zv::Error naming the file that could not be written.
void installStandardReports(const Layout& layout);

}  // namespace zv::install
