#pragma once
// What the run program's windows share besides the context: the search window keeps it, the run editor
// reads and sets it.

#include <optional>

#include "platform/db/database.h"

namespace zv::runs {

struct RunProgramState {
    bool runListNeedsRefresh = false;  // set by a save in the editor, cleared by the search's load and Reset
    bool runSearchActive = false;      // set by every activation of the search window
    int runRefreshSeconds = 5;         // RUNREFRESHTIME, at least one second
    std::optional<db::Sql> lastStopSearch;  // the last stop search, shown beside the run on the map
    db::Sql runSelectionSchool;             // RunSelectionSchoolSql; RunSelectionSql is the context's
};

}  // namespace zv::runs
