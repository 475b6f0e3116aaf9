#pragma once
#include "mapdesk/requests/request_context.h"

namespace zv::mapdesk {

void answerShowMap(RequestContext& context);
// Show.ShowPoints {layer, visible, legend, SQL, data source, connection, zoom}: runs the SQL and
// replaces the layer with every row, before the reply.
void answerShowPoints(RequestContext& context);
void answerShuffleToc(RequestContext& context);
void answerFindAddress(RequestContext& context, bool byParcel);

// The six warning displays of the run checks: the layer each fills, and its text.
struct RunWarningScript {
    const char* script;
    const char* layer;
};
const RunWarningScript* findRunWarningScript(const QString& script);
QString runWarningText(const QString& script, const maplink::MapRequest& request);
void answerRunWarning(RequestContext& context, const RunWarningScript& warning);

}  // namespace zv::mapdesk
