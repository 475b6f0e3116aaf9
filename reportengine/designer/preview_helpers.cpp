/*
 * Gives a previewed script its conditional, formatting and chart-data helpers, through an object
 * that must be registered as "vbo" and a script prefix that calls it. Chart data comes from
 * running the recordset's query again on the given data source. Failures there are raised as
 * script errors.
 */
#include "reportengine/designer/preview_helpers.h"

#include "platform/system/error.h"
#include "reportengine/report.h"
#include "reportengine/script_host.h"
#include "reportengine/value_format.h"

namespace zv::report {

PreviewHelpers::PreviewHelpers(std::shared_ptr<DataSource> source, QObject* parent)
    : QObject(parent), m_source(std::move(source)) {}

QVariant PreviewHelpers::IIf(const QVariant& expression, const QVariant& whenTrue,
                             const QVariant& whenFalse) const {
    // Both results were evaluated before the call, so the one not chosen has already run too.
    return expression.toBool() ? whenTrue : whenFalse;
}

QString PreviewHelpers::Format(const QVariant& expression, const QString& format) const {
    return formatValue(expression, format);
}

QVariantList PreviewHelpers::getChartDataFromRecordset(const QVariant& recordset) const {
    QString sql;
    // A recordset object is read through its Source property; anything else is taken as the query
    // text.
    if (auto* object = recordset.value<QObject*>())
        sql = object->property("Source").toString();
    else
        sql = recordset.toString();
    if (!m_source || sql.trimmed().isEmpty()) {
        throwScriptError(QStringLiteral("getChartDataFromRecordset: the recordset has no query."));
        return {};
    }
    db::Rows rows;
    try {
        rows = m_source->query(QString(), db::Sql(sql), Report::DefaultQueryTimeLimitMs);
    } catch (const Error& error) {
        throwScriptError(QStringLiteral("getChartDataFromRecordset: %1").arg(error.description()));
        return {};
    }
    QVariantList table;
    // A longer result is cut at the limit without an error.
    const int count = std::min<int>(int(rows.size()), MaxChartRows);
    table.reserve(count);
    for (int r = 0; r < count; ++r) {
        QVariantList columns;
        for (int c = 0; c < rows[r].size(); ++c)
            columns << rows[r].at(c);
        table.push_back(columns);
    }
    return table;
}

// IIf is decided in the script itself, while the other two need "vbo". An omitted fmt is passed on
// as text, not as undefined.
QString previewHelperScript() {
    // One line, so that the lines of the layout's own script keep their numbers in messages.
    return QStringLiteral(
        "function IIf(expr, exprTrue, exprFalse) { return expr ? exprTrue : exprFalse; } "
        "function Format(expr, fmt) { return vbo.Format(expr, fmt === undefined ? \"\" : fmt); } "
        "function getChartDataFromRecordset(rs) { return vbo.getChartDataFromRecordset(rs); } ");
}

}  // namespace zv::report
