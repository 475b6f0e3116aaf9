// The eligibility and location tests of a student, and the address list and combo.

#include "foundation/small_routines.h"
#include "platform/system/seams.h"
#include "platform/ui/multi_column_combo.h"
#include "platform/ui/multi_column_list.h"
#include "students/records/student_records.h"

namespace zv::students {

namespace {

ui::ListColumns addressColumns() {
    // The third column carries the ADDRESSID that the windows read from the selected row.
    return {{QStringLiteral("ADDR"), 3440},
            {QStringLiteral("ADDR TYPE"), 1050},
            {QString(), 50, Qt::AlignLeft, true}};
}

ui::ListRows addressCells(const std::vector<StudentAddressRow>& rows) {
    ui::ListRows cells;
    cells.reserve(rows.size());
    for (const StudentAddressRow& row : rows) {
        cells.push_back({row.addr1, row.placekind, QString::number(row.addressId)});
    }
    return cells;
}

}  // namespace

bool ChkStuEligibility(AppContext& ctx, qint64 intStuId, QWidget* parent) {
    Q_UNUSED(parent);
    // A blank code, a code without an ELIGIBILITY row and a missing student all give no row.
    const auto row =
        ctx.connection(Database::Zivavid)
            .firstRow(db::Sql("SELECT STUDENT.SCHOOL, ELIGIBILITY.ELIGIBLE FROM STUDENT INNER JOIN "
                              "ELIGIBILITY ON ELIGIBILITY.ELIGIBILITY = TRIM(STUDENT.ELIGIBILITY) "
                              "WHERE STUDENT.INT_STUID = ?",
                              {intStuId}));
    if (!row || !row->flag(QStringLiteral("ELIGIBLE"))) {
        return false;
    }
    if (!db::isNone(row->value(QStringLiteral("SCHOOL")))) {
        return true;
    }
    sys::showMessage(
        QStringLiteral("The student is not assigned to a school, ridekinds will not be assigned."),
        ctx.title);
    return false;
}

int IsGeocoded(db::Connection& routing, qint64 intStuId, qint64 addressId) {
    const auto row = routing.firstRow(db::Sql(
        "SELECT XPOS, YPOS FROM STU_ADDR WHERE INT_STUID = ? AND ADDRESSID = ?", {intStuId, addressId}));
    if (!row) {
        return 0;
    }
    return NoNullNumber(row->value(QStringLiteral("XPOS"))) != 0 &&
                   NoNullNumber(row->value(QStringLiteral("YPOS"))) != 0
               ? 1
               : 0;
}

std::vector<StudentAddressRow> studentAddressRows(db::Connection& routing, qint64 intStuId,
                                                  bool withDownload) {
    db::Sql sql("SELECT ADDR1, PLACEKIND, ADDRESSID FROM STU_ADDR WHERE INT_STUID = ?", {intStuId});
    if (!withDownload) {
        sql.text +=
            QStringLiteral(" AND (PLACEKIND IS NULL OR TRIM(PLACEKIND) <> 'DOWNLOAD' COLLATE NOCASE)");
    }
    sql.text += QStringLiteral(" ORDER BY ADDRESSID");
    std::vector<StudentAddressRow> rows;
    routing.forEach(sql, [&](const db::Row& row) {
        const QVariant addr1 = row.value(QStringLiteral("ADDR1"));
        StudentAddressRow r;
        // The list shows a blank address as one space; the combo shows it as stored, but one space
        // for none, so that its row still has a text to pick.
        r.addr1 = withDownload || addr1.isNull() ? NoNullString(addr1) : addr1.toString();
        r.placekind = NoNullString(row.value(QStringLiteral("PLACEKIND")));
        r.addressId = row.integer(QStringLiteral("ADDRESSID"));
        rows.push_back(std::move(r));
    });
    return rows;
}

void Load_lstSTU_ADDR(ui::MultiColumnList& list, db::Connection& routing, qint64 intStuId) {
    const std::vector<StudentAddressRow> rows = studentAddressRows(routing, intStuId, true);
    list.clear();
    list.setColumns(addressColumns());
    list.setRows(addressCells(rows));
}

void Load_cmbGEOSTU_ADDR(ui::MultiColumnCombo& combo, db::Connection& routing, qint64 intStuId) {
    const std::vector<StudentAddressRow> rows = studentAddressRows(routing, intStuId, false);
    combo.clearRows();
    combo.setColumns(addressColumns());
    combo.setRows(addressCells(rows));
}

}  // namespace zv::students
