/*
 * Turns rows of the store into the cell texts of the stop lists, and turns cells back into stop
 * records. For the found list, showFoundStops collects the raw values, ties the columns to their
 * value positions through the first row and leaves the text to formats that run when a cell is
 * shown. The run's list gets finished texts from runListCells instead. The two FromCells readers
 * take cells by position, so the order of the columns, the order of the texts and the header's
 * enums must change together.
 */
#include "runs/stops/stop_list_cells.h"

#include <cmath>

#include "foundation/small_routines.h"
#include "platform/system/texts.h"

namespace zv::runs {
namespace {

// Gives a count or measure with at most six significant digits: 12 becomes "12", 2.456789 becomes
// "2.45679" and 1234567 becomes "1.23457e+06". A key that is read back from its cell must
// therefore not pass through here.
QString number(const QVariant& value) {
    const double n = NoNullNumber(value);
    // Counts and sequence numbers are whole: their digits are what the six-digit form below shows
    // (a negative zero keeps its sign there).
    if (std::fabs(n) < 1e6 && std::nearbyint(n) == n && !std::signbit(n)) {
        return QString::number(static_cast<qint64>(n));
    }
    return QString::number(n);
}

}  // namespace

// Cuts the seconds out by position, so it relies on a text that ends in a blank and AM or PM.
QString searchStopTime(const QVariant& stored) {
    const QString text = NoNullTime(stored);
    if (text.trimmed().isEmpty()) {
        return {};
    }
    // A colon at index 1 means a one-digit hour: "7:05:00 AM" keeps 4 characters and gives "7:05
    // AM", while "10:40:00 PM" keeps 5 and gives "10:40 PM".
    const int head = text.indexOf(QLatin1Char(':')) == 1 ? 4 : 5;
    return text.left(head) + text.right(3);
}

namespace {

// The found list's columns in the form's fixed order, each showing its value of the rows of a search,
// found by name on the first row.
ui::ListColumns foundColumns(FoundForm form, const db::Row& first) {
    const ui::CellFormat own;  // the value's own text
    const ui::CellFormat text = [](const QVariant& v) { return NoNullString(v); };
    const ui::CellFormat count = [](const QVariant& v) { return number(v); };
    // Keys keep all their digits: 1234567 stays "1234567", where the count format would give an
    // exponent form that toLongLong cannot read back. A null shows as "0".
    const ui::CellFormat whole = [](const QVariant& v) { return QString::number(v.toLongLong()); };
    const ui::CellFormat active = [](const QVariant& v) {
        return v.toLongLong() != 0 ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
    };
    const ui::CellFormat time = form == FoundForm::TripType
                                    ? ui::CellFormat([](const QVariant& v) { return searchStopTime(v); })
                                    : ui::CellFormat([](const QVariant& v) { return NoNullTime(v); });
    const auto right = Qt::AlignRight;
    ui::ListColumns columns;
    // The order of the calls is the order of the cells, so a call moved or inserted shifts the
    // position of those after it.
    const auto add = [&](const char* caption, int twips, const char* name, const ui::CellFormat& format,
                         Qt::Alignment alignment = Qt::AlignLeft, bool hidden = false) {
        columns.push_back({QString::fromLatin1(caption), twips, alignment, hidden,
                           first.requireIndex(QString::fromLatin1(name)), format});
    };
    const bool search = form == FoundForm::TripType;
    switch (form) {
        case FoundForm::Stop:
            add("Stop ID", 900, "STOPID", own);
            add("Address", 2550, "ADDR1", own);
            add("School", 1000, "SCHOOL", text);
            add("Description", 3000, "DESCRIPTION", text);
            add("Stop Type", 0, "STOPTYPE", own);
            add("Location", 0, "AREAMARK", text);
            add("Active", 0, "ACTIVE", active);
            // The stop search deletes by the last cell of a row, so this key has to stay the last
            // column here and in the trip-type form.
            add("INT_STOPID", 0, "INT_STOPID", own, Qt::AlignLeft, true);
            return columns;
        case FoundForm::TripType:
        case FoundForm::WorkWithStops:
            break;
    }
    // The two trip-type lists: the search shows the vehicle and a shorter time; Work with Stops keeps
    // the row's keys and position at the end.
    add("Stop ID", search ? 900 : 1700, "STOPID", own);
    add("Address", 2550, "ADDR1", own);
    add("School", search ? 700 : 0, "SCHOOL", text);
    add("Trip Type", search ? 1900 : 0, "RIDEKIND", text);
    add("Description", 3000, "DESCRIPTION", text);
    add("Run", 0, "RUN", text);
    add("Students", 1000, "NUM_STUDENTS", count, right);
    // Work with Stops shows the whole stored time ("10:40:00 PM"), which needs more room than the
    // search's shortened one.
    add("Stop Time", search ? 1000 : 1300, "TIME_AT_STOP", time);
    // Vehicle stands only in the search, so Stop Type is cell 12 there but cell 11 in Work with
    // Stops, which is the position FoundStopType names.
    if (search) {
        add("Vehicle", 1000, "VEHICLE", text);
    }
    add("Time", 800, "CUM_TIME", count, right);
    add("Miles", 800, "CUM_MILES", count, right);
    add("Seq", 800, "RUNSEQ", count, right);
    add("Stop Type", 0, "STOPTYPE", own);
    add("Location", 0, "AREAMARK", text);
    add("Active", 0, "ACTIVE", active);
    if (search) {
        add("INT_STOPID", 0, "INT_STOPID", own, Qt::AlignLeft, true);
    } else {
        // These four land in cells 14 to 17, where foundStopFromCells looks for them.
        add("ID", 0, "ID", whole);
        add("Int. Stop ID", 0, "INT_STOPID", whole);
        add("XPOS", 0, "XPOS", count);
        add("YPOS", 0, "YPOS", count);
    }
    return columns;
}

}  // namespace

int showFoundStops(ui::MultiColumnList& list, db::Connection& db, const db::Sql& sql, FoundForm form) {
    // The rows are kept as read; the list makes a cell's text when it shows it.
    std::optional<db::Row> first;
    ui::ValueRows rows;
    db.forEach(sql, [&](const db::Row& r) {
        if (!first) {
            // One whole row is kept because the columns are looked up by name, while the collected
            // rows hold values alone.
            first = r;
        }
        rows.push_back(r.values());
    });
    // The list is emptied only after the read has finished, so a read that ends in an exception
    // leaves the earlier rows showing.
    list.clear();
    if (!rows.empty()) {
        list.setColumns(foundColumns(form, *first));
        list.setValueRows(std::move(rows));
    }
    return list.rowCount();
}

// Expects the cells of the work-with-stops form. A missing position reads as an empty text, which
// gives 0 for a number.
FoundStopRow foundStopFromCells(const QStringList& c) {
    FoundStopRow row;
    row.id = c.value(FoundId).toLongLong();
    row.intStopId = c.value(FoundIntStopId).toLongLong();
    row.stopId = c.value(FoundStopId);
    row.ridekind = c.value(FoundTripType);
    row.stopType = c.value(FoundStopType);
    row.xpos = c.value(FoundXpos).toDouble();
    row.ypos = c.value(FoundYpos).toDouble();
    return row;
}

// Parses the time and formats it anew, unlike searchStopTime, which cuts the text. Whatever does
// not parse gives the blank.
QString shortTimeText(const QVariant& stored) {
    const QString full = NoNullTime(stored);
    const auto t = text::parseTime(full);
    if (!t) {
        return QStringLiteral(" ");
    }
    return text::shortTimeText(*t);
}

// Captions for the texts of runListCells, one for one: "Location" heads ADDR1 and "Cum. Distance"
// heads CUM_MILES.
ui::ListColumns runListColumns() {
    return {{"Stop ID", 2000},
            {"Location", 3000},
            {"Time At Stop", 1000},
            {"Passengers", 1000},
            {"Trip Type", 2000},
            {"Stop Type"},
            {"School", 2000},
            {"Description", 2440},
            {"Time to Stop"},
            {"Distance to Stop"},
            {"Load Time"},
            {"Cum. Time"},
            {"Cum. Distance"},
            {"Run ID"},
            {"Sequence"},
            {"Int. ID"},
            {"ID"}};
}

// Sequence and the two keys are written as integers, since runStopFromCells converts them back
// from cells 14 to 16.
QStringList runListCells(const db::Row& r) {
    return {r.text("STOPID"),
            NoNullString(r.value("ADDR1")),
            shortTimeText(r.value("TIME_AT_STOP")),
            NoNullString(r.value("NUM_STUDENTS")),
            NoNullString(r.value("RIDEKIND")),
            NoNullString(r.value("STOPTYPE")),
            NoNullString(r.value("SCHOOL")),
            NoNullString(r.value("DESCRIPTION")),
            number(r.value("TIME_TOSTOP")),
            number(r.value("DIST_TOSTOP")),
            number(r.value("LOAD_TIME")),
            number(r.value("CUM_TIME")),
            number(r.value("CUM_MILES")),
            NoNullString(r.value("RUN")),
            QString::number(r.integer("RUNSEQ")),
            QString::number(r.integer("INT_STOPID")),
            QString::number(r.integer("ID"))};
}

// The selection is not part of the cells, so the caller hands it in.
ListedRunStop runStopFromCells(const QStringList& c, bool selected) {
    ListedRunStop row;
    row.id = c.value(RunListId).toLongLong();
    row.intStopId = c.value(RunListIntId).toLongLong();
    row.stopId = c.value(RunListStopId);
    row.ridekind = c.value(RunListTripType);
    row.stopType = c.value(RunListStopType);
    row.seq = c.value(RunListSeq).toInt();
    row.selected = selected;
    return row;
}

}  // namespace zv::runs
