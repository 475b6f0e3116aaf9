#include "setup/staff/employee_store.h"

#include <QStringList>

#include "setup/shared/record_search_store.h"

namespace zv::setup {

namespace {

QString ident(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

sys::Message unable(const QString& text) {
    return {text, QStringLiteral("UNABLE TO DELETE"), sys::Buttons::Ok, sys::Icon::Information};
}

}  // namespace

std::optional<EmployeeValues> loadEmployee(db::Connection& trip, qint64 empnum) {
    const auto r = trip.firstRow(db::Sql("SELECT * FROM EMPLOYEE WHERE EMPNUM = ?", {empnum}));
    if (!r) {
        return std::nullopt;
    }
    EmployeeValues values;
    for (int i = 0; i < r->size(); ++i) {
        values[r->names().at(i).toUpper()] = r->at(i);
    }
    return values;
}

bool saveEmployee(db::Connection& trip, const EmployeeValues& values, std::optional<qint64>& empnum) {
    QStringList columns;
    QVariantList params;
    for (const auto& [column, value] : values) {
        columns << ident(column);
        params << value;
    }
    db::Transaction tx(trip);
    if (!empnum) {
        const QStringList marks(columns.size(), QStringLiteral("?"));
        trip.execute(db::Sql(QStringLiteral("INSERT INTO EMPLOYEE (%1) VALUES (%2)")
                                 .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                             params));
        empnum = trip.lastInsertId();
    } else {
        QStringList sets;
        for (const QString& c : columns) {
            sets << c + QStringLiteral(" = ?");
        }
        params << *empnum;
        if (trip.execute(db::Sql(QStringLiteral("UPDATE EMPLOYEE SET %1 WHERE EMPNUM = ?")
                                     .arg(sets.join(QStringLiteral(", "))),
                                 params)) == 0) {
            return false;
        }
    }
    tx.commit();
    return true;
}

DeleteResult deleteEmployee(AppContext& ctx, const QString& empnumText) {
    bool isNumber = false;
    const qint64 empnum = empnumText.trimmed().toLongLong(&isNumber);
    if (!isNumber) {
        return {DeleteResult::Gone, {}};
    }
    db::Connection& routing = ctx.connection(Database::Zivavid);
    db::Transaction tx(routing);
    if (!routing.firstRow(db::Sql("SELECT 1 FROM trip.EMPLOYEE WHERE EMPNUM = ?", {empnum}))) {
        return {DeleteResult::Gone, {}};
    }
    // Only the driver holds the employee back; an aide's routes do not.
    if (const auto route =
            routing.firstRow(db::Sql("SELECT ROUTEID FROM ROUTE WHERE EMPNUM = ? LIMIT 1", {empnum}))) {
        return {DeleteResult::Refused,
                unable(QStringLiteral("Sorry, this employee is assigned to route: %1 you can not delete.")
                           .arg(route->text(QStringLiteral("ROUTEID"))))};
    }
    const std::pair<const char*, const char*> fieldTrips[] = {
        {"TRIPEMPLOYEES",
         "Sorry, this employee is assigned to at least one field trip.  You can not delete."},
        {"CANCDRIV", "Sorry, this employee has at least one field trip cancelation.  You can not delete."},
        {"EMPREF", "Sorry, this employee has at least one field trip refusal.  You can not delete."},
        {"EMPLOYEEQUE",
         "Sorry, this employee is assigned to at least one field trip schedule.  You can not delete."},
    };
    for (const auto& [table, text] : fieldTrips) {
        if (!linkedTableExists(routing, QStringLiteral("trip"), QLatin1String(table))) {
            continue;
        }
        if (routing.firstRow(db::Sql(
                QStringLiteral("SELECT 1 FROM trip.%1 WHERE EMPNUM = ? LIMIT 1").arg(QLatin1String(table)),
                {empnum}))) {
            return {DeleteResult::Refused, unable(QLatin1String(text))};
        }
    }
    for (const char* table : {"EMPROUTE", "EMPCHAR"}) {
        if (linkedTableExists(routing, QStringLiteral("trip"), QLatin1String(table))) {
            routing.execute(db::Sql(
                QStringLiteral("DELETE FROM trip.%1 WHERE EMPNUM = ?").arg(QLatin1String(table)), {empnum}));
        }
    }
    routing.execute(db::Sql("DELETE FROM trip.EMPLOYEE WHERE EMPNUM = ?", {empnum}));
    tx.commit();
    return {DeleteResult::Deleted, {}};
}

}  // namespace zv::setup
