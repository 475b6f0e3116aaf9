#pragma once
// Error numbers of the report engine. Every failure is a zv::Error with one of these numbers and a
// description that a caller can show as it stands.

#include "platform/system/error.h"

namespace zv::report {

enum ReportErrorNumber : int {
    ErrLayoutMalformed = 4001,    // a layout file that cannot be read as a layout
    ErrScriptFailed = 4002,       // a layout script threw or did not compile
    ErrScriptTimeLimit = 4003,    // a layout script ran past its time limit
    ErrSubreportLoop = 4004,      // a subreport that includes itself
    ErrExportFailed = 4005,       // an export target that cannot be written
    ErrReportCancelled = 4006,    // the caller cancelled a run through its progress callback
    ErrDataSource = 4007,         // a data source that is unknown or refuses the query
    ErrDocumentMalformed = 4008,  // a saved report document that cannot be read
    ErrQueryTimeLimit = 4009,     // a report's query ran past its time limit
    ErrPageLimit = 4010,          // a report ran past its page limit
    ErrQuerySizeLimit = 4011,     // a report's query read more rows than memory should hold
};

}  // namespace zv::report
