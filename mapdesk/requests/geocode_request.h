#pragma once
#include "mapdesk/requests/request_context.h"

namespace zv::mapdesk {

// Geo.BatchGeoCode and Geo.BatchGeoCode_Parcel: Match.txt (header, then key,x,y[,address]) and
// GeoDone.txt.
void answerBatchGeocode(RequestContext& context, bool byParcel);

// The key column of a record kind: Student INT_STUID, Stop STOPID, School SCHOOL; empty otherwise.
QString geocodeKeyColumn(const QString& kind);
// A key as written in Match.txt: quoted (quotes doubled) when it holds a comma or a quote.
QString csvKey(const QString& key);

}  // namespace zv::mapdesk
