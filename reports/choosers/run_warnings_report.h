#pragma once
// The warnings of one run on a page (the run editor's warnings Print), previewed without blocking.

#include <QWidget>

#include "foundation/context.h"
#include "reportengine/document.h"

namespace zv::reports {

// The pages of the run's warnings; a run without warnings prints its headings. Throws zv::Error.
report::Document runWarningsReport(AppContext& ctx, const QString& runId);

// Shows them in a preview of its own; a failure is reported. True when shown.
bool showRunWarnings(AppContext& ctx, QWidget* parent, const QString& runId);

}  // namespace zv::reports
