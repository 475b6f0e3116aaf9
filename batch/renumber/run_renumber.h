#pragma once
// Run renumbering: gives a run a new id in every table that names it by its id (RUN, RUNDIR, RUNLOG,
// RUNWARNING, STOP_RIDEKIND), in one transaction, after the checks that the window shows.

#include <QString>
#include <functional>
#include <optional>

#include "platform/db/database.h"
#include "runs/editor/run_header_rules.h"

namespace zv::batch {

struct RenumberInput {
    QString currentRunId;  // as typed or picked
    QString newRunId;
};

struct RenumberProblem {
    int code = 0;  // 1 blank, 2 forbidden character or file name, 3 no such run, 4 new id in use, 5 too long
    QString control;  // "cmbRUN" or "NewRunID"
    QString title;
    QString text;
};

// Check_For_Error: the first failing check. `describe` answers a run's description or "NOT FOUND"
// (GetRun), active or not.
std::optional<RenumberProblem> checkRenumber(const RenumberInput& input,
                                             const std::function<QString(const QString& runId)>& describe);

// One step of the renumbering: its status text and the progress after it.
struct RenumberStep {
    const char* table;
    const char* column;
    const char* status;
    int progress;
};
extern const RenumberStep RenumberSteps[5];

// The errors of a renumbering that another program overtook between the check and the change.
constexpr int ErrRunVanished = 1201;
constexpr int ErrRunIdTaken = 1202;

// Renumber_Run: the five updates, trimmed ids, in one transaction. `progress` hears each step before it
// runs. Returns the number of rows changed. Throws zv::Error (nothing changed) when the run vanished or
// the new id was taken meanwhile.
int renumberRun(db::Connection& routing, const QString& oldRunId, const QString& newRunId,
                const std::function<void(const RenumberStep&)>& progress = {});

QString renumberDoneText(const QString& newRunId);

}  // namespace zv::batch
