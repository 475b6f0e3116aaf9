#pragma once
// The report manager on a copy of the demo district: its catalogue and report folder.

#include <QString>

#include "reportmanager/report_manager_program.h"
#include "tests/support/program_desk.h"

namespace zv::reportmanager::test {

class ReportDesk : public zv::test::ProgramDesk {
public:
    ReportDesk() : ProgramDesk(printcraftStartOptions()) {}

    db::Connection& catalogue() { return *ctx.report; }
    QString folder() const { return ctx.paths.reportPath; }
    QString file(const QString& name) const;
    bool hasFile(const QString& name) const;
    void writeFile(const QString& name, const QByteArray& content = "<report/>") const;
    qint64 rowsOf(const QString& id);  // its profile and enrolment rows together
    // A custom report with the given layouts, enrolled in the groups.
    void addCustom(const QString& id, const QString& name, const QStringList& layouts,
                   const QStringList& groups);
};

}  // namespace zv::reportmanager::test
