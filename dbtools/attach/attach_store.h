#pragma once
// Attaching the suite to its two shared files: the checks, then the links of the work and routing
// databases, and last route.ini with the data-source file that the map and the report layouts read,
// written as one. Nothing is written before every check has passed, and a write that fails puts back
// what the earlier ones changed.

#include <QString>
#include <functional>
#include <optional>

#include "foundation/context.h"

namespace zv::dbtools {

struct AttachPaths {
    QString trip;     // absolute
    QString routing;  // absolute
};

// What the person is told when a check fails.
struct Refusal {
    QString title;
    QString text;
};

// The checks, in order: the two file names, that each file exists, that each opens as a whole
// database holding its tables, and that neither the work nor the routing database holds a table of
// its own where a link belongs. On success `paths` holds the absolute paths.
std::optional<Refusal> checkAttach(const Paths& current, const QString& tripTyped,
                                   const QString& routingTyped, AttachPaths& paths);

// Writes route.ini, the links and the data source. `status` is told each step's text. Throws
// zv::Error naming what failed, after putting back what was already written.
void attachDatabases(const Paths& current, const AttachPaths& paths,
                     const std::function<void(const QString&)>& status);

}  // namespace zv::dbtools
