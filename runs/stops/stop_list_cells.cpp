#include "runs/stops/stop_list_cells.h"

#include <QHash>
#include <cmath>

#include "foundation/small_routines.h"
#include "platform/system/texts.h"

namespace zv::runs {
namespace {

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

QString searchStopTime(const QVariant& stored) {
    const QString text = NoNullTime(stored);
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const int head = text.indexOf(QLatin1Char(':')) == 1 ? 4 : 5;
    return text.left(head) + text.right(3);
}

ui::ListColumns foundColumns(FoundForm form) {
    const auto right = Qt::AlignRight;
    switch (form) {
        case FoundForm::Stop:
            return {{"Stop ID", 900}, {"Address", 2550},
                    {"School", 1000}, {"Description", 3000},
                    {"Stop Type"},    {"Location"},
                    {"Active"},       {"INT_STOPID", 0, Qt::AlignLeft, true}};
        case FoundForm::TripType:
            return {{"Stop ID", 900},
                    {"Address", 2550},
                    {"School", 700},
                    {"Trip Type", 1900},
                    {"Description", 3000},
                    {"Run"},
                    {"Students", 1000, right},
                    {"Stop Time", 1000},
                    {"Vehicle", 1000},
                    {"Time", 800, right},
                    {"Miles", 800, right},
                    {"Seq", 800, right},
                    {"Stop Type"},
                    {"Location"},
                    {"Active"},
                    {"INT_STOPID", 0, Qt::AlignLeft, true}};
        case FoundForm::WorkWithStops:
            break;
    }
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

namespace {

// The found list's cells by column position, resolved from the first row of a search.
class FoundCells {
public:
    FoundCells(const db::Row& first, FoundForm form) : m_form(form) {
        auto at = [&](const char* name) { return first.indexOf(QString::fromLatin1(name)); };
        m_stopId = at("STOPID");
        m_addr1 = at("ADDR1");
        m_school = at("SCHOOL");
        m_desc = at("DESCRIPTION");
        m_type = at("STOPTYPE");
        m_area = at("AREAMARK");
        m_active = at("ACTIVE");
        m_intStopId = at("INT_STOPID");
        if (form == FoundForm::Stop) {
            return;
        }
        m_ridekind = at("RIDEKIND");
        m_run = at("RUN");
        m_students = at("NUM_STUDENTS");
        m_time = at("TIME_AT_STOP");
        m_cumTime = at("CUM_TIME");
        m_cumMiles = at("CUM_MILES");
        m_seq = at("RUNSEQ");
        if (form == FoundForm::TripType) {
            m_vehicle = at("VEHICLE");
        } else {
            m_id = at("ID");
            m_xpos = at("XPOS");
            m_ypos = at("YPOS");
        }
    }

    QStringList operator()(const db::Row& r) {
        const QString active =
            r.at(m_active).toLongLong() != 0 ? QStringLiteral("ACTIVE") : QStringLiteral("INACTIVE");
        switch (m_form) {
            case FoundForm::Stop:
                return {r.at(m_stopId).toString(),
                        r.at(m_addr1).toString(),
                        NoNullString(r.at(m_school)),
                        NoNullString(r.at(m_desc)),
                        r.at(m_type).toString(),
                        NoNullString(r.at(m_area)),
                        active,
                        r.at(m_intStopId).toString()};
            case FoundForm::TripType:
            case FoundForm::WorkWithStops:
                break;
        }
        // The two trip-type lists: the search shows the vehicle and a shorter time; Work with Stops
        // keeps the row's keys and position at the end.
        const bool search = m_form == FoundForm::TripType;
        QStringList cells{r.at(m_stopId).toString(),    r.at(m_addr1).toString(),
                          NoNullString(r.at(m_school)), NoNullString(r.at(m_ridekind)),
                          NoNullString(r.at(m_desc)),   NoNullString(r.at(m_run)),
                          number(r.at(m_students)),     stopTime(r.at(m_time), search)};
        if (search) {
            cells << NoNullString(r.at(m_vehicle));
        }
        cells << number(r.at(m_cumTime)) << number(r.at(m_cumMiles)) << number(r.at(m_seq))
              << r.at(m_type).toString() << NoNullString(r.at(m_area)) << active;
        if (search) {
            cells << r.at(m_intStopId).toString();
        } else {
            cells << QString::number(r.at(m_id).toLongLong())
                  << QString::number(r.at(m_intStopId).toLongLong()) << number(r.at(m_xpos))
                  << number(r.at(m_ypos));
        }
        return cells;
    }

private:
    // Stops share few distinct times: each stored text is formatted once a search.
    const QString& stopTime(const QVariant& stored, bool search) {
        const QString key = stored.toString();  // what the time's text depends on; none is ""
        auto found = m_times.constFind(key);
        if (found == m_times.constEnd()) {
            found = m_times.insert(key, search ? searchStopTime(stored) : NoNullTime(stored));
        }
        return *found;
    }

    QHash<QString, QString> m_times;
    FoundForm m_form;
    int m_stopId = 0, m_addr1 = 0, m_school = 0, m_desc = 0, m_type = 0, m_area = 0, m_active = 0,
        m_intStopId = 0;
    int m_ridekind = 0, m_run = 0, m_students = 0, m_time = 0, m_vehicle = 0, m_cumTime = 0, m_cumMiles = 0,
        m_seq = 0;
    int m_id = 0, m_xpos = 0, m_ypos = 0;
};

}  // namespace

int showFoundStops(ui::MultiColumnList& list, db::Connection& db, const db::Sql& sql, FoundForm form) {
    ui::ListRows cells;
    std::optional<FoundCells> makeCells;
    db.forEach(sql, [&](const db::Row& r) {
        if (!makeCells) {
            makeCells.emplace(r, form);
        }
        cells.push_back((*makeCells)(r));
    });
    list.clear();
    if (!cells.empty()) {
        list.setColumns(foundColumns(form));
        list.setRows(std::move(cells));
    }
    return list.rowCount();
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
    return text::shortTimeText(*t);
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
