/*
 * Runs a report over its rows and turns its sections into blocks, stacked pieces of print that
 * either a paginator or an enclosing report takes. runPages fills the shared context and drives
 * the paginator; runBlocks only collects, for a subreport. Both go through runInto, which gets the
 * rows, finds where groups end and then, row by row, fires script events and renders headers,
 * details and footers. renderSection binds values, lets the script change them and lays the
 * controls out in stripes. A subreport control starts an inner LayoutRun on the same context, so
 * limits, cancelling, the block count and the chain of open reports hold for the whole tree.
 */
#include "reportengine/layout_run.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <cmath>

#include "platform/system/files.h"
#include "reportengine/control_object.h"
#include "reportengine/layout_file.h"
#include "reportengine/paginator.h"
#include "reportengine/report_error.h"
#include "reportengine/script_host.h"
#include "reportengine/text_measure.h"
#include "reportengine/value_format.h"

namespace zv::report {

namespace {

// A missing row, an empty column name and an unknown column all read as null, so callers need no
// checks of their own. The result refers into the row and lasts no longer than the row does.
const QVariant& columnValue(const db::Row* row, const QString& column) {
    static const QVariant none;
    if (!row || column.isEmpty())
        return none;
    const int index = row->indexOf(column);
    return index < 0 ? none : row->at(index);
}

// Goes by the type and not the content: a text column holding "12" has no number, though summarize
// would still add it up.
std::optional<double> numberOf(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return value.toDouble();
        default:
            return std::nullopt;
    }
}

// Numbers are tried first, so "0.0" is false and "-1" is true. Of words only true, yes and on
// count, in upper or lower case; anything else, empty text included, is false.
bool truthy(const QVariant& value) {
    if (value.isNull())
        return false;
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (ok)
        return number != 0;
    const QString text = value.toString().trimmed().toLower();
    return text == u"true" || text == u"yes" || text == u"on";
}

// Two nulls belong to one group, a null and a value do not. Other values compare as text, case
// included, so the number 1 and the text "1" stay together.
bool sameGroupValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// Slack for edges that meet only roughly: a control starting up to one twip above another's bottom
// still counts as lying under it.
constexpr double kTwipTolerance = 1.0;

bool textLike(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::Field;
}

}  // namespace

LayoutRun::LayoutRun(Report& report, RunContext& context) : m_report(report), m_context(context) {}

namespace {
// The rows a run reads live only as long as the run: its data control lets go of them at the end.
struct ReleaseRow {
    DataControl* data;
    // Being a destructor, this also runs when the run throws, so the data control is not left
    // pointing at rows that are gone.
    ~ReleaseRow() { data->setPosition(nullptr, false, true); }
};
}  // namespace

// The context has to be complete before runInto, since subreports at any depth take the limits
// from it, and the data source too when they have none of their own.
Document LayoutRun::runPages() {
    const ReleaseRow release{m_report.dataControl()};
    m_context.dataSource = m_report.dataSource();
    const QuerySpan span(m_context.dataSource.get());
    m_context.timeLimitMs = m_report.scriptTimeLimitMs();
    m_context.queryTimeLimitMs = m_report.queryTimeLimitMs();
    m_context.pageLimit = m_report.pageLimit();
    // The chain starts with this report, so a subreport that leads back to it is recognised as a
    // loop.
    m_context.chain = {identity(m_report)};
    Paginator paginator(
        m_report.layout(),
        [this](const Section& section, const std::vector<int>& rows) {
            return renderPageSection(section, rows);
        },
        m_context.pageLimit);
    runInto(paginator, true);
    return paginator.finish(m_report.name());
}

// The context belongs to the run above and is left as that run set it up; only the sink differs
// from runPages.
std::vector<Block> LayoutRun::runBlocks() {
    struct Collector final : BlockSink {
        std::vector<Block> blocks;
        void add(Block block) override { blocks.push_back(std::move(block)); }
    } collector;
    const ReleaseRow release{m_report.dataControl()};
    runInto(collector, false);
    return std::move(collector.blocks);
}

