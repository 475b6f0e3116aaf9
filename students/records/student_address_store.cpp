/*
 * Reads and writes STU_ADDR rows and reads the trips stored under them in STU_ADDR_RIDEKIND. A row
 * is named by student and ADDRESSID together, as the numbers start at 1 for each student. Address
 * texts are trimmed on their way in, while the comment is kept as typed. A position travels apart
 * from the address record: the writers take it as an argument and ignore xpos and ypos, which only
 * reading fills. Only the insert opens a transaction; the other calls run in whatever the caller
 * has open.
 */
#include "students/records/student_address_store.h"

namespace zv::students {

namespace {

// Keeps a Null apart from a stored 0, which a plain number could not do.
std::optional<double> optionalReal(const db::Row& row, const QString& column) {
    return row.isNull(column) ? std::nullopt : std::optional<double>(row.real(column));
}

// Without a position this yields an invalid QVariant, which is bound as Null, so a missing pick
// empties both columns.
QVariant positionValue(std::optional<QPointF> position, bool x) {
    if (!position) {
        return {};
    }
    return x ? position->x() : position->y();
}

}  // namespace

std::optional<StudentAddress> readStudentAddress(db::Connection& routing, qint64 intStuId, qint64 addressId) {
    const auto row = routing.firstRow(
        db::Sql("SELECT * FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = ?", {intStuId, addressId}));
    if (!row) {
        return std::nullopt;
    }
    StudentAddress a;
    a.intStuId = intStuId;
    a.addressId = addressId;
    a.placekind = row->text(QStringLiteral("PLACEKIND"));
    a.addr1 = row->text(QStringLiteral("ADDR1"));
    a.addr2 = row->text(QStringLiteral("ADDR2"));
    a.city = row->text(QStringLiteral("CITY"));
    a.state = row->text(QStringLiteral("STATE"));
    a.zip = row->text(QStringLiteral("ZIP"));
    a.country = row->text(QStringLiteral("COUNTRY"));
    a.phone = row->text(QStringLiteral("PHONE"));
    a.comment = row->text(QStringLiteral("COMMENT"));
    a.xpos = optionalReal(*row, QStringLiteral("XPOS"));
    a.ypos = optionalReal(*row, QStringLiteral("YPOS"));
    return a;
}

std::optional<qint64> eligibleAddressId(db::Connection& routing, qint64 intStuId) {
    // MIN without a GROUP BY gives one row even when nothing matches, so "no such address" shows
    // as a Null value and not as a missing row.
    const QVariant id = routing.scalar(db::Sql(
        "SELECT MIN(ADDRESSID) FROM STU_ADDR WHERE INT_STUID = ? AND PLACEKIND = 'ELIGIBLE'", {intStuId}));
    if (id.isNull()) {
        return std::nullopt;
    }
    return id.toLongLong();
}

// Gaps are not filled: with addresses 1, 2 and 5 the next is 6. The number is only read, not
// reserved, so the caller must insert in the same transaction.
qint64 nextAddressId(db::Connection& routing, qint64 intStuId) {
    return routing
        .scalar(
            db::Sql("SELECT COALESCE(MAX(ADDRESSID), 0) + 1 FROM STU_ADDR WHERE INT_STUID = ?", {intStuId}))
        .toLongLong();
}

qint64 insertStudentAddress(db::Connection& routing, const StudentAddress& a,
                            std::optional<QPointF> position) {
    // Covers both reading the number and using it, so that two inserts for one student cannot take
    // the same ADDRESSID.
    db::Transaction transaction(routing);
    const qint64 addressId = nextAddressId(routing, a.intStuId);
    // The type is trimmed because the ELIGIBLE lookups compare it without trimming; a stray blank
    // would hide the row from them.
    routing.execute(
        db::Sql("INSERT INTO STU_ADDR (INT_STUID, ADDRESSID, PLACEKIND, ADDR1, ADDR2, CITY, STATE, ZIP, "
                "COUNTRY, PHONE, "
                "COMMENT, XPOS, YPOS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {a.intStuId, addressId, a.placekind.trimmed(), a.addr1.trimmed(), a.addr2.trimmed(),
                 a.city.trimmed(), a.state.trimmed(), a.zip.trimmed(), a.country.trimmed(), a.phone.trimmed(),
                 a.comment, positionValue(position, true), positionValue(position, false)}));
    transaction.commit();
    return addressId;
}

