/*
 * Runs a layout's script in its own engine and turns what goes wrong there into a zv::Error.
 * Loading and event calls pass through one guarded step: it arms a shared watchdog thread, notes
 * the engine as the innermost one calling, runs the code, undoes both and then inspects the
 * outcome. The watchdog interrupts an engine from outside once its deadline passes or its cancel
 * flag is set. Event functions are looked up by name on first use and remembered until the next
 * load.
 */
#include "reportengine/script_host.h"

#include <QDateTime>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/system/seams.h"
#include "platform/system/texts.h"
#include "reportengine/report_error.h"
#include "reportengine/value_format.h"

namespace zv::report {

namespace {

// One thread for all script engines: it interrupts an engine whose current call has run past its
// deadline. Arming and disarming cost a lock, so every event call can be guarded.
class Watchdog {
public:
    static Watchdog& instance() {
        static Watchdog watchdog;
        return watchdog;
    }

    int arm(QJSEngine* engine, int limitMs, std::shared_ptr<const std::atomic_bool> cancel) {
        std::lock_guard lock(m_mutex);
        // Calls can nest, so several entries may exist at once, even for one engine; the id tells
        // them apart.
        const int id = ++m_nextId;
        m_entries.push_back(
            {id, engine, Clock::now() + std::chrono::milliseconds(limitMs), std::move(cancel)});
        if (!m_thread.joinable())
            m_thread = std::thread([this] { loop(); });
        return id;
    }

    void disarm(int id) {
        // The loop touches engines only under this lock, so once disarm returns the watchdog can
        // no longer reach the engine.
        std::lock_guard lock(m_mutex);
        std::erase_if(m_entries, [id](const Entry& e) { return e.id == id; });
    }

    ~Watchdog() {
        {
            // The lock is released before the join, because the loop needs it to see the flag and
            // finish.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        int id;
        QJSEngine* engine;
        Clock::time_point deadline;
        std::shared_ptr<const std::atomic_bool> cancel;
    };

    void loop() {
        std::unique_lock lock(m_mutex);
        while (!m_stop) {
            // Polled rather than woken on each call: arming stays a plain lock and push.
            m_wake.wait_for(lock, std::chrono::milliseconds(50));
            // Because of the polling, a limit of 2000 ms may take effect about 50 ms late.
            const auto now = Clock::now();
            for (Entry& e : m_entries)
                if (e.engine && (e.deadline <= now || (e.cancel && e.cancel->load()))) {
                    e.engine->setInterrupted(true);
                    // Makes an entry interrupt just once; the entry itself stays until disarm
                    // removes it.
                    e.engine = nullptr;
                }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<Entry> m_entries;
    std::thread m_thread;
    int m_nextId = 0;
    bool m_stop = false;
};

class Helpers final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    Q_INVOKABLE QString format(const QVariant& value, const QString& format) const {
        return formatValue(value, format);
    }
    Q_INVOKABLE QString now() const { return text::dateTimeText(sys::now()); }
};

// The engines whose calls are running on this thread, innermost last.
thread_local std::vector<QJSEngine*> t_calling;

// These functions find __helpers and rpt when they are called, so rpt may be added after this text
// is evaluated.
constexpr auto kHelperScript = R"(
function Format(value, format) { return __helpers.format(value, format === undefined ? "" : format); }
function IIf(condition, whenTrue, whenFalse) { return condition ? whenTrue : whenFalse; }
function Now() { return __helpers.now(); }
function Fields(column) { return rpt.Fields(column); }
)";

}  // namespace

void throwScriptError(const QString& message) {
    // When calls nest, the last engine is the one whose script asked; an outer script must not get
    // the error directly.
    if (!t_calling.empty())
        t_calling.back()->throwError(message);
}

ScriptHost::ScriptHost(QString layoutName, int timeLimitMs)
    : m_layoutName(std::move(layoutName)), m_timeLimitMs(timeLimitMs) {
    auto* helpers = new Helpers(&m_engine);
    addObject(QStringLiteral("__helpers"), helpers);
    m_engine.evaluate(QString::fromUtf8(kHelperScript));
}

ScriptHost::~ScriptHost() = default;

void ScriptHost::addObject(const QString& name, QObject* object) {
    // Without this the engine's garbage collector could delete a parentless object that the C++
    // side still holds.
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    m_engine.globalObject().setProperty(name, m_engine.newQObject(object));
}

QJSValue ScriptHost::guarded(const QString& what, const std::function<QJSValue()>& run) {
    const int id = Watchdog::instance().arm(&m_engine, m_timeLimitMs, m_cancel);
    t_calling.push_back(&m_engine);
    QJSValue result = run();
    t_calling.pop_back();
    // Disarmed before the interrupt flag is read and cleared, or a late interrupt could arrive
    // after the check and stop the engine's next call.
    Watchdog::instance().disarm(id);
    // Tested before isError, since an interrupted call also comes back as an error and would be
    // reported as a script failure. Clearing the flag lets the engine run again.
    if (m_engine.isInterrupted()) {
        m_engine.setInterrupted(false);
        // Both causes arrive as the same interrupt; the cancel flag tells them apart and wins when
        // the time limit has passed as well.
        if (m_cancel && m_cancel->load())
            throw Error(ErrReportCancelled,
                        QStringLiteral("The report \"%1\" was cancelled in %2.").arg(m_layoutName, what));
        throw Error(
            ErrScriptTimeLimit,
            QStringLiteral(
                "The script of the report layout \"%1\" ran longer than %2 seconds in %3 and was stopped.")
                .arg(m_layoutName)
                .arg(m_timeLimitMs / 1000.0)
                .arg(what));
    }
    if (result.isError()) {
        throw Error(ErrScriptFailed,
                    QStringLiteral("The script of the report layout \"%1\" failed in %2, line %3: %4")
                        .arg(m_layoutName, what)
                        .arg(result.property(QStringLiteral("lineNumber")).toInt())
                        .arg(result.toString()));
    }
    return result;
}

void ScriptHost::load(const QString& script) {
    guarded(QStringLiteral("its main part"), [&] { return m_engine.evaluate(script, m_layoutName); });
    // The script may have redefined functions that were looked up before it ran.
    m_events.clear();
}

bool ScriptHost::hasEvent(const QString& name) {
    auto found = m_events.find(name);
    if (found == m_events.end()) {
        QJSValue function = m_engine.globalObject().property(name);
        // A name that is missing or not callable is stored as undefined, so asking for it again
        // costs only a hash lookup.
        found = m_events.insert(name, function.isCallable() ? function : QJSValue());
    }
    return found->isCallable();
}

void ScriptHost::call(const QString& name, const QJSValueList& arguments) {
    if (!hasEvent(name))
        return;
    QJSValue function = m_events.value(name);
    guarded(name, [&] { return function.call(arguments); });
}

}  // namespace zv::report

#include "script_host.moc"