// A report from a file is known by its lower-cased absolute path, so two spellings of one path
// that differ in case match. One without a file is known by its address. runSubreport builds the
// same form of key from a path before loading it.
QString LayoutRun::identity(const Report& report) const {
    if (!report.path().isEmpty())
        return QFileInfo(report.path()).absoluteFilePath().toLower();
    return QStringLiteral("report@%1").arg(quintptr(&report), 0, 16);
}

const db::Row* LayoutRun::currentRow() const {
    return m_report.dataControl()->row();
}

void LayoutRun::fire(const QString& event, const QJSValueList& arguments) {
    if (m_script)
        m_script->call(event, arguments);
}

// A section named Detail fires Detail_Format and then Detail_BeforePrint, one right after the
// other and both before layout. The names are built once per section and kept under its address,
// so the layout's sections must stay where they are during the run.
void LayoutRun::fireSection(const Section& section) {
    if (!m_script)
        return;
    auto found = m_eventNames.find(&section);
    if (found == m_eventNames.end())
        found = m_eventNames.insert(&section, {section.name + QStringLiteral("_Format"),
                                               section.name + QStringLiteral("_BeforePrint")});
    m_script->call(found->first);
    m_script->call(found->second);
}

void LayoutRun::runInto(BlockSink& sink, bool topLevel) {
    const Layout& layout = m_report.layout();
    // A subreport runs under the script time limit and the cancel flag of the whole run, not under
    // those it came with.
    if (m_report.scriptTimeLimitMs() != m_context.timeLimitMs && !topLevel)
        m_report.setScriptTimeLimitMs(m_context.timeLimitMs);
    if (!topLevel && m_report.cancelFlag() != m_context.cancel)
        m_report.setCancelFlag(m_context.cancel);
    m_script = m_report.script();
    DataControl* data = m_report.dataControl();
    data->setPosition(nullptr, true, false);
    // ReportStart fires before the rows and the SQL are looked at, so what the script changes
    // there still counts for this run.
    fire(QStringLiteral("ReportStart"));

    // Rows given to the report win over its SQL and are read in place, without a query. With
    // neither rows nor SQL, the run goes on as one with no rows.
    if (m_report.m_rows) {
        m_rows = &*m_report.m_rows;
    } else {
        const db::Sql& sql = m_report.sql();
        if (!sql.text.trimmed().isEmpty()) {
            // The report's own data source comes first; a subreport without one uses that of the
            // top-level run.
            DataSource* source =
                m_report.dataSource() ? m_report.dataSource().get() : m_context.dataSource.get();
            if (!source)
                throw Error(ErrDataSource,
                            QStringLiteral("The report \"%1\" was given no data source.").arg(layout.name));
            m_fetched = source->query(layout.dataSource, sql, m_context.queryTimeLimitMs);
        }
        m_rows = &m_fetched;
    }
    const db::Rows& rows = *m_rows;
    const int n = int(rows.size());
    const int levels = int(layout.groups.size());

    // Where each group that starts at a row ends, level by level.
    m_groupEnd.assign(size_t(levels), std::vector<int>(size_t(n), n));
    // The first row of the group now open at each level. An entry of m_groupEnd means something
    // only at such a first row; the others keep the initial n.
    std::vector<int> startOf(size_t(levels), 0);
    // Gives the outermost level whose field changed between row i - 1 and row i, or `levels` when
    // none did. Needs i of at least 1. A group without a field does not break and so holds all
    // rows.
    auto breakLevel = [&](int i) {
        for (int level = 0; level < levels; ++level) {
            const QString& field = layout.groups[size_t(level)].field;
            if (!field.isEmpty() && !sameGroupValue(columnValue(&rows[size_t(i)], field),
                                                    columnValue(&rows[size_t(i - 1)], field)))
                return level;
        }
        return levels;
    };
    for (int i = 1; i < n; ++i) {
        const int level = breakLevel(i);
        // A break closes the inner levels too, even where their value stayed the same. With rows
        // (A,1), (A,2), (B,2), row 1 ends the inner group begun at 0, and row 2 ends both the
        // outer group begun at 0 and the inner one begun at 1. Groups still open after the last
        // row end at n.
        for (int l = level; l < levels; ++l) {
            m_groupEnd[size_t(l)][size_t(startOf[size_t(l)])] = i;
            startOf[size_t(l)] = i;
        }
    }

    // Row -1 stands for no particular row: a running summary is then not cut short and covers its
    // whole range.
    Scope whole{0, n, -1, nullptr};
    // A subreport without rows yields no blocks at all, though its script still gets ReportStart,
    // FetchData and ReportEnd. At the top level the headings and the report footer print all the
    // same.
    if (n == 0 && !topLevel) {
        fire(QStringLiteral("FetchData"), {QJSValue(true)});
        fire(QStringLiteral("ReportEnd"));
        return;
    }
    if (layout.reportHeader)
        addSection(sink, *layout.reportHeader, whole);
    if (n == 0) {
        // No rows: the headings still print, with the heads of groups that hold all rows.
        fire(QStringLiteral("FetchData"), {QJSValue(true)});
        data->setPosition(nullptr, false, true);
        for (int level = 0; level < levels; ++level)
            if (layout.groups[size_t(level)].field.isEmpty())
                addSection(sink, layout.groups[size_t(level)].header, whole);
        for (int level = levels - 1; level >= 0; --level)
            if (layout.groups[size_t(level)].field.isEmpty())
                addSection(sink, layout.groups[size_t(level)].footer, whole);
    }

    std::vector<int> groupBegin(size_t(levels), 0);
    // Closes groups from the innermost out to `fromLevel`. Each scope is looked up by the group's
    // first row, and `lastRow` lets running summaries reach the end of the group. Once its footer
    // is out, a group's header must no longer repeat, hence clearRepeat.
    auto footers = [&](int fromLevel, int lastRow) {
        for (int level = levels - 1; level >= fromLevel; --level) {
            const int begin = groupBegin[size_t(level)];
            const Scope scope{begin, m_groupEnd[size_t(level)][size_t(begin)], lastRow, nullptr};
            addSection(sink, layout.groups[size_t(level)].footer, scope);
            sink.clearRepeat(level);
        }
    };
    for (int i = 0; i < n; ++i) {
        // Looked at on rows 0, 32, 64 and so on, to keep the cost per row low. Subreports heed
        // only the cancel flag; progress is reported by the top-level run, in its own rows.
        if (i % 32 == 0) {
            const bool cancelled =
                (m_context.cancel && m_context.cancel->load()) ||
                (topLevel && m_context.progress && !m_context.progress({i, n, sink.pageCount()}));
            if (cancelled)
                throw Error(ErrReportCancelled,
                            QStringLiteral("The report \"%1\" was cancelled.").arg(layout.name));
        }
        // The script's FetchData for the new row comes before the footers of the groups that row
        // closes.
        data->setPosition(&rows[size_t(i)], false, false);
        fire(QStringLiteral("FetchData"), {QJSValue(false)});
        const int level = i == 0 ? 0 : breakLevel(i);
        if (i > 0 && level < levels) {
            // Footers print the values of the group they close, so the data control steps back to
            // its last row and then forward again. FetchData does not fire again for these moves.
            data->setPosition(&rows[size_t(i - 1)], false, false);
            footers(level, i - 1);
            data->setPosition(&rows[size_t(i)], false, false);
        }
        for (int l = (i == 0 ? 0 : level); l < levels; ++l) {
            groupBegin[size_t(l)] = i;
            const Group& group = layout.groups[size_t(l)];
            // The group's end is already known here, so a header can print a total over rows still
            // to come. A running summary in a header covers the first row alone.
            const Scope scope{i, m_groupEnd[size_t(l)][size_t(i)], i, nullptr};
            std::vector<Block> blocks = renderSection(group.header, scope);
            // A heading is kept with what follows it, so that it does not end a page by itself.
            for (Block& b : blocks)
                b.keepWithNext = true;
            // The repeat copy has to be taken before the loop below moves the blocks away.
            if (group.repeatHeader)
                sink.setRepeat(l, blocks);
            for (Block& b : blocks)
                sink.add(std::move(b));
        }
        // Group summaries in the detail section cover the innermost group, or all rows when there
        // are no groups.
        const int innerBegin = levels ? groupBegin[size_t(levels - 1)] : 0;
        const int innerEnd = levels ? m_groupEnd[size_t(levels - 1)][size_t(innerBegin)] : n;
        // Only the top-level run marks blocks with their row. A subreport's row numbers count in
        // its own rows and would mean others to the report around it.
        addSection(sink, layout.detail, Scope{innerBegin, innerEnd, i, nullptr}, topLevel ? i : -1);
    }
    if (n > 0) {
        // The last row stays current after the end, so the closing footers and the report footer
        // can still print its columns.
        data->setPosition(&rows[size_t(n - 1)], false, true);
        fire(QStringLiteral("FetchData"), {QJSValue(true)});
        footers(0, n - 1);
    }
    if (layout.reportFooter)
        addSection(sink, *layout.reportFooter, Scope{0, n, n - 1, nullptr});
    // The last progress call reports n of n rows, and a refusal even here cancels the run, before
    // ReportEnd.
    if (topLevel && m_context.progress && !m_context.progress({n, n, sink.pageCount()}))
        throw Error(ErrReportCancelled, QStringLiteral("The report \"%1\" was cancelled.").arg(layout.name));
    fire(QStringLiteral("ReportEnd"));
}

