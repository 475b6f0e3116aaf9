/*
 * Builds each kind of installation once, keeps it in a static map of templates, and gives every
 * TempInstallation its own copy to change. Construction copies the tree, relocates it, then closes
 * it to others. select() points ZIVAVID_CONFIG_DIR at the copy, and the destructor puts the
 * variable back before it waits for programs still working in the folder.
 */
#include "tests/support/installation_fixture.h"

#ifdef HAVE_ZIVAVID_INSTALLATION

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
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
    // Later inserts don't move the elements of a std::map, so the references handed out stay
    // valid.
    static std::map<int, Template> templates;
    auto it = templates.find(students);
    if (it != templates.end()) {
        return it->second;
    }
    // Enters the map only when complete: if a step throws, dir removes the half-built folder and
    // the next call starts again.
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
        // With from "/tmp/a/template", source "/tmp/a/template/db/x" leaves "/db/x", which is put
        // after to.
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir()) {
            QDir().mkpath(target);
        } else if (!QFile::copy(source, target)) {
            throw std::runtime_error("could not copy the installation template");
        }
    }
}

// Whether a process other than this one works in `folder` or below it (the suite's programs run in
// their installation's program folder).
bool programWorksIn(const QString& folder) {
    const QString own = QString::number(QCoreApplication::applicationPid());
    // The ending slash keeps "/tmp/ab" from counting as inside "/tmp/a". Links are resolved
    // because /proc names real paths.
    const QString inside = QDir(folder).canonicalPath() + u'/';
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (pid == own || !pid.front().isDigit()) {
            continue;
        }
        const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
        // The target is empty when the process has ended or its link can't be read; such a process
        // is passed over.
        if (!cwd.isEmpty() && (cwd + u'/').startsWith(inside)) {
            return true;
        }
    }
    return false;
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
    // A program the test started may still be ending (Legmill's sweep goes on after Legmill); the
    // folder is removed once none works in it, or after a bound, so that it is not left behind.
    QDeadlineTimer bound(10000);
    // m_dir is destroyed after this body, so the folder still exists during the wait.
    while (programWorksIn(m_dir.path()) && !bound.hasExpired()) {
        QThread::msleep(50);
    }
}

std::unique_ptr<TempInstallation> TempInstallation::demo(int students) {
    // std::make_unique can't reach the private constructor.
    return std::unique_ptr<TempInstallation>(new TempInstallation(students));
}

void TempInstallation::select() {
    // Only the first call saves the old value; a second would save this installation's own path.
    // Objects that select in turn must restore in reverse order.
    if (!m_selected) {
        // qgetenv gives an empty value for an unset variable too, so this flag tells the two
        // apart.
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
