#pragma once
// A small district for the update's tests: two grade groups with default trip types, students with
// their ELIGIBLE and DOWNLOAD addresses and trips, and a download in Pupilsync.mdb.

#include <gtest/gtest.h>

#include <QDateTime>
#include <memory>

#include "platform/db/database.h"
#include "studentimport/update/update_engine.h"
#include "tests/support/installation_fixture.h"

namespace zv::test {

struct StudentSpec {
    QString stuid;
    QString last = QStringLiteral("Ames");
    QString school = QStringLiteral("ELM");
    QString grade = QStringLiteral("1");
    QString addr1 = QStringLiteral("1 Oak St");
    QString downloadAddr1 = QStringLiteral("1 Oak St");  // empty: no DOWNLOAD address
    bool specialNeeds = false;
    bool updateStu = true;
    QString createdBy = QStringLiteral("USER");
};

struct DownloadRow {
    QString stuid;
    QString last = QStringLiteral("Ames");
    QString school = QStringLiteral("ELM");
    QString grade = QStringLiteral("1");
    QString addr1 = QStringLiteral("1 Oak St");
    QString city = QStringLiteral("Elmton");
    QString first = QStringLiteral("Al");
    QString middle;
    QString phone = QStringLiteral("555-0100");  // and the parent and emergency fields of the window's boxes
};

class UpdateFixture : public ::testing::Test {
protected:
    UpdateFixture();

    // A student with its addresses (ELIGIBLE 1 at a map position, DOWNLOAD 2) and a trip "AM" at a stop.
    qint64 addStudent(const StudentSpec& spec);
    void download(const std::vector<DownloadRow>& rows);
    studentimport::UpdateOutcome update(const studentimport::UpdateOptions& options = {});

    QVariant value(const QString& sql, const QVariantList& params = {});
    qint64 count(const QString& sql, const QVariantList& params = {});
    QStringList rows(const QString& sql, const QVariantList& params = {});

    TempInstallation inst;
    std::unique_ptr<db::Connection> routing;
    std::unique_ptr<db::Connection> input;
    QString pupilsync;
    QDateTime now{QDate(2026, 9, 1), QTime(6, 30)};
};

}  // namespace zv::test
