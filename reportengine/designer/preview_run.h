#pragma once
// One preview of a layout, prepared on a worker thread of its own so that the window stays live:
// the report, its script, its "vbo" helpers and its data source's connections all live on that
// thread, and cancel() stops the rows, a script in mid-call and a query in mid-step within a moment.
// The outcome arrives once, as a signal, on the thread that started the run.
//
//     auto* run = new PreviewRun(std::move(setup), this);
//     connect(run, &PreviewRun::finished, this, [](const Document& pages) { ... });
//     connect(run, &PreviewRun::failed, this, [](int number, const QString& text) { ... });
//     run->start();            // ... run->cancel() from a Cancel button, or delete it

#include <QObject>
#include <QThread>
#include <atomic>
#include <memory>

#include "reportengine/data_source.h"
#include "reportengine/document.h"
#include "reportengine/layout.h"
#include "reportengine/report_handler.h"

namespace zv::report {

class PreviewRun final : public QObject {
    Q_OBJECT
public:
    struct Setup {
        Layout layout;  // as designed; the preview's helper script is put before its own
        QString path;   // the layout's file, beside which its subreports lie
        std::shared_ptr<SqliteDataSource> source;  // used by this run alone
        int scriptTimeLimitMs = 0;                 // 0: the report's own limits
        int queryTimeLimitMs = 0;
        int pageLimit = 0;
        // The layout's "MyClass", as the program that prints the report gives it; it moves to the
        // run's worker and is let go of there. None: the layout runs without one.
        std::shared_ptr<RptHandler> handler;
    };

    explicit PreviewRun(Setup setup, QObject* parent = nullptr);
    // Cancels a run still going and waits for its worker, which ends within a moment.
    ~PreviewRun() override;

    void start();
    void cancel();
    // Cancels the run and lets it go: it tells nothing more and deletes itself once its worker has
    // ended, so that the caller never waits for it.
    void abandon();
    bool isRunning() const { return m_running; }
    bool isCancelled() const { return m_cancel->load(); }

Q_SIGNALS:
    // Rows laid out so far (0 of 0 while the query runs) and the pages made.
    void progressed(int rowsDone, int rowsTotal, int pages);
    void finished(const zv::report::Document& pages);
    // A failure, or ErrReportCancelled after cancel().
    void failed(int number, const QString& description);

private:
    void work();

    Setup m_setup;
    std::shared_ptr<std::atomic_bool> m_cancel;
    QThread* m_worker = nullptr;
    bool m_running = false;
};

}  // namespace zv::report
