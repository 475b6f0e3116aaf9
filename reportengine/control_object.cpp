#include "reportengine/control_object.h"

#include <QJSEngine>

#include "reportengine/report.h"

namespace zv::report {

ControlObject::ControlObject(const Control& design, QObject* parent)
    : QObject(parent),
      m_design(&design),
      m_text(design.text),
      m_dataField(design.dataField),
      m_visible(design.visible),
      m_bold(design.font.bold),
      m_checked(design.checked) {
    setObjectName(design.name);
}

ControlObject::~ControlObject() = default;

QVariant ControlObject::value() const {
    if (m_design->kind == ControlKind::CheckBox)
        return m_checked;
    return m_text;
}

void ControlObject::setValue(const QVariant& value) {
    if (m_design->kind == ControlKind::CheckBox) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        m_checked = ok ? number != 0 : value.toBool();
    } else {
        m_text = value.toString();
    }
}

report::Report* ControlObject::subreport() const {
    if (m_assigned)
        return m_assigned.data();
    return m_declared.get();
}

void ControlObject::setDeclaredSubreport(std::unique_ptr<report::Report> report) {
    m_declared = std::move(report);
}

QObject* ControlObject::subreportObject() const {
    return subreport();
}

// A report that a script made is adopted by this control and lives as long as it: a script may keep
// it in a variable and assign it again later, and handing it back to the script engine would let
// the report's own engine, which holds it as "rpt", free it a second time.
void ControlObject::setSubreportObject(QObject* object) {
    auto* report = qobject_cast<report::Report*>(object);
    m_assigned = report;
    // One that a caller owns, or this control's own host, stays where it is.
    if (report && !report->parent() && QJSEngine::objectOwnership(report) == QJSEngine::JavaScriptOwnership) {
        QJSEngine::setObjectOwnership(report, QJSEngine::CppOwnership);
        report->setParent(this);
    }
}

}  // namespace zv::report
