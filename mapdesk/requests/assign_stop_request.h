#pragma once
#include "mapdesk/requests/request_context.h"

namespace zv::mapdesk {

// AssignStop {student key field, stop key field, feet, folder}: AsgnRes.txt (header, then
// INT_STUID,ADDRESSID,INT_STOPID,feet, the stop empty when none is in reach) and AsgnDone.txt.
void answerAssignStop(RequestContext& context);

}  // namespace zv::mapdesk
