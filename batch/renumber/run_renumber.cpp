/*
 * Changes a run's id in five tables in two stages. checkRenumber judges the input and returns the
 * first problem found, or nothing when the change may go ahead. renumberRun then repeats the two
 * checks on existence inside its own transaction, updates table after table and returns the number
 * of rows changed. Both trim the ids themselves.
 */
#include "batch/renumber/run_renumber.h"

#include "platform/system/error.h"

namespace zv::batch {

namespace {

// The exact text `describe` must return for an unknown id; any other answer counts as an existing
// run.
const QString NotFound = QStringLiteral("NOT FOUND");

}  // namespace

// One entry for each table that holds the id, with the column it stands in, which is RUNID in
// RUNLOG. The last figures climb by 20 to reach 100 with the fifth step.
const RenumberStep RenumberSteps[5] = {
    {"RUN", "RUN", "Changing RUN ID", 20},           {"RUNDIR", "RUN", "Changing Run Directions", 40},
    {"RUNLOG", "RUNID", "Changing Run Log", 60},     {"RUNWARNING", "RUN", "Changing Run Warnings", 80},
    {"STOP_RIDEKIND", "RUN", "Changing Stops", 100},
};

// The tests on the text alone come first, so `describe` is asked only about ids that passed them.
// Each problem carries a number and the name of the input it concerns; the numbers do not follow
// the order of the tests.
std::optional<RenumberProblem> checkRenumber(const RenumberInput& input,
                                             const std::function<QString(const QString& runId)>& describe) {
    const QString current = input.currentRunId.trimmed();
    const QString next = input.newRunId.trimmed();
    if (current.isEmpty()) {
        return RenumberProblem{1, QStringLiteral("cmbRUN"), QStringLiteral("Blank RunID"),
                               QStringLiteral("Oops, you have not entered a RunID.  Please do so.")};
    }
    if (next.isEmpty()) {
        return RenumberProblem{1, QStringLiteral("NewRunID"), QStringLiteral("Blank New RunID"),
                               QStringLiteral("Oops, you have not entered a New RunID.  Please do so.")};
    }
    // The new id also becomes the name of the run's work files and a field of the hand-off record.
    if (runs::runIdHasForbiddenCharacter(next) || runs::runIdNamesSuiteFile(next)) {
        return RenumberProblem{
            2, QStringLiteral("NewRunID"), QStringLiteral("Illegal Character in the New RUNID"),
            QStringLiteral("Oops, you have entered a New RunID using one of the following characters: (#, %, "
                           "*, /, \\, \", ') these are not allowed.  Please change your New Run ID.")};
    }
    // Measured after trimming, so outer blanks do not count, and an id of exactly the greatest
    // length passes.
    if (next.size() > runs::RunIdLength) {
        return RenumberProblem{5, QStringLiteral("NewRunID"), QStringLiteral("New RunID Too Long"),
                               QStringLiteral("Oops, you have entered a New RunID of %1 characters; a RunID "
                                              "has at most %2.  Please change your New Run ID.")
                                   .arg(next.size())
                                   .arg(runs::RunIdLength)};
    }
    if (describe(current) == NotFound) {
        return RenumberProblem{
            3, QStringLiteral("cmbRUN"), QStringLiteral("No Run Found"),
            QStringLiteral("Oops, you have entered a RunID that does not exist. Please change the RunID.")};
    }
    // A new id equal to the current one also ends here, since the current run was just found under
    // it.
    if (const QString other = describe(next); other != NotFound) {
        return RenumberProblem{
            4, QStringLiteral("NewRunID"), QStringLiteral("Conflicting RunID"),
            QStringLiteral(
                "Oops, you have entered a New RunID that is already being used by another run.  The "
                "description of the other conflicting run is: %1.  Please change the New RunID.")
                .arg(other.trimmed())};
    }
    return std::nullopt;
}

int renumberRun(db::Connection& routing, const QString& oldRunId, const QString& newRunId,
                const std::function<void(const RenumberStep&)>& progress) {
    const QString from = oldRunId.trimmed();
    const QString to = newRunId.trimmed();
    int changed = 0;
    db::Transaction tx(routing);
    // Checked again inside the transaction: another program may have changed the runs since the check.
    if (routing.scalar(db::Sql("SELECT COUNT(*) FROM RUN WHERE RUN = ?", {from})).toInt() == 0) {
        throw Error(ErrRunVanished,
                    QStringLiteral("The run %1 no longer exists; nothing was changed.").arg(from));
    }
    // Must precede the updates: afterwards the rows of two runs sharing an id could no longer be
    // told apart.
    if (routing.scalar(db::Sql("SELECT COUNT(*) FROM RUN WHERE RUN = ?", {to})).toInt() != 0) {
        throw Error(ErrRunIdTaken,
                    QStringLiteral("The RunID %1 is already in use; nothing was changed.").arg(to));
    }
    for (const RenumberStep& step : RenumberSteps) {
        if (progress) {
            progress(step);
        }
        // Table and column names cannot be bound, so they come from the fixed list above, while
        // the ids are bound, new before old. The sum covers all tables: 1 run row, 2 directions
        // and 14 stops make 17.
        changed += routing.execute(db::Sql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                               .arg(QLatin1String(step.table), QLatin1String(step.column)),
                                           {to, from}));
    }
    tx.commit();
    return changed;
}

// Trimmed as in renumberRun, so the text shows the id as it was stored.
QString renumberDoneText(const QString& newRunId) {
    return QStringLiteral("Run ID Successfully Changed to ") + newRunId.trimmed();
}

}  // namespace zv::batch
