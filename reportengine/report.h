#pragma once
// A report: one layout, its data and its script objects, run into pages.
//
//     auto report = zv::report::Report::load(folder + "RunStops.rpx");
//     report->setDataSource(source);                  // or setRows(rows)
//     report->setSql(zv::db::Sql(query));             // replaces the layout's own query
//     report->addScriptObject("MyClass", &handler);   // what the layout's script may call
//     zv::report::Document pages = report->run();     // throws zv::Error with a clear text
//
// Scripts reach the report as "rpt", its controls by name, its query as DataControl1.Source, and
// the current row through Fields("COLUMN"). A subreport control runs the report a script assigns
// to its Report property, or the layout file it names.

#include <QHash>
#include <QObject>
#include <QVariant>
#include <atomic>
#include <functional>
#include <memory>

#include "platform/db/database.h"
#include "reportengine/data_source.h"
#include "reportengine/document.h"
#include "reportengine/layout.h"

namespace zv::report {

class ControlObject;
class DataControl;
class ScriptHost;
struct RunContext;
class LayoutRun;

struct Progress {
    int rowsDone = 0;
    int rowsTotal = 0;
    int pages = 0;
};
// Called as the rows are laid out; returning false cancels the run (ErrReportCancelled).
using ProgressCallback = std::function<bool(const Progress&)>;

class Report final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ name CONSTANT)
    Q_PROPERTY(QString Source READ source WRITE setSource)
    Q_PROPERTY(QObject* DataControl1 READ dataControl CONSTANT)

public:
    // `path` is the layout's file, against which the files of its subreports are found.
    explicit Report(Layout layout, QString path = {}, QObject* parent = nullptr);
    ~Report() override;
    // Reads the layout file. Throws zv::Error.
    static std::unique_ptr<Report> load(const QString& path);

    const Layout& layout() const { return m_layout; }
    QString name() const { return m_layout.name; }
    const QString& path() const { return m_path; }

    // The query; by default the layout's own. A script may replace it in ReportStart.
    void setSql(const db::Sql& sql) { m_sql = sql; }
    const db::Sql& sql() const { return m_sql; }
    QString source() const { return m_sql.text; }
    void setSource(const QString& text) { m_sql = db::Sql(text); }
    // Rows given directly: the query is not run.
    void setRows(db::Rows rows);
    void clearRows() { m_rows.reset(); }
    // Where queries run. A subreport without its own uses its host's.
    void setDataSource(std::shared_ptr<DataSource> source) { m_dataSource = std::move(source); }
    const std::shared_ptr<DataSource>& dataSource() const { return m_dataSource; }

    // Makes an object of the caller available to this layout's script under `name` ("MyClass").
    // The caller keeps it alive as long as the report.
    void addScriptObject(const QString& name, QObject* object);
    void setScriptTimeLimitMs(int ms);
    int scriptTimeLimitMs() const { return m_timeLimitMs; }
    // Bounds of one run, its subreports included: each query's time (0: none) and the pages.
    void setQueryTimeLimitMs(int ms) { m_queryTimeLimitMs = ms; }
    int queryTimeLimitMs() const { return m_queryTimeLimitMs; }
    void setPageLimit(int pages) { m_pageLimit = pages; }
    int pageLimit() const { return m_pageLimit; }
    static constexpr int DefaultQueryTimeLimitMs = 120000;
    static constexpr int DefaultPageLimit = 10000;
    void setProgress(ProgressCallback progress) { m_progress = std::move(progress); }
    // A flag that another thread sets to cancel the run: the rows, the script and its subreports
    // stop within a moment, and run() throws ErrReportCancelled. (The data source has its own.)
    void setCancelFlag(std::shared_ptr<const std::atomic_bool> flag);
    const std::shared_ptr<const std::atomic_bool>& cancelFlag() const { return m_cancel; }

    Document run();

    ControlObject* control(const QString& name) const;
    const std::vector<ControlObject*>& controlsOf(const Section& section) const;

    // For scripts.
    Q_INVOKABLE QObject* Controls(const QString& name) const;
    Q_INVOKABLE void SetSQL(const QString& text, const QVariantList& parameters = {});
    Q_INVOKABLE QVariant Fields(const QString& column) const;

    // Used by the engine while this report runs.
    ScriptHost* script();
    DataControl* dataControl() const { return m_dataControl; }

private:
    Layout m_layout;
    QString m_path;
    db::Sql m_sql;
    std::optional<db::Rows> m_rows;
    std::shared_ptr<DataSource> m_dataSource;
    std::vector<std::pair<QString, QObject*>> m_scriptObjects;
    std::unique_ptr<ScriptHost> m_script;
    bool m_scriptLoaded = false;
    int m_timeLimitMs = 10000;
    int m_queryTimeLimitMs = DefaultQueryTimeLimitMs;
    int m_pageLimit = DefaultPageLimit;
    ProgressCallback m_progress;
    std::shared_ptr<const std::atomic_bool> m_cancel;
    QHash<QString, ControlObject*> m_controls;  // by lower-case name
    QHash<const Section*, std::vector<ControlObject*>> m_sectionControls;
    DataControl* m_dataControl;
    bool m_running = false;

    friend class LayoutRun;
};

// The data control of a report as its script sees it: the query and the current row. Its "EOF"
// property must not meet the C library's macro of that name.
#ifdef EOF
#pragma push_macro("EOF")
#undef EOF
#define ZV_REPORT_RESTORE_EOF
#endif
class DataControl final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Source READ source WRITE setSource)
    Q_PROPERTY(bool BOF READ bof)
    Q_PROPERTY(bool EOF READ eof)

public:
    explicit DataControl(Report* report);
    QString source() const { return m_report->source(); }
    void setSource(const QString& text) { m_report->setSource(text); }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    Q_INVOKABLE QVariant Fields(const QString& column) const;

    // Set by the engine as it moves through the rows.
    void setPosition(const db::Row* row, bool bof, bool eof) {
        m_row = row;
        m_bof = bof;
        m_eof = eof;
    }
    const db::Row* row() const { return m_row; }

private:
    Report* m_report;
    const db::Row* m_row = nullptr;
    bool m_bof = true;
    bool m_eof = false;
};
#ifdef ZV_REPORT_RESTORE_EOF
#pragma pop_macro("EOF")
#undef ZV_REPORT_RESTORE_EOF
#endif

}  // namespace zv::report