// Only the first block carries the row number, so a section split into several blocks stands for
// its row once. A negative `row` leaves the blocks unmarked.
void LayoutRun::addSection(BlockSink& sink, const Section& section, const Scope& scope, int row) {
    std::vector<Block> blocks = renderSection(section, scope);
    if (!blocks.empty() && row >= 0)
        blocks.front().row = row;
    // Subreports lay out their blocks before any page takes them: their count is bounded as the pages are.
    m_context.blocks += blocks.size();
    // The count runs on through all subreports, since they share the context. A page limit of zero
    // or less sets no bound.
    if (m_context.pageLimit > 0 && m_context.blocks > std::size_t(m_context.pageLimit) * MaxBlocksPerPage)
        throw pageLimitError(m_report.name(), m_context.pageLimit);
    for (Block& b : blocks)
        sink.add(std::move(b));
}

// For the sections the paginator asks for: summaries of page scope add up the given rows, those of
// group scope take all rows. Fields bound to a column show whichever row is current at the time of
// the call.
std::vector<Block> LayoutRun::renderPageSection(const Section& section, const std::vector<int>& rowsOnPage) {
    Scope scope{0, int(m_rows ? m_rows->size() : 0), -1, &rowsOnPage};
    return renderSection(section, scope);
}

// Nulls are left out everywhere. Count takes any other value, the rest only what reads as a
// number: of 3, null, "x" and 5, Count gives 3, Sum 8, Average 4 and Min 3. With nothing to take,
// Count and Sum give 0, the others null.
QVariant LayoutRun::summarize(const Control& control, const QString& field, const Scope& scope) const {
    const db::Rows& rows = *m_rows;
    double sum = 0, low = 0, high = 0;
    int count = 0;
    auto take = [&](int i) {
        const QVariant& value = columnValue(&rows[size_t(i)], field);
        if (value.isNull())
            return;
        if (control.summary == SummaryFunc::Count) {
            ++count;
            return;
        }
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (!ok)
            return;
        // The first number sets both bounds, told by a count still at 0, so the count may go up
        // only after these lines.
        low = count ? std::min(low, d) : d;
        high = count ? std::max(high, d) : d;
        sum += d;
        ++count;
    };
    // Page scope needs the rows of a page. In a section rendered without them it falls through to
    // all rows of the report.
    if (control.scope == SummaryScope::Page && scope.pageRows) {
        for (int i : *scope.pageRows)
            take(i);
    } else {
        int begin = control.scope == SummaryScope::Group ? scope.groupBegin : 0;
        int end = control.scope == SummaryScope::Group ? scope.groupEnd : int(rows.size());
        // A running summary stops after the current row: in a group of rows 4 to 8 (end 9), at row
        // 6 the end becomes 7 and rows 4, 5 and 6 count.
        if (control.running && scope.row >= 0)
            end = std::min(end, scope.row + 1);
        for (int i = begin; i < end; ++i)
            take(i);
    }
    switch (control.summary) {
        case SummaryFunc::Count:
            return count;
        case SummaryFunc::Sum:
            return sum;
        case SummaryFunc::Average:
            return count ? QVariant(sum / count) : QVariant();
        case SummaryFunc::Min:
            return count ? QVariant(low) : QVariant();
        case SummaryFunc::Max:
            return count ? QVariant(high) : QVariant();
        case SummaryFunc::None:
            break;
    }
    return {};
}

