/*
 * Reads and writes FLEETKIND_CAREFLAG rows, keyed by vehicle type and special-need code, both
 * trimmed before they reach these statements. The two reads take no transaction of their own; the
 * save and the delete each open one and commit it as their last step. A save makes its checks
 * before it writes and reports what stopped it as a CapacitySave value, so the caller can answer
 * each case differently.
 */
#include "setup/fleetkind/capacity_store.h"

#include "foundation/lookups/getters.h"
#include "foundation/small_routines.h"

namespace zv::setup {

std::vector<Capacity> listCapacities(db::Connection& c, const QString& fleetkind) {
    std::vector<Capacity> out;
    c.forEach(db::Sql("SELECT CAREFLAG_CODE, CAPACITY FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = ? "
                      "ORDER BY CAREFLAG_CODE",
                      {fleetkind.trimmed()}),
              [&](const db::Row& r) {
                  // A Null capacity is listed as a number here, while loadCapacity() keeps it
                  // apart from a stored 0 by giving "".
                  out.push_back({r.text(QStringLiteral("CAREFLAG_CODE")),
                                 QString::number(NoNullInteger(r.value(QStringLiteral("CAPACITY"))))});
              });
    return out;
}

std::optional<QString> loadCapacity(db::Connection& c, const QString& fleetkind, const QString& careflag) {
    const auto r = c.firstRow(
        db::Sql("SELECT CAPACITY FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = ? AND CAREFLAG_CODE = ?",
                {fleetkind.trimmed(), careflag.trimmed()}));
    if (!r) {
        return std::nullopt;
    }
    return r->isNull(QStringLiteral("CAPACITY")) ? QString()
                                                 : QString::number(r->integer(QStringLiteral("CAPACITY")));
}

CapacitySave saveCapacity(db::Connection& c, const QString& fleetkind, const QString& careflag,
                          qint64 capacity, bool isNew, bool typeSaved) {
    const QVariantList key{fleetkind.trimmed(), careflag.trimmed()};
    db::Transaction tx(c);
    // Skipped for a type still being entered: its code is not stored yet, so the test would answer
    // TypeGone for a valid new row. An edit relies on the test of its own row below.
    if (isNew && typeSaved &&
        !lookups::codeIsStored(c, QStringLiteral("trip.FLEETKIND"), QStringLiteral("FLEETKIND"), fleetkind)) {
        return CapacitySave::TypeGone;
    }
    // One lookup serves both modes: a new row must not be there yet, an edited row still must be.
    const bool there =
        c.firstRow(db::Sql("SELECT 1 FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = ? AND CAREFLAG_CODE = ?", key))
            .has_value();
    if (isNew && there) {
        return CapacitySave::Duplicate;
    }
    if (!isNew && !there) {
        return CapacitySave::Gone;
    }
    if (isNew) {
        c.execute(
            db::Sql("INSERT INTO FLEETKIND_CAREFLAG (FLEETKIND, CAREFLAG_CODE, CAPACITY) VALUES (?, ?, ?)",
                    {key[0], key[1], capacity}));
    } else {
        // Only CAPACITY changes; the two key columns just find the row.
        c.execute(
            db::Sql("UPDATE FLEETKIND_CAREFLAG SET CAPACITY = ? WHERE FLEETKIND = ? AND CAREFLAG_CODE = ?",
                    {capacity, key[0], key[1]}));
    }
    tx.commit();
    return CapacitySave::Saved;
}

int deleteCapacity(db::Connection& c, const QString& fleetkind, const QString& careflag) {
    db::Transaction tx(c);
    const int removed =
        c.execute(db::Sql("DELETE FROM FLEETKIND_CAREFLAG WHERE FLEETKIND = ? AND CAREFLAG_CODE = ?",
                          {fleetkind.trimmed(), careflag.trimmed()}));
    tx.commit();
    return removed;
}

}  // namespace zv::setup
