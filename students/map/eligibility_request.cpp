#include "students/map/eligibility_request.h"

#include <QFileInfo>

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
    const auto lines = parseBoundaryFile(content.value_or(QByteArray()));
    if (!lines) {
        return EligibilityStatus::Mismatch;
    }
    const std::vector<EligibilityStudent> students = readEligibilityStudents(routing, selection);
    const EligibilityCodes codes = readEligibilityCodes(routing);
    const EligibilityPlan plan = pass == BoundaryPass::Enrollment ? planEnrollment(students, *lines, codes)
                                                                  : planWalkZone(students, *lines, codes);
    if (plan.mismatch) {
        return EligibilityStatus::Mismatch;
    }
    applyEligibilityPlan(routing, plan, stamp);
    if (written) {
        *written += static_cast<int>(plan.changed.size());
    }
    return EligibilityStatus::Done;
}

EligibilityStatus runBoundaryPass(AppContext& ctx, maplink::MapLink& link, const db::Sql& selection,
                                  const QString& file, BoundaryPass pass, int* written,
                                  const MapProgress& progress) {
    link.open();  // 282 before anything is cleared or sent
    if (!showLayer(link, ctx.paths, selection, QStringLiteral("Students"))) {
        return EligibilityStatus::Cancelled;
    }
    resetBoundaryFiles(ctx.paths.progPath);
    if (!sendMapScript(
            link, QStringLiteral("Boundry.GetStudentsInSchools"),
            {file, QStringLiteral("Enrollment"), QFileInfo(file).fileName(), ctx.paths.progPath})) {
        return EligibilityStatus::Cancelled;
    }
    if (!doneFlagWritten(ctx.paths.progPath, QStringLiteral("BndryDone.txt"))) {
        return EligibilityStatus::EmptyAnswer;
    }
    if (pass == BoundaryPass::Enrollment) {
        tellProgress(progress, QStringLiteral("Updating School Boundry..."), Green);
    } else {
        tellProgress(progress, QStringLiteral("Updating Walkzone Boundry..."), Blue);
    }
    return applyBoundaryFile(ctx.connection(Database::Zivavid), ctx.paths.progPath, selection, pass,
                             sys::now(), written);
}

namespace {

EligibilityStatus guardedPass(AppContext& ctx, maplink::MapLink& link, const db::Sql& selection,
                              const QString& file, BoundaryPass pass, EligibilityOutcome& outcome,
                              const MapProgress& progress) {
    try {
        return runBoundaryPass(ctx, link, selection, file, pass, &outcome.changed, progress);
    } catch (const Error& e) {
        outcome.errorNumber = e.number();
        outcome.errorText = e.description();
        return EligibilityStatus::Failed;
    }
}

}  // namespace

EligibilityOutcome checkEligibility(AppContext& ctx, maplink::MapLink& link, const EligibilityCheck& check,
                                    const MapProgress& progress) {
    db::Connection& routing = ctx.connection(Database::Zivavid);
    EligibilityOutcome outcome;
    const bool byGrade = !check.grade.trimmed().isEmpty();
    const std::optional<BoundaryFiles> files =
        byGrade ? boundaryFilesOfGrade(routing, check.grade) : boundaryFilesOfGroup(routing, check.agetier);
    if (!files) {
        outcome.status = EligibilityStatus::NoBoundaryRow;
        outcome.agetier = byGrade ? check.grade.trimmed() : check.agetier.trimmed();
        return outcome;
    }
    outcome.agetier = files->agetier;
    tellProgress(progress,
                 QStringLiteral("Checking School Boundry, %1 for %2...")
                     .arg(files->enrollmentFile, byGrade ? check.grade.trimmed() : check.agetier.trimmed()),
                 Yellow);
    if (files->enrollmentFile.trimmed().isEmpty()) {
        outcome.status = EligibilityStatus::NoEnrollmentFile;
        return outcome;
    }
    if (!sys::fileExists(files->enrollmentFile)) {
        outcome.status = EligibilityStatus::EnrollmentFileMissing;
        outcome.file = files->enrollmentFile;
        return outcome;
    }
    outcome.status = guardedPass(ctx, link, check.selection, files->enrollmentFile, BoundaryPass::Enrollment,
                                 outcome, progress);
    if (outcome.status != EligibilityStatus::Done) {
        return outcome;
    }
    outcome.enrollmentWritten = true;
    if (files->walkZoneFile.trimmed().isEmpty() || !sys::fileExists(files->walkZoneFile)) {
        outcome.status = EligibilityStatus::WalkZoneFileMissing;
        outcome.file = files->walkZoneFile;
        return outcome;
    }
    tellProgress(progress, QStringLiteral("Checking Walkzone Boundry, %1").arg(files->walkZoneFile), Red);
    outcome.status = guardedPass(ctx, link, check.selection, files->walkZoneFile, BoundaryPass::WalkZone,
                                 outcome, progress);
    return outcome;
}

}  // namespace zv::students
