/*
 * Turns a report name into a loaded report from one folder and gives it the shared objects, so
 * that its script can in turn create reports through "Layouts". The objects are handed over at
 * creation: one shared later does not reach reports made before. Scripts enter through Create,
 * which gives up ownership and turns a zv::Error into a script error.
 */
#include "reportengine/layout_library.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "reportengine/report.h"
#include "reportengine/script_host.h"

namespace zv::report {

LayoutLibrary::LayoutLibrary(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {
    m_shared.emplace_back(QStringLiteral("Layouts"), this);
}

void LayoutLibrary::share(const QString& name, QObject* object) {
    m_shared.emplace_back(name, object);
}

std::unique_ptr<Report> LayoutLibrary::create(const QString& name) {
    const auto path = sys::fileInFolder(m_folder, name.trimmed() + QStringLiteral(".rpx"));
    if (!path || name.trimmed().isEmpty())
        throw Error(ErrBadFileName, QStringLiteral("\"%1\" is not the name of a report layout.").arg(name));
    auto report = Report::load(*path);
    for (const auto& [shared, object] : m_shared)
        report->addScriptObject(shared, object);
    return report;
}

QObject* LayoutLibrary::Create(const QString& name) {
    try {
        return create(name).release();
    } catch (const Error& error) {
        throwScriptError(error.description());
        return nullptr;
    }
}

}  // namespace zv::report
