#pragma once
// The JavaScript of one layout, in its own QJSEngine. The engine sees only what the report hands it:
// its controls, its data control, the report itself as "rpt", the objects the caller adds (such as
// "MyClass") and the helpers Format, IIf and Now. Plain ECMAScript has no file, process or network
// access, and no extension is installed. Each event call has a time limit; a script that throws or
// runs too long becomes a zv::Error that names the layout and the event.

#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QString>
#include <atomic>
#include <memory>

namespace zv::report {

class ScriptHost {
public:
    ScriptHost(QString layoutName, int timeLimitMs);
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    void addObject(const QString& name, QObject* object);
    // Runs the layout's script once, defining its event functions. Throws zv::Error.
    void load(const QString& script);
    void setTimeLimitMs(int ms) { m_timeLimitMs = ms; }
    // While the flag is set (from any thread), a call in progress is interrupted and ends with
    // ErrReportCancelled.
    void setCancelFlag(std::shared_ptr<const std::atomic_bool> flag) { m_cancel = std::move(flag); }

    bool hasEvent(const QString& name);
    // Calls the event function when the script defines one. Throws zv::Error.
    void call(const QString& name, const QJSValueList& arguments = {});

private:
    QJSValue guarded(const QString& what, const std::function<QJSValue()>& run);

    QString m_layoutName;
    int m_timeLimitMs;
    std::shared_ptr<const std::atomic_bool> m_cancel;
    QJSEngine m_engine;
    QHash<QString, QJSValue> m_events;  // looked up once; undefined when the script has none
};

// For objects that scripts call ("MyClass"): makes the script that is calling throw an error with
// this message, which ends its event with ErrScriptFailed. Outside a script call it does nothing.
void throwScriptError(const QString& message);

}  // namespace zv::report
