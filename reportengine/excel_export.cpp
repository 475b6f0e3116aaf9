/*
 * Turns laid-out pages into an xlsx workbook through libxlsxwriter. exportExcel first gathers the
 * text lines and their distinct left edges, numbers the columns, plans the rows of each sheet and
 * checks the totals against the worksheet limits; then it writes widths, rules, cells and page
 * breaks sheet by sheet. One column map serves the whole workbook, so a left edge has the same
 * column on each sheet. The row plans point into the gathered lines, and those into the document,
 * so both must stay unchanged until the writing ends. The temporary file is committed only after
 * the workbook has closed without an error.
 */
#include <xlsxwriter.h>
#include <QFile>
#include <QLocale>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

#include "reportengine/export.h"
#include "reportengine/export_target.h"
#include "reportengine/loaded_library.h"
#include "reportengine/text_lines.h"

namespace zv::report {

namespace {
constexpr double kColumnGrid = 100;  // twips: texts whose left edges round alike share a column
constexpr int kMaxCellLength = 32767;

// Edges at 1450 and 1549 both give 15 and share a column, while 1440 gives 14 and 1460 gives 15:
// what counts is the rounding, not the distance.
long columnKey(double left) {
    return std::lround(left / kColumnGrid);
}

// A cell's text as the writer takes it: a NUL would end it there, so it is dropped.
QByteArray cellText(QString text) {
    text.remove(QChar(0));
    // The cut counts UTF-16 units, before UTF-8 makes some characters several bytes long. A longer
    // text loses its end without an error.
    return text.left(kMaxCellLength).toUtf8();
}
}  // namespace

// Returns the reason the sheet cannot hold the report, or an empty text when it fits; exactly the
// maximum still fits. The caller must include the margin row and column in its counts.
QString worksheetOverflow(qsizetype rows, qsizetype columns) {
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    if (rows > LXW_ROW_MAX)
        return QStringLiteral("it has %1 lines, more than the %2 rows a worksheet holds")
            .arg(locale.toString(rows), locale.toString(LXW_ROW_MAX));
    if (columns > LXW_COL_MAX)
        return QStringLiteral("its texts stand in %1 columns, more than the %2 a worksheet holds")
            .arg(locale.toString(columns), locale.toString(LXW_COL_MAX));
    return {};
}

namespace {

// A row of a worksheet: a line of the report, or blank space kept between lines.
struct RowPlan {
    // Null marks a blank row, which gets a height but no cells.
    const TextLine* line = nullptr;
    double height = 0;  // twips: the line's tallest text
    // An index into the document's pages, used to find the page's rules and to place page breaks.
    int page = 0;
};

constexpr double kDefaultRowTwips = 300;  // a workbook's own row, 15 points

// Twips to the workbook's column width, in characters of its default font (7 pixels and 5 of padding).
double columnCharacters(double twips) {
    // At 15 twips a pixel, 1440 twips are 96 pixels, and (96 - 5) / 7 gives 13 characters.
    // Anything up to 75 twips gives 0 rather than a negative width.
    return std::max(0.0, (twips / 15.0 - 5.0) / 7.0);
}

// What tells one cell format from another. The defaulted comparison supplies both the order for
// the map of formats and the equality test for the plain format.
struct FormatKey {
    bool bold = false;
    bool right = false;
    bool wrap = false;
    uint8_t top = 0;  // border style above the cell
    auto operator<=>(const FormatKey&) const = default;
};

// The workbook library's calls, loaded with the first workbook export.
struct WorkbookCalls {
    LoadedLibrary library{ZIVAVID_XLSXWRITER_LIBRARY, QStringLiteral("The workbook writer")};
    ZV_LOADED_FUNCTION(format_set_align);
    ZV_LOADED_FUNCTION(format_set_bold);
    ZV_LOADED_FUNCTION(format_set_text_wrap);
    ZV_LOADED_FUNCTION(format_set_top);
    ZV_LOADED_FUNCTION(lxw_strerror);
    ZV_LOADED_FUNCTION(workbook_add_format);
    ZV_LOADED_FUNCTION(workbook_add_worksheet);
    ZV_LOADED_FUNCTION(workbook_close);
    ZV_LOADED_FUNCTION(workbook_new_opt);
    ZV_LOADED_FUNCTION(worksheet_set_column);
    ZV_LOADED_FUNCTION(worksheet_set_h_pagebreaks);
    ZV_LOADED_FUNCTION(worksheet_set_row);
    ZV_LOADED_FUNCTION(worksheet_write_blank);
    ZV_LOADED_FUNCTION(worksheet_write_number);
    ZV_LOADED_FUNCTION(worksheet_write_string);
};

const WorkbookCalls& workbookCalls() {
    // Constructed at the first call. If the constructor throws, the static stays unset and the
    // next export tries again.
    static const WorkbookCalls calls;
    return calls;
}

}  // namespace

// Each line of a page a row, each text a cell in the column of its left edge; the report's
// horizontal rules become cell borders. Texts are written as strings, never as formulas, so data
// starting with "=" stays text; numbers stay numbers.
void exportExcel(const Document& document, const QString& path, const ExportOptions& options) {
    const WorkbookCalls& xlsx =
        workbookCalls();  // a writer that cannot be loaded is said before any file is made
    ExportTarget target(path);
    std::vector<std::vector<TextLine>> pages;
    std::map<long, int> columns;
    // Keeps this value when the document has no text, which later skips setting the margin's
    // width.
    double leftmost = std::numeric_limits<double>::max();
    for (const Page& page : document.pages) {
        pages.push_back(textLines(page));
        for (const TextLine& line : pages.back())
            for (const TextItem* item : line.items) {
                // The 0 is a placeholder: columns can be numbered only when the edges of the whole
                // document are known.
                columns.emplace(columnKey(item->rect.left()), 0);
                leftmost = std::min(leftmost, item->rect.left());
            }
    }
    const int firstColumn = options.marginSpace ? 1 : 0;
    {
        // The map is sorted by edge, so numbering runs left to right: keys 14, 40 and 72 become
        // columns 1, 2 and 3 with margin space, or 0, 1 and 2 without.
        int index = firstColumn;
        for (auto& [key, column] : columns)
            column = index++;
    }

    // The rows of each worksheet.
    std::vector<std::vector<RowPlan>> sheets(1);
    for (size_t p = 0; p < pages.size(); ++p) {
        // The list starts with one sheet, which the first page uses; without multipleSheets the
        // other pages follow in it too.
        if (options.multipleSheets && p > 0)
            sheets.emplace_back();
        std::vector<RowPlan>& rows = sheets.back();
        // Negative until the page's first line is placed, so the space above that line adds no
        // blank rows.
        double bottom = -1;
        for (const TextLine& line : pages[p]) {
            double height = 0;
            for (const TextItem* item : line.items)
                height = std::max(height, item->rect.height());
            if (!options.trimEmptySpace && bottom >= 0) {
                // A gap of 700 twips gives two blank rows, the rest being dropped. Lines that
                // overlap give zero or a negative count, and the loop adds nothing.
                const int blank = int((line.top - bottom) / kDefaultRowTwips);
                for (int b = 0; b < blank && b < 200; ++b)
                    rows.push_back({nullptr, kDefaultRowTwips, int(p)});
            }
            rows.push_back({&line, height, int(p)});
            bottom = line.top + height;
        }
    }
    qsizetype mostRows = 0;
    for (const auto& rows : sheets)
        mostRows = std::max(mostRows, qsizetype(rows.size()) + firstColumn);
    // Refused before anything is written: the writer would only fail cell by cell, and say little.
    if (const QString overflow = worksheetOverflow(mostRows, qsizetype(columns.size()) + firstColumn);
        !overflow.isEmpty())
        target.fail(overflow);

    lxw_workbook_options workbookOptions{};
    // In constant memory mode the library lets go of a row once a later one is begun, but the
    // leftover borders below are written back into earlier rows.
    workbookOptions.constant_memory = LXW_FALSE;
    const QByteArray file = QFile::encodeName(target.temporaryPath());
    lxw_workbook* workbook = xlsx.workbook_new_opt(file.constData(), &workbookOptions);
    if (!workbook)
        target.fail(QStringLiteral("the workbook cannot be created"));
    std::map<FormatKey, lxw_format*> formats;
    const auto formatOf = [&](const FormatKey& key) -> lxw_format* {
        // A null format means the workbook's default, so plain cells create no format.
        if (key == FormatKey{})
            return nullptr;
        // The first use of a key inserts a null pointer, filled in through this reference; later
        // cells reuse the format. The workbook owns the formats.
        auto& format = formats[key];
        if (!format) {
            format = xlsx.workbook_add_format(workbook);
            if (key.bold)
                xlsx.format_set_bold(format);
            if (key.right)
                xlsx.format_set_align(format, LXW_ALIGN_RIGHT);
            if (key.wrap)
                xlsx.format_set_text_wrap(format);
            if (key.top)
                xlsx.format_set_top(format, key.top);
        }
        return format;
    };
    const uint8_t rule = options.doubleBoundaries ? LXW_BORDER_DOUBLE : LXW_BORDER_THIN;

    // Writing goes on after a refusal, so that workbook_close, which also frees the workbook, is
    // still reached.
    lxw_error failed = LXW_NO_ERROR;  // the first cell the writer refused
    const auto note = [&failed](lxw_error error) {
        if (failed == LXW_NO_ERROR)
            failed = error;
    };
    for (size_t s = 0; s < sheets.size(); ++s) {
        const std::vector<RowPlan>& rows = sheets[s];
        const QByteArray name =
            options.multipleSheets ? QStringLiteral("Page %1").arg(s + 1).toUtf8() : QByteArray();
        // A null name lets the library number the sheet itself.
        lxw_worksheet* sheet =
            xlsx.workbook_add_worksheet(workbook, name.isEmpty() ? nullptr : name.constData());

        // Column widths from the distance to the next column.
        if (options.marginSpace && leftmost < std::numeric_limits<double>::max())
            xlsx.worksheet_set_column(sheet, 0, 0, columnCharacters(leftmost), nullptr);
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            const auto next = std::next(it);
            // Keys 14 and 40 are 2600 twips apart, about 24 characters wide. The last column has
            // no neighbour to measure to and takes 1440 twips.
            const double span = next == columns.end() ? 1440 : double(next->first - it->first) * kColumnGrid;
            const double twips = std::max(double(options.minColumnWidth), span) + options.borderSpace;
            xlsx.worksheet_set_column(sheet, lxw_col_t(it->second), lxw_col_t(it->second),
                                      columnCharacters(twips), nullptr);
        }
        // With margin space the rows move down by one, and row 0 gets the height of the space
        // above the first line, in points of 20 twips.
        const lxw_row_t firstRow = options.marginSpace ? 1 : 0;
        if (options.marginSpace && !rows.empty() && rows.front().line)
            xlsx.worksheet_set_row(sheet, 0, std::max(0.0, rows.front().line->top) / 20.0, nullptr);

        // The rules above each row: a horizontal line stands above the first line below it.
        std::map<std::pair<lxw_row_t, int>, uint8_t> borders;
        // The rows of each page, which follow one another.
        std::map<int, std::pair<size_t, size_t>> pageRows;
        for (size_t r = 0; r < rows.size(); ++r) {
            // The first row of a page fixes the start and later ones only move the end: rows 0 to
            // 2 and 3 to 4 give the ranges 0,3 and 3,5. A page without text has no range, so its
            // rules are not written.
            auto [it, added] = pageRows.try_emplace(rows[r].page, r, r + 1);
            it->second.second = r + 1;
        }
        for (const auto& [p, range] : pageRows) {
            for (const Item& item : document.pages[size_t(p)].items) {
                const auto* line = std::get_if<LineItem>(&item);
                // A line whose ends differ in height by more than 30 twips is not a horizontal
                // rule and is left out.
                if (!line || std::abs(line->line.dy()) > 30)
                    continue;
                const double y = std::min(line->line.y1(), line->line.y2());
                const double x1 = std::min(line->line.x1(), line->line.x2());
                const double x2 = std::max(line->line.x1(), line->line.x2());
                std::optional<lxw_row_t> below;
                std::optional<lxw_row_t> last;
                for (size_t r = range.first; r < range.second && !below; ++r) {
                    if (!rows[r].line)
                        continue;
                    last = firstRow + lxw_row_t(r);
                    // The same 30 twips of tolerance: a rule at 1000 stands above the first line
                    // whose top is 970 or more.
                    if (rows[r].line->top >= y - 30)
                        below = firstRow + lxw_row_t(r);
                }
                // A rule under every line stands above a row of its own.
                const lxw_row_t row = below ? *below : (last ? *last + 1 : firstRow + lxw_row_t(range.first));
                // Covers the columns whose rounded edge lies from half a grid step before the
                // rule's start up to, but not at, its end. A rule from 1440 to 4000 takes keys 14
                // to 39.
                for (auto it = columns.lower_bound(long(std::ceil((x1 - kColumnGrid / 2) / kColumnGrid)));
                     it != columns.end() && double(it->first) * kColumnGrid < x2; ++it)
                    borders[{row, it->second}] = rule;
            }
        }

        std::vector<lxw_row_t> breaks;
        for (size_t r = 0; r < rows.size(); ++r) {
            const lxw_row_t row = firstRow + lxw_row_t(r);
            if (!options.autoRowHeight)
                xlsx.worksheet_set_row(
                    sheet, row,
                    (std::max(double(options.minRowHeight), rows[r].height) + options.borderSpace) / 20.0,
                    nullptr);
            // The break is the number of rows above it: when a page ends in row index 19, 20
            // breaks between the 20th and 21st rows. Beyond 1020 breaks, later pages get none.
            if (r + 1 < rows.size() && rows[r + 1].page != rows[r].page && breaks.size() < 1020)
                breaks.push_back(row + 1);
            if (!rows[r].line)
                continue;
            std::map<int, std::pair<QString, const TextItem*>> cells;
            for (const TextItem* item : rows[r].line->items) {
                // Texts of one line that share a column are joined with a space, and the first of
                // them decides the cell's format. The lookup finds its key because the edges were
                // gathered with the same columnKey.
                auto& cell = cells[columns[columnKey(item->rect.left())]];
                cell.first = cell.first.isEmpty() ? item->text : cell.first + u' ' + item->text;
                cell.second = cell.second ? cell.second : item;
            }
            for (const auto& [column, cell] : cells) {
                const TextItem* item = cell.second;
                // Text wraps when row heights are automatic, since a row left to the spreadsheet
                // grows only for wrapped text.
                FormatKey key{item->font().bold, item->align() == Align::Right, options.autoRowHeight, 0};
                if (const auto border = borders.find({row, column}); border != borders.end()) {
                    key.top = border->second;
                    // Borders used by a text cell are removed; what is left after the rows belongs
                    // to cells without text.
                    borders.erase(border);
                }
                // A joined text differs from its first item's, so 12.5 followed by "kg" is written
                // as the string "12.5 kg" and not as the number.
                if (item->number() && cell.first == item->text)
                    note(xlsx.worksheet_write_number(sheet, row, lxw_col_t(column), *item->number(),
                                                     formatOf(key)));
                else
                    note(xlsx.worksheet_write_string(sheet, row, lxw_col_t(column),
                                                     cellText(cell.first).constData(), formatOf(key)));
            }
        }
        for (const auto& [cell, style] : borders)
            note(xlsx.worksheet_write_blank(sheet, cell.first, lxw_col_t(cell.second),
                                            formatOf({.top = style})));
        if (options.pageBreaks && !breaks.empty()) {
            // The library reads the breaks up to a 0, so the list must end with one.
            breaks.push_back(0);
            xlsx.worksheet_set_h_pagebreaks(sheet, breaks.data());
        }
    }
    const lxw_error closed = xlsx.workbook_close(workbook);
    // A refused cell is reported ahead of an error from closing, as it came first.
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        target.fail(QString::fromUtf8(xlsx.lxw_strerror(failed != LXW_NO_ERROR ? failed : closed)));
    target.commit();
}

}  // namespace zv::report
