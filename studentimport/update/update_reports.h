#pragma once
// The update's reports: what changed in the last update ("CHANGED": STUDENT against the backup
// TEMP_OLDStu) or what an update would change now ("PROPOSED": the download in Conv_UpdStus against
// STUDENT), laid out on the report engine.

#include <QDateTime>
#include <QString>

#include "platform/db/database.h"
#include "reportengine/document.h"

namespace zv::studentimport {

enum class ReportMode { Changed, Proposed };
enum class UpdateReportKind {
    StudentInfo,
    CriticalInfo,
    ContactInfo,
    NewStudents,
    AddressChanged,
    Missing,
    Duplicates
};
enum class DuplicateKind { FirstLastAddr1, FirstLast, PhoneDOB };

struct ReportChoice {
    UpdateReportKind kind = UpdateReportKind::StudentInfo;
    ReportMode mode = ReportMode::Changed;
    DuplicateKind duplicates = DuplicateKind::FirstLast;
    bool onlyHandCreated = false;  // duplicate groups that hold a student the update did not create
};

// The query of a report. Old values come as OLD_<column>, the change markers as CHG_<column>
// (1 when the values differ exactly, letter case counting; 0 when either is Null).
db::Sql updateReportQuery(const ReportChoice& choice);
// The tables a report reads that an update or a "PROPOSED" run makes.
QStringList updateReportWorkTables(const ReportChoice& choice);
// The layout ("ActiveReport1" ... "ActiveReport8") and its title.
QString updateReportLayoutName(const ReportChoice& choice);
QString updateReportTitle(const ReportChoice& choice);
// The duplicate report's subtitle.
QString duplicateSubtitle(DuplicateKind kind);

// Lays out a report on the routing database. Before any update the work tables are missing: the
// report then shows its headings and no rows. Throws zv::Error.
report::Document runUpdateReport(const QString& routingPath, db::Connection& routing,
                                 const ReportChoice& choice, const QString& districtName,
                                 const QDateTime& now);

}  // namespace zv::studentimport
