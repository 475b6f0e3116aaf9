/*
 * Holds one layout with what a run of it needs: query or rows, controls, script objects, limits
 * and callbacks. The constructor wraps each control of the layout in an object, listed by section
 * and found by name. run() hands the report to a LayoutRun, which is its friend; the script host
 * is made only when script() is first called and the layout has a script. Setters that concern the
 * host keep the value and pass it on if the host exists.
 */
#include "reportengine/report.h"

#include <QFileInfo>
#include <QJSEngine>

#include "reportengine/control_object.h"
#include "reportengine/layout_file.h"
#include "reportengine/layout_run.h"
#include "reportengine/report_error.h"
#include "reportengine/script_host.h"

namespace zv::report {

namespace {
// The value of a column as a script reads it: dates, numbers and texts as they are stored; blobs
// and missing columns as null.
QVariant fieldValue(const db::Row* row, const QString& column) {
    if (!row)
        return {};
    const int index = row->indexOf(column);
    if (index < 0)
        return {};
    const QVariant& value = row->at(index);
    if (value.typeId() == QMetaType::QByteArray)
        return {};
    return value;
}
}  // namespace

// The order matters: m_layout is declared first, so path is read for the includes before it is
// moved into m_path, and m_sql takes the query of the finished layout.
Report::Report(Layout layout, QString path, QObject* parent)
    : QObject(parent), m_layout(withIncludes(layout, path)), m_path(std::move(path)), m_sql(m_layout.sql) {
    setObjectName(m_layout.name);
    m_dataControl = new DataControl(this);
    for (const Section* section : std::as_const(m_layout).sections()) {
        // Keyed by the section's address inside m_layout, so the layout must not be replaced or
        // its sections moved later.
        auto& objects = m_sectionControls[section];
        for (const Control& control : section->controls) {
            auto* object = new ControlObject(control, this);
            objects.push_back(object);
            // Names are found in any case; of two controls with the same name the later one is
            // kept here, while both stay in the section's list.
            if (!control.name.isEmpty())
                m_controls.insert(control.name.toLower(), object);
        }
    }
}

Report::~Report() = default;

std::unique_ptr<Report> Report::load(const QString& path) {
    return std::make_unique<Report>(readLayoutFile(path), QFileInfo(path).absoluteFilePath());
}

void Report::setRows(db::Rows rows) {
    m_rows = std::move(rows);
}

void Report::addScriptObject(const QString& name, QObject* object) {
    m_scriptObjects.emplace_back(name, object);
    if (m_script)
        m_script->addObject(name, object);
}

void Report::setScriptTimeLimitMs(int ms) {
    m_timeLimitMs = ms;
    if (m_script)
        m_script->setTimeLimitMs(ms);
}

void Report::setCancelFlag(std::shared_ptr<const std::atomic_bool> flag) {
    m_cancel = std::move(flag);
    if (m_script)
        m_script->setCancelFlag(m_cancel);
}

ScriptHost* Report::script() {
    if (m_layout.script.trimmed().isEmpty())
        return nullptr;
    if (!m_script) {
        m_script = std::make_unique<ScriptHost>(m_layout.name, m_timeLimitMs);
        m_script->setCancelFlag(m_cancel);
        m_script->addObject(QStringLiteral("rpt"), this);
        m_script->addObject(QStringLiteral("DataControl1"), m_dataControl);
        for (ControlObject* object : std::as_const(m_controls))
            m_script->addObject(object->name(), object);
        for (const auto& [name, object] : m_scriptObjects)
            m_script->addObject(name, object);
    }
    if (!m_scriptLoaded) {
        // Set before loading, so a load that throws, or that leads back here, is not started
        // again.
        m_scriptLoaded = true;
        m_script->load(m_layout.script);
    }
    return m_script.get();
}

Document Report::run() {
    if (m_running)
        throw Error(ErrSubreportLoop, QStringLiteral("The report \"%1\" is already running.").arg(name()));
    m_running = true;
    // Clears the flag on a throw as well; otherwise a failed run would block every later one.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_running};
    RunContext context;
    context.progress = m_progress;
    context.cancel = m_cancel;
    return LayoutRun(*this, context).runPages();
}

ControlObject* Report::control(const QString& controlName) const {
    return m_controls.value(controlName.toLower());
}

const std::vector<ControlObject*>& Report::controlsOf(const Section& section) const {
    // Static, so that the reference returned for an unknown section stays valid.
    static const std::vector<ControlObject*> none;
    const auto found = m_sectionControls.find(&section);
    return found == m_sectionControls.end() ? none : *found;
}

QObject* Report::Controls(const QString& controlName) const {
    return control(controlName);
}

void Report::SetSQL(const QString& text, const QVariantList& parameters) {
    m_sql = db::Sql(text, parameters);
}

QVariant Report::Fields(const QString& column) const {
    return fieldValue(m_dataControl->row(), column);
}

DataControl::DataControl(Report* report) : QObject(report), m_report(report) {
    setObjectName(QStringLiteral("DataControl1"));
}

QVariant DataControl::Fields(const QString& column) const {
    return fieldValue(m_row, column);
}

}  // namespace zv::report
