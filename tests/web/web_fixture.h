#pragma once
// The demo district as the public look-up sees it: its settings, a geocoder ready on its streets,
// and a riding student whose own stops lie within the district's search distance.

#include "web/netseek/netseek.h"

#include "platform/db/database.h"
#include "tests/support/installation_fixture.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace zv::test {

struct RidingStudent {
    std::string address, grade, school, schoolName;
    double x = 0, y = 0;
    std::string pickUpStop, dropOffStop;  // descriptions of the student's stops
};

class WebDemo : public ::testing::Test {
protected:
    void SetUp() override;

    std::string mapFolder() const { return m_demo->folder(install::Folder::Map).toStdString(); }
    std::string dataFolder() const { return m_demo->folder(install::Folder::Data).toStdString(); }
    std::string programFolder() const { return m_demo->folder(install::Folder::Program).toStdString(); }
    std::unique_ptr<db::Connection> routing() const {
        return db::Connection::open(m_demo->path(install::DatabaseFile::Routing));
    }
    // A component set up as the look-up sets it, prepared.
    web::clsNetseek preparedNetseek() const;
    // A student who rides from stops within the search distance of the home (asserts one exists).
    RidingStudent ridingStudent() const;

    std::unique_ptr<TempInstallation> m_demo;
};

}  // namespace zv::test