// Puts the current row's values into a control before the script sees it. Labels and fields
// without a column or summary are left alone, so text a script gave them stays from one rendering
// to the next.
void LayoutRun::bind(ControlObject& object, const Scope& scope) {
    const Control& design = object.design();
    if (design.kind == ControlKind::Field) {
        // A page field has no value yet while sections are rendered; layoutStripe notes its place
        // in the block instead.
        if (design.pageField != PageField::None)
            return;
        if (design.summary != SummaryFunc::None) {
            const QVariant value = summarize(design, object.dataField(), scope);
            object.setText(formatValue(value, design.format));
            object.number = numberOf(value);
        } else if (!object.dataField().isEmpty()) {
            const QVariant& value = columnValue(currentRow(), object.dataField());
            object.setText(formatValue(value, design.format));
            object.number = numberOf(value);
        }
    } else if (design.kind == ControlKind::CheckBox && !object.dataField().isEmpty()) {
        object.setChecked(truthy(columnValue(currentRow(), object.dataField())));
    } else if (design.kind == ControlKind::Picture) {
        const QVariant& value = columnValue(currentRow(), object.dataField());
        // Anything but bytes clears the picture, so a row without one does not show that of the
        // row before.
        object.picture = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
    }
}

// The order matters: values are bound first, then the script's events may change them, and only
// then are visibility and layout decided. A hidden section still fires its events but yields no
// blocks.
std::vector<Block> LayoutRun::renderSection(const Section& section, const Scope& scope) {
    const auto& objects = m_report.controlsOf(section);
    for (ControlObject* object : objects)
        bind(*object, scope);
    fireSection(section);
    if (!section.visible)
        return {};

    std::vector<ControlObject*> plain, subreports;
    for (ControlObject* object : objects) {
        // A hidden subreport is dropped here and so is not run at all.
        if (!object->visible())
            continue;
        (object->design().kind == ControlKind::Subreport ? subreports : plain).push_back(object);
    }
    std::vector<Block> blocks;
    if (subreports.empty()) {
        blocks.push_back(layoutStripe(section, plain, 0, section.height));
    } else {
        // Bands around each subreport: the controls above it, its own bands (with the controls
        // beside it laid over the first), then what lies below.
        std::sort(subreports.begin(), subreports.end(),
                  [](auto* a, auto* b) { return a->design().rect.top() < b->design().rect.top(); });
        // The lower edge of what is laid out so far. In a section 2000 high with a subreport from
        // 500 to 800, a label at 100 goes into a band from 0 to 500, one at 600 sits 100 down in
        // the subreport's first block, and one at 1200 sits 400 down in the last band, which is
        // 1200 high.
        double top = 0;
        for (ControlObject* sub : subreports) {
            const QRectF area = sub->design().rect;
            std::vector<ControlObject*> above, beside;
            for (ControlObject* object : plain) {
                const double y = object->design().rect.top();
                if (y >= top && y < area.top())
                    above.push_back(object);
                else if (y >= area.top() && y < area.bottom())
                    beside.push_back(object);
            }
            if (area.top() > top || !above.empty())
                blocks.push_back(layoutStripe(section, above, top, std::max(0.0, area.top() - top)));
            std::vector<Block> inner = runSubreport(*sub);
            // Only the sideways place needs adjusting; the vertical one follows from the order of
            // the blocks.
            for (Block& b : inner)
                b.shift(area.left(), 0);
            if (!beside.empty()) {
                // The design height of 0 means the controls beside add no height of their own,
                // unless the section can grow; then the first block becomes tall enough for them.
                Block overlay = layoutStripe(section, beside, area.top(), 0);
                // A subreport that printed nothing still gets one blank block, to carry the
                // controls beside it.
                if (inner.empty())
                    inner.emplace_back();
                Block& first = inner.front();
                first.height = std::max(first.height, overlay.height);
                // Page fields are noted by their index among the items, so they move up by the
                // number already there: index 1 behind 4 items becomes 5. This must happen before
                // the items are appended, while the size is still the old one.
                for (auto& [index, field] : overlay.pageFields)
                    first.pageFields.emplace_back(first.items.size() + index, field);
                first.items.insert(first.items.end(), overlay.items.begin(), overlay.items.end());
            }
            for (Block& b : inner)
                blocks.push_back(std::move(b));
            top = std::max(top, area.bottom());
        }
        std::vector<ControlObject*> below;
        for (ControlObject* object : plain)
            if (object->design().rect.top() >= top)
                below.push_back(object);
        if (!below.empty() || section.height > top)
            blocks.push_back(layoutStripe(section, below, top, std::max(0.0, section.height - top)));
    }
    if (!blocks.empty()) {
        // The breaks belong to the section as a whole, so they go on its outer ends and not
        // between its bands.
        const bool before = section.newPage == NewPage::Before || section.newPage == NewPage::BeforeAfter;
        const bool after = section.newPage == NewPage::After || section.newPage == NewPage::BeforeAfter;
        blocks.front().newPageBefore = before;
        blocks.back().newPageAfter = after;
        if (section.keepTogether && blocks.size() == 1)
            blocks.front().keepTogether = true;
        // A section that keeps together but holds a subreport moves whole to the next page when it
        // fits there; taller than a page, it splits between the subreport's bands.
        if (section.keepTogether && blocks.size() > 1)
            for (size_t i = 0; i + 1 < blocks.size(); ++i)
                blocks[i].keepWithNext = true;
    }
    return blocks;
}

