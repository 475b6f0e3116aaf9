/*
 * Builds a program desk whose user id is not checked but taken from the installation, then gives
 * tests the paths of its databases, the SYSTEM values in them and the messages shown. The
 * constructor sets the id only after the base class has prepared the context.
 */
#include "tests/dbtools/maintenance_desk.h"

#include "installation/layout.h"
#include "platform/db/database.h"

namespace zv::dbtools::test {
namespace {

StartOptions unchecked(StartOptions options) {
    options.takesUserId = false;
    return options;
}

}  // namespace

MaintenanceDesk::MaintenanceDesk(StartOptions options) : ProgramDesk(unchecked(options), 300) {
    ctx.userId = inst->userId();
}

QString MaintenanceDesk::routingFile() const {
    return inst->path(install::DatabaseFile::Routing);
}

QString MaintenanceDesk::tripFile() const {
    return inst->path(install::DatabaseFile::Trip);
}

QString MaintenanceDesk::workFile() const {
    return inst->path(install::DatabaseFile::Work);
}

QString MaintenanceDesk::programFile(const QString& name) const {
    return inst->folder(install::Folder::Program) + name;
}

QVariant MaintenanceDesk::stamp(const QString& file, const QString& column) const {
    auto db = db::Connection::open(file, db::OpenMode::ReadOnly, db::Links::Leave);
    // The column name is put into the SQL text because a bound parameter cannot name a column.
    return db->scalar(db::Sql(QStringLiteral("SELECT %1 FROM main.SYSTEM").arg(column)));
}

QString MaintenanceDesk::status(QWidget* window, const QString& name) {
    auto* label = window->findChild<QLabel*>(name);
    // A label counts as visible only when its window is shown too, and a missing label also gives
    // "".
    return label != nullptr && label->isVisible() ? label->text() : QString();
}

QStringList MaintenanceDesk::shownMessages() const {
    QStringList texts;
    for (const sys::Message& m : messages.shown()) {
        texts << m.title + QStringLiteral(": ") + m.text;
    }
    return texts;
}

}  // namespace zv::dbtools::test
