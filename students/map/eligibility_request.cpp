/*
 * Runs the school boundary check as a chain of map steps and turns the map's answers into stored
 * eligibility codes. prepare() has to come first, because addTo() builds the steps from the file
 * names it keeps. Each pass resets the exchange files, asks the map for the students inside the
 * boundaries and hands the result to applyBoundaryFile(), which parses, plans and stores it. The
 * steps share one m_outcome, and answer() merges it with the chain's final reply.
 */
#include "students/map/eligibility_request.h"

#include <QFileInfo>

#include "platform/maplink/map_chain.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"

namespace zv::students {

namespace {

const QColor Yellow(255, 255, 0);
const QColor Red(255, 0, 0);
const QColor Green(0, 255, 0);
const QColor Blue(0, 0, 255);

// The result file and its flag start as copies of the empty templates (or empty, without them).
void resetBoundaryFiles(const QString& progPath) {
    // Both old files go first, so that a flag or result left by the previous pass can't be taken
    // for the answer to this one.
    removeExchangeFiles(progPath, {QStringLiteral("BndryDone.txt"), QStringLiteral("BndryRes.txt")});
    for (const auto& [name, templateName] :
         {std::pair{QStringLiteral("BndryDone.txt"), QStringLiteral("BndryDoneOrg.Txt")},
          std::pair{QStringLiteral("BndryRes.txt"), QStringLiteral("BndryResOrg.Txt")}}) {
        const QString source = exchangeFile(progPath, templateName);
        const QString target = sys::joinPath(progPath, name);
        if (sys::fileExists(source)) {
            sys::copyFileExact(source, target);
        } else {
            sys::writeFileAtomically(target, QByteArray());
        }
    }
}

}  // namespace

EligibilityStatus applyBoundaryFile(db::Connection& routing, const QString& progPath,
                                    const db::Sql& selection, BoundaryPass pass, const QDateTime& stamp,
                                    int* written) {
    const std::optional<QByteArray> content =
        sys::readFile(exchangeFile(progPath, QStringLiteral("BndryRes.txt")));
    // A result file that gives no content counts as empty and parses to zero lines, not to a
    // failure. In the enrollment pass each student with an updatable code would then become
    // OUT_DISTRICT, which is why the chain step tests the done flag before calling this.
    const auto lines = parseBoundaryFile(content.value_or(QByteArray()));
    if (!lines) {
        return EligibilityStatus::Mismatch;
    }
    // Read afresh for each pass: the walk-zone rules depend on the codes and schools that the
    // enrollment pass has just stored.
    const std::vector<EligibilityStudent> students = readEligibilityStudents(routing, selection);
    const EligibilityCodes codes = readEligibilityCodes(routing);
    const EligibilityPlan plan = pass == BoundaryPass::Enrollment ? planEnrollment(students, *lines, codes)
                                                                  : planWalkZone(students, *lines, codes);
    if (plan.mismatch) {
        return EligibilityStatus::Mismatch;
    }
    applyEligibilityPlan(routing, plan, stamp);
    // The count is added to the caller's value, so one counter sums both passes: 12 and then 5
    // gives 17. Null means that no count is wanted.
    if (written) {
        *written += static_cast<int>(plan.changed.size());
    }
    return EligibilityStatus::Done;
}

EligibilityRequest::EligibilityRequest(AppContext& ctx, EligibilityCheck check, MapProgress progress)
    : m_ctx(ctx), m_check(std::move(check)), m_progress(std::move(progress)) {}

std::optional<EligibilityOutcome> EligibilityRequest::prepare() {
    db::Connection& routing = m_ctx.connection(Database::Zivavid);
    EligibilityOutcome& outcome = m_outcome;
    const bool byGrade = !m_check.grade.trimmed().isEmpty();
    const std::optional<BoundaryFiles> files = byGrade ? boundaryFilesOfGrade(routing, m_check.grade)
                                                       : boundaryFilesOfGroup(routing, m_check.agetier);
    if (!files) {
        outcome.status = EligibilityStatus::NoBoundaryRow;
        outcome.byGrade = byGrade;
        outcome.agetier = byGrade ? m_check.grade.trimmed() : m_check.agetier.trimmed();
        return outcome;
    }
    outcome.agetier = files->agetier;
    tellProgress(
        m_progress,
        QStringLiteral("Checking School Boundry, %1 for %2...")
            .arg(files->enrollmentFile, byGrade ? m_check.grade.trimmed() : m_check.agetier.trimmed()),
        Yellow);
    // Only the enrollment file is tested before the map is involved. The walk-zone file matters
    // once the enrollment results are stored, so its test waits until then.
    if (files->enrollmentFile.trimmed().isEmpty()) {
        outcome.status = EligibilityStatus::NoEnrollmentFile;
        return outcome;
    }
    if (!sys::fileExists(files->enrollmentFile)) {
        outcome.status = EligibilityStatus::EnrollmentFileMissing;
        outcome.file = files->enrollmentFile;
        return outcome;
    }
    m_enrollmentFile = files->enrollmentFile;
    m_walkZoneFile = files->walkZoneFile;
    return std::nullopt;
}

// Queues three steps that run later: show the layer, send the boundary request, store the answer.
// They hold this request and the chain by reference, so both must outlive the run; the file name
// is copied into its step.
void EligibilityRequest::addPass(maplink::MapChain& chain, const QString& file, BoundaryPass pass) {
    chain.then([this, &chain, pass]() -> std::optional<maplink::MapRequest> {
        if (pass == BoundaryPass::Enrollment) {
            requireMap(chain.link());  // 282 before anything is cleared or sent
        }
        return showLayerRequest(m_ctx.paths, m_check.selection, QStringLiteral("Students"));
    });
    chain.then([this, file]() -> std::optional<maplink::MapRequest> {
        // The reset sits inside the step because both passes use the same two files. Done while
        // queueing, it would leave the enrollment answer in place when the walk-zone request goes
        // out.
        resetBoundaryFiles(m_ctx.paths.progPath);
        return mapScriptRequest(
            QStringLiteral("Boundry.GetStudentsInSchools"),
            {file, QStringLiteral("Enrollment"), QFileInfo(file).fileName(), m_ctx.paths.progPath});
    });
    chain.then([this, &chain, pass]() -> std::optional<maplink::MapRequest> {
        // Set before the flag is tested, so the early return below already carries the right
        // status.
        m_outcome.status = EligibilityStatus::EmptyAnswer;
        if (!doneFlagWritten(m_ctx.paths.progPath, QStringLiteral("BndryDone.txt"))) {
            chain.stopAfterThisStep();
            return std::nullopt;
        }
        if (pass == BoundaryPass::Enrollment) {
            tellProgress(m_progress, QStringLiteral("Updating School Boundry..."), Green);
        } else {
            tellProgress(m_progress, QStringLiteral("Updating Walkzone Boundry..."), Blue);
        }
        m_outcome.status = applyBoundaryFile(m_ctx.connection(Database::Zivavid), m_ctx.paths.progPath,
                                             m_check.selection, pass, sys::now(), &m_outcome.changed);
        if (m_outcome.status != EligibilityStatus::Done) {
            chain.stopAfterThisStep();
            return std::nullopt;
        }
        if (pass == BoundaryPass::WalkZone) {
            return std::nullopt;
        }
        // Set once the pass is stored and not taken back, so a later walk-zone failure still tells
        // the caller to reload.
        m_outcome.enrollmentWritten = true;
        if (m_walkZoneFile.trimmed().isEmpty() || !sys::fileExists(m_walkZoneFile)) {
            m_outcome.status = EligibilityStatus::WalkZoneFileMissing;
            m_outcome.file = m_walkZoneFile;
            chain.stopAfterThisStep();
            return std::nullopt;
        }
        tellProgress(m_progress, QStringLiteral("Checking Walkzone Boundry, %1").arg(m_walkZoneFile), Red);
        return std::nullopt;
    });
}

void EligibilityRequest::addTo(maplink::MapChain& chain) {
    // Both passes are queued up front, even when the walk-zone name is blank; the last enrollment
    // step then stops the chain before the second pass starts.
    addPass(chain, m_enrollmentFile, BoundaryPass::Enrollment);
    addPass(chain, m_walkZoneFile, BoundaryPass::WalkZone);
}

EligibilityOutcome EligibilityRequest::answer(const maplink::MapReply& reply) {
    // The reply overrides only the status and error fields. If the map refuses the walk-zone
    // request after 12 enrollment rows, the outcome is Failed with changed at 12 and
    // enrollmentWritten true.
    EligibilityOutcome outcome = m_outcome;
    if (reply.isCancelled()) {
        outcome.status = EligibilityStatus::Cancelled;
    } else if (!reply.ok()) {
        outcome.status = EligibilityStatus::Failed;
        outcome.errorNumber = reply.number;
        outcome.errorText = reply.text;
    }
    return outcome;
}

}  // namespace zv::students
