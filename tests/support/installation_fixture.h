#pragma once
// An installation in a temporary folder, for tests: empty, or filled with the demo district.
// Each kind is built once per test process and copied, so a test pays only for the copy.
//
//     zv::test::TempInstallation inst;                  // empty
//     auto demo = zv::test::TempInstallation::demo(300); // 300 students, user ADMIN
//     auto db = zv::db::Connection::open(demo->path(zv::install::DatabaseFile::Routing));

#ifdef HAVE_ZIVAVID_INSTALLATION

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "installation/layout.h"

namespace zv::test {

class TempInstallation {
public:
    TempInstallation();  // an empty installation
    ~TempInstallation();
    TempInstallation(const TempInstallation&) = delete;
    TempInstallation& operator=(const TempInstallation&) = delete;

    // A copy of the demo district for `students` (the same data for the same number).
    static std::unique_ptr<TempInstallation> demo(int students = 300);

    // The configuration folder: what ZIVAVID_CONFIG_DIR names.
    QString configDir() const { return m_layout.root(); }
    const install::Layout& layout() const { return m_layout; }
    QString path(install::DatabaseFile file) const { return m_layout.database(file); }
    QString folder(install::Folder folder) const { return m_layout.folder(folder); }
    QString settingsFile() const { return m_layout.settingsFile(); }

    // The demo's user and password ("" in an empty installation).
    QString userId() const { return m_userId; }
    QString password() const { return m_password; }

    // Sets ZIVAVID_CONFIG_DIR to this installation until the object goes (or restore() is called).
    void select();
    void restore();

private:
    explicit TempInstallation(int students);

    QTemporaryDir m_dir;
    install::Layout m_layout;
    QString m_userId;
    QString m_password;
    bool m_selected = false;
    QByteArray m_previousConfigDir;
    bool m_hadConfigDir = false;
};

}  // namespace zv::test

#endif
