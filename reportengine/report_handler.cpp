/*
 * Loads the layouts named in the handler's fields, for the program and for the layouts' scripts.
 * One method builds the path and may hand this object to the new report as "MyClass". A wrapper
 * for scripts turns its zv::Error into an error in the calling script.
 */
#include "reportengine/report_handler.h"

#include "platform/system/error.h"
#include "platform/system/files.h"
#include "platform/system/texts.h"
#include "reportengine/report.h"
#include "reportengine/script_host.h"

namespace zv::report {

std::unique_ptr<Report> RptHandler::load(const QString& file, bool withHandler) {
    // The folder and the name are joined as they stand: the folder carries its own separator.
    const QString path = sys::resolveCaseBlind(sys::normalizeSeparators(MyPath + file));
    auto report = Report::load(path);
    if (withHandler)
        report->addScriptObject(QStringLiteral("MyClass"), this);
    return report;
}

QObject* RptHandler::loadForScript(const QString& file, bool withHandler) {
    try {
        return load(file, withHandler).release();  // the script engine that asked owns it
    } catch (const Error& error) {
        // Within a script call the error is raised once control is back in the script, which
        // therefore never sees the null below.
        throwScriptError(error.description());
        return nullptr;
    }
}

std::unique_ptr<Report> RptHandler::loadReport() {
    return load(MyReport, true);
}

QObject* RptHandler::GetReport() {
    return loadForScript(MyReport, true);
}

QObject* RptHandler::GetSubreport() {
    return loadForScript(MySubReport, true);
}

QObject* RptHandler::GetSubSubreport1() {
    // Without the handler, this layout's script gets no "MyClass" from here.
    return loadForScript(MySubSubReport1, false);
}

QObject* RptHandler::GetSubSubreport2() {
    return loadForScript(MySubSubReport2, false);
}

QString RptHandler::GetDate() const {
    return text::dateTimeText(MyDate);
}

}  // namespace zv::report
