#pragma once
// Showing schools on the map: "ShowMap", then "Show.ShowPoints" with the school layer and legend.

#include <QObject>

#include "foundation/context.h"
#include "platform/db/database.h"

namespace zv::places {

// "Show School" of the school windows. The requests go out on a link of `owner`, so the window stays
// live meanwhile and closing it drops them; a second press gives way to the selection shown now. A
// map that is not running, or does not answer in time, gets the "Unable to find ArcView" message; any
// other error is shown as an error of `procedure` and ends the program, whatever the error-handling
// setting.
void showSchoolsOrEnd(AppContext& ctx, QObject& owner, const db::Sql& selection, const QString& procedure);

// Drops the request of `owner` that is still waiting, as when its window is closed.
void dropSchoolsShown(QObject& owner);

}  // namespace zv::places
