#include <xlsxwriter.h>
#include <QFile>
#include <QLocale>
#include <map>

#include "reportengine/export.h"
#include "reportengine/export_target.h"
#include "reportengine/text_lines.h"

namespace zv::report {

namespace {
constexpr double kColumnGrid = 100;  // twips: texts whose left edges round alike share a column
constexpr int kMaxCellLength = 32767;

long columnKey(double left) {
    return std::lround(left / kColumnGrid);
}

// A cell's text as the writer takes it: a NUL would end it there, so it is dropped.
QByteArray cellText(QString text) {
    text.remove(QChar(0));
    return text.left(kMaxCellLength).toUtf8();
}
}  // namespace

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

// One worksheet; each line of a page a row, each text a cell in the column of its left edge. Texts
// are written as strings, never as formulas, so data starting with "=" stays text; numbers stay numbers.
void exportExcel(const Document& document, const QString& path) {
    ExportTarget target(path);
    std::vector<std::vector<TextLine>> pages;
    std::map<long, int> columns;
    qsizetype rows = 0;
    for (const Page& page : document.pages) {
        pages.push_back(textLines(page));
        rows += qsizetype(pages.back().size());
        for (const TextLine& line : pages.back())
            for (const TextItem* item : line.items)
                columns.emplace(columnKey(item->rect.left()), 0);
    }
    // Refused before anything is written: the writer would only fail cell by cell, and say little.
    if (const QString overflow = worksheetOverflow(rows, qsizetype(columns.size())); !overflow.isEmpty())
        target.fail(overflow);
    int index = 0;
    for (auto& [key, column] : columns)
        column = index++;

    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    const QByteArray file = QFile::encodeName(target.temporaryPath());
    lxw_workbook* workbook = workbook_new_opt(file.constData(), &options);
    if (!workbook)
        target.fail(QStringLiteral("the workbook cannot be created"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_format* right = workbook_add_format(workbook);
    format_set_align(right, LXW_ALIGN_RIGHT);

    // Column widths from the distance to the next column, in characters of about 110 twips.
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        const auto next = std::next(it);
        const double span = next == columns.end() ? 1440 : double(next->first - it->first) * kColumnGrid;
        worksheet_set_column(sheet, lxw_col_t(it->second), lxw_col_t(it->second), std::max(4.0, span / 110.0),
                             nullptr);
    }
    lxw_row_t row = 0;
    std::vector<lxw_row_t> breaks;
    lxw_error failed = LXW_NO_ERROR;  // the first cell the writer refused
    for (const auto& lines : pages) {
        for (const TextLine& line : lines) {
            std::map<int, std::pair<QString, const TextItem*>> cells;
            for (const TextItem* item : line.items) {
                auto& cell = cells[columns[columnKey(item->rect.left())]];
                cell.first = cell.first.isEmpty() ? item->text : cell.first + u' ' + item->text;
                cell.second = cell.second ? cell.second : item;
            }
            for (const auto& [column, cell] : cells) {
                const TextItem* item = cell.second;
                lxw_format* format =
                    item->font().bold ? bold : (item->align() == Align::Right ? right : nullptr);
                lxw_error error;
                if (item->number() && cells.size() && cell.first == item->text)
                    error = worksheet_write_number(sheet, row, lxw_col_t(column), *item->number(), format);
                else
                    error = worksheet_write_string(sheet, row, lxw_col_t(column),
                                                   cellText(cell.first).constData(), format);
                if (failed == LXW_NO_ERROR)
                    failed = error;
            }
            ++row;
        }
        if (row > 0 && breaks.size() < 1020)
            breaks.push_back(row);
    }
    if (!breaks.empty()) {
        breaks.pop_back();
        breaks.push_back(0);
        worksheet_set_h_pagebreaks(sheet, breaks.data());
    }
    const lxw_error closed = workbook_close(workbook);
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        target.fail(QString::fromUtf8(lxw_strerror(failed != LXW_NO_ERROR ? failed : closed)));
    target.commit();
}

}  // namespace zv::report
