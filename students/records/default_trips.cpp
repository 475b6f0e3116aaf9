// The default trips that the student window gives a student's ELIGIBLE address.

#include "foundation/error_handler.h"
#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "students/map/stop_counts.h"
#include "students/records/default_trips_store.h"
#include "students/records/student_address_store.h"
#include "students/records/student_records.h"

namespace zv::students {

namespace {

const QString Module = QStringLiteral("frmStudent");

// Gives the name under which trapAndContinue runs a step, such as "Add_STUADDRRIDEKIND of Module:
// frmStudent.". Both texts go into one arg call, so a percent sign in the first is not taken for a
// placeholder.
QString procedure(const char* name) {
    return QStringLiteral("%1 of Module: %2.").arg(QLatin1String(name), Module);
}

// The defaults, unless the address has a trip by the time the transaction holds the file.
void addDefaults(db::Connection& routing, qint64 intStuId, qint64 addressId, const QString& school,
                 const QString& gradeGroup, DefaultFlag flag) {
    // Test and insert share this transaction, so no trip can come between them. When trips are
    // found, nothing is added and the commit closes an unchanged transaction.
    db::Transaction transaction(routing);
    if (!addressHasTrips(routing, intStuId, addressId)) {
        insertDefaultTrips(routing, intStuId, addressId, school, gradeGroup, flag);
    }
    transaction.commit();
}

// The address's trips go, each with the count of its stop; a trip with a stop only with consent.
// False when the user keeps one.
bool deleteTripsForSpecialNeeds(db::Connection& routing, qint64 intStuId, qint64 addressId) {
    // tripsAtAddress has read the whole list into a vector before the first deletion, so removing
    // rows does not disturb the loop.
    for (const AddressTrip& trip : tripsAtAddress(routing, intStuId, addressId)) {
        // Stop 0 means no stop, and such a trip goes without a question. With stops 0 and 12, the
        // first trip is deleted silently and the second asks; a No there returns false with the
        // first already gone.
        if (trip.stopId != 0 &&
            sys::showMessage(
                QStringLiteral("Are you sure you would like to take this student off of this stop and "
                               "delete the student trip at this address?"),
                QStringLiteral("Confirm Delete"), sys::Buttons::YesNo) != sys::Answer::Yes) {
            return false;
        }
        deleteTrip(routing, {intStuId, addressId, trip.ridekind}, text::isoStamp(sys::now()));
    }
    return true;
}

}  // namespace

bool Add_STUADDRRIDEKIND(AppContext& ctx, qint64 intStuId, qint64 addressId, const QString& school,
                         const QString& gradeGroup, QWidget* parent) {
    return trapAndContinue(ctx, procedure("Add_STUADDRRIDEKIND"), [&] {
        // ChkStuEligibility has a message of its own only for an eligible student without a
        // school; the one below follows on every refusal.
        if (!ChkStuEligibility(ctx, intStuId, parent)) {
            sys::showMessage(
                QStringLiteral("The student is either ineligible for transport or is not assigned to a "
                               "school.  Stops can not be assigned."),
                QStringLiteral("STOPS NOT ASSIGNED"));
            return;
        }
        addDefaults(ctx.connection(Database::Zivavid), intStuId, addressId, school, gradeGroup,
                    DefaultFlag::Ordinary);
    });
}

bool Add_SPECNEEDS_STUADDRRIDEKIND(AppContext& ctx, qint64 intStuId, qint64 addressId, const QString& school,
                                   const QString& gradeGroup, QWidget* parent) {
    // Turns false only when the user declines the first question. An ineligible student, or a No
    // at a single stop, leaves it true, so the caller's chain goes on.
    bool result = true;
    const bool ran = trapAndContinue(ctx, procedure("Add_SPECNEEDS_STUADDRRIDEKIND"), [&] {
        if (!ChkStuEligibility(ctx, intStuId, parent)) {
            sys::showMessage(
                QStringLiteral("The student is ineligible for transport.  Neither student trips nor "
                               "stops can be assigned."),
                QStringLiteral("TRANSPORT INELIGIBLE"));
            return;
        }
        db::Connection& routing = ctx.connection(Database::Zivavid);
        // This test only decides whether to ask. addDefaults tests again in its transaction,
        // because trips can appear while the question is open.
        if (addressHasTrips(routing, intStuId, addressId)) {
            if (sys::showMessage(
                    QStringLiteral(
                        "Special Needs trip types can not be added when trip types already exist.  Trip "
                        "Types exist for this student, you can either have the system delete them and "
                        "continue or add the required trip types manually.  Would you like to delete "
                        "existing trip types?"),
                    QStringLiteral("Ridekinds Exist"), sys::Buttons::YesNo) != sys::Answer::Yes) {
                result = false;
                return;
            }
            // A No at a stop keeps what was deleted so far and still counts as done.
            if (!deleteTripsForSpecialNeeds(routing, intStuId, addressId)) {
                return;
            }
        }
        addDefaults(routing, intStuId, addressId, school, gradeGroup, DefaultFlag::SpecialNeeds);
    });
    // Either one stops the caller: a reported error makes ran false even though result is still
    // true.
    return ran && result;
}

}  // namespace zv::students
