/*
 * Runs one report on its own worker thread and brings the outcome back to the owner's thread.
 * start() hands the setup to work(), which builds the report, runs it and queues either finished
 * or failed. One atomic flag, shared with the data source and the report, carries a cancel across
 * the threads. Once started, the setup's contents belong to the worker.
 */
#include "reportengine/designer/preview_run.h"

#include <QElapsedTimer>
#include <new>

#include "platform/system/error.h"
#include "reportengine/designer/preview_helpers.h"
#include "reportengine/report.h"
#include "reportengine/report_error.h"

namespace zv::report {

namespace {
// How often the worker tells the window how far it is.
constexpr int ProgressEveryMs = 100;
}  // namespace

PreviewRun::PreviewRun(Setup setup, QObject* parent)
    : QObject(parent), m_setup(std::move(setup)), m_cancel(std::make_shared<std::atomic_bool>(false)) {}

PreviewRun::~PreviewRun() {
    // The worker's code uses this object, so it must have ended before the members go. Setting the
    // flag first keeps the wait short.
    if (m_worker) {
        m_cancel->store(true);
        m_worker->wait();
        delete m_worker;
    }
}

void PreviewRun::start() {
    // A second call does nothing: an object serves one run.
    if (m_worker)
        return;
    m_running = true;
    m_worker = QThread::create([this] { work(); });
    // Qt lets an object be pushed only from the thread it lives in, so this happens here and not
    // in work().
    if (m_setup.handler)
        m_setup.handler->moveToThread(m_worker);
    m_worker->start();
}

void PreviewRun::cancel() {
    m_cancel->store(true);
}

void PreviewRun::abandon() {
    cancel();
    // Dropping the connections silences the run for its listeners, and must come before the
    // finished connection below, which it would otherwise remove. Without a parent, the object
    // can't be deleted, and made to wait, by that parent's end.
    disconnect();
    setParent(nullptr);
    if (!m_worker) {
        deleteLater();
        return;
    }
    connect(m_worker, &QThread::finished, this, &QObject::deleteLater);
    // The worker may have finished before the connection was made; a repeated deleteLater does no
    // harm.
    if (m_worker->isFinished())
        deleteLater();
}

void PreviewRun::work() {
    // Runs on the worker: everything the report touches is made here, and the outcome goes back to
    // this object's own thread.
    const auto deliver = [this](auto&& call) {
        QMetaObject::invokeMethod(
            this,
            [this, call = std::forward<decltype(call)>(call)]() mutable {
                // This runs on the owner's thread, as start() does, so a plain bool is enough. It
                // is cleared first so that a slot for the outcome sees isRunning() as false.
                m_running = false;
                call();
            },
            Qt::QueuedConnection);
    };
    // The data source's connections open and close on this thread, with the run.
    const std::shared_ptr<SqliteDataSource> source = std::move(m_setup.source);
    const std::shared_ptr<RptHandler> handler = std::move(m_setup.handler);
    try {
        if (source)
            source->setCancelFlag(m_cancel);
        Layout layout = std::move(m_setup.layout);
        layout.script = previewHelperScript() + layout.script;
        Report report(std::move(layout), m_setup.path);
        report.setDataSource(source);
        report.setCancelFlag(m_cancel);
        // Zero or less leaves the report's own limit in force, here and for the next two.
        if (m_setup.scriptTimeLimitMs > 0)
            report.setScriptTimeLimitMs(m_setup.scriptTimeLimitMs);
        if (m_setup.queryTimeLimitMs > 0)
            report.setQueryTimeLimitMs(m_setup.queryTimeLimitMs);
        if (m_setup.pageLimit > 0)
            report.setPageLimit(m_setup.pageLimit);
        QElapsedTimer sinceTold;
        sinceTold.start();
        // Signals are spaced at least 100 ms apart, but the cancel flag is read at every call;
        // returning false asks the report to stop.
        report.setProgress([this, &sinceTold](const Progress& progress) {
            if (sinceTold.elapsed() >= ProgressEveryMs) {
                sinceTold.restart();
                Q_EMIT progressed(progress.rowsDone, progress.rowsTotal, progress.pages);
            }
            return !m_cancel->load();
        });
        PreviewHelpers vbo(source);
        report.addScriptObject(QStringLiteral("vbo"), &vbo);
        if (handler)
            report.addScriptObject(QStringLiteral("MyClass"), handler.get());
        Document pages = report.run();
        // A cancel can arrive after the last progress call; the completed pages are then dropped
        // and the run still ends as cancelled.
        if (m_cancel->load())
            throw Error(ErrReportCancelled,
                        QStringLiteral("The report \"%1\" was cancelled.").arg(report.name()));
        deliver([this, pages = std::move(pages)] { Q_EMIT finished(pages); });
    } catch (const Error& error) {
        // A cancelled run may stop in any of its parts; it is told as cancelled whatever stopped it.
        const int number = m_cancel->load() ? int(ErrReportCancelled) : error.number();
        deliver([this, number, text = error.description()] { Q_EMIT failed(number, text); });
    } catch (const std::bad_alloc&) {
        deliver([this] {
            Q_EMIT failed(7, QStringLiteral("Out of memory: the report is too large to preview."));
        });
    }
}

}  // namespace zv::report
