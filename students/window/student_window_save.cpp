// The student window's OK: the checks, the student row, then the follow-up chain.

#include <QGuiApplication>
#include <QLineEdit>

#include "foundation/error_handler.h"
#include "foundation/lookups/getters.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "students/map/window_frame.h"
#include "students/records/student_records.h"
#include "students/window/student_save.h"
#include "students/window/student_window_frame.h"

namespace zv::students {

namespace {

const QColor LightYellow(255, 255, 128);

}  // namespace

// Wraps the save in the wait cursor and the error trap. saveClick may return early or throw, so
// the clean-up is done here for all its exits.
void StudentWindow::cmdOK_Click() {
    if (m_busy || !m_holdsStudent) {
        return;  // a second OK while one runs does nothing
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // A database error is reported and rolled back; the window keeps what was typed.
    trapAndContinue(m_ctx, trapName("cmdOK_Click"), [&] { saveClick(); });
    // A save refused by the checks never became busy. Without this test, setBusy(false) would tell
    // the search window that a request ended which had never begun.
    if (m_busy) {
        setBusy(false);
    }
    QGuiApplication::restoreOverrideCursor();
}

// Saves in a fixed order: checks, row, window state, follow-up chain, lists. Before the row is
// written a refusal simply returns; afterwards the student exists, whatever the chain does.
void StudentWindow::saveClick() {
    StudentRecord typed = typedStudent();
    // Shows the problem under the normal cursor and moves the focus to the control whose object
    // name the problem carries. A name that no control has leaves the focus where it is.
    const auto refuse = [this](const FieldProblem& problem) {
        QGuiApplication::restoreOverrideCursor();
        sys::showMessage(problem.text, problem.title);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (auto* control = findChild<QWidget*>(problem.control)) {
            ui::focusControl(control);
        }
    };
    if (const auto problem = checkStudentFields(typed, m_userDateShown)) {
        refuse(*problem);
        return;
    }
    const QString agetier = lookups::GetAgetier_fromGrade(m_ctx, typed.grade);
    bool generate = false;
    // A blank number is allowed only if the user agrees to have one generated. Any answer but Yes
    // ends the save with the focus on the number box.
    if (typed.stuId.trimmed().isEmpty()) {
        QGuiApplication::restoreOverrideCursor();
        const sys::Answer answer =
            sys::showMessage(generateNumberQuestion(), generateNumberTitle(), sys::Buttons::YesNo);
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (answer != sys::Answer::Yes) {
            ui::focusControl(txtSTUID);
            return;
        }
        // The duplicate check in the other branch is for typed numbers only; a generated one is
        // made inside saveStudentRow.
        generate = true;
    } else if (const auto problem = checkStudentNumber(m_isNew, m_intStuId,
                                                       lookups::GetStuIntId(m_ctx, typed.stuId.trimmed()))) {
        refuse(*problem);
        return;
    }

    // From the write on, the window's actions wait for the save and its map steps.
    setBusy(true);
    const StudentSaveState state{m_isNew, m_activeAtLoad, m_userShown, m_userDateShown};
    const StudentWritten written = saveStudentRow(routing(), typed, state, generate, sys::now());
    if (!written.found) {
        sys::showMessage(
            QStringLiteral("The student is no longer there: it was deleted meanwhile.  Nothing was "
                           "saved."),
            QStringLiteral("Student Not Saved"), sys::Buttons::Ok, sys::Icon::Information);
        // The window is still busy at this return; cmdOK_Click releases it.
        return;
    }
    // The row is committed: the window is now this student's.
    const bool wasNew = m_isNew;
    m_intStuId = written.intStuId;
    // The number may have been generated, so the box takes the written one. This and the id must
    // be set before studentOnWindow is called for the chain, which would otherwise get id 0 for a
    // new student.
    txtSTUID->setText(written.stuId);
    // The saved state becomes the starting point for the next OK in this same window.
    m_activeAtLoad = typed.active ? 1 : 0;
    for (const ChangedUserValue& v : written.changedUserValues) {
        m_search.addUserFieldValue(v.field, v.value);
    }
    // The list buttons come on when the save ends (setBusy), not while its chain still runs.

    SaveChainInput in;
    in.student = studentOnWindow();
    in.isNew = wasNew;
    in.addrChanged = m_address->addressChanged();
    // A position is passed only when the user picked one on the map; otherwise pickedPosition
    // stays unset.
    if (m_address->pick()) {
        in.pickedPosition = m_address->pick()->position();
    }
    in.agetier = agetier;
    in.specialNeeds = typed.specialNeeds;
    in.homeStop = typed.homeStop;
    in.homeStopNewlyAsked = written.homeStopNewlyAsked;
    in.specNeedsTripsAdded = m_specNeedsTripsAdded;
    in.homeStopCreated = m_homeStopCreated;
    in.eligAddrId = m_eligAddrId;
    const SaveChainOutcome out = runSaveChain(m_ctx, in, chainHooks());
    applyChainOutcome(out);

    if (wasNew) {
        // The audit stamps of a new student exist only in the stored row, so it is read back to
        // show them.
        if (const auto stored = readStudent(routing(), m_intStuId)) {
            showRecordActivity(*stored);
        }
    }
    Load_lstSTU_ADDR_RIDEKIND();
    m_search.refreshStudentList();
    if (wasNew) {
        m_isNew = false;
        // The list has to be rebuilt first, as the new student is not in it before that.
        m_search.selectStudentNumber(txtSTUID->text().trimmed());
    }
}

// Carries the results of the chain into the window. The first three members go back into the chain
// on the next OK, so steps already done are known there.
void StudentWindow::applyChainOutcome(const SaveChainOutcome& out) {
    m_eligAddrId = out.eligAddrId;
    m_specNeedsTripsAdded = out.specNeedsTripsAdded;
    m_homeStopCreated = out.homeStopCreated;
    if (out.addressStepRan) {
        Load_lstSTU_ADDR();
        m_address->showLocated(out.addressGeocoded);
        // Forgotten only when the address step ran. Otherwise the mark stays, and the next OK
        // reports the change to the chain again.
        m_address->forgetAddressChange();
    }
    if (out.pickUsed) {
        m_address->forgetPick();  // a later address is geocoded, not stored at this position
    }
    if (out.codesChanged) {
        showCodes();
    }
    // No distance means none was measured, so the shown value stays.
    if (out.distance) {
        txtDISTSCHOOL->setText(text::singleText(*out.distance));
    }
    if (out.homeStopCleared) {
        // The box has to follow the chain, or the next save would read the old tick and ask for
        // the home stop again.
        chkHOME_STOP->setTickedByCode(false);
    }
    if (out.savedStatus) {
        paintStatus(*lblStatus, LightYellow);
        lblStatus->flash(QStringLiteral("Student has been saved."), 5);
    }
    Load_lstSTU_ADDR_RIDEKIND();
}

}  // namespace zv::students