bool updateStudentAddress(db::Connection& routing, const StudentAddress& a, PositionChange position,
                          std::optional<QPointF> picked) {
    db::Sql sql(
        "UPDATE STU_ADDR SET PLACEKIND = ?, ADDR1 = ?, ADDR2 = ?, CITY = ?, STATE = ?, ZIP = ?, COUNTRY = ?, "
        "PHONE = ?, COMMENT = ?",
        {a.placekind.trimmed(), a.addr1.trimmed(), a.addr2.trimmed(), a.city.trimmed(), a.state.trimmed(),
         a.zip.trimmed(), a.country.trimmed(), a.phone.trimmed(), a.comment});
    // Only Set reads picked. Set without a pick binds two Nulls and so has the same effect as
    // Clear.
    switch (position) {
        case PositionChange::Keep:
            break;
        case PositionChange::Clear:
            sql.text += QStringLiteral(", XPOS = NULL, YPOS = NULL");
            break;
        case PositionChange::Set:
            sql.text += QStringLiteral(", XPOS = ?, YPOS = ?");
            sql.params << positionValue(picked, true) << positionValue(picked, false);
            break;
    }
    sql.text += QStringLiteral(" WHERE INT_STUID = ? AND ADDRESSID = ?");
    // Parameters are bound by place: the nine values first, then the position if there is one, and
    // the key last. A new column has to keep text and params in step.
    sql.params << a.intStuId << a.addressId;
    return routing.execute(sql) > 0;
}

// The position is written every time, so an empty one erases what the row had. Type, phone and
// comment are left alone.
bool updateAddressLines(db::Connection& routing, qint64 intStuId, qint64 addressId, const StudentAddress& l,
                        std::optional<QPointF> position) {
    return routing.execute(db::Sql("UPDATE STU_ADDR SET ADDR1 = ?, ADDR2 = ?, CITY = ?, STATE = ?, ZIP = ?, "
                                   "COUNTRY = ?, XPOS = ?, "
                                   "YPOS = ? WHERE INT_STUID = ? AND ADDRESSID = ?",
                                   {l.addr1.trimmed(), l.addr2.trimmed(), l.city.trimmed(), l.state.trimmed(),
                                    l.zip.trimmed(), l.country.trimmed(), positionValue(position, true),
                                    positionValue(position, false), intStuId, addressId})) > 0;
}

void updateSecondaryAddressLines(db::Connection& routing, qint64 intStuId, const StudentAddress& l) {
    // Matches by type and not by ADDRESSID, so the caller needs no lookup first, and no match is
    // not an error.
    routing.execute(
        db::Sql("UPDATE STU_ADDR SET ADDR2 = ?, CITY = ?, STATE = ?, ZIP = ?, COUNTRY = ? "
                "WHERE INT_STUID = ? AND PLACEKIND = 'ELIGIBLE'",
                {l.addr2.trimmed(), l.city.trimmed(), l.state.trimmed(), l.zip.trimmed(), l.country.trimmed(),
                 intStuId}));
}

// Returns a finished copy, so callers may delete trips while going through it.
std::vector<AddressTrip> tripsAtAddress(db::Connection& routing, qint64 intStuId, qint64 addressId) {
    std::vector<AddressTrip> trips;
    routing.forEach(db::Sql("SELECT RIDEKIND, INT_STOPID FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND "
                            "ADDRESSID = ? ORDER BY rowid",
                            {intStuId, addressId}),
                    [&](const db::Row& row) {
                        trips.push_back({row.text(QStringLiteral("RIDEKIND")),
                                         row.integer(QStringLiteral("INT_STOPID"))});
                    });
    return trips;
}

bool addressHasTrips(db::Connection& routing, qint64 intStuId, qint64 addressId) {
    // Stops at the first match, as only the existence of a row matters.
    return routing
        .firstRow(db::Sql("SELECT 1 FROM STU_ADDR_RIDEKIND WHERE INT_STUID = ? AND ADDRESSID = ? LIMIT 1",
                          {intStuId, addressId}))
        .has_value();
}

// Only builds the query; the row is read when the receiver runs it.
db::Sql studentAddressSelection(qint64 intStuId, qint64 addressId) {
    return db::Sql("SELECT * FROM STU_ADDR WHERE STU_ADDR.INT_STUID = ? AND STU_ADDR.ADDRESSID = ?",
                   {intStuId, addressId});
}

}  // namespace zv::students
