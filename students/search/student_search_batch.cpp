// The batch actions of the student search over its kept search: Geocode, Chk Eligibility, Assign
// Stops, Dist to School, Print and Export.
#include <QApplication>
#include <QPushButton>

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/ui/controls.h"
#include "reports/students/student_work_tables.h"
#include "students/map/distance_to_school.h"
#include "students/map/eligibility_store.h"
#include "students/map/eligibility_window.h"
#include "students/map/geocode_window.h"
#include "students/search/student_search_window.h"

namespace zv::students {

namespace {

const QString Module = QStringLiteral(" of Module: frmStudentSearch.");

// The combo's value wins over its displayed text, which is used only when the value is empty.
// Blanks around either are cut, so a box holding only blanks counts as empty.
QString comboText(const ui::MultiColumnCombo& combo) {
    const QString value = combo.value();
    return (value.isEmpty() ? combo.text() : value).trimmed();
}

}  // namespace

void StudentSearchWindow::cmdGeocode_Click() {
    trap(m_ctx, QStringLiteral("cmdGeocode_Click") + Module, [&] {
        if (!m_kept) {
            return;
        }
        // The window gets the SQL of the whole kept search, so it also covers students beyond the
        // limit of the list.
        const GeocodeOutcome outcome = runGeocodeWindow(m_ctx, m_kept->sql(), GeocodeTheme::Students, this);
        if (!outcome.addressGeocoded()) {
            // The list then shows the students still without a position.
            chkNoGeocode->setTickedByCode(true);
            cmdSearch_Click();
        }
    });
}

void StudentSearchWindow::cmdEligibility_Click() {
    trap(m_ctx, QStringLiteral("cmdEligibility_Click") + Module, [&] {
        if (!m_kept) {
            return;
        }
        // Grade and grade group are taken from the boxes as they stand now, while the students
        // come from the search that was kept.
        const QString grade = comboText(*cmbGRADE);
        const QString agetier = comboText(*cmbAgetier);
        if (grade.isEmpty() && agetier.isEmpty()) {
            sys::showMessage(
                QStringLiteral("Please select students either by grade or grade group before proceeding with "
                               "Eligibility Check.  Select a grade or grade group from the drop downs, click "
                               "'Find Now', and then click 'Chk Eligibility'.  Close and reopen your ArcView "
                               "Project then repeat for other grade groups as required."),
                QStringLiteral("Grade or Grade Grade Required"), sys::Buttons::Ok, sys::Icon::Information);
            return;
        }
        // Both sources are used: the kept search goes into fillSelStu, and the boxes shape the
        // selection that the eligibility window works on.
        fillSelStu(*m_ctx.zivavid, m_kept->sql().render());
        const db::Sql selection = batchEligibilitySelection(grade, agetier);
        bool success = true;
        // The grade decides when both boxes are filled; the window is then run without the grade
        // group.
        if (!grade.isEmpty()) {
            const EligibilityOutcome outcome = runEligibilityWindow(m_ctx, {selection, grade, {}}, this);
            // By group, the window opens only if the selection has at least one row. With none,
            // `success` stays true and the list is just shown again, without an error message.
            success = outcome.success();
        } else if (m_ctx.zivavid->firstRow(selection)) {
            const EligibilityOutcome outcome = runEligibilityWindow(m_ctx, {selection, {}, agetier}, this);
            // Cancelling a group check leaves at once: the list is not reloaded and no error is
            // reported.
            if (outcome.status == EligibilityStatus::Cancelled) {
                return;
            }
            success = outcome.success();
        }
        // The list again in its layout, from the kept search.
        showResult(*m_kept);
        showCount();
        // Told only after the reload, so the list behind the message already shows the results
        // that were written.
        if (!success) {
            sys::showMessage(
                QStringLiteral(
                    "An error occurred determining eligibility on one or more of the selected students."),
                QStringLiteral("Error"));
        }
    });
}

// Hands the kept search to the stop assignment together with ways to call back into this window:
// to get a trip search, to refresh the list and to show the progress.
void StudentSearchWindow::cmdAssignStops_Click() {
    trap(m_ctx, QStringLiteral("cmdAssignStops_Click") + Module, [&] {
        if (!m_kept || !m_actions.assignStops) {
            return;
        }
        // The batch needs the trips of the search: whenever the kept search is not one of trips, the
        // trip-type search is run, and when it finds nothing no older search is used.
        auto tripModeSearch = [this]() -> std::optional<db::Sql> {
            if (!chkRIDEKINDS->isTicked()) {
                chkRIDEKINDS->setTickedByCode(true);
            }
            // Emptied before the search, so that afterwards a filled m_kept can only come from
            // this run. If it is still empty, the earlier search is put back for the window's
            // other buttons, while the caller gets nothing and so cannot take the old one for a
            // trip search.
            const std::optional<StudentSearchQuery> before = std::exchange(m_kept, std::nullopt);
            cmdSearch_Click();
            if (!m_kept) {
                m_kept = before;
                return std::nullopt;
            }
            // A search that ran but did not end in the trip layout is turned down too, as its FROM
            // part does not join the trip tables.
            return m_kept->layout == StudentListLayout::TripType ? std::optional<db::Sql>(m_kept->sql())
                                                                 : std::nullopt;
        };
        // Taken out before the batch starts, because both tripModeSearch and refreshSearch can
        // replace m_kept while it runs.
        const db::Sql kept = m_kept->sql();
        SearchAssignmentHooks hooks;
        hooks.refreshSearch = [this] { cmdSearch_Click(); };
        hooks.status = [this](const QString& text, const QColor& colour) {
            // An empty text is the sign to take the status line away.
            if (text.isEmpty()) {
                StatusMsg->hide();
            } else {
                showStatus(text, colour);
            }
        };
        runWithMapBusy([&] { m_actions.assignStops(kept, tripModeSearch, this, hooks); });
    });
}

void StudentSearchWindow::cmdDistSchool_Click() {
    trap(m_ctx, QStringLiteral("cmdDistSchool_Click") + Module, [&] {
        if (!m_kept) {
            return;
        }
        runWithMapBusy([&] {
            const BatchDistanceOutcome outcome = distToSchool(m_ctx, m_kept->sql().render(), this);
            // Each school that failed gets a message of its own; the list is read again afterwards
            // whether or not there were failures.
            for (const QString& school : outcome.failedSchools) {
                sys::showMessage(
                    QStringLiteral("Error occurred calculating distance to school, %1.  Please try "
                                   "that school later.")
                        .arg(school),
                    QStringLiteral("Error Occurred Calculating Distance"));
            }
        });
        // The list shows the distances just written.
        showResult(*m_kept);
        showCount();
    });
}

void StudentSearchWindow::PrintIt_Click() {
    trap(m_ctx, QStringLiteral("PrintIt_Click") + Module, [&] {
        if (!m_kept || !m_actions.showReports) {
            return;
        }
        // Another window may have made its own selection current since: the reports read this search.
        m_ctx.runSelectionSql = m_kept->sql();
        // The sorting is passed as a function, not as a value, so it is read from the window when
        // the reports ask for it and not when the button is pressed.
        m_actions.showReports(this, [this] { return readSorts(); });
    });
}

}  // namespace zv::students

namespace zv::students {

void StudentSearchWindow::cmdExport_Click() {
    trap(m_ctx, QStringLiteral("cmdExport_Click") + Module, [&] {
        if (!m_kept) {
            return;
        }
        // The whole result, also beyond what the list shows.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // One entry per result row, in the order of the search. In a trip search a student with
        // three trips has three rows, and so the same id is in here three times.
        std::vector<qint64> found;
        m_ctx.zivavid->forEach(m_kept->sql(), [&](const db::Row& r) {
            found.push_back(r.integer(QStringLiteral("INT_STUID")));
        });
        reports::exportStudentTables(m_ctx, found);
        QApplication::restoreOverrideCursor();
    });
}

}  // namespace zv::students
