#pragma once
// What a previewed layout's script is given besides the engine's own: the object "vbo" with the
// helpers IIf, Format and getChartDataFromRecordset, and a helper script that defines the three as
// script functions forwarding to it.

#include <QObject>
#include <QVariant>
#include <memory>

#include "reportengine/data_source.h"

namespace zv::report {

class PreviewHelpers final : public QObject {
    Q_OBJECT
public:
    // The most rows getChartDataFromRecordset hands a script.
    static constexpr int MaxChartRows = 100000;

    explicit PreviewHelpers(std::shared_ptr<DataSource> source, QObject* parent = nullptr);

    Q_INVOKABLE QVariant IIf(const QVariant& expression, const QVariant& whenTrue,
                             const QVariant& whenFalse) const;
    Q_INVOKABLE QString Format(const QVariant& expression, const QString& format) const;
    // The rows of a query, as a script's recordset names it (its Source, or the text itself), as
    // rows of columns from 0. A failing query throws into the script.
    Q_INVOKABLE QVariantList getChartDataFromRecordset(const QVariant& recordset) const;

private:
    std::shared_ptr<DataSource> m_source;
};

// The script placed before the layout's own during a preview.
QString previewHelperScript();

}  // namespace zv::report
