#pragma once
#include "mapdesk/requests/request_context.h"

namespace zv::mapdesk {

// CloseStreets {True, shapefile or blank, legend}. With a legend: the closures of later traces
// (a blank path clears them; a file that cannot be read fails traces until the next call).
// Without one: the closures of the next AssignStop only.
void answerCloseStreets(RequestContext& context);

}  // namespace zv::mapdesk
