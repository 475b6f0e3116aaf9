#pragma once
// One run of one report: rows to blocks, with groups, summaries, events and subreports. A top-level
// run hands its blocks to a Paginator; a subreport's run hands them to its host's band.

#include <QHash>
#include <QJSValue>
#include <memory>

#include "reportengine/block.h"
#include "reportengine/report.h"

namespace zv::report {

class ControlObject;

struct RunContext {
    ProgressCallback progress;
    std::shared_ptr<const std::atomic_bool> cancel;
    std::shared_ptr<DataSource> dataSource;
    std::vector<QString> chain;  // the reports running, outermost first
    int timeLimitMs = 10000;
    int queryTimeLimitMs = 0;
    int pageLimit = 0;
    std::size_t blocks = 0;  // laid out so far, subreports included
};

class LayoutRun {
public:
    LayoutRun(Report& report, RunContext& context);

    Document runPages();
    std::vector<Block> runBlocks();

    // Page header and footer, for the paginator, with the rows the page holds.
    std::vector<Block> renderPageSection(const Section& section, const std::vector<int>& rowsOnPage);

private:
    struct Scope {
        int groupBegin = 0;
        int groupEnd = 0;
        int row = -1;
        const std::vector<int>* pageRows = nullptr;
    };

    void runInto(BlockSink& sink, bool topLevel);
    void addSection(BlockSink& sink, const Section& section, const Scope& scope, int row = -1);
    std::vector<Block> renderSection(const Section& section, const Scope& scope);
    void bind(ControlObject& object, const Scope& scope);
    QVariant summarize(const Control& control, const QString& field, const Scope& scope) const;
    Block layoutStripe(const Section& section, const std::vector<ControlObject*>& controls, double top,
                       double designHeight);
    std::vector<Block> runSubreport(ControlObject& control);
    void fire(const QString& event, const QJSValueList& arguments = {});
    void fireSection(const Section& section);
    const db::Row* currentRow() const;
    QString identity(const Report& report) const;
    // A control's text (or a check box's caption) with the control's shared style; a text equal to the
    // control's one before shares its characters.
    void fillText(TextItem& item, const Control& control, bool bold, bool caption, const QString& text);

    Report& m_report;
    RunContext& m_context;
    ScriptHost* m_script = nullptr;
    const db::Rows* m_rows = nullptr;
    db::Rows m_fetched;
    std::vector<std::vector<int>> m_groupEnd;  // by level: for a row that starts a group, where it ends
    QHash<const Section*, std::pair<QString, QString>> m_eventNames;
    // The last style and text of each control's texts and captions: a long run makes millions of
    // texts of a few dozen styles, many of them repeating the row before.
    struct LastText {
        std::shared_ptr<const TextStyle> style;
        QString text;
    };
    QHash<std::pair<const Control*, bool>, LastText> m_lastTexts;
};

}  // namespace zv::report
