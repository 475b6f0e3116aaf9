// The student window's map buttons: Geocode, Chk Eligibility, the distance's Update and the map pick
// of the General tab.

#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>

#include "foundation/error_handler.h"
#include "platform/maplink/map_link.h"
#include "platform/system/error.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "platform/ui/controls.h"
#include "students/map/geocode_window.h"
#include "students/window/student_window_frame.h"

namespace zv::students {

namespace {

// Selects the one student with the address row of kind ELIGIBLE. Both tables have ADDR1 and ZIP,
// so the student's own are renamed MAIN_ADDR and MAIN_ZIP to keep them apart from those of the
// address being geocoded.
db::Sql studentGeocodeSelection(qint64 intStuId) {
    return db::Sql(
        "SELECT STUDENT.INT_STUID, STUDENT.STUID, STUDENT.LASTNAME, STUDENT.FIRSTNAME, STUDENT.ADDR1 AS "
        "MAIN_ADDR, "
        "STUDENT.ZIP AS MAIN_ZIP, STUDENT.ELIGIBILITY, STUDENT.SCHOOL, STUDENT.GRADE, STU_ADDR.ADDRESSID, "
        "STU_ADDR.PLACEKIND, STU_ADDR.ADDR1, STU_ADDR.ZIP, STU_ADDR.XPOS, STU_ADDR.YPOS, STU_ADDR.CHANGEDBY, "
        "STU_ADDR.CHANGEDDT FROM STUDENT INNER JOIN STU_ADDR ON STUDENT.INT_STUID = STU_ADDR.INT_STUID WHERE "
        "STUDENT.INT_STUID = ? AND STU_ADDR.PLACEKIND = 'ELIGIBLE'",
        {intStuId});
}

}  // namespace

// Geocodes the stored address, not the text in the window; setBusy keeps this button off while an
// address change is unsaved.
void StudentWindow::cmdGeocode_Click() {
    if (m_busy || m_intStuId == 0) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setBusy(true);
    trap(m_ctx, trapName("cmdGeocode_Click"), [&] {
        const GeocodeOutcome outcome =
            runGeocodeWindow(m_ctx, studentGeocodeSelection(m_intStuId), GeocodeTheme::Students, this);
        if (outcome.addressGeocoded()) {
            m_address->showLocated(true);
            // The distance depends on the position just found, so it is measured only after a
            // successful geocode. When no distance comes back, the box keeps its old value.
            if (const auto miles =
                    measureDistanceToSchool(m_ctx, m_intStuId, studentOnWindow().school, this)) {
                txtDISTSCHOOL->setText(text::singleText(*miles));
            }
        } else {
            // Override cursors form a stack. The wait cursor is taken off for the message and put
            // back after it, so that the single restore at the end of the method still matches.
            QGuiApplication::restoreOverrideCursor();
            sys::showMessage(
                QStringLiteral("Unable to locate student's address on the map (geocode).  Please "
                               "verify that the address is correct or investigate the area on the "
                               "map."),
                QStringLiteral("Geocode Student"));
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_address->showLocated(false);
            ui::focusControl(m_address->firstLine());
        }
    });
    // Runs after the trapped step, not inside it, so an error handled there does not leave the
    // window locked. It also reads located() again, which turns Show Student on or off to suit the
    // new result.
    setBusy(false);
    QGuiApplication::restoreOverrideCursor();
}

void StudentWindow::cmdEligibility_Click() {
    if (m_busy || m_intStuId == 0) {
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setBusy(true);
    trap(m_ctx, trapName("cmdEligibility_Click"), [&] {
        // A code that is not in the list is checked as typed.
        const QString code = cmbELIGIBILITY->isInList() ? cmbELIGIBILITY->value() : cmbELIGIBILITY->text();
        const EligibilityStepResult result =
            checkStudentEligibility(m_ctx, m_intStuId, code, studentOnWindow().grade, this);
        // The address id is kept for the next OK, which hands it to the save chain. A check that
        // did not run leaves the earlier id in place.
        if (result.ran) {
            m_eligAddrId = result.eligAddrId;
        }
        // The check may have written new codes to the row, so they are read back from there and
        // not worked out here.
        if (result.codesWritten) {
            showCodes();
        }
    });
    setBusy(false);
    QGuiApplication::restoreOverrideCursor();
}

// Measures the distance again without geocoding. Unlike the two buttons above, it answers a
// student without a position with a message instead of doing nothing.
void StudentWindow::cmdUpdate_Click() {
    if (m_busy) {
        return;
    }
    // A student not saved yet has no position on the map either, even with a pick pasted.
    if (m_intStuId == 0 || !m_address->located()) {
        sys::showMessage(
            QStringLiteral("Oops, the student is not geocoded.  Student must be geocoded before the "
                           "distance to a school can be determined."),
            QStringLiteral("Student Not Geocoded"));
        return;
    }
    setBusy(true);
    trap(m_ctx, trapName("cmdUpdate_Click"), [&] {
        if (const auto miles = measureDistanceToSchool(m_ctx, m_intStuId, studentOnWindow().school, this)) {
            txtDISTSCHOOL->setText(text::singleText(*miles));
        }
    });
    setBusy(false);
}

void StudentWindow::btnFindAddr_Click() {
    m_address->btnFindAddr_Click();
}

void StudentWindow::Clip_Click() {
    m_address->Clip_Click();
}

}  // namespace zv::students
