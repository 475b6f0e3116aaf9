#pragma once
// Showing schools on the map: "ShowMap", then "Show.ShowPoints" with the school layer and legend.

#include "foundation/context.h"
#include "platform/db/database.h"

namespace zv::places {

// False after the "Unable to find ArcView" message when the map is not running; a refusal by the
// map comes as zv::Error.
bool showSchoolsOnMap(AppContext& ctx, const db::Sql& selection);

// "Show School" of the school windows: any other error is shown as an error of `procedure` and ends
// the program, whatever the error-handling setting.
void showSchoolsOrEnd(AppContext& ctx, const db::Sql& selection, const QString& procedure);

}  // namespace zv::places
