#include "tests/support/installation_fixture.h"

#ifdef HAVE_ZIVAVID_INSTALLATION

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <map>
#include <stdexcept>

#include "installation/demo/demo_district.h"
#include "installation/installer.h"
#include "platform/system/files.h"

namespace zv::test {
namespace {

constexpr int EmptyKind = -1;

struct Template {
    std::unique_ptr<QTemporaryDir> dir;
    QString root;
    QString password;
};

// One template of each kind for the whole test process.
const Template& templateFor(int students) {
    static std::map<int, Template> templates;
    auto it = templates.find(students);
    if (it != templates.end()) {
        return it->second;
    }
    Template t;
    t.dir = std::make_unique<QTemporaryDir>();
    if (!t.dir->isValid()) {
        throw std::runtime_error("no temporary folder for the installation template");
    }
    t.root = t.dir->path() + QStringLiteral("/template");
    const install::Layout layout = install::createInstallation(t.root);
    if (students != EmptyKind) {
        t.password = install::makeDemoDistrict(layout, students).password;
    }
    return templates.emplace(students, std::move(t)).first->second;
}

void copyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(source, target)) {
            throw std::runtime_error("could not copy the installation template");
        }
    }
}

}  // namespace

TempInstallation::TempInstallation() : TempInstallation(EmptyKind) {}

TempInstallation::TempInstallation(int students) : m_layout(m_dir.path() + QStringLiteral("/install")) {
    const Template& t = templateFor(students);
    copyTree(t.root, m_layout.root());
    install::relocateInstallation(m_layout, t.root);
    install::closeToOthers(m_layout.root());
    if (students != EmptyKind) {
        m_userId = QStringLiteral("ADMIN");
        m_password = t.password;
    }
}

TempInstallation::~TempInstallation() {
    restore();
}

std::unique_ptr<TempInstallation> TempInstallation::demo(int students) {
    return std::unique_ptr<TempInstallation>(new TempInstallation(students));
}

void TempInstallation::select() {
    if (!m_selected) {
        m_hadConfigDir = qEnvironmentVariableIsSet("ZIVAVID_CONFIG_DIR");
        m_previousConfigDir = qgetenv("ZIVAVID_CONFIG_DIR");
        m_selected = true;
    }
    qputenv("ZIVAVID_CONFIG_DIR", QFile::encodeName(m_layout.root()));
}

void TempInstallation::restore() {
    if (!m_selected) {
        return;
    }
    if (m_hadConfigDir) {
        qputenv("ZIVAVID_CONFIG_DIR", m_previousConfigDir);
    } else {
        qunsetenv("ZIVAVID_CONFIG_DIR");
    }
    m_selected = false;
}

}  // namespace zv::test

#endif
