#pragma once
// A control of a report as its script and its host's script see it: the design from the layout and
// the values a run prints (text, visibility, weight, a check box's value, a subreport's report).
// Script changes stay until the script changes them again; bound fields take their row's value
// before each Format event.

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>

#include "reportengine/layout.h"

namespace zv::report {

class Report;

class ControlObject final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ name CONSTANT)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(QString Caption READ text WRITE setText)
    Q_PROPERTY(bool Visible READ visible WRITE setVisible)
    Q_PROPERTY(bool FontBold READ bold WRITE setBold)
    Q_PROPERTY(QVariant Value READ value WRITE setValue)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(QObject* Report READ subreportObject WRITE setSubreportObject)

public:
    ControlObject(const Control& design, QObject* parent);
    ~ControlObject() override;

    const Control& design() const { return *m_design; }
    QString name() const { return m_design->name; }

    QString text() const { return m_text; }
    // A text set by a script is no longer the number it was bound to.
    void setText(const QString& text) {
        m_text = text;
        number.reset();
    }
    bool visible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool bold() const { return m_bold; }
    void setBold(bool bold) { m_bold = bold; }
    bool checked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }
    // A check box's value is its tick; any other control's is its text.
    QVariant value() const;
    void setValue(const QVariant& value);
    // The picture of a picture control for the current row (empty when none).
    QByteArray picture;
    // The number a bound field or summary printed, so that a workbook can keep it a number.
    std::optional<double> number;

    // The report a subreport control runs: the one a script assigned, else the layout's own file.
    report::Report* subreport() const;
    void setDeclaredSubreport(std::unique_ptr<report::Report> report);
    QObject* subreportObject() const;
    void setSubreportObject(QObject* report);

private:
    const Control* m_design;
    QString m_text;
    QString m_dataField;
    bool m_visible;
    bool m_bold;
    bool m_checked;
    QPointer<report::Report> m_assigned;
    std::unique_ptr<report::Report> m_declared;
};

}  // namespace zv::report
