#pragma once
// The student's own records that several student windows share: the eligibility and location tests,
// the address list rows, the ELIGIBLE address written from the student window, the default trips of
// an address, the address window and the contact window.
//
//     if (!ChkStuEligibility(ctx, stuId, this)) return;          // told the user when there is no school
//     const AddressStep step = Change_STUADDR(ctx, stuId, fields, this);
//     if (step.addressGeocoded) chkGEOCODED->setChecked(true);
//     Add_STUADDRRIDEKIND(ctx, stuId, step.addressId, school, gradeGroup, this);

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "foundation/context.h"

class QWidget;

namespace zv::ui {
class MultiColumnCombo;
class MultiColumnList;
}  // namespace zv::ui

namespace zv::students {

// ---- Tests and list rows ----

// ChkStuEligibility: false, silently, when the student's code is not marked eligible (also a blank or
// unknown code, or no such student); for an eligible code without a school, false after "The student
// is not assigned to a school, ridekinds will not be assigned."; true otherwise.
bool ChkStuEligibility(AppContext& ctx, qint64 intStuId, QWidget* parent);

// IsGeocoded: 1 when the address has a non-zero XPOS and YPOS, else 0 (also for a missing row).
int IsGeocoded(db::Connection& routing, qint64 intStuId, qint64 addressId);

// One row of the address list layout ("ADDR", "ADDR TYPE", ADDRESSID).
struct StudentAddressRow {
    QString addr1;
    QString placekind;
    qint64 addressId = 0;
};
// The student's STU_ADDR rows by ADDRESSID; without "DOWNLOAD" rows for the trip window's combo. The
// list shows a blank address line as one space, the combo as stored (one space for a Null).
std::vector<StudentAddressRow> studentAddressRows(db::Connection& routing, qint64 intStuId,
                                                  bool withDownload);
// Load_lstSTU_ADDR and Load_cmbGEOSTU_ADDR: the three columns and one row an address.
void Load_lstSTU_ADDR(ui::MultiColumnList& list, db::Connection& routing, qint64 intStuId);
void Load_cmbGEOSTU_ADDR(ui::MultiColumnCombo& combo, db::Connection& routing, qint64 intStuId);

// ---- The ELIGIBLE address of the student window ----

// The address fields of the student window as typed, and a map pick not yet stored.
struct StudentAddressFields {
    QString addr1, addr2, city, state, zip, country;
    std::optional<QPointF> pickedPosition;  // Xpos and YPos of a fresh "Paste Map Address to Screen"
};

struct AddressStep {
    qint64 addressId = 0;          // the ELIGIBLE row's ADDRESSID
    bool addressGeocoded = false;  // AddressGeocoded: the row has a map position after the step
};

// Add_STUADDR: appends the student's row of type `placekind` (next ADDRESSID) from the fields; then
// the position of the pick, or the geocoding decision by SENDQORAP ("P" asks, "N" never, else always).
// An address the map did not locate gives "Geocode Student" and the focus goes to the parent's
// txtADDR1. The caller forgets the pick once the step has stored it.
AddressStep Add_STUADDR(AppContext& ctx, qint64 intStuId, const QString& placekind,
                        const StudentAddressFields& fields, QWidget* parent);
// Change_STUADDR: rewrites the ELIGIBLE row (adds it when the student has none), then as Add_STUADDR.
AddressStep Change_STUADDR(AppContext& ctx, qint64 intStuId, const StudentAddressFields& fields,
                           QWidget* parent);
// Every save copies address line 2, city, state, zip and country into the ELIGIBLE row (when there is
// one), so that a later geocoding uses them; the first line and the position stay.
void copySecondaryAddressFields(db::Connection& routing, qint64 intStuId, const StudentAddressFields& fields);

// ---- Default trips ----

// Add_STUADDRRIDEKIND and Add_SPECNEEDS_STUADDRRIDEKIND: the default trips of the address (school and
// grade group, else grade group, else RIDEKIND), all in one transaction, with their questions and
// messages. The special-needs defaults replace the address's trips with consent, each trip deleted
// with its stop's count in one transaction. False when the caller's chain must not go on: the user
// kept the trips, or an error was reported (the program goes on).
bool Add_STUADDRRIDEKIND(AppContext& ctx, qint64 intStuId, qint64 addressId, const QString& school,
                         const QString& gradeGroup, QWidget* parent);
bool Add_SPECNEEDS_STUADDRRIDEKIND(AppContext& ctx, qint64 intStuId, qint64 addressId, const QString& school,
                                   const QString& gradeGroup, QWidget* parent);

// ---- The address window (frmAddress) and the contact window (frmContact) ----

// Shows the address window modal for the student's address `addressId`, or empty for a new address
// (std::nullopt). The stop search's New in the student program opens it empty for the open student;
// with no student open (intStuId 0) nothing opens, and an address that is gone gives a message and
// no window. True when an address was stored.
bool runAddressWindow(AppContext& ctx, qint64 intStuId, std::optional<qint64> addressId, QWidget* parent);

// Shows the contact window modal for the student's contact `contactId`, or empty for a new one; a
// contact that is gone gives a message and no window. True when the contact was stored. Deleting a
// contact: deleteStudentContact (students/records/contact_store.h).
bool runContactWindow(AppContext& ctx, qint64 intStuId, std::optional<qint64> contactId, QWidget* parent);

}  // namespace zv::students
