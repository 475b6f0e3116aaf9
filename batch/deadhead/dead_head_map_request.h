#pragma once
// Step 2 of the dead-head preparation, what is sent and what is awaited: the destinations and the run end
// points as two map layers, then "AssignDead", which leaves the travel matrix in the program folder as
// DeadResS.txt and DeadResS_Miles.txt with a done flag each.

#include <QString>
#include <vector>

#include "foundation/context.h"
#include "platform/maplink/map_request.h"

namespace zv::batch {

// The three requests, in order: Show.ShowPoints "Stops_Dest", Show.ShowPoints "Stops_Orig", AssignDead.
std::vector<maplink::MapRequest> deadHeadMapRequests(const Paths& paths);

// The number of a result file that cannot be removed (path or file access error).
constexpr int ErrFileAccess = 75;

// Removes the four result files of an earlier request. Throws zv::Error naming the file that cannot be
// removed, so a stale done flag is never taken for the new answer.
void clearDeadHeadResults(const QString& progPath);

// Both done flags hold a line.
bool deadHeadResultsDone(const QString& progPath);

// The size of DeadResS.txt in bytes, -1 while it cannot be read.
qint64 deadHeadResultSize(const QString& progPath);

}  // namespace zv::batch
