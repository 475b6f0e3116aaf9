// The ELIGIBLE address that the student window writes, and the offer to locate it on the map.

#include <QWidget>

#include "foundation/lookups/getters.h"
#include "platform/system/seams.h"
#include "platform/ui/form_builder.h"
#include "students/map/geocode_window.h"
#include "students/records/student_address_store.h"
#include "students/records/student_records.h"

namespace zv::students {

namespace {

// Phone, comment, addressId and position stay at their defaults. The callers pass the pick
// separately, and the store's line updates take the row key as arguments.
StudentAddress addressLines(qint64 intStuId, const QString& placekind, const StudentAddressFields& f) {
    StudentAddress a;
    a.intStuId = intStuId;
    a.placekind = placekind;
    a.addr1 = f.addr1;
    a.addr2 = f.addr2;
    a.city = f.city;
    a.state = f.state;
    a.zip = f.zip;
    a.country = f.country;
    return a;
}

// After the row is written: a map pick counts as located; otherwise the district's setting says
// whether to ask, never to send, or always to send the row to the map.
bool locateAddress(AppContext& ctx, qint64 intStuId, qint64 addressId, const StudentAddressFields& fields,
                   QWidget* parent) {
    // A pick settles the matter before the district's setting is read, so neither the question nor
    // the map window appears.
    if (fields.pickedPosition) {
        return true;
    }
    const QString mode = lookups::GetDistrictSENDQORAP(ctx);
    if (mode == u"N") {
        return false;
    }
    // Only "P" asks. Any other value except "N", an empty one included, goes straight to the map
    // window.
    if (mode == u"P" &&
        sys::showMessage(QStringLiteral("Would you like to locate the student's new address on the map?"),
                         QStringLiteral("Geocode Address"), sys::Buttons::YesNo) != sys::Answer::Yes) {
        return false;
    }
    // The window gets a selection by key and not the typed fields, so the row has to be stored
    // before this call.
    const GeocodeOutcome outcome =
        runGeocodeWindow(ctx, studentAddressSelection(intStuId, addressId), GeocodeTheme::Students, parent);
    if (outcome.addressGeocoded()) {
        return true;
    }
    sys::showMessage(
        QStringLiteral("Unable to locate student's address on the map (geocode).  Please verify that "
                       "the address is correct or investigate the area on the map."),
        QStringLiteral("Geocode Student"));
    // Both the parent and the field may be absent; then the focus stays where it is and the result
    // is still false.
    if (parent != nullptr) {
        if (auto* line = parent->findChild<QWidget*>(QStringLiteral("txtADDR1"))) {
            ui::focusControl(line);
        }
    }
    return false;
}

}  // namespace

AddressStep Add_STUADDR(AppContext& ctx, qint64 intStuId, const QString& placekind,
                        const StudentAddressFields& fields, QWidget* parent) {
    AddressStep step;
    // insertStudentAddress commits before it returns, so the row stays stored whatever the user
    // answers in locateAddress.
    step.addressId = insertStudentAddress(ctx.connection(Database::Zivavid),
                                          addressLines(intStuId, placekind, fields), fields.pickedPosition);
    step.addressGeocoded = locateAddress(ctx, intStuId, step.addressId, fields, parent);
    return step;
}

AddressStep Change_STUADDR(AppContext& ctx, qint64 intStuId, const StudentAddressFields& fields,
                           QWidget* parent) {
    db::Connection& routing = ctx.connection(Database::Zivavid);
    const QString eligible = QStringLiteral("ELIGIBLE");
    // Declared outside the block because the choice between adding and locating is made after the
    // transaction has ended.
    std::optional<qint64> addressId;
    {
        // Finding and rewriting the row belong together. The block ends before Add_STUADDR, whose
        // insert opens a transaction of its own, and before any question or map window, so none is
        // held open while the user decides.
        db::Transaction transaction(routing);
        addressId = eligibleAddressId(routing, intStuId);
        if (addressId) {
            // Typing over the address takes its old position away; a pick brings its own.
            updateAddressLines(routing, intStuId, *addressId, addressLines(intStuId, eligible, fields),
                               fields.pickedPosition);
        }
        transaction.commit();
    }
    if (!addressId) {
        return Add_STUADDR(ctx, intStuId, eligible, fields, parent);
    }
    AddressStep step;
    step.addressId = *addressId;
    step.addressGeocoded = locateAddress(ctx, intStuId, step.addressId, fields, parent);
    return step;
}

void copySecondaryAddressFields(db::Connection& routing, qint64 intStuId,
                                const StudentAddressFields& fields) {
    // The type can be empty here: the store function reads neither it nor ADDR1 from the lines.
    updateSecondaryAddressLines(routing, intStuId, addressLines(intStuId, QString(), fields));
}

}  // namespace zv::students
