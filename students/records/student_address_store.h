#pragma once
// The SQL of a student's addresses (STU_ADDR) and of the trips that hang on them: plain functions
// over a connection. No widget, no message.

#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

#include "platform/db/database.h"

namespace zv::students {

// One STU_ADDR row as the windows show and write it; texts as typed (the store trims them).
struct StudentAddress {
    qint64 intStuId = 0;
    qint64 addressId = 0;
    QString placekind;
    QString addr1, addr2, city, state, zip, country;
    QString phone;
    QString comment;  // stored as typed
    std::optional<double> xpos, ypos;
};

std::optional<StudentAddress> readStudentAddress(db::Connection& routing, qint64 intStuId, qint64 addressId);

// The ADDRESSID of the student's ELIGIBLE row (the lowest, should there be several).
std::optional<qint64> eligibleAddressId(db::Connection& routing, qint64 intStuId);

// The student's highest ADDRESSID + 1, or 1 for the first address. Numbers freed by deletions are
// not given again.
qint64 nextAddressId(db::Connection& routing, qint64 intStuId);

// Appends the row under the next ADDRESSID, in one transaction, and returns that number. The
// position is written only when given.
qint64 insertStudentAddress(db::Connection& routing, const StudentAddress& address,
                            std::optional<QPointF> position);

// What a rewrite of a row does to its position.
enum class PositionChange { Keep, Clear, Set };

// Rewrites type, address, phone and comment of the row named by intStuId and addressId; false when
// the row is gone.
bool updateStudentAddress(db::Connection& routing, const StudentAddress& address, PositionChange position,
                          std::optional<QPointF> picked = {});

// The address line fields only (ADDR1 to COUNTRY), and the position: the student window's part of the
// ELIGIBLE row. False when the row is gone.
bool updateAddressLines(db::Connection& routing, qint64 intStuId, qint64 addressId,
                        const StudentAddress& lines, std::optional<QPointF> position);

// ADDR2, CITY, STATE, ZIP and COUNTRY of the student's ELIGIBLE row; nothing when there is none.
void updateSecondaryAddressLines(db::Connection& routing, qint64 intStuId, const StudentAddress& lines);

// The trips of one address, in table order, with their stops (0: none).
struct AddressTrip {
    QString ridekind;
    qint64 stopId = 0;
};
std::vector<AddressTrip> tripsAtAddress(db::Connection& routing, qint64 intStuId, qint64 addressId);
bool addressHasTrips(db::Connection& routing, qint64 intStuId, qint64 addressId);

// The selection that the geocoding window locates: the one row.
db::Sql studentAddressSelection(qint64 intStuId, qint64 addressId);

}  // namespace zv::students
