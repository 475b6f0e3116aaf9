#pragma once
// The three stages of the batch run program, one function each, so that Legmill and the stand-alone stage
// programs run the same code with their mode in `state`. Each throws RunNotSaved for its own failures
// (with the message to show) and zv::Error for any other.

#include "runwork/pipeline/pipeline_state.h"
#include "runwork/rules/direction_report.h"

namespace zv {
class AppContext;
}

namespace zv::runwork {

class MapRequests;

// The parse stage: RUNNAME.TXT and the two direction reports into TempRunDir; the totals to the map when
// StartEnd asks for them. Sets TracedRunId and TheStopCount.
DirectionReport parseStage(AppContext& ctx, PipelineState& state, const PipelineLog& log, MapRequests& map);

// The validation stage: the traced stops into Temp_Stop_Ridekind with their times, the district's checks
// into TEMP_RUNWARNING, their stops shown on the map when Validate.txt says "YES", then valdone.txt.
void validationStage(AppContext& ctx, PipelineState& state, const PipelineLog& log, MapRequests& map);

// The save stage: the run's log, directions, warnings and stops into the routing database in one
// transaction. Returns the number of the run's saved stops that are not directional.
int saveStage(AppContext& ctx, PipelineState& state, const PipelineLog& log);

// "Oops, there is a problem finding work files needed by Q.O.R. ..." (title "Problem Finding Work File").
sys::Message missingWorkFileMessage(const QString& file);

}  // namespace zv::runwork
