#pragma once
// A maintenance program on a copy of the demo district, in the test process: its files, their
// SYSTEM stamps, and the programs it started.

#include <QLabel>
#include <QWidget>

#include "foundation/startup.h"
#include "tests/support/program_desk.h"
#include "tests/support/seams.h"

namespace zv::dbtools::test {

class MaintenanceDesk : public zv::test::ProgramDesk {
public:
    // Prepared as the program's main() prepares it, but with the user id set here rather than checked.
    explicit MaintenanceDesk(StartOptions options);

    QString routingFile() const;
    QString tripFile() const;
    QString workFile() const;
    QString programFile(const QString& name) const;
    // A column of the file's own SYSTEM row, read afresh; a Null QVariant when there is none.
    QVariant stamp(const QString& file, const QString& column) const;
    // The status box of a window: its text while it shows, "" while hidden.
    static QString status(QWidget* window, const QString& name = QStringLiteral("StatusMsg"));
    // The texts of the messages shown, one "title: text" each.
    QStringList shownMessages() const;

    zv::test::RecordingPrograms programs;
    zv::test::ChosenFiles chosen;
};

}  // namespace zv::dbtools::test
