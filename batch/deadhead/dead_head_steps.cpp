/*
 * Runs the two dead-head steps that work on the databases and on files already written.
 * Identify_Click marks the run end points and reports its progress through a callback;
 * Build_DeadCross_Click reads the map's two result files, has them checked as a pair and stores
 * the matrix. Both work inside a trap, so an error is handled there and does not leave the click
 * handler. The build depends on the files of the map step, whereas identifying needs none.
 */
#include "batch/deadhead/dead_head_steps.h"

#include <QApplication>
#include <QPushButton>

#include "batch/deadhead/dead_head_map_request.h"
#include "batch/deadhead/run_end_points.h"
#include "batch/deadhead/travel_matrix.h"
#include "batch/status_colours.h"
#include "foundation/context.h"
#include "foundation/error_handler.h"
#include "platform/system/files.h"
#include "platform/system/seams.h"
#include "platform/ui/page_layout.h"

namespace zv::batch {

namespace {

using ui::WaitCursor;

}  // namespace

IdentifyEndPointsWindow::IdentifyEndPointsWindow(AppContext& ctx, QWidget* parent)
    : StepWindow(ctx, QStringLiteral("frmIdentifyBookEnd"), QStringLiteral("Identify Run Start / End Stops"),
                 QStringLiteral("Identify"), QStringLiteral("&Identify"), parent) {
    connect(actionButton(), &QPushButton::clicked, this, &IdentifyEndPointsWindow::Identify_Click);
    m_closeTimer.setSingleShot(true);
    m_closeTimer.setInterval(10000);
    connect(&m_closeTimer, &QTimer::timeout, this, &QDialog::accept);
}

void IdentifyEndPointsWindow::Identify_Click() {
    const WaitCursor wait;
    setProgress(0);
    showStatus(QStringLiteral("Clearing Old Identified Stops"), StatusYellow);
    trap(m_ctx, QStringLiteral("Identify_Click of Module: frmIdentifyBookEnd - Idlemiles."), [&] {
        // -1 is no possible percentage, so the first call is shown even when it comes to 0.
        int shown = -1;
        const EndPointResult result = identifyRunEndPoints(*m_ctx.zivavid, [&](qint64 run, qint64 runs) {
            // Multiplied before dividing, as run / runs alone would be 0 until the end: run 37 of
            // 250 gives 3700 / 250 = 14. The division needs runs to be at least 1.
            const int percent = static_cast<int>(run * 100 / runs);
            if (percent != shown) {  // a repaint per percent, not per run
                shown = percent;
                setProgress(percent);
                showStatus(endPointProgressText(run, runs), StatusYellow);
            }
        });
        setProgress(100);
        showDone(endPointDoneText(result));
        // Reached only without an error, so a failed run does not start the countdown and its
        // status stays readable. Another successful run starts the 10 seconds afresh.
        m_closeTimer.start();
    });
}

BuildTravelMatrixWindow::BuildTravelMatrixWindow(AppContext& ctx, QWidget* parent)
    : StepWindow(ctx, QStringLiteral("frmBuild_DeadHeadCross"),
                 QStringLiteral("Build Dead Head Cross Reference"), QStringLiteral("Build_DeadCross"),
                 QStringLiteral("&Build"), parent) {
    connect(actionButton(), &QPushButton::clicked, this, &BuildTravelMatrixWindow::Build_DeadCross_Click);
}

void BuildTravelMatrixWindow::Build_DeadCross_Click() {
    const WaitCursor wait;
    setProgress(0);
    // While the result files are read and checked.
    showStatus(QStringLiteral("Calculating Records to Process"), StatusYellow);
    // An error stops the build: it is logged and shown, and the window stays for another try.
    const bool built = trapAndContinue(
        m_ctx, QStringLiteral("Build_DeadCross_Click of Module: frmBuild_DeadHeadCross - Idlemiles."), [&] {
            // A file that cannot be read gives an empty optional, which is passed on to
            // parseTravelMatrix instead of being handled here.
            const auto read = [&](const QString& name) {
                return sys::readFile(sys::resolveCaseBlind(sys::joinPath(m_ctx.paths.progPath, name)));
            };
            // The flags are looked at before the files are read: the map writes them last.
            const bool finished = deadHeadResultsDone(m_ctx.paths.progPath);
            const auto seconds = read(DeadHeadSecondsFile);
            const auto miles = read(DeadHeadMilesFile);
            // Unfinished is reported only when both files are there but a flag is not. If a file
            // is missing, parseTravelMatrix gets the empty optional and decides, whatever the
            // flags say.
            const auto parsed =
                seconds && miles && !finished
                    ? std::variant<TravelMatrix, TravelMatrixProblem>(unfinishedTravelMatrix())
                    : parseTravelMatrix(seconds, miles);
            // The files are judged before storeTravelMatrix is called, so a problem found in them
            // leaves the table as it was.
            if (const auto* problem = std::get_if<TravelMatrixProblem>(&parsed)) {
                showStatus(problem->text, StatusRed);
                sys::showMessage(problem->text, QStringLiteral("Dead Head Map Results"), sys::Buttons::Ok,
                                 sys::Icon::Information);
                // Leaves only the lambda, and without an error, so the status keeps the problem's
                // own text and not the general one at the end.
                return;
            }
            // Refers into `parsed`, which must live until the rows are stored and the closing text
            // is made.
            const TravelMatrix& matrix = std::get<TravelMatrix>(parsed);
            setProgress(50);
            showStatus(QStringLiteral("Building Dead Head Cross Reference Table"), StatusYellow);
            const qint64 stored = storeTravelMatrix(*m_ctx.deadHead, matrix.rows);
            setProgress(100);
            showDone(travelMatrixDoneText(stored, matrix.notFound));
        });
    // False means that an error was trapped; the status would otherwise still say that the table
    // is being built.
    if (!built) {
        showStatus(QStringLiteral("The Dead Head Cross Reference Table was not changed."), StatusRed);
    }
}

}  // namespace zv::batch