// Remembers the last style and text of each control, so rows that repeat a value share one style
// and one string instead of holding copies. A check box's caption is kept under its own key, as it
// does not wrap and takes neither alignment nor background from the control.
void LayoutRun::fillText(TextItem& item, const Control& control, bool bold, bool caption,
                         const QString& text) {
    TextStyle style;
    style.font = control.font;
    style.font.bold = bold;
    style.color = control.foreColor;
    if (caption) {
        style.wrap = false;
    } else {
        style.align = control.align;
        style.wrap = control.wordWrap;
        style.background = control.backColor;
    }
    LastText& last = m_lastTexts[{&control, caption}];
    // A new shared style is made only when something changed, such as a script switching bold on.
    if (!last.style || !(*last.style == style))
        last.style = shareTextStyle(style);
    if (last.text != text)
        last.text = text;
    item.style = last.style;
    item.text = last.text;
}

// Lays out the controls of one horizontal band of a section, in coordinates counted from `top`.
// Heights are settled first, then the pushing down, then the block's height, and only then are
// items made, because each step needs the result of the one before.
Block LayoutRun::layoutStripe(const Section& section, const std::vector<ControlObject*>& controls, double top,
                              double designHeight) {
    struct Placed {
        ControlObject* object;
        QRectF rect;  // design rectangle, relative to the stripe
        double height;
        double shift = 0;
    };
    std::vector<Placed> placed;
    placed.reserve(controls.size());
    for (ControlObject* object : controls) {
        const Control& c = object->design();
        QRectF rect = c.rect.translated(0, -top);
        double height = rect.height();
        if (textLike(c.kind)) {
            const QString& text = object->text();
            if (c.canShrink && text.isEmpty()) {
                height = 0;
            } else if (c.canGrow) {
                // Measured with the bold setting the script left and fillText prints with; the
                // design font alone could give too small a height.
                FontSpec font = c.font;
                font.bold = object->bold();
                height = std::max(height, textHeight(font, rect.width(), text, c.wordWrap));
            }
        }
        placed.push_back({object, rect, height});
    }
    // In order of their tops, each control comes after those above it, whose shifts are then final
    // when the loop below reads them.
    std::sort(placed.begin(), placed.end(),
              [](const Placed& a, const Placed& b) { return a.rect.top() < b.rect.top(); });
    // A control that grows pushes down the controls under it.
    for (size_t k = 0; k < placed.size(); ++k)
        for (size_t j = 0; j < k; ++j) {
            const Placed& p = placed[j];
            const bool overlaps =
                p.rect.left() < placed[k].rect.right() && placed[k].rect.left() < p.rect.right();
            if (overlaps && p.rect.bottom() <= placed[k].rect.top() + kTwipTolerance) {
                // What a control passes on is its own shift plus its growth. One from 0 to 300
                // that grows to 500 moves a control at 320 down to 520, and that one passes the
                // 200 on with any growth of its own. Of several controls above, the largest push
                // counts; they do not add up. Controls that share no width do not push each other.
                const double push = p.shift + p.height - p.rect.height();
                placed[k].shift = std::max(placed[k].shift, section.canShrink ? push : std::max(0.0, push));
            }
        }

    Block block;
    double contentBottom = 0;
    for (const Placed& p : placed)
        contentBottom = std::max(contentBottom, p.rect.top() + p.shift + p.height);
    // With a design height of 400, content down to 520 gives 520 if the section can grow, and
    // content down to 250 gives 250 if it can shrink. Without the flag the height stays 400, even
    // if controls reach past it.
    block.height = designHeight;
    if (section.canGrow && contentBottom > designHeight)
        block.height = contentBottom;
    if (section.canShrink && contentBottom < designHeight)
        block.height = contentBottom;
    // Goes in before the controls so that it lies behind them, and spans the printable width
    // whatever the controls cover.
    if (section.backColor.isValid() && block.height > 0)
        block.items.push_back(BoxItem{
            QRectF(0, 0, m_report.layout().page.printWidth(), block.height), 0, {}, section.backColor});

    for (const Placed& p : placed) {
        const Control& c = p.object->design();
        const QRectF r(p.rect.left(), p.rect.top() + p.shift, p.rect.width(), p.height);
        switch (c.kind) {
            case ControlKind::Label:
            case ControlKind::Field: {
                if (p.height <= 0)
                    break;
                TextItem text;
                text.rect = r;
                fillText(text, c, p.object->bold(), false, p.object->text());
                // Fields carry the bare number next to the formatted text; a label has text only.
                if (c.kind == ControlKind::Field)
                    text.setNumber(p.object->number);
                // The index is taken before the item is added, so it is the place the item is
                // about to get.
                if (c.pageField != PageField::None)
                    block.pageFields.emplace_back(block.items.size(), c.pageField);
                block.items.push_back(std::move(text));
                break;
            }
            case ControlKind::CheckBox: {
                // The box is square, at most 200 twips and no larger than the control: in one 1500
                // wide and 300 high it is 200, set 50 below the top.
                const double side = std::min({r.height(), 200.0, r.width()});
                const QRectF box(r.left(), r.top() + (r.height() - side) / 2, side, side);
                block.items.push_back(BoxItem{box, 15, c.foreColor, QColor(Qt::white)});
                if (p.object->checked()) {
                    // The tick keeps a fifth of the side clear all round, 40 twips in a box of
                    // 200. Its two strokes meet at the bottom, a little left of the middle.
                    const QRectF in = box.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
                    block.items.push_back(LineItem{
                        QLineF(in.left(), in.center().y(), in.center().x() - side * 0.05, in.bottom()), 25,
                        c.foreColor});
                    block.items.push_back(
                        LineItem{QLineF(in.center().x() - side * 0.05, in.bottom(), in.right(), in.top()), 25,
                                 c.foreColor});
                }
                if (!p.object->text().isEmpty()) {
                    TextItem caption;
                    // The caption starts 60 twips right of the box and takes the width left over,
                    // 1240 in a control 1500 wide with a box of 200; in a narrow control that
                    // width stops at 0.
                    caption.rect = QRectF(box.right() + 60, r.top(),
                                          std::max(0.0, r.right() - box.right() - 60), r.height());
                    fillText(caption, c, p.object->bold(), true, p.object->text());
                    block.items.push_back(std::move(caption));
                }
                break;
            }
            case ControlKind::Line:
                // Runs from corner to corner, so a rectangle without height gives a level line and
                // one without width an upright one.
                block.items.push_back(
                    LineItem{QLineF(r.topLeft(), r.bottomRight()), c.lineWidth, c.foreColor});
                break;
            case ControlKind::Box:
                block.items.push_back(BoxItem{r, c.lineWidth, c.foreColor, c.backColor});
                break;
            case ControlKind::Picture: {
                if (p.object->picture.isEmpty())
                    break;
                QImage image;
                // Bytes that do not decode as an image print nothing and raise no error.
                if (image.loadFromData(p.object->picture))
                    block.items.push_back(ImageItem{r, image});
                break;
            }
            // renderSection sorts subreports out beforehand and gives them to runSubreport, so a
            // stripe has none to draw.
            case ControlKind::Subreport:
                break;
        }
    }
    return block;
}

