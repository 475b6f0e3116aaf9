/*
 * Loads, saves and deletes VEHICLE rows by their trimmed number. Save and delete look for the row
 * in the same transaction as the write, and return their refusal before any write or commit.
 */
#include "setup/fleet/vehicle_store.h"

#include <QStringList>

namespace zv::setup {

namespace {

QString ident(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

std::optional<VehicleValues> loadVehicle(db::Connection& trip, const QString& vehicle) {
    const auto r = trip.firstRow(db::Sql("SELECT * FROM VEHICLE WHERE VEHICLE = ?", {vehicle.trimmed()}));
    if (!r) {
        return std::nullopt;
    }
    VehicleValues values;
    for (int i = 0; i < r->size(); ++i) {
        // The map compares keys by exact case, so names are put in upper case to match the way
        // callers ask for them, such as "VEHDESC".
        values[r->names().at(i).toUpper()] = r->at(i);
    }
    return values;
}

// `values` must not hold VEHICLE for a new row, since it is added below and would be named twice.
// For a stored row it needs at least one column, or the SET list is empty.
VehicleSave saveVehicle(db::Connection& trip, const QString& vehicle, const VehicleValues& values,
                        bool isNew) {
    const QString key = vehicle.trimmed();
    QStringList columns;
    QVariantList params;
    // Names and values are added in step, so the nth mark gets the nth value.
    for (const auto& [column, value] : values) {
        columns << ident(column);
        params << value;
    }
    db::Transaction tx(trip);
    const bool there = trip.firstRow(db::Sql("SELECT 1 FROM VEHICLE WHERE VEHICLE = ?", {key})).has_value();
    if (isNew && there) {
        return VehicleSave::Duplicate;
    }
    if (!isNew && !there) {
        return VehicleSave::Gone;
    }
    if (isNew) {
        // Two columns in `values` thus give three names, three marks and three parameters, with
        // the number last.
        columns << QStringLiteral("VEHICLE");
        params << key;
        const QStringList marks(columns.size(), QStringLiteral("?"));
        trip.execute(db::Sql(QStringLiteral("INSERT INTO VEHICLE (%1) VALUES (%2)")
                                 .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             params));
    } else {
        QStringList sets;
        for (const QString& c : columns) {
            sets << c + QStringLiteral(" = ?");
        }
        // The number goes last because the WHERE mark follows those of the SET list.
        params << key;
        trip.execute(db::Sql(
            QStringLiteral("UPDATE VEHICLE SET %1 WHERE VEHICLE = ?").arg(sets.join(QStringLiteral(", "))),
            params));
    }
    tx.commit();
    return VehicleSave::Saved;
}

DeleteResult deleteVehicle(AppContext& ctx, const QString& vehicle) {
    const QString key = vehicle.trimmed();
    db::Connection& routing = ctx.connection(Database::Zivavid);
    db::Transaction tx(routing);
    if (!routing.firstRow(db::Sql("SELECT 1 FROM trip.VEHICLE WHERE VEHICLE = ?", {key}))) {
        return {DeleteResult::Gone, {}};
    }
    // One route is enough to refuse, and its id goes into the message.
    if (const auto route =
            routing.firstRow(db::Sql("SELECT ROUTEID FROM ROUTE WHERE VEHICLE = ? LIMIT 1", {key}))) {
        return {DeleteResult::Refused,
                {QStringLiteral("Sorry, this Vehicle is assigned to route: %1 you can not delete.")
                     .arg(route->text(QStringLiteral("ROUTEID"))),
                 QStringLiteral("UNABLE TO DELETE"), sys::Buttons::Ok, sys::Icon::Information}};
    }
    routing.execute(db::Sql("DELETE FROM trip.VEHICLE WHERE VEHICLE = ?", {key}));
    tx.commit();
    return {DeleteResult::Deleted, {}};
}

}  // namespace zv::setup
