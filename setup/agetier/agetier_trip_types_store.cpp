/*
 * Reads and writes the pairs of grade group and trip type in AGETIER_RIDEKIND. The adds first look
 * up the codes they are given, inside the transaction that writes, and return early when one is no
 * longer stored. The removals and the switch need no such look-up, because a missing pair simply
 * matches no row. Codes are trimmed before they are bound, and each write commits before it
 * reports its count or outcome.
 */
#include "setup/agetier/agetier_trip_types_store.h"

#include "foundation/lookups/getters.h"
#include "foundation/small_routines.h"

namespace zv::setup {

// Only this list and addAllTripTypes look at ACTIVE; a pair whose trip type was switched off later
// still shows among the assigned ones.
std::vector<TripTypeChoice> activeTripTypes(db::Connection& c) {
    std::vector<TripTypeChoice> out;
    c.forEach(db::Sql("SELECT RIDEKIND, DESCRIPTION FROM RIDEKIND WHERE ACTIVE <> 0 ORDER BY RIDEKIND"),
              [&](const db::Row& r) {
                  out.push_back({r.text(QStringLiteral("RIDEKIND")),
                                 NoNullString(r.value(QStringLiteral("DESCRIPTION")))});
              });
    return out;
}

// The comparison yields 1 or 0, so any non-zero flag sorts as a default one. DEFAULT is an SQL
// keyword and must stay quoted.
std::vector<AssignedTripType> assignedTripTypes(db::Connection& c, const QString& agetier) {
    std::vector<AssignedTripType> out;
    c.forEach(
        db::Sql("SELECT RIDEKIND, \"DEFAULT\", SPECNEEDS_DEFAULT FROM AGETIER_RIDEKIND WHERE AGETIER = ? "
                "ORDER BY \"DEFAULT\" <> 0 DESC, RIDEKIND",
                {agetier.trimmed()}),
        [&](const db::Row& r) {
            out.push_back({r.text(QStringLiteral("RIDEKIND")), r.flag(QStringLiteral("DEFAULT")),
                           r.flag(QStringLiteral("SPECNEEDS_DEFAULT"))});
        });
    return out;
}

TripTypeAdd addTripType(db::Connection& c, const QString& agetier, const QString& ridekind) {
    db::Transaction tx(c);
    if (!lookups::codeIsStored(c, QStringLiteral("AGETIER"), QStringLiteral("AGETIER"), agetier)) {
        return TripTypeAdd::GroupGone;
    }
    if (!lookups::codeIsStored(c, QStringLiteral("RIDEKIND"), QStringLiteral("RIDEKIND"), ridekind)) {
        return TripTypeAdd::TripTypeGone;
    }
    // OR IGNORE relies on a unique key over the pair: a pair already there counts as 0 rows and
    // keeps its flags.
    const int added = c.execute(
        db::Sql("INSERT OR IGNORE INTO AGETIER_RIDEKIND (AGETIER, RIDEKIND, \"DEFAULT\", SPECNEEDS_DEFAULT) "
                "VALUES (?, ?, 1, 0)",
                {agetier.trimmed(), ridekind.trimmed()}));
    tx.commit();
    return added > 0 ? TripTypeAdd::Added : TripTypeAdd::AlreadyThere;
}

// With five active types of which two are assigned, the result is 3. A result of 0 means that
// nothing was lacking, which differs from no value.
std::optional<int> addAllTripTypes(db::Connection& c, const QString& agetier) {
    db::Transaction tx(c);
    if (!lookups::codeIsStored(c, QStringLiteral("AGETIER"), QStringLiteral("AGETIER"), agetier)) {
        return std::nullopt;
    }
    const int added = c.execute(
        db::Sql("INSERT OR IGNORE INTO AGETIER_RIDEKIND (AGETIER, RIDEKIND, \"DEFAULT\", SPECNEEDS_DEFAULT) "
                "SELECT ?, RIDEKIND, 1, 0 FROM RIDEKIND WHERE ACTIVE <> 0",
                {agetier.trimmed()}));
    tx.commit();
    return added;
}

int removeTripType(db::Connection& c, const QString& agetier, const QString& ridekind) {
    db::Transaction tx(c);
    const int removed = c.execute(db::Sql("DELETE FROM AGETIER_RIDEKIND WHERE AGETIER = ? AND RIDEKIND = ?",
                                          {agetier.trimmed(), ridekind.trimmed()}));
    tx.commit();
    return removed;
}

int removeAllTripTypes(db::Connection& c, const QString& agetier) {
    db::Transaction tx(c);
    const int removed =
        c.execute(db::Sql("DELETE FROM AGETIER_RIDEKIND WHERE AGETIER = ?", {agetier.trimmed()}));
    tx.commit();
    return removed;
}

// Each flag turns on its own: a fresh pair (1, 0) becomes (0, 1) and then (1, 0) again, while (1,
// 1) becomes (0, 0).
bool switchDefaults(db::Connection& c, const QString& agetier, const QString& ridekind) {
    db::Transaction tx(c);
    const int changed = c.execute(
        db::Sql("UPDATE AGETIER_RIDEKIND SET \"DEFAULT\" = CASE WHEN \"DEFAULT\" <> 0 THEN 0 ELSE 1 END, "
                "SPECNEEDS_DEFAULT = CASE WHEN SPECNEEDS_DEFAULT <> 0 THEN 0 ELSE 1 END "
                "WHERE AGETIER = ? AND RIDEKIND = ?",
                {agetier.trimmed(), ridekind.trimmed()}));
    tx.commit();
    return changed > 0;
}

}  // namespace zv::setup