// A report already set on the control is used as it is; otherwise the file named in the design is
// loaded from the folder of this report, or from the current directory if the report has no file.
// With neither, nothing prints.
std::vector<Block> LayoutRun::runSubreport(ControlObject& control) {
    const Control& design = control.design();
    Report* sub = control.subreport();
    if (!sub && !design.reportFile.trimmed().isEmpty()) {
        const QString folder =
            m_report.path().isEmpty() ? QDir::currentPath() : QFileInfo(m_report.path()).absolutePath();
        const std::optional<QString> found = sys::fileInFolder(folder, design.reportFile);
        if (!found || !isPlainLayoutName(design.reportFile))
            throw Error(
                ErrLayoutMalformed,
                QStringLiteral("The subreport \"%1\" of the report layout \"%2\" names \"%3\", which is "
                               "not the name of a layout file beside it.")
                    .arg(design.name, m_report.name(), design.reportFile));
        const QString& path = *found;
        const QString key = QFileInfo(path).absoluteFilePath().toLower();
        // Checked before loading, so a layout that names one already running is not even read.
        if (std::find(m_context.chain.begin(), m_context.chain.end(), key) != m_context.chain.end())
            throw Error(
                ErrSubreportLoop,
                QStringLiteral("The report layout \"%1\" includes itself through its subreport \"%2\".")
                    .arg(m_report.name(), design.name));
        // The control keeps the loaded report, so the next row finds it there instead of reading
        // the file again.
        control.setDeclaredSubreport(Report::load(path));
        sub = control.subreport();
    }
    if (!sub)
        return {};
    // Checked again for every report, as one set on the control has not passed the check on the
    // file name.
    const QString key = identity(*sub);
    if (std::find(m_context.chain.begin(), m_context.chain.end(), key) != m_context.chain.end())
        throw Error(ErrSubreportLoop,
                    QStringLiteral("The report layout \"%1\" includes itself through its subreport \"%2\".")
                        .arg(sub->name(), design.name));
    // The parameters are columns of the row now current in this report, in the order the design
    // lists them; a column that does not exist passes null. The SQL is set anew for each run of
    // the subreport, which ties it to that row.
    if (!design.sql.trimmed().isEmpty()) {
        QVariantList parameters;
        for (const QString& column : design.parameters)
            parameters << columnValue(currentRow(), column);
        sub->setSql(db::Sql(design.sql, parameters));
    }
    // The chain counts the top-level report too, so with MaxNesting at 8 the eighth level of
    // subreports still runs and the ninth is refused.
    if (qsizetype(m_context.chain.size()) > MaxNesting)
        throw Error(ErrLayoutMalformed,
                    QStringLiteral("The report \"%1\" nests subreports more than %2 deep at \"%3\".")
                        .arg(m_context.chain.front(), QString::number(MaxNesting), design.name));
    m_context.chain.push_back(key);
    struct Pop {
        std::vector<QString>& chain;
        // Takes the key off again also when the inner run throws, so the chain lists just the
        // reports that are running. The same subreport may therefore run again for the next row.
        ~Pop() { chain.pop_back(); }
    } pop{m_context.chain};
    LayoutRun inner(*sub, m_context);
    return inner.runBlocks();
}

}  // namespace zv::report
