#include "runs/stops/stop_list_cells.h"

#include "foundation/small_routines.h"
#include "platform/system/texts.h"

namespace zv::runs {
namespace {

QString number(const QVariant& value) {
    return QString::number(NoNullNumber(value));
}

}  // namespace

ui::ListColumns foundListColumns() {
    const auto right = Qt::AlignRight;
    return {{"Stop ID", 1700},
            {"Address", 2550},
            {"School"},
            {"Trip Type"},
            {"Description", 3000},
            {"Run"},
            {"Students", 1000, right},
            {"Stop Time", 1000},
            {"Time", 800, right},
            {"Miles", 800, right},
            {"Seq", 800, right},
            {"Stop Type"},
            {"Location"},
            {"Active"},
            {"ID"},
            {"Int. Stop ID"},
            {"XPOS"},
            {"YPOS"}};
}

QStringList foundListCells(const db::Row& r) {
    return {r.text("STOPID"),
            r.text("ADDR1"),
            NoNullString(r.value("SCHOOL")),
            NoNullString(r.value("RIDEKIND")),
            NoNullString(r.value("DESCRIPTION")),
            NoNullString(r.value("RUN")),
            number(r.value("NUM_STUDENTS")),
            NoNullTime(r.value("TIME_AT_STOP")),
            number(r.value("CUM_TIME")),
            number(r.value("CUM_MILES")),
            number(r.value("RUNSEQ")),
            r.text("STOPTYPE"),
            NoNullString(r.value("AREAMARK")),
            r.flag("ACTIVE") ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE"),
            QString::number(r.integer("ID")),
            QString::number(r.integer("INT_STOPID")),
            number(r.value("XPOS")),
            number(r.value("YPOS"))};
}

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

QString shortTimeText(const QVariant& stored) {
    const QString full = NoNullTime(stored);
    const auto t = text::parseTime(full);
    if (!t) {
        return QStringLiteral(" ");
    }
    return t->toString(QStringLiteral("hh:mm AP"));
}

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

QStringList runListCells(const db::Row& r) {
    return {r.text("STOPID"),
            NoNullString(r.value("ADDR1")),
            shortTimeText(r.value("TIME_AT_STOP")),
            number(r.value("NUM_STUDENTS")),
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
