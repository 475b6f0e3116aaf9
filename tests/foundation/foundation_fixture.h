#pragma once
// A minimal installation for the foundation's own tests: route.ini and a users-and-rights file.

#include <QTemporaryDir>

#include "foundation/context.h"

namespace zv::test {

class MiniInstallation {
public:
    MiniInstallation();
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString configDir() const { return m_dir.path() + "/"; }
    void writeIni(const QString& text) const;
    // Adds a user with a password and grants.
    void addUser(const QString& id, const QString& password, const QStringList& rights) const;
    QString proofFor(const QString& id, const QString& password) const;

private:
    QTemporaryDir m_dir;
};

// Sets ZIVAVID_CONFIG_DIR for its lifetime.
class ConfigDirScope {
public:
    explicit ConfigDirScope(const QString& dir);
    ~ConfigDirScope();

private:
    QByteArray m_previous;
};

}  // namespace zv::test
