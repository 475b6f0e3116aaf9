#pragma once
// Showing schools on the map: "ShowMap", then "Show.ShowPoints" with the school layer and legend.

#include <QObject>

#include "foundation/context.h"
#include "platform/db/database.h"

namespace zv::places {

// "Show School" of the school windows. The requests go out on a link of `owner`, so the window stays
// live meanwhile and closing it drops them. A map that is not running gets the "Unable to find
// ArcView" message; any other error is shown as an error of `procedure` and ends the program, whatever
// the error-handling setting.
void showSchoolsOrEnd(AppContext& ctx, QObject& owner, const db::Sql& selection, const QString& procedure);

}  // namespace zv::places
